/*
 * Starts a program by fork and execvp, with its output and errors appended to a log file and its
 * input read from /dev/null, then follows it by process id. ended() polls waitpid without blocking
 * and keeps the exit code once the child is reaped; wait_exit() and the destructor both rely on
 * that, so a reaped id is never waited on or killed again.
 */
#include "testsupport/background_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "testsupport/testsupport.h"

namespace testsupport {

BackgroundProcess::BackgroundProcess(const std::vector<std::string>& argv, const std::filesystem::path& log) {
    if (argv.empty()) throw std::runtime_error("no program to start");
    // O_CLOEXEC keeps this descriptor out of the started program; only the copies that dup2 makes
    // on 1 and 2 survive execvp.
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (out < 0) throw std::runtime_error("cannot open " + log.string());
    pid_ = ::fork();
    if (pid_ < 0) {
        ::close(out);
        throw std::runtime_error("fork failed");
    }
    if (pid_ == 0) {
        ::dup2(out, 1);
        ::dup2(out, 2);
        const int null = ::open("/dev/null", O_RDONLY);
        if (null >= 0) ::dup2(null, 0);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        // Reached only when execvp fails; the message goes to the log, and _exit keeps the child
        // from running the parent's exit handlers.
        std::fprintf(stderr, "cannot run %s: %s\n", args[0], std::strerror(errno));
        ::_exit(127);
    }
    ::close(out);
}

BackgroundProcess::~BackgroundProcess() {
    if (ended()) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
}

bool BackgroundProcess::ended() {
    if (exit_code_) return true;
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r != pid_) return false;
    exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

std::optional<int> BackgroundProcess::wait_exit() {
    wait_for([this] { return ended(); });
    return exit_code_;
}

std::vector<std::string> python_command(const std::filesystem::path& script, const std::vector<std::string>& args) {
    std::vector<std::string> argv{"/usr/bin/python3", script.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

}  // namespace testsupport
