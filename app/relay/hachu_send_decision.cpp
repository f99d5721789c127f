#include "app/relay/hachu_send_decision.h"

#include <algorithm>

#include "app/relay/hachu_upload_row.h"

namespace orvane {

namespace db = platform::db;

namespace {

// Whether the shop's answer about `dno` was given with every row it has now
// before it: a row written after the question was not asked about.
bool answered_about(const std::map<std::int64_t, std::set<std::int64_t>>& answers, std::int64_t dno,
                    const std::set<std::int64_t>& rows) {
    const auto asked = answers.find(dno);
    return asked != answers.end() &&
           std::includes(asked->second.begin(), asked->second.end(), rows.begin(), rows.end());
}

}  // namespace

Hachu_Send_Decision Hachu_Send_Decide(db::Database& data, const std::vector<Hachu_Chosen>& chosen,
                                      const Hachu_Resend_Answers& answers, const std::string& today) {
    Hachu_Send_Decision decided;
    db::Transaction decide = data.begin(db::TxMode::Immediate);
    for (const Hachu_Chosen& slip : chosen) {
        if (decided.going.contains(slip.dno)) continue;
        const Hachu_Slip_Now now = Hachu_Slip_Now_Read(data, slip.dno, today);
        if (!now.relay) {
            decided.withdrawn.push_back(slip.dno);
            continue;
        }
        const Relay_Slip_State state{slip.dno, Hachu_Upload_Value(now.row, "CDNO"),
                                     Hachu_Upload_Value(now.row, "SSDATE")};
        if (Relay_Result_Since(state, slip)) {
            decided.answered.push_back(slip.dno);
            continue;
        }
        const Hachu_Record record = Hachu_Unconfirmed_Of(data, slip.dno);
        if (record.rows.empty() || answered_about(answers.resend, slip.dno, record.rows)) {
            decided.going.insert(slip.dno);
            decided.orders.push_back(Hachu_Order_Members(now.row));
        } else if (answered_about(answers.kept_back, slip.dno, record.rows)) {
            decided.kept_back.push_back(slip.dno);
        } else {
            decided.held.push_back({slip.dno, record});
        }
    }
    // The shop is asked before anything is recorded; the transaction then
    // ends without a write, and the decision is taken again afterwards.
    if (!decided.held.empty()) {
        decided.going.clear();
        decided.orders.clear();
        return decided;
    }
    for (const std::int64_t dno : decided.going) decided.marks.push_back(Hachu_Unconfirmed_Mark(data, dno));
    decide.commit();
    return decided;
}

}  // namespace orvane
