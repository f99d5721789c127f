/*
 * Saves one customer's corrections inside an immediate transaction on DATA.mdb. It first refuses,
 * by throwing Master_Refused, a save that conflicts with the database as it is now. Then it
 * updates M_TOKUISAKI, stores the recomputed balance and commits. The checks against the shown
 * rows, the collection-method lock and the taken-over opening balance run only when `shown` is
 * given, and the code check only when `checked` is given. Every refusal throws before the UPDATE
 * and the commit.
 */
#include "app/masters/tokuisaki_save.h"

#include <optional>

#include "app/core/data/attached_archive.h"
#include "app/core/data/database_paths.h"
#include "app/core/values/value_routines.h"
#include "app/masters/master_refused.h"
#include "app/masters/tokuisaki_as_shown.h"
#include "app/masters/tokuisaki_balance.h"
#include "app/masters/tokuisaki_delete_check.h"
#include "app/masters/tokuisaki_initzan_lock.h"

namespace orvane {

namespace db = platform::db;

namespace {

// A credit customer's collection method changes only while nothing is owed
// on credit: the screen decided that when it opened, and another terminal
// may have entered a credit slip since.
void refuse_locked_kshoho(db::Database& d, std::int64_t code, std::int64_t kshoho) {
    // The loop body runs once per matching row; with no customer row nothing is refused, and the
    // UPDATE below then reports false.
    for (const db::Row& r : d.query("SELECT KSHOHO, ZAN FROM M_TOKUISAKI WHERE TSCD = ?", {code})) {
        // A stored KSHOHO of 0, or one equal to the new value, needs no check.
        if (r.integer("KSHOHO") == 0 || r.integer("KSHOHO") == kshoho) return;
        // For example, stored method 2 changed to 3 with a stored ZAN of 5000 is refused, and so
        // is the same change with ZAN 0 while live credit slips exist.
        if (Tokuisaki_Has_Live_Credit_Slips(code) || To_Currency(From_Db(r.value("ZAN"))) != 0)
            throw Master_Refused(Kshoho_Locked_Message);
    }
}

}  // namespace

bool Tokuisaki_Save(std::int64_t code, const Tokuisaki_Changes& c, const Shown_Rows* shown,
                    const Tokuisaki_Codes_Checked* checked) {
    db::Database& d = Data_Db();
    std::optional<Attached_Archive> archive;
    // The archive is attached before the transaction begins, and only when `shown` is given; being
    // declared first, it outlives the transaction object.
    if (shown) archive.emplace(d);
    // Immediate mode takes the write lock at the start, so no other write lands between the checks
    // and the UPDATE.
    db::Transaction tx = d.begin(db::TxMode::Immediate);
    if (shown) {
        if (const std::string* why = Shown_Rows_Refusal(d, shown, Tokuisaki_Changed_Message, Tokuisaki_Gone_Message))
            throw Master_Refused(*why);
        refuse_locked_kshoho(d, code, c.KSHOHO);
        Tokuisaki_Initzan_Refuse_Taken_Over(d, code, c.INITZAN);
    }
    if (checked) Tokuisaki_Codes_Refuse_Gone(c.KSHOHO, c.SKHOHO, c.SIME, c.PTNNO, *checked);
    const bool saved =
        d.execute(
            "UPDATE M_TOKUISAKI SET TSNAME = ?, TSZIP = ?, TSADDR = ?, TSTel1 = ?, TSTel2 = ?, TSTel3 = ?, "
            "Skhoho = ?, Kshoho = ?, Kzhoho = ?, Sime = ?, Koza = ?, Mail = ?, InitZan = ?, ZAN = ?, PTNNO = ?, "
            "Comment = ?, Ksite = ? WHERE TSCD = ?",
            {c.TSNAME, c.TSZIP, c.TSADDR, c.TSTEL1, c.TSTEL2, c.TSTEL3, c.SKHOHO, c.KSHOHO, c.KZHOHO, c.SIME, c.KOZA,
             c.MAIL, c.INITZAN, c.ZAN, c.PTNNO, To_Db(c.COMMENT), c.KSITE, code}) > 0;
    // The stored balance becomes the recomputed one, whatever was shown.
    if (saved) Tokuisaki_Zan_Update(code);
    // The balance update runs before this commit, so the row and its recomputed ZAN are stored
    // together.
    tx.commit();
    return saved;
}

}  // namespace orvane
