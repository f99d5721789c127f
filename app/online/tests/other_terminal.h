#pragma once
// Another terminal of the shop, played by a forked child process on the
// shared database folder: it does its first part, says it is ready, and
// waits for the test to let it go on.

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <vector>

#include "app/online/database_hold.h"
#include "testsupport/testsupport.h"

namespace online_test {

// A forked child that says when it is ready and then waits until the test
// lets it go on.
class Waiting_Child {
public:
    Waiting_Child(const Waiting_Child&) = delete;
    Waiting_Child& operator=(const Waiting_Child&) = delete;
    ~Waiting_Child() { exit_code(); }

    bool ready() const { return ready_; }

    // Lets the child go on and waits for it to end.
    int exit_code() {
        if (go_[1] >= 0) ::close(go_[1]);
        go_[1] = -1;
        if (pid_ > 0) {
            code_ = testsupport::exit_code_of(pid_);
            pid_ = -1;
        }
        return code_;
    }

protected:
    // Close-on-exec: a program the test starts meanwhile must not keep the
    // child waiting.
    Waiting_Child() {
        if (::pipe2(ready_pipe_, O_CLOEXEC) != 0 || ::pipe2(go_, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    }

    // Runs `child` in a forked child, which ends with what it returns; waits
    // until it says it is ready (or ends).
    void start(const std::function<int()>& child) {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready_pipe_[0]);
            ::close(go_[1]);
            ::_exit(child());
        }
        ::close(ready_pipe_[1]);
        ::close(go_[0]);
        char byte = 0;
        ready_ = ::read(ready_pipe_[0], &byte, 1) == 1;
        ::close(ready_pipe_[0]);
    }

    // In the child: says it is ready, then waits to go on; false when the
    // test went away.
    bool ready_then_wait() const {
        char byte = 'r';
        return ::write(ready_pipe_[1], &byte, 1) == 1 && ::read(go_[0], &byte, 1) >= 0;
    }

private:
    int ready_pipe_[2] = {-1, -1}, go_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool ready_ = false;
    int code_ = -1;
};

// The other terminal: holds the shared database files as a transfer does
// (Database_Hold), does `before`, and waits for the test to let it go on;
// then it does `after` and ends, 0 when all went well.
class Other_Terminal : public Waiting_Child {
public:
    Other_Terminal(const std::vector<std::filesystem::path>& live, const std::function<void()>& before,
                   const std::function<void()>& after) {
        start([&] {
            try {
                orvane::Database_Hold hold;
                if (!hold.take(live, std::chrono::milliseconds(0))) return 1;
                before();
                if (!ready_then_wait()) return 1;
                after();
                return 0;
            } catch (...) {
                return 2;
            }
        });
    }
};

}  // namespace online_test
