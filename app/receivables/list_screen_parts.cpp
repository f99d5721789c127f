#include "app/receivables/list_screen_parts.h"

#include <QLabel>
#include <QPushButton>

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

}  // namespace orvane
