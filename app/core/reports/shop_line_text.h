#pragma once
// A line of the shop's letterhead (System_Rec.Logo: the shop's name,
// address, account lines) as the slips and invoices print it, on a field of
// one line that shrinks its font to fit its box. The settings screen lets a
// line hold line breaks, each of which starts a line of the field. The
// lowest of those boxes (3.5 mm) holds three lines at the smallest size a
// field shrinks to (3 points); a line of more lines would lose some there,
// so it prints on one line, its breaks as spaces, whole.

#include <string>
#include <string_view>

namespace orvane {

// The most lines a letterhead line keeps its breaks for.
inline constexpr int Shop_Line_Most_Lines = 3;

// The line as stored while it has at most Shop_Line_Most_Lines lines (a CR
// starts one, as it does in the field); otherwise its line breaks (CR LF,
// CR or LF) made spaces, as it prints (platform/text/cp932_print.h).
std::string Shop_Line_Text(std::string_view line);

}  // namespace orvane
