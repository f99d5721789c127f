/*
 * Counts and cuts UTF-8 text by stepping next_code_point in Replace mode, which always advances
 * pos, so neither loop can stall on malformed bytes.
 */
#include "platform/text/characters.h"

#include "platform/text/utf8.h"

namespace platform::text {

std::size_t character_count(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < utf8.size(); ++count) next_code_point(utf8, pos, Malformed::Replace);
    return count;
}

std::string_view left_characters(std::string_view utf8, std::size_t count) {
    std::size_t pos = 0;
    for (std::size_t n = 0; n < count && pos < utf8.size(); ++n) next_code_point(utf8, pos, Malformed::Replace);
    return utf8.substr(0, pos);
}

}  // namespace platform::text
