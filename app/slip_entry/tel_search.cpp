// The search by telephone number. While a block has no code, typing its
// phone number lists the destinations (or customers) whose phone parts
// begin with what is typed, under the block; Up and Down choose a
// candidate and Enter (or a pick in the list) fills the block with it.
// Leaving a phone part takes the one entry whose number equals the typed
// one, when there is exactly one. Once the block has a code, its phone
// parts search nothing.

#include <QPalette>

#include "app/core/customer_records.h"
#include "app/core/ignore_failure.h"
#include "app/core/screen_state.h"
#include "app/core/value_routines.h"
#include "app/masters/address_block.h"
#include "app/masters/todoke_load.h"
#include "app/masters/tokuisaki_load.h"
#include "app/slip_entry/b_slip_main.h"
#include "app/slip_entry/tel_candidates.h"
#include "platform/forms/colors.h"
#include "platform/forms/focus_events.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_column.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/keys.h"
#include "platform/forms/twips.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

constexpr int Destination_List = 1;
constexpr int Orderer_List = 2;

constexpr pf::OleColor Chosen_Back = 0x00FF8080;
constexpr pf::OleColor Chosen_Text = 0x00FFFFFF;
constexpr pf::OleColor Normal_Back = 0x00FFFFFF;
constexpr pf::OleColor Normal_Text = pf::kSystemButtonText;

// Places of the candidate frame under each block (twips).
constexpr int List_Top = 4080;
constexpr int Destination_Left = 60;
constexpr int Orderer_Left = 1860;

bool blank(const pf::BoxControl* field) { return Trim_Text(field->Text()).empty(); }

}  // namespace

void B_Slip_Main::connect_tel_search() {
    // The candidate frame: a black frame with the list inset by a thin
    // border; rows are white until one is chosen.
    pf::set_geometry_twips(Fr_TDCN, Destination_Left, List_Top, 10215, 4215);
    Fr_TDCN->setFrameShape(QFrame::NoFrame);
    pf::set_background(Fr_TDCN, 0x00000000);
    pf::set_geometry_twips(vaSpread2, 30, 30, 10155, 4155);
    vaSpread2->Set_Columns({
        {"コード", "CD", 6, pf::GridCellKind::Number},
        {"氏　　名", "NM", 22},
        {"住　　所", "ADDR", 40},
        {"市外", "TEL1", 6},
        {"局番", "TEL2", 6},
        {"番号", "TEL3", 6},
    });
    vaSpread2->setSelectionMode(QAbstractItemView::NoSelection);
    QPalette palette = vaSpread2->palette();
    palette.setColor(QPalette::Base, pf::to_qcolor(Normal_Back));
    palette.setColor(QPalette::Text, pf::to_qcolor(Normal_Text));
    vaSpread2->setPalette(palette);
    connect(vaSpread2, &pf::Grid::RowPick, this,
            [this](int col, int row) { Ignore_Failure([&] { Tel_Pick(col, row); }); });

    for (In_Numeric* part : {In_TDTEL1, In_TDTEL2, In_TDTEL3, In_CNTEL1, In_CNTEL2, In_CNTEL3}) {
        pf::on_got_focus(part, Guarded(part, [this, part] { Tel_GotFocus(part); }));
        pf::on_lost_focus(part, Guarded(part, [this, part] { Tel_LostFocus(part); }));
        connect(part, &In_Numeric::Change, this, Guarded(part, [this, part] { Tel_Change(part); }));
        connect(part, &In_Numeric::KeyDown, this,
                [this](int& key, int& shift) { Ignore_Failure([&] { Tel_Key_Down(key, shift); }); });
    }
}

int B_Slip_Main::Tel_Block_Of(const QWidget* field) const {
    if (destination_->Is_Tel_Part(field)) return Destination_List;
    if (orderer_->Is_Tel_Part(field)) return Orderer_List;
    return 0;
}

const Address_Block* B_Slip_Main::Tel_Block(int block) const {
    return block == Destination_List ? destination_ : orderer_;
}

bool B_Slip_Main::Tel_Code_Set(int block) const { return !blank(block == Destination_List ? In_TDCD : In_CNCD); }

void B_Slip_Main::Tel_List_Show(int kind) {
    const bool destination = kind == Destination_List;
    const Tel_Parts parts = destination ? Tel_Parts{In_TDTEL1->Text(), In_TDTEL2->Text(), In_TDTEL3->Text()}
                                        : Tel_Parts{In_CNTEL1->Text(), In_CNTEL2->Text(), In_CNTEL3->Text()};
    const List_Query query = destination ? Todoke_Tel_Sql(parts) : Tokuisaki_Tel_Sql(parts);
    Tel_List_Show(kind, query.sql, query.params);
}

