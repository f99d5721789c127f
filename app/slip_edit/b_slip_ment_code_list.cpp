// The correction screen's code list: the side panel's grid that a code
// field fills with its master's codes when it gets the focus. The field
// keeps the focus and hands its keys to the list (Up and Down move the
// highlighted row, Enter picks it, digits, Backspace and Delete jump to the
// first code beginning with what the field will hold); a pick writes the
// code into the field and starts what the field does with it.

#include <QLabel>

#include "app/core/messages/ignore_failure.h"
#include "app/core/records/screen_state.h"
#include "app/core/screens/code_list.h"
#include "app/slip_edit/b_slip_ment.h"
#include "platform/forms/control_text.h"

namespace orvane {

namespace pf = platform::forms;

void B_Slip_Ment::connect_code_list() {
    code_list_->After_Pick = [this](QWidget* field, const std::string& name) { Code_List_Picked(field, name); };
    // The goods code has no key handling of its list.
    std::vector<In_Numeric*> fields = {In_HINSHU, In_YOTO, In_KSHOHO, In_SKHOHO, In_KZHOHO, In_SIME, In_JTANI};
    for (std::size_t j = 0; j < Rows; ++j) fields.insert(fields.end(), {In_TANI[j], In_KZKBN[j]});
    for (In_Numeric* field : fields)
        connect(field, &In_Numeric::KeyDown, this,
                [this](int& key, int& shift) { Ignore_Failure([&] { code_list_->Code_Key_Down(key, shift); }); });
}

void B_Slip_Ment::Code_List_Picked(QWidget* field, const std::string& name) {
    auto show_name = [&] {
        if (QWidget* label = Active_Code_Label.data()) pf::set_control_text(label, name);
    };
    if (field == In_KSHOHO) {
        Kshoho_Change();
    } else if (field == In_HINSHU || field == In_YOTO) {
        show_name();
        Hinmei_Set();
    } else if (const int j = Index_In(In_SHCD, field); j >= 0) {
        changed_.set(In_SHCD[0]);
        In_SHCD_LostFocus(j);
    } else if (const int k = Index_In(In_KZKBN, field); k >= 0) {
        changed_.set(In_KZKBN[0]);
        In_KZKBN_LostFocus(k);
    } else {
        show_name();
    }
}

}  // namespace orvane
