#include "app/billing/seikyu_commit_check.h"

#include <string>

#include "app/billing/seikyu_candidate_figures.h"
#include "app/core/values/date_routines.h"
#include "app/core/values/text_as_saved.h"

namespace orvane {
namespace db = platform::db;

std::string Seikyu_Dno_Text(const std::vector<std::int64_t>& dnos) {
    std::string text;
    for (std::int64_t n : dnos) text += (text.empty() ? "" : ", ") + std::to_string(n);
    return text;
}

namespace {

// A name or address as the program stores it: a slip saved since writes
// the customer's texts back without the blanks around them, which the
// invoice does not show; anything else is a change.
bool same_text(const db::Row& now, const char* column, const std::string& gathered) {
    return Same_As_Saved(now.value(column), gathered);
}

// The customer must still be the one gathered: there, of the run's closing
// day, on credit, with the billing method the figures were made by and the
// name and address the invoice carries.
void refuse_if_customer_changed(db::Database& live, const Seikyu_Candidate_Shown& shown) {
    for (const db::Row& r :
         live.query("SELECT SIME IS ?2 AS SAME_SIME, IFNULL(KSHOHO = 1, 0) AS CREDIT, SKHOHO IS ?3 AS SAME_SKHOHO, "
                    "TSNAME, TSKANA, TSZIP, TSADDR FROM main.M_TOKUISAKI WHERE TSCD = ?1",
                    {shown.tscd, shown.sime, shown.skhoho})) {
        if (!r.integer("SAME_SIME"))
            throw Seikyu_Candidate_Changed("集計の後に、他の端末で得意先の締日が変更されています。");
        if (!r.integer("CREDIT"))
            throw Seikyu_Candidate_Changed("集計の後に、他の端末で得意先の回収方法が変更されています。");
        if (!r.integer("SAME_SKHOHO"))
            throw Seikyu_Candidate_Changed("集計の後に、他の端末で得意先の請求方法が変更されています。");
        if (!same_text(r, "TSNAME", shown.tsname) || !same_text(r, "TSKANA", shown.tskana) ||
            !same_text(r, "TSZIP", shown.tszip) || !same_text(r, "TSADDR", shown.tsaddr))
            throw Seikyu_Candidate_Changed("集計の後に、他の端末で得意先の名前・住所が変更されています。");
        return;
    }
    throw Seikyu_Candidate_Changed("集計の後に、他の端末で得意先が削除されています。");
}

// Another commit of this customer up to the closing date: its invoice, or
// its closing date on the customer.
void refuse_if_invoiced_since(db::Database& live, const Seikyu_Candidate_Shown& shown) {
    if (live.scalar(
            "SELECT 1 WHERE EXISTS (SELECT 1 FROM main.T_SEIKYU WHERE TSCD = ?1 AND substr(SMDATE, 1, 10) >= ?2) "
            "OR EXISTS (SELECT 1 FROM main.M_TOKUISAKI WHERE TSCD = ?1 AND substr(SMDATE, 1, 10) >= ?2)",
            {shown.tscd, Date_Sql(shown.closing)}))
        throw Seikyu_Candidate_Changed("集計の後に、他の端末でこの締日までの請求締めが行われています。");
}

// Each listed slip must still be the candidate's open credit slip up to the
// closing date, as the invoice lists it.
void refuse_if_slips_changed(db::Database& live, const Seikyu_Candidate_Shown& shown) {
    const std::string day_after = Seikyu_Day_After(shown.closing);
    std::vector<std::int64_t> gone, changed;
    for (const db::Row& r : live.query("SELECT w.DNO AS LISTED, w.HIDUKE AS W_HIDUKE, w.HINMEI AS W_HINMEI, "
                                       "w.TDNAME AS W_TDNAME, w.KIN AS W_KIN, w.TAX AS W_TAX, u.DNO, u.CNCD, "
                                       "u.KSHOHO, u.SNO, u.HTDATE, u.HINMEI, u.TDNAME, u.TOTAL, u.TAX "
                                       "FROM Work.W_SEIKYUS w LEFT JOIN main.T_URIAGE u ON u.DNO = w.DNO "
                                       "WHERE w.TSCD = ? ORDER BY w.DNO",
                                       {shown.tscd})) {
        const std::int64_t dno = r.integer("LISTED");
        if (r.is_null("DNO")) {
            gone.push_back(dno);
            continue;
        }
        const Seikyu_Slip_Line listed{r.value("W_HIDUKE"), r.text("W_HINMEI"), r.text("W_TDNAME"), r.integer("W_KIN"),
                                      r.integer("W_TAX")};
        const bool still_billable = r.integer("SNO") == 0 && r.integer("CNCD") == shown.tscd &&
                                    r.integer("KSHOHO") == 1 && r.text("HTDATE") < day_after;
        if (!still_billable || Seikyu_Slip_Line_Of(r) != listed) changed.push_back(dno);
    }
    if (!gone.empty()) throw Seikyu_Candidate_Changed("伝票番号 " + Seikyu_Dno_Text(gone) + " の伝票がありません。");
    if (!changed.empty())
        throw Seikyu_Candidate_Changed("伝票番号 " + Seikyu_Dno_Text(changed) +
                                       " の伝票が集計の後に変更されています。");
}

// The previous invoice by identity, whatever the billing method: one
// cancelled meanwhile brings its slips and payments back into the period
// as open rows the candidate never listed, and one made again in its place
// may carry the same amount.
void refuse_if_previous_invoice_replaced(db::Database& live, const Seikyu_Candidate_Shown& shown) {
    const std::int64_t now = Seikyu_Previous_Invoice(live, shown.tscd);
    if (now == shown.previous_sno) return;
    const std::string was = std::to_string(shown.previous_sno), is = std::to_string(now);
    if (now == 0)
        throw Seikyu_Candidate_Changed("集計の後に、他の端末で前回の請求（請求書番号 " + was +
                                       "）が取り消されています。");
    if (shown.previous_sno == 0)
        throw Seikyu_Candidate_Changed("集計の後に、他の端末で請求書番号 " + is + " の請求締めが行われています。");
    throw Seikyu_Candidate_Changed("集計の後に、他の端末で前回の請求書が請求書番号 " + was + " から " + is +
                                   " に変わっています。");
}

}  // namespace

void Seikyu_Candidate_Recheck(db::Database& live, const Seikyu_Candidate_Shown& shown) {
    refuse_if_customer_changed(live, shown);
    refuse_if_invoiced_since(live, shown);
    refuse_if_previous_invoice_replaced(live, shown);
    refuse_if_slips_changed(live, shown);
    if (!Seikyu_Carries_Balance(shown.skhoho)) return;
    if (Seikyu_Previous_Balance(live, shown.tscd) != shown.zenzan)
        throw Seikyu_Candidate_Changed("集計の後に前回の請求が変わっています。");
    if (Seikyu_Open_Payments(live, shown.tscd, shown.closing) != shown.nyukin)
        throw Seikyu_Candidate_Changed("集計の後に入金が登録・修正・削除されています。");
}

std::vector<std::int64_t> Seikyu_Slips_Left_Open(db::Database& live, std::int64_t tscd, const Date& closing) {
    std::vector<std::int64_t> out;
    for (const db::Row& r : live.query(std::string("SELECT DNO") + Seikyu_Open_Slips_From + " ORDER BY DNO",
                                       {tscd, Seikyu_Day_After(closing)}))
        out.push_back(r.integer("DNO"));
    return out;
}

}  // namespace orvane
