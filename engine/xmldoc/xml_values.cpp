/*
 * Turns element text into integers, flags, colours and times. Every integer is read by
 * ReadLeadingDecimal through XmlInt. The narrower widths, the flag bits and each timestamp field
 * are taken from that one reading.
 */
#include "engine/xmldoc/xml_values.h"

#include <cctype>
#include <ctime>

#include "engine/model/core/decimal_text.h"

namespace fv {

std::int32_t XmlInt(std::string_view text) { return ReadLeadingDecimal(text); }

// Truncation keeps only the low bits: "70000" gives 4464.
std::int16_t XmlShort(std::string_view text) { return static_cast<std::int16_t>(XmlInt(text)); }

std::uint8_t XmlByte(std::string_view text) { return static_cast<std::uint8_t>(XmlInt(text)); }

bool XmlBool(std::string_view text) {
    constexpr std::string_view kTrue = "TRUE";
    // The length is checked first, so "true " with a trailing blank is false.
    if (text.size() != kTrue.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != kTrue[i]) return false;
    return true;
}

bool XmlFlagBit(std::string_view text, int bit) {
    // The bit number must lie in 0 to 31; "-1" sets every bit.
    return (static_cast<std::uint32_t>(XmlInt(text)) & (std::uint32_t{1} << bit)) != 0;
}

std::uint32_t XmlColor(std::string_view text) {
    std::uint32_t argb = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        std::uint32_t digit = 0;
        if (i < text.size()) {
            const int c = std::toupper(static_cast<unsigned char>(text[i]));
            if (c >= '0' && c <= '9') digit = static_cast<std::uint32_t>(c - '0');
            if (c >= 'A' && c <= 'F') digit = static_cast<std::uint32_t>(c - 'A' + 10);
        }
        argb = argb << 4 | digit;
    }
    const std::uint32_t red = (argb >> 16) & 0xFF, green = (argb >> 8) & 0xFF, blue = argb & 0xFF;
    // For example, "FF102030" gives red 0x10, green 0x20 and blue 0x30, returned as 0x00302010.
    return red | green << 8 | blue << 16;
}

namespace {

// The number in the characters [at, at + width) of the text.
int FieldAt(std::string_view text, std::size_t at, std::size_t width) { return XmlInt(text.substr(at, width)); }

}  // namespace

std::int64_t XmlTimestamp(std::string_view text) {
    constexpr std::size_t kLength = 23;
    if (text.size() < kLength) return 0;
    const int year = FieldAt(text, 0, 4), month = FieldAt(text, 5, 2), day = FieldAt(text, 8, 2);
    int hour = FieldAt(text, 11, 2);
    const int minute = FieldAt(text, 14, 2), second = FieldAt(text, 17, 2);
    const std::int64_t milliseconds = FieldAt(text, 20, 3);
    if (year < 1970 || year > 2038 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 59)
        return milliseconds;
    // Refreshes the global timezone that is read below.
    tzset();
    // The epoch's first hours would lie before 1970 in a zone east of
    // Greenwich when read as local time: they are taken as universal time.
    if (year == 1970 && month == 1 && day == 1 && hour <= 9) hour += static_cast<int>(timezone / -3600);
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&t);
    // mktime gives -1 on failure, and times before the epoch are negative; both give 0.
    if (seconds < 0) return 0;
    return static_cast<std::int64_t>(seconds) * 1000 + milliseconds;
}

}  // namespace fv
