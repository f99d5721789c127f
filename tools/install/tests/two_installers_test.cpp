// Two computers installing one shared program folder at the same moment:
// two real orvane-install processes of two versions of the program files,
// each in a PID namespace of its own where it has the same process id (as
// process ids repeat across computers). The first is stopped at every kind
// of step at which it meets the folder (testsupport's cover_steps: a few
// stops of each kind of call that looks at, locks or changes a file there,
// by the call before it too) while the second runs to its end, or until it
// says it waits for the first; then the first goes on. After every round
// each program file is one version's byte for byte, the folder holds one
// version only, and an installer that failed said so.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "testsupport/killed_at_step.h"
#include "testsupport/process_namespace.h"
#include "testsupport/testsupport.h"
#include "tools/install/program_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* Waiting = "waiting for it to end";

// The program files of a version, by their place in the program folder:
// each file of one letter, of a size that differs between versions (the
// first version's program shorter, its library longer), so that a file
// holding bytes of both is neither.
std::map<std::string, std::string> version_files(char letter, std::size_t program, std::size_t library) {
    return {{"Orvane", std::string(program, letter)},
            {"libFvDraw.so", std::string(library, letter)},
            {"Folivra/Format/LabelSheet.fvf", std::string(program / 3, letter)}};
}

// Whether an installer's standard error says that it failed (besides
// saying that it waits for another install).
bool says_it_failed(const std::string& said) {
    for (std::size_t at = 0; at < said.size();) {
        const std::size_t end = std::min(said.find('\n', at), said.size());
        const std::string line = said.substr(at, end - at);
        if (line.starts_with("orvane-install: ") && line.find(Waiting) == std::string::npos) return true;
        at = end + 1;
    }
    return false;
}

using testsupport::exit_code_of;

// The calling process's descriptor `fd` (1 or 2) into `file`, new.
void redirect(int fd, const fs::path& file) {
    const int f = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (f < 0 || ::dup2(f, fd) < 0) ::_exit(126);
    ::close(f);
}

