#include "app/relay/hachu_unconfirmed.h"

#include <fstream>
#include <string>

#include "app/relay/hachu_write_back.h"
#include "platform/log/log.h"

namespace orvane {

namespace fs = std::filesystem;

namespace {

constexpr const char* File_Name = "hachu-unconfirmed.txt";

}  // namespace

std::set<std::int64_t> Hachu_Unconfirmed_Read(const fs::path& folder) {
    std::set<std::int64_t> slips;
    std::ifstream in(folder / File_Name, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (const auto dno = Order_Num_Of(line))
            slips.insert(*dno);
        else
            platform::log::write("relay", std::string(File_Name) + ": not a slip number: \"" + line + "\"");
    }
    return slips;
}

bool Hachu_Unconfirmed_Write(const fs::path& folder, const std::set<std::int64_t>& slips) {
    const fs::path file = folder / File_Name;
    std::error_code error;
    if (slips.empty()) {
        fs::remove(file, error);
        if (!error) return true;
        platform::log::write("relay", file.string() + " could not be removed: " + error.message());
        return false;
    }
    const fs::path part = folder / (std::string(File_Name) + ".part");
    {
        fs::create_directories(folder, error);
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        for (const std::int64_t dno : slips) out << dno << '\n';
        out.flush();
        if (!out) {
            platform::log::write("relay", part.string() + " could not be written");
            fs::remove(part, error);
            return false;
        }
    }
    fs::rename(part, file, error);
    if (!error) return true;
    platform::log::write("relay", file.string() + " could not be replaced: " + error.message());
    fs::remove(part, error);
    return false;
}

}  // namespace orvane
