/*
 * Runs Python scripts for the tests and converts bytes to and from lowercase hex, the framing both
 * sides use so that any byte passes through line-based exchange. A non-zero exit status becomes an
 * exception.
 */
#include "python_oracle.h"

#include <stdexcept>
#include <string>

#include "testsupport/testsupport.h"

namespace platform::text::testing {

std::string run_python(std::string_view script, std::string_view input) {
    const testsupport::ProcessResult r = testsupport::run_python(std::string(script), {}, std::string(input));
    if (r.exit_code != 0)
        throw std::runtime_error("/usr/bin/python3 failed with status " + std::to_string(r.exit_code));
    return r.out;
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
    // An odd trailing hex digit is ignored, and a non-hex pair makes std::stoi throw.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return bytes;
}

}  // namespace platform::text::testing
