#pragma once
// FvView's module: its start (once, before the first control), the class
// factory of the control, and what registration writes into the registry
// layer (the control class with its ProgIDs, the component categories, the
// type library and the two property pages). The four entry points are
// exported with C linkage (platform/automation/server_entry.h).

#include <string>

#include "platform/automation/hresult.h"

namespace fv {

inline constexpr const char* kViewProgId = "FolivraView.FvView.1";
inline constexpr const char* kViewVersionIndependentProgId = "FolivraView.FvView";
inline constexpr const char* kViewClassId = "{551553D6-DAEA-11D3-BE3F-0090FE014382}";
inline constexpr const char* kViewTypeLibId = "{551553D3-DAEA-11D3-BE3F-0090FE014382}";
inline constexpr const char* kViewPropPageProgId = "FolivraView.FvViewPropPage.1";
inline constexpr const char* kViewPropPageClassId = "{551553D7-DAEA-11D3-BE3F-0090FE014382}";
inline constexpr const char* kViewDispPropPageProgId = "FolivraView.FvViewDispPropPage.1";
inline constexpr const char* kViewDispPropPageClassId = "{E33D8D32-FF12-11D3-BE76-0090FE014382}";
// The control's misc status: set client site first, activate when visible,
// inside-out, can't link inside, recompose on resize.
inline constexpr unsigned kViewMiscStatus = 0x20191;

// The engine's tables, the built-in PDF417 and QR encoders bound as the
// barcode modules; once per process (every control calls it).
void StartViewModule();

// Registration and its removal, as the entry points run them.
platform::automation::HRESULT RegisterFvView();
platform::automation::HRESULT UnregisterFvView();

// The module's "FileVersion".
std::string ViewModuleVersion();

}  // namespace fv
