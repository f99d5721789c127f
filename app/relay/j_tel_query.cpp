/*
 * Builds a parameterised SELECT over M_TODOKE with column prefix TD when kind is 1, or over
 * M_TOKUISAKI with prefix TS otherwise. Non-blank first and second phone parts each add an
 * equality condition and a trimmed parameter. The third part always adds a LIKE condition, and its
 * parameter is appended last so that parameters follow their placeholders' order.
 */
#include "app/relay/j_tel_query.h"

#include "app/core/values/value_routines.h"
#include "app/masters/like_pattern.h"

namespace orvane::relay {

J_Tel_Query J_Tel_List_Query(int kind, const std::string& tel1, const std::string& tel2, const std::string& tel3) {
    const bool destination = kind == 1;
    const std::string p = destination ? "TD" : "TS";
    J_Tel_Query q;
    q.sql = "SELECT " + p + "CD AS CD, " + p + "NAME AS NM, " + p + "ADDR AS ADDR, " + p + "TEL1 AS TEL1, " + p +
            "TEL2 AS TEL2, " + p + "TEL3 AS TEL3 FROM " + (destination ? "M_TODOKE" : "M_TOKUISAKI") + " WHERE ";
    if (!Is_Blank(Value{tel1})) {
        q.sql += p + "TEL1 = ? AND ";
        q.params.emplace_back(Trim_Text(tel1));
    }
    if (!Is_Blank(Value{tel2})) {
        q.sql += p + "TEL2 = ? AND ";
        q.params.emplace_back(Trim_Text(tel2));
    }
    q.sql += Like_Condition(p + "TEL3") + " ORDER BY " + p + "CD;";
    q.params.emplace_back(Like_Prefix(Trim_Text(tel3)));
    return q;
}

}  // namespace orvane::relay
