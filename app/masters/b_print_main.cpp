/*
 * Builds a promotion-label screen that lists customers matching the chosen conditions and prints
 * address labels for the rows the clerk marks. The customers are collected into the temporary
 * table W_LABELSHEET, and Data1_ reads them back through Label_Sheet_List_Sql, with vaSpread1_
 * bound to it. Form_Load empties that table and fills the purpose list from M_YOTO. B1_Click then
 * checks the dates, builds Label_Sheet_Conditions, runs Label_Sheet_Search and rebinds the list.
 * Grid checkbox clicks and In_Chk write marks by row id. B2_Click prints the marked rows, and
 * B5_Click exports the grid. Between calls, the screen keeps the purpose pairs, the last checked
 * period and the bulk-mark toggle.
 */
#include "app/masters/b_print_main.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <exception>

#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/ignore_failure.h"
#include "app/core/records/print_records.h"
#include "app/core/reports/label_sheet.h"
#include "app/core/reports/printer_presets.h"
#include "app/core/reports/report_print.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/screens/list_routines.h"
#include "app/core/screens/main_frame.h"
#include "app/core/screens/screen_routines.h"
#include "app/core/values/date_routines.h"
#include "app/core/values/value_routines.h"
#include "app/masters/label_sheet_search.h"
#include "platform/forms/colors.h"
#include "platform/forms/focus_events.h"
#include "platform/forms/fonts.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/keys.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/twips.h"
#include "platform/log/log.h"

