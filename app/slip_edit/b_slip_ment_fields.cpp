// The correction screen's header and relay fields as the user moves
// through them: code fields show their lists and, left changed, their
// names; the destination and the orderer fill from their masters, postal
// codes and addresses from each other (the shared address block); the
// orderer's terms fall back to the shop's defaults; amount fields are
// edited as plain digits and shown with separators. Nothing here writes to
// a database or shows a message: a code that is not found gives an empty
// name, a default or 0, and the save's check says what is wrong.

#include <QLabel>

#include "app/core/data/master_lookup.h"
#include "app/core/messages/ignore_failure.h"
#include "app/core/records/customer_records.h"
#include "app/core/records/screen_state.h"
#include "app/core/records/system_records.h"
#include "app/core/screens/code_list.h"
#include "app/core/values/value_routines.h"
#include "app/masters/address_block.h"
#include "app/masters/todoke_load.h"
#include "app/masters/tokuisaki_load.h"
#include "app/slip_edit/b_slip_ment.h"
#include "app/slip_edit/ment_row_geometry.h"
#include "app/slip_entry/code_list_queries.h"
#include "app/slip_entry/found_address.h"
#include "app/slip_entry/partner_shop_labels.h"
#include "platform/forms/box_control.h"
#include "platform/forms/focus_events.h"
#include "platform/forms/twips.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

QString qstr(const std::string& text) { return QString::fromStdString(text); }

void set_left_width(QWidget* w, int left, int width) {
    const pf::TwipsRect r = pf::geometry_twips(w);
    pf::set_geometry_twips(w, left, r.top, width, r.height);
}

// The name a master gives the value of a field ("" when it has none); a
// blank field looks up code 0.
std::string name_of(std::string_view kind, const std::string& text, int slot = 0) {
    bool found = false;
    Ignore_Failure([&] { found = Master_Get(kind, To_Long(text)); });
    return found ? Value_Text(Master_Result[static_cast<std::size_t>(slot)]) : std::string();
}

}  // namespace

void B_Slip_Ment::track(QWidget* field) {
    const auto mark = [this, field] { changed_.set(field); };
    if (auto* numeric = qobject_cast<In_Numeric*>(field)) connect(numeric, &In_Numeric::Change, this, mark);
    if (auto* text = qobject_cast<InText*>(field)) connect(text, &InText::Change, this, mark);
}

void B_Slip_Ment::Hide_List_On_Focus(QWidget* field) {
    pf::on_got_focus(field, [this] { code_list_->Hide(); });
}

void B_Slip_Ment::Code_Field_Focus(In_Numeric* field, QWidget* label, std::string_view query) {
    changed_.clear(field);
    Active_Code_Field = field;
    Active_Code_Label = label;
    code_list_->Code_List_Show(field, query);
    field->setFocus();
}

