/*
 * Builds one customer's ledger into W_MOTOCHO of Temp inside a single immediate transaction. A
 * Ledger gathers rows from the credit sales, payments and invoices of the live file and the
 * archive, plus an opening-balance row. It then sorts pointers to them by date, kind, number and
 * sequence to fill in date parts and a running balance, and finally inserts every row. Calls must
 * go in that order: rows first, then balance, then store. On a standard exception the entry point
 * logs, empties the table and returns a message instead of throwing.
 */
#include "app/receivables/motocho.h"

#include <algorithm>
#include <exception>
#include <map>
#include <optional>
#include <vector>

#include "app/core/data/database_paths.h"
#include "app/core/messages/error_description.h"
#include "app/core/values/text_routines.h"
#include "app/core/values/value_routines.h"
#include "platform/db/database.h"
#include "platform/log/log.h"

namespace orvane {
namespace db = platform::db;

namespace {

// Row kinds: opening balance, sales, payments and invoices, each from the
// archive (odd last digit) or the live file.
enum Rkbn { Opening = 0, Sale_Old = 11, Sale = 12, Payment_Old = 21, Payment = 22, Invoice_Old = 31, Invoice = 32 };

// One ledger line; its optional keys decide where it sorts, and its amount fields feed W_MOTOCHO
// columns according to its kind.
struct Ledger_Row {
    // Numbered from 1 in creation order by dated(); the opening row has none.
    std::optional<std::int64_t> id;
    // Empty for the opening row, and for a date text that does not read as a date.
    std::optional<Date> hiduke;
    int rkbn = Opening;
    std::optional<std::int64_t> no;
    std::string meisai;
    Currency sale = 0;      // KIN1, KIN12
    Currency tax = 0;       // KIN2
    Currency settled = 0;   // KIN3, KIN6 of a payment
    Currency invoiced = 0;  // KIN5, KIN6 of an invoice
    // Filled by the balance pass.
    std::optional<std::string> yy;
    std::optional<int> mm, dd;
    Currency balance = 0;
};

bool is_invoice(int rkbn) { return rkbn == Invoice || rkbn == Invoice_Old; }
bool is_payment(int rkbn) { return rkbn == Payment || rkbn == Payment_Old; }
bool is_sale(int rkbn) { return rkbn == Sale || rkbn == Sale_Old; }

std::string text_of(const db::Row& r, std::string_view column) { return Narrow_Text(From_Db(r.value(column))); }

// "#,##0": zero shows as 0.
std::string balance_text(Currency amount) { return amount == 0 ? "0" : Kingaku_Format(amount); }

class Ledger {
public:
    Ledger(std::int64_t code, std::map<std::int64_t, std::string> methods)
        : code_(code), methods_(std::move(methods)) {}

    // The amount goes to opening_, not to the row, so it enters the balance once, as the starting
    // value. The row itself has no date and kind 0, which sorts it before every other row.
    void opening(Currency amount) {
        Ledger_Row row;
        row.meisai = "【導入時残高】";
        row.no = 0;
        opening_ = amount;
        rows_.push_back(row);
    }

    void sales(db::Database& file, int rkbn) {
        // Takes credit sales only (KSHOHO 1), found by CNCD rather than TSCD.
        for (const db::Row& r : file.query("SELECT DNO, HTDATE, URKBN, HINMEI, TDNAME, TOTAL, TAX FROM T_URIAGE "
                                           "WHERE CNCD = ? AND KSHOHO = 1 ORDER BY DNO",
                                           {code_})) {
            Ledger_Row row = dated(r, "HTDATE", rkbn);
            row.no = r.integer("DNO");
            // A slip kind the ledger does not know shows without a mark.
            const std::int64_t kind = r.integer("URKBN");
            const std::string mark = kind == 0 ? "[自]" : kind == 1 || kind == 2 ? "[Ｊ]" : "";
            const std::string goods = text_of(r, "HINMEI");
            row.meisai = mark + goods + " " + text_of(r, "TDNAME");
            // Only TOTAL moves the balance; TAX is shown in KIN2 alone.
            row.sale = r.integer("TOTAL");
            row.tax = r.integer("TAX");
            rows_.push_back(row);
        }
    }

