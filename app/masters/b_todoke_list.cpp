#include "app/masters/b_todoke_list.h"

#include <QLabel>
#include <exception>

#include "app/core/customer_records.h"
#include "app/core/database_paths.h"
#include "app/core/dialogs.h"
#include "app/core/in_numeric.h"
#include "app/core/in_text.h"
#include "app/core/list_routines.h"
#include "app/core/main_frame.h"
#include "app/core/value_routines.h"
#include "app/masters/b_todoke_ment.h"
#include "platform/forms/colors.h"
#include "platform/forms/focus_events.h"
#include "platform/forms/fonts.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/picture_button.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

constexpr pf::OleColor kBackground = pf::rgb(224, 224, 224);
constexpr pf::OleColor kBand = pf::rgb(0, 0, 128);
constexpr pf::OleColor kCodeColumn = pf::rgb(255, 236, 223);
constexpr pf::OleColor kWhite = pf::rgb(255, 255, 255);
constexpr int kWidth = 15175, kHeight = 9975;
constexpr int kBandHeight = 735;
constexpr int kFilterTop = 240;
constexpr int kFilterHeight = 330;
constexpr int kGridHeight = 8835;

QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

std::vector<pf::GridColumn> list_columns() {
    using K = pf::GridCellKind;
    return {
        {"コード", "TDCD", 8, K::Number, kCodeColumn},
        {"届け先名", "TDNAME", 28.75},
        {"住　所", "TDADDR", 35.75},
        {"市外", "TDTEL1", 7.25},
        {"局番", "TDTEL2", 7.12},
        {"番号", "TDTEL3", 7.25},
        {"備　考", "TDBIKO", 29},
    };
}

}  // namespace

B_Todoke_List::B_Todoke_List() : Screen("B_Todoke_List", nullptr, Qt::FramelessWindowHint) {
    set_mdi_child(true);
    setWindowTitle(qtext(Frame_Caption));
    setAutoFillBackground(true);
    pf::set_background(this, kBackground);
    setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 9));
    build_band();
    build_grid();
    build_buttons();
    set_tab_order({In_Tdcd_, In_Tdname_, In_Tdaddr_, In_Tdtel1_, In_Tdtel2_, In_Tdtel3_, In_Biko_});
}

// ---- layout ---------------------------------------------------------------

void B_Todoke_List::build_band() {
    auto* band = new QLabel(this);
    band->setAutoFillBackground(true);
    pf::set_background(band, kBand);
    pf::set_geometry_twips(band, 0, 0, kWidth, kBandHeight);

    auto* caption = new QLabel(QStringLiteral("検索条件"), this);
    pf::name_control(caption, "Label1");
    pf::set_foreground(caption, kWhite);
    caption->setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 9, true));
    pf::set_geometry_twips(caption, 60, kFilterTop, 900, kFilterHeight);

    auto numeric = [this](const char* name, int left, int width, int digits, Filter which) {
        auto* field = new In_Numeric(this);
        pf::name_control(field, name);
        field->Set_Text("");
        field->Set_MaxLength(digits);
        pf::set_geometry_twips(field, left, kFilterTop, width, kFilterHeight);
        watch_filter(field, which);
        return field;
    };
    auto text = [this](const char* name, int left, int width, Filter which) {
        auto* field = new InText(this);
        pf::name_control(field, name);
        field->Set_Text("");
        field->Set_MaxLength(20);
        field->Set_IMEMode(4);  // hiragana
        pf::set_geometry_twips(field, left, kFilterTop, width, kFilterHeight);
        watch_filter(field, which);
        return field;
    };

    In_Tdcd_ = numeric("In_Tdcd", 1000, 1000, 8, F_Tdcd);
    In_Tdname_ = text("In_Tdname", 2040, 3000, F_Tdname);
    In_Tdaddr_ = text("In_Tdaddr", 5080, 3600, F_Tdaddr);
    In_Tdtel1_ = numeric("In_Tdtel1", 8720, 760, 6, F_Tdtel1);
    In_Tdtel2_ = numeric("In_Tdtel2", 9520, 740, 5, F_Tdtel2);
    In_Tdtel3_ = numeric("In_Tdtel3", 10300, 760, 5, F_Tdtel3);
    In_Biko_ = text("In_Biko", 11100, 3000, F_Biko);
}

void B_Todoke_List::build_grid() {
    vaSpread1_ = new pf::Grid(this);
    pf::name_control(vaSpread1_, "vaSpread1");
    pf::set_geometry_twips(vaSpread1_, 50, kBandHeight + 15, 15075, kGridHeight);
    vaSpread1_->Set_Columns(list_columns());
    connect(vaSpread1_, &pf::Grid::RowPick, this, &B_Todoke_List::vaSpread1_RowPick);
}

