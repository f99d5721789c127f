#pragma once
// printf-style formatting of message texts, without the undefined behaviour
// of a format that does not match its arguments: every argument carries its
// type, a missing one formats as 0 or "", and a text used as a format can
// never read memory it was not given.

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fv {

using FormatArg = std::variant<std::int64_t, std::uint64_t, double, std::string>;

template <typename T>
FormatArg MakeFormatArg(const T& value) {
    if constexpr (std::same_as<T, bool>)
        return std::int64_t{value};
    else if constexpr (std::signed_integral<T>)
        return std::int64_t{value};
    else if constexpr (std::unsigned_integral<T>)
        return std::uint64_t{value};
    else if constexpr (std::floating_point<T>)
        return double{value};
    else if constexpr (std::is_pointer_v<T>)
        return value == nullptr ? std::string("(null)") : std::string(value);
    else
        return std::string(std::string_view(value));
}

template <typename... Args>
std::vector<FormatArg> MakeFormatArgs(const Args&... args) {
    return {MakeFormatArg(args)...};
}

// Conversions: d i u o x X c s f F e E g G and %%, with flags, width
// ("*" too), precision and the length modifiers h, hh, l, ll, I64 (ignored:
// every integer is formatted at 64 bits). Bad values saturate rather than
// fail: widths and precisions are held to ±4096, and a double given to an
// integer conversion is truncated and saturated at the 64-bit range (NaN
// gives 0).
std::string FormatPrintf(std::string_view format, std::span<const FormatArg> args);

}  // namespace fv
