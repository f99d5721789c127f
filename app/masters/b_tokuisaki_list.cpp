#include "app/masters/b_tokuisaki_list.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <exception>

#include "app/core/customer_records.h"
#include "app/core/database_paths.h"
#include "app/core/dialogs.h"
#include "app/core/in_numeric.h"
#include "app/core/in_text.h"
#include "app/core/list_routines.h"
#include "app/core/main_frame.h"
#include "app/core/screen_routines.h"
#include "app/core/value_routines.h"
#include "app/masters/tokuisaki_ment_open.h"
#include "platform/forms/colors.h"
#include "platform/forms/focus_events.h"
#include "platform/forms/fonts.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/keys.h"
#include "platform/forms/picture_button.h"

namespace orvane {
namespace pf = platform::forms;
namespace db = platform::db;

namespace {

constexpr pf::OleColor kBackground = pf::rgb(224, 224, 224);
constexpr pf::OleColor kBand = pf::rgb(0, 0, 128);
constexpr pf::OleColor kCodeColumn = pf::rgb(255, 236, 223);
constexpr pf::OleColor kListFocus = pf::rgb(255, 192, 192);
constexpr pf::OleColor kWhite = pf::rgb(255, 255, 255);
constexpr int kBandHeight = 735;
constexpr int kFilterTop = 240;
constexpr int kFilterHeight = 330;

QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

std::function<void()>& update_show() {
    static std::function<void()> installed;
    return installed;
}

// A drop-down list's face (Fusion paints it with the button role).
void paint_list(QComboBox* list, pf::OleColor color) {
    QPalette palette = list->palette();
    for (QPalette::ColorRole role : {QPalette::Button, QPalette::Base, QPalette::Window})
        palette.setColor(role, pf::to_qcolor(color));
    list->setPalette(palette);
}

std::vector<pf::GridColumn> list_columns() {
    using K = pf::GridCellKind;
    return {
        {"コード", "TSCD", 7.5, K::Number, kCodeColumn},
        {"得意先名", "TSNAME", 26.12},
        {"住　所", "TSADDR", 21.75},
        {"市外", "TSTEL1", 6.62},
        {"局番", "TSTEL2", 5.5},
        {"番号", "TSTEL3", 5.87},
        {"回収方法", "KSHOHONM", 9},
        {"請求方法", "SKHOHONM", 9},
        {"締日", "BIKO", 5.5},
        {"売掛残", "ZAN", 9.25, K::Amount},
        {"備　考", "COMMENT", 16.12},
    };
}

}  // namespace

void Set_Tokuisaki_Update_Show(std::function<void()> show_modal) { update_show() = std::move(show_modal); }

B_Tokuisaki_List::B_Tokuisaki_List() : Screen("B_Tokuisaki_List", nullptr, Qt::FramelessWindowHint) {
    set_mdi_child(true);
    setWindowTitle(qtext(Frame_Caption));
    setAutoFillBackground(true);
    pf::set_background(this, kBackground);
    setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 9));
    build_band();
    build_grid();
    build_buttons();
    set_tab_order({In_Tscd_, In_Name_, In_Addr_, In_Tel1_, In_Tel2_, In_Tel3_, In_Kshoho_, In_Skhoho_, In_Sime_,
                   In_Zan_, In_Comment_});
}

// ---- layout ---------------------------------------------------------------

void B_Tokuisaki_List::build_band() {
    auto* band = new QLabel(this);
    band->setAutoFillBackground(true);
    pf::set_background(band, kBand);
    pf::set_geometry_twips(band, 0, 0, 15175, kBandHeight);

    auto* caption = new QLabel(QStringLiteral("検索条件"), this);
    pf::name_control(caption, "Label1");
    pf::set_foreground(caption, kWhite);
    caption->setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 9, true));
    pf::set_geometry_twips(caption, 60, kFilterTop, 900, kFilterHeight);

    auto numeric = [this](const char* name, int left, int width, int digits, Text_Filter which) {
        auto* field = new In_Numeric(this);
        pf::name_control(field, name);
        field->Set_Text("");
        field->Set_MaxLength(digits);
        pf::set_geometry_twips(field, left, kFilterTop, width, kFilterHeight);
        watch_text_filter(field, which);
        return field;
    };
    auto text = [this](const char* name, int left, int width, int characters, Text_Filter which) {
        auto* field = new InText(this);
        pf::name_control(field, name);
        field->Set_Text("");
        field->Set_MaxLength(characters);
        field->Set_IMEMode(4);  // hiragana
        pf::set_geometry_twips(field, left, kFilterTop, width, kFilterHeight);
        watch_text_filter(field, which);
        return field;
    };
    auto list = [this](const char* name, int left, int width) {
        auto* field = new QComboBox(this);
        pf::name_control(field, name);
        pf::set_geometry_twips(field, left, kFilterTop - 15, width, kFilterHeight + 30);
        watch_drop_down(field);
        return field;
    };

    In_Tscd_ = numeric("In_Tscd", 1000, 900, 8, F_Tscd);
    In_Name_ = text("In_Name", 1920, 2400, 20, F_Name);
    In_Addr_ = text("In_Addr", 4340, 2200, 20, F_Addr);
    In_Tel1_ = numeric("In_Tel1", 6560, 700, 6, F_Tel1);
    In_Tel2_ = numeric("In_Tel2", 7280, 620, 5, F_Tel2);
    In_Tel3_ = numeric("In_Tel3", 7920, 660, 5, F_Tel3);
    In_Kshoho_ = list("In_Kshoho", 8600, 1100);
    In_Skhoho_ = list("In_Skhoho", 9720, 1200);
    In_Sime_ = list("In_Sime", 10940, 800);
    In_Zan_ = list("In_Zan", 11760, 1000);
    In_Comment_ = text("In_Comment", 12780, 2300, 255, F_Comment);
}

