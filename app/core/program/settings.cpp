/*
 * Creates, loads and checks the one settings row of M_SYSTEM in the data database.
 * System_Table_Create inserts a row only when the table is empty. System_Load reads the first row
 * into System_Rec and Printer_Names and looks up the method names in their masters.
 * Settings_Row_Problem runs the same load_row on a scratch record and returns a refused value as
 * Japanese text instead of throwing. New rows take their printer names from the source installed
 * with Set_Default_Printer_Source, or empty names without one.
 */
#include "app/core/program/settings.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/core/data/database_paths.h"
#include "app/core/data/master_lookup.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/error_description.h"
#include "app/core/program/relay_site_setting.h"
#include "app/core/records/print_records.h"
#include "app/core/records/screen_state.h"
#include "app/core/records/system_records.h"
#include "app/core/values/date_routines.h"
#include "app/core/values/value_routines.h"

namespace orvane {

namespace {

using platform::db::Database;
using platform::db::Row;

std::function<std::string()>& default_printer_source() {
    static std::function<std::string()> source;
    return source;
}

// Gives empty text while no source is installed, so a new row then stores empty printer names.
std::string default_printer_name() {
    const auto& source = default_printer_source();
    return source ? source() : std::string();
}

// The first day of the month before the one of `today`.
Date first_of_last_month(const Date& today) {
    // Subtracting a month from a year_month crosses the year, so a day in January gives the first
    // of the previous year's December.
    const std::chrono::year_month last = std::chrono::year_month(today.year(), today.month()) - std::chrono::months(1);
    return last / std::chrono::day(1);
}

bool has_row(Database& db, const char* table_sql) { return db.scalar(table_sql).has_value(); }

// A new installation starts at the standard consumption-tax rate of today;
// a shop's own row keeps whatever rate it holds.
constexpr std::int64_t New_Installation_Tax = 10;

void create_settings_row(Database& db) {
    const Date today = Today();
    const std::string printer = default_printer_name();
    // GTDATE, the last closed month that MAX(GTDATE) is read from, starts at the first of last
    // month. All four printer columns get the same default name. JFTDurl takes the login page of
    // the registry's relay site.
    db.execute(
        "INSERT INTO M_SYSTEM (Kno, FUNC, Tax, Taxkbn, JTESU, JFTDurl, INSTALL_DATE, GTDATE, Urkbn, UrMeisai, "
        "Skhoho, Kshoho, Kzhoho, INITKZKBN, PRINTER1, PRINTER2, PRINTER3, PRINTER4, NOHINSHO, SEIKYUSHO, "
        "AUTOCHECK) VALUES (0, 0, ?, 0, 525, ?, ?, ?, 0, 0, 0, 1, 0, 2, ?, ?, ?, ?, -1, -1, 0)",
        {New_Installation_Tax, Jftd_Login_Url(), Date_Sql(today), Date_Sql(first_of_last_month(today)), printer,
         printer, printer, printer});
}

// A value of the settings row the load cannot take, with the Japanese
// words for it.
class Unloadable_Value : public std::runtime_error {
public:
    // what() carries the English text for logs. japanese() carries the sentence that
    // Settings_Row_Problem returns.
    Unloadable_Value(const std::string& english, std::string japanese)
        : std::runtime_error(english), japanese_(std::move(japanese)) {}
    const std::string& japanese() const { return japanese_; }

private:
    std::string japanese_;
};

// A column the load takes as stored: Null is an error naming it.
void refuse_null(const Row& row, std::string_view column) {
    const std::string c(column);
    if (row.is_null(column))
        throw Unloadable_Value("M_SYSTEM." + c + " has no value", "列 " + c + " に値がありません。");
}

std::int64_t required_integer(const Row& row, std::string_view column) {
    refuse_null(row, column);
    return row.integer(column);
}

Date required_date(const Row& row, std::string_view column) {
    refuse_null(row, column);
    const std::string c(column);
    // A non-null value that Date_From_Db_Text cannot parse also throws. The raw text appears only
    // in the English message.
    const std::optional<Date> date = Date_From_Db_Text(row.text(column));
    if (!date)
        throw Unloadable_Value("M_SYSTEM." + c + " is not a date: " + row.text(column),
                               "列 " + c + " の値が日付ではありません。");
    return *date;
}

std::string right_trimmed(std::string text) {
    const std::size_t last = text.find_last_not_of(' ');
    // Only spaces are trimmed, not tabs. With no other character, everything is erased, so "   "
    // becomes "".
    text.erase(last == std::string::npos ? 0 : last + 1);
    return text;
}

std::string text_or_empty(const Row& row, std::string_view column) {
    // Null becomes empty text, and any other value is turned to text unchanged.
    return Value_Text(Null_Conv(From_Db(row.value(column)), ""));
}

// Shop lines keep their leading blanks: they position the text on the slip.
std::string logo_text(const Row& row, std::string_view column) {
    const Value v = From_Db(row.value(column));
    return Is_Blank(v) ? std::string() : right_trimmed(Value_Text(v));
}

int number_or_zero(const Row& row, std::string_view column) {
    // Null counts as zero. The long that To_Long returns is narrowed to int.
    return static_cast<int>(To_Long(Null_Conv(From_Db(row.value(column)), std::int64_t{0})));
}

// The settings row read into `into` and the printers' names.
void load_row(const Row& row, System_Record& into, std::array<std::string, 5>& printers) {
    into.Kno = static_cast<int>(required_integer(row, "Kno"));
    into.Kshoho = static_cast<int>(required_integer(row, "Kshoho"));
    into.Kzhoho = static_cast<int>(required_integer(row, "Kzhoho"));
    into.INITKZKBN = static_cast<int>(required_integer(row, "INITKZKBN"));
    // Logo1 to Logo7 fill indexes 1 to 7 of Logo; index 0 is not set here.
    for (int i = 1; i <= 7; ++i) into.Logo[i] = logo_text(row, "Logo" + std::to_string(i));
    into.Skhoho = static_cast<int>(required_integer(row, "Skhoho"));
    // Tax is stored as a whole percent, so the new installation's 10 loads as 0.1.
    into.Tax = static_cast<double>(required_integer(row, "Tax")) / 100;
    into.Taxkbn = static_cast<int>(required_integer(row, "Taxkbn"));
    into.Urkbn = static_cast<int>(required_integer(row, "Urkbn"));
    into.UrMeisai = static_cast<int>(required_integer(row, "UrMeisai"));
    const Value url = From_Db(row.value("JFTDurl"));
    into.JFTDurl = Is_Blank(url) ? std::string() : Value_Text(url);
    into.MECD = text_or_empty(row, "MECD");
    into.INSTALL_DATE = required_date(row, "INSTALL_DATE");
    into.GTDATE = required_date(row, "GTDATE");
    into.JTESU = required_integer(row, "JTESU");
    into.JTosi = text_or_empty(row, "JTosi");
    into.JName = text_or_empty(row, "JName");
    into.JUid = text_or_empty(row, "JUid");
    into.JPass = text_or_empty(row, "JPass");
    // PRINTER1 to PRINTER4 fill indexes 1 to 4; index 0 of the five is left untouched.
    for (int i = 1; i <= 4; ++i) printers[i] = text_or_empty(row, "PRINTER" + std::to_string(i));
    into.NOHINSHO = number_or_zero(row, "NOHINSHO");
    into.SEIKYUSHO = number_or_zero(row, "SEIKYUSHO");
    into.Autocheck = static_cast<int>(required_integer(row, "AUTOCHECK"));
}

// The settings row: the first one, should a file hold more.
constexpr const char* Settings_Row_Sql = "SELECT * FROM M_SYSTEM ORDER BY rowid LIMIT 1";

// The name of a code of its master, "" when the master has no such row.
std::string code_name(std::string_view kind, int code) {
    Master_Get(kind, std::int64_t{code});
    // Master_Get leaves its lookup in Master_Result, and the first entry is taken as the name.
    return Value_Text(Master_Result[0]);
}

}  // namespace

void Set_Default_Printer_Source(std::function<std::string()> source) { default_printer_source() = std::move(source); }

void System_Table_Create() {
    try {
        Database& db = Data_Db();
        // Looked at first without the write lock, so that a start beside
        // another clerk's busy program does not wait for it.
        if (has_row(db, "SELECT 1 FROM M_SYSTEM LIMIT 1")) return;
        auto tx = db.begin(platform::db::TxMode::Immediate);
        // Looked at again under the Immediate write lock, because another program may have
        // inserted the row between the first look and the lock. This way two racing starts do not
        // both insert a row.
        if (has_row(db, "SELECT 1 FROM M_SYSTEM LIMIT 1")) return;
        create_settings_row(db);
        // M_SYSTEM_NOHINSHO gets its default row only when it is empty, in the same transaction as
        // the settings row.
        if (!has_row(db, "SELECT 1 FROM M_SYSTEM_NOHINSHO LIMIT 1"))
            db.execute("INSERT INTO M_SYSTEM_NOHINSHO DEFAULT VALUES");
        tx.commit();
    } catch (...) {
        // Every failure is caught here, including the checks, the inserts and the commit. When
        // Data_Busy_Told returns true the function just returns; otherwise Fatal_Error is called.
        if (Data_Busy_Told("System_Table_Create")) return;
        Fatal_Error("System_Table_Create");
    }
}

namespace {
// Counts System_Load calls. It is incremented before the load, so a load that throws is counted
// too.
unsigned system_loads = 0;
}  // namespace

unsigned System_Load_Count() { return system_loads; }

void System_Load() {
    ++system_loads;
    System_Rec_Clear();
    {
        auto rows = Data_Db().query(Settings_Row_Sql);
        // An empty table throws a plain runtime_error, and a refused value throws
        // Unloadable_Value. Both reach System_Load's caller.
        if (!rows.next()) throw std::runtime_error("M_SYSTEM has no settings row");
        load_row(rows.row(), System_Rec, Printer_Names);
    }
    System_Rec.KshohoNm = code_name("KSHOHO", System_Rec.Kshoho);
    System_Rec.KzhohoNm = code_name("KZHOHO", System_Rec.Kzhoho);
    System_Rec.SkhohoNm = code_name("SKHOHO", System_Rec.Skhoho);
    System_Rec.UrkbnNm = code_name("URKBN", System_Rec.Urkbn);
    Layout_Ptnno = 1;
}

std::optional<std::string> Settings_Row_Problem(Database& data_db) {
    auto rows = data_db.query(Settings_Row_Sql);
    // An empty table is reported as a problem of its own, in Japanese like the refused values.
    if (!rows.next()) return "表 M_SYSTEM に設定の行がありません。";
    System_Record record;
    std::array<std::string, 5> printers;
    try {
        load_row(rows.row(), record, printers);
    } catch (const Unloadable_Value& e) {
        return "表 M_SYSTEM の設定の行で、" + e.japanese();
    }
    return std::nullopt;
}

void Color_Table_Init() {
    // Each value packs red in the low byte, then green, then blue: 255 + 240×256 + 240×65536 =
    // 15790335.
    Color_Table[1] = 15790335;  // 255, 240, 240 pale red
    Color_Table[2] = 15138815;  // 255, 255, 230 pale yellow
    Color_Table[3] = 15532012;  // 236, 255, 236 pale green
    Color_Table[4] = 15204302;  // 206, 255, 231 pale mint
    Color_Table[5] = 16771022;  // 206, 231, 255 pale blue
    Color_Table[6] = 15000817;  // 241, 228, 228 pale rose grey
    Color_Table[7] = 16770780;  // 220, 230, 255 pale lavender
}

void Denshu_Title_Init() {
    // Index 0 holds the copy's title; indexes 1 to 6 hold the titles of the slip kinds.
    Denshu_Title[0] = "（控え）";
    Denshu_Title[1] = "請　求　書";
    Denshu_Title[2] = "受　領　書";
    Denshu_Title[3] = "お 届 け 書";
    Denshu_Title[4] = "納　品　書";
    Denshu_Title[5] = "納品・請求書";
    Denshu_Title[6] = "作業指示書";
}

}  // namespace orvane
