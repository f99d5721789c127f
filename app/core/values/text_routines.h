#pragma once
// Text routines of the screens and print paths: half-width and full-width
// forms, widths and cuts in code-page-932 bytes (a character takes one or two
// bytes there, which is what the printed forms count), one-line texts, the
// katakana check and the small text sort.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/values/value.h"

namespace orvane {

// "" when blank; otherwise the value's text with its full-width characters
// turned half-width (not trimmed).
std::string Narrow_Text(const Value& v);

// "" when blank; otherwise the trimmed text with every half-width and
// full-width space removed, turned full-width.
std::string Wide_Text(const Value& v);

// The width of the text in code-page-932 bytes.
std::int64_t LenB_Text(std::string_view text);

// The bytes start .. start + length - 1 (from 1) of the text's code-page-932
// form, turned back into text; no length means to the end. A double-byte
// character cut at either end of the range becomes "・". A start below 1 or
// a negative length is std::out_of_range.
std::string MidB_Text(std::string_view text, std::int64_t start, std::optional<std::int64_t> length = std::nullopt);

// The longest beginning of the text at most `max_bytes` wide, never
// splitting a double-byte character; "" for a maximum below 1.
std::string LeftB_Text(std::string_view text, std::int64_t max_bytes);

// An address as two print lines of at most `width` bytes each. With a line
// break (CR LF) the first line is the text before it, uncut, and the second
// starts after it; otherwise the first line is the text's first `width`
// bytes and the second continues from there. Neither line splits a
// double-byte character; what lies beyond the second line is dropped. The
// lines are those of the text as it prints (platform/text/cp932_print.h),
// so that no cut falls inside a character the print composes or stands in
// for. It drops text: the forms print a name or address whole over their
// lines with Readable_Print_Lines (app/core/reports/whole_print_lines.h),
// which splits as this does where the lines hold the text.
void Text_Split2(std::string_view text, std::string& first_line, std::string& second_line, int width);

// "" when blank; otherwise the trimmed text with every line break and
// full-width space made one half-width space, and runs of spaces made one.
std::string One_Line_Text(const Value& v);

// True when every character is a full-width katakana (ァ to ヶ), "ー", "－",
// "・", or a half-width or full-width space; an empty text is true.
bool Kana_Check(std::string_view text);

// Sorts elements 1 to count of the array in place by code point, leaving
// element 0 alone; nothing for a count of 1 or less. A count beyond the
// array ends the program through the fatal-error report.
void BubbleSort1(std::int64_t count, std::vector<std::string>& items);

}  // namespace orvane
