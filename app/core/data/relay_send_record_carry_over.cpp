#include "app/core/data/relay_send_record_carry_over.h"

#include <charconv>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/log/log.h"

namespace orvane {

namespace fs = std::filesystem;
namespace db = platform::db;

namespace {

constexpr const char* Old_List = "hachu-unconfirmed.txt";

void log_carry(const std::string& text) { platform::log::write("relay", text); }

// Decimal digits only, as the list was written.
std::optional<std::int64_t> listed_slip(std::string_view line) {
    if (line.empty() || line.size() > 18 || line.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    std::int64_t n = 0;
    std::from_chars(line.data(), line.data() + line.size(), n);
    return n;
}

// The slip numbers of one list. Every number was written with its line
// end: a last line without one was cut off while the list was written,
// and its number may be another slip's.
std::vector<std::int64_t> listed_slips(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::int64_t> slips;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string_view line(text.data() + start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        if (const std::optional<std::int64_t> dno = listed_slip(line))
            slips.push_back(*dno);
        else
            log_carry(file.string() + ": not a slip number: \"" + std::string(line) + "\"");
    }
    if (start < text.size())
        log_carry(file.string() + ": a last line cut off is passed over: \"" + text.substr(start) + "\"");
    return slips;
}

// Records the listed slips that are neither recorded nor answered, as sends
// that have ended (the program that listed them is not running); gives
// those it recorded.
std::string carry(db::Database& data, const std::vector<std::int64_t>& slips) {
    const std::string ended = platform::clock::format(platform::clock::now());
    std::string carried;
    for (const std::int64_t dno : slips)
        if (data.execute("INSERT INTO J_HACHU_MIKAKUNIN (DNO, ENDED) SELECT ?, ? WHERE NOT EXISTS "
                         "(SELECT 1 FROM J_HACHU_MIKAKUNIN WHERE DNO = ?) AND NOT EXISTS "
                         "(SELECT 1 FROM T_URIAGE WHERE DNO = ? AND SSDATE IS NOT NULL)",
                         {dno, ended, dno, dno}) > 0)
            carried += " " + std::to_string(dno);
    return carried;
}

void remove_old(const fs::path& file) {
    std::error_code error;
    if (fs::remove(file, error))
        log_carry("removed " + file.string());
    else if (error)
        log_carry(file.string() + " could not be removed: " + error.message());
}

}  // namespace

void Relay_Send_Record_Carry_Over(db::Database& data, const fs::path& jftd_folder) {
    // The earlier version wrote a new list beside the old one and renamed
    // it; one ended in between left the newest list only in the ".part".
    const fs::path lists[] = {jftd_folder / Old_List, jftd_folder / (std::string(Old_List) + ".part")};
    std::vector<fs::path> found;
    std::error_code error;
    for (const fs::path& list : lists)
        if (fs::exists(list, error)) found.push_back(list);
    if (found.empty()) return;
    std::vector<std::string> carried;
    db::Transaction transaction = data.begin(db::TxMode::Immediate);
    for (const fs::path& list : found) carried.push_back(carry(data, listed_slips(list)));
    transaction.commit();
    for (std::size_t i = 0; i < found.size(); ++i) {
        log_carry("carried over from " + found[i].string() + ":" + (carried[i].empty() ? " no slip" : carried[i]));
        remove_old(found[i]);
    }
}

}  // namespace orvane