void B_Slip_Ment::connect_header_fields() {
    using Focus = Address_Block_Options::Browser_Focus;
    // The postal-code browser opens from the address; a large office's
    // name goes into the name field.
    const Address_Block_Options options{.browser_focus = Focus::Address};
    Address_Blocks_Make(options);

    for (QWidget* plain : std::initializer_list<QWidget*>{
             In_HTDATE[0], In_HTDATE[1], In_HTDATE[2], In_HTTIME, In_TDCD,  In_TDTEL1, In_TDTEL2,  In_TDTEL3,
             In_TDZIP,     In_TDADDR,    In_TDNAME,    In_TDBIKO, In_CNCD,  In_CNTEL1, In_CNTEL2,  In_CNTEL3,
             In_CNZIP,     In_CNADDR,    In_CNNAME,    In_ONO,    In_FDBUN, In_Biko,   In_TOKI[0], In_TOKI[1],
             In_TOKI[2],   In_JSU,       In_JBiko,     In_Cdno,   In_Kaiji, In_UCHINO})
        Hide_List_On_Focus(plain);
    connect(In_UCHINO, &In_Numeric::Change, this, [this] { code_list_->Hide(); });

    // The customer's terms.
    pf::on_got_focus(In_KSHOHO,
                     Guarded(In_KSHOHO, [this] { Code_Field_Focus(In_KSHOHO, L_KSHOHO, code_list_queries::Kshoho); }));
    pf::on_lost_focus(In_KSHOHO, Guarded(In_KSHOHO, [this] { In_KSHOHO_LostFocus(); }));
    track(In_SKHOHO);
    pf::on_got_focus(In_SKHOHO,
                     Guarded(In_SKHOHO, [this] { Code_Field_Focus(In_SKHOHO, L_SKHOHO, code_list_queries::Skhoho); }));
    pf::on_lost_focus(In_SKHOHO, Guarded(In_SKHOHO, [this] { In_SKHOHO_LostFocus(); }));
    track(In_SIME);
    pf::on_got_focus(In_SIME, Guarded(In_SIME, [this] { Code_Field_Focus(In_SIME, L_SIME, code_list_queries::Sime); }));
    pf::on_lost_focus(In_SIME, Guarded(In_SIME, [this] { In_SIME_LostFocus(); }));

    // The goods kind and the usage: a relay slip offers only those of the
    // relay network.
    track(In_HINSHU);
    pf::on_got_focus(In_HINSHU, Guarded(In_HINSHU, [this] {
                         Code_Field_Focus(In_HINSHU, L_HINSHU,
                                          urkbn_ == 0 ? code_list_queries::Hinshu : code_list_queries::Hinshu_Relay);
                     }));
    pf::on_lost_focus(In_HINSHU, Guarded(In_HINSHU, [this] { Kind_Name_LostFocus(In_HINSHU, L_HINSHU, "HINSHU"); }));
    track(In_YOTO);
    pf::on_got_focus(In_YOTO, Guarded(In_YOTO, [this] {
                         Code_Field_Focus(In_YOTO, L_YOTO,
                                          urkbn_ == 0 ? code_list_queries::Yoto : code_list_queries::Yoto_Relay);
                     }));
    pf::on_lost_focus(In_YOTO, Guarded(In_YOTO, [this] { Kind_Name_LostFocus(In_YOTO, L_YOTO, "YOTO"); }));

    track(In_TOTAL);
    pf::on_got_focus(In_TOTAL, Guarded(In_TOTAL, [this] { In_TOTAL_GotFocus(); }));
    pf::on_lost_focus(In_TOTAL, Guarded(In_TOTAL, [this] { In_TOTAL_LostFocus(); }));
}

void B_Slip_Ment::connect_relay_fields() {
    track(In_Youcd);
    pf::on_got_focus(In_Youcd, [this] { changed_.clear(In_Youcd); });
    pf::on_lost_focus(In_Youcd, Guarded(In_Youcd, [this] { In_Youcd_LostFocus(); }));

    track(In_JTANI);
    pf::on_got_focus(In_JTANI, Guarded(In_JTANI, [this] {
                         Relay_Unit_Geometry(true);
                         Code_Field_Focus(In_JTANI, L_JTANI, code_list_queries::Tani);
                     }));
    pf::on_lost_focus(In_JTANI, Guarded(In_JTANI, [this] { In_JTANI_LostFocus(); }));
    connect(L_JTANI, &Name_Label::Click, this, Guarded(L_JTANI, [this] { In_JTANI->setFocus(Qt::MouseFocusReason); }));

    for (In_Numeric* amount : {In_JTANKA, In_JTESU, In_JSHOKEIHI, In_JTOTAL}) {
        track(amount);
        pf::on_got_focus(amount, Guarded(amount, [this, amount] { Relay_Amount_GotFocus(amount); }));
        pf::on_lost_focus(amount,
                          Guarded(amount, [this, amount] { Relay_Amount_LostFocus(amount, amount == In_JTOTAL); }));
    }
}

// ---- destination and orderer ----------------------------------------------

// ---- the customer's terms --------------------------------------------------

void B_Slip_Ment::In_KSHOHO_LostFocus() {
    if (!changed_.is_set(In_KSHOHO)) return;
    In_KSHOHO->Set_Text(std::to_string(To_Long(In_KSHOHO->Text())));
    Kshoho_Change();
}

