// orvane-install PROGRAM_FOLDER
//
// Lays out a program folder from this build: the programs and libraries that
// stand beside this tool, the installation data, the working folders, and the
// database files a new installation needs. A shop's existing data is never
// overwritten; on a used folder only the program files are updated.

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>

#include "tools/install/program_folder.h"

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: orvane-install PROGRAM_FOLDER\n");
        return 2;
    }
    namespace fs = std::filesystem;
    try {
        fs::path self = fs::read_symlink("/proc/self/exe");
        fs::path bin = self.parent_path();                   // <build>/bin
        fs::path data = bin.parent_path() / "install-data";  // <build>/install-data
        fs::path folder = fs::absolute(argv[1]);
        orvane::install::InstallReport report = orvane::install::install_program_folder(folder, bin, data);
        for (const auto& f : report.program_files_updated) std::printf("updated  %s\n", f.c_str());
        for (const auto& f : report.databases_created) std::printf("created  DataBase/%s\n", f.c_str());
        std::printf("program folder ready: %s\n", folder.c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvane-install: %s\n", e.what());
        return 1;
    }
}
