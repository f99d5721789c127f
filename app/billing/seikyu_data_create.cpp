#include "app/billing/seikyu_data_create.h"

#include <chrono>
#include <string>
#include <vector>

#include "app/core/data/database_paths.h"
#include "app/core/records/system_records.h"
#include "app/core/values/date_routines.h"
#include "app/core/values/text_routines.h"
#include "app/core/values/value_routines.h"
#include "platform/db/database.h"

namespace orvane {
namespace db = platform::db;

namespace {

struct Customer {
    std::int64_t tscd = 0;
    db::Value tsname, tskana, tszip, tsaddr, skhoho, skhohonm, kzhohonm, initzan;
};

std::vector<Customer> read_customers(db::Database& data, std::int64_t code, const std::string& closing) {
    std::vector<Customer> out;
    for (const db::Row& r :
         data.query("SELECT M_TOKUISAKI.TSCD, M_TOKUISAKI.TSNAME, M_TOKUISAKI.TSKANA, M_TOKUISAKI.TSZIP, "
                    "M_TOKUISAKI.TSADDR, M_TOKUISAKI.SKHOHO, M_TOKUISAKI.InitZan, M_SKHOHO.SKHOHONM, M_KZHOHO.KZHOHONM "
                    "FROM (M_TOKUISAKI LEFT JOIN M_SKHOHO ON M_TOKUISAKI.SKHOHO = M_SKHOHO.SKHOHO) "
                    "LEFT JOIN M_KZHOHO ON M_TOKUISAKI.KZHOHO = M_KZHOHO.KZHOHO "
                    "WHERE M_TOKUISAKI.KSHOHO = 1 AND (M_TOKUISAKI.SMDATE IS NULL OR M_TOKUISAKI.SMDATE < ?) "
                    "AND M_TOKUISAKI.SIME = ? ORDER BY M_TOKUISAKI.TSCD",
                    {closing, code})) {
        out.push_back({r.integer("TSCD"), r.value("TSNAME"), r.value("TSKANA"), r.value("TSZIP"), r.value("TSADDR"),
                       r.value("SKHOHO"), r.value("SKHOHONM"), r.value("KZHOHONM"), r.value("InitZan")});
    }
    return out;
}

// The customer's slips into W_SEIKYUS, numbered by day and slip number;
// returns the purchases and their tax.
std::pair<Currency, Currency> write_slips(db::Database& data, db::Database& temp, std::int64_t tscd,
                                          const std::string& day_after) {
    Currency purchases = 0, tax = 0;
    std::int64_t eda = 0;
    for (const db::Row& r : data.query("SELECT DNO, CNCD, HTDATE, HINMEI, TDNAME, TOTAL, TAX FROM T_URIAGE "
                                       "WHERE CNCD = ? AND HTDATE < ? AND KSHOHO = 1 AND SNO = 0 "
                                       "ORDER BY substr(HTDATE, 1, 10), DNO",
                                       {tscd, day_after})) {
        temp.execute(
            "INSERT INTO W_SEIKYUS (TSCD, EDA, HIDUKE, DNO, HINMEI, TDNAME, KIN, TAX) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {r.value("CNCD"), ++eda, r.value("HTDATE"), r.value("DNO"), Narrow_Text(From_Db(r.value("HINMEI"))),
             Narrow_Text(From_Db(r.value("TDNAME"))), r.integer("TOTAL"), r.integer("TAX")});
        tax += r.integer("TAX");
        purchases += r.integer("TOTAL");
    }
    return {purchases, tax};
}

// The latest invoice's amount, or the opening balance before the first one.
Currency previous_balance(db::Database& data, const Customer& c) {
    if (const std::optional<db::Value> total =
            data.scalar("SELECT TOTAL FROM T_SEIKYU WHERE TSCD = ? ORDER BY SMDATE DESC, SNO DESC LIMIT 1", {c.tscd}))
        return To_Long(From_Db(*total));
    return To_Long(From_Db(c.initzan));
}

// Payments and discounts up to the closing date not counted on an invoice.
Currency open_payments(db::Database& data, std::int64_t tscd, const std::string& day_after) {
    for (const db::Row& r : data.query("SELECT SUM(KIN) AS KIN, SUM(NEBIKI) AS NEBIKI FROM T_NYUKIN "
                                       "WHERE TSCD = ? AND NYDATE < ? AND SNO = 0",
                                       {tscd, day_after}))
        return To_Long(From_Db(r.value("KIN"))) + To_Long(From_Db(r.value("NEBIKI")));
    return 0;
}

bool balance_carried_forward(const Customer& c) {
    // An empty billing method is not 0.
    const Value method = From_Db(c.skhoho);
    return !Is_Null(method) && Is_Numeric(method) && To_Long(method) == 0;
}

}  // namespace

void Seikyu_Data_Create(std::int64_t code, const Date& closing_date) {
    const std::string closing = Date_Sql(closing_date);
    const std::string day_after = Date_Sql(Date{std::chrono::sys_days(closing_date) + std::chrono::days(1)});
    const std::string today = Date_Sql(Today());

    db::Database& data = Data_Db();
    db::Database& temp = Temp_Db();
    // Every read of the run sees one state of DATA.mdb.
    db::Transaction snapshot = data.begin();
    db::Transaction tx = temp.begin(db::TxMode::Immediate);
    temp.execute("DELETE FROM W_SEIKYU");
    temp.execute("DELETE FROM W_SEIKYUS");
    for (const Customer& c : read_customers(data, code, closing)) {
        const auto [purchases, tax] = write_slips(data, temp, c.tscd, day_after);
        Currency zenzan = 0, nyukin = 0;
        if (balance_carried_forward(c)) {
            zenzan = previous_balance(data, c);
            nyukin = open_payments(data, c.tscd, day_after);
        }
        std::vector<db::Value> row = {c.tscd,  c.tsname, c.tskana,  c.tszip,    c.tsaddr,
                                      closing, today,    c.skhoho,  c.skhohonm, c.kzhohonm,
                                      zenzan,  nyukin,   purchases, tax,        zenzan - nyukin + purchases};
        for (int i = 1; i <= 7; ++i) row.emplace_back(System_Rec.Logo[static_cast<std::size_t>(i)]);
        temp.execute(
            "INSERT INTO W_SEIKYU (TSCD, TSNAME, TSKANA, TSZIP, TSADDR, SMDATE, SKDATE, SKHOHO, SKHOHONM, "
            "KZHOHONM, ZENZAN, NYUKIN, KAIAGE, TAX, TOTAL, LOGO1, LOGO2, LOGO3, LOGO4, LOGO5, LOGO6, LOGO7) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            row);
    }
    temp.execute(Seikyu_Delete_Empty_Sql);
    temp.execute(Seikyu_Untick_Close_Sql);
    temp.execute(Seikyu_Untick_Print_Sql);
    tx.commit();
}

}  // namespace orvane
