#pragma once
// The text files of the update server as a text box shows them (the news
// and the notes of a version), read without anything of the server.

#include <string>

namespace orvane {

// A downloaded text file (code page 932) as the box shows it: items end at
// a comma or a line end; an item that starts with a double quote runs to
// the next one (commas and line breaks included) and loses its quotes;
// blanks around an unquoted item are dropped; the items are joined by
// CR LF, and every LF inside an item becomes CR LF.
std::string read_delimited_text(const std::string& bytes);

}  // namespace orvane
