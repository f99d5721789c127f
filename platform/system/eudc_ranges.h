#pragma once
// CEudcRanges: the code ranges reserved for user-defined (external)
// characters in code page 932, read from the registry value that the system
// keeps for them. The glyph operations are added by the document's
// external-character map.

#include <cstdint>
#include <string_view>
#include <vector>

namespace fv {

class CEudcRanges {
public:
    struct Range {
        std::uint32_t low;
        std::uint32_t high;  // inclusive
        bool operator==(const Range&) const = default;
    };

    // The registry key and the value name (the code page in decimal).
    static constexpr std::string_view kRegistryKey =
        "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\NLS\\CodePage\\EUDCCodeRange";
    static constexpr std::string_view kValueName = "932";

    // Reads the ranges; a missing key or value leaves none.
    CEudcRanges();
    virtual ~CEudcRanges() = default;

    // True when low <= code <= high for some range.
    bool Contains(std::int32_t code) const;
    const std::vector<Range>& GetRanges() const { return ranges_; }

    // "F040-F9FC,8140-817E": low-high pairs in hexadecimal, joined by "-"
    // and separated by ","; a pair that is not two hexadecimal numbers is
    // left out.
    static std::vector<Range> ParseRanges(std::string_view text);

private:
    std::vector<Range> ranges_;
};

}  // namespace fv
