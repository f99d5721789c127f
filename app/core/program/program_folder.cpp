/*
 * Keeps an overriding program folder in a function-local static string. While that string is
 * empty, Program_Folder falls back to the folder of the executable found through /proc/self/exe,
 * and to the current directory when that link cannot be read. Path_Inside runs both of its paths
 * through comparable before it compares them component by component.
 */
#include "app/core/program/program_folder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/log/log.h"

namespace orvane {
namespace fs = std::filesystem;

namespace {

std::string& folder_set() {
    static std::string folder;
    return folder;
}

fs::path comparable(const std::string& path) {
    std::error_code ec;
    // weakly_canonical resolves links and ".." for the part that exists. If it fails, the path is
    // only normalized lexically, so links are not resolved on that path.
    fs::path p = fs::weakly_canonical(fs::absolute(path), ec);
    if (ec) p = fs::absolute(path).lexically_normal();
    // "/shop/" ends in an empty filename and is cut back to "/shop", so both spellings compare
    // equal. The root "/" has no relative path and is left as it is.
    if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();  // no trailing separator
    return p;
}

}  // namespace

std::string Program_Folder() {
    if (!folder_set().empty()) return folder_set();
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path(ec).string() : self.parent_path().string();
}

void Set_Program_Folder(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    folder_set() = std::move(folder);
}

void App_Dir_Set() {
    std::error_code ec;
    fs::current_path(Program_Folder(), ec);
    if (ec) platform::log::write("program_folder", "App_Dir_Set: " + Program_Folder() + ": " + ec.message());
}

std::string Path_Join(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

bool Path_Inside(const std::string& path, const std::string& folder) {
    const fs::path p = comparable(path);
    const fs::path f = comparable(folder);
    // Only the folder's components have to match, as a prefix of the path's. For "/shop" against
    // "/shop2/data", "shop" and "shop2" differ, so f_end stops before f.end() and the result is
    // false.
    const auto [f_end, p_end] = std::mismatch(f.begin(), f.end(), p.begin(), p.end());
    return f_end == f.end();
}

}  // namespace orvane
