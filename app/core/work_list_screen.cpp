/*
 * Builds the shared parts of the work-list screens on List_Frame, placing each in twips. The
 * constructor sets the optional grey background and the screen font. Each build_ step then adds
 * one part as a child of the screen. build_grid uses vaSpread1_ right after make_grid and hooks
 * its fill handler to Row_Color. build_bar fills B_ with the five buttons, and build_data_control
 * places Data1_ on the bar after make_data_control.
 */
#include "app/core/work_list_screen.h"

#include <QFrame>
#include <QLabel>

#include "platform/forms/colors.h"
#include "platform/forms/control_names.h"
#include "platform/forms/fonts.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_column.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/twips.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

constexpr pf::OleColor Background = 0x00E0E0E0;
constexpr pf::OleColor Band = 0x00800000;
constexpr pf::OleColor White = 0x00FFFFFF;
constexpr pf::OleColor Black = 0x00000000;
// The band and the bar reach past the window's right edge, as drawn.
constexpr int Band_Width = 15405;
constexpr int Band_Height = 735;
constexpr int Bar_Width = 15195;

// The size is passed explicitly, so the view need not end in a null character.
QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

Work_List_Screen::Work_List_Screen(const char* name, const char* frame_caption, bool grey_background)
    : List_Frame(name, frame_caption) {
    if (grey_background) {
        setAutoFillBackground(true);
        pf::set_background(this, Background);
    }
    setFont(pf::screen_font(QStringLiteral("ＭＳ 明朝"), 11.25));
}

void Work_List_Screen::build_band(const char* caption_name) {
    auto* band = new QLabel(this);
    pf::name_control(band, "Label2(1)");
    band->setAutoFillBackground(true);
    pf::set_background(band, Band);
    pf::set_geometry_twips(band, 0, 0, Band_Width, Band_Height);

    auto* caption = new QLabel(QStringLiteral("検索条件"), this);
    pf::name_control(caption, caption_name);
    pf::set_foreground(caption, White);
    caption->setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 9, true));
    pf::set_geometry_twips(caption, 60, 60, 1200, 225);
}

void Work_List_Screen::build_grid(int width, int height, std::vector<pf::GridColumn> columns) {
    make_grid();
    pf::set_geometry_twips(vaSpread1_, 60, 720, width, height);
    vaSpread1_->setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 9));
    vaSpread1_->Set_Columns(std::move(columns));
    // The column is ignored; the screen colours the whole row as it is filled.
    vaSpread1_->Set_Data_Fill_Handler([this](int /*col*/, int row) { Row_Color(row); });
}

QFrame* Work_List_Screen::build_bar(const char* name, int height, const std::array<Bar_Button, 5>& buttons) {
    auto* bar = new QFrame(this);
    pf::name_control(bar, name);
    bar->setAutoFillBackground(true);
    pf::set_background(bar, Black);
    pf::set_geometry_twips(bar, 0, Bar_Top, Bar_Width, height);
    // B_ and buttons both hold five entries, so one index serves both; each button is named B1 to
    // B5 by its place.
    for (std::size_t i = 0; i < B_.size(); ++i) {
        B_[i] = new pf::PictureButton(qtext(buttons[i].caption), bar);
        pf::name_control(B_[i], "B" + std::to_string(i + 1));
        B_[i]->setFont(pf::screen_font(QStringLiteral("ＭＳ Ｐゴシック"), 9));
        // tip must point to a string; an empty one leaves the button without a tooltip.
        if (*buttons[i].tip) B_[i]->setToolTip(qtext(buttons[i].tip));
        pf::set_geometry_twips(B_[i], buttons[i].left, 15, Button_Step, 360);
    }
    return bar;
}

void Work_List_Screen::build_data_control() {
    make_data_control();
    pf::set_geometry_twips(Data1_, 12750, Bar_Top, 2415, 390);
    // Raising it keeps a bar built earlier at the same height from covering it.
    Data1_->raise();
}

}  // namespace orvane
