#include "app/settings/table_count.h"

#include <QLineEdit>

#include "app/core/database_paths.h"
#include "app/core/dialogs.h"
#include "app/core/value.h"
#include "app/core/value_routines.h"
#include "platform/db/database.h"
#include "platform/forms/screen.h"

namespace orvane {

namespace db = platform::db;

namespace {

std::int64_t count(db::Database& d, const char* sql) {
    const std::optional<db::Value> n = d.scalar(sql);
    return n ? To_Long(From_Db(*n)) : 0;
}

std::optional<std::string> version_of(db::Database& d) {
    db::Rows rows = d.query("SELECT Version FROM VER ORDER BY rowid LIMIT 1");
    if (!rows.next()) return std::nullopt;
    const std::optional<Date> day = Date_From_Db_Text(rows.row().text("Version"));
    if (!day) return std::string();
    return std::to_string(static_cast<int>(day->year())) + "/" + std::to_string(static_cast<unsigned>(day->month())) +
           "/" + std::to_string(static_cast<unsigned>(day->day()));
}

void show(platform::forms::Screen& screen, const char* box, const std::string& text) {
    if (auto* field = screen.control_as<QLineEdit>(box)) field->setText(QString::fromStdString(text));
}

}  // namespace

Data_Counts Data_Counts_Read() {
    Data_Counts c;
    c.jftd_version = version_of(Jftd_Db());
    c.zip_version = version_of(Zip_Db());
    db::Database& data = Data_Db();
    db::Database& old = OldData_Db();
    c.customers = count(data, "SELECT Count(M_TOKUISAKI.TSCD) AS CNT FROM M_TOKUISAKI");
    c.destinations = count(data, "SELECT Count(M_TODOKE.TDCD) AS CNT FROM M_TODOKE");
    const char* slips = "SELECT Count(T_URIAGE.DNO) AS CNT FROM T_URIAGE";
    const char* payments = "SELECT Count(T_NYUKIN.NNO) AS CNT FROM T_NYUKIN";
    const char* invoices = "SELECT Count(T_SEIKYU.SNO) AS CNT FROM T_SEIKYU";
    c.slips_new = count(data, slips);
    c.slips_old = count(old, slips);
    c.payments_new = count(data, payments);
    c.payments_old = count(old, payments);
    c.invoices_new = count(data, invoices);
    c.invoices_old = count(old, invoices);
    return c;
}

std::string Count_Text(std::int64_t count) { return (count == 0 ? std::string("0") : Kingaku_Format(count)) + " 件"; }

void Table_Count(platform::forms::Screen& settings) {
    Data_Counts c;
    try {
        c = Data_Counts_Read();
    } catch (...) {
        Fatal_Error("Table_Count");
    }
    if (c.jftd_version) show(settings, "JFTDVER", *c.jftd_version);
    if (c.zip_version) show(settings, "ZIPVER", *c.zip_version);
    const std::pair<const char*, std::int64_t> boxes[] = {
        {"TOKUISAKI", c.customers},
        {"TODOKESAKI", c.destinations},
        {"URIAGEN", c.slips_new},
        {"URIAGEO", c.slips_old},
        {"URIAGET", c.slips_new + c.slips_old},
        {"NYUKINN", c.payments_new},
        {"NYUKINO", c.payments_old},
        {"NYUKINT", c.payments_new + c.payments_old},
        {"SEIKYUN", c.invoices_new},
        {"SEIKYUO", c.invoices_old},
        {"SEIKYUT", c.invoices_new + c.invoices_old},
    };
    for (const auto& [box, n] : boxes) show(settings, box, Count_Text(n));
}

}  // namespace orvane
