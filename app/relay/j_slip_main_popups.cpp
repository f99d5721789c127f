// The relay order screen's three pop-ups: the calendar of the wished
// dates, the code list of the coded fields (a fixed table, or the field's
// master) and the phone list of the two blocks. Each field that gets the
// focus hides all three and shows at most its own. Every step goes on past
// a failure, which is logged.

#include <QCalendarWidget>
#include <QLabel>

#include "app/core/data/database_paths.h"
#include "app/core/messages/ignore_failure.h"
#include "app/core/records/screen_state.h"
#include "app/core/screens/code_list.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/screens/in_text.h"
#include "app/core/values/date_routines.h"
#include "app/core/values/value_routines.h"
#include "app/relay/j_code_list_marks.h"
#include "app/relay/j_popup_place.h"
#include "app/relay/j_slip_main.h"
#include "app/relay/j_tel_list.h"
#include "app/relay/j_tel_query.h"
#include "app/relay/j_wish_date.h"
#include "platform/forms/application.h"
#include "platform/forms/control_text.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/keys.h"
#include "platform/forms/twips.h"

namespace orvane {

namespace pf = platform::forms;
namespace vk = platform::forms::vk;

namespace {

// The code list's width; its height follows its rows.
constexpr int Code_List_Width = 3000;

QDate qdate(const Date& d) {
    return {static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
            static_cast<int>(static_cast<unsigned>(d.day()))};
}

Date date_of(const QDate& d) {
    return std::chrono::year{d.year()} / std::chrono::month{static_cast<unsigned>(d.month())} /
           std::chrono::day{static_cast<unsigned>(d.day())};
}

relay::J_Twips_Rect twips_rect(const QWidget* w) {
    const pf::TwipsRect r = pf::geometry_twips(w);
    return {r.left, r.top, r.width, r.height};
}

std::vector<std::pair<std::string, std::string>> rows_of(const relay::J_Code_Table& table) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const relay::J_Code_Row& row : table) rows.emplace_back(row.code, row.name);
    return rows;
}

}  // namespace

void J_Slip_Main::connect_popups() {
    // A row picked with the mouse is taken as Enter would take it: the code
    // goes into the field, and the field's own Enter leaves it, so that its
    // name is looked up.
    code_list_->After_Pick = [](QWidget*, const std::string&) { pf::send_key(Qt::Key_Return); };
    connect(MonthView1, &QCalendarWidget::clicked, this, [this](QDate date) {
        Field_Scope scope(MonthView1);
        Ignore_Failure([&] { Calendar_Click(date); });
    });
}

void J_Slip_Main::J_Popup_Show(QWidget* field, std::string_view sql) {
    Active_Code_Field = field;
    for (QWidget* popup : std::initializer_list<QWidget*>{MonthView1, vaSpread1, vaSpread2})
        Ignore_Failure([&] { popup->hide(); });

    if (field == In_HTDATEF || field == In_HTDATET) {
        Ignore_Failure([&] { Calendar_Show(static_cast<InText*>(field)); });
        return;
    }
    const relay::J_Code_Table* table = nullptr;
    if (field == In_TDSEX || field == In_CNSEX)
        table = &tables_.Sex_Codes;
    else if (field == In_TDOLD || field == In_CNOLD)
        table = &tables_.Age_Codes;
    else if (field == In_Cmail)
        table = &tables_.Cmail_Codes;
    else if (field == In_Msgcd)
        table = &tables_.Msg_Codes;
    else if (field == In_JURYO)
        table = &tables_.Juryo_Codes;

    if (table)
        Ignore_Failure([&] { code_list_->Load_Rows(rows_of(*table)); });
    else if (!Is_Blank(std::string(sql))) {
        code_list_->Data()->Set_ConnectionString(Ado_Conn_Data);
        code_list_->Load(sql);
    } else
        return;

    Ignore_Failure([&] {
        const relay::J_Twips_Rect at = relay::J_Code_List_Place(
            twips_rect(field), Code_List_Width, code_list_->Row_Count(), Screen_Width, Screen_Height, field == In_YOTO);
        pf::set_geometry_twips(vaSpread1, at.left, at.top, at.width, at.height);
    });
    Ignore_Failure([&] { Code_List_Mark(field); });
    code_list_->Show();
    vaSpread1->raise();
}

