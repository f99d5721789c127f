#include "engine/base/printf_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace fv {
namespace {

// Widths and precisions, from the format or from a "*" argument, are held
// to ±4096: no message needs more, and a larger one (from a damaged text)
// would only make the C library produce megabytes or fail.
constexpr std::int64_t kMaxFieldWidth = 4096;

// A double given to an integer conversion: truncated toward zero like a
// cast, but saturated at the ends of the 64-bit range, and NaN as 0 (a
// cast of those is undefined), as strtoll saturates a text.
std::int64_t SaturatedInteger(double v) {
    if (std::isnan(v)) return 0;
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (v >= kTwoTo63) return std::numeric_limits<std::int64_t>::max();
    if (v < -kTwoTo63) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

std::int64_t AsSigned(const FormatArg* arg) {
    if (arg == nullptr) return 0;
    if (auto* v = std::get_if<std::int64_t>(arg)) return *v;
    if (auto* v = std::get_if<std::uint64_t>(arg)) return static_cast<std::int64_t>(*v);
    if (auto* v = std::get_if<double>(arg)) return SaturatedInteger(*v);
    return std::strtoll(std::get<std::string>(*arg).c_str(), nullptr, 10);
}

double AsDouble(const FormatArg* arg) {
    if (arg == nullptr) return 0;
    if (auto* v = std::get_if<double>(arg)) return *v;
    if (auto* v = std::get_if<std::uint64_t>(arg)) return static_cast<double>(*v);
    if (auto* v = std::get_if<std::string>(arg)) return std::strtod(v->c_str(), nullptr);
    return static_cast<double>(std::get<std::int64_t>(*arg));
}

std::string AsText(const FormatArg* arg) {
    if (arg == nullptr) return {};
    if (auto* v = std::get_if<std::string>(arg)) return *v;
    if (auto* v = std::get_if<std::int64_t>(arg)) return std::to_string(*v);
    if (auto* v = std::get_if<std::uint64_t>(arg)) return std::to_string(*v);
    return std::to_string(std::get<double>(*arg));
}

// One conversion, formatted by the C library with a directive it can trust.
template <typename T>
std::string Format(const std::string& directive, T value) {
    const int n = std::snprintf(nullptr, 0, directive.c_str(), value);
    if (n <= 0) return {};
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), directive.c_str(), value);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

}  // namespace

std::string FormatPrintf(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    std::size_t next = 0;
    auto take = [&]() -> const FormatArg* { return next < args.size() ? &args[next++] : nullptr; };

    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        std::string directive = "%";
        std::size_t j = i + 1;
        while (j < format.size() && std::string_view("-+ #0").find(format[j]) != std::string_view::npos)
            directive += format[j++];
        auto number = [&] {
            std::int64_t v = 0;
            if (j < format.size() && format[j] == '*') {
                ++j;
                v = std::clamp(AsSigned(take()), -kMaxFieldWidth, kMaxFieldWidth);
            } else if (j < format.size() && format[j] >= '0' && format[j] <= '9') {
                while (j < format.size() && format[j] >= '0' && format[j] <= '9')
                    v = std::min(v * 10 + (format[j++] - '0'), kMaxFieldWidth);
            } else {
                return;  // none given
            }
            directive += std::to_string(v);
        };
        number();
        if (j < format.size() && format[j] == '.') {
            directive += format[j++];
            number();
        }
        while (j < format.size() && std::string_view("hlLqjzt").find(format[j]) != std::string_view::npos) ++j;
        if (format.substr(j, 3) == "I64") j += 3;
        if (j >= format.size()) {  // a lone "%" at the end stays as it is
            out += format.substr(i);
            break;
        }
        const char conversion = format[j];
        switch (conversion) {
        case '%': out += '%'; break;
        case 'd':
        case 'i': out += Format(directive + "lld", static_cast<long long>(AsSigned(take()))); break;
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            out += Format(directive + "ll" + conversion, static_cast<unsigned long long>(AsSigned(take())));
            break;
        case 'c': out += Format(directive + "c", static_cast<int>(static_cast<unsigned char>(AsSigned(take())))); break;
        case 's': out += Format(directive + "s", AsText(take()).c_str()); break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G': out += Format(directive + conversion, AsDouble(take())); break;
        default:  // not a conversion: keep the text
            out += format.substr(i, j - i + 1);
            break;
        }
        i = j;
    }
    return out;
}

}  // namespace fv
