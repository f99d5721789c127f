/*
 * Shows the postal-code candidates held in Zip_Rec as a frameless dialog and hands the user's
 * choice back through Zip_Rec. The constructor builds a fixed-size grey window, with a black
 * shadow label offset behind the grid and a return button below. Form_Load fills the grid from
 * Zip_Rec's parallel lists and resets Chosen. Either a row pick or the button closes the dialog
 * through unload. F_Zip_Popup_Show opens a fresh instance modally.
 */
#include "app/masters/f_zip_popup.h"

#include <QLabel>
#include <algorithm>

#include "app/core/records/zip_records.h"
#include "app/core/screens/main_frame.h"
#include "app/masters/center_on_owner.h"
#include "platform/forms/colors.h"
#include "platform/forms/grid.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/twips.h"

namespace orvane {

namespace pf = platform::forms;

namespace {
constexpr int kWidth = 6660, kHeight = 3945;
constexpr int kGridLeft = 30, kGridTop = 30, kGridWidth = 6525, kGridHeight = 3285;
// The shadow is the grid's rectangle moved 90 twips right and down. It is created before the grid,
// so the grid covers all of it but the lower-right edge.
constexpr int kShadowOffset = 90;
}  // namespace

F_Zip_Popup::F_Zip_Popup() : Screen("F_Zip_Popup", Main_Frame::Loaded(), Qt::Dialog | Qt::FramelessWindowHint) {
    pf::resize_twips(this, kWidth, kHeight);
    setFixedSize(size());
    setAutoFillBackground(true);
    pf::set_background(this, pf::rgb(224, 224, 224));

    // The grid's shadow, behind it.
    auto* shadow = new QLabel(this);
    pf::name_control(shadow, "Label1");
    shadow->setAutoFillBackground(true);
    pf::set_background(shadow, pf::rgb(0, 0, 0));
    pf::set_geometry_twips(shadow, kGridLeft + kShadowOffset, kGridTop + kShadowOffset, kGridWidth, kGridHeight);

    vaSpread1_ = new pf::Grid(this);
    pf::name_control(vaSpread1_, "vaSpread1");
    pf::set_geometry_twips(vaSpread1_, kGridLeft, kGridTop, kGridWidth, kGridHeight);
    vaSpread1_->Set_Columns({{"〒", "", 9}, {"住　所", "", 60}});
    connect(vaSpread1_, &pf::Grid::RowPick, this, &F_Zip_Popup::vaSpread1_RowPick);

    EXIT_ = new pf::PictureButton(QStringLiteral("戻る"), this);
    pf::name_control(EXIT_, "EXIT");
    // The button is right-aligned 60 twips from the edge and starts 60 below the shadow's bottom
    // (30+3285+90+60 = 3465). Its height fills down to 60 above the window's bottom: 3945-3465-60
    // = 420.
    pf::set_geometry_twips(EXIT_, kWidth - 1200 - 60, kGridTop + kGridHeight + kShadowOffset + 60, 1200,
                           kHeight - (kGridTop + kGridHeight + kShadowOffset + 60) - 60);
    connect(EXIT_, &QPushButton::clicked, this, [this] { unload(); });
}

void F_Zip_Popup::Form_Load() {
    Center_On_Owner(this);
    // Chosen is reset first, so closing by the button leaves 0 rather than an earlier pick's -1.
    Zip_Rec.Chosen = 0;
    // Count is clamped to Zip_List's length so that it can't index past the list; Addr_List is
    // indexed by the same rows and must be at least as long.
    const auto count = static_cast<int>(std::min<std::int64_t>(Zip_Rec.Count, Zip_Rec.Zip_List.size()));
    vaSpread1_->Set_MaxRows(count);
    // Grid rows and columns count from 1 and the lists from 0, hence i - 1.
    for (int i = 1; i <= count; ++i) {
        vaSpread1_->SetText(1, i, Zip_Rec.Zip_List[static_cast<std::size_t>(i - 1)]);
        vaSpread1_->SetText(2, i, Zip_Rec.Addr_List[static_cast<std::size_t>(i - 1)]);
    }
    // A Mark_Row out of range leaves the grid's default current cell.
    if (Zip_Rec.Mark_Row >= 1 && Zip_Rec.Mark_Row <= count)
        vaSpread1_->Set_ActiveCell(1, static_cast<int>(Zip_Rec.Mark_Row));
    vaSpread1_->setFocus();
}

void F_Zip_Popup::vaSpread1_RowPick(int /*col*/, int row) {
    // Rows below 1 are ignored and leave the dialog open.
    if (row < 1) return;
    // Count is overwritten here with the picked row, counted from 1, in place of the candidate
    // count.
    Zip_Rec.Count = row;
    Zip_Rec.Chosen = -1;
    unload();
}

void F_Zip_Popup_Show() { (new F_Zip_Popup)->show_modal(); }

}  // namespace orvane
