/*
 * Lays out the shared picker frame and runs its list. The constructor places the band, title, exit
 * button, grid and data control in twips on a fixed-size dialog. Load_All fills the grid with
 * every row of the base query, then calls the subclass's Load_Lists. Leaving a filter calls the
 * subclass's Refill, which narrows the list through Show_Rows. Run lends picked_ a local flag
 * while the modal wait lasts, so Row_Pick must call Picked_And_Close for the opener to see a pick.
 */
#include "app/slip_entry/picker_window.h"

#include <QLabel>

#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/ignore_failure.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/screens/in_text.h"
#include "app/core/screens/main_frame.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_names.h"
#include "platform/forms/focus_events.h"
#include "platform/forms/fonts.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/twips.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

constexpr pf::OleColor Window_Grey = 0x00E0E0E0;
constexpr pf::OleColor Band_Blue = 0x00800000;
constexpr pf::OleColor White = 0x00FFFFFF;
constexpr pf::OleColor Black = 0x00000000;
constexpr int Width = 15270;
constexpr int Height = 10560;
constexpr int Filter_Top = 300;
constexpr int Filter_Height = 345;

// Takes the length from the view, so a view that is not null-terminated converts whole.
QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QLabel* filled_label(QWidget* parent, pf::OleColor color, pf::TwipsRect r) {
    auto* label = new QLabel(parent);
    label->setAutoFillBackground(true);
    pf::set_background(label, color);
    pf::set_geometry_twips(label, r.left, r.top, r.width, r.height);
    return label;
}

}  // namespace

Picker_Window::Picker_Window(std::string_view name, std::string_view caption, int grid_height,
                             std::vector<pf::GridColumn> columns)
    : Screen(name, Main_Frame::Loaded(),
             Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(qtext(caption));
    setAutoFillBackground(true);
    pf::set_background(this, Window_Grey);
    setFont(pf::screen_font(QStringLiteral("ＭＳ 明朝"), 11.25));
    resize(pf::twips_to_pixels(Width), pf::twips_to_pixels(Height));
    // Fixes the size that resize just set; calling it first would fix the default size instead.
    setFixedSize(size());

    QLabel* band = filled_label(this, Band_Blue, {0, 0, 15405, 735});
    // The band and the title share one name and are told apart by their index, 1 and 0.
    pf::name_control(band, "Label2", 1);
    auto* title = new QLabel(QStringLiteral("検索条件"), this);
    pf::name_control(title, "Label2", 0);
    pf::set_foreground(title, White);
    pf::move_twips(title, 60, 60);

    exit_ = new pf::PictureButton(QStringLiteral("閉じる"), this);
    pf::name_control(exit_, "EXIT");
    pf::set_geometry_twips(exit_, 13980, 60, 1245, 600);
    // Closing here does not go through Picked_And_Close, so Run returns false.
    connect(exit_, &QPushButton::clicked, this, [this] { unload(); });

    grid_ = new pf::Grid(this);
    pf::name_control(grid_, "vaSpread1");
    pf::set_geometry_twips(grid_, 60, 720, 15165, grid_height);
    grid_->Set_Columns(std::move(columns));
    // A lookup that fails picks nothing; the window stays open.
    connect(grid_, &pf::Grid::RowPick, this, [this](int col, int row) {
        Field_Scope scope(grid_);
        Ignore_Failure([&] { Row_Pick(col, row); });
    });

    filled_label(this, Black, {-30, 10140, 15375, 435});
    data_ = new pf::GridDataControl(this);
    pf::name_control(data_, "Data1");
    // The black bar spans 10140 to 10575 twips down, so the data control at 10155 to 10545 sits
    // inside it.
    pf::set_geometry_twips(data_, 12840, 10155, 2415, 390);
}

bool Picker_Window::Run() {
    bool picked = false;
    // picked_ points at this local only while show_modal waits; Picked_And_Close writes through it
    // and then clears it.
    picked_ = &picked;
    show_modal();
    return picked;
}

void Picker_Window::Load_All(const std::string& base_sql) {
    // Stays disabled until the rows and lists are loaded, so no filter can be used against a
    // half-filled window.
    setEnabled(false);
    // Over the main frame's top left corner.
    if (const Main_Frame* frame = Main_Frame::Loaded()) move(frame->pos());
    data_->Set_ConnectionString(Ado_Conn_Data);
    data_->Set_RecordSource(base_sql);
    grid_->Set_DataSource(data_);
    data_->Refresh();
    grid_->Set_MaxRows(static_cast<int>(data_->RecordCount()));
    grid_->Set_UserColAction(1);
    show_count();
    Load_Lists();
    // Drops any flags set by Change signals fired while loading, so leaving a filter refills only
    // after an edit.
    changed_.clear();
    setEnabled(true);
}

In_Numeric* Picker_Window::Numeric_Filter(std::string_view name, int left, int width, int max_length) {
    auto* field = new In_Numeric(this);
    pf::name_control(field, name);
    field->Set_Text("");
    field->Set_MaxLength(max_length);
    pf::set_geometry_twips(field, left, Filter_Top, width, Filter_Height);
    connect(field, &In_Numeric::Change, this, [this, field] { changed_[field] = true; });
    watch_filter(field);
    return field;
}

InText* Picker_Window::Text_Filter(std::string_view name, int left, int width, int max_length) {
    auto* field = new InText(this);
    pf::name_control(field, name);
    field->Set_Text("");
    field->Set_MaxLength(max_length);
    field->Set_IMEMode(4);  // hiragana
    pf::set_geometry_twips(field, left, Filter_Top, width, Filter_Height);
    connect(field, &InText::Change, this, [this, field] { changed_[field] = true; });
    watch_filter(field);
    return field;
}

void Picker_Window::watch_filter(QWidget* field) {
    pf::on_got_focus(field, [this, field] { changed_[field] = false; });
    // A query that cannot run leaves the list as it was.
    pf::on_lost_focus(field, Guarded(field, [this, field] {
                          // QHash::value gives false for a field never marked; the flag stays set
                          // after the refill until the field next gets the focus.
                          if (changed_.value(field)) Refill();
                      }));
}

void Picker_Window::Show_Rows(const List_Query& query) {
    // Redraw stays off while the data control refreshes, so the grid repaints once with the new
    // rows.
    Hourglass(-1);
    grid_->Set_ReDraw(false);
    List_Query_Set(*data_, query);
    try {
        data_->Refresh();
    } catch (...) {
        grid_->Set_ReDraw(true);
        Hourglass(0);
        throw;
    }
    grid_->Set_MaxRows(static_cast<int>(data_->RecordCount()));
    grid_->Set_UserColAction(1);
    show_count();
    grid_->Set_ReDraw(true);
    Hourglass(0);
}

// Shows the record count followed by 件, such as 12件.
void Picker_Window::show_count() { data_->Set_Caption(std::to_string(data_->RecordCount()) + "件"); }

void Picker_Window::Picked_And_Close() {
    // picked_ is null outside Run or after a first pick; then the window only unloads.
    if (picked_) *picked_ = true;
    picked_ = nullptr;
    unload();
}

}  // namespace orvane
