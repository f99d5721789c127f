#include "app/masters/tel_candidates.h"

#include "app/core/values/value_routines.h"

namespace orvane {

namespace {

// "<text>%" with the text's own \, % and _ taken literally.
std::string prefix_pattern(const std::string& text) {
    // The escaping is the same as Like_Prefix's: "03_" gives "03\_%".
    std::string pattern;
    for (char c : text) {
        if (c == '\\' || c == '%' || c == '_') pattern += '\\';
        pattern += c;
    }
    return pattern + '%';
}

List_Query tel_query(const std::string& select, const std::string& table, const std::string& prefix,
                     const Tel_Parts& p) {
    List_Query q{select + " FROM " + table, {}};
    auto add = [&](const char* column, const std::string& text) {
        // Whether params is still empty tells if a condition came before, so WHERE is written once
        // and AND after it.
        q.sql += q.params.empty() ? " WHERE " : " AND ";
        // Column names are built from table, prefix and part, for example M_TODOKE.TDTEL1.
        q.sql += table + "." + prefix + column + " LIKE ? ESCAPE '\\'";
        q.params.push_back(prefix_pattern(text));
    };
    // The first two parts are checked after trimming but bound untrimmed; the third is always
    // bound.
    if (!Trim_Text(p.tel1).empty()) add("TEL1", p.tel1);
    if (!Trim_Text(p.tel2).empty()) add("TEL2", p.tel2);
    add("TEL3", p.tel3);
    return q;
}

}  // namespace

List_Query Todoke_Tel_Sql(const Tel_Parts& parts) {
    return tel_query(
        "SELECT M_TODOKE.TDCD AS CD, M_TODOKE.TDNAME AS NM, M_TODOKE.TDADDR AS ADDR, M_TODOKE.TDTEL1 AS TEL1, "
        "M_TODOKE.TDTEL2 AS TEL2, M_TODOKE.TDTEL3 AS TEL3",
        "M_TODOKE", "TD", parts);
}

List_Query Tokuisaki_Tel_Sql(const Tel_Parts& parts) {
    return tel_query(
        "SELECT M_TOKUISAKI.TSCD AS CD, M_TOKUISAKI.TSNAME AS NM, M_TOKUISAKI.TSADDR AS ADDR, "
        "M_TOKUISAKI.TSTEL1 AS TEL1, M_TOKUISAKI.TSTEL2 AS TEL2, M_TOKUISAKI.TSTEL3 AS TEL3",
        "M_TOKUISAKI", "TS", parts);
}

}  // namespace orvane
