/*
 * Builds the shared window of the list screens. The constructor makes it a frameless MDI child
 * carrying its caption. The layout then makes the grid and the data control, and Show_Rows runs a
 * query into the data control and sizes the grid to the row count. Form_Activate copies the
 * caption onto the main frame each time the list becomes active.
 */
#include "app/core/list_frame.h"

#include "app/core/ignore_failure.h"
#include "app/core/main_frame.h"
#include "platform/forms/control_names.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_data_control.h"

namespace orvane {

namespace pf = platform::forms;

List_Frame::List_Frame(const char* name, const char* frame_caption)
    : Screen(name, nullptr, Qt::FramelessWindowHint), frame_caption_(frame_caption) {
    set_mdi_child(true);
    setWindowTitle(QString::fromStdString(frame_caption_));
}

pf::Grid* List_Frame::make_grid() {
    vaSpread1_ = new pf::Grid(this);
    pf::name_control(vaSpread1_, "vaSpread1");
    return vaSpread1_;
}

pf::GridDataControl* List_Frame::make_data_control() {
    Data1_ = new pf::GridDataControl(this);
    pf::name_control(Data1_, "Data1");
    return Data1_;
}

void List_Frame::place_window() { set_window_twips(0, 490, Width_Twips, Height_Twips); }

// Data1_ must already exist through make_data_control; with 12 records the caption reads "12件".
void List_Frame::show_count() { Data1_->Set_Caption(std::to_string(Data1_->RecordCount()) + "件"); }

void List_Frame::Show_Rows(const List_Query& rows, bool sortable, Query_Failure failure) {
    // Redraw stays off while the rows change, so the grid is drawn once, after its row count is
    // set.
    vaSpread1_->Set_ReDraw(false);
    List_Query_Set(*Data1_, rows);
    if (failure == Query_Failure::Logged)
        Ignore_Failure([this] { Data1_->Refresh(); });
    else
        Data1_->Refresh();
    vaSpread1_->Set_MaxRows(static_cast<int>(Data1_->RecordCount()));
    if (sortable) vaSpread1_->Set_UserColAction(1);
    show_count();
    vaSpread1_->Set_ReDraw(true);
}

void List_Frame::Form_Activate() {
    if (Main_Frame* frame = Main_Frame::Loaded()) frame->setWindowTitle(QString::fromStdString(frame_caption_));
}

}  // namespace orvane
