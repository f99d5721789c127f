#pragma once
// A print killed at a cover of its steps, and beside it another program
// printing now into the same work folder, on this computer or on another
// sharing the folder (a process namespace and a boot of its own), holding
// its job's folder until the test lets it end; what a killed print left
// with the server; and the work folders a folder holds. Header only (it
// links GoogleTest): the tests of the controls and the render tool use it
// too, each with its own copy of the printing layer.

#include <cups/cups.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/printing/print_job.h"
#include "testsupport/kill_cover.h"
#include "testsupport/process_namespace.h"
#include "testsupport/testsupport.h"

namespace printing_test {

// The work folders in `folder` (the print jobs' and documents' own).
inline std::vector<std::string> WorkFoldersIn(const std::filesystem::path& folder) {
    std::vector<std::string> found = testsupport::listing(folder);
    std::erase_if(found, [](const std::string& name) { return !name.starts_with("orvane-pdf-"); });
    return found;
}

// An upright A4 page.
inline platform::printing::DevMode A4() {
    platform::printing::DevMode a4;
    a4.fields = platform::printing::DM_PAPERSIZE | platform::printing::DM_ORIENTATION;
    a4.paper_size = 9;
    a4.orientation = platform::printing::kOrientPortrait;
    return a4;
}

// The jobs of `queue` titled `title` that the server still holds.
inline std::vector<int> ActiveJobsTitled(const std::string& queue, const std::string& title) {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 1, CUPS_WHICHJOBS_ACTIVE);
    std::vector<int> found;
    for (int i = 0; i < count; ++i)
        if (jobs[i].title != nullptr && title == jobs[i].title) found.push_back(jobs[i].id);
    cupsFreeJobs(count, jobs);
    return found;
}

// What a print killed at any moment left with the server, gone: the job
// titled `title` (a title the test makes its own) cancelled where the
// server still holds it, and the PDF the queue wrote where it had printed.
inline void ClearJobsTitled(const std::string& queue, const std::string& title) {
    for (const int id : ActiveJobsTitled(queue, title)) cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.c_str(), id, 0);
    testsupport::wait_for([&] { return ActiveJobsTitled(queue, title).empty(); });
    std::error_code ec;
    for (std::filesystem::directory_iterator it(testsupport::pdf_queue_folder(), ec), end; !ec && it != end;
         it.increment(ec))
        if (it->path().filename().string().starts_with(title)) std::filesystem::remove(it->path(), ec);
}

// A process printing a page to `queue` with its work folder `work`, its
// job started and the page drawn, standing there until this goes; then it
// aborts its job. As another computer when asked: it then runs as process
// 4343 of a process namespace of its own and sees a boot of its own.
class PrintingElsewhere {
public:
    PrintingElsewhere(const std::filesystem::path& work, const std::filesystem::path& notes, const std::string& name,
                      const std::string& queue, bool another_computer)
        : note_(notes / name) {
        const std::vector<std::string> before = WorkFoldersIn(work);
        child_ = ::fork();
        if (child_ == 0) {
            const auto print = [&] {
                cupsSetServer(nullptr);  // the test process's connection is not this one's
                platform::printing::PrintJob job(work.string());
                if (job.Start(queue, "orvane printing elsewhere " + name, A4()) <= 0 || !job.DC().StartPage()) return 1;
                job.DC().Rectangle(100, 100, 2000, 1000);
                std::vector<std::string> now = WorkFoldersIn(work);
                std::erase_if(now, [&](const std::string& f) { return std::count(before.begin(), before.end(), f); });
                Note(now.size() == 1 ? now.front() : "?");
                while (!std::filesystem::exists(note_.string() + ".release")) ::usleep(20'000);
                job.Abort();
                return 0;
            };
            int code = testsupport::No_Namespace;
            if (!another_computer)
                code = print();
            else if (testsupport::see_boot_id("another computer's boot", notes))
                code = testsupport::run_in_own_pid_namespace(print, 4343);
            if (code == testsupport::No_Namespace) Note("");
            ::_exit(code);
        }
        testsupport::wait_for([&] { return std::filesystem::exists(note_); });
        folder_ = std::filesystem::exists(note_) ? testsupport::read_file(note_) : "?";
    }
    ~PrintingElsewhere() {
        testsupport::write_file(note_.string() + ".release", "");
        testsupport::exit_code_of(child_);
    }
    PrintingElsewhere(const PrintingElsewhere&) = delete;
    PrintingElsewhere& operator=(const PrintingElsewhere&) = delete;

    // Its job's folder in the work folder; "" when the system cannot play
    // another computer, "?" when it could not print.
    const std::string& Folder() const { return folder_; }

private:
    void Note(const std::string& text) const {
        testsupport::write_file(note_.string() + ".tmp", text);
        std::filesystem::rename(note_.string() + ".tmp", note_);
    }

    std::filesystem::path note_;
    pid_t child_ = 0;
    std::string folder_;
};

// Two programs printing now into `work`: one on this computer, and one as
// another computer sharing the folder where the system can play one.
class PrintingNow {
public:
    PrintingNow(const std::filesystem::path& work, const std::filesystem::path& notes, const std::string& queue)
        : here_(work, notes, "here", queue, false), elsewhere_(work, notes, "elsewhere", queue, true) {}

