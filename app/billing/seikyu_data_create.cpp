/*
 * Builds the candidates inside one write transaction on Temp.Mdb while a read transaction keeps
 * DATA.mdb still. Both work tables are emptied first. Each customer from read_customers then gets
 * its slip rows from write_slips and one W_SEIKYU row that carries their totals. The three
 * clean-up statements prune and untick last.
 */
#include "app/billing/seikyu_data_create.h"

#include <string>
#include <vector>

#include "app/billing/seikyu_candidate_figures.h"
#include "app/core/data/database_paths.h"
#include "app/core/records/system_records.h"
#include "app/core/values/date_routines.h"
#include "platform/db/database.h"

namespace orvane {
namespace db = platform::db;

namespace {

// The master fields that one W_SEIKYU row copies unchanged; the method names come from left joins,
// so a code missing from M_SKHOHO or M_KZHOHO gives Null rather than dropping the customer.
struct Customer {
    std::int64_t tscd = 0;
    db::Value tsname, tskana, tszip, tsaddr, skhoho, skhohonm, kzhohonm;
};

// Customers of closing code `code` with KSHOHO 1 whose last closing date is Null or before
// `closing`, in TSCD order; one already closed on `closing` is left out, so a second run on the
// same date no longer finds it.
std::vector<Customer> read_customers(db::Database& data, std::int64_t code, const std::string& closing) {
    std::vector<Customer> out;
    for (const db::Row& r :
         data.query("SELECT M_TOKUISAKI.TSCD, M_TOKUISAKI.TSNAME, M_TOKUISAKI.TSKANA, M_TOKUISAKI.TSZIP, "
                    "M_TOKUISAKI.TSADDR, M_TOKUISAKI.SKHOHO, M_SKHOHO.SKHOHONM, M_KZHOHO.KZHOHONM "
                    "FROM (M_TOKUISAKI LEFT JOIN M_SKHOHO ON M_TOKUISAKI.SKHOHO = M_SKHOHO.SKHOHO) "
                    "LEFT JOIN M_KZHOHO ON M_TOKUISAKI.KZHOHO = M_KZHOHO.KZHOHO "
                    "WHERE M_TOKUISAKI.KSHOHO = 1 AND (M_TOKUISAKI.SMDATE IS NULL OR M_TOKUISAKI.SMDATE < ?) "
                    "AND M_TOKUISAKI.SIME = ? ORDER BY M_TOKUISAKI.TSCD",
                    {closing, code})) {
        out.push_back({r.integer("TSCD"), r.value("TSNAME"), r.value("TSKANA"), r.value("TSZIP"), r.value("TSADDR"),
                       r.value("SKHOHO"), r.value("SKHOHONM"), r.value("KZHOHONM")});
    }
    return out;
}

// The customer's slips into W_SEIKYUS, numbered by day and slip number;
// returns the purchases and their tax.
std::pair<Currency, Currency> write_slips(db::Database& data, db::Database& temp, std::int64_t tscd,
                                          const Date& closing_date) {
    Currency purchases = 0, tax = 0;
    // EDA restarts for every customer: its first slip gets 1, the next 2.
    std::int64_t eda = 0;
    // Ordering by the date's first ten characters keeps one day's slips together even when some
    // carry a time of day; DNO then orders them within the day.
    for (const db::Row& r : data.query(std::string("SELECT ") + Seikyu_Slip_Columns + Seikyu_Open_Slips_From +
                                           " ORDER BY substr(HTDATE, 1, 10), DNO",
                                       {tscd, Seikyu_Day_After(closing_date)})) {
        const Seikyu_Slip_Line line = Seikyu_Slip_Line_Of(r);
        temp.execute(
            "INSERT INTO W_SEIKYUS (TSCD, EDA, HIDUKE, DNO, HINMEI, TDNAME, KIN, TAX) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {r.value("CNCD"), ++eda, line.hiduke, r.value("DNO"), line.hinmei, line.tdname, line.kin, line.tax});
        tax += line.tax;
        purchases += line.kin;
    }
    return {purchases, tax};
}

}  // namespace

void Seikyu_Data_Create(std::int64_t code, const Date& closing_date) {
    const std::string closing = Date_Sql(closing_date);
    const std::string today = Date_Sql(Today());

    db::Database& data = Data_Db();
    db::Database& temp = Temp_Db();
    // Every read of the run sees one state of DATA.mdb.
    db::Transaction snapshot = data.begin();
    db::Transaction tx = temp.begin(db::TxMode::Immediate);
    temp.execute("DELETE FROM W_SEIKYU");
    temp.execute("DELETE FROM W_SEIKYUS");
    for (const Customer& c : read_customers(data, code, closing)) {
        const auto [purchases, tax] = write_slips(data, temp, c.tscd, closing_date);
        Currency zenzan = 0, nyukin = 0;
        // A customer whose method carries no balance keeps 0 for both; with no slips either, its
        // row is removed by the clean-up.
        if (Seikyu_Carries_Balance(c.skhoho)) {
            zenzan = Seikyu_Previous_Balance(data, c.tscd);
            nyukin = Seikyu_Open_Payments(data, c.tscd, closing_date);
        }
        // TOTAL is the previous balance minus payments plus purchases: 10000 carried, 4000 paid
        // and 3000 bought bill 9000; the tax is stored beside it but not added.
        std::vector<db::Value> row = {c.tscd,  c.tsname, c.tskana,  c.tszip,    c.tsaddr,
                                      closing, today,    c.skhoho,  c.skhohonm, c.kzhohonm,
                                      zenzan,  nyukin,   purchases, tax,        zenzan - nyukin + purchases};
        // LOGO1 to LOGO7 take Logo entries 1 to 7; entry 0 is not used.
        for (int i = 1; i <= 7; ++i) row.emplace_back(System_Rec.Logo[static_cast<std::size_t>(i)]);
        // The commit compares these whatever the billing method: a previous
        // invoice cancelled meanwhile brings its slips back into the period.
        row.emplace_back(code);
        row.emplace_back(Seikyu_Previous_Invoice(data, c.tscd));
        temp.execute(
            "INSERT INTO W_SEIKYU (TSCD, TSNAME, TSKANA, TSZIP, TSADDR, SMDATE, SKDATE, SKHOHO, SKHOHONM, "
            "KZHOHONM, ZENZAN, NYUKIN, KAIAGE, TAX, TOTAL, LOGO1, LOGO2, LOGO3, LOGO4, LOGO5, LOGO6, LOGO7, SIME, "
            "ZENSNO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            row);
    }
    // The order counts: empty rows go first, then rows with no payment or purchase lose the
    // closing tick, and only then is the print tick cleared, so a row carrying only a balance of
    // 5000 ends with both ticks off.
    temp.execute(Seikyu_Delete_Empty_Sql);
    temp.execute(Seikyu_Untick_Close_Sql);
    temp.execute(Seikyu_Untick_Print_Sql);
    tx.commit();
}

}  // namespace orvane
