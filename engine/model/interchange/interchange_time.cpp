// Times of the interchange streams: milliseconds since 1970-01-01 UTC, from
// and to the form information's local "YYYY/MM/DD hh:mm:ss" texts.
//
// Both directions use the local time zone with its daylight-saving rule, so
// a date written and read on the same system comes back unchanged.

#include <charconv>
#include <cstdio>
#include <ctime>

#include "engine/model/interchange/interchange_stream.h"
#include "platform/clock/clock.h"

namespace fv {
namespace {

constexpr std::size_t kDateTextLength = 19;  // "YYYY/MM/DD hh:mm:ss"

// The number at the start of the field, as the C library's atoi reads it
// (0 when there is none).
int FieldNumber(std::string_view text, std::size_t at, std::size_t width) {
    std::string_view field = text.substr(at, width);
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    if (!field.empty() && field.front() == '+') field.remove_prefix(1);
    int value = 0;
    std::from_chars(field.data(), field.data() + field.size(), value);
    return value;
}

// Seconds since 1970 of a local calendar time (the system decides whether
// daylight saving applies); -1 when the C library cannot say.
std::int64_t LocalSeconds(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    tzset();
    return static_cast<std::int64_t>(std::mktime(&t));
}

std::int64_t NowSeconds() {
    const platform::clock::DateTime now = platform::clock::now();
    return LocalSeconds(now.year, now.month, now.day, now.hour, now.minute, now.second);
}

}  // namespace

StreamBytes CInterchangeStream::ReadTime(CArchive& ar, std::string& text) {
    std::int64_t milliseconds = 0;
    ReadInt64(ar, milliseconds);
    text.clear();
    const std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000);
    std::tm local{};
    tzset();
    if (localtime_r(&seconds, &local) == nullptr) return 8;
    const long long year = 1900LL + local.tm_year;
    if (year < 0 || year > 9999) return 8;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04lld/%02d/%02d %02d:%02d:%02d", year, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min, local.tm_sec);
    text = buffer;
    return 8;
}

void CInterchangeStream::WriteTime(CArchive& ar, std::string_view text) {
    if (text.size() != kDateTextLength) {
        WriteCurrentTime(ar);
        return;
    }
    const std::int64_t seconds =
        LocalSeconds(FieldNumber(text, 0, 4), FieldNumber(text, 5, 2), FieldNumber(text, 8, 2),
                     FieldNumber(text, 11, 2), FieldNumber(text, 14, 2), FieldNumber(text, 17, 2));
    WriteInt64(ar, seconds * 1000);
}

void CInterchangeStream::WriteCurrentTime(CArchive& ar) { WriteInt64(ar, NowSeconds() * 1000); }

}  // namespace fv
