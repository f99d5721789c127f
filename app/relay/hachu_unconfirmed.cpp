#include "app/relay/hachu_unconfirmed.h"

namespace orvane {

namespace db = platform::db;

std::set<std::int64_t> Hachu_Unconfirmed_Read(db::Database& data) {
    std::set<std::int64_t> slips;
    for (const db::Row& row : data.query("SELECT DISTINCT DNO FROM J_HACHU_MIKAKUNIN"))
        slips.insert(row.integer("DNO"));
    return slips;
}

void Hachu_Unconfirmed_Unmark(db::Database& data, const Hachu_Send_Marks& marks) {
    if (marks.empty()) return;
    db::Transaction unmark = data.begin(db::TxMode::Immediate);
    for (const std::int64_t id : marks) data.execute("DELETE FROM J_HACHU_MIKAKUNIN WHERE ID = ?", {id});
    unmark.commit();
}

void Hachu_Unconfirmed_Answered(db::Database& data, std::int64_t dno) {
    data.execute("DELETE FROM J_HACHU_MIKAKUNIN WHERE DNO = ?", {dno});
}

}  // namespace orvane
