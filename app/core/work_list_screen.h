#pragma once
// The frame of the list screens of work in progress (the invoice run, the
// month-end balances, the overdue and expected collections): a dark band
// with its caption "検索条件" across the top, the grid under it whose rows
// the screen colours as they are filled, and a black command bar at the
// bottom with five buttons and the data control at its right end. The
// screen places its own fields on the band and notes on the bar, builds
// the parts in the order band, grid, bar, data control, and shows the rows
// of its query with the data control's file left as it was when a query
// fails.

#include <array>
#include <vector>

#include "app/core/list_frame.h"

class QFrame;

namespace platform::forms {
class PictureButton;
struct GridColumn;
}  // namespace platform::forms

namespace orvane {

class Work_List_Screen : public List_Frame {
    Q_OBJECT
protected:
    static constexpr int Bar_Top = 9600;

    struct Bar_Button {
        const char* caption;
        const char* tip;  // none when empty
        int left;         // twips from the bar's left end
    };
    static constexpr int Button_Step = 1365;

    Work_List_Screen(const char* name, const char* frame_caption, bool grey_background);

    // The band, with its caption control named `caption_name`.
    void build_band(const char* caption_name);
    // The grid at the band's foot; `Row_Color` runs as each row is filled.
    void build_grid(int width, int height, std::vector<platform::forms::GridColumn> columns);
    // The bar named `name` and its buttons B1 to B5, returned for the
    // screen's notes.
    QFrame* build_bar(const char* name, int height, const std::array<Bar_Button, 5>& buttons);
    // The data control on the bar's right end, in the screen's colours.
    void build_data_control();
    platform::forms::PictureButton* button(int number) const { return B_.at(static_cast<std::size_t>(number - 1)); }

    // A row of the grid being filled (1 for the first).
    virtual void Row_Color(int row) = 0;

    std::array<platform::forms::PictureButton*, 5> B_{};
};

}  // namespace orvane
