#pragma once
// What an output plug-in is to the drawing control: a shared library that
// turns the pages a host prints into an output of its own (a file of its
// own format). It is registered under the engine's registry key
// (HKEY_LOCAL_MACHINE\SOFTWARE\Kesmer\Folivra\8.0\Plug-In: one DWORD value
// per plug-in, its name to its option id; Plug-In\Path: the library's full
// path under the same name) and exports the eleven functions below with C
// linkage. A library that lacks any of them is refused.
//
// Strings are zero-terminated UTF-8; the strings a plug-in returns stay
// valid until its next call. Results of 0 mean success. A job handle of 0
// means no job: StartJob hands back a non-zero one.

#include <cstdint>

#include "platform/automation/variant.h"

namespace platform::automation {
class Dispatch;
}

namespace fv {

// The page handed to PageOut. Lengths are form units (1/1000 twip).
struct PluginPageInfo {
    std::int32_t kind = 2;
    // The form's automation object (IFvForm), with the values the host set.
    platform::automation::Dispatch* form = nullptr;
    // The control's document font list (a CDocumentFonts: the fonts added
    // at run time).
    const void* fonts = nullptr;
    std::int32_t orientation = 1;  // folOrientation: 1 portrait, 2 landscape
    std::int32_t paper_length = 0;
    std::int32_t paper_width = 0;
    std::int32_t print_scale = 100;  // percent
    std::int32_t flags = 0;          // the control's Flags
    // The control's external-character file; always null on this system.
    const void* ext_chars = nullptr;
};

// The plug-in's flags: both bits set make the control refuse it.
inline constexpr std::int32_t kPluginRefusedFlags = 3;
// A plug-in with this option id takes URLs itself: the control does not
// download an object's URL data for it (unless URLEmbedXML is on).
inline constexpr std::int32_t kPluginTakesUrls = 2;

}  // namespace fv

extern "C" {
using FvPluginGetFlags = std::int32_t();
using FvPluginGetExt = const char*();
using FvPluginGetDefaultPrefix = const char*();
using FvPluginGetOptionId = std::int32_t();
// file_name: the output file; work_path: the control's WorkPath; flags: its Flags.
using FvPluginStartJob = std::int32_t(const char* file_name, const char* work_path, std::int32_t flags,
                                      std::intptr_t* job);
// new_page: 1 for PrintOut, 0 for OverlappedPrintOut (drawn over the last page).
using FvPluginPageOut = std::int32_t(std::intptr_t job, std::int32_t new_page, fv::PluginPageInfo* page);
using FvPluginEndJob = std::int32_t(std::intptr_t job);
using FvPluginAbortJob = std::int32_t(std::intptr_t job);
using FvPluginSetOptionValue = std::int32_t(std::intptr_t job, std::int32_t index,
                                            const platform::automation::Variant* value);
// value is empty when called.
using FvPluginGetOptionValue = std::int32_t(std::intptr_t job, std::int32_t index,
                                            platform::automation::Variant* value);
using FvPluginGetLastErrorText = const char*(std::intptr_t job);
}
