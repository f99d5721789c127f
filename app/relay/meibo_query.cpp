/*
 * Builds the member-directory SQL and its bound parameters, both from the filter band and from the
 * delivery destination's area. It also splits a destination address to find its prefecture and
 * city. Each query starts from base_sql, gets AND conditions in a fixed order and ends with Order,
 * so every "?" matches its entry in params by position. Meibo_Address_Split gives the city start
 * that Meibo_City_Find then matches against the directory's own city names. All counting is by
 * code point.
 */
#include "app/relay/meibo_query.h"

#include <QString>
#include <algorithm>

#include "app/masters/like_pattern.h"
#include "platform/text/characters.h"

namespace orvane {

namespace db = platform::db;

namespace {

// Only members whose 取引状態 is NULL are kept; the LEFT JOIN also keeps members without a J_MEMO row,
// whose COLOR and COMMENT are then NULL.
std::string base_sql() {
    return std::string("SELECT M_JFTD_MEIBO.*, A.COLOR, A.COMMENT FROM M_JFTD_MEIBO LEFT JOIN ") + Meibo_Memo_Schema +
           ".J_MEMO AS A ON M_JFTD_MEIBO.\"会員店コード\" = A.KCD WHERE (M_JFTD_MEIBO.\"取引状態\" IS NULL)";
}

// The rows in the order the directory holds them.
constexpr const char* Order = " ORDER BY M_JFTD_MEIBO.rowid";

// A field holding only spaces counts as blank, so it adds no condition.
bool blank(const std::string& s) { return QString::fromStdString(s).trimmed().isEmpty(); }

// Texts by character (code point), so that a character beyond the basic
// plane counts one and is never split.
std::u32string characters_of(const std::string& text) { return QString::fromStdString(text).toStdU32String(); }
std::string text_of(const std::u32string& characters) { return QString::fromStdU32String(characters).toStdString(); }

}  // namespace

List_Query Meibo_Filter_Query(const Meibo_Filters& f) {
    List_Query q{base_sql(), {}};
    // Appending the condition and its value together keeps the placeholders and params in the same
    // order; the parentheses make each condition a single term after AND.
    auto add = [&q](const std::string& condition, db::Value value) {
        q.sql += " AND (" + condition + ")";
        q.params.push_back(std::move(value));
    };
    if (!blank(f.code)) add(Like_Condition("M_JFTD_MEIBO.\"会員店コード\""), Like_Prefix(f.code));
    if (!blank(f.name)) add(Like_Condition("M_JFTD_MEIBO.\"会員店名\""), Like_Contains(f.name));
    // "全て" stands for any prefecture and adds nothing, like a blank field.
    if (!blank(f.prefecture) && f.prefecture != "全て") add("M_JFTD_MEIBO.\"都道府県\" = ?", f.prefecture);
    if (!blank(f.address)) add(Like_Condition("M_JFTD_MEIBO.\"所在地住所\""), Like_Contains(f.address));
    // Any colour outside 1 to 3, such as 0, adds no condition.
    if (f.color >= 1 && f.color <= 3) add("A.COLOR = ?", std::int64_t{f.color});
    q.sql += Order;
    return q;
}

Meibo_Area_Result Meibo_Area_Query(int level, const Meibo_Area& area) {
    Meibo_Area_Result r{{base_sql(), {}}, std::nullopt};
    // The first `level` characters of the postal code are used, hyphen included: "123-4567" gives
    // "123-" at level 4 and "123-4" at level 5.
    if (level >= 3) {
        const std::string prefix(platform::text::left_characters(area.zip, static_cast<std::size_t>(level)));
        r.query.sql += " AND " + Like_Condition("M_JFTD_MEIBO.\"所在地郵便番号\"");
        r.query.params.emplace_back(Like_Prefix(prefix));
        r.kinrin = "郵便番号 = " + prefix;
    } else if (level == 2 && !blank(area.city)) {
        r.query.sql += " AND M_JFTD_MEIBO.\"都市名\" = ?";
        r.query.params.emplace_back(area.city);
        r.kinrin = "都市名 = " + area.city;
    } else if (level == 1 && !blank(area.prefecture)) {
        r.query.sql += " AND M_JFTD_MEIBO.\"都道府県\" = ?";
        r.query.params.emplace_back(area.prefecture);
        r.kinrin = "都道府県名 = " + area.prefecture;
    }
    r.query.sql += Order;
    return r;
}

Meibo_Address_Parts Meibo_Address_Split(const std::string& address) {
    const std::u32string a = characters_of(address);
    Meibo_Address_Parts parts;
    // For example, a six-character address returns known false with an empty prefecture.
    if (a.size() <= 6) return parts;
    parts.known = true;
    // Any of these four found anywhere sets city_start to 3, wherever in the address it stood.
    for (const char32_t* p : {U"東京都", U"大阪府", U"京都府", U"北海道"}) {
        if (a.find(p) != std::u32string::npos) {
            parts.prefecture = text_of(p);
            parts.city_start = 3;
            return parts;
        }
    }
    // The search starts at index 2, so a 県 in the first two characters is ignored. "神奈川県横浜市…"
    // finds 県 at 3, giving the prefecture "神奈川県" and city_start 4. Without a 県, known stays true
    // with an empty prefecture and start 0.
    const std::size_t ken = a.find(U'県', 2);
    if (ken != std::u32string::npos) {
        parts.prefecture = text_of(a.substr(0, ken + 1));
        parts.city_start = static_cast<int>(ken + 1);
    }
    return parts;
}

std::string Meibo_City_Find(db::Database& jftd, const std::string& address, int city_start) {
    const std::u32string a = characters_of(address);
    // A negative start is taken as 0.
    const std::size_t start = static_cast<std::size_t>(std::max(city_start, 0));
    // When start is the last character, only that one character is searched for.
    const std::u32string two = start < a.size() ? a.substr(start, 2) : std::u32string();
    if (two.empty()) return {};
    // Cities containing the two characters come distinct, longest first and then by name, so the
    // first one that occurs in the address is the longest match.
    db::Rows rows = jftd.query("SELECT \"都市名\" AS TOSI FROM M_JFTD_MEIBO WHERE " + Like_Condition("\"都市名\"") +
                                   " GROUP BY \"都市名\" ORDER BY length(\"都市名\") DESC, \"都市名\"",
                               {Like_Contains(text_of(two))});
    for (const db::Row& row : rows) {
        const std::string city = row.text("TOSI");
        // Empty names are skipped: an empty string would be found at start in every address.
        if (!city.empty() && a.find(characters_of(city), start) != std::u32string::npos) return city;
    }
    return {};
}

}  // namespace orvane
