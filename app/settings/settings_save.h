#pragma once
// What the settings screen's confirm writes: the contents of its controls
// turned into the columns of the one settings row M_SYSTEM, written in one
// step, and the settings loaded again for every screen opened later.

#include <array>
#include <optional>
#include <string>

#include "app/core/data/shown_rows.h"
#include "app/core/messages/changed_since.h"
#include "app/settings/settings_refused.h"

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

// The settings row as the screen shows it: the columns the confirm writes
// (not the last closed month, which only the month-end close writes). DbError
// when it cannot be read.
Shown_Rows Settings_As_Shown_Read(platform::db::Database& data);

inline const std::string Settings_Changed_Message = Changed_Since_Message("設定", "保存");
// The screen could not read the row when it opened (another terminal held
// the data): there is nothing to hold the write to.
inline constexpr const char* Settings_Unread_Message =
    "設定を読み込めなかったため、保存できません。画面を開き直して下さい。";

// Writes the row (the checks above must have passed: std::invalid_argument
// otherwise) and loads the settings again. A blank printer list stores
// `default_printer`. `shown`, when given, is the row as the screen showed
// it: a row another terminal saved since, or one the screen could not read,
// is refused with nothing written (Settings_Refused); afterwards it holds
// the row as this save left it.
void Settings_Save(const Settings_Entry& entry, const std::string& default_printer, Shown_Rows* shown = nullptr);

}  // namespace orvane
