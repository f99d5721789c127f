#pragma once
// The program's own window for writing a mail, where a mail program's
// compose window would open: sender, recipient, subject and text filled in
// by the caller, subject and text editable. "送信" sends through the mail
// account and closes the window; a send that fails is shown beside the
// button and the window stays open with what was written, to try again or
// to cancel. "キャンセル", Escape or closing the window discards the mail.

#include "platform/forms/screen.h"
#include "platform/net/mail.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orvane {

class Mail_Compose : public platform::forms::Screen {
public:
    // `sent` becomes true once the mail has gone.
    Mail_Compose(platform::net::MailAccount account, const platform::net::MailMessage& message, bool& sent);

    // The message as the window holds it (line breaks CR LF).
    platform::net::MailMessage Message() const;

private:
    void Send_Click();

    platform::net::MailAccount account_;
    platform::net::MailMessage message_;
    bool& sent_;
    QLineEdit* Subject_Text = nullptr;
    QPlainTextEdit* Body_Text = nullptr;
    QPushButton* Send_Button = nullptr;
};

// Shows the window modally; true when the mail was sent.
bool Mail_Compose_Show(const platform::net::MailAccount& account, const platform::net::MailMessage& message);

}  // namespace orvane
