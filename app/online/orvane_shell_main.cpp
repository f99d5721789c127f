// OrvaneShell: finishes a program update at the next logon (see
// orvane_shell.h). Its program folder is the folder of its own executable.

#include <QApplication>
#include <filesystem>
#include <system_error>

#include "app/core/program/program_language.h"
#include "app/online/orvane_shell.h"

int main(int argc, char** argv) {
    orvane::Japanese_Locale_Set();
    QApplication app(argc, argv);
    orvane::Japanese_Language_Set();
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path folder = ec ? std::filesystem::current_path() : self.parent_path();
    return orvane::Orvane_Shell_Run(folder);
}
