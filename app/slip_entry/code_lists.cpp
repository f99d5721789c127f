// The code lists of the slip screen's code fields: a code field that gets
// the focus shows its master's codes in the side panel's list, the list
// follows what is typed into the field, Up and Down move its highlighted
// row, and Enter or a pick writes the highlighted code into the field and
// starts the field's follow-up. Also the name labels that lead to their
// code field, the delivery-date calendar and the partner-shop code.

#include <QCalendarWidget>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>

#include "app/core/messages/ignore_failure.h"
#include "app/core/records/relay_records.h"
#include "app/core/records/screen_state.h"
#include "app/core/screens/code_list.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/values/value_routines.h"
#include "app/slip_entry/b_slip_main.h"
#include "app/slip_entry/code_list_queries.h"
#include "app/slip_entry/jftd_meibo_name.h"
#include "app/slip_entry/partner_shop_labels.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_text.h"
#include "platform/forms/focus_events.h"
#include "platform/forms/grid.h"
#include "platform/forms/keys.h"
#include "platform/forms/twips.h"

namespace orvane {

namespace pf = platform::forms;

void B_Slip_Main::build_code_list() {
    code_list_ = std::make_unique<Code_List>(this, Code_List_Style{});
    vaSpread1 = code_list_->Grid();
    pf::set_geometry_twips(vaSpread1, 12180, 60, 3015, 6225);
    vaSpread1->Set_Columns({{"ｺｰﾄﾞ", "CD", 5, pf::GridCellKind::Number}, {"名称", "NM", 10}});
    vaSpread1->horizontalHeader()->setStretchLastSection(true);
    QPalette palette = vaSpread1->palette();
    palette.setColor(QPalette::Base, pf::to_qcolor(0x00FFFFFF));
    palette.setColor(QPalette::Text, pf::to_qcolor(pf::kSystemButtonText));
    vaSpread1->setPalette(palette);
}

void B_Slip_Main::connect_code_lists() {
    code_list_->After_Pick = [this](QWidget* field, const std::string& name) { Code_List_Picked(field, name); };

    // Each code field hands its keys to the list.
    std::vector<In_Numeric*> code_fields = {In_DENKBN, In_KSHOHO, In_SKHOHO, In_SIME, In_HINSHU, In_YOTO, In_JTANI};
    for (std::size_t j = 0; j < Rows; ++j) code_fields.insert(code_fields.end(), {In_SHCD[j], In_TANI[j], In_KZKBN[j]});
    for (In_Numeric* field : code_fields)
        connect(field, &In_Numeric::KeyDown, this,
                [this](int& key, int& shift) { Ignore_Failure([&] { code_list_->Code_Key_Down(key, shift); }); });

    // The customer's terms and the relay unit show their lists; what they do
    // when left is theirs.
    struct Terms_Field {
        In_Numeric* field;
        QLabel* label;
        std::string_view query;
    };
    for (const Terms_Field& t : {Terms_Field{In_KSHOHO, L_KSHOHO, code_list_queries::Kshoho},
                                 Terms_Field{In_SKHOHO, L_SKHOHO, code_list_queries::Skhoho},
                                 Terms_Field{In_SIME, L_SIME, code_list_queries::Sime},
                                 Terms_Field{In_JTANI, L_JTANI, code_list_queries::Tani}}) {
        pf::on_got_focus(t.field, Guarded(t.field, [this, t] {
                             Fr_TDCN->hide();
                             changed_.clear(t.field);
                             Code_Field_Focus(t.field, t.label, t.query);
                         }));
    }
    connect(L_JTANI, &Name_Label::Click, this, Guarded(L_JTANI, [this] { In_JTANI->setFocus(Qt::MouseFocusReason); }));

    pf::on_got_focus(In_Youcd, Guarded(In_Youcd, [this] { changed_.clear(In_Youcd); }));
    pf::on_lost_focus(In_Youcd, Guarded(In_Youcd, [this] { In_Youcd_LostFocus(); }));
}

bool B_Slip_Main::Is_Relay_Slip() const { return To_Long(In_DENKBN->Text()) != 0; }

void B_Slip_Main::Code_Field_Focus(In_Numeric* field, QWidget* label, std::string_view query) {
    Active_Code_Field = field;
    Active_Code_Label = label;
    code_list_->Code_List_Show(field, query);
    field->setFocus();
}

void B_Slip_Main::Code_List_Picked(QWidget* field, const std::string& name) {
    auto show_name = [&] {
        if (QWidget* label = Active_Code_Label.data()) pf::set_control_text(label, name);
    };

    if (field == In_DENKBN) {
        show_name();
        Meisai_Visible();
    } else if (field == In_KSHOHO) {
        show_name();
        Ignore_Failure([&] { Kshoho_Change(); });
    } else if (field == In_HINSHU || field == In_YOTO) {
        show_name();
        Ignore_Failure([&] { Hinmei_Set(); });
    } else if (const int j = Index_In(In_SHCD, field); j >= 0) {
        changed_.set(field);
        Ignore_Failure([&] { In_SHCD_LostFocus(j); });
    } else if (const int k = Index_In(In_KZKBN, field); k >= 0) {
        changed_.set(field);
        Ignore_Failure([&] { In_KZKBN_LostFocus(k); });
    } else {
        show_name();
    }
}

void B_Slip_Main::Calendar_Click(const QDate& date) {
    In_HTDATE[0]->Set_Text(date.toString(QStringLiteral("yy")).toStdString());
    In_HTDATE[1]->Set_Text(std::to_string(date.month()));
    In_HTDATE[2]->Set_Text(std::to_string(date.day()));
    In_HTTIME->setFocus();
}

void B_Slip_Main::In_Youcd_LostFocus() {
    if (!changed_.is_set(In_Youcd)) return;
    Partner_Shop_Show({o_Younm, o_Youaddr, o_Youtel, o_Youfax}, Value_Text(Null_Conv(In_Youcd->Text(), "")));
}

}  // namespace orvane
