#include "python_oracle.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace platform::text::testing {

namespace {

void write_file(const std::filesystem::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

std::string run_python(std::string_view script, std::string_view input) {
    std::string dir_template = ::testing::TempDir() + "text_oracle_XXXXXX";
    if (mkdtemp(dir_template.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    const std::filesystem::path dir = dir_template;
    write_file(dir / "oracle.py", script);
    write_file(dir / "input", input);

    const std::string command =
        "/usr/bin/python3 '" + (dir / "oracle.py").string() + "' < '" + (dir / "input").string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("cannot start /usr/bin/python3");
    std::string output;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    const int status = pclose(pipe);
    std::filesystem::remove_all(dir);
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("/usr/bin/python3 failed with status " + std::to_string(status));
    return output;
}

std::string to_hex(std::string_view s) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : s) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 0xF];
    }
    return hex;
}

std::string from_hex(std::string_view hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return bytes;
}

}  // namespace platform::text::testing
