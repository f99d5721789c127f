#include "platform/forms/message_box.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/message_fit.h"
#include "platform/forms/modal.h"
#include "platform/log/log.h"

namespace platform::forms {
namespace {

struct ButtonSpec {
    MsgResult result;
    const char* caption;
    QMessageBox::ButtonRole role;
};

// The captions of the Japanese system box.
std::vector<ButtonSpec> buttons_of(MsgButtons buttons) {
    const ButtonSpec ok{MsgResult::Ok, "OK", QMessageBox::AcceptRole};
    const ButtonSpec cancel{MsgResult::Cancel, "キャンセル", QMessageBox::RejectRole};
    const ButtonSpec abort{MsgResult::Abort, "中止(&A)", QMessageBox::RejectRole};
    const ButtonSpec retry{MsgResult::Retry, "再試行(&R)", QMessageBox::AcceptRole};
    const ButtonSpec ignore{MsgResult::Ignore, "無視(&I)", QMessageBox::AcceptRole};
    const ButtonSpec yes{MsgResult::Yes, "はい(&Y)", QMessageBox::YesRole};
    const ButtonSpec no{MsgResult::No, "いいえ(&N)", QMessageBox::NoRole};
    switch (buttons) {
    case MsgButtons::Ok: return {ok};
    case MsgButtons::OkCancel: return {ok, cancel};
    case MsgButtons::AbortRetryIgnore: return {abort, retry, ignore};
    case MsgButtons::YesNoCancel: return {yes, no, cancel};
    case MsgButtons::YesNo: return {yes, no};
    case MsgButtons::RetryCancel: return {retry, cancel};
    }
    return {ok};
}

// The button Escape and the close box stand for, if any.
std::optional<MsgResult> escape_answer(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok: return MsgResult::Ok;
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel:
    case MsgButtons::RetryCancel: return MsgResult::Cancel;
    case MsgButtons::AbortRetryIgnore:
    case MsgButtons::YesNo: return std::nullopt;
    }
    return std::nullopt;
}

QMessageBox::Icon qt_icon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

QString display_text(std::string_view text) {
    QString t = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// The widest Qt lets a message box be on a screen `room` wide: the whole
// width of a screen up to 1024 pixels, of a wider one 480 less, 1000 at
// most. A label made wider than its box would break its lines again.
int widest_box(const QRect& room) { return room.width() <= 1024 ? room.width() : std::min(room.width() - 480, 1000); }

// A box without an escape button cannot be closed by Escape or its close box:
// the user has to choose (Yes/No, Abort/Retry/Ignore). It opens on the
// screen of the window the shop works in, centred on it, and its text is
// laid out to fit that screen (message_fit.h).
class SystemBox : public QMessageBox {
public:
    SystemBox(Icon icon, const QString& title, const QString& text, bool closable)
        : QMessageBox(icon, title, text, QMessageBox::NoButton), closable_(closable) {
        // Placed here rather than by the dialog, which would take the
        // screen under the mouse pointer.
        if (QScreen* screen = message_screen(nullptr)) {
            setScreen(screen);
            move(screen->availableGeometry().topLeft());
        }
    }

protected:
    // The box has sized itself for its text by now, for its screen; it is
    // laid out again to fit, then centred on the screen wholly on it.
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        const QRect room = screen_room(this);
        // The window system's frame, or a title bar's worth while it has
        // not said yet.
        const QSize frame(frameGeometry().width() - width(), std::max(frameGeometry().height() - height(),
                                                                      style()->pixelMetric(QStyle::PM_TitleBarHeight)));
        fit_to(room, frame);
        // Centred by the frame the window system has said; kept on the room
        // with a title bar's worth, which it may add when it shows the box.
        const QSize framed = frameGeometry().size();
        const QPoint centred = room.center() - QPoint(framed.width() / 2, framed.height() / 2);
        move(keep_inside(QRect(centred, QSize(framed.width(), height() + frame.height())), room));
    }

    // A text its label had to break, or one that makes the box taller than
    // the room, is laid out again in lines of the label's width (whole items
    // of a list to a line) and in as many lines as the room holds; one that
    // would lose items or lines so is laid out in the widest box the room
    // takes first. The box then sizes itself for that text.
    void fit_to(const QRect& room, const QSize& frame) {
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (!label || (!label->wordWrap() && height() + frame.height() <= room.height())) return;
        // A few pixels to spare: the label measures a line a little wider
        // than its characters' advances, and must not break it again.
        constexpr int kSpare = 4;
        const int around = width() - label->width();
        const int text_height = room.height() - frame.height() - (height() - label->height());
        FittedText fitted = fit_text(text(), label->font(), {label->width() - kSpare, text_height});
        const int widest = std::min(room.width() - frame.width(), widest_box(room)) - around;
        const bool widen = fitted.shortened && widest > label->width();
        if (widen) {
            fitted = fit_text(text(), label->font(), {widest - kSpare, text_height});
            label->setMinimumWidth(widest);
        }
        if (fitted.shortened)
            platform::log::write("forms", "a message shortened to fit the screen, in full: " + text().toStdString());
        if (widen || fitted.text != text()) setText(fitted.text);
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (!closable_ && event->matches(QKeySequence::Cancel)) return;
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        if (!closable_ && !clickedButton()) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }

private:
    bool closable_;
};

// The button Enter chooses, counted from 0: the one asked for, where the box has it.
std::size_t default_index(MsgButtons buttons, int default_button) {
    return static_cast<std::size_t>(std::clamp(default_button, 1, static_cast<int>(buttons_of(buttons).size())) - 1);
}

std::string default_caption(MsgButtons buttons, int default_button) {
    return shown_caption(QString::fromUtf8(buttons_of(buttons)[default_index(buttons, default_button)].caption));
}

MsgResult show_box(const QString& title, const QString& text, MsgButtons buttons, MsgIcon icon, int default_button,
                   const DialogScript::Action& action) {
    ActivationKeeper keeper;
    const auto escape = escape_answer(buttons);
    SystemBox box(qt_icon(icon), title, text, escape.has_value());
    box.setTextFormat(Qt::PlainText);
    box.setObjectName(QStringLiteral("MessageBox"));
    std::vector<std::pair<QAbstractButton*, MsgResult>> made;
    const auto specs = buttons_of(buttons);
    for (const auto& spec : specs) {
        QPushButton* b = box.addButton(QString::fromUtf8(spec.caption), spec.role);
        made.emplace_back(b, spec.result);
    }
    box.setDefaultButton(static_cast<QPushButton*>(made[default_index(buttons, default_button)].first));
    for (const auto& [button, result] : made) {
        if (escape && result == *escape) box.setEscapeButton(button);
    }
    if (action) {
        QTimer::singleShot(0, &box, [&box, action] { action(box); });
        DialogScript::arm_watchdog(box);
    }
    box.exec();
    for (const auto& [button, result] : made) {
        if (box.clickedButton() == button) return result;
    }
    return closing_answer(buttons);
}

}  // namespace

MsgResult closing_answer(MsgButtons buttons) {
    if (auto e = escape_answer(buttons)) return *e;
    return buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::Abort;
}

MsgResult message_box(std::string_view text, MsgButtons buttons, std::string_view title, MsgIcon icon,
                      int default_button) {
    const QString body = display_text(text);
    QString caption = QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s\n%s\n", caption.toStdString().c_str(), body.toStdString().c_str());
        return closing_answer(buttons);
    }
    init_runtime();
    if (caption.isEmpty()) caption = QGuiApplication::applicationDisplayName();

    DialogScript::Action action;
    if (auto* script = DialogScript::active()) {
        const DialogScript::Step step = script->take(DialogKind::MessageBox, caption.toStdString(), body.toStdString(),
                                                     default_caption(buttons, default_button));
        if (step.answer) return *step.answer;
        if (!step.action) return closing_answer(buttons);
        action = step.action;
    }
    return show_box(caption, body, buttons, icon, default_button, action);
}

}  // namespace platform::forms
