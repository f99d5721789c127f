#pragma once
// Whether a failure's text is written for the shop: the program's own
// Japanese sentences (a file or a field named between Japanese words), as
// opposed to a library's or the system's English, or a path of this
// machine, which the shop cannot act on and which belong in the log.

#include <string>

namespace orvane {

// True for a text with Japanese in it and no foreign words; false for
// plain ASCII (a library's English), an empty text, or a sentence that has
// taken in a path ("/home/…") or two English words with nothing but spaces
// and signs between them ("disk image", "file: /…").
bool Is_Shop_Text(const std::string& text);

}  // namespace orvane
