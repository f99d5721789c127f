/*
 * Converts UTF-8 text to another encoding in one iconv call, then flushes the shift state, so a
 * stateful encoding ends in its initial state.
 */
#include "testsupport/encoded_text.h"

#include <iconv.h>

#include <stdexcept>

namespace testsupport {

std::string encoded_text(const std::string& utf8, const std::string& encoding) {
    iconv_t cd = iconv_open(encoding.c_str(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no encoder for " + encoding);
    // The output gets four bytes per input byte plus 16. If iconv runs out of that room, it fails
    // the same way as for an unwritable character.
    std::string in = utf8, out(utf8.size() * 4 + 16, '\0');
    char* from = in.data();
    char* to = out.data();
    std::size_t from_left = in.size(), to_left = out.size();
    const std::size_t done = iconv(cd, &from, &from_left, &to, &to_left);
    const std::size_t end = iconv(cd, nullptr, nullptr, &to, &to_left);  // back to the initial shift state
    iconv_close(cd);
    if (done == static_cast<std::size_t>(-1) || end == static_cast<std::size_t>(-1))
        throw std::runtime_error("not encodable in " + encoding);
    out.resize(out.size() - to_left);
    return out;
}

}  // namespace testsupport
