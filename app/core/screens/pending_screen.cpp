/*
 * Placeholder MDI child for a menu entry with no real screen. It uses the missing screen's name,
 * so the lookups and unloads by name in the menu routines treat it like the real screen, and it
 * shows the caption in a centred message.
 */
#include "app/core/screens/pending_screen.h"

#include <QLabel>
#include <QVBoxLayout>
#include <string>

#include "platform/forms/colors.h"
#include "platform/forms/fonts.h"

namespace orvane {
namespace pf = platform::forms;

namespace {

// The explicit length matters because a string_view need not end in a null byte.
QString qtext(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

std::string Pending_Screen_Text(std::string_view caption) {
    return "「" + std::string(caption) + "」の画面は、まだ用意されていません。";
}

Pending_Screen::Pending_Screen(std::string_view screen_name, std::string_view caption)
    : Screen(screen_name, nullptr, Qt::FramelessWindowHint) {
    set_mdi_child(true);
    setWindowTitle(qtext(caption));
    setAutoFillBackground(true);
    pf::set_background(this, pf::rgb(224, 224, 224));

    // The label is parented to the screen, so it goes when the screen does.
    auto* message = new QLabel(qtext(Pending_Screen_Text(caption)), this);
    pf::name_control(message, "Message");
    message->setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 12, true));
    message->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message);

    // Below the menu bar, where the business screens stand.
    set_window_twips(0, 490, 15175, 9000);
}

void Pending_Screen_Show(std::string_view screen_name, std::string_view caption) {
    (new Pending_Screen(screen_name, caption))->show_modeless();
}

}  // namespace orvane
