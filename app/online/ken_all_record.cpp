/*
 * Turns one line of KEN_ALL.CSV into a row of M_ZIP. Csv_Line_Fields splits the line into fields.
 * Ken_All_Row checks the field count and the postal code, cuts the town with Zip_Town_Cut, cleans
 * its reading with Zip_Reading_Clean and shortens the readings with Left_Chars. Text stays as
 * UTF-8 bytes throughout: only Left_Chars counts characters, and platform::text::to_narrow makes
 * the half-width forms.
 */
#include "app/online/ken_all_record.h"

#include "platform/text/width.h"

namespace orvane {

namespace {

constexpr std::string_view Not_Listed = "以下に掲載がない場合";
constexpr std::string_view Not_Listed_Reading = "ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ";

// Gives an empty text when s holds only blanks; otherwise it keeps the span from the first
// non-blank to the last.
std::string trimmed(std::string_view s, std::string_view blanks) {
    const std::size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return std::string(s.substr(first, s.find_last_not_of(blanks) - first + 1));
}

std::string replaced_all(std::string text, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text, so a replacement is never scanned again; "～～"
    // becomes "--".
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

bool seven_digits(std::string_view code) {
    return code.size() == 7 && code.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::vector<std::string> Csv_Line_Fields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i < line.size() && line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            const std::size_t end = close == std::string_view::npos ? line.size() : close;
            fields.emplace_back(line.substr(i + 1, end - i - 1));
            // Without a closing quote, the field runs to the end of the line.
            i = close == std::string_view::npos ? line.size() : close + 1;
            // Whatever stands between the closing quote and the comma is dropped.
            i = std::min(line.find(',', i), line.size());
        } else {
            const std::size_t end = std::min(line.find(',', i), line.size());
            fields.push_back(trimmed(line.substr(i, end - i), " \t"));
            i = end;
        }
        // A line ending in a comma still yields an empty last field. For "a,", i steps past the
        // comma to 2, the loop runs once more, adds "" and stops. An empty line gives one empty
        // field.
        if (i >= line.size()) break;
        ++i;  // the comma
    }
    return fields;
}

std::string Zip_Town_Cut(std::string_view town) {
    if (town == Not_Listed) return {};
    for (std::string_view open : {"（", "("}) {
        // The full-width bracket is tried first, so "A(B（C" is cut at "（" and gives "A(B".
        const std::size_t at = town.find(open);
        if (at != std::string_view::npos) return std::string(town.substr(0, at));
    }
    return replaced_all(std::string(town), "～", "-");
}

std::string Zip_Reading_Clean(std::string_view reading) {
    return trimmed(replaced_all(std::string(reading), Not_Listed_Reading, ""), " ");
}

std::string Left_Chars(std::string_view text, std::size_t count) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes (10xxxxxx) are not counted, so the cut falls on the lead byte
        // of the character numbered `count` and never splits a character. Left_Chars("ｱｲｳ", 2)
        // ends at the lead byte of "ｳ", after 6 bytes.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (chars++ == count) return std::string(text.substr(0, i));
    }
    return std::string(text);
}

Zip_Row Ken_All_Row(const std::vector<std::string>& fields) {
    if (fields.size() != Ken_All_Field_Count)
        throw Ken_All_Error("項目数が " + std::to_string(fields.size()) + " です（15 項目のはずです）");
    const std::string& code = fields[Ken_All_Zip];
    if (!seven_digits(code)) throw Ken_All_Error("郵便番号が7桁の数字ではありません: " + code);

    const std::string town = Zip_Town_Cut(fields[Ken_All_Town]);
    const std::string reading = Zip_Reading_Clean(fields[Ken_All_Town_Reading]);
    Zip_Row row;
    // "1000001" becomes "100-0001".
    row.ZIP = code.substr(0, 3) + "-" + code.substr(3);
    row.KEN = fields[Ken_All_Prefecture];
    row.SHI = platform::text::to_narrow(fields[Ken_All_City]);
    row.MACHI = platform::text::to_narrow(town);
    row.ADDR = row.KEN + row.SHI + town;
    row.S = Left_Chars(fields[Ken_All_City_Reading], Zip_Reading_Length);
    row.M = Left_Chars(reading, Zip_Reading_Length);
    // K is empty when the cleaned reading is empty, for example when the reading was only the
    // not-listed phrase.
    row.K = Left_Chars(reading, 1);
    return row;
}

}  // namespace orvane
