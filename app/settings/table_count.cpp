/*
 * Reads record counts and version days from the database files and writes them into the settings
 * screen's text boxes. Data_Counts_Read runs each file's reads through read_file, so an exception
 * from one file is logged and that file's name collected while the other files are still read.
 * Table_Count then shows what was read, forms the new-plus-old totals, and raises one error dialog
 * naming every file that could not be read.
 */
#include "app/settings/table_count.h"

#include <QLineEdit>
#include <exception>
#include <filesystem>
#include <functional>

#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/core/values/value.h"
#include "app/core/values/value_routines.h"
#include "platform/db/database.h"
#include "platform/forms/screen.h"
#include "platform/log/log.h"

namespace orvane {

namespace db = platform::db;

namespace {

std::int64_t count(db::Database& d, const char* sql) {
    const std::optional<db::Value> n = d.scalar(sql);
    // A query that returns no value counts as 0.
    return n ? To_Long(From_Db(*n)) : 0;
}

std::optional<std::string> version_of(db::Database& d) {
    db::Rows rows = d.query("SELECT Version FROM VER ORDER BY rowid LIMIT 1");
    // No VER row gives nothing, so the version box keeps its text; a row whose text is no date
    // gives an empty string instead.
    if (!rows.next()) return std::nullopt;
    const std::optional<Date> day = Date_From_Db_Text(rows.row().text("Version"));
    if (!day) return std::string();
    // Month and day are not padded, so 5 March 2010 shows as "2010/3/5".
    return std::to_string(static_cast<int>(day->year())) + "/" + std::to_string(static_cast<unsigned>(day->month())) +
           "/" + std::to_string(static_cast<unsigned>(day->day()));
}

// A dictionary without any postal code answers no lookup, whatever edition
// its VER row names (a new installation's row is older than any file).
std::optional<std::string> dictionary_version_of(db::Database& zip) {
    // scalar yields nothing when M_ZIP has no row, which empties the version whatever VER holds.
    if (!zip.scalar("SELECT 1 FROM M_ZIP LIMIT 1")) return std::string();
    return version_of(zip);
}

// Runs `read` on one file; a failure is logged, the file named, and false
// returned.
bool read_file(const std::string& path, const std::function<void()>& read, Data_Counts& c) {
    try {
        read();
        return true;
    } catch (const std::exception& e) {
        platform::log::write("Table_Count", path + " cannot be read: " + e.what());
        // Only the last path component is kept, so a path ending in "JFTD.mdb" adds "JFTD.mdb".
        c.unreadable.push_back(std::filesystem::path(path).filename().string());
        return false;
    }
}

void show(platform::forms::Screen& screen, const char* box, const std::string& text) {
    // A box that is missing or is no QLineEdit is skipped without a message.
    if (auto* field = screen.control_as<QLineEdit>(box)) field->setText(QString::fromStdString(text));
}

std::string count_or_empty(const std::optional<std::int64_t>& n) { return n ? Count_Text(*n) : std::string(); }

std::optional<std::int64_t> sum(const std::optional<std::int64_t>& a, const std::optional<std::int64_t>& b) {
    if (!a || !b) return std::nullopt;
    return *a + *b;
}

}  // namespace

Data_Counts Data_Counts_Read() {
    Data_Counts c;
    // On failure the version becomes an empty string, so its box is cleared rather than left as it
    // was.
    if (!read_file(
            Jftd_Mdb_Path, [&] { c.jftd_version = version_of(Jftd_Db()); }, c))
        c.jftd_version = "";
    if (!read_file(
            Zip_Mdb_Path, [&] { c.zip_version = dictionary_version_of(Zip_Db()); }, c))
        c.zip_version = "";
    // The same three queries count both DATA.mdb and OldDATA.mdb.
    const char* slips = "SELECT Count(T_URIAGE.DNO) AS CNT FROM T_URIAGE";
    const char* payments = "SELECT Count(T_NYUKIN.NNO) AS CNT FROM T_NYUKIN";
    const char* invoices = "SELECT Count(T_SEIKYU.SNO) AS CNT FROM T_SEIKYU";
    read_file(
        Data_Mdb_Path,
        [&] {
            db::Database& data = Data_Db();
            const std::int64_t customers = count(data, "SELECT Count(M_TOKUISAKI.TSCD) AS CNT FROM M_TOKUISAKI");
            const std::int64_t destinations = count(data, "SELECT Count(M_TODOKE.TDCD) AS CNT FROM M_TODOKE");
            const std::int64_t slips_new = count(data, slips);
            const std::int64_t payments_new = count(data, payments);
            const std::int64_t invoices_new = count(data, invoices);
            // Assigned only after all five counts have succeeded, so if any query throws, every
            // count of this file stays empty.
            c.customers = customers;
            c.destinations = destinations;
            c.slips_new = slips_new;
            c.payments_new = payments_new;
            c.invoices_new = invoices_new;
        },
        c);
    read_file(
        OldData_Mdb_Path,
        [&] {
            db::Database& old = OldData_Db();
            const std::int64_t slips_old = count(old, slips);
            const std::int64_t payments_old = count(old, payments);
            const std::int64_t invoices_old = count(old, invoices);
            c.slips_old = slips_old;
            c.payments_old = payments_old;
            c.invoices_old = invoices_old;
        },
        c);
    return c;
}

// Zero is written as "0" without Kingaku_Format; any other count goes through it, and " 件" is
// appended either way.
std::string Count_Text(std::int64_t count) { return (count == 0 ? std::string("0") : Kingaku_Format(count)) + " 件"; }

std::string Unreadable_Text(const std::vector<std::string>& files) {
    if (files.empty()) return {};
    std::string names;
    // "、" goes only between names: {"JFTD.mdb", "Zip.mdb"} gives "JFTD.mdb、Zip.mdb".
    for (const std::string& file : files) names += (names.empty() ? "" : "、") + file;
    return names + "を読み込めないため、件数とﾊﾞｰｼﾞｮﾝの一部を表示できません。ﾌｧｲﾙと接続先を確認して下さい。";
}

void Table_Count(platform::forms::Screen& settings) {
    const Data_Counts c = Data_Counts_Read();
    if (c.jftd_version) show(settings, "JFTDVER", *c.jftd_version);
    if (c.zip_version) show(settings, "ZIPVER", *c.zip_version);
    const std::pair<const char*, std::optional<std::int64_t>> boxes[] = {
        {"TOKUISAKI", c.customers},
        {"TODOKESAKI", c.destinations},
        {"URIAGEN", c.slips_new},
        {"URIAGEO", c.slips_old},
        {"URIAGET", sum(c.slips_new, c.slips_old)},
        {"NYUKINN", c.payments_new},
        {"NYUKINO", c.payments_old},
        {"NYUKINT", sum(c.payments_new, c.payments_old)},
        {"SEIKYUN", c.invoices_new},
        {"SEIKYUO", c.invoices_old},
        {"SEIKYUT", sum(c.invoices_new, c.invoices_old)},
    };
    // An empty optional writes an empty string, which clears the box.
    for (const auto& [box, n] : boxes) show(settings, box, count_or_empty(n));
    if (std::string message = Unreadable_Text(c.unreadable); !message.empty()) {
        QWidget* anchor = settings.control("TabStrip1");
        // Falls back to the screen itself when no TabStrip1 control is found.
        Err_Dialog_Show(message, anchor ? anchor : &settings, Place_Above_Left_Aligned);
    }
}

}  // namespace orvane
