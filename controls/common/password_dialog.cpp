/*
 * Builds a modal password dialog from a 9-point copy of the application font. Its control
 * rectangles are given in dialog units and turned into pixels by ToPixels. The constructor centres
 * it on the owner's screen, or on the primary one. Each DoModal call resets the message and the
 * edit before showing it. accept and reject store the password and the dialog's position for the
 * next showing.
 */
#include "controls/common/password_dialog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "engine/base/engine_strings.h"
#include "engine/base/message_box.h"

namespace fv {
namespace {

// Passes the length explicitly, so the engine string needs no terminating null.
QString EngineText(std::uint32_t id) {
    const std::string_view text = LoadEngineString(id);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Size of the whole dialog in dialog units.
constexpr int kWidthUnits = 170;
constexpr int kHeightUnits = 70;
constexpr int kFontPoints = 9;

}  // namespace

CPasswordDialog::CPasswordDialog(QWidget* owner) : QDialog(owner) {
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(EngineText(kMsgPasswordTitle));
    QFont dialog_font = QApplication::font();
    dialog_font.setPointSize(kFontPoints);
    setFont(dialog_font);
    // The dialog units of the font: the average width of the Latin letters
    // and the height of a line.
    const QFontMetrics metrics(dialog_font);
    const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // Rounds the average advance of the 52 letters: an advance of 364 gives 364/26 = 14, then
    // (14+1)/2 = 7.
    base_x_ = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
    base_y_ = metrics.height();

    message_ = new QLabel(this);
    message_->setObjectName(kMessage);
    message_->setGeometry(ToPixels(7, 7, 163, 19));
    auto* ok = new QPushButton(EngineText(kMsgPasswordOk), this);
    ok->setObjectName(kOk);
    ok->setGeometry(ToPixels(49, 45, 99, 59));
    ok->setDefault(true);
    auto* cancel = new QPushButton(EngineText(kMsgPasswordCancel), this);
    cancel->setObjectName(kCancel);
    cancel->setGeometry(ToPixels(104, 45, 154, 59));
    auto* label = new QLabel(EngineText(kMsgPasswordLabel), this);
    label->setObjectName(kLabel);
    label->setGeometry(ToPixels(7, 27, 44, 38));
    edit_ = new QLineEdit(this);
    edit_->setObjectName(kPassword);
    edit_->setEchoMode(QLineEdit::Password);
    edit_->setGeometry(ToPixels(49, 23, 160, 38));
    label->setBuddy(edit_);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The rectangle from 0 to x(170)-1 has width x(170), so with base_x_ 7 the dialog is
    // (1190+2)/4 = 298 pixels wide.
    setFixedSize(ToPixels(0, 0, kWidthUnits, kHeightUnits).size());
    // If there is no screen at all, position_ stays at its default (0, 0).
    const QScreen* screen =
        owner != nullptr && owner->screen() != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        const QRect desktop = screen->geometry();
        position_ =
            QPoint(desktop.x() + (desktop.width() - width()) / 2, desktop.y() + (desktop.height() - height()) / 2);
    }
}

QRect CPasswordDialog::ToPixels(int left, int top, int right, int bottom) const {
    // Both conversions round to nearest: a quarter of base_x_ per unit across, an eighth of
    // base_y_ per unit down.
    const auto x = [this](int units) { return (units * base_x_ + 2) / 4; };
    const auto y = [this](int units) { return (units * base_y_ + 4) / 8; };
    // QRect's bottom-right corner is inclusive, so subtracting 1 makes the width exactly x(right)
    // - x(left).
    return QRect(QPoint(x(left), y(top)), QPoint(x(right) - 1, y(bottom) - 1));
}

int CPasswordDialog::DoModal() {
    // The first showing has an empty message; every later one shows the error text.
    message_->setText(shown_before_ ? EngineText(kMsgPasswordError) : QString());
    shown_before_ = true;
    // The last accepted password is pre-filled and selected, so typing replaces it; after a cancel
    // it is empty.
    edit_->setText(QString::fromStdString(password_));
    edit_->selectAll();
    edit_->setFocus();
    move(position_);
    return exec() == QDialog::Accepted ? kIdOk : kIdCancel;
}

void CPasswordDialog::accept() {
    password_ = edit_->text().toStdString();
    // Remembered so that the next DoModal moves the dialog back to where the user left it.
    position_ = pos();
    QDialog::accept();
}

void CPasswordDialog::reject() {
    // Cleared so that GetPassword returns an empty string after a cancel.
    password_.clear();
    position_ = pos();
    QDialog::reject();
}

}  // namespace fv