    // Their jobs' folders, sorted; "?" among them for one that could not print.
    std::vector<std::string> Folders() const {
        std::vector<std::string> folders{here_.Folder()};
        if (AnotherComputer()) folders.push_back(elsewhere_.Folder());
        std::sort(folders.begin(), folders.end());
        return folders;
    }
    bool AnotherComputer() const { return !elsewhere_.Folder().empty(); }

private:
    PrintingElsewhere here_, elsewhere_;
};

// A print job of `queue` in `work` (the system's temporary folder when
// empty) killed with SIGKILL on its first page, in a forked process; what
// it left with the server cleared. Whether it was killed there.
inline bool PrintKilledOnItsFirstPage(const std::filesystem::path& work, const std::string& queue,
                                      const std::string& title) {
    const pid_t killed = ::fork();
    if (killed == 0) {
        cupsSetServer(nullptr);  // the test process's connection is not this one's
        platform::printing::PrintJob job(work.string());
        if (job.Start(queue, title, A4()) > 0 && job.DC().StartPage()) {
            job.DC().Rectangle(100, 100, 2000, 1000);
            ::kill(::getpid(), SIGKILL);
        }
        ::_exit(1);
    }
    const bool was_killed = testsupport::exit_code_of(killed) == -1;
    ClearJobsTitled(queue, title);
    return was_killed;
}

// The start of the next print: a print job of `queue` in `work` started,
// beside the folders of `running` (other programs printing now), and
// aborted.
inline void NextPrintStarted(const std::filesystem::path& work, const std::string& queue,
                             const std::vector<std::string>& running) {
    platform::printing::PrintJob next(work.string());
    ASSERT_GT(next.Start(queue, "orvane next print", A4()), 0);
    EXPECT_EQ(WorkFoldersIn(work).size(), running.size() + 1) << "the next job's folder beside the running ones";
    next.Abort();
}

// A print killed with SIGKILL at a cover of the steps that change its work
// folder `work` (one stop of each kind, testsupport::cover_steps within the
// folder; the print may end in exec), each run spooled under a title of its
// own: after each, what it left with the server goes, and `next` (the start
// of the next print unless given) takes away the folder it left in the work
// folder, whatever the step, and nothing else: the work folder then holds
// the folders of `running` alone (other programs printing now). Call it
// within ASSERT_NO_FATAL_FAILURE.
inline void KillAtACoverOfItsWorkFolder(const std::filesystem::path& work, const std::string& queue,
                                        const std::function<void(const std::string& title)>& print,
                                        std::vector<std::string> running, std::function<void()> next = {}) {
    std::sort(running.begin(), running.end());
    ASSERT_EQ(std::count(running.begin(), running.end(), "?"), 0) << "a program printing now could not print";
    if (!next) next = [&] { NextPrintStarted(work, queue, running); };
    int run = 0;
    const auto title = [&] { return "orvane-killed-" + std::to_string(::getpid()) + "-" + std::to_string(run); };
    const auto work_step = [&] { print(title()); };
    const testsupport::StepCover cover =
        testsupport::cover_steps(work_step, {}, 1, testsupport::StepSort::Changes, work.string());
    if (cover.outcome == testsupport::StepOutcome::Unavailable) GTEST_SKIP() << "no tracing here";
    ASSERT_EQ(cover.outcome, testsupport::StepOutcome::Ended);
    ClearJobsTitled(queue, title());
    const auto after = [&](testsupport::StepOutcome) {
        ClearJobsTitled(queue, title());
        next();
        EXPECT_EQ(WorkFoldersIn(work), running);
    };
    testsupport::kill_at_each(cover, cover.points, work_step, {}, after, [&] { ++run; });
}

}  // namespace printing_test
