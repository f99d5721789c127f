#include "app/core/data/relay_send_record_carry_over.h"

#include <charconv>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/log/log.h"

namespace orvane {

namespace fs = std::filesystem;
namespace db = platform::db;

namespace {

constexpr const char* Old_List = "hachu-unconfirmed.txt";

// Decimal digits only, as the list was written.
std::optional<std::int64_t> listed_slip(std::string_view line) {
    if (line.empty() || line.size() > 18 || line.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    std::int64_t n = 0;
    std::from_chars(line.data(), line.data() + line.size(), n);
    return n;
}

void remove_old(const fs::path& file) {
    std::error_code error;
    if (fs::remove(file, error))
        platform::log::write("relay", "carried over and removed " + file.string());
    else if (error)
        platform::log::write("relay", file.string() + " could not be removed: " + error.message());
}

}  // namespace

void Relay_Send_Record_Carry_Over(db::Database& data, const fs::path& jftd_folder) {
    const fs::path list = jftd_folder / Old_List;
    std::error_code error;
    if (!fs::exists(list, error)) return;
    {
        std::ifstream in(list, std::ios::binary);
        db::Transaction carry = data.begin(db::TxMode::Immediate);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty()) continue;
            const std::optional<std::int64_t> dno = listed_slip(line);
            if (!dno) {
                platform::log::write("relay", list.string() + ": not a slip number: \"" + line + "\"");
                continue;
            }
            data.execute(
                "INSERT INTO J_HACHU_MIKAKUNIN (DNO) SELECT ? WHERE NOT EXISTS "
                "(SELECT 1 FROM J_HACHU_MIKAKUNIN WHERE DNO = ?) AND NOT EXISTS "
                "(SELECT 1 FROM T_URIAGE WHERE DNO = ? AND SSDATE IS NOT NULL)",
                {*dno, *dno, *dno});
        }
        carry.commit();
    }
    remove_old(list);
    if (fs::exists(fs::path(list.string() + ".part"), error)) remove_old(list.string() + ".part");
}

}  // namespace orvane
