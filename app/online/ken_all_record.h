#pragma once
// A record of Japan Post's national postal-code file KEN_ALL.CSV and the row
// of the postal-code table M_ZIP made from it: the postal code written
// "nnn-nnnn", the city and town in half-width form, the town cut before its
// parenthesised remarks, and readings of at most 20 characters.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// The fields of a record, in file order (numbered from 0).
inline constexpr std::size_t Ken_All_Field_Count = 15;
inline constexpr std::size_t Ken_All_Zip = 2;           // seven digits
inline constexpr std::size_t Ken_All_City_Reading = 4;  // half-width katakana
inline constexpr std::size_t Ken_All_Town_Reading = 5;
inline constexpr std::size_t Ken_All_Prefecture = 6;
inline constexpr std::size_t Ken_All_City = 7;
inline constexpr std::size_t Ken_All_Town = 8;

// The longest reading M_ZIP keeps, in characters.
inline constexpr std::size_t Zip_Reading_Length = 20;

// A record that is not one of the file's records.
class Ken_All_Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One row of M_ZIP (without its running number Id).
struct Zip_Row {
    std::string ZIP;    // "nnn-nnnn"
    std::string KEN;    // the prefecture
    std::string SHI;    // the city, half-width
    std::string MACHI;  // the cut town, half-width
    std::string ADDR;   // prefecture, half-width city and the cut town as written
    std::string S;      // the city's reading, up to 20 characters
    std::string M;      // the cleaned town reading, up to 20 characters
    std::string K;      // the first character of the cleaned town reading
    bool operator==(const Zip_Row&) const = default;
};

// The fields of one line: a comma ends a field; a field in double quotes
// loses them, and a comma between them belongs to the field; blanks around
// a field without quotes are dropped.
std::vector<std::string> Csv_Line_Fields(std::string_view line);

// The town as M_ZIP keeps it: empty for "以下に掲載がない場合"; else the text
// before the first "（" or, without one, before the first "("; else the
// whole text with every "～" made "-". A record that continues the remarks
// of the record before it has no opening parenthesis and keeps its text.
std::string Zip_Town_Cut(std::string_view town);

// The town reading without the reading of "以下に掲載がない場合" and without
// the spaces at either end.
std::string Zip_Reading_Clean(std::string_view reading);

// The first `count` characters of a text.
std::string Left_Chars(std::string_view text, std::size_t count);

// The row of one record; Ken_All_Error when it has not 15 fields or its
// postal code is not seven digits.
Zip_Row Ken_All_Row(const std::vector<std::string>& fields);

}  // namespace orvane
