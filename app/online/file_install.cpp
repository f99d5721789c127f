#include "app/online/file_install.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "app/online/local_files.h"
#include "platform/lock/process_tag.h"

namespace orvane {
namespace fs = std::filesystem;

namespace {

bool sync_path(const fs::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

fs::perms permissions_for(const fs::path& from, const fs::path& to, std::optional<fs::perms> wanted) {
    if (wanted) return *wanted;
    std::error_code ec;
    const fs::file_status old = fs::status(to, ec);
    if (!ec && fs::is_regular_file(old)) return old.permissions();
    return fs::status(from).permissions();
}

}  // namespace

fs::path Hidden_Copy_Path(const fs::path& to) {
    return to.parent_path() / ("." + to.filename().string() + ".new" + platform::lock::process_tag());
}

fs::path Write_Hidden_Copy(const fs::path& from, const fs::path& to, std::optional<fs::perms> permissions) {
    const fs::path partial = Hidden_Copy_Path(to);
    try {
        fs::copy_file(from, partial, fs::copy_options::overwrite_existing);
        fs::permissions(partial, permissions_for(from, to, permissions));
        if (!sync_path(partial, O_RDONLY))
            throw fs::filesystem_error("cannot sync", partial, std::error_code(errno, std::generic_category()));
    } catch (const fs::filesystem_error&) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        throw;
    }
    return partial;
}

void Put_In_Place(const fs::path& copy, const fs::path& to) {
    try {
        fs::rename(copy, to);
    } catch (const fs::filesystem_error&) {
        std::error_code ignored;
        fs::remove(copy, ignored);
        throw;
    }
    // The rename is done; making the folder entry durable at once is best effort.
    sync_path(to.parent_path(), O_RDONLY | O_DIRECTORY);
}

void Replace_File(const fs::path& from, const fs::path& to, std::optional<fs::perms> permissions) {
    Put_In_Place(Write_Hidden_Copy(from, to, permissions), to);
}

void Install_File(const fs::path& from, const fs::path& to, std::optional<fs::perms> permissions) {
    try {
        Replace_File(from, to, permissions);
    } catch (const fs::filesystem_error& e) {
        Local_Failure("ファイルを置き換えられません: " + to.string() + " (" + e.code().message() + ")");
    }
}

}  // namespace orvane
