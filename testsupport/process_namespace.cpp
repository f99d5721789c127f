/*
 * Plays another machine through Linux namespaces: a PID namespace that can give the work a chosen
 * process id, and mount namespaces that bind a file over the boot id, mount a sized tmpfs over a
 * folder, or bind a folder read-only. Each see_ function marks all mounts private first, so its
 * own mounts stay out of the parent's view.
 */
#include "testsupport/process_namespace.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "testsupport/testsupport.h"

namespace testsupport {

pid_t ended_process() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    exit_code_of(child);
    return child;
}

int run_in_own_pid_namespace(const std::function<int()>& work, pid_t as) {
    // Only children forked after unshare enter the namespace; first becomes its process 1.
    if (::unshare(CLONE_NEWPID) != 0) return No_Namespace;
    const pid_t first = ::fork();  // the namespace's first process
    if (first == 0) {
        if (as <= 0) ::_exit(work());
        // Writing as - 1 makes the next fork get as: 4242 writes 4241. The worker checks its id.
        std::FILE* last = std::fopen("/proc/sys/kernel/ns_last_pid", "w");
        const bool set = last && std::fprintf(last, "%d", as - 1) > 0;
        if (last && std::fclose(last) != 0) ::_exit(No_Namespace);
        if (!set) ::_exit(No_Namespace);
        const pid_t worker = ::fork();
        if (worker == 0) ::_exit(::getpid() == as ? work() : No_Namespace);
        ::_exit(exit_code_of(worker));
    }
    return exit_code_of(first);
}

bool see_boot_id(const std::string& boot_id, const std::filesystem::path& scratch) {
    const std::filesystem::path file = scratch / ("boot_id-" + std::to_string(::getpid()));
    // The temporary stream closes at the end of this statement, before the bind.
    std::ofstream(file) << boot_id << '\n';
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount(file.c_str(), "/proc/sys/kernel/random/boot_id", nullptr, MS_BIND, nullptr) == 0;
}

bool see_small_disk(const std::filesystem::path& folder, std::size_t bytes) {
    const std::string size = "size=" + std::to_string(bytes);
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) == 0;
}

bool see_read_only(const std::filesystem::path& folder) {
    // A bind mount turns read-only only through a remount after it is made.
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

}  // namespace testsupport
