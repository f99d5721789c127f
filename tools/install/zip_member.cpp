#include "tools/install/zip_member.h"

#include <unistd.h>
#include <unzip.h>

#include <fstream>
#include <memory>
#include <vector>

namespace orvane::install {
namespace fs = std::filesystem;

namespace {

// The postal-code file is some 12 MB; an archive that unpacks to far more
// is no postal-code archive.
constexpr std::uint64_t Largest_Member = 512u << 20;

struct Zip_Close {
    void operator()(void* z) const { unzClose(z); }
};

std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The name without the folders the archive may keep it in.
std::string base_name(const std::string& name) {
    const std::size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Copies the current entry to `out`; false when it is damaged.
bool copy_entry(unzFile zip, std::ofstream& out) {
    if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
    std::vector<char> buffer(1 << 16);
    int got = 0;
    while ((got = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0)
        out.write(buffer.data(), got);
    // Closing checks the CRC of what was read.
    const int closed = unzCloseCurrentFile(zip);
    return got == 0 && closed == UNZ_OK && out.good();
}

}  // namespace

void Zip_Extract(const fs::path& archive, const std::string& member, const fs::path& target) {
    std::unique_ptr<void, Zip_Close> zip(unzOpen64(archive.c_str()));
    if (!zip) throw Zip_Error(archive.string() + " を開けません（zip ではありません）");
    const std::string wanted = lower(member);
    for (int at = unzGoToFirstFile(zip.get()); at == UNZ_OK; at = unzGoToNextFile(zip.get())) {
        unz_file_info64 info{};
        char name[1024] = {};
        if (unzGetCurrentFileInfo64(zip.get(), &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK) break;
        if (lower(base_name(name)) != wanted) continue;  // a folder's name ends in "/"
        if (info.uncompressed_size > Largest_Member)
            throw Zip_Error(std::string(name) + " が大きすぎます（" + std::to_string(info.uncompressed_size) +
                            " バイト）");
        fs::path partial = target;
        partial += ".part" + std::to_string(::getpid());
        bool whole = false;
        {
            std::ofstream out(partial, std::ios::binary | std::ios::trunc);
            whole = out && copy_entry(zip.get(), out);
        }
        std::error_code ec;
        if (whole) fs::rename(partial, target, ec);
        if (!whole || ec) {
            fs::remove(partial, ec);
            throw Zip_Error(archive.string() + " の " + name +
                            (whole ? " を書き込めません" : " が壊れています（CRC が合いません）"));
        }
        return;
    }
    throw Zip_Error(archive.string() + " に " + member + " がありません");
}

}  // namespace orvane::install
