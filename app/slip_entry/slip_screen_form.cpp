/*
 * Sets up the part both slip screens share: a frameless MDI child with a grey window, the screen
 * font and an emptied line array. It also gathers the orderer's term controls into one block for
 * the customer's fill and visibility routines.
 */
#include "app/slip_entry/slip_screen_form.h"

#include "app/core/screens/code_list.h"
#include "platform/forms/colors.h"
#include "platform/forms/fonts.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

constexpr pf::OleColor Screen_Grey = pf::rgb(224, 224, 224);

}  // namespace

Slip_Screen_Form::Slip_Screen_Form(std::string_view name, const Goods_Frame_Layout& goods)
    : Screen(name, nullptr, Qt::FramelessWindowHint), goods_layout_(goods) {
    set_mdi_child(true);
    // The screen's grey is its window colour only: the fields on it keep
    // their white.
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, pf::to_qcolor(Screen_Grey));
    setPalette(grey);
    setFont(pf::screen_font(QStringLiteral("ＭＳ 明朝"), 11.25));
    Meisai_Reset(meisai_lines_);
}

Slip_Screen_Form::~Slip_Screen_Form() = default;

Customer_Terms_Block Slip_Screen_Form::Terms_Block() const {
    // The block holds the pointers as they are at the call, so before the controls are built every
    // entry is null.
    return {In_CNCD, In_KSHOHO, L_KSHOHO, C_SKHOHO, In_SKHOHO, L_SKHOHO, In_KZHOHO, L_KZHOHO, C_SIME, In_SIME, L_SIME};
}

}  // namespace orvane
