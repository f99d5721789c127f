/*
 * Starts other programs for the data-layer tests in one of two ways: run to the end with both
 * output streams captured, or kept running as a Child that takes lines on its standard input. Both
 * ways go through start, which forks and puts the given descriptors onto the child's standard
 * streams before the exec. The pipes are made close-on-exec, so only the duplicated copies reach
 * the program. A Child keeps its wait status once the process is reaped, so running, wait and kill
 * can be called in any order without reaping it twice.
 */
#include "test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace dbtest {

namespace fs = std::filesystem;

namespace {

// The pointers borrow from argv's strings, so argv must outlive the exec. The trailing null ends
// the list, as execvp requires.
std::vector<char*> c_argv(const std::vector<std::string>& argv) {
    std::vector<char*> result;
    for (const auto& a : argv) result.push_back(const_cast<char*>(a.c_str()));
    result.push_back(nullptr);
    return result;
}

// Forks and runs argv with the given descriptors as its standard streams.
pid_t start(const std::vector<std::string>& argv, int in, int out, int err, std::vector<int> close_in_child) {
    auto args = c_argv(argv);
    const pid_t pid = ::fork();
    // In the child, descriptors are duplicated onto 0, 1 and 2, then the listed pipe ends are
    // closed. If the exec fails, the child exits with 127.
    if (pid == 0) {
        // A negative `in` leaves the test's own standard input to the child; run passes -1.
        if (in >= 0) ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        for (int fd : close_in_child) ::close(fd);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    return pid;
}

// A child that called exit(3) gives 3, one killed by SIGKILL gives -9, and any other status gives
// -1000.
int decode(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return -WTERMSIG(status);
    return -1000;
}

}  // namespace

Result run(const std::vector<std::string>& argv) {
    int out[2], err[2];
    // The parent closes both write ends at once, so its read ends see end of file as soon as the
    // child exits.
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = start(argv, -1, out[1], err[1], {out[0], err[0], out[1], err[1]});
    ::close(out[1]);
    ::close(err[1]);

    Result result;
    // Both pipes are polled together, so a child that fills one pipe while the test is reading the
    // other cannot stall both sides.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = 2;
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) break;
        for (int i = 0; i < 2; ++i) {
            // A hangup also leads to read, which returns 0 and retires that slot with fd -1. poll
            // then ignores the slot.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Unlike Child::wait, a death by signal gives -1 here, not -signal.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string sqlite_cli(const fs::path& file, const std::string& sql) {
    const Result r = run({"sqlite3", "-batch", "-noheader", "-list", file.string(), sql});
    // EXPECT rather than ASSERT: the test goes on and gets whatever output there was.
    EXPECT_EQ(r.exit_code, 0) << "sqlite3 failed on " << sql << ": " << r.err;
    return r.out;
}

Child::Child(const std::vector<std::string>& argv) {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    // The child's standard error stays the test's own (descriptor 2).
    pid_ = start(argv, in[0], out[1], 2, {in[0], in[1], out[0], out[1]});
    ::close(in[0]);
    ::close(out[1]);
    in_ = in[1];
    out_ = out[0];
}

Child::~Child() {
    // Input is closed first so a child reading its standard input sees end of file. A child still
    // running afterwards is killed and reaped.
    close_input();
    if (out_ >= 0) ::close(out_);
    if (running()) {
        ::kill(pid_, SIGKILL);
        wait();
    }
}

void Child::write_line(const std::string& line) {
    const std::string text = line + "\n";
    // On failure, ASSERT returns only from this function, not from the calling test.
    ASSERT_EQ(::write(in_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

std::string Child::read_line() {
    std::string line;
    char c;
    while (::read(out_, &c, 1) == 1 && c != '\n') line += c;
    return line;
}

void Child::close_input() {
    if (in_ >= 0) {
        ::close(in_);
        in_ = -1;
    }
}

bool Child::running() {
    if (reaped_) return false;
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child runs. The status is kept so wait decodes it
    // without a second waitpid.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        reaped_ = true;
        status_ = status;
        return false;
    }
    return true;
}

int Child::wait() {
    if (!reaped_) {
        ::waitpid(pid_, &status_, 0);
        reaped_ = true;
    }
    return decode(status_);
}

void Child::kill(int signal) {
    // Once the child has been reaped its pid may belong to another process, so no signal is sent.
    if (!reaped_) ::kill(pid_, signal);
}

std::string probe_path() { return DB_PROBE; }

}  // namespace dbtest