// Reads `fd` onto `said` until its end, or until `said` holds `until`.
void read_into(int fd, std::string& said, const char* until = nullptr) {
    char buffer[512];
    for (ssize_t n; (!until || said.find(until) == std::string::npos) && (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(n));
}

class TwoInstallers : public ::testing::Test {
protected:
    void SetUp() override {
        versions = {version_files('a', 30000, 70000), version_files('b', 50000, 20000)};
        for (std::size_t v = 0; v < versions.size(); ++v) {
            const fs::path build = dir / ("version" + std::to_string(v + 1));
            fs::create_directories(build / "bin");
            fs::copy_file(fs::path(ORVANE_BIN_DIR) / "orvane-install", build / "bin" / "orvane-install");
            for (const auto& [name, bytes] : versions[v]) {
                const fs::path file =
                    name.find('/') == std::string::npos ? build / "bin" / name : build / "install-data" / name;
                fs::create_directories(file.parent_path());
                testsupport::write_file(file, bytes);
            }
            installers.push_back(build / "bin" / "orvane-install");
        }
        // The shop's folder as an earlier version left it, its databases made.
        orvane::install::install_program_folder(folder, dir / "version1" / "bin", dir / "version1" / "install-data");
    }

    // The program files of the earlier version.
    void earlier_version() const {
        for (const auto& [name, bytes] : versions[0]) testsupport::write_file(folder / name, "earlier " + name);
    }

    // Which version each program file is (1 or 2; 0 when it is neither).
    std::map<std::string, int> versions_found() const {
        std::map<std::string, int> found;
        for (const auto& [name, bytes] : versions[0]) {
            const std::string now = testsupport::read_file(folder / name);
            found[name] = now == bytes ? 1 : now == versions[1].at(name) ? 2 : 0;
        }
        return found;
    }

    // Copies under passing names left in the program folder.
    std::vector<std::string> copies_left() const {
        std::vector<std::string> left;
        for (const auto& e : fs::recursive_directory_iterator(folder)) {
            const std::string name = e.path().filename().string();
            if (name.find(".new") != std::string::npos || name.starts_with(".creating")) left.push_back(name);
        }
        return left;
    }

    // The first installer, its output into first.out and first.err.
    void first_installer() const { ::execl(installers[0].c_str(), installers[0].c_str(), folder.c_str(), nullptr); }
    void first_installers_output() const {
        redirect(1, dir / "first.out");
        redirect(2, dir / "first.err");
    }

    // The first installer, traced by the first process of a namespace of its
    // own: at `point` it writes a byte to `stopped` and stands still until
    // `go` has a byte or is closed. The child's exit code is 0 when the
    // installer succeeded, No_Namespace when the system allows no such run.
    // `others` are the test's own ends of the pipes, which the child closes.
    pid_t start_first(const testsupport::KillPoint& point, int stopped, int go,
                      std::initializer_list<int> others) const {
        const pid_t child = ::fork();
        if (child != 0) return child;
        for (const int fd : others) ::close(fd);
        ::_exit(testsupport::run_in_own_pid_namespace([&] {
            const testsupport::StepOutcome run = testsupport::run_stopped_at(
                point,
                [&] {
                    first_installer();
                    ::_exit(126);
                },
                [&] {
                    char byte = 's';
                    if (::write(stopped, &byte, 1) == 1 && ::read(go, &byte, 1) < 0) ::_exit(1);
                },
                [&] { first_installers_output(); });
            return run == testsupport::StepOutcome::Ended         ? 0
                   : run == testsupport::StepOutcome::Unavailable ? testsupport::No_Namespace
                                                                  : 1;
        }));
    }

    // The second installer, the same process id in a namespace of its own;
    // its standard error into `err`. The child's exit code is the
    // installer's. `others` as above.
    pid_t start_second(int err, std::initializer_list<int> others) const {
        const pid_t child = ::fork();
        if (child != 0) return child;
        for (const int fd : others) ::close(fd);
        ::_exit(testsupport::run_in_own_pid_namespace([&] {
            const pid_t installer = ::fork();
            if (installer == 0) {
                redirect(1, dir / "second.out");
                if (::dup2(err, 2) < 0) ::_exit(126);
                ::execl(installers[1].c_str(), installers[1].c_str(), folder.c_str(), nullptr);
                ::_exit(126);
            }
            ::close(err);
            return exit_code_of(installer);
        }));
    }

    testsupport::TempDir dir{"two-installers"};
    fs::path folder = dir / "Orvane Shop";
    std::vector<std::map<std::string, std::string>> versions;
    std::vector<fs::path> installers;
};

TEST_F(TwoInstallers, EveryFileIsOneVersionsWholeAndAFailedInstallerSaysSo) {
    // Installed once as the rounds find the folder (its install mark made),
    // then the first installer alone, traced, to learn where it meets the
    // folder.
    ASSERT_EQ(testsupport::run({installers[0].string(), folder.string()}).exit_code, 0);
    earlier_version();
    const testsupport::StepCover cover = testsupport::cover_steps(
        [&] {
            first_installer();
            ::_exit(126);
        },
        [&] { first_installers_output(); }, 3, testsupport::StepSort::Meetings, folder.string());
    if (cover.outcome == testsupport::StepOutcome::Unavailable) GTEST_SKIP() << "tracing a child is not allowed here";
    ASSERT_EQ(cover.outcome, testsupport::StepOutcome::Ended) << testsupport::read_file(dir / "first.err");
    int rounds = 0, second_waited = 0;
    std::set<std::string> kinds_met;
    for (const testsupport::KillPoint& at : cover.points) {
        SCOPED_TRACE("the first installer stopped at " + at.name());
        earlier_version();
        int stopped[2], go[2], err[2];
        ASSERT_EQ(::pipe2(stopped, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(go, O_CLOEXEC), 0);
        const pid_t first = start_first(at, stopped[1], go[0], {stopped[0], go[1]});
        ::close(stopped[1]);
        ::close(go[0]);
        char byte = 0;
        const bool first_stopped = ::read(stopped[0], &byte, 1) == 1;  // else it has ended
        ::close(stopped[0]);
        int second_code = 0;
        std::string second_said;
        pid_t second = -1;
        if (first_stopped) {
            kinds_met.insert(at.kind);
            ASSERT_EQ(::pipe2(err, O_CLOEXEC), 0);
            second = start_second(err[1], {err[0], go[1]});
            ::close(err[1]);
            read_into(err[0], second_said, Waiting);  // until it has ended or waits for the first
            second_waited += second_said.find(Waiting) != std::string::npos;
        }
        ::close(go[1]);  // the first goes on
        const int first_code = exit_code_of(first);
        if (first_stopped) {
            read_into(err[0], second_said);
            ::close(err[0]);
            second_code = exit_code_of(second);
        }
        if (first_code == testsupport::No_Namespace)
            GTEST_SKIP() << "a traced installer in a namespace of its own is not allowed here";
        const std::string first_said = testsupport::read_file(dir / "first.err");

        // An installer that failed says so, and one that says so failed.
        EXPECT_EQ(first_code != 0, says_it_failed(first_said)) << first_said;
        EXPECT_EQ(second_code != 0, says_it_failed(second_said)) << second_said;
        const std::map<std::string, int> found = versions_found();
        const int version = found.begin()->second;
        for (const auto& [name, v] : found) {
            EXPECT_NE(v, 0) << name << " holds bytes of neither version";
            EXPECT_EQ(v, version) << name << ": the folder holds files of two versions";
        }
        if (version != 0) {
            EXPECT_EQ(version == 1 ? first_code : second_code, 0) << "in place: the version of a failed install";
        }
        EXPECT_EQ(copies_left(), std::vector<std::string>{});
        ++rounds;
        if (HasFailure()) break;
    }
    RecordProperty("stops", cover.stops);
    RecordProperty("kinds", cover.kinds);
    RecordProperty("rounds", rounds);
    RecordProperty("second_waited", second_waited);
    EXPECT_EQ(static_cast<int>(kinds_met.size()), cover.kinds) << "the first stood still at every kind of step";
    EXPECT_GT(second_waited, 0) << "some rounds stopped the first installer while it held the folder's mark";
}

}  // namespace
