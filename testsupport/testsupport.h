#pragma once
// Helpers shared by the test programs: temporary folders, scoped environment
// variables and running an independent oracle program.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// A fresh folder under the system temp folder, removed with its contents.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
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

std::string read_file(const std::filesystem::path& file);
void write_file(const std::filesystem::path& file, const std::string& bytes);

}  // namespace testsupport
