#include "app/relay/hachu_unconfirmed.h"

#include <algorithm>

#include "platform/clock/clock.h"
#include "platform/lock/process_tag.h"

namespace orvane {

namespace db = platform::db;
namespace lock = platform::lock;

namespace {

std::string now_text() { return platform::clock::format(platform::clock::now()); }

// What one row tells. A row without a tag was written by an older program,
// which did not mark its end either.
Hachu_Record_State state_of(const db::Row& row) {
    if (!row.is_null("ENDED")) return Hachu_Record_State::Ended;
    if (row.is_null("TAG")) return Hachu_Record_State::Unknown;
    switch (lock::tagged_process(row.text("TAG"))) {
    case lock::Tagged_Process::Running: return Hachu_Record_State::Running;
    case lock::Tagged_Process::Ended:
    case lock::Tagged_Process::Other_Boot: return Hachu_Record_State::Cut;
    case lock::Tagged_Process::Unknown: break;
    }
    return Hachu_Record_State::Unknown;
}

}  // namespace

std::set<std::int64_t> Hachu_Unconfirmed_Read(db::Database& data) {
    std::set<std::int64_t> slips;
    for (const db::Row& row : data.query("SELECT DISTINCT DNO FROM J_HACHU_MIKAKUNIN"))
        slips.insert(row.integer("DNO"));
    return slips;
}

Hachu_Record Hachu_Unconfirmed_Of(db::Database& data, std::int64_t dno) {
    Hachu_Record record;
    // The state that asks for the most care wins: a running send before
    // one that cannot be judged, before one cut off, before one ended.
    for (const db::Row& row : data.query("SELECT ID, TAG, ENDED FROM J_HACHU_MIKAKUNIN WHERE DNO = ?", {dno})) {
        record.rows.insert(row.integer("ID"));
        record.state = std::max(record.state, state_of(row));
    }
    return record;
}

std::int64_t Hachu_Unconfirmed_Mark(db::Database& data, std::int64_t dno) {
    data.execute("INSERT INTO J_HACHU_MIKAKUNIN (DNO, STARTED, TAG) VALUES (?, ?, ?)",
                 {dno, now_text(), lock::process_tag()});
    return data.last_insert_id();
}

void Hachu_Unconfirmed_Ended(db::Database& data, const Hachu_Send_Marks& marks) {
    if (marks.empty()) return;
    const std::string ended = now_text();
    db::Transaction end = data.begin(db::TxMode::Immediate);
    for (const std::int64_t id : marks)
        data.execute("UPDATE J_HACHU_MIKAKUNIN SET ENDED = ? WHERE ID = ?", {ended, id});
    end.commit();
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
