/*
 * Builds the own-shop slip view's goods panel: five display-only rows, a vertical scroll bar and a
 * totals line, all inside the P_Meisai frame. Fill_Lines writes at most the first five stored
 * lines straight into the rows, copies every line into lines_, and sets how far the bar can
 * scroll. VScroll_Change then rewrites the five rows from lines_, starting at the bar's value, and
 * never reads the stored slip again. The constructor builds the rows before Meisai_Reset resets
 * lines_.
 */
#include "app/slip_edit/b_slip_brows_jiten.h"

#include <QFrame>
#include <QLabel>
#include <QScrollBar>

#include "app/core/messages/ignore_failure.h"
#include "app/core/values/value_routines.h"
#include "app/slip_edit/ment_row_geometry.h"
#include "app/slip_edit/stored_slip.h"
#include "app/slip_edit/stored_values.h"
#include "app/slip_entry/slip_controls.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_names.h"

namespace orvane {

namespace pf = platform::forms;
using namespace slip_controls;

namespace {

QString qstr(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

B_Slip_Brows_Jiten::B_Slip_Brows_Jiten() : Slip_Brows_View("B_Slip_Brows_Jiten", " 売上詳細（自店）", "In_BIKO") {
    build_lines();
    setWindowTitle(QStringLiteral(" 売上詳細（自店）"));
    Meisai_Reset(lines_);
}

void B_Slip_Brows_Jiten::build_lines() {
    using namespace ment_row;
    P_Meisai = Detail_Frame(this, "P_Meisai", {30, Detail_Top, 12120, Detail_Height});
    Column_Headings(P_Meisai, Columns);
    for (int j = 0; j < Rows; ++j) {
        const auto r = static_cast<std::size_t>(j);
        const int y = Top(j);
        QLabel* seq = Caption(P_Meisai, "L_Seq", j, std::to_string(j + 1), {Seq_Left, y, Seq_Width, Height});
        seq->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        L_Seq[r] = seq;
        In_SHCD[r] = Numeric(P_Meisai, "In_SHCD", j, {Code_Left, y, Code_Width, Height}, 5);
        In_SHNAME[r] = Text(P_Meisai, "In_SHNAME", j, {Name_Left, y, Name_Width, Height}, 40, Ime::Disabled);
        In_SU[r] = Numeric(P_Meisai, "In_SU", j, {Quantity_Left, y, Quantity_Width, Height}, 4);
        In_Tani[r] = Text(P_Meisai, "In_Tani", j, {Unit_Left, y, Unit_Label_Width, Height}, 20, Ime::Disabled);
        In_TANKA[r] = Numeric(P_Meisai, "In_TANKA", j, {Price_Left, y, Price_Width, Height}, 11);
        In_KIN[r] = Numeric(P_Meisai, "In_KIN", j, {Amount_Left, y, Amount_Width, Height}, 11);
        L_KZKBN[r] = Name_Box(P_Meisai, "L_KZKBN", j, {Tax_Left, y, Tax_Label_Width, Height});
        // Only the goods fields go through Show_Only; the tax class is a Name_Box label and is
        // left as it is.
        for (pf::BoxControl* field : std::initializer_list<pf::BoxControl*>{In_SHCD[r], In_SHNAME[r], In_SU[r],
                                                                            In_Tani[r], In_TANKA[r], In_KIN[r]})
            Show_Only(field);
    }
    VScroll = new QScrollBar(Qt::Vertical, P_Meisai);
    pf::name_control(VScroll, "VScroll");
    // The bar runs from the top of row 0 to the bottom of the last row. When rows stand Row_Step
    // apart, Top(Rows) minus one Row_Step is the top of row Rows-1, and adding Height reaches its
    // bottom.
    pf::set_geometry_twips(VScroll, Scroll_Left, Top(0), Scroll_Width, Top(Rows) - Top(0) - Row_Step + Height);
    // The range stays 0 to 0 until Fill_Lines sets the maximum; a page step of Rows moves five
    // lines at a time.
    VScroll->setRange(0, 0);
    VScroll->setPageStep(Rows);
    connect(VScroll, &QScrollBar::valueChanged, this, Guarded(VScroll, [this] { VScroll_Change(); }));

    // The three total captions share the name Label5 and differ only by their indexes, 8 to 10.
    Caption(P_Meisai, "Label5", 8, "合　計", {5580, Totals_Top, 690, 330});
    In_SHOKEI = Numeric(P_Meisai, "In_SHOKEI", No_Index, {6285, Totals_Top, 1365, 330}, 14);
    Caption(P_Meisai, "Label5", 9, "消費税", {7680, Totals_Top, 690, 330});
    In_TAX = Numeric(P_Meisai, "In_TAX", No_Index, {8385, Totals_Top, 1365, 330}, 14);
    Caption(P_Meisai, "Label5", 10, "総　額", {9780, Totals_Top, 690, 330});
    In_TOTAL = Numeric(P_Meisai, "In_TOTAL", No_Index, {10485, Totals_Top, 1305, 330}, 14);
    for (In_Numeric* total : {In_SHOKEI, In_TAX, In_TOTAL}) Show_Only(total);
}

void B_Slip_Brows_Jiten::Fill_Lines(const Stored_Slip& s) {
    // Only the subtotal is written here; In_TAX and In_TOTAL are not set by this method.
    In_SHOKEI->Set_Text(Stored_Amount_0(s["SHOKEI"]));
    for (std::size_t i = 0; i < s.lines.size(); ++i) {
        const Stored_Line& l = s.lines[i];
        // Unit and tax names are looked up for every line, not only the first five, because lines_
        // keeps them for scrolling.
        const std::string unit = Brows_Name("TANI", l.TANI);
        const std::string tax_class = Brows_Name("KZKBN", l.KZKBN);
        if (i < static_cast<std::size_t>(Rows)) {
            In_SHCD[i]->Set_Text(Stored_Code_Text(l.SHCD));
            In_SHNAME[i]->Set_Text(Stored_Name_Text(l.SHNAME));
            In_SU[i]->Set_Text(Stored_Code_Text(l.SU));
            In_Tani[i]->Set_Text(unit);
            In_TANKA[i]->Set_Text(Stored_Amount(l.TANKA));
            In_KIN[i]->Set_Text(Stored_Amount(l.KIN));
            L_KZKBN[i]->setText(qstr(tax_class));
        }
        // lines_ is grown to cover index i before lines_[i] is taken.
        Meisai_Extend_To(lines_, static_cast<std::int64_t>(i));
        Meisai_Rec& m = lines_[i];
        // Values are kept as numbers and currency, and VScroll_Change formats them again when it
        // shows them.
        m.SHCD = Num_Text(l.SHCD);
        m.SHNAME = Stored_Name_Text(l.SHNAME);
        m.SU = To_Long(l.SU);
        m.TANI = Num_Text(l.TANI);
        m.TANINM = unit;
        m.TANKA = To_Currency(l.TANKA);
        m.KIN = To_Currency(l.KIN);
        m.KZKBN = Stored_Plain_Text(l.KZKBN);
        m.KZKBNNM = tax_class;
    }
    // The last position shows the last five lines.
    const std::int64_t last = Meisai_Last(lines_);
    VScroll->setMaximum(last < Rows ? 0 : static_cast<int>(last - (Rows - 1)));
    // The rows are numbered 1 to Rows, as at the bar's top position.
    for (int j = 0; j < Rows; ++j) L_Seq[static_cast<std::size_t>(j)]->setText(QString::number(j + 1));
}

void B_Slip_Brows_Jiten::VScroll_Change() {
    const int top = VScroll->value();
    // The loop stops at the last line, so rows past it keep whatever they showed.
    for (int j = 0; j < Rows && top + j <= Meisai_Last(lines_); ++j) {
        const auto r = static_cast<std::size_t>(j);
        const Meisai_Rec& m = lines_[static_cast<std::size_t>(top + j)];
        // The number shown is the line's 1-based position: with the bar at 3, row 0 shows 4.
        L_Seq[r]->setText(QString::number(top + j + 1));
        In_SHCD[r]->Set_Text(Num_Text(m.SHCD));
        In_SHNAME[r]->Set_Text(m.SHNAME);
        In_SU[r]->Set_Text(Num_Text(m.SU));
        In_Tani[r]->Set_Text(m.TANINM);
        // Kingaku_Format formats the currency held in lines_, where Fill_Lines used Stored_Amount
        // on the stored values.
        In_TANKA[r]->Set_Text(Kingaku_Format(m.TANKA));
        In_KIN[r]->Set_Text(Kingaku_Format(m.KIN));
        L_KZKBN[r]->setText(qstr(m.KZKBNNM));
    }
}

}  // namespace orvane
