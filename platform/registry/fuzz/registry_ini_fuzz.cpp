// Any bytes as the user's registry file: every key and value it names read
// back through the registry (strings, numbers, the names below a key), then
// a value written. A damaged file may hide values but never crash a read,
// and a value written over it reads back as written.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/registry/ini_file.h"
#include "platform/registry/registry.h"

namespace fs = std::filesystem;
namespace reg = platform::registry;

namespace {

// The run's own folder, in memory where the system offers it (the file is
// written and replaced with every input), removed when the run ends.
struct Scratch {
    fs::path dir;
    Scratch() {
        std::error_code ec;
        const fs::path root = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string name = (root / "registry_ini_fuzz.XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr) std::abort();
        dir = name;
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// The user's hive in that folder.
fs::path UserFile() {
    static const Scratch scratch;
    static const fs::path file = [] {
        ::setenv("XDG_CONFIG_HOME", scratch.dir.c_str(), 1);
        fs::create_directories(scratch.dir / "orvane");
        return scratch.dir / "orvane" / "registry.ini";
    }();
    return file;
}

// Every read loads the whole file again: a few values a key are enough.
void ReadKey(const std::string& key) {
    int values = 0;
    for (const std::string& name : reg::value_names(key)) {
        if (++values > 4) break;
        reg::get_string(key, name);
        reg::get_dword(key, name);
    }
    reg::subkey_names(key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path file = UserFile();
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
    }
    const reg::IniFile ini = reg::IniFile::parse(text);
    int keys = 0;
    for (const reg::IniSection& section : ini.sections()) {
        if (++keys > 4) break;
        ReadKey("HKEY_CURRENT_USER\\" + section.name);
    }
    ReadKey("HKEY_CURRENT_USER\\Software");
    reg::set_string("HKEY_CURRENT_USER\\Software\\Fuzz", "Path", "a\"b\\c");
    if (reg::get_string("HKEY_CURRENT_USER\\Software\\Fuzz", "Path") != "a\"b\\c") std::abort();
    return 0;
}
