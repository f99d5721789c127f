/*
 * Wires the customer screens' code fields to the shared code list and checks each code on leaving.
 * Got-focus clears the field's changed mark, makes the field and its label active and shows its
 * kind's list; Change sets the mark; lost-focus runs Code_Check only for a marked field on a
 * screen that is not unloaded. Code_Check rewrites the text as a whole number, looks it up in the
 * kind's master, falls back to the kind's replacement code and shows the found name.
 */
#include "app/masters/customer_code_list.h"

#include <QLabel>

#include "app/core/data/master_lookup.h"
#include "app/core/messages/ignore_failure.h"
#include "app/core/records/screen_state.h"
#include "app/core/records/system_records.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/values/value_routines.h"
#include "platform/forms/focus_events.h"
#include "platform/forms/grid.h"
#include "platform/forms/screen.h"
#include "platform/forms/twips.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

// Per kind: the list query, the Master_Get kind, and which Master_Result slot holds the name.
struct Kind_Rules {
    std::string_view query;
    std::string_view master;  // Master_Get kind
    int name_slot;            // where Master_Get leaves the name
};

Kind_Rules rules_of(Customer_Code_Kind kind) {
    switch (kind) {
    case Customer_Code_Kind::Kshoho:
        return {"SELECT M_KSHOHO.KSHOHO AS CD, M_KSHOHO.KSHOHONM AS NM FROM M_KSHOHO", "KSHOHO", 0};
    case Customer_Code_Kind::Skhoho:
        return {"SELECT M_SKHOHO.SKHOHO AS CD, M_SKHOHO.SKHOHONM AS NM FROM M_SKHOHO", "SKHOHO", 0};
    case Customer_Code_Kind::Sime:
        // Lists only closing days whose CHECK is non-zero; their name is BIKO, read from slot 1.
        return {R"(SELECT M_SIME.SIME AS CD, M_SIME.BIKO AS NM FROM M_SIME WHERE "CHECK" <> 0)", "SIME", 1};
    case Customer_Code_Kind::Nohinsho:
        return {"SELECT DISTINCT PTNNO AS CD, PTNNAME AS NM FROM M_SYSTEM_NOHINSHO_N ORDER BY PTNNO", "NOHINSHO", 0};
    }
    // An enum value outside the four kinds gets an empty query.
    return {};
}

// The code that stands in for an unknown one.
std::string replacement_of(Customer_Code_Kind kind) {
    switch (kind) {
    // These defaults come from the loaded system record, so they follow the shop's settings.
    case Customer_Code_Kind::Kshoho: return std::to_string(System_Rec.Kshoho);
    case Customer_Code_Kind::Skhoho: return std::to_string(System_Rec.Skhoho);
    case Customer_Code_Kind::Sime: return "0";
    case Customer_Code_Kind::Nohinsho: return "1";
    }
    return "0";
}

}  // namespace

std::string_view Customer_Code_Query(Customer_Code_Kind kind) { return rules_of(kind).query; }

Customer_Code_List::Customer_Code_List(QWidget* screen, int left, int top, int width, int height)
    : Code_List(screen, Code_List_Style{.always_current = true, .single_click_pick = true}) {
    pf::set_geometry_twips(Grid(), left, top, width, height);
    Grid()->Set_Columns({{"ｺｰﾄﾞ", "CD", 5, pf::GridCellKind::Number}, {"名　称", "NM", 14}});
}

void Customer_Code_List::Connect(const std::string& database_file, std::string_view query) {
    // A list that cannot be read stays empty; the fields stay usable and the
    // save checks.
    Ignore_Failure([&] { Code_List::Connect(database_file, query); });
}

void Customer_Code_List::Add_Field(In_Numeric* field, QLabel* label, Customer_Code_Kind kind) {
    pf::on_got_focus(field, [this, field, label, kind] {
        // Clearing the mark on entry means leaving again without typing checks nothing.
        changed_[field] = false;
        Active_Code_Field = field;
        Active_Code_Label = label;
        Code_List_Show(field, rules_of(kind).query);
        field->setFocus();
    });
    connect(field, &In_Numeric::Change, this, [this, field] { changed_[field] = true; });
    Add_Keys(field);
    pf::on_lost_focus(field, [this, field, label, kind] {
        // Closing the screen takes the focus away too; nothing is checked then.
        const auto* screen = qobject_cast<const pf::Screen*>(field->window());
        if (screen && screen->is_unloaded()) return;
        if (Changed(field)) Code_Check(field, label, kind);
    });
}

void Customer_Code_List::Add_Keys(In_Numeric* field) {
    connect(field, &In_Numeric::KeyDown, this, [this](int& key_code, int& shift) { Code_Key_Down(key_code, shift); });
}

bool Customer_Code_List::Changed(const QWidget* field) const {
    const auto it = changed_.find(field);
    // A field that never got the focus counts as unchanged.
    return it != changed_.end() && it->second;
}

void Customer_Code_List::Code_Check(In_Numeric* field, QLabel* label, Customer_Code_Kind kind) {
    const Kind_Rules rules = rules_of(kind);
    std::string name;
    // A master that cannot be read names nothing; the save checks again.
    Ignore_Failure([&] {
        // For example "012" becomes 12 and is shown as "12"; if that code is unknown, the kind's
        // replacement is written and looked up instead.
        std::string code = std::to_string(To_Long(Value(field->Text())));
        field->Set_Text(code);
        bool found = Master_Get(rules.master, Value(code));
        if (!found) {
            code = replacement_of(kind);
            field->Set_Text(code);
            found = Master_Get(rules.master, Value(code));
        }
        if (found) name = Value_Text(Master_Result[static_cast<std::size_t>(rules.name_slot)]);
    });
    // Set outside the guarded block, so the label is always updated: blank when neither code was
    // found or the master could not be read.
    label->setText(QString::fromStdString(name));
}

}  // namespace orvane
