#include "app/relay/hachu_send_decision.h"

namespace orvane {

namespace db = platform::db;

namespace {

// Whether the slip holds a result it did not hold when it was chosen.
bool answered_since(db::Database& data, const Hachu_Chosen& slip) {
    return data
        .scalar("SELECT 1 FROM T_URIAGE WHERE DNO = ? AND SSDATE IS NOT NULL AND NOT (SSDATE IS ? AND CDNO IS ?)",
                {slip.dno, slip.ssdate, slip.cdno})
        .has_value();
}

bool recorded(db::Database& data, std::int64_t dno) {
    return data.scalar("SELECT 1 FROM J_HACHU_MIKAKUNIN WHERE DNO = ?", {dno}).has_value();
}

}  // namespace

Hachu_Send_Decision Hachu_Send_Decide(db::Database& data, const std::vector<Hachu_Chosen>& chosen,
                                      const Hachu_Resend_Answers& answers) {
    Hachu_Send_Decision decided;
    db::Transaction decide = data.begin(db::TxMode::Immediate);
    for (const Hachu_Chosen& slip : chosen) {
        if (answered_since(data, slip))
            decided.answered.push_back(slip.dno);
        else if (!recorded(data, slip.dno) || answers.resend.contains(slip.dno))
            decided.going.insert(slip.dno);
        else if (answers.kept_back.contains(slip.dno))
            decided.kept_back.push_back(slip.dno);
        else
            decided.held.push_back(slip.dno);
    }
    // The shop is asked before anything is recorded; the transaction then
    // ends without a write, and the decision is taken again afterwards.
    if (!decided.held.empty()) {
        decided.going.clear();
        return decided;
    }
    for (const std::int64_t dno : decided.going) {
        data.execute("INSERT INTO J_HACHU_MIKAKUNIN (DNO) VALUES (?)", {dno});
        decided.marks.push_back(data.last_insert_id());
    }
    decide.commit();
    return decided;
}

}  // namespace orvane
