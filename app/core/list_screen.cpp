/*
 * Builds the master list frame that each list screen derives from. The screen's constructor calls
 * build_band, the add_*_filter routines, build_grid and build_buttons in turn. watch_filter
 * registers each filter and keeps a changed flag for it. Form_Load binds the data control to
 * Ado_Conn_Data and fills the grid from Base_Query. After that, leaving a changed filter or
 * calling Refresh_After_Edit fills it again.
 */
#include "app/core/list_screen.h"

#include <QLabel>

#include "app/core/database_paths.h"
#include "app/core/dialogs.h"
#include "app/core/in_numeric.h"
#include "app/core/in_text.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_names.h"
#include "platform/forms/focus_events.h"
#include "platform/forms/fonts.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_column.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/twips.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

constexpr pf::OleColor Background = pf::rgb(224, 224, 224);
constexpr pf::OleColor Band = pf::rgb(0, 0, 128);
constexpr pf::OleColor White = pf::rgb(255, 255, 255);
constexpr int Band_Height = 735;
constexpr int Grid_Height = 8835;
// The bar starts below the band, the grid and two 15-twip gaps: 735 + 15 + 8835 + 15 = 9600 twips,
// leaving 9975 - 9600 = 375 twips of bar.
constexpr int Bar_Top = Band_Height + 15 + Grid_Height + 15;

// The length is passed along with the data, so the view needs no terminating null.
QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

List_Screen::List_Screen(const char* name, List_Screen_Titles titles)
    : List_Frame(name, titles.frame_caption), titles_(titles) {
    setAutoFillBackground(true);
    pf::set_background(this, Background);
    setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 9));
}

// ---- layout ---------------------------------------------------------------

void List_Screen::build_band() {
    auto* band = new QLabel(this);
    band->setAutoFillBackground(true);
    pf::set_background(band, Band);
    pf::set_geometry_twips(band, 0, 0, Width_Twips, Band_Height);

    auto* caption = new QLabel(QStringLiteral("検索条件"), this);
    pf::name_control(caption, "Label1");
    pf::set_foreground(caption, White);
    caption->setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 9, true));
    pf::set_geometry_twips(caption, 60, Filter_Top, 900, Filter_Height);
}

In_Numeric* List_Screen::add_numeric_filter(const char* name, int left, int width, int digits) {
    auto* field = new In_Numeric(this);
    pf::name_control(field, name);
    field->Set_Text("");
    field->Set_MaxLength(digits);
    pf::set_geometry_twips(field, left, Filter_Top, width, Filter_Height);
    watch_filter(field);
    return field;
}

InText* List_Screen::add_text_filter(const char* name, int left, int width, int characters) {
    auto* field = new InText(this);
    pf::name_control(field, name);
    field->Set_Text("");
    field->Set_MaxLength(characters);
    field->Set_IMEMode(4);  // hiragana
    pf::set_geometry_twips(field, left, Filter_Top, width, Filter_Height);
    watch_filter(field);
    return field;
}

void List_Screen::build_grid(std::vector<pf::GridColumn> columns) {
    make_grid();
    pf::set_geometry_twips(vaSpread1_, 50, Band_Height + 15, 15075, Grid_Height);
    vaSpread1_->Set_Columns(std::move(columns));
    // Row_Pick is given only the row; the clicked column is dropped.
    connect(vaSpread1_, &pf::Grid::RowPick, this, [this](int /*col*/, int row) { Row_Pick(row); });
}

