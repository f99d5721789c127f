#pragma once
// What the settings screen's confirm writes: the contents of its controls
// turned into the columns of the one settings row M_SYSTEM, written in one
// step, and the settings loaded again for every screen opened later.

#include <array>
#include <optional>
#include <string>

namespace orvane {

// The controls of the settings screen as they stand at the confirm.
struct Settings_Entry {
    std::string Kno, Tax, JTESU;                                                      // number fields, as typed
    std::string MECD, JFTDurl, JTosi, JName, JUid, JPass;                             // text fields, as typed
    int Taxkbn = 0, INITKZKBN = 0, Urkbn = 0, Kshoho = 0, Skhoho = 0, Autocheck = 0;  // chosen options
    int NOHINSHO = -1, SEIKYUSHO = -1;   // values of the chosen form entries
    std::array<std::string, 8> Logo;     // lines 1 to 7
    std::array<std::string, 5> Printer;  // texts of printer lists 1 to 4
};

// The controls as the screen's load fills them from System_Rec and
// Printer_Names: numbers as text, the tax rate in percent.
Settings_Entry Settings_Entry_From_System();

// The shop number leads every slip and invoice number and is kept as a
// 16-bit number, so it must lie in 0..32767.
inline constexpr long Kno_Max = 32767;

// The message for an entry that must not be saved; nothing when it may.
std::optional<std::string> Settings_Entry_Problem(const Settings_Entry& entry);

// Writes the row (the checks above must have passed: std::invalid_argument
// otherwise) and loads the settings again. A blank printer list stores
// `default_printer`.
void Settings_Save(const Settings_Entry& entry, const std::string& default_printer);

}  // namespace orvane