namespace orvane {

namespace pf = platform::forms;
namespace db = platform::db;

namespace {

// Sizes and positions are in twips: the grid runs from kGridTop down to 90 twips above the black
// button bar, which starts at kBarTop and fills the rest of the kHeight-high screen.
constexpr int kWidth = 15175, kHeight = 9975;
constexpr int kRowHeight = 330;
constexpr int kGridTop = 2160;
constexpr int kBarTop = 9375;
constexpr pf::OleColor kListFocus = 0x00C0C0FF;
constexpr pf::OleColor kWhite = 0x00FFFFFF;
constexpr pf::OleColor kChosen = 0x000000FF;
// This is both the first purpose entry and the text B1_Click compares against to leave the purpose
// unfiltered, so the two uses must stay equal.
constexpr const char* All_Purposes = "全て";
// Passed to Fatal_Error so that a failed search names where it happened.
constexpr const char* Search_Place = "B_Print_Main B1_Click";
// Grid columns are counted from 1: the print mark is column 1 (see mark_clicked), and the hidden
// RID is the eighth and last column of build_grid.
constexpr int Rid_Column = 8;

// Builds the QString from the explicit length, so the view needs no terminating zero.
QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Button, Base and Window are all set so that the closed combo box and its edit area show the same
// colour.
void paint_list(QComboBox* list, pf::OleColor color) {
    QPalette palette = list->palette();
    for (QPalette::ColorRole role : {QPalette::Button, QPalette::Base, QPalette::Window})
        palette.setColor(role, pf::to_qcolor(color));
    list->setPalette(palette);
}

}  // namespace

// connect_events runs after every build_ step because it connects to widgets those steps create;
// the tab order covers the entry fields only.
B_Print_Main::B_Print_Main() : Screen("B_Print_Main", nullptr, Qt::FramelessWindowHint) {
    set_mdi_child(true);
    setWindowTitle(QStringLiteral(" 販促帳票"));
    pf::resize_twips(this, kWidth, kHeight);
    setAutoFillBackground(true);
    pf::set_background(this, 0x00E0E0E0);
    setFont(pf::screen_font(QStringLiteral("ＭＳ 明朝"), 11.25));
    build_conditions();
    build_options();
    build_grid();
    build_buttons();
    connect_events();
    set_tab_order(
        {In_Chohyo, In_DateF[0], In_DateF[1], In_DateF[2], In_DateT[0], In_DateT[1], In_DateT[2], In_Yoto, In_Kin});
}

// ---- layout ---------------------------------------------------------------

void B_Print_Main::build_conditions() {
    auto box = [this](const char* title, int left, int width) {
        auto* group = new QGroupBox(qtext(title), this);
        pf::set_geometry_twips(group, left, 90, width, 1950);
        return group;
    };
    auto text = [](QWidget* parent, const char* caption, int left, int top, int width = 900) {
        auto* label = new QLabel(qtext(caption), parent);
        pf::set_geometry_twips(label, left, top, width, kRowHeight);
        return label;
    };
    // A negative index gives a plain control name; any other index names an element of an indexed
    // group, as for the date fields.
    auto numeric = [](QWidget* parent, const char* name, int index, int left, int top, int width, int digits) {
        auto* field = new In_Numeric(parent);
        if (index < 0)
            pf::name_control(field, name);
        else
            pf::name_control(field, name, index);
        field->Set_MaxLength(digits);
        pf::set_geometry_twips(field, left, top, width, kRowHeight);
        field->Set_Text("");
        return field;
    };

    QGroupBox* target = box("出力対象", 90, 2700);
    In_Chohyo = new QComboBox(target);
    pf::name_control(In_Chohyo, "In_Chohyo");
    pf::set_geometry_twips(In_Chohyo, 150, 450, 2400, kRowHeight + 30);

    QGroupBox* terms = box("集計条件", 2880, 5100);
    text(terms, "配達日", 150, 450);
    // Each date is three 2-digit fields, one each for year, month and day, 540 twips apart. The
    // From fields start at 1110, 1650 and 2190, and the To fields at 3030, 3570 and 4110.
    for (int i = 0; i < 3; ++i) {
        In_DateF[static_cast<std::size_t>(i)] = numeric(terms, "In_DateF", i, 1110 + i * 540, 450, 480, 2);
        In_DateT[static_cast<std::size_t>(i)] = numeric(terms, "In_DateT", i, 3030 + i * 540, 450, 480, 2);
    }
    text(terms, "～", 2760, 450, 240);
    text(terms, "用途", 150, 900);
    In_Yoto = new QComboBox(terms);
    pf::name_control(In_Yoto, "In_Yoto");
    pf::set_geometry_twips(In_Yoto, 1110, 885, 3000, kRowHeight + 30);
    text(terms, "金額", 150, 1350);
    // The minimum amount allows 9 digits and is read in B1_Click only when it is not blank.
    In_Kin = numeric(terms, "In_Kin", -1, 1110, 1350, 1600, 9);
    text(terms, "円以上", 2790, 1350);

    QGroupBox* paper = box("対応用紙", 12300, 2790);
    text(paper, "A4 2列×6段", 150, 450, 2500);
    text(paper, "(83.8mm×42.3mm)", 150, 900, 2500);
    text(paper, "参考：HISAGO EGB861", 150, 1350, 2550);
}

void B_Print_Main::build_options() {
    auto* group = new QGroupBox(QStringLiteral("出力条件"), this);
    pf::set_geometry_twips(group, 8070, 90, 4140, 1950);
    const char* captions[] = {"全て", "金額TOP10", "金額TOP30", "金額TOP50", "回数TOP5", "回数TOP10", "回数TOP30"};
    for (int i = 0; i < Label_Sheet_Options; ++i) {
        auto* option = new QRadioButton(qtext(captions[i]), group);
        pf::name_control(option, "Option1", i);
        // Option 0 sits alone in row 0. Options 1–3 fill column 0 and options 4–6 fill column 1,
        // in rows 1–3. For example, i = 5 gives column 4/3 = 1 and row 4%3+1 = 2, so left 2150 and
        // top 1140.
        const int column = i == 0 ? 0 : (i - 1) / 3, row = i == 0 ? 0 : (i - 1) % 3 + 1;
        pf::set_geometry_twips(option, 150 + column * 2000, 360 + row * 390, 1900, kRowHeight);
        Option1[static_cast<std::size_t>(i)] = option;
    }
    // Option 0 starts checked, so Option_Chosen returns 0 until the clerk picks another option.
    Option1[0]->setChecked(true);
}

void B_Print_Main::build_grid() {
    Data1_ = new pf::GridDataControl(this);
    pf::name_control(Data1_, "Data1");
    // Data1_ sits at the right end of the button bar, where its caption shows the row count
    // written by show_list.
    pf::set_geometry_twips(Data1_, kWidth - 1890, kBarTop + 90, 1800, 360);
    vaSpread1_ = new pf::Grid(this);
    pf::name_control(vaSpread1_, "vaSpread1");
    pf::set_geometry_twips(vaSpread1_, 90, kGridTop, kWidth - 180, kBarTop - kGridTop - 90);
    using K = pf::GridCellKind;
    // The print mark shows FLG of the row; the hidden RID finds the row again,
    // also among walk-in buyers who all have the code 0.
    std::vector<pf::GridColumn> columns = {
        {"印刷", "FLG", 4, K::CheckBox}, {"コード", "CD", 7, K::Number}, {"得意先名", "SIMEI", 24},
        {"郵便番号", "YUBIN", 9},        {"住　所", "JYUSHO", 40},       {"回数", "KAISU", 6, K::Number},
        {"金額", "KIN", 11, K::Amount},  {"", "RID", 0, K::Number},
    };
    // RID must stay in the data so mark_clicked can read it, but it is never shown.
    columns.back().hidden = true;
    vaSpread1_->Set_Columns(std::move(columns));
}

void B_Print_Main::build_buttons() {
    auto* bar = new QLabel(this);
    bar->setAutoFillBackground(true);
    pf::set_background(bar, pf::rgb(0, 0, 0));
    pf::set_geometry_twips(bar, 0, kBarTop, kWidth, kHeight - kBarTop);
    auto button = [this](const char* caption, const char* name, int left) {
        auto* b = new pf::PictureButton(qtext(caption), this);
        pf::name_control(b, name);
        pf::set_geometry_twips(b, left, kBarTop + 60, 1200, kHeight - kBarTop - 120);
        return b;
    };
    In_Chk = button("ﾁｪｯｸ", "In_Chk", 60);
    In_Chk->setToolTip(QStringLiteral("ﾁｪｯｸを一括で変更します"));
    B_[0] = button("集計", "B1", 1320);
    B_[0]->setToolTip(QStringLiteral("指定した内容で集計します"));
    B_[1] = button("印刷", "B2", 2580);
    B_[2] = button("クリア", "B3", 3840);
    B_[3] = button("", "B4", 5100);
    // B4 keeps its place in the bar but is disabled and, unlike the other buttons, gets no click
    // handler.
    B_[3]->setEnabled(false);
    B_[4] = button("Excel", "B5", 6360);
    B_[4]->setToolTip(QStringLiteral("画面に表示している一覧をEXCELに出力します"));
    // The bar label is created after Data1_ and so would cover it; raising Data1_ keeps it visible
    // and clickable.
    Data1_->raise();
}

void B_Print_Main::connect_events() {
    for (QComboBox* list : {In_Chohyo, In_Yoto}) {
        list->installEventFilter(this);
        // A drop-down list is tinted while it has focus and turns white again when it loses focus.
        pf::on_got_focus(list, [list] { paint_list(list, kListFocus); });
        pf::on_lost_focus(list, [list] { paint_list(list, kWhite); });
    }
    for (QRadioButton* option : Option1)
        connect(option, &QRadioButton::toggled, this, [this] {
            // toggled fires for the option being switched off as well as the one switched on, so
            // every option is recoloured each time and only the checked one ends in kChosen.
            for (QRadioButton* o : Option1) pf::set_foreground(o, o->isChecked() ? kChosen : pf::kSystemButtonText);
        });
    // On entry the amount is shown as plain currency text for editing. On exit it is formatted
    // again only if it parses as a number; any other text stays as typed.
    pf::on_got_focus(In_Kin, [this] { In_Kin->Set_Text(Currency_Text(Value(In_Kin->Text()))); });
    pf::on_lost_focus(In_Kin, [this] {
        const Value typed(In_Kin->Text());
        if (Is_Numeric(typed)) In_Kin->Set_Text(Kingaku_Format(To_Currency(typed)));
    });
    // Enter moves on to In_Chohyo, and Shift+Enter goes back to In_Yoto. Setting key_code to 0
    // consumes the key so In_Numeric does not handle it too.
    connect(In_Kin, &In_Numeric::KeyDown, this, [this](int& key_code, int& shift) {
        if (key_code != pf::vk::Return) return;
        ((shift & pf::kShiftMask) ? static_cast<QWidget*>(In_Yoto) : In_Chohyo)->setFocus();
        key_code = 0;
    });
    connect(vaSpread1_, &pf::Grid::ButtonClicked, this, &B_Print_Main::mark_clicked);
    connect(In_Chk, &QPushButton::clicked, this, &B_Print_Main::In_Chk_Click);
    connect(B_[0], &QPushButton::clicked, this, &B_Print_Main::B1_Click);
    connect(B_[1], &QPushButton::clicked, this, &B_Print_Main::B2_Click);
    connect(B_[2], &QPushButton::clicked, this, &B_Print_Main::B3_Click);
    connect(B_[4], &QPushButton::clicked, this, &B_Print_Main::B5_Click);
}

bool B_Print_Main::eventFilter(QObject* watched, QEvent* event) {
    // Enter and Shift+Enter move between the drop-down lists and the fields.
    if (event->type() == QEvent::KeyPress && (watched == In_Chohyo || watched == In_Yoto)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const bool back = key->modifiers() & Qt::ShiftModifier;
            // From In_Chohyo, forward goes to the first From date field and back wraps to In_Kin.
            // From In_Yoto, forward goes to In_Kin and back goes to the last To date field.
            // Returning true keeps the combo box from seeing the key.
            QWidget* next = watched == In_Chohyo ? (back ? static_cast<QWidget*>(In_Kin) : In_DateF[0])
                                                 : (back ? static_cast<QWidget*>(In_DateT[2]) : In_Kin);
            next->setFocus();
            return true;
        }
    }
    return Screen::eventFilter(watched, event);
}