void List_Screen::build_buttons() {
    auto* bar = new QLabel(this);
    bar->setAutoFillBackground(true);
    pf::set_background(bar, pf::rgb(0, 0, 0));
    pf::set_geometry_twips(bar, 0, Bar_Top, Width_Twips, Height_Twips - Bar_Top);

    const char* captions[] = {"新規", "", "全表示", "印刷", "Excel"};
    for (int i = 0; i < 5; ++i) {
        auto* b = new pf::PictureButton(qtext(captions[i]), this);
        pf::name_control(b, "B" + std::to_string(i + 1));
        // Buttons step 1260 twips from 60, each 1200 wide with a 60-twip gap (B5 at 5100), and sit
        // 30 twips inside the bar: 375 - 60 = 315 tall.
        pf::set_geometry_twips(b, 60 + i * 1260, Bar_Top + 30, 1200, Height_Twips - Bar_Top - 60);
        B_[static_cast<std::size_t>(i)] = b;
    }
    button(2)->setEnabled(false);  // no function
    button(5)->setToolTip(QStringLiteral("画面に表示している一覧をEXCELに出力します"));
    connect(button(1), &QPushButton::clicked, this, [this] { New_Click(); });
    // When unload refuses, the old list stays and no fresh one opens.
    connect(button(3), &QPushButton::clicked, this, [this] {
        // A fresh list: every filter empty, every record shown.
        if (unload()) Open_Fresh();
    });
    connect(button(4), &QPushButton::clicked, this, [this] {
        if (first_filter_) first_filter_->setFocus();
        List_Print(*vaSpread1_, titles_.print_title, button(4));
    });
    connect(button(5), &QPushButton::clicked, this, [this] {
        if (first_filter_) first_filter_->setFocus();
        List_Export_Excel(*vaSpread1_, titles_.export_title, button(5), this);
    });

    make_data_control();
    // The count caption sits at the right of the bar, from 12600 to 15100 twips, inside the
    // 15175-twip window.
    pf::set_geometry_twips(Data1_, 12600, Bar_Top + 30, 2500, Height_Twips - Bar_Top - 60);
}

void List_Screen::watch_filter(QWidget* field) {
    if (!first_filter_) first_filter_ = field;
    const std::size_t at = filters_.size();
    filters_.push_back(field);
    changed_.push_back(false);
    // Each lambda holds the filter's index rather than an element of changed_, since a
    // std::vector<bool> element is a proxy into storage that moves as later filters are added.
    auto mark = [this, at] { changed_[at] = true; };
    if (auto* numeric = qobject_cast<In_Numeric*>(field)) connect(numeric, &In_Numeric::Change, this, mark);
    if (auto* text = qobject_cast<InText*>(field)) connect(text, &InText::Change, this, mark);
    // Gaining focus clears the flag, so only edits made during this visit count: typing in a
    // filter and tabbing away runs List_Sql_Create once, and passing through without typing runs
    // nothing.
    pf::on_got_focus(field, [this, at] { changed_[at] = false; });
    pf::on_lost_focus(field, [this, at] {
        // The focus also leaves when the screen is being closed: no query
        // then, its data control has let its file go.
        if (changed_[at] && !is_unloaded()) List_Sql_Create();
    });
}

// ---- load and query -------------------------------------------------------

void List_Screen::Form_Load() {
    // The screen takes no input until the grid and the filters are filled.
    setEnabled(false);
    place_window();
    Data1_->Set_ConnectionString(Ado_Conn_Data);
    List_Query_Set(*Data1_, Base_Query());
    // The grid is bound after the data control has its connection and query, and before the first
    // Refresh fills it.
    vaSpread1_->Set_DataSource(Data1_);
    Data1_->Refresh();
    vaSpread1_->Set_MaxRows(static_cast<int>(Data1_->RecordCount()));
    vaSpread1_->Set_UserColAction(1);
    show_count();
    Load_Filters();
    // Flags set while Load_Filters fills the filters are cleared, so the first focus change runs
    // no query for them.
    std::fill(changed_.begin(), changed_.end(), false);
    setEnabled(true);
}

void List_Screen::List_Sql_Create() {
    try {
        Hourglass(-1);
        // Thrown lets a query failure reach the catch below, which names titles_.query_place;
        // Hourglass(0) is then skipped, because Fatal_Error ends the program.
        Show_Rows(Filtered_Query(), true, Query_Failure::Thrown);
        Hourglass(0);
    } catch (...) {
        Fatal_Error(titles_.query_place);
    }
}

void List_Screen::Refresh_After_Edit(std::int64_t key) {
    // List_RowSet does not renew the count caption, so show_count follows it.
    List_RowSet(*Data1_, *vaSpread1_, key);
    show_count();
}

}  // namespace orvane