void B_Todoke_List::build_buttons() {
    const int bar_top = kBandHeight + 15 + kGridHeight + 15;
    auto* bar = new QLabel(this);
    bar->setAutoFillBackground(true);
    pf::set_background(bar, pf::rgb(0, 0, 0));
    pf::set_geometry_twips(bar, 0, bar_top, kWidth, kHeight - bar_top);

    const char* captions[] = {"新規", "", "全表示", "印刷", "Excel"};
    for (int i = 0; i < 5; ++i) {
        auto* button = new pf::PictureButton(qtext(captions[i]), this);
        pf::name_control(button, "B" + std::to_string(i + 1));
        pf::set_geometry_twips(button, 60 + i * 1260, bar_top + 30, 1200, kHeight - bar_top - 60);
        B_[static_cast<std::size_t>(i)] = button;
    }
    B_[1]->setEnabled(false);  // no function
    B_[4]->setToolTip(QStringLiteral("画面に表示している一覧をEXCELに出力します"));
    connect(B_[0], &QPushButton::clicked, this, &B_Todoke_List::B1_Click);
    connect(B_[2], &QPushButton::clicked, this, &B_Todoke_List::B3_Click);
    connect(B_[3], &QPushButton::clicked, this, &B_Todoke_List::B4_Click);
    connect(B_[4], &QPushButton::clicked, this, &B_Todoke_List::B5_Click);

    Data1_ = new pf::GridDataControl(this);
    pf::name_control(Data1_, "Data1");
    pf::set_geometry_twips(Data1_, 12600, bar_top + 30, 2500, kHeight - bar_top - 60);
}

void B_Todoke_List::watch_filter(QWidget* field, Filter which) {
    const auto at = static_cast<std::size_t>(which);
    auto mark = [this, at] { changed_[at] = -1; };
    if (auto* numeric = qobject_cast<In_Numeric*>(field)) connect(numeric, &In_Numeric::Change, this, mark);
    if (auto* text = qobject_cast<InText*>(field)) connect(text, &InText::Change, this, mark);
    pf::on_got_focus(field, [this, at] { changed_[at] = 0; });
    pf::on_lost_focus(field, [this, at] {
        // The focus also leaves when the screen is being closed: no query
        // then, its data control has let its file go.
        if (changed_[at] != 0 && !is_unloaded()) Todoke_List_Sql_Create();
    });
}

// ---- load and query -------------------------------------------------------

void B_Todoke_List::Form_Load() {
    setEnabled(false);
    set_window_twips(0, 490, kWidth, kHeight);
    Data1_->Set_ConnectionString(Ado_Conn_Data);
    Data1_->Set_RecordSource(Todoke_List_Base_Sql());
    vaSpread1_->Set_DataSource(Data1_);
    Data1_->Refresh();
    vaSpread1_->Set_MaxRows(static_cast<int>(Data1_->RecordCount()));
    vaSpread1_->Set_UserColAction(1);
    show_count();
    changed_.fill(0);
    setEnabled(true);
}

void B_Todoke_List::Form_Activate() {
    if (Main_Frame* frame = Main_Frame::Loaded()) frame->setWindowTitle(qtext(Frame_Caption));
}

Todoke_List_Filters B_Todoke_List::Filters() const {
    Todoke_List_Filters f;
    f.Tdcd = In_Tdcd_->Text();
    f.Tdname = In_Tdname_->Text();
    f.Tdaddr = In_Tdaddr_->Text();
    f.Tdtel1 = In_Tdtel1_->Text();
    f.Tdtel2 = In_Tdtel2_->Text();
    f.Tdtel3 = In_Tdtel3_->Text();
    f.Biko = In_Biko_->Text();
    return f;
}

void B_Todoke_List::show_count() { Data1_->Set_Caption(std::to_string(Data1_->RecordCount()) + "件"); }

void B_Todoke_List::Todoke_List_Sql_Create() {
    try {
        Hourglass(-1);
        const List_Query query = Todoke_List_Query(Filters());
        vaSpread1_->Set_ReDraw(false);
        Data1_->Set_RecordSource(query.sql, query.params);
        Data1_->Refresh();
        vaSpread1_->Set_MaxRows(static_cast<int>(Data1_->RecordCount()));
        vaSpread1_->Set_UserColAction(1);
        vaSpread1_->Set_ReDraw(true);
        show_count();
        Hourglass(0);
    } catch (...) {
        Fatal_Error("Todoke_List_Sql_Create");
    }
}

// ---- row pick and buttons -------------------------------------------------

void B_Todoke_List::vaSpread1_RowPick(int /*col*/, int row) {
    if (row < 1) return;
    const std::optional<std::string> text = vaSpread1_->GetText(1, row);
    if (!text) return;
    const std::int64_t code = To_Long(Value(*text));
    if (code == 0) return;
    Todoke_Rec_Clear();
    Todoke_Rec.Edit_Mode = 1;
    Todoke_Rec.TDCD = code;
    B_Todoke_Ment_Show();
    if (Todoke_Rec.Found != -1) return;
    List_RowSet(*Data1_, *vaSpread1_, 0);
    show_count();
}

void B_Todoke_List::B1_Click() {
    Todoke_Rec_Clear();
    Todoke_Rec.Edit_Mode = 0;
    B_Todoke_Ment_Show();
    if (Todoke_Rec.Found != -1) return;
    List_RowSet(*Data1_, *vaSpread1_, Todoke_Rec.TDCD);
    show_count();
}

void B_Todoke_List::B3_Click() {
    // A fresh list: every filter empty, every destination shown.
    if (unload()) B_Todoke_List_Show();
}

void B_Todoke_List::B4_Click() {
    In_Tdcd_->setFocus();
    List_Print(*vaSpread1_, Print_Title, B_[3]);
}

void B_Todoke_List::B5_Click() {
    In_Tdcd_->setFocus();
    List_Export_Excel(*vaSpread1_, Export_Title, B_[4], this);
}

void B_Todoke_List_Show() { (new B_Todoke_List)->show_modeless(); }

}  // namespace orvane