void B_Tokuisaki_List::build_grid() {
    vaSpread1_ = new pf::Grid(this);
    pf::name_control(vaSpread1_, "vaSpread1");
    pf::set_geometry_twips(vaSpread1_, 50, kBandHeight + 15, 15075, 8835);
    vaSpread1_->Set_Columns(list_columns());
    connect(vaSpread1_, &pf::Grid::RowPick, this, &B_Tokuisaki_List::vaSpread1_RowPick);
}

void B_Tokuisaki_List::build_buttons() {
    const int bar_top = kBandHeight + 15 + 8835 + 15;
    auto* bar = new QLabel(this);
    bar->setAutoFillBackground(true);
    pf::set_background(bar, pf::rgb(0, 0, 0));
    pf::set_geometry_twips(bar, 0, bar_top, 15175, 9975 - bar_top);

    const char* captions[] = {"新規", "", "全表示", "印刷", "Excel"};
    for (int i = 0; i < 5; ++i) {
        auto* button = new pf::PictureButton(qtext(captions[i]), this);
        pf::name_control(button, "B" + std::to_string(i + 1));
        pf::set_geometry_twips(button, 60 + i * 1260, bar_top + 30, 1200, 9975 - bar_top - 60);
        B_[static_cast<std::size_t>(i)] = button;
    }
    B_[1]->setEnabled(false);  // no function
    B_[4]->setToolTip(QStringLiteral("画面に表示している一覧をEXCELに出力します"));
    connect(B_[0], &QPushButton::clicked, this, &B_Tokuisaki_List::B1_Click);
    connect(B_[2], &QPushButton::clicked, this, &B_Tokuisaki_List::B3_Click);
    connect(B_[3], &QPushButton::clicked, this, &B_Tokuisaki_List::B4_Click);
    connect(B_[4], &QPushButton::clicked, this, &B_Tokuisaki_List::B5_Click);

    Data1_ = new pf::GridDataControl(this);
    pf::name_control(Data1_, "Data1");
    pf::set_geometry_twips(Data1_, 12600, bar_top + 30, 2500, 9975 - bar_top - 60);
}

// ---- filter events --------------------------------------------------------

void B_Tokuisaki_List::watch_text_filter(QWidget* field, Text_Filter which) {
    const auto at = static_cast<std::size_t>(which);
    auto mark = [this, at] { changed_[at] = -1; };
    if (auto* numeric = qobject_cast<In_Numeric*>(field)) connect(numeric, &In_Numeric::Change, this, mark);
    if (auto* text = qobject_cast<InText*>(field)) connect(text, &InText::Change, this, mark);
    pf::on_got_focus(field, [this, at] { changed_[at] = 0; });
    pf::on_lost_focus(field, [this, at] {
        if (changed_[at] != 0) Tokuisaki_List_Sql_Create();
    });
}

void B_Tokuisaki_List::watch_drop_down(QComboBox* list) {
    list->installEventFilter(this);
    connect(list, &QComboBox::activated, this, [this] { Tokuisaki_List_Sql_Create(); });
    pf::on_got_focus(list, [list] { paint_list(list, kListFocus); });
    pf::on_lost_focus(list, [list] { paint_list(list, kWhite); });
}

bool B_Tokuisaki_List::eventFilter(QObject* watched, QEvent* event) {
    // Enter moves on from a drop-down list as from the other filters.
    if (event->type() == QEvent::KeyPress && qobject_cast<QComboBox*>(watched)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Enter_Move_On(key->modifiers() & Qt::ShiftModifier ? pf::kShiftMask : 0);
            return true;
        }
    }
    return Screen::eventFilter(watched, event);
}

// ---- load and query -------------------------------------------------------