void B_Slip_Main::Tel_List_Show(int kind, const std::string& sql, const std::vector<platform::db::Value>& params) {
    Ignore_Failure([&] {
        DATA2->Set_RecordSource(sql, params);
        DATA2->Refresh();
    });
    Ignore_Failure([&] { vaSpread2->Set_MaxRows(static_cast<int>(DATA2->RecordCount())); });
    if (vaSpread2->MaxRows() < 1) {
        Fr_TDCN->hide();
        return;
    }
    // A fresh list comes in the normal colours, with no candidate chosen.
    vaSpread2->Set_ReDraw(false);
    tel_current_ = 0;
    tel_kind_ = kind;
    vaSpread2->setCurrentIndex(QModelIndex());
    vaSpread2->Set_TopRow(1);
    vaSpread2->Set_ReDraw(true);
    pf::move_twips(Fr_TDCN, kind == Destination_List ? Destination_Left : Orderer_Left, List_Top);
    Fr_TDCN->show();
    Fr_TDCN->raise();
}

void B_Slip_Main::Tel_Row_Colour(int row, bool chosen) {
    if (chosen)
        vaSpread2->Set_Row_Color(row, Chosen_Back, Chosen_Text);
    else
        vaSpread2->Set_Row_Color(row, Normal_Back, Normal_Text);
}

void B_Slip_Main::Tel_GotFocus(In_Numeric* part) {
    // The lists are hidden by the screen's focus handling of every field,
    // the flag cleared by the address block.
    Active_Code_Field = part;
    const int block = Tel_Block_Of(part);
    const In_Numeric* third = block == Destination_List ? In_TDTEL3 : In_CNTEL3;
    if (Tel_Code_Set(block) || blank(third)) return;
    Tel_List_Show(block);
    part->setFocus();
}

void B_Slip_Main::Tel_Change(In_Numeric* part) {
    Active_Code_Field = part;
    const int block = Tel_Block_Of(part);
    In_Numeric* third = block == Destination_List ? In_TDTEL3 : In_CNTEL3;
    if (Tel_Code_Set(block)) return;
    if (part != third) {
        if (!blank(third)) Tel_List_Show(block);
        return;
    }
    if (blank(third)) {
        Fr_TDCN->hide();
        return;
    }
    Tel_List_Show(block);
    third->setFocus();
}

void B_Slip_Main::Tel_LostFocus(In_Numeric* part) {
    const int block = Tel_Block_Of(part);
    if (!Tel_Block(block)->Changed(part)) return;
    if (Tel_Code_Set(block)) return;
    if (block == Destination_List) {
        if (blank(part) || blank(In_TDTEL3)) return;
        Todoke_Load_By_Tel(Trim_Text(In_TDTEL1->Text()), Trim_Text(In_TDTEL2->Text()), Trim_Text(In_TDTEL3->Text()));
        if (Todoke_Rec.Found) Todoke_Fill();
    } else {
        // The orderer is looked up by the parts typed, even when the part
        // left is empty.
        if (blank(In_CNTEL3)) return;
        Tokuisaki_Load_By_Tel(Trim_Text(In_CNTEL1->Text()), Trim_Text(In_CNTEL2->Text()), Trim_Text(In_CNTEL3->Text()));
        if (Tokuisaki_Rec.Found) {
            Tokuisaki_Fill();
            Tokuisaki_Item_Visible();
        }
    }
}

void B_Slip_Main::Tel_Key_Down(int key_code, int shift) {
    // Only a list on the screen is walked or taken: a list hidden since
    // (or made for the other block) must not fill a block unseen.
    if (shift != 0 || !Fr_TDCN->isVisible() || tel_kind_ != Tel_Block_Of(Active_Code_Field.data())) return;
    const int rows = vaSpread2->MaxRows();
    auto move_to = [this](int row) {
        if (tel_current_ >= 1) Tel_Row_Colour(tel_current_, false);
        tel_current_ = row;
        vaSpread2->Set_ActiveCell(1, row);
        Tel_Row_Colour(row, true);
    };
    if (key_code == pf::vk::Down) {
        if (tel_current_ < rows) move_to(tel_current_ + 1);
    } else if (key_code == pf::vk::Up) {
        if (tel_current_ > 1) move_to(tel_current_ - 1);
    } else if (key_code == pf::vk::Return) {
        if (tel_current_ >= 1) Tel_Pick(1, tel_current_);
    }
}

void B_Slip_Main::Tel_Pick(int /*col*/, int row) {
    if (row < 1) return;
    const std::optional<std::string> code = vaSpread2->GetText(1, row);
    if (!code || !Is_Numeric(*code)) return;
    QWidget* field = Active_Code_Field.data();
    const int block = Tel_Block_Of(field);
    // The list belongs to one block; a pick never fills the other.
    if (block != tel_kind_) return;
    if (block == Destination_List) {
        Ignore_Failure([&] {
            Todoke_Load(To_Long(*code));
            if (Todoke_Rec.Found) Todoke_Fill();
        });
    } else if (block == Orderer_List) {
        Ignore_Failure([&] {
            Tokuisaki_Load(To_Long(*code));
            if (Tokuisaki_Rec.Found) {
                Tokuisaki_Fill();
                Tokuisaki_Item_Visible();
            }
        });
    }
    Ignore_Failure([&] {
        if (field) field->setFocus();
    });
}

}  // namespace orvane
