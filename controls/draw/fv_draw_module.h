#pragma once
// FvDraw's module: the class factory of the drawing control, what
// registration writes into the registry layer (the control's class with its
// ProgIDs, type library, component categories and status bits; the property
// page's class), and the module's file version. The four entry points are
// exported with C linkage (platform/automation/server_entry.h).

#include <string>

#include "platform/automation/hresult.h"

namespace fv {

inline constexpr const char* kFvDrawProgId = "Folivra.FvDraw.1";
inline constexpr const char* kFvDrawVersionIndependentProgId = "Folivra.FvDraw";
inline constexpr const char* kFvDrawClassId = "{A37A80A8-3F34-11D2-912B-00C0DF49BE5E}";
inline constexpr const char* kFvDrawTypeLibId = "{A37A80A5-3F34-11D2-912B-00C0DF49BE5E}";
inline constexpr const char* kFvDrawPropPageProgId = "Folivra.FvDrawPropPage.1";
inline constexpr const char* kFvDrawPropPageClassId = "{A37A80A9-3F34-11D2-912B-00C0DF49BE5E}";
inline constexpr const char* kControlsCategoryId = "{40FC6ED4-2438-11CF-A3DB-080036F12502}";
inline constexpr const char* kAutomationObjectsCategoryId = "{40FC6ED5-2438-11CF-A3DB-080036F12502}";
// Set client site first, invisible at run time, inside-out, can't link
// inside, recompose on resize.
inline constexpr unsigned kFvDrawMiscStatus = 0x20491;

// Registration and its removal, as the entry points run them: 0, or
// 0x80040200 (type library) / 0x80040201 (classes) on failure.
platform::automation::HRESULT RegisterFvDraw();
platform::automation::HRESULT UnregisterFvDraw();

// The "FileVersion" of the loaded module ("" when it carries none).
std::string FvDrawFileVersion();

}  // namespace fv
