/*
 * Parses INI text into an ordered list of sections holding raw name and value strings, and writes
 * them back out in that same order. Section lookup is case-insensitive, and parse, find and
 * find_or_add all use it, so a header repeated in any spelling adds its lines to the first section
 * of that name. Values stay raw text; quoting and decoding are the caller's.
 */
#include "platform/registry/ini_file.h"

#include <algorithm>
#include <cctype>

namespace platform::registry {

// Lengths must match first; then bytes go through tolower as unsigned char values, so bytes above
// 0x7F never reach tolower as negative numbers.
bool iequals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

IniFile IniFile::parse(std::string_view text) {
    IniFile ini;
    IniSection* current = nullptr;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            // current is taken afresh at every header, so a push_back in find_or_add that moves
            // the vector never leaves it pointing at an old element.
            current = &ini.find_or_add(line.substr(1, line.size() - 2));
            continue;
        }
        std::size_t eq = line.find('=');
        // Lines before the first header and lines without '=' are dropped.
        if (current == nullptr || eq == std::string_view::npos) continue;
        // The name is a quoted string that may itself hold '=': find the
        // closing quote first.
        if (line.front() == '"') {
            std::size_t i = 1;
            while (i < line.size() && line[i] != '"') i += line[i] == '\\' ? 2 : 1;
            eq = line.find('=', i);
            if (eq == std::string_view::npos) continue;
        }
        // An unquoted name splits at the first '=', so A=1=2 gives name A and value 1=2; nothing
        // is trimmed.
        current->values.push_back({std::string(line.substr(0, eq)), std::string(line.substr(eq + 1))});
    }
    return ini;
}

std::string IniFile::serialise() const {
    std::string out;
    for (const IniSection& s : sections_) {
        out += '[';
        out += s.name;
        out += "]\n";
        for (const IniValue& v : s.values) {
            out += v.name;
            out += '=';
            out += v.value;
            out += '\n';
        }
        out += '\n';
    }
    return out;
}

IniSection* IniFile::find(std::string_view section) {
    for (IniSection& s : sections_)
        if (iequals(s.name, section)) return &s;
    return nullptr;
}

const IniSection* IniFile::find(std::string_view section) const { return const_cast<IniFile*>(this)->find(section); }

IniSection& IniFile::find_or_add(std::string_view section) {
    if (IniSection* s = find(section)) return *s;
    sections_.push_back({std::string(section), {}});
    return sections_.back();
}

void IniFile::erase_if(bool (*pred)(std::string_view, std::string_view), std::string_view arg) {
    std::erase_if(sections_, [&](const IniSection& s) { return pred(s.name, arg); });
}

}  // namespace platform::registry