    void payments(db::Database& file, int rkbn) {
        for (const db::Row& r : file.query(
                 "SELECT NYDATE, NYHOHO, KIN, NEBIKI, BIKO FROM T_NYUKIN WHERE TSCD = ? ORDER BY NNO", {code_})) {
            Ledger_Row row = dated(r, "NYDATE", rkbn);
            const std::string note = text_of(r, "BIKO");
            const auto method = r.is_null("NYHOHO") ? methods_.end() : methods_.find(r.integer("NYHOHO"));
            // A live payment with an unknown method still shows "[入金]" followed by its note.
            if (rkbn == Payment_Old && method == methods_.end()) {
                // An archived payment whose method is gone: its note alone.
                row.meisai = note;
            } else {
                row.meisai = "[入金]" + (method == methods_.end() ? std::string() : method->second);
                if (!note.empty()) row.meisai += " (" + note + ")";
            }
            // A discount settles as much as cash: KIN 9,000 and NEBIKI 1,000 lower the balance by
            // 10,000.
            row.settled = r.integer("KIN") + r.integer("NEBIKI");
            rows_.push_back(row);
        }
    }

    void invoices(db::Database& file, int rkbn) {
        for (const db::Row& r :
             file.query("SELECT SNO, SMDATE, TOTAL FROM T_SEIKYU WHERE TSCD = ? ORDER BY SNO", {code_})) {
            Ledger_Row row = dated(r, "SMDATE", rkbn);
            row.no = r.integer("SNO");
            row.meisai = "[請求]";
            // Invoices only show their total; the balance pass leaves them out of the sum.
            row.invoiced = r.integer("TOTAL");
            rows_.push_back(row);
        }
    }

    // Date parts and balances in the order the screen reads the table.
    void balance() {
        // Sorting pointers leaves rows_ in insertion order, which store keeps; only the balances
        // and date parts follow the sorted order.
        std::vector<Ledger_Row*> order;
        for (Ledger_Row& r : rows_) order.push_back(&r);
        std::stable_sort(order.begin(), order.end(), [](const Ledger_Row* a, const Ledger_Row* b) {
            // Undated rows come first. Then kind decides, so on one day sales (11, 12) precede
            // payments and invoices. Then number and id decide, with a missing value before a
            // present one.
            if (a->hiduke != b->hiduke) return !a->hiduke || (b->hiduke && *a->hiduke < *b->hiduke);
            if (a->rkbn != b->rkbn) return a->rkbn < b->rkbn;
            if (a->no != b->no) return !a->no || (b->no && *a->no < *b->no);
            return !a->id || (b->id && *a->id < *b->id);
        });
        // Earlier than any ledger date, so the first dated row shows its year.
        Date previous{std::chrono::year(1959), std::chrono::July, std::chrono::day(28)};
        // The balance starts from the opening balance, whatever rows lack a
        // date: none of them resets what came before.
        Currency running = opening_;
        for (Ledger_Row* r : order) {
            // Date parts appear only when the date differs from the last dated row. Example:
            // 2024-04-01 after 2024-03-31 gets month and day without a year; 2025-01-02 after it
            // also gets "25".
            if (r->hiduke && *r->hiduke != previous) {
                r->mm = static_cast<int>(static_cast<unsigned>(r->hiduke->month()));
                r->dd = static_cast<int>(static_cast<unsigned>(r->hiduke->day()));
                if (r->hiduke->year() != previous.year()) {
                    const int yy = static_cast<int>(r->hiduke->year()) % 100;
                    // Two digits: 2005 gives "05".
                    r->yy = (yy < 10 ? "0" : "") + std::to_string(yy);
                }
            }
            if (r->hiduke) previous = *r->hiduke;
            // Sales add and payments subtract, while invoices repeat the balance. Example: an
            // opening of 10,000, a sale of 5,000 and a payment of 8,000 give 15,000, then 7,000.
            if (!is_invoice(r->rkbn)) running += r->sale - r->settled;
            r->balance = running;
        }
    }

