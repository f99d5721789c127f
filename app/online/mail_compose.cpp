/*
 * The compose window's constructor shows sender and recipient read-only, with subject and body
 * editable, and wires send, cancel and Escape. Send_Click builds the outgoing mail with Message()
 * and sets the caller's flag only after send_mail returns. Mail_Compose_Show keeps that flag on
 * its own stack, runs the window modally and returns the flag afterwards. Messages carry CR LF
 * line breaks, while the editor holds LF.
 */
#include "app/online/mail_compose.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTextCursor>
#include <QVBoxLayout>
#include <string>

#include "app/core/messages/dialogs.h"
#include "app/online/ftp_error_report.h"
#include "app/online/program_mail.h"
#include "platform/forms/fonts.h"

namespace orvane {

namespace net = platform::net;
namespace pf = platform::forms;

namespace {

// CR LF pairs become LF for the editor, which holds LF line breaks.
QString qtext(const std::string& text) {
    QString t = QString::fromStdString(text);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

// Normalising to LF before expanding keeps existing CR LF pairs from becoming CR CR LF:
// "a\r\nb\nc" becomes "a\r\nb\r\nc".
std::string crlf_text(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return t.toStdString();
}

// An empty name, or one equal to the address, shows the bare address; otherwise "name <address>".
QString shown_address(const std::string& name, const std::string& address) {
    return name.empty() || name == address ? QString::fromStdString(address)
                                           : QString::fromStdString(name + " <" + address + ">");
}

QLineEdit* read_only_line(QWidget* parent, const char* name, const QString& text) {
    auto* line = new QLineEdit(text, parent);
    pf::name_control(line, name);
    line->setReadOnly(true);
    // NoFocus takes these lines out of the tab order, so Tab moves only between the subject, the
    // body and the buttons.
    line->setFocusPolicy(Qt::NoFocus);
    return line;
}

}  // namespace

// `sent` is held by reference, so the flag must outlive the window; Mail_Compose_Show keeps it as
// a local that it reads after the modal run.
Mail_Compose::Mail_Compose(net::MailAccount account, const net::MailMessage& message, bool& sent)
    : Screen("Mail_Compose", nullptr, Qt::Dialog), account_(std::move(account)), message_(message), sent_(sent) {
    setWindowTitle(QStringLiteral("メッセージの作成"));
    setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 10.5));
    resize(640, 480);

    auto* fields = new QGridLayout;
    const QString labels[] = {QStringLiteral("差出人"), QStringLiteral("宛先"), QStringLiteral("件名")};
    for (int row = 0; row < 3; ++row) fields->addWidget(new QLabel(labels[row], this), row, 0);
    fields->addWidget(read_only_line(this, "From_Text", shown_address(account_.from_name, account_.from_address)), 0,
                      1);
    fields->addWidget(read_only_line(this, "To_Text", shown_address(message.to_name, message.to_address)), 1, 1);
    Subject_Text = new QLineEdit(QString::fromStdString(message.subject), this);
    pf::name_control(Subject_Text, "Subject_Text");
    fields->addWidget(Subject_Text, 2, 1);

    Body_Text = new QPlainTextEdit(qtext(message.body), this);
    pf::name_control(Body_Text, "Body_Text");
    Body_Text->moveCursor(QTextCursor::End);  // the question goes below the filled-in lines

    Send_Button = new QPushButton(QStringLiteral("送信"), this);
    pf::name_control(Send_Button, "Send_Button");
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    pf::name_control(cancel, "Cancel_Button");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Send_Button);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(Body_Text, 1);
    layout->addLayout(buttons);

    connect(Send_Button, &QPushButton::clicked, this, [this] { Send_Click(); });
    connect(cancel, &QPushButton::clicked, this, [this] { unload(); });
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, [this] { unload(); });
    Body_Text->setFocus();
}

net::MailMessage Mail_Compose::Message() const {
    // Starting from the stored copy passes the addresses and other fields through unchanged; only
    // the subject and body come from the controls.
    net::MailMessage message = message_;
    message.subject = Subject_Text->text().toStdString();
    message.body = crlf_text(Body_Text->toPlainText());
    return message;
}

void Mail_Compose::Send_Click() {
    // Disabling the window keeps a second click from starting another send while this one runs;
    // Hourglass(0) ends the wait on both paths.
    setEnabled(false);
    Hourglass(-1);
    try {
        net::send_mail(account_, Message());
        Hourglass(0);
        // The flag is set before unload, so the caller sees it even though the window goes away.
        sent_ = true;
        unload();
        return;
    } catch (const net::MailError& e) {
        Hourglass(0);
        // The window is enabled again and keeps its text, so the mail can be sent again or
        // cancelled.
        setEnabled(true);
        Log_Mail_Failure("Mail_Compose", e);
        std::string text = "メッセージの送信に失敗しました。\r\n" + Shown_Description(e.number(), e.what());
        Err_Dialog_Show(text, Send_Button, Place_Above_Right_Aligned);
    }
}

bool Mail_Compose_Show(const net::MailAccount& account, const net::MailMessage& message) {
    bool sent = false;
    // The QPointer becomes null if the window is destroyed during the modal run; the check below
    // depends on that.
    QPointer<Mail_Compose> window = new Mail_Compose(account, message, sent);
    window->show_modal();
    // Whatever ended the modal run, a window still loaded is unloaded here, so none is left
    // behind.
    if (window && !window->is_unloaded()) window->unload();
    return sent;
}

}  // namespace orvane
