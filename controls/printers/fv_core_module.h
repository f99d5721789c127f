#pragma once
// FvCore's module: the class factory of the printer collection and what
// registration writes into the registry layer (the ProgIDs, the class keys
// with description, type library and version, the component category
// "Automation Objects"). The four entry points are exported with C linkage
// (platform/automation/server_entry.h).

#include <string>

#include "platform/automation/hresult.h"

namespace fvcore {

inline constexpr const char* kProgId = "FolivraCore.FvPrinters.1";
inline constexpr const char* kVersionIndependentProgId = "FolivraCore.FvPrinters";
inline constexpr const char* kClassId = "{77748DE9-7AAF-11D2-91B5-00C0DF49BE5E}";
inline constexpr const char* kTypeLibId = "{F16397D8-CEDD-11D3-BE38-0090FE014382}";
inline constexpr const char* kCategoryId = "{40FC6ED5-2438-11CF-A3DB-080036F12502}";
inline constexpr const char* kModuleDescription = "Folivra FvCore Module";

// Registration and its removal, as the entry points run them.
platform::automation::HRESULT RegisterFvCore();
platform::automation::HRESULT UnregisterFvCore();

}  // namespace fvcore
