#include "app/masters/tokuisaki_delete.h"

#include <string>

#include "app/core/data/attached_archive.h"
#include "app/core/data/close_record.h"
#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/error_description.h"
#include "app/core/records/customer_records.h"
#include "app/masters/master_refused.h"
#include "app/masters/tokuisaki_delete_check.h"

namespace orvane {
namespace db = platform::db;

namespace {

// What refers to a customer in a file with the transaction tables, in an
// order in which nothing is left pointing at a deleted row: the slips'
// lines are found through their slips, so they go first.
void delete_references(db::Database& d, const std::string& schema, std::int64_t code, bool standing_orders) {
    const std::string s = schema + ".";
    d.execute("DELETE FROM " + s + "T_SEIKYU WHERE TSCD = ?", {code});
    d.execute("DELETE FROM " + s + "T_NYUKIN WHERE TSCD = ?", {code});
    d.execute("DELETE FROM " + s + "T_URIAGES WHERE DNO IN (SELECT DNO FROM " + s + "T_URIAGE WHERE CNCD = ?)", {code});
    d.execute("DELETE FROM " + s + "T_URIAGE WHERE CNCD = ?", {code});
    if (standing_orders) d.execute("DELETE FROM " + s + "T_TEIKI WHERE CNCD = ?", {code});
    d.execute("DELETE FROM " + s + "T_URIKAKE WHERE TSCD = ?", {code});
}

// The screen's decision made again inside the delete's transaction.
void refuse_changed_since(db::Database& d, std::int64_t code, const Tokuisaki_As_Shown& shown) {
    if (const std::string* why =
            Shown_Rows_Refusal(d, &shown.customer, Tokuisaki_Delete_Changed_Message, Tokuisaki_Delete_Gone_Message))
        throw Master_Refused(*why);
    if (shown.slips.Since(d) != Rows_Since::Same) throw Master_Refused(Tokuisaki_Delete_Changed_Message);
    const Tokuisaki_Delete_Guard guard = Tokuisaki_Delete_Check(code);
    if (guard != Tokuisaki_Delete_Guard::Free) throw Master_Refused(Tokuisaki_Delete_Guard_Text(guard));
}

}  // namespace

bool Tokuisaki_Delete(const Tokuisaki_As_Shown* shown) {
    const std::int64_t code = Tokuisaki_Rec.TSCD;
    // Slips without a registered orderer carry code 0: with no customer
    // loaded, the statements below would delete those instead.
    if (code <= 0) return false;
    try {
        db::Database& live = Data_Db();
        Attached_Archive archive(live);
        db::Transaction tx = live.begin(db::TxMode::Immediate);
        if (shown) refuse_changed_since(live, code, *shown);
        delete_references(live, "main", code, true);
        delete_references(live, Attached_Archive::Schema, code, false);
        Close_Record_Keep_Archived(live);  // its archived cash slips went too
        live.execute("DELETE FROM main.M_TOKUISAKI WHERE TSCD = ?", {code});
        tx.commit();
    } catch (const Master_Refused&) {
        throw;
    } catch (...) {
        if (Data_Busy_Told("Tokuisaki_Delete")) return false;
        Fatal_Error("Tokuisaki_Delete");
    }
    return true;
}

}  // namespace orvane
