#pragma once
// The queries of the member directory J_MEIBO: the base query (the members
// still trading, with the shop's own colour mark and comment of J_MEMO in
// DATA.mdb), the filter query of the upper band and the area query around
// the delivery destination. Every typed text is a bound parameter; LIKE
// patterns match the text literally ("%", "_" and "\" typed by the user
// are no wildcards).

#include <optional>
#include <string>

#include "app/core/screens/list_routines.h"

namespace orvane {

// The schema name under which DATA.mdb is attached to the directory's
// connection, for the J_MEMO part of the base query.
inline constexpr const char* Meibo_Memo_Schema = "MemoData";

struct Meibo_Filters {
    std::string code;        // start of the member code
    std::string name;        // part of the shop name
    std::string prefecture;  // "全て" or blank: any
    std::string address;     // part of the location address
    int color = 0;           // 1 to 3: only that mark; 0 any
};

List_Query Meibo_Filter_Query(const Meibo_Filters& filters);

// The destination's area as the directory derives it from the slip.
struct Meibo_Area {
    std::string zip;         // the destination's postal code ("123-4567")
    std::string city;        // empty when not found
    std::string prefecture;  // empty when not found
};

struct Meibo_Area_Result {
    List_Query query;
    // The new text of L_Kinrin; nothing when the level forms no condition
    // (L_Kinrin keeps its text).
    std::optional<std::string> kinrin;
};

// Level 3 to 8: location postal codes beginning with the first `level`
// characters of the destination's postal code; 2 the same city, 1 the same
// prefecture; otherwise (or without a city or prefecture) every member.
Meibo_Area_Result Meibo_Area_Query(int level, const Meibo_Area& area);

// The prefecture and the start of the city part of a destination address:
// 東京都, 大阪府, 京都府, 北海道 anywhere in the address (tested in this
// order; the city part then starts at the fourth character), else the text
// up to the first "県" at or after the third character. Addresses of six
// characters or fewer give nothing.
struct Meibo_Address_Parts {
    std::string prefecture;
    int city_start = 0;  // in characters, from 0
    bool known = false;  // false: too short to look at
};
Meibo_Address_Parts Meibo_Address_Split(const std::string& address);

// The destination's city: of the member cities that contain the two
// characters at the start of the city part, the longest that occurs in the
// address at or after that start; empty when none does.
std::string Meibo_City_Find(platform::db::Database& jftd, const std::string& address, int city_start);

}  // namespace orvane