// ---- load -----------------------------------------------------------------

void B_Print_Main::Form_Load() {
    // The screen stays disabled while it loads so no click reaches half-built data.
    setEnabled(false);
    set_window_twips(0, 490, kWidth, kHeight);
    // Rows left in W_LABELSHEET from an earlier use are removed so the first list starts empty; a
    // failed delete does not stop the load.
    Ignore_Failure([] { Temp_Db().execute("DELETE FROM W_LABELSHEET"); });
    Data1_->Set_ConnectionString(Ado_Conn_Temp);
    // Until a search runs, the list uses the option-0 query.
    Data1_->Set_RecordSource(Label_Sheet_List_Sql(0));
    vaSpread1_->Set_DataSource(Data1_);
    show_list();

    In_Chohyo->addItem(QStringLiteral("ラベルシート"));
    In_Chohyo->setCurrentIndex(0);
    // Added before the M_YOTO names so that index 0 always means no purpose filter.
    In_Yoto->addItem(qtext(All_Purposes));
    In_Yoto->setCurrentIndex(0);
    Ignore_Failure([this] {
        // yoto_ keeps each code with its name in list order, with a null name turned into an empty
        // string; Yoto_Code_Get looks codes up by this name.
        for (const db::Row& r : Data_Db().query("SELECT YOTO, YOTONM FROM M_YOTO ORDER BY YOTO")) {
            const std::string name = Value_Text(Null_Conv(From_Db(r.value("YOTONM")), std::string()));
            yoto_.emplace_back(r.integer("YOTO"), name);
            In_Yoto->addItem(qtext(name));
        }
    });
    // The height given here is passed as is; In_Yoto is the only list resized.
    Combo_Height_Set(this, In_Yoto, 27);
    // The toggle starts false, so the first In_Chk press after loading marks every row.
    chk_state_ = false;
    setEnabled(true);
}

