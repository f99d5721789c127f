/*
 * Base of the relay screens: a frameless MDI child with a grey background and a fixed gothic font.
 * Subclasses add the dark-blue band from build_band and the black bar from build_bar, with picture
 * buttons in fixed slots. All geometry is in twips. Dum is a small edit field at the bottom left
 * that takes focus through focus_dum. Form_Activate puts this screen's caption on the main frame.
 */
#include "app/relay/relay_screen.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/core/screens/main_frame.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_names.h"
#include "platform/forms/fonts.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/twips.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

constexpr pf::OleColor Background = pf::rgb(224, 224, 224);
constexpr pf::OleColor Band = pf::rgb(0, 0, 128);

}  // namespace

Relay_Screen::Relay_Screen(const char* name, const char* frame_caption)
    : Screen(name, nullptr, Qt::FramelessWindowHint), frame_caption_(frame_caption) {
    set_mdi_child(true);
    setWindowTitle(QString::fromStdString(frame_caption_));
    setAutoFillBackground(true);
    pf::set_background(this, Background);
    setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 9));

    Dum = new QLineEdit(QStringLiteral("Text1"), this);
    pf::name_control(Dum, "Dum");
    // A 30-twip square in the bottom-left corner, where focus_dum places the focus.
    pf::set_geometry_twips(Dum, 0, Height_Twips - 30, 30, 30);
}

QLabel* Relay_Screen::build_band() {
    auto* band = new QLabel(this);
    pf::name_control(band, "Label2");
    band->setAutoFillBackground(true);
    pf::set_background(band, Band);
    pf::set_geometry_twips(band, 0, 0, Width_Twips, Band_Height);
    // lower puts the band beneath its sibling widgets, so controls laid over it stay visible.
    band->lower();
    return band;
}

QWidget* Relay_Screen::build_bar() {
    auto* bar = new QLabel(this);
    pf::name_control(bar, "Frame1");
    bar->setAutoFillBackground(true);
    pf::set_background(bar, pf::rgb(0, 0, 0));
    pf::set_geometry_twips(bar, 0, Bar_Top, Width_Twips, Height_Twips - Bar_Top);
    return bar;
}

QPushButton* Relay_Screen::bar_button(QWidget* bar, const char* name, const char* caption, int slot) {
    auto* b = new pf::PictureButton(QString::fromUtf8(caption), bar);
    pf::name_control(b, name);
    // Slots are 1260 twips apart, with 1200-wide buttons and a 60-twip gap: slot 0 starts at 60,
    // slot 2 at 2580. The height is the bar's less 30 twips at the top and at the bottom.
    pf::set_geometry_twips(b, 60 + slot * 1260, 30, 1200, Height_Twips - Bar_Top - 60);
    // An empty caption gives a disabled button that still holds its slot.
    if (!*caption) b->setEnabled(false);
    return b;
}

QPushButton* Relay_Screen::button(const char* name, const char* caption, int left, int top, int width, int height) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    pf::name_control(b, name);
    pf::set_geometry_twips(b, left, top, width, height);
    return b;
}

void Relay_Screen::focus_dum() { Dum->setFocus(); }

// Full width, 490 twips from the top.
void Relay_Screen::place() { set_window_twips(0, 490, Width_Twips, Height_Twips); }

void Relay_Screen::Form_Activate() {
    // Loaded can return null; the title is then left unchanged.
    if (Main_Frame* frame = Main_Frame::Loaded()) frame->setWindowTitle(QString::fromStdString(frame_caption_));
}

}  // namespace orvane
