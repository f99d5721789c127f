/*
 * Undoes one committed invoice inside a single immediate transaction on DATA.mdb with the archive
 * attached. The invoice row goes first; payments_back, slips_back and previous_back then each copy
 * archived rows into main and delete the originals. The customer's closing date is set last, from
 * what previous_back found. Each helper compares the inserted count with the deleted count through
 * require_same, and a mismatch throws before the commit.
 */
#include "app/billing/seikyu_delete.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "app/billing/seikyu_move_columns.h"
#include "app/core/data/attached_archive.h"
#include "app/core/data/database_paths.h"
#include "app/core/schema/schema_tables.h"
#include "platform/db/database.h"

namespace orvane {
namespace db = platform::db;
namespace tables = schema::tables;

namespace {

// Throws when a delete removed a different number of rows than the copy inserted, e.g. "payments:
// 3 rows copied, 2 to delete".
void require_same(std::int64_t moved, std::int64_t copied, const char* what) {
    if (moved != copied)
        throw std::runtime_error(std::string(what) + ": " + std::to_string(copied) + " rows copied, " +
                                 std::to_string(moved) + " to delete");
}

void payments_back(db::Database& live, std::int64_t sno) {
    // NNO is not copied, so DATA.mdb numbers the rows anew; ordering by the archive's NNO inserts
    // them in their old order, and SNO 0 marks them open.
    const std::int64_t copied = live.execute(
        "INSERT INTO main.T_NYUKIN (TSCD, NYDATE, NYHOHO, KIN, NEBIKI, BIKO, SNO) "
        "SELECT p.TSCD, p.NYDATE, p.NYHOHO, p.KIN, p.NEBIKI, p.BIKO, 0 FROM OldData.T_NYUKIN p WHERE p.SNO = ? "
        "ORDER BY p.NNO",
        {sno});
    require_same(live.execute("DELETE FROM OldData.T_NYUKIN WHERE SNO = ?", {sno}), copied, "payments");
}

void slips_back(db::Database& live, std::int64_t sno) {
    const std::string billed = "(SELECT DNO FROM OldData.T_URIAGE WHERE SNO = ?)";
    // The lines move before the headers because both statements find the slips through the
    // archived headers' SNO; once those headers are deleted the subquery would match nothing.
    const std::int64_t lines =
        live.execute("INSERT INTO main.T_URIAGES (" + Move_Columns(tables::T_URIAGES) + ") SELECT " +
                         Move_Values(tables::T_URIAGES, "s") + " FROM OldData.T_URIAGES s WHERE s.DNO IN " + billed,
                     {sno});
    require_same(live.execute("DELETE FROM OldData.T_URIAGES WHERE DNO IN " + billed, {sno}), lines, "slip lines");
    const std::int64_t headers =
        live.execute("INSERT INTO main.T_URIAGE (" + Move_Columns(tables::T_URIAGE) + ") SELECT " +
                         Move_Values(tables::T_URIAGE, "u", {{"SKDATE", "NULL"}, {"SNO", "0"}}) +
                         " FROM OldData.T_URIAGE u WHERE u.SNO = ?",
                     {sno});
    require_same(live.execute("DELETE FROM OldData.T_URIAGE WHERE SNO = ?", {sno}), headers, "slips");
}

// The customer's previous invoice back as its latest; its closing date
// (Null when there is none).
db::Value previous_back(db::Database& live, std::int64_t tscd) {
    std::optional<std::int64_t> previous;
    db::Value closing = db::Null{};
    for (const db::Row& r : live.query("SELECT SNO, SMDATE FROM OldData.T_SEIKYU WHERE TSCD = ? "
                                       "ORDER BY SKDATE DESC, SNO DESC LIMIT 1",
                                       {tscd})) {
        previous = r.integer("SNO");
        closing = r.value("SMDATE");
    }
    if (!previous) return closing;
    const std::int64_t copied =
        live.execute("INSERT INTO main.T_SEIKYU (" + Move_Columns(tables::T_SEIKYU) + ") SELECT " +
                         Move_Values(tables::T_SEIKYU, "s") + " FROM OldData.T_SEIKYU s WHERE s.SNO = ?",
                     {*previous});
    // Exactly one row must be copied, since SNO picks a single invoice.
    require_same(copied, 1, "previous invoice");
    require_same(live.execute("DELETE FROM OldData.T_SEIKYU WHERE SNO = ?", {*previous}), copied, "previous invoice");
    return closing;
}

}  // namespace

bool Seikyu_Delete(std::int64_t sno) {
    db::Database& live = Data_Db();
    Attached_Archive archive(live);
    db::Transaction tx = live.begin(db::TxMode::Immediate);
    const std::optional<db::Value> customer = live.scalar("SELECT TSCD FROM main.T_SEIKYU WHERE SNO = ?", {sno});
    // No invoice of that number: this returns before anything is written, and the transaction is
    // never committed.
    if (!customer) return false;
    // A TSCD that is not an integer is taken as 0.
    const std::int64_t tscd = std::holds_alternative<std::int64_t>(*customer) ? std::get<std::int64_t>(*customer) : 0;
    live.execute("DELETE FROM main.T_SEIKYU WHERE SNO = ?", {sno});
    payments_back(live, sno);
    slips_back(live, sno);
    const db::Value closing = previous_back(live, tscd);
    live.execute("UPDATE main.M_TOKUISAKI SET SMDATE = ? WHERE TSCD = ?", {closing, tscd});
    tx.commit();
    return true;
}

}  // namespace orvane