void B_Print_Main::Form_Activate() {
    if (Main_Frame* frame = Main_Frame::Loaded()) frame->setWindowTitle(QStringLiteral(" 販促帳票"));
}

void B_Print_Main::show_list() {
    // A failed refresh is only logged, and the row count below is still read from Data1_ whatever
    // state it is in.
    try {
        Data1_->Refresh();
    } catch (const std::exception& e) {
        platform::log::write("B_Print_Main", std::string("the list cannot be read: ") + e.what());
    }
    vaSpread1_->Set_MaxRows(static_cast<int>(Data1_->RecordCount()));
    // The caption shows the count followed by the counter word, e.g. 37 rows gives "37件".
    Data1_->Set_Caption(std::to_string(Data1_->RecordCount()) + "件");
}

// ---- conditions -----------------------------------------------------------

std::optional<Date> B_Print_Main::period_date(std::array<In_Numeric*, 3>& fields, bool& ok) {
    const Value year(fields[0]->Text()), month(fields[1]->Text()), day(fields[2]->Text());
    ok = true;
    // Code 1 gives a date, and code 4 leaves that end of the period open with ok still true. Any
    // other code shows the error above B1, focuses the year field and sets ok to false.
    switch (Date_Check(year, month, day)) {
    case 1: return Date_Make(year, month, day);
    case 4: return std::nullopt;
    default: {
        std::string message = "日付がｴﾗｰです。";
        Err_Dialog_Show(message, B_[0], Place_Above_Left_Aligned);
        fields[0]->setFocus();
        ok = false;
        return std::nullopt;
    }
    }
}

