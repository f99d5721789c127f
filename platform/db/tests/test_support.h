#pragma once
// Shared helpers of the data-layer tests: other processes (the sqlite3
// command-line shell as an independent reader, the db_probe helper as a
// second user of the layer). Temporary folders are testsupport::TempDir.

#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

#include "testsupport/testsupport.h"

namespace dbtest {

struct Result {
    int exit_code = -1;  // -1 when the process did not exit normally
    std::string out;
    std::string err;
};

// Runs a program to its end and collects its output.
Result run(const std::vector<std::string>& argv);

// The sqlite3 shell on `file` with one SQL text; output in list mode with
// "|" between columns, no header. Fails the test when the shell fails.
std::string sqlite_cli(const std::filesystem::path& file, const std::string& sql);

// A program running beside the test, with a pipe to its standard input and
// one from its standard output.
class Child {
public:
    explicit Child(const std::vector<std::string>& argv);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    void write_line(const std::string& line);
    // Reads one line of its output (without the newline); "" at the end.
    std::string read_line();
    void close_input();
    // True while it has not ended (reaps it when it has).
    bool running();
    // Waits for the end; the exit code, or -signal when a signal ended it.
    int wait();
    void kill(int signal);
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    bool reaped_ = false;
    int status_ = 0;
};

std::string probe_path();

}  // namespace dbtest