void B_Slip_Ment::In_SKHOHO_LostFocus() {
    if (!changed_.is_set(In_SKHOHO)) return;
    In_SKHOHO->Set_Text(std::to_string(To_Long(In_SKHOHO->Text())));
    bool found = false;
    Ignore_Failure([&] { found = Master_Get("SKHOHO", To_Long(In_SKHOHO->Text())); });
    if (!found) {
        // A billing method the master lacks falls back to the shop's.
        In_SKHOHO->Set_Text(std::to_string(System_Rec.Skhoho));
        Ignore_Failure([&] { found = Master_Get("SKHOHO", std::int64_t{System_Rec.Skhoho}); });
    }
    L_SKHOHO->setText(found ? qstr(Value_Text(Master_Result[0])) : QString());
}

void B_Slip_Ment::In_SIME_LostFocus() {
    if (!changed_.is_set(In_SIME)) return;
    In_SIME->Set_Text(std::to_string(To_Long(In_SIME->Text())));
    bool found = false;
    Ignore_Failure([&] { found = Master_Get("SIME", To_Long(In_SIME->Text())); });
    if (!found) {
        // A closing day that is not offered becomes none.
        In_SIME->Set_Text("0");
        Ignore_Failure([&] { found = Master_Get("SIME", std::int64_t{0}); });
    }
    L_SIME->setText(found ? qstr(Value_Text(Master_Result[1])) : QString());
}

// ---- goods kind and usage ---------------------------------------------------

void B_Slip_Ment::Kind_Name_LostFocus(In_Numeric* field, QLabel* label, std::string_view master) {
    if (!changed_.is_set(field)) return;
    // The typed code stays as typed.
    label->setText(qstr(name_of(master, field->Text())));
    Hinmei_Set();
}

// ---- relay fields ----------------------------------------------------------

void B_Slip_Ment::In_Youcd_LostFocus() {
    if (!changed_.is_set(In_Youcd)) return;
    Partner_Shop_Show({o_Younm, o_Youaddr, o_Youtel, o_Youfax}, Trim_Text(In_Youcd->Text()));
}

void B_Slip_Ment::Relay_Unit_Geometry(bool focused) {
    using namespace ment_row;
    if (focused) {
        set_left_width(In_JTANI, Relay_Unit_Focus_Left, Relay_Unit_Focus_Width);
        set_left_width(In_JSU, Relay_Quantity_Left, Relay_Quantity_Focus_Width);
    } else {
        set_left_width(In_JTANI, Relay_Unit_Left, 0);
        set_left_width(In_JSU, Relay_Quantity_Left, Relay_Quantity_Width);
    }
}

void B_Slip_Ment::In_JTANI_LostFocus() {
    // Narrow again whether or not anything was typed.
    Relay_Unit_Geometry(false);
    if (!changed_.is_set(In_JTANI)) return;
    L_JTANI->setText(qstr(name_of("TANI", In_JTANI->Text())));
}

void B_Slip_Ment::Relay_Amount_GotFocus(In_Numeric* field) {
    // Shown as plain digits before the flag is cleared: passing through
    // the field recomputes nothing.
    Ignore_Failure([&] { field->Set_Text(Currency_Text(Value(field->Text()))); });
    changed_.clear(field);
    code_list_->Hide();
}

void B_Slip_Ment::Relay_Amount_LostFocus(In_Numeric* field, bool from_total) {
    if (changed_.is_set(field)) Ignore_Failure([&] { JTotal_Calc(from_total); });
    field->Set_Text(Kingaku_Format(To_Currency(field->Text())));
}

// ---- the typed total -------------------------------------------------------

void B_Slip_Ment::In_TOTAL_GotFocus() {
    Ignore_Failure([&] { In_TOTAL->Set_Text(Currency_Text(Value(In_TOTAL->Text()))); });
    changed_.clear(In_TOTAL);
    code_list_->Hide();
}

void B_Slip_Ment::In_TOTAL_LostFocus() {
    if (changed_.is_set(In_TOTAL)) Ignore_Failure([&] { Total_Reverse_Calc(); });
    In_TOTAL->Set_Text(Kingaku_Format(To_Currency(In_TOTAL->Text())));
}

}  // namespace orvane
