/*
 * Judges a slip's relay state and compares the state now with the state a screen showed.
 * Relay_Group_State reads the current states, and Relay_Sent_Since matches them to the shown ones
 * by slip number.
 */
#include "app/slip_entry/relay_slip_state.h"

#include <algorithm>

#include "app/core/values/value_routines.h"

namespace orvane {

namespace db = platform::db;

bool Relay_Slip_Sent(const Relay_Slip_State& slip) { return !Is_Blank(From_Db(slip.ssdate)); }

bool Relay_Site_Holds(const Relay_Slip_State& slip) { return Relay_Slip_Sent(slip) || !Is_Blank(From_Db(slip.cdno)); }

bool Relay_Result_Since(const Relay_Slip_State& now, const Relay_Slip_State& shown) {
    // A relay number that has been cleared since the screen showed it is not a new result.
    const bool new_number = !Is_Blank(From_Db(now.cdno)) && now.cdno != shown.cdno;
    const bool new_day = Relay_Slip_Sent(now) && now.ssdate != shown.ssdate;
    return new_number || new_day;
}

bool Relay_Same_State(const Relay_Slip_State& a, const Relay_Slip_State& b) {
    return a.cdno == b.cdno && a.ssdate == b.ssdate;
}

std::vector<Relay_Slip_State> Relay_Group_State(db::Database& data, std::int64_t n) {
    std::vector<Relay_Slip_State> group;
    // Both placeholders take n, so the rows are slip n itself and the slips whose UCHINO is n.
    for (const db::Row& row :
         data.query("SELECT DNO, CDNO, SSDATE FROM T_URIAGE WHERE UCHINO = ? OR DNO = ? ORDER BY DNO", {n, n}))
        group.push_back({row.integer("DNO"), row.value("CDNO"), row.value("SSDATE")});
    return group;
}

std::vector<std::int64_t> Relay_Sent_Since(const std::vector<Relay_Slip_State>& now,
                                           const std::vector<Relay_Slip_State>& shown) {
    std::vector<std::int64_t> since;
    for (const Relay_Slip_State& slip : now) {
        const auto seen =
            std::find_if(shown.begin(), shown.end(), [&](const Relay_Slip_State& s) { return s.dno == slip.dno; });
        // A slip the screen did not show counts whenever the site holds it at all.
        if (seen == shown.end() ? Relay_Site_Holds(slip) : Relay_Result_Since(slip, *seen)) since.push_back(slip.dno);
    }
    // Sorted here, so the result does not depend on the order of now.
    std::sort(since.begin(), since.end());
    return since;
}

}  // namespace orvane
