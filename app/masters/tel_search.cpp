/*
 * Drives the drop-down list of telephone candidates shared by the address blocks on one screen.
 * The constructor finds the frame, grid and data control by name and styles them. Add_Block hooks
 * each block's three phone parts: their focus and change handlers show the list for that block,
 * and losing focus loads a record by phone. Keys on a part walk the list, and Return, like a grid
 * pick, loads the chosen code into the block the list was shown for. The shared state is kind_
 * (the block, counted from 1, that owns the list), current_ (the highlighted row, 0 for none) and
 * the global Active_Code_Field.
 */
#include "app/masters/tel_search.h"

#include <QFrame>
#include <QPalette>

#include "app/core/messages/ignore_failure.h"
#include "app/core/records/customer_records.h"
#include "app/core/records/screen_state.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/values/value_routines.h"
#include "app/masters/address_block.h"
#include "app/masters/tel_candidates.h"
#include "app/masters/todoke_load.h"
#include "app/masters/tokuisaki_load.h"
#include "platform/forms/colors.h"
#include "platform/forms/focus_events.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_column.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/keys.h"
#include "platform/forms/screen.h"
#include "platform/forms/twips.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

constexpr pf::OleColor Chosen_Back = 0x00FF8080;
constexpr pf::OleColor Chosen_Text = 0x00FFFFFF;
constexpr pf::OleColor Normal_Back = 0x00FFFFFF;
constexpr pf::OleColor Normal_Text = pf::kSystemButtonText;

// Text made only of whitespace counts as blank.
bool blank(const pf::BoxControl* field) { return Trim_Text(field->Text()).empty(); }

template <class T>
T* required(const pf::Screen* screen, const char* name) {
    T* control = screen->control_as<T>(name);
    if (!control) throw std::logic_error(std::string("telephone search: no control ") + name);
    return control;
}

}  // namespace

Tel_Search::Tel_Search(pf::Screen* screen)
    : QObject(screen),
      frame_(required<QFrame>(screen, "Fr_TDCN")),
      grid_(required<pf::Grid>(screen, "vaSpread2")),
      data_(required<pf::GridDataControl>(screen, "DATA2")) {
    // A black frame with the list inset by a thin border; rows are white
    // until one is chosen.
    pf::set_geometry_twips(frame_, 60, 4080, 10215, 4215);
    frame_->setFrameShape(QFrame::NoFrame);
    pf::set_background(frame_, 0x00000000);
    pf::set_geometry_twips(grid_, 30, 30, 10155, 4155);
    grid_->Set_Columns({
        {"コード", "CD", 6, pf::GridCellKind::Number},
        {"氏　　名", "NM", 22},
        {"住　　所", "ADDR", 40},
        {"市外", "TEL1", 6},
        {"局番", "TEL2", 6},
        {"番号", "TEL3", 6},
    });
    // Selection is off because the chosen row is shown only by row_colour, which Tel_Key_Down
    // drives.
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    QPalette palette = grid_->palette();
    palette.setColor(QPalette::Base, pf::to_qcolor(Normal_Back));
    palette.setColor(QPalette::Text, pf::to_qcolor(Normal_Text));
    grid_->setPalette(palette);
    connect(grid_, &pf::Grid::RowPick, this, [this](int col, int row) { Ignore_Failure([&] { Tel_Pick(col, row); }); });
}

void Tel_Search::Add_Block(Tel_Search_Block added) {
    // Blocks are numbered from 1 in the order they are added, and that number is the kind every
    // other method uses.
    blocks_.push_back(std::move(added));
    const Address_Block* b = blocks_.back().block;
    for (int i = 0; i < 3; ++i) {
        In_Numeric* part = b->Tel(i);
        // All three parts of a block get the same handlers; each handler finds its block again
        // through Tel_Block_Of.
        pf::on_got_focus(part, Guarded(part, [this, part] { got_focus(part); }));
        pf::on_lost_focus(part, Guarded(part, [this, part] { lost_focus(part); }));
        connect(part, &In_Numeric::Change, this, Guarded(part, [this, part] { change(part); }));
        connect(part, &In_Numeric::KeyDown, this,
                [this](int& key, int& shift) { Ignore_Failure([&] { Tel_Key_Down(key, shift); }); });
    }
}

int Tel_Search::Tel_Block_Of(const QWidget* field) const {
    for (std::size_t i = 0; i < blocks_.size(); ++i)
        if (blocks_[i].block->Is_Tel_Part(field)) return static_cast<int>(i) + 1;
    return 0;
}

// A block whose code field is already filled counts as chosen, and the search stays quiet for it.
bool Tel_Search::code_set(int kind) const { return !blank(block(kind).block->Code()); }

// ---- the list -------------------------------------------------------------

void Tel_Search::Tel_List_Show(int kind) {
    const Tel_Search_Block& b = block(kind);
    // The parts go in untrimmed; tel_query trims them only to decide which parts take part.
    const Tel_Parts parts{b.block->Tel(0)->Text(), b.block->Tel(1)->Text(), b.block->Tel(2)->Text()};
    const List_Query query = b.master == Tel_Master::Todoke ? Todoke_Tel_Sql(parts) : Tokuisaki_Tel_Sql(parts);
    show_rows(kind, query.sql, query.params);
}