bool B_Print_Main::Label_Period_Check() {
    bool ok = true;
    // The From date is checked first, so when both are wrong the From fields get focus; if it
    // fails, date_to_ keeps its earlier value.
    date_from_ = period_date(In_DateF, ok);
    if (!ok) return false;
    date_to_ = period_date(In_DateT, ok);
    if (!ok) return false;
    // The order is checked only when both ends are given; an open end never fails here.
    if (date_from_ && date_to_ && *date_from_ > *date_to_) {
        std::string message = "開始日と終了日の関連に誤りがあります。";
        Err_Dialog_Show(message, B_[0], Place_Above_Left_Aligned);
        In_DateF[0]->setFocus();
        return false;
    }
    return true;
}

std::int64_t B_Print_Main::Yoto_Code_Get() const {
    const std::string chosen = In_Yoto->currentText().toStdString();
    // The search is linear and by name, so with two equal names the first code wins. A name not in
    // yoto_, such as "全て", gives 0.
    for (const auto& [code, name] : yoto_)
        if (name == chosen) return code;
    return 0;
}

int B_Print_Main::Option_Chosen() const {
    for (int i = 0; i < Label_Sheet_Options; ++i)
        if (Option1[static_cast<std::size_t>(i)]->isChecked()) return i;
    return 0;
}

// ---- search ---------------------------------------------------------------

void B_Print_Main::B1_Click() {
    // Moving focus first runs the lost-focus handler of the field being left, so In_Kin holds its
    // final text before it is read.
    In_Chohyo->setFocus();
    Hourglass(-1);
    // Hourglass(-1) turns the busy cursor on, and every way out turns it back off with
    // Hourglass(0).
    if (!Label_Period_Check()) {
        Hourglass(0);
        return;
    }
    setEnabled(false);
    Label_Sheet_Conditions conditions;
    conditions.from = date_from_;
    conditions.to = date_to_;
    // A purpose is sent only when one other than "全て" is chosen, and a minimum only when the
    // amount is not blank; unset members leave that condition out.
    if (In_Yoto->currentText() != qtext(All_Purposes)) conditions.yoto = Yoto_Code_Get();
    if (!Is_Blank(Value(In_Kin->Text()))) conditions.min_total = To_Currency(Value(In_Kin->Text()));
    const int option = Option_Chosen();
    try {
        Label_Sheet_Search(conditions, option);
        // The list query follows the chosen option, so B2_Click reads the marks through the same
        // query that is on screen.
        Data1_->Set_RecordSource(Label_Sheet_List_Sql(option));
        Data1_->Refresh();
    } catch (...) {
        // Any search failure goes to Fatal_Error; show_list still runs, so the grid shows whatever
        // the data control then holds.
        Fatal_Error(Search_Place);
    }
    show_list();
    Hourglass(0);
    // Setting the toggle to true makes the next In_Chk press clear every mark.
    chk_state_ = true;
    setEnabled(true);
}

