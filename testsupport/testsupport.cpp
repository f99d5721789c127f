/*
 * Gives tests temporary folders that mkdtemp makes and the destructor removes, and environment
 * variables set for a scope and then restored. Child programs run through fork and execvp with two
 * pipes: a thread feeds standard input while the caller drains standard output, then waits for the
 * exit status. Forked work passes its answer back through a file, and exit_code_of maps how each
 * child ended. The print helpers poll lpstat until a job is done, then move that job's newest PDF
 * out of the queue folder.
 */
#include "testsupport/testsupport.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace testsupport {

namespace fs = std::filesystem;

TempDir::TempDir(std::string_view prefix) {
    // mkdtemp replaces the six X's inside `pattern` itself, so afterwards the string names the
    // folder it made.
    std::string pattern = (fs::temp_directory_path() / ("orvane-" + std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
    path_ = pattern;
}

TempDir::~TempDir() {
    if (keep_) return;
    std::error_code ec;
    // The error_code form keeps the destructor from throwing; a folder already gone, or partly
    // removable, is passed over silently.
    fs::remove_all(path_, ec);
}

std::vector<std::string> listing(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    // directory_iterator gives no set order; the sort makes listings comparable. This form throws
    // when `folder` is missing.
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

double process_seconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    // 2 seconds and 500000000 nanoseconds give 2.5.
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::vector<std::string> TempDir::listing() const { return testsupport::listing(path_); }

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
    // The old value is recorded before the change so the destructor can put it back; an unset
    // variable stays an empty optional.
    if (const char* v = std::getenv(name_.c_str())) old_ = v;
    if (value)
        ::setenv(name_.c_str(), value->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

ScopedEnv::~ScopedEnv() {
    // A variable that was absent before is unset again, not set to an empty string.
    if (old_)
        ::setenv(name_.c_str(), old_->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

ScopedRegistry::ScopedRegistry()
    : user_("XDG_CONFIG_HOME", (dir_ / "user").string()), machine_("XDG_CONFIG_DIRS", (dir_ / "machine").string()) {}

ProcessResult run(const std::vector<std::string>& argv, const std::string& input) {
    int in_pipe[2], out_pipe[2];
    if (::pipe(in_pipe) != 0 || ::pipe(out_pipe) != 0) throw std::runtime_error("pipe failed");
    pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    // The child puts the pipe ends on standard input and output. It closes the write end of its
    // input pipe, or it would never see end of file when the feeder closes its copy.
    if (pid == 0) {
        ::dup2(in_pipe[0], 0);
        ::dup2(out_pipe[1], 1);
        ::close(in_pipe[1]);
        ::close(out_pipe[0]);
        std::vector<char*> args;
        // execvp takes non-const pointers; the strings stay alive because exec either replaces the
        // process or returns here.
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        // Reached only when execvp failed; 127 is the shell's code for a command it cannot run,
        // and _exit skips this copy's atexit handlers and stdio buffers.
        std::fprintf(stderr, "cannot run %s: %s\n", args[0], std::strerror(errno));
        ::_exit(127);
    }
    ::close(in_pipe[0]);
    ::close(out_pipe[1]);
    // Feed the input from a thread so a large output cannot dead-lock us.
    std::thread feeder([fd = in_pipe[1], &input] {
        std::size_t done = 0;
        // Loops over partial writes; a failed write stops feeding early, and the close below still
        // gives the child end of file.
        while (done < input.size()) {
            ssize_t n = ::write(fd, input.data() + done, input.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::close(fd);
    });
    ProcessResult result;
    char buf[65536];
    // End of file comes only once every copy of the write end is closed, so the parent must have
    // closed its own copy above.
    for (ssize_t n; (n = ::read(out_pipe[0], buf, sizeof buf)) > 0;)
        result.out.append(buf, static_cast<std::size_t>(n));
    ::close(out_pipe[0]);
    // Joined only after the output is drained: the feeder can block on a full pipe until the child
    // reads, and the child may block on its own output until it is read.
    feeder.join();
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal gives -1, as ProcessResult documents.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

ProcessResult run_python(const std::string& script, const std::vector<std::string>& args, const std::string& input) {
    // The script goes in with -c, and `args` become sys.argv[1:].
    std::vector<std::string> argv{"/usr/bin/python3", "-c", script};
    argv.insert(argv.end(), args.begin(), args.end());
    return run(argv, input);
}

int exit_code_of(pid_t child) {
    int status = 0;
    // A failed fork (negative pid), or a pid that is not this process's child, gives -1 without
    // blocking.
    if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::optional<std::string> forked_findings(const std::filesystem::path& note, const std::function<std::string()>& work,
                                           int* exit_code) {
    // Removed first, so a note left by an earlier run is never taken for this child's answer.
    std::filesystem::remove(note);
    const pid_t child = ::fork();
    if (child == 0) {
        std::string found;
        try {
            found = work();
        } catch (const std::exception& e) {
            found = std::string("failed: ") + e.what();
        }
        // _exit ends the child without running the destructors, atexit handlers or test teardown
        // it inherited through fork.
        write_file(note, found);
        ::_exit(0);
    }
    const int status = exit_code_of(child);
    if (exit_code) *exit_code = status;
    // Any other exit code means `work` ended the process itself or something killed it, so the
    // note is ignored.
    if (status != 0 || !std::filesystem::exists(note)) return std::nullopt;
    return read_file(note);
}

std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void write_file(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Checked after writing, so a file that cannot be opened and a failed write both throw.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

void limit_memory_to_current_plus(std::size_t more_bytes) {
    long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        // The first field is the total size in pages; if it cannot be read, the cap is just
        // `more_bytes`. 25000 pages of 4096 bytes give 102400000 plus `more_bytes`.
        if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    const rlim_t cap = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + more_bytes;
    // Soft and hard limits are equal, so the process cannot raise the soft limit again.
    const rlimit limit{cap, cap};
    ::setrlimit(RLIMIT_AS, &limit);
}

bool wait_for(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // The condition is checked before the deadline, so one that already holds returns true even
    // when `limit` is zero.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

bool flock_held(const fs::path& file) {
    // O_CLOEXEC keeps the probe's descriptor out of programs started meanwhile.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // The new descriptor has its own lock, so a lock this process holds through another descriptor
    // also counts as held; errors other than EWOULDBLOCK count as not held.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);  // lets go of a probe that got it
    return held;
}

namespace {

// The text in single quotes for the shell.
std::string shell_quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

}  // namespace

std::string shell_write_whole(const std::string& printf_arguments, const fs::path& file) {
    fs::path partial = file;
    partial += ".partial";
    // For /t/out this gives printf ARGS > '/t/out.partial' && mv '/t/out.partial' '/t/out'. The
    // arguments are passed to the shell unquoted.
    return "printf " + printf_arguments + " > " + shell_quoted(partial.string()) + " && mv " +
           shell_quoted(partial.string()) + " " + shell_quoted(file.string());
}

fs::path pdf_queue_folder() {
    const char* out = std::getenv("ORVANE_PDF_OUT");
    // A variable that is set but empty counts as unset.
    return out && *out ? fs::path(out) : fs::path("/var/spool/cups-pdf/orvane");
}

// The pid keeps queue names apart between test processes that run at the same time.
std::string short_lived_queue_name() { return "Orvane_Vanishing_" + std::to_string(::getpid()); }

bool is_short_lived_queue(std::string_view name) { return name.starts_with("Orvane_Vanishing_"); }

std::vector<std::string> without_short_lived_queues(std::vector<std::string> names) {
    std::erase_if(names, [](const std::string& name) { return is_short_lived_queue(name); });
    return names;
}

std::vector<std::string> lpstat_queues() {
    std::vector<std::string> names;
    std::istringstream lines(run({"lpstat", "-p"}).out);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("printer ")) names.push_back(line.substr(8, line.find(' ', 8) - 8));
    return without_short_lived_queues(std::move(names));
}

bool print_job_finished(int job_id) {
    // Every job not yet finished, of every queue and user, one a line:
    // "<queue>-<id> <user> <size> <date>".
    const ProcessResult r = run({"lpstat", "-W", "not-completed", "-o"});
    // A failing lpstat counts as not finished, so callers that poll keep waiting.
    if (r.exit_code != 0) return false;
    const std::string id = "-" + std::to_string(job_id);
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        const std::string job = line.substr(0, line.find(' '));
        // For id 42, "Office-42" matches, but "Office-142" does not, because it ends in "142" and
        // not "-42".
        if (job.size() > id.size() && job.ends_with(id)) return false;
    }
    return true;
}

std::optional<fs::path> take_printed_pdf(int job_id, const fs::path& into, fs::file_time_type submitted) {
    // Waits up to kPatience, the default limit of wait_for.
    if (!wait_for([&] { return print_job_finished(job_id); })) return std::nullopt;
    // The file system stamps files from a coarser clock than the one that
    // gave `submitted`.
    const fs::file_time_type since = submitted - std::chrono::seconds(1);
    const std::string suffix = "-job_" + std::to_string(job_id) + ".pdf";
    std::optional<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(pdf_queue_folder(), ec)) {
        const std::string name = entry.path().filename().string();
        // When the time cannot be read, the error_code form gives file_time_type::min(), so that
        // file is skipped.
        if (!name.ends_with(suffix) || entry.last_write_time(ec) < since) continue;
        // Among several files with this suffix written since `submitted`, the newest wins.
        if (!found || entry.last_write_time(ec) > fs::last_write_time(*found, ec)) found = entry.path();
    }
    if (!found) return std::nullopt;
    const fs::path moved = into / found->filename();
    fs::rename(*found, moved, ec);
    if (ec) {  // another file system
        // These throwing forms let a failed copy or remove reach the test as an exception.
        fs::copy_file(*found, moved, fs::copy_options::overwrite_existing);
        fs::remove(*found);
    }
    return moved;
}

}  // namespace testsupport