    // Amount columns that do not apply to a row's kind are Null. KIN4 always holds the formatted
    // balance, KIN6 the settled amount of a payment or the total of an invoice, and KIN12 repeats
    // KIN1.
    void store(db::Database& temp) const {
        for (const Ledger_Row& r : rows_) {
            auto opt_int = [](const auto& v) { return v ? db::Value(std::int64_t{*v}) : db::Value(db::Null{}); };
            auto amount = [](bool applies, Currency v) {
                return applies ? db::Value(Kingaku_Format(v)) : db::Value(db::Null{});
            };
            const bool sale = is_sale(r.rkbn), payment = is_payment(r.rkbn), invoice = is_invoice(r.rkbn);
            temp.execute(
                "INSERT INTO W_MOTOCHO (Id, HIDUKE, RKBN, NO, Meisai, KIN1, KIN2, KIN3, KIN4, KIN5, KIN6, KIN12, YY, "
                "MM, DD) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {opt_int(r.id), r.hiduke ? db::Value(Date_Db_Text(*r.hiduke)) : db::Value(db::Null{}),
                 std::int64_t{r.rkbn}, opt_int(r.no), r.meisai, amount(sale, r.sale), amount(sale, r.tax),
                 amount(payment, r.settled), balance_text(r.balance), amount(invoice, r.invoiced),
                 payment ? amount(true, r.settled) : amount(invoice, r.invoiced), amount(sale, r.sale),
                 r.yy ? db::Value(*r.yy) : db::Value(db::Null{}), opt_int(r.mm), opt_int(r.dd)});
        }
    }

private:
    Ledger_Row dated(const db::Row& r, std::string_view column, int rkbn) {
        Ledger_Row row;
        // The counter runs across every source, so ties of date, kind and number fall back to the
        // order in which rows were read.
        row.id = ++sequence_;
        row.hiduke = Date_From_Db_Text(r.text(column));
        row.rkbn = rkbn;
        return row;
    }

    std::int64_t code_;
    std::map<std::int64_t, std::string> methods_;
    std::vector<Ledger_Row> rows_;
    std::int64_t sequence_ = 0;
    Currency opening_ = 0;
};

// Null method codes are left out of the names.
std::map<std::int64_t, std::string> payment_methods(db::Database& live) {
    std::map<std::int64_t, std::string> names;
    for (const db::Row& r : live.query("SELECT NYHOHO, NYHOHONM FROM M_NYHOHO WHERE NYHOHO IS NOT NULL"))
        names[r.integer("NYHOHO")] = text_of(r, "NYHOHONM");
    return names;
}

void build(std::int64_t code) {
    db::Database& live = Data_Db();
    db::Database& archive = OldData_Db();
    db::Database& temp = Temp_Db();
    // The delete and the new rows commit together at the end.
    db::Transaction tx = temp.begin(db::TxMode::Immediate);
    temp.execute("DELETE FROM W_MOTOCHO");
    // Takes the first matching customer row's INITZAN, or nothing when the code is unknown.
    const std::optional<db::Value> initzan = [&]() -> std::optional<db::Value> {
        for (const db::Row& r : live.query("SELECT INITZAN FROM M_TOKUISAKI WHERE TSCD = ?", {code}))
            return r.value("INITZAN");
        return std::nullopt;
    }();
    // An unknown code commits the emptied table.
    if (initzan) {
        Ledger ledger(code, payment_methods(live));
        const Currency opening = To_Long(From_Db(*initzan));
        // A zero opening balance adds no row.
        if (opening != 0) ledger.opening(opening);
        // The order of these calls fixes the ids that break sort ties.
        ledger.sales(live, Sale);
        ledger.sales(archive, Sale_Old);
        ledger.payments(live, Payment);
        ledger.payments(archive, Payment_Old);
        ledger.invoices(live, Invoice);
        ledger.invoices(archive, Invoice_Old);
        ledger.balance();
        ledger.store(temp);
    }
    tx.commit();
}

}  // namespace

std::string Motocho_Data_Create(std::int64_t code) {
    try {
        build(code);
        return {};
    } catch (const std::exception& e) {
        // Only std::exception and its subclasses are caught here; the failure is logged with the
        // customer code.
        platform::log::write("receivables", "Motocho_Data_Create (" + std::to_string(code) + "): " + e.what());
        try {
            // This delete runs after the failed build's transaction has ended, so no earlier
            // customer's ledger stays behind; a failure of the delete itself is only logged.
            Temp_Db().execute("DELETE FROM W_MOTOCHO");
        } catch (const std::exception& cleanup) {
            platform::log::write("receivables",
                                 std::string("Motocho_Data_Create: emptying W_MOTOCHO: ") + cleanup.what());
        }
        return std::string("得意先の元帳を作成できませんでした。\r\n") + Error_Description(e, "receivables");
    }
}

}  // namespace orvane