// ---- marks ----------------------------------------------------------------

void B_Print_Main::mark_clicked(int col, int row, bool checked) {
    // Only clicks on the print-mark column of data rows count; row 0 and the other columns are
    // ignored.
    if (col != 1 || row < 1) return;
    const std::optional<std::string> rid = vaSpread1_->GetText(Rid_Column, row);
    if (!rid) return;
    // The mark is stored by the hidden RID rather than by customer code, because walk-in buyers
    // all share code 0. Errors are handled by Guarded, with the grid as its control.
    Guarded(vaSpread1_, [&] { Label_Sheet_Mark(To_Long(Value(*rid)), checked); })();
}

void B_Print_Main::In_Chk_Click() {
    // The toggle flips before the write, so each press alternates between marking all and clearing
    // all. List_RowSet then reloads the grid rows to show the new marks.
    chk_state_ = !chk_state_;
    Guarded(In_Chk, [this] {
        Label_Sheet_Mark_All(chk_state_);
        List_RowSet(*Data1_, *vaSpread1_, 0);
    })();
}

// ---- print, clear, export -------------------------------------------------

void B_Print_Main::B2_Click() {
    In_Chohyo->setFocus();
    std::vector<Label_Texts> labels;
    std::string unreadable;
    // The record source is taken before anything else, so the marked rows are read through the
    // query the list currently shows.
    const std::string list_sql = Data1_->RecordSource();
    Guarded(B_[1], [&] {
        List_RowSet(*Data1_, *vaSpread1_, 0);
        labels = Label_Sheet_Marked(list_sql);
        unreadable = Label_Sheet_Check(labels);
    })();
    // No marked rows, or a failed read, ends here without a message.
    if (labels.empty()) return;
    // An address or name the labels cannot show readably is told before
    // anything is printed.
    if (!unreadable.empty()) {
        Err_Dialog_Show(unreadable, B_[1], Place_Above_Left_Aligned);
        return;
    }
    setEnabled(false);
    const std::string title = In_Chohyo->currentText().toStdString();
    // The parameter list's members are supplied here: the A4 printer setting, the output file
    // name, the chosen report name as title, the label form and the fifth printer name.
    Report_Print({Printer_Set_A4, "Hansoku.cid", title, Label_Sheet_Form, Printer_Names[4]}, B_[1],
                 [&](Report_Pages& pages) {
                     int position = 0;
                     for (const Label_Texts& label : labels) {
                         // Positions restart on each page. For example, if Label_Sheet_Labels were
                         // 12, the 13th label would raise position to 13, call Next_Page and be
                         // filled at position 1.
                         if (++position > Label_Sheet_Labels) {
                             pages.Next_Page();
                             position = 1;
                         }
                         Label_Fill(pages.Form(), position, label);
                     }
                 });
    // The screen is re-enabled after Report_Print returns, whatever it did.
    setEnabled(true);
}

void B_Print_Main::B3_Click() {
    // A fresh screen: every field, the list and W_LABELSHEET start anew.
    if (unload()) B_Print_Main_Show();
}

void B_Print_Main::B5_Click() {
    In_Chohyo->setFocus();
    List_Export_Excel(*vaSpread1_, In_Chohyo->currentText().toStdString(), B_[4], this);
}

// The screen is created on the heap and shown modeless, so each call opens a separate instance.
void B_Print_Main_Show() { (new B_Print_Main)->show_modeless(); }

}  // namespace orvane
