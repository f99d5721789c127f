#pragma once
// Helpers shared by the test programs and benchmarks: temporary folders,
// scoped environment variables, running an independent oracle program,
// waiting for something another process does, and reading back what the
// local PDF printer queue printed.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// The names of the entries in `folder`, sorted.
std::vector<std::string> listing(const std::filesystem::path& folder);

// The processor seconds this process has used so far (user and system).
double process_seconds();

// A fresh folder under the system temp folder ("orvane-<prefix>-XXXXXX"),
// removed with its contents unless kept. Every test and benchmark makes its
// folders here, so a leftover folder's name tells what made it.
class TempDir {
public:
    explicit TempDir(std::string_view prefix = "test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // The names of the entries in the folder, sorted.
    std::vector<std::string> listing() const;
    // Leaves the folder and its contents in place at the end (to look at
    // what a run left).
    void keep() { keep_ = true; }

private:
    std::filesystem::path path_;
    bool keep_ = false;
};

// Sets (or unsets, with nullopt) an environment variable for its lifetime.
class ScopedEnv {
public:
    ScopedEnv(std::string name, std::optional<std::string> value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// Points the user and machine registry hives at folders of a TempDir.
class ScopedRegistry {
public:
    ScopedRegistry();

private:
    TempDir dir_;
    ScopedEnv user_;
    ScopedEnv machine_;
};

struct ProcessResult {
    int exit_code = -1;  // -1 when killed by a signal
    std::string out;     // standard output
};

// Runs a program with arguments (no shell), feeding `input` on standard input.
ProcessResult run(const std::vector<std::string>& argv, const std::string& input = {});

// Runs Debian's python3 (which has the oracle packages) on a script.
ProcessResult run_python(const std::string& script, const std::vector<std::string>& args = {},
                         const std::string& input = {});

// Waits for the forked child `child` to end: its exit code, -1 when a
// signal ended it or there is no such child to wait for.
int exit_code_of(pid_t child);

// What `work`, run to its end in a forked process, found wrong ("" when
// nothing; "failed: ..." when it threw), passed back through the file
// `note`; nullopt when the process ended without a word. `exit_code`, when
// given, is how the process ended: `work` may end it early with a code of
// its own.
std::optional<std::string> forked_findings(const std::filesystem::path& note, const std::function<std::string()>& work,
                                           int* exit_code = nullptr);

std::string read_file(const std::filesystem::path& file);
void write_file(const std::filesystem::path& file, const std::string& bytes);

// Limits this process's address space to what it uses now and `more_bytes`
// beside: for a child process that shows a file asking for gigabytes is
// refused rather than served (an allocation past the limit fails).
void limit_memory_to_current_plus(std::size_t more_bytes);

// How long a test waits for something that must happen (another process
// writing its answer, a print job ending). Far beyond what a slow, loaded
// machine needs, so running out means it never happens; still below CTest's
// limit for one test, so the failure comes with its message.
inline constexpr std::chrono::seconds kPatience{240};

// Checks `condition` every 50 milliseconds until it holds (true) or
// `limit` has passed (false).
bool wait_for(const std::function<bool()>& condition, std::chrono::milliseconds limit = kPatience);

// Whether someone holds an flock(2) on `file`, as another process sees it
// (probed without waiting; false when there is no such file).
bool flock_held(const std::filesystem::path& file);

// A shell command that writes the text of `printf_arguments` (printf's
// format and arguments, as the shell reads them) to `file` whole: into a
// file beside it first, then renamed, so whoever waits for `file` to exist
// never reads it half written. For scripts that stand in for a program and
// record how they were called.
std::string shell_write_whole(const std::string& printf_arguments, const std::filesystem::path& file);

// The local PDF queue (scripts/test-services) writes each job as
// "<title>-job_<id>.pdf" into one folder for every user: $ORVANE_PDF_OUT,
// by default /var/spool/cups-pdf/orvane.
std::filesystem::path pdf_queue_folder();

// A test that needs a print queue which disappears while the program runs
// adds one under this name ("Orvane_Vanishing_<pid>") and removes it again.
// Tests that compare whole lists of queues leave such queues out: they come
// and go while other tests run.
std::string short_lived_queue_name();
bool is_short_lived_queue(std::string_view name);
std::vector<std::string> without_short_lived_queues(std::vector<std::string> names);

// The queues `lpstat -p` names, in its order, short-lived ones left out.
std::vector<std::string> lpstat_queues();

// Whether the spooler has finished job `job_id` (printed, or ended
// otherwise): until then the queue may still be writing its file.
bool print_job_finished(int job_id);

// Waits until the spooler has finished job `job_id`, then moves the PDF the
// queue wrote for it into `into` and returns its path there; nullopt when
// the job ended without one. Only a file written after `submitted` counts:
// job ids start again when the spooler's history is cleared, and the queue's
// folder keeps the files of earlier runs.
std::optional<std::filesystem::path> take_printed_pdf(int job_id, const std::filesystem::path& into,
                                                      std::filesystem::file_time_type submitted);

}  // namespace testsupport