void B_Tokuisaki_List::Form_Load() {
    setEnabled(false);
    set_window_twips(0, 490, 15175, 9975);

    Data1_->Set_ConnectionString(Ado_Conn_Data);
    Data1_->Set_RecordSource(Tokuisaki_List_Base_Sql());
    vaSpread1_->Set_DataSource(Data1_);
    Data1_->Refresh();
    vaSpread1_->Set_MaxRows(static_cast<int>(Data1_->RecordCount()));
    vaSpread1_->Set_UserColAction(1);
    show_count();

    fill_drop_downs();
    changed_.fill(0);
    setEnabled(true);
}

void B_Tokuisaki_List::fill_drop_downs() {
    db::Database& d = Data_Db();
    auto fill = [&d](QComboBox* list, const char* sql, const char* column) {
        list->clear();
        list->addItem(qtext(Filter_All));
        for (const db::Row& r : d.query(sql))
            list->addItem(qtext(Value_Text(Null_Conv(From_Db(r.value(column)), std::string()))));
    };
    fill(In_Kshoho_, "SELECT KSHOHONM FROM M_KSHOHO", "KSHOHONM");
    fill(In_Skhoho_, "SELECT SKHOHONM FROM M_SKHOHO", "SKHOHONM");
    fill(In_Sime_, "SELECT BIKO FROM M_SIME", "BIKO");
    In_Zan_->clear();
    for (std::string_view item : {Filter_All, Zan_Remaining, Zan_Settled}) In_Zan_->addItem(qtext(item));
    for (QComboBox* list : {In_Kshoho_, In_Skhoho_, In_Sime_, In_Zan_}) list->setCurrentIndex(0);
    Combo_Height_Set(this, In_Sime_, 35);
}

void B_Tokuisaki_List::Form_Activate() {
    if (Main_Frame* frame = Main_Frame::Loaded()) frame->setWindowTitle(qtext(Frame_Caption));
}

Tokuisaki_List_Filters B_Tokuisaki_List::Filters() const {
    Tokuisaki_List_Filters f;
    f.Tscd = In_Tscd_->Text();
    f.Name = In_Name_->Text();
    f.Addr = In_Addr_->Text();
    f.Tel1 = In_Tel1_->Text();
    f.Tel2 = In_Tel2_->Text();
    f.Tel3 = In_Tel3_->Text();
    f.Kshoho = In_Kshoho_->currentText().toStdString();
    f.Skhoho = In_Skhoho_->currentText().toStdString();
    f.Sime = In_Sime_->currentText().toStdString();
    f.Zan = In_Zan_->currentText().toStdString();
    f.Comment = In_Comment_->Text();
    return f;
}

void B_Tokuisaki_List::show_count() { Data1_->Set_Caption(std::to_string(Data1_->RecordCount()) + "件"); }

void B_Tokuisaki_List::Tokuisaki_List_Sql_Create() {
    try {
        Hourglass(-1);
        const List_Query query = Tokuisaki_List_Query(Filters());
        vaSpread1_->Set_ReDraw(false);
        Data1_->Set_RecordSource(query.sql, query.params);
        Data1_->Refresh();
        vaSpread1_->Set_MaxRows(static_cast<int>(Data1_->RecordCount()));
        vaSpread1_->Set_UserColAction(1);
        show_count();
        vaSpread1_->Set_ReDraw(true);
        Hourglass(0);
    } catch (...) {
        Fatal_Error("Tokuisaki_List_Sql_Create");
    }
}

// ---- row pick and buttons -------------------------------------------------

void B_Tokuisaki_List::vaSpread1_RowPick(int /*col*/, int row) {
    In_Tscd_->setFocus();
    if (row < 1) return;
    const std::optional<std::string> code = vaSpread1_->GetText(1, row);
    if (!code) return;
    Tokuisaki_Rec.Found = 0;
    Tokuisaki_Ment_Open(To_Long(Value(*code)), 1);
}

void B_Tokuisaki_List::B1_Click() {
    In_Tscd_->setFocus();
    Tokuisaki_Rec.Found = 0;
    if (!update_show()) return;
    update_show()();
    if (Tokuisaki_Rec.Found != -1) return;
    List_RowSet(*Data1_, *vaSpread1_, Tokuisaki_Rec.TSCD);
    show_count();
}

void B_Tokuisaki_List::B3_Click() {
    // A fresh list: every filter empty or "全て", every customer shown.
    if (unload()) B_Tokuisaki_List_Show();
}

void B_Tokuisaki_List::B4_Click() {
    In_Tscd_->setFocus();
    List_Print(*vaSpread1_, Print_Title, B_[3]);
}

void B_Tokuisaki_List::B5_Click() {
    In_Tscd_->setFocus();
    List_Export_Excel(*vaSpread1_, Export_Title, B_[4], this);
}

void B_Tokuisaki_List_Show() { (new B_Tokuisaki_List)->show_modeless(); }

}  // namespace orvane
