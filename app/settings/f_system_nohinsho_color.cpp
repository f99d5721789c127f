/*
 * Builds the fixed-size colour picker dialog and ties its swatches to the shared pattern state.
 * The constructor lays out a heading, a five-by-two grid of Click_Label swatches painted through
 * Label_Paint, and a black bottom bar holding EXIT. Each swatch keeps its own colour code.
 * Form_Load centres the dialog and letters every swatch with the title of the kind of copy that
 * pColor_Select points at. A swatch click writes its code into that copy's PR_COLOR and unloads
 * the dialog, so pColor_Select must be set before the picker is shown.
 */
#include "app/settings/f_system_nohinsho_color.h"

#include <QLabel>

#include "app/core/records/system_records.h"
#include "app/masters/center_on_owner.h"
#include "app/settings/label_paint.h"
#include "app/settings/layout_patterns.h"
#include "platform/forms/fonts.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/twips.h"
#include "platform/log/log.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

constexpr int Swatch_Width = 2535, Swatch_Height = 375;
constexpr int Margin = 180, Column_Gap = 240, Row_Gap = 120, Heading_Height = 360;
constexpr int Swatches_Top = Margin + Heading_Height;
// The bar starts 60 twips below the five swatch rows: 540 + 5 × (375 + 120) + 60 = 3075. That
// makes the dialog 3075 + 480 = 3555 twips high.
constexpr int Bar_Top = Swatches_Top + 5 * (Swatch_Height + Row_Gap) + 60, Bar_Height = 480;
// Two margins, two swatch columns and one gap: 360 + 5070 + 240 = 5670 twips wide.
constexpr int Width = 2 * Margin + 2 * Swatch_Width + Column_Gap;
constexpr pf::OleColor White = 0xFFFFFF;

}  // namespace

F_System_Nohinsho_Color::F_System_Nohinsho_Color(QWidget* owner)
    : Screen("F_System_Nohinsho_Color", owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral(" 納品書の色指定"));
    pf::resize_twips(this, Width, Bar_Top + Bar_Height);
    // Freezes the size just computed so the twip layout cannot be stretched.
    setFixedSize(size());
    setAutoFillBackground(true);
    pf::set_background(this, pf::rgb(224, 224, 224));
    setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 9));

    auto* heading = new QLabel(QStringLiteral("色系統"), this);
    pf::set_geometry_twips(heading, Margin, Margin, 2000, Heading_Height - 60);

    for (int colour = 1; colour <= 5; ++colour)
        for (int style = 1; style <= 2; ++style) {
            // The tens digit is the colour row and the units digit the style column, so row 3,
            // style 2 gives 32. The control name carries this code, and Form_Load later finds the
            // control by its S_Color( prefix.
            const int code = colour * 10 + style;
            auto* swatch = new Click_Label(this);
            pf::name_control(swatch, "S_Color", code);
            swatch->setAlignment(Qt::AlignCenter);
            swatch->setFont(pf::screen_font(QStringLiteral("ＭＳ 明朝"), 15.75, true));
            swatch->setCursor(Qt::PointingHandCursor);
            // The optional is always set here, because every code the two loops produce has a
            // colour from 1 to 5 and a style of 1 or 2.
            const pf::OleColor value = *Pattern_Color_Value(code);
            // Style 1 paints the colour as the background under white text. Style 2 puts the text
            // and a one-pixel border in the colour on a white ground.
            if (style == 1)
                Label_Paint(swatch, value, White);
            else
                Label_Paint(swatch, White, value, value);
            // The style picks the column and the colour picks the row. Code 32 sits at x = 180 +
            // 2535 + 240 = 2955 and y = 540 + 2 × 495 = 1530.
            pf::set_geometry_twips(swatch, Margin + (style - 1) * (Swatch_Width + Column_Gap),
                                   Swatches_Top + (colour - 1) * (Swatch_Height + Row_Gap), Swatch_Width,
                                   Swatch_Height);
            // The code is captured by value so each swatch reports its own code.
            swatch->Set_Click([this, code] { S_Color_Click(code); });
        }

    auto* bar = new QLabel(this);
    bar->setAutoFillBackground(true);
    pf::set_background(bar, pf::rgb(0, 0, 0));
    pf::set_geometry_twips(bar, 0, Bar_Top, Width, Bar_Height);
    auto* exit = new pf::PictureButton(QStringLiteral("戻る"), this);
    pf::name_control(exit, "EXIT");
    pf::set_geometry_twips(exit, Width - 1200 - 60, Bar_Top + 45, 1200, Bar_Height - 90);
    connect(exit, &QPushButton::clicked, this, [this] { unload(); });
}

// Every swatch is lettered with the title of the copy's kind.
void F_System_Nohinsho_Color::Form_Load() {
    Center_On_Owner(this);
    // A selection outside 1..size leaves the swatches unlettered and is only logged.
    if (pColor_Select < 1 || pColor_Select > static_cast<int>(Pattern_Rows.size())) {
        platform::log::write("F_System_Nohinsho_Color", "no copy " + std::to_string(pColor_Select) + " to colour");
        return;
    }
    const int kind = Pattern_Rows[static_cast<std::size_t>(pColor_Select - 1)].DENSHU;
    // A kind outside Denshu_Title gives an empty title instead of an out-of-range read.
    const QString title = kind >= 0 && kind < static_cast<int>(Denshu_Title.size())
                              ? QString::fromStdString(Denshu_Title[static_cast<std::size_t>(kind)])
                              : QString();
    for (QLabel* swatch : findChildren<QLabel*>())
        if (swatch->objectName().startsWith(QStringLiteral("S_Color("))) swatch->setText(title);
}

void F_System_Nohinsho_Color::S_Color_Click(int code) {
    // An out-of-range selection changes nothing, but the picker still closes.
    if (pColor_Select >= 1 && pColor_Select <= static_cast<int>(Pattern_Rows.size()))
        Pattern_Rows[static_cast<std::size_t>(pColor_Select - 1)].PR_COLOR = code;
    unload();
}

void F_System_Nohinsho_Color_Show(QWidget* owner) { (new F_System_Nohinsho_Color(owner))->show_modal(); }

}  // namespace orvane
