#pragma once
// B_Slip_Brows_Jiten: the read-only view of an own-shop slip, its goods
// lines five at a time with a scroll bar over slips of more lines.

#include <array>

#include "app/slip_edit/slip_brows_view.h"
#include "app/slip_entry/meisai_lines.h"

class QScrollBar;

namespace orvane {

class B_Slip_Brows_Jiten : public Slip_Brows_View {
    Q_OBJECT
public:
    B_Slip_Brows_Jiten();

    static constexpr int Rows = 5;

    const Meisai_Array& Lines() const { return lines_; }

protected:
    void Fill_Lines(const Stored_Slip& slip) override;

private:
    void build_lines();
    void VScroll_Change();

    Meisai_Array lines_;

    template <class T>
    using Row_Array = std::array<T*, Rows>;
    QFrame* P_Meisai = nullptr;
    Row_Array<QLabel> L_Seq{};
    Row_Array<In_Numeric> In_SHCD{};
    Row_Array<InText> In_SHNAME{};
    Row_Array<In_Numeric> In_SU{};
    Row_Array<InText> In_Tani{};
    Row_Array<In_Numeric> In_TANKA{};
    Row_Array<In_Numeric> In_KIN{};
    Row_Array<QLabel> L_KZKBN{};
    QScrollBar* VScroll = nullptr;
    In_Numeric* In_SHOKEI = nullptr;
};

}  // namespace orvane
