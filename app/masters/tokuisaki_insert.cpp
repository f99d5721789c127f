/*
 * Inserts a new customer inside one immediate write transaction, so the chosen code, its checks
 * and the insert all see the same data. Any throw before the commit leaves nothing committed.
 */
#include "app/masters/tokuisaki_insert.h"

#include "app/core/data/database_paths.h"
#include "app/core/values/value_routines.h"
#include "app/masters/master_refused.h"
#include "app/masters/tokuisaki_load.h"

namespace orvane {

namespace db = platform::db;

std::int64_t Tokuisaki_Insert(const Tokuisaki_New& c, const Tokuisaki_Codes_Checked* checked) {
    db::Database& d = Data_Db();
    db::Transaction tx = d.begin(db::TxMode::Immediate);
    const std::int64_t code = c.TSCD != 0 ? c.TSCD : Tokuisaki_Next_Code();
    if (!Tokuisaki_Is_Free(code)) throw Master_Refused(Code_Taken_Message, "In_Tscd");
    // Only a typed code is checked for rows of a former customer; a code from Tokuisaki_Next_Code
    // is not.
    if (c.TSCD != 0 && Tokuisaki_Code_Has_Rows(code))
        throw Master_Refused(Tokuisaki_Code_Has_Rows_Message(code), "In_Tscd");
    if (checked) Tokuisaki_Codes_Refuse_Gone(c.KSHOHO, c.SKHOHO, c.SIME, c.PTNNO, *checked);
    // INITZAN is bound twice, as InitZan and as ZAN, so the new customer's balance starts at its
    // opening balance.
    d.execute(
        "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, TSZIP, TSADDR, TSTEL1, TSTEL2, TSTEL3, SKHOHO, KSHOHO, "
        "KZHOHO, SIME, Mail, KOZA, InitZan, ZAN, PTNNO, COMMENT, KSITE) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {code, c.TSNAME, c.TSZIP, c.TSADDR, c.TSTEL1, c.TSTEL2, c.TSTEL3, c.SKHOHO, c.KSHOHO, c.KZHOHO, c.SIME, c.MAIL,
         c.KOZA, c.INITZAN, c.INITZAN, c.PTNNO, To_Db(c.COMMENT), c.KSITE});
    tx.commit();
    return code;
}

}  // namespace orvane
