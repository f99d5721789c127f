#pragma once
// Text in another encoding, as the C library's iconv writes it: documents of
// a test in the encodings a reader must take, made by an encoder that is
// not the reader's.

#include <string>

namespace testsupport {

// The UTF-8 text in `encoding` (an iconv name), ending in the encoding's
// initial shift state; throws std::runtime_error for an encoding iconv
// does not know or a character it cannot write.
std::string encoded_text(const std::string& utf8, const std::string& encoding);

}  // namespace testsupport
