#pragma once
// The program's few machine-local values, kept under its own key of the
// current user's registry; and the one-time start of the updater shell at
// the next logon.
//
// Registry failures (a key that cannot be created, a value that cannot be
// written or read) raise nothing: a failed read gives "", a failed write is
// lost (and noted in the program log). Any other error ends the program through the
// fatal-error report with the routine's name as the place.

#include <filesystem>
#include <string>
#include <string_view>

namespace orvane {

inline constexpr std::string_view Maker_Key = "HKEY_CURRENT_USER\\Software\\Nadrel";
inline constexpr std::string_view App_Key = "HKEY_CURRENT_USER\\Software\\Nadrel\\Orvanis100";

// Sets the string value `name` of the program's key (made when missing).
void SetAppPath(std::string_view value, std::string_view name);

// The string value `name` of the program's key, up to its first NUL; ""
// when the key or the value is missing. Reading creates nothing.
std::string GetAppPath(std::string_view name);

// Keeps the version of the last run in the value "Ver": writes this
// program's version when the value is missing or differs, and returns the
// version found before when it differed ("" otherwise).
std::string Ver_Write();

// Arranges for the updater shell ("OrvaneShell" in the program folder) to
// run once at the next logon: an autostart entry of the desktop session,
// which the shell removes when it has run.
void SetAppShell();

// The autostart entry SetAppShell writes:
// $XDG_CONFIG_HOME/autostart/Orvane-RunMyApp.desktop (~/.config by default).
std::filesystem::path Run_Once_Entry();

}  // namespace orvane
