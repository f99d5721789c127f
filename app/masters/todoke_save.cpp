/*
 * Writes M_TODOKE for the destination master screen. Each write opens an immediate transaction and
 * makes its check under it: a free code for an insert, or the shown row still unchanged for an
 * update or delete. If the check fails, it throws Master_Refused before any statement runs;
 * otherwise it commits. texts_of gives the seven texts in the order of both the INSERT columns and
 * the UPDATE's SET list. Delete also attaches the archive, so the slips in both databases are
 * unlinked within the same transaction.
 */
#include "app/masters/todoke_save.h"

#include <vector>

#include "app/core/data/attached_archive.h"
#include "app/core/data/database_paths.h"
#include "app/core/values/value_routines.h"
#include "app/masters/master_refused.h"
#include "app/masters/todoke_load.h"

namespace orvane {

namespace db = platform::db;

namespace {

// Null_Conv turns a Null into "" before Value_Text, so the stored value is always a text.
db::Value stored(const std::string& text) { return Value_Text(Null_Conv(Value(text), std::string())); }

std::vector<db::Value> texts_of(const Todoke_Entry& e) {
    return {stored(e.TDNAME), stored(e.TDZIP),  stored(e.TDADDR), stored(e.TDTEL1),
            stored(e.TDTEL2), stored(e.TDTEL3), stored(e.TDBIKO)};
}

constexpr const char* Todoke_Sql =
    "SELECT TDNAME, TDZIP, TDADDR, TDTEL1, TDTEL2, TDTEL3, TDBIKO FROM M_TODOKE WHERE TDCD = ?";

}  // namespace

Shown_Rows Todoke_As_Shown_Read(db::Database& data, std::int64_t code) {
    // A slip saved with the destination writes every one of these back
    // tidied: that alone is no change of the destination.
    return Shown_Rows::Read(data, Todoke_Sql, std::vector<db::Value>(1, db::Value(code)),
                            {"TDNAME", "TDZIP", "TDADDR", "TDTEL1", "TDTEL2", "TDTEL3", "TDBIKO"});
}

std::int64_t Todoke_Insert(std::int64_t code, const Todoke_Entry& entry) {
    db::Database& d = Data_Db();
    // The next code is read and taken in one write transaction, so that no
    // other registration can take it in between.
    db::Transaction tx = d.begin(db::TxMode::Immediate);
    // The largest code plus one: codes 3 and 7 give 8. In an empty master MAX gives Null, and the
    // new code is 1.
    if (code == 0) code = To_Long(From_Db(d.scalar("SELECT MAX(TDCD) FROM M_TODOKE").value_or(db::Null{}))) + 1;
    // A typed code and a computed one are both checked, under the same transaction that will
    // insert it.
    if (!Todoke_Is_Free(code)) throw Master_Refused(Code_Taken_Message);
    std::vector<db::Value> params{code};
    for (db::Value& v : texts_of(entry)) params.push_back(std::move(v));
    d.execute(
        "INSERT INTO M_TODOKE (TDCD, TDNAME, TDZIP, TDADDR, TDTEL1, TDTEL2, TDTEL3, TDBIKO) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        params);
    tx.commit();
    return code;
}

bool Todoke_Update(std::int64_t code, const Todoke_Entry& entry, const Shown_Rows* shown) {
    std::vector<db::Value> params = texts_of(entry);
    // The code goes last, after the seven texts, to fill the WHERE TDCD = ? placeholder.
    params.emplace_back(code);
    db::Database& d = Data_Db();
    db::Transaction tx = d.begin(db::TxMode::Immediate);
    if (const std::string* why = Shown_Rows_Refusal(d, shown, Todoke_Changed_Message, Todoke_Gone_Message))
        throw Master_Refused(*why);
    // Zero changed rows, because the destination no longer exists, gives false.
    const bool updated = d.execute(
                             "UPDATE M_TODOKE SET TDNAME = ?, TDZIP = ?, TDADDR = ?, TDTEL1 = ?, TDTEL2 = ?, "
                             "TDTEL3 = ?, TDBIKO = ? WHERE TDCD = ?",
                             params) > 0;
    tx.commit();
    return updated;
}

void Todoke_Delete(std::int64_t code, const Shown_Rows* shown) {
    // Code 0 returns before any archive is attached or transaction begun.
    if (code == 0) return;
    db::Database& live = Data_Db();
    // The archive's T_URIAGE becomes reachable under Attached_Archive::Schema on the live
    // connection, so all three statements share one transaction.
    Attached_Archive archive(live);
    db::Transaction tx = live.begin(db::TxMode::Immediate);
    if (const std::string* why =
            Shown_Rows_Refusal(live, shown, Todoke_Delete_Changed_Message, Todoke_Delete_Gone_Message))
        throw Master_Refused(*why);
    // main. names the live database explicitly, since the attached archive may hold tables of the
    // same name.
    live.execute("DELETE FROM main.M_TODOKE WHERE TDCD = ?", {code});
    live.execute("UPDATE main.T_URIAGE SET TDCD = 0 WHERE TDCD = ?", {code});
    live.execute(std::string("UPDATE ") + Attached_Archive::Schema + ".T_URIAGE SET TDCD = 0 WHERE TDCD = ?", {code});
    tx.commit();
}

}  // namespace orvane
