#include "platform/lock/install_mark.h"

namespace platform::lock {

// Every user who may install into the folder opens the same file.
InstallMark::InstallMark(const std::filesystem::path& folder) : NamedLock(folder / ".install-lock", 0666) {}

}  // namespace platform::lock
