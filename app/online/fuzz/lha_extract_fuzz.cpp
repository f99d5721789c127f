// Any bytes as the postal-code archive: the program's unpacking of its
// KEN_ALL.CSV either writes the file whole or refuses with Lha_Error and
// leaves no partial file behind.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/online/lha_extract.h"

namespace fs = std::filesystem;

namespace {

// The run's own folder, in memory where the system offers it (the archive
// is written with every input), removed when the run ends.
struct Scratch {
    fs::path dir;
    Scratch() {
        std::error_code ec;
        const fs::path root = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string name = (root / "lha_extract_fuzz.XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr) std::abort();
        dir = name;
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

const fs::path& work() {
    static const Scratch scratch;
    return scratch.dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path archive = work() / "ken_all.lzh", target = work() / "KEN_ALL.CSV";
    {
        std::ofstream out(archive, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        orvane::Lha_Extract(archive, "ken_all.csv", target);
    } catch (const orvane::Lha_Error&) {}
    // Only the target may be left: no partial file.
    for (const fs::directory_entry& e : fs::directory_iterator(work()))
        if (e.path() != archive && e.path() != target) std::abort();
    std::error_code ec;
    fs::remove(target, ec);
    return 0;
}
