/*
 * Converts between the settings held in System_Rec and the text and option values of the settings
 * screen, and writes the screen back to the first row of M_SYSTEM. Settings_Save first checks the
 * entry. It then binds its values in the exact order of the UPDATE's 28 placeholders. Inside one
 * immediate transaction it refuses a row the screen never read or one that changed since, then
 * updates, rereads the shown copy and commits. Last, it reloads System_Rec.
 */
#include "app/settings/settings_save.h"

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <cmath>
#include <cstdio>

#include "app/core/data/database_paths.h"
#include "app/core/program/relay_site_setting.h"
#include "app/core/program/settings.h"
#include "app/core/records/print_records.h"
#include "app/core/records/system_records.h"
#include "app/core/values/value_routines.h"
#include "platform/db/database.h"

namespace orvane {
namespace {

std::string trimmed(const std::string& text) {
    // The text passes through Null_Conv with an empty string as fallback; any non-string result
    // becomes an empty string.
    const Value v = Null_Conv(Value(text), Value(std::string()));
    const std::string* s = std::get_if<std::string>(&v);
    return s ? *s : std::string();
}

std::string right_trimmed(std::string text) {
    // Only trailing spaces are removed, so "ABC  " becomes "ABC" and an all-space line becomes
    // empty.
    const std::size_t last = text.find_last_not_of(' ');
    text.erase(last == std::string::npos ? 0 : last + 1);
    return text;
}

std::string printer_or_default(const std::string& text, const std::string& default_printer) {
    return Is_Blank(Value(text)) ? default_printer : text;
}

}  // namespace

Settings_Entry Settings_Entry_From_System() {
    const System_Record& r = System_Rec;
    Settings_Entry e;
    e.Kno = std::to_string(r.Kno);
    // The rate is held as a fraction; shown in percent without the binary
    // noise of the multiplication (0.07 * 100 is not exactly 7).
    char percent[32];
    // For a rate of 0.07, the product 7.000000000000001 rounds to 7 at six decimals and prints as
    // "7"; 0.085 prints as "8.5".
    std::snprintf(percent, sizeof percent, "%.10g", std::round(r.Tax * 100 * 1e6) / 1e6);
    e.Tax = percent;
    e.JTESU = std::to_string(r.JTESU);
    e.MECD = r.MECD, e.JFTDurl = r.JFTDurl, e.JTosi = r.JTosi, e.JName = r.JName, e.JUid = r.JUid, e.JPass = r.JPass;
    e.Taxkbn = r.Taxkbn, e.INITKZKBN = r.INITKZKBN, e.Urkbn = r.Urkbn, e.Kshoho = r.Kshoho, e.Skhoho = r.Skhoho;
    e.Autocheck = r.Autocheck;
    e.NOHINSHO = r.NOHINSHO, e.SEIKYUSHO = r.SEIKYUSHO;
    // Index 0 of Logo and Printer is unused; lines and lists are numbered from 1.
    for (int i = 1; i <= 7; ++i) e.Logo[i] = r.Logo[i];
    for (int i = 1; i <= 4; ++i) e.Printer[i] = Printer_Names[i];
    return e;
}

std::optional<std::string> Settings_Entry_Problem(const Settings_Entry& entry) {
    const std::int64_t kno = To_Long(Value(entry.Kno));
    // A shop number of 40000 or a negative one is refused; 32767 passes.
    if (kno < 0 || kno > Kno_Max) return "店舗番号は0～" + std::to_string(Kno_Max) + "の範囲で入力して下さい";
    return std::nullopt;
}

Shown_Rows Settings_As_Shown_Read(platform::db::Database& data) {
    return Shown_Rows::Read(
        data,
        "SELECT Kno, Taxkbn, INITKZKBN, Urkbn, Kshoho, Skhoho, NOHINSHO, SEIKYUSHO, UrMeisai, Kzhoho, "
        "Logo1, Logo2, Logo3, Logo4, Logo5, Logo6, Logo7, Tax, JTESU, JFTDurl, MECD, JTosi, JName, "
        "JUid, JPass, PRINTER1, PRINTER2, PRINTER3, PRINTER4, AUTOCHECK FROM M_SYSTEM "
        "WHERE rowid = (SELECT min(rowid) FROM M_SYSTEM)",
        {});
}

void Settings_Save(const Settings_Entry& entry, const std::string& default_printer, Shown_Rows* shown) {
    if (const auto problem = Settings_Entry_Problem(entry)) throw std::invalid_argument(*problem);
    // A blank URL is replaced by Jftd_Login_Url; any other URL is stored as trimmed returns it.
    const std::string url = Is_Blank(Value(entry.JFTDurl)) ? Jftd_Login_Url() : trimmed(entry.JFTDurl);
    std::vector<platform::db::Value> values{To_Long(Value(entry.Kno)),
                                            static_cast<std::int64_t>(entry.Taxkbn),
                                            static_cast<std::int64_t>(entry.INITKZKBN),
                                            static_cast<std::int64_t>(entry.Urkbn),
                                            static_cast<std::int64_t>(entry.Kshoho),
                                            static_cast<std::int64_t>(entry.Skhoho),
                                            static_cast<std::int64_t>(entry.NOHINSHO),
                                            static_cast<std::int64_t>(entry.SEIKYUSHO)};
    for (int i = 1; i <= 7; ++i) values.emplace_back(right_trimmed(entry.Logo[i]));
    values.insert(
        values.end(),
        {platform::db::Value(To_Long(Value(entry.Tax))), platform::db::Value(To_Currency(Value(entry.JTESU))), url,
         trimmed(entry.MECD), trimmed(entry.JTosi), trimmed(entry.JName), trimmed(entry.JUid), trimmed(entry.JPass)});
    // Blank printer texts store default_printer, filling PRINTER1 to PRINTER4.
    for (int i = 1; i <= 4; ++i) values.emplace_back(printer_or_default(entry.Printer[i], default_printer));
    values.emplace_back(static_cast<std::int64_t>(entry.Autocheck));
    platform::db::Database& data = Data_Db();
    platform::db::Transaction tx = data.begin(platform::db::TxMode::Immediate);
    // An unread row is refused before comparing, since there is nothing to compare against.
    if (shown && !shown->read()) throw Settings_Refused(Settings_Unread_Message);
    if (shown && shown->Since(data) != Rows_Since::Same) throw Settings_Refused(Settings_Changed_Message);
    const std::int64_t changed = data.execute(
        "UPDATE M_SYSTEM SET Kno = ?, Taxkbn = ?, INITKZKBN = ?, Urkbn = ?, Kshoho = ?, Skhoho = ?, NOHINSHO = ?, "
        "SEIKYUSHO = ?, UrMeisai = 0, Kzhoho = 0, Logo1 = ?, Logo2 = ?, Logo3 = ?, Logo4 = ?, Logo5 = ?, Logo6 = ?, "
        "Logo7 = ?, Tax = ?, JTESU = ?, JFTDurl = ?, MECD = ?, JTosi = ?, JName = ?, JUid = ?, JPass = ?, "
        "PRINTER1 = ?, PRINTER2 = ?, PRINTER3 = ?, PRINTER4 = ?, AUTOCHECK = ? "
        "WHERE rowid = (SELECT min(rowid) FROM M_SYSTEM)",
        values);
    // Zero rows changed means M_SYSTEM has no row. The throw comes before the commit.
    if (changed != 1) throw std::runtime_error("M_SYSTEM has no settings row");
    std::optional<Shown_Rows> after;
    if (shown) after = shown->Again(data);
    tx.commit();
    if (after) *shown = std::move(*after);
    // Runs after the commit, so the reloaded settings come from the row just written.
    System_Load();
}

}  // namespace orvane
