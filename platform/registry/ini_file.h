#pragma once
// A small INI store: sections of name = value lines, read and written whole.
// Section and value names keep their spelling but compare case-insensitively.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform::registry {

struct IniValue {
    std::string name;
    std::string value;  // raw text after '=' (typed encoding is the caller's)
};

struct IniSection {
    std::string name;
    std::vector<IniValue> values;
};

class IniFile {
public:
    // Parses text; unknown lines (comments, garbage) are skipped.
    static IniFile parse(std::string_view text);
    std::string serialise() const;

    IniSection* find(std::string_view section);
    const IniSection* find(std::string_view section) const;
    IniSection& find_or_add(std::string_view section);
    void erase_if(bool (*pred)(std::string_view section, std::string_view arg), std::string_view arg);

    std::vector<IniSection>& sections() { return sections_; }
    const std::vector<IniSection>& sections() const { return sections_; }

private:
    std::vector<IniSection> sections_;
};

bool iequals(std::string_view a, std::string_view b);

}  // namespace platform::registry
