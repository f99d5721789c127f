#pragma once
// The inquiry mail of the settings screen's button S4: a new mail to the
// maker's support desk with the shop's member code, the version and the
// installation date filled in, written and sent by the user in the
// program's compose window.

class QWidget;

namespace orvane {

// The click on S4 of the settings screen `screen`. While the window is open
// the screen's notice says that the screen waits for the mail. Closing the
// window without sending shows nothing; any other failure (no mail account
// set up) shows "メッセージの送信に失敗しました。" and its description above S4.
void Inquiry_Mail(QWidget& screen);

}  // namespace orvane
