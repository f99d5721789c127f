#pragma once
// The program's own question dialog and error balloon, placed beside the
// window the caller names; the fatal-error report; the hourglass.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <string>
#include <string_view>

class QWidget;

namespace orvane {

// Placement flags of both dialogs. Callers set exactly one of Place_Left and
// Place_Right and exactly one of Place_Top and Place_Bottom.
inline constexpr std::int32_t Place_Beside = 1;  // horizontally outside the target
inline constexpr std::int32_t Place_Left = 2;
inline constexpr std::int32_t Place_Right = 4;
inline constexpr std::int32_t Place_Outside = 8;  // vertically outside (above or below)
inline constexpr std::int32_t Place_Top = 16;
inline constexpr std::int32_t Place_Bottom = 32;
// The values in use.
inline constexpr std::int32_t Place_Above_Left_Aligned = 26;  // the usual one
inline constexpr std::int32_t Place_Above_Right_Aligned = 28;
inline constexpr std::int32_t Place_Below_Left_Aligned = 42;
inline constexpr std::int32_t Place_Below_Right_Aligned = 44;
inline constexpr std::int32_t Place_Right_Of_Top_Aligned = 21;
inline constexpr std::int32_t Place_Left_Of_Bottom_Aligned = 35;

// The button chosen in the last question dialog (1, 2 or 3).
extern std::int16_t Msg_Dialog_Result;

// Asks with up to three buttons (an empty caption hides its button) and
// returns 1, 2 or 3 for the button chosen; 3 also when the dialog was closed
// otherwise (Escape). `title` becomes the window's caption, which the
// borderless window does not display. The focus starts on button
// `default_button` (1 to 3), which Enter then chooses: a question whose
// first answer cannot be taken back names its second. The message is laid
// out to fit the screen (platform/forms/message_fit.h) and the dialog is
// kept on it.
std::int16_t Msg_Dialog_Show(std::string_view title, std::string_view message, QWidget* target, std::int32_t flags,
                             std::string_view caption1, std::string_view caption2 = {}, std::string_view caption3 = {},
                             int default_button = 1);

// Shows the error balloon with the message wrapped at 40 characters a line
// (and fitted to the screen, where it would not be on it); returns when it
// is closed. `message` comes back in its wrapped form.
void Err_Dialog_Show(std::string& message, QWidget* target, std::int32_t flags);

// The balloon's wrapping: every CR and LF removed, then CR LF after each 40 characters (full and half width count
// one each), or up to 20 earlier where the 40th would split a word or path component ("DATA.mdb") in two.
std::string Err_Message_Wrap(std::string_view message);

// Where a dialog of `dialog` size goes for a target rectangle and flags
// (screen pixels; edges exclusive on the right and bottom). A dialog shown
// without a target is placed from the empty rectangle at the top-left
// corner of the screen the shop works on. The dialog shown is then moved as
// little as keeps it wholly on its target's screen.
QPoint Dialog_Position(const QRect& target, const QSize& dialog, std::int32_t flags);

// The target's rectangle on the screen (empty when there is no target).
QRect Target_Rect(const QWidget* target);

// The fatal-error report: shows the text of the error being handled (the exception in flight, if any, as its
// Japanese description, the detail logged) and the place name under the title "障害報告",
// writes it to stderr as well, and ends the process at once with exit
// status 1: no further code of the caller, no unload handling, no shut-down.
[[noreturn]] void Fatal_Error(std::string_view place);
[[noreturn]] void Fatal_Error(std::string_view place, std::string_view error_text);

// The report's text.
std::string Fatal_Error_Text(std::string_view error_text, std::string_view place);

// -1 switches the hourglass on, any other value back to the normal pointer;
// then pending window events are processed.
void Hourglass(std::int16_t on);

}  // namespace orvane
