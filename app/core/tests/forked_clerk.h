#pragma once
// Another terminal's program at work: a forked process that repeats one
// unit of work (a save, a move) on the shop's files until it is stopped,
// counting each unit done. A unit that fails ends it, with the reason
// written to a note the test reads when it stops the clerk.

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <exception>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "testsupport/testsupport.h"

namespace program_fixture {

class Forked_Clerk {
public:
    // One unit of work, run in the child until the clerk is stopped.
    using Unit = std::function<void()>;
    // Made in the child, once, before the first unit (a connection of its
    // own, say): the unit it repeats.
    using Start = std::function<Unit()>;

    Forked_Clerk(std::filesystem::path failure_note, const Start& start) : note_(std::move(failure_note)) {
        void* memory = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) throw std::runtime_error("no shared memory for the clerk");
        shared_ = new (memory) Shared;
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("the clerk could not be started");
        if (pid_ == 0) work(start);
    }
    ~Forked_Clerk() {
        stop();
        ::munmap(shared_, sizeof(Shared));
    }
    Forked_Clerk(const Forked_Clerk&) = delete;
    Forked_Clerk& operator=(const Forked_Clerk&) = delete;

    long done() const { return shared_->done.load(); }

    // Waits until it has done `count` units more than now; false when it
    // ended first.
    bool more(long count = 1) {
        const long target = done() + count;
        testsupport::wait_for([&] { return done() >= target || ended(); });
        return done() >= target;
    }

    // Stops it; why it ended early, "" when every unit went through.
    std::string stop() {
        if (pid_ <= 0) return result_;
        shared_->stop.store(true);
        if (!testsupport::wait_for([&] { return ended(); })) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status_, 0);
        }
        pid_ = -1;
        if (!WIFEXITED(status_) || WEXITSTATUS(status_) != 0) {
            std::error_code ec;
            result_ = std::filesystem::exists(note_, ec) ? testsupport::read_file(note_) : "ended without a word";
        }
        return result_;
    }

private:
    struct Shared {
        std::atomic<long> done{0};
        std::atomic<bool> stop{false};
    };

    bool ended() { return ::waitpid(pid_, &status_, WNOHANG) == pid_; }

    [[noreturn]] void work(const Start& start) noexcept {
        int status = 0;
        try {
            const Unit unit = start();
            while (!shared_->stop.load()) {
                unit();
                shared_->done.fetch_add(1);
            }
        } catch (const std::exception& e) {
            testsupport::write_file(note_, e.what());
            status = 1;
        }
        ::_exit(status);
    }

    std::filesystem::path note_;
    Shared* shared_ = nullptr;
    pid_t pid_ = -1;
    int status_ = 0;
    std::string result_;
};

}  // namespace program_fixture
