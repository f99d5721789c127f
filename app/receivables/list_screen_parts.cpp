/*
 * Adds the pieces shared by the payment and slip list screens onto a screen widget, each parented
 * to the screen and placed in twips through the platform form helpers. The rows choice builds a
 * blue frame that holds three radio buttons in one exclusive group. The date box lays a framed
 * white label under three numeric parts the caller already made and puts slashes between them.
 */
#include "app/receivables/list_screen_parts.h"

#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

#include "app/core/screens/in_numeric.h"

#include "platform/forms/colors.h"
#include "platform/forms/control_names.h"
#include "platform/forms/fonts.h"
#include "platform/forms/twips.h"

namespace orvane {

namespace pf = platform::forms;

namespace {
// Where the list-screen frame puts its bottom bar (twips).
constexpr int kBarTop = 9600;
}  // namespace

void Band_Caption_Above_Filters(QWidget* screen) {
    // Without a control named Label1 the screen is left as it is.
    if (QWidget* caption = pf::find_control(screen, "Label1")) pf::set_geometry_twips(caption, 120, 15, 1200, 225);
}

QPushButton* Switch_Button(QWidget* screen, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), screen);
    pf::name_control(b, "B6");
    b->setFont(pf::screen_font(QStringLiteral("ＭＳ Ｐゴシック"), 9, true));
    pf::set_geometry_twips(b, 13860, 60, 1245, 600);
    return b;
}

void Row_Color_Legend(QWidget* screen, const char* text, int left) {
    auto* legend = new QLabel(QString::fromUtf8(text), screen);
    pf::name_control(legend, "Label3");
    pf::set_foreground(legend, 0x00FFFFFF);
    legend->setFont(pf::screen_font(QStringLiteral("ＭＳ 明朝"), 9.75));
    pf::set_geometry_twips(legend, left, kBarTop + 90, 5400, 240);
}

QButtonGroup* Rows_Choice(QWidget* screen, int left, int top) {
    auto* frame = new QFrame(screen);
    frame->setAutoFillBackground(true);
    pf::set_background(frame, pf::rgb(0, 0, 128));
    pf::set_geometry_twips(frame, left, top, 3735, 240);
    auto* group = new QButtonGroup(screen);
    const char* captions[] = {"現在分", "過去分", "全て"};
    const char* tips[] = {"[現在分]は未請求で修正可能な一覧です。", "[過去分]は請求済みで修正不可能な一覧です。",
                          "[全て]は文字通りすべての一覧です。"};
    // Options sit 1230 twips apart starting at 30, so their lefts are 30, 1260 and 2490; each is
    // 1155 wide, leaving 75 twips between them.
    for (int i = 0; i < 3; ++i) {
        auto* option = new QRadioButton(QString::fromUtf8(captions[i]), frame);
        pf::name_control(option, "In_Rd", i);
        pf::set_foreground(option, 0x00FFFFFF);
        // White captions, but the round marks white with a black dot as
        // anywhere else: on the band's blue they would not be seen.
        QPalette mark = option->palette();
        mark.setColor(QPalette::Base, Qt::white);
        mark.setColor(QPalette::Text, Qt::black);
        option->setPalette(mark);
        option->setToolTip(QString::fromUtf8(tips[i]));
        pf::set_geometry_twips(option, 30 + i * 1230, 0, 1155, 240);
        // The id is the option's index, so the group's checked id reads 0, 1 or 2.
        group->addButton(option, i);
    }
    group->button(0)->setChecked(true);
    return group;
}

void Date_Filter_Box(QWidget* screen, const std::array<In_Numeric*, 3>& parts, int left, int top, int height) {
    auto* box = new QLabel(screen);
    box->setFrameShape(QFrame::Box);
    box->setAutoFillBackground(true);
    pf::set_background(box, 0x00FFFFFF);
    pf::set_geometry_twips(box, left, top, 1185, height);
    // Under the parts, which the screen made before it, and over the band.
    box->stackUnder(parts[0]);
    for (int i = 0; i < 3; ++i) {
        In_Numeric* part = parts[static_cast<std::size_t>(i)];
        part->Set_BorderStyle(0);
        // Parts start 390 twips apart at left + 30, 420 and 810, each 285 wide, so the last one
        // ends at left + 1095, inside the 1185-wide box.
        pf::set_geometry_twips(part, left + 30 + i * 390, top + 30, 285, height - 60);
    }
    for (int i = 0; i < 2; ++i) {
        auto* slash = new QLabel(QStringLiteral("/"), screen);
        slash->setAlignment(Qt::AlignCenter);
        // Each slash fills the gap between two parts: the first spans left + 315 to left + 420,
        // from the end of the year part to the start of the month part.
        pf::set_geometry_twips(slash, left + 315 + i * 390, top + 30, 105, height - 60);
    }
}

}  // namespace orvane
