// orvane-install PROGRAM_FOLDER [--postal-codes FILE]
//
// Lays out a program folder from this build: the programs and libraries that
// stand beside this tool, the installation data, the working folders, and the
// database files a new installation needs. A shop's existing data is never
// overwritten; on a used folder only the program files are updated. Two
// installs of one folder (from computers sharing it) follow one another.
//
// With --postal-codes, the postal-code file the shop downloaded from the
// post office (KEN_ALL.CSV, or the lzh or zip it comes in) then fills the
// postal dictionary.

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>

#include "platform/lock/install_mark.h"
#include "tools/install/postal_codes.h"
#include "tools/install/program_folder.h"

namespace {

struct Arguments {
    std::filesystem::path folder;
    std::optional<std::filesystem::path> postal_codes;
};

std::optional<Arguments> parse(int argc, char** argv) {
    Arguments args;
    bool have_folder = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--postal-codes") == 0 && i + 1 < argc && !args.postal_codes) {
            args.postal_codes = std::filesystem::absolute(argv[++i]);
        } else if (argv[i][0] != '-' && !have_folder) {
            args.folder = std::filesystem::absolute(argv[i]);
            have_folder = true;
        } else {
            return std::nullopt;
        }
    }
    if (!have_folder) return std::nullopt;
    return args;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Arguments> args = parse(argc, argv);
    if (!args) {
        std::fprintf(stderr,
                     "usage: orvane-install PROGRAM_FOLDER [--postal-codes KEN_ALL.CSV|ken_all.lzh|ken_all.zip]\n");
        return 2;
    }
    namespace fs = std::filesystem;
    try {
        fs::path self = fs::read_symlink("/proc/self/exe");
        fs::path bin = self.parent_path();                   // <build>/bin
        fs::path data = bin.parent_path() / "install-data";  // <build>/install-data
        // Another install of this folder, from here or from another computer
        // sharing it, ends before this one begins.
        fs::create_directories(args->folder);
        platform::lock::InstallMark mark(args->folder);
        if (!mark.try_lock()) {
            std::fprintf(stderr, "orvane-install: another install of %s is under way: waiting for it to end\n",
                         args->folder.c_str());
            std::fflush(stderr);
            mark.lock();
        }
        orvane::install::InstallReport report = orvane::install::install_program_folder(args->folder, bin, data);
        for (const auto& f : report.program_files_updated) std::printf("updated  %s\n", f.c_str());
        for (const auto& f : report.databases_created) std::printf("created  DataBase/%s\n", f.c_str());
        if (args->postal_codes) {
            const std::int64_t rows = orvane::install::import_postal_codes(args->folder, *args->postal_codes);
            std::printf("imported %lld postal codes into DataBase/Zip.mdb\n", static_cast<long long>(rows));
        }
        std::printf("program folder ready: %s\n", args->folder.c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvane-install: %s\n", e.what());
        return 1;
    }
}
