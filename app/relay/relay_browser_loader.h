#pragma once
// Opens the relay-site browser from its own library beside the program
// (libOrvaneBrowser.so), loaded the first time the browser is asked for.

#include <string>

namespace orvane {

inline constexpr const char* kBrowserLibrary = "libOrvaneBrowser.so";
inline constexpr const char* kBrowserMissing = "ブラウザを起動できません。";

// Shows the browser for Browser_Rec; when its library cannot be loaded the
// user is told so and the reason goes to the log.
void Relay_Browser_Show();

// Loads the library from `folder` (once) and answers its entry point, or
// nullptr with `why` set.
using Browser_Show_Entry = void (*)();
Browser_Show_Entry Relay_Browser_Entry(const std::string& folder, std::string& why);

}  // namespace orvane
