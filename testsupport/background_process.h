#pragma once
// A program that a test starts and leaves running beside it (a server the
// code under test talks to). Its output goes to a log file of the test's
// own. The test waits for it to end by itself; a process still running when
// the object goes (a failed test) is stopped by its process id, it alone.

#include <sys/types.h>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class BackgroundProcess {
public:
    // Starts the program (no shell); standard output and error are appended
    // to `log`. std::runtime_error when it cannot be started.
    BackgroundProcess(const std::vector<std::string>& argv, const std::filesystem::path& log);
    ~BackgroundProcess();
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    pid_t pid() const { return pid_; }
    // Whether it has ended (reaps it when it has).
    bool ended();
    // Waits until it has ended (up to kPatience); its exit code, -1 when a
    // signal ended it, nothing when it is still running after the wait.
    std::optional<int> wait_exit();

private:
    pid_t pid_ = -1;
    std::optional<int> exit_code_;
};

// Debian's python3 running a script file with arguments, in the background.
std::vector<std::string> python_command(const std::filesystem::path& script, const std::vector<std::string>& args);

}  // namespace testsupport
