#pragma once
// The entries of the menu bar: their captions, the screen each one shows
// and the screens closed when it is left; and the openers that the parts
// building those screens install.

#include <array>
#include <functional>
#include <string_view>
#include <vector>

namespace orvane {

inline constexpr int Menu_Count = 12;
inline constexpr int Menu_Slip_Entry = 0;  // the sales-slip entry, hidden rather than closed
inline constexpr int Menu_Unused = 1;      // the button without caption, always disabled
inline constexpr int Menu_None = -1;       // no entry open: a failed switch could not reopen the old one

struct Menu_Entry {
    std::string_view caption;              // "" for the unused entry
    std::string_view screen;               // the screen the entry shows
    std::vector<std::string_view> closes;  // the screens closed when the entry is left
};

// The entry of a menu index (0 to 11).
const Menu_Entry& Menu_Entry_At(int index);

// Installs what opening an entry runs (showing its screen non-modally, or
// the routine that prepares and shows it). Without an opener the entry
// shows a screen of the entry's screen name saying that it is not there yet.
void Set_Menu_Opener(int index, std::function<void()> opener);

// Opens the entry's screen. The sales-slip entry screen, when it is still
// loaded, is made visible again with what was typed in it and activated.
void Menu_Screen_Open(int index);

// Closes the entry's screens that are loaded. The sales-slip entry screen is
// only hidden, unless `unload_slip_entry` (the shut-down). Menu_None closes
// nothing.
void Menu_Screens_Close(int index, bool unload_slip_entry = false);

}  // namespace orvane