void J_Slip_Main::Code_List_Mark(const QWidget* field) {
    const std::string text = pf::control_text(field);
    std::vector<std::string> codes;
    for (int r = 1; r <= code_list_->Row_Count(); ++r) {
        codes.push_back(code_list_->Text(1, r).value_or(""));
        if (relay::J_Code_Equal(codes.back(), text))
            code_list_->Highlight(r);
        else
            code_list_->Normal(r);
    }
    const int current = relay::J_Code_List_Mark(codes, text);
    code_list_->Set_Current(current);
    if (current >= 1) vaSpread1->scrollTo(vaSpread1->model()->index(current - 1, 0));
}

void J_Slip_Main::J_Code_List_Key(int key_code, int shift, QWidget* field, QLabel* label) {
    if (!code_list_->Visible() || shift != 0) return;
    if (key_code == vk::Down || key_code == vk::Up) {
        const int current = code_list_->Current_Row();
        const int next = relay::J_Code_List_Move(current, code_list_->Row_Count(), key_code == vk::Down);
        if (next != current) code_list_->Move_Current(next);
        return;
    }
    // Enter takes the marked row; the key goes on to the field, which moves
    // to the next one.
    const int current = code_list_->Current_Row();
    if (key_code != vk::Return || current < 1) return;
    Ignore_Failure([&] { pf::set_control_text(field, code_list_->Text(1, current).value_or("")); });
    Ignore_Failure([&] { label->setText(QString::fromStdString(code_list_->Text(2, current).value_or(""))); });
}

// ---- calendar -------------------------------------------------------------

void J_Slip_Main::Calendar_Show(InText* field) {
    const Date today = Today();
    const QDate now = qdate(today);
    MonthView1->setDateRange(now.addYears(-1), now.addYears(1));
    const std::optional<Date> shown = relay::J_Date_Read(field->Text());
    MonthView1->setSelectedDate(shown ? qdate(*shown) : now);
    const pf::TwipsRect r = pf::geometry_twips(field);
    pf::move_twips(MonthView1, r.left, r.top + r.height);
    MonthView1->show();
    MonthView1->raise();
}

void J_Slip_Main::Calendar_Click(const QDate& date) {
    InText* field = Active_Code_Field.data() == In_HTDATEF ? In_HTDATEF : In_HTDATET;
    field->Set_Text(relay::J_Date_Text(date_of(date)));
    field->setFocus();
    pf::do_events();
    // After the field's own focus handling, which shows the calendar again.
    MonthView1->hide();
}

// ---- phone list -----------------------------------------------------------

void J_Slip_Main::J_Tel_List_Show(int kind) {
    const bool destination = kind == 1;
    const In_Numeric* code = destination ? In_TDCD : In_CNCD;
    const std::array<In_Numeric*, 3> tel =
        destination ? std::array{In_TDTEL1, In_TDTEL2, In_TDTEL3} : std::array{In_CNTEL1, In_CNTEL2, In_CNTEL3};
    if (!Is_Blank(code->Text())) return;
    if (Is_Blank(tel[1]->Text()) && Is_Blank(tel[2]->Text())) {
        tel_list_->Hide();
        return;
    }
    tel_list_->Show(destination ? 1 : 2,
                    relay::J_Tel_List_Query(destination ? 1 : 2, tel[0]->Text(), tel[1]->Text(), tel[2]->Text()));
}

void J_Slip_Main::J_Tel_List_Key(int key_code, int shift, In_Numeric* code_field) {
    if (!tel_list_->Visible() || shift != 0) return;
    if (key_code == vk::Down || key_code == vk::Up) {
        tel_list_->Move(key_code == vk::Down);
        return;
    }
    if (key_code != vk::Return) return;
    // The shown rows belong to one block; they never fill the other.
    const int kind = code_field == In_TDCD ? 1 : code_field == In_CNCD ? 2 : 0;
    const std::optional<std::string> code = tel_list_->Current_Code();
    if (!code || kind != tel_list_->Kind()) return;
    code_field->Set_Text(*code);
    if (kind == 1)
        Todoke_By_Code();
    else
        Tokuisaki_By_Code();
}

}  // namespace orvane