void Tel_Search::show_rows(int kind, const std::string& sql, const std::vector<platform::db::Value>& params) {
    Ignore_Failure([&] {
        data_->Set_RecordSource(sql, params);
        data_->Refresh();
    });
    Ignore_Failure([&] { grid_->Set_MaxRows(static_cast<int>(data_->RecordCount())); });
    // With no candidates the list hides and kind_ and current_ stay as they were; Tel_Key_Down
    // then ignores keys because the frame is not visible.
    if (grid_->MaxRows() < 1) {
        frame_->hide();
        return;
    }
    // A fresh list comes in the normal colours, with no candidate chosen.
    grid_->Set_ReDraw(false);
    // With current_ reset to 0, the first Down highlights row 1; kind_ is set only here, when a
    // list is shown.
    current_ = 0;
    kind_ = kind;
    grid_->setCurrentIndex(QModelIndex());
    grid_->Set_TopRow(1);
    grid_->Set_ReDraw(true);
    // The frame moves to the block's own list position.
    pf::move_twips(frame_, block(kind).list_left, block(kind).list_top);
    frame_->show();
    frame_->raise();
}

void Tel_Search::row_colour(int row, bool chosen) {
    if (chosen)
        grid_->Set_Row_Color(row, Chosen_Back, Chosen_Text);
    else
        grid_->Set_Row_Color(row, Normal_Back, Normal_Text);
}

// ---- the phone parts ------------------------------------------------------

void Tel_Search::got_focus(In_Numeric* part) {
    // The lists are hidden by the screen's focus handling of every field,
    // the flag cleared by the address block.
    Active_Code_Field = part;
    const int kind = Tel_Block_Of(part);
    // The list opens on focus only for a block that has no code and whose third part is typed.
    if (code_set(kind) || blank(block(kind).block->Tel(2))) return;
    Tel_List_Show(kind);
    part->setFocus();
}

void Tel_Search::change(In_Numeric* part) {
    Active_Code_Field = part;
    const int kind = Tel_Block_Of(part);
    In_Numeric* third = block(kind).block->Tel(2);
    if (code_set(kind)) return;
    // An edit of the first or second part refreshes the list only when the third part is filled;
    // emptying the third part hides the list, and any other edit of it refreshes the list.
    if (part != third) {
        if (!blank(third)) Tel_List_Show(kind);
        return;
    }
    if (blank(third)) {
        frame_->hide();
        return;
    }
    Tel_List_Show(kind);
    third->setFocus();
}

void Tel_Search::lost_focus(In_Numeric* part) {
    const int kind = Tel_Block_Of(part);
    const Tel_Search_Block& b = block(kind);
    // Looks up only when this part changed and no code is set; an empty third part never leads to
    // a lookup.
    if (!b.block->Changed(part) || code_set(kind)) return;
    const std::string tel1 = Trim_Text(b.block->Tel(0)->Text());
    const std::string tel2 = Trim_Text(b.block->Tel(1)->Text());
    const std::string tel3 = Trim_Text(b.block->Tel(2)->Text());
    if (tel3.empty()) return;
    if (b.master == Tel_Master::Todoke) {
        // For destinations, the part just left must also be non-blank.
        if (blank(part)) return;
        Todoke_Load_By_Tel(tel1, tel2, tel3);
        if (Todoke_Rec.Found) b.fill();
    } else {
        // The customer is looked up by the parts typed, even when the part
        // left is empty.
        Tokuisaki_Load_By_Tel(tel1, tel2, tel3);
        if (Tokuisaki_Rec.Found) b.fill();
    }
}

// ---- keys and pick --------------------------------------------------------

void Tel_Search::Tel_Key_Down(int key_code, int shift) {
    // Only a list on the screen is walked or taken: a list hidden since
    // (or made for the other block) must not fill a block unseen.
    if (shift != 0 || !frame_->isVisible() || kind_ != Tel_Block_Of(Active_Code_Field.data())) return;
    const int rows = grid_->MaxRows();
    // move_to restores the old row's colours before it highlights the new row and makes it the
    // active cell.
    auto move_to = [this](int row) {
        if (current_ >= 1) row_colour(current_, false);
        current_ = row;
        grid_->Set_ActiveCell(1, row);
        row_colour(row, true);
    };
    if (key_code == pf::vk::Down) {
        // Down from 0 highlights row 1. Down at the last row and Up at row 1 do nothing, so the
        // highlight never wraps.
        if (current_ < rows) move_to(current_ + 1);
    } else if (key_code == pf::vk::Up) {
        if (current_ > 1) move_to(current_ - 1);
    } else if (key_code == pf::vk::Return) {
        // Return before any row is highlighted does nothing.
        if (current_ >= 1) Tel_Pick(1, current_);
    }
}

// Each load reports through its master's global record, so Found is read right after the load.
bool Tel_Search::load(Tel_Master master, std::int64_t code) const {
    if (master == Tel_Master::Todoke) {
        Todoke_Load(code);
        return Todoke_Rec.Found != 0;
    }
    Tokuisaki_Load(code);
    return Tokuisaki_Rec.Found != 0;
}

void Tel_Search::Tel_Pick(int /*col*/, int row) {
    if (row < 1) return;
    // The code is taken from column 1; a missing or non-numeric text ends the pick.
    const std::optional<std::string> code = grid_->GetText(1, row);
    if (!code || !Is_Numeric(*code)) return;
    QWidget* field = Active_Code_Field.data();
    const int kind = Tel_Block_Of(field);
    // The list belongs to one block; a pick never fills another.
    if (kind == 0 || kind != kind_) return;
    // The load and the focus run under separate Ignore_Failure calls, so the focus is restored
    // even when the load fails.
    Ignore_Failure([&] {
        if (load(block(kind).master, To_Long(*code))) block(kind).fill();
    });
    Ignore_Failure([&] {
        if (field) field->setFocus();
    });
}

}  // namespace orvane
