/*
 * A modal maintenance screen for six masters chosen by radio buttons. The first three are
 * code-and-name masters sharing one grid and one entry row; closing days are edited by ticks in
 * their own grid; products carry a unit, price and tax class; payment methods have their own grid
 * and entry row. Four hidden data controls feed the four grids; Form_Load binds them and fills the
 * unit and tax lists once. Looking up or picking a code stores the row as read in entry_shown_,
 * and register and delete pass that row on, so a write is refused when the row changed after it
 * was shown. Every database step runs through db_step, which turns an exception into a dialog and
 * a false result.
 */
#include "app/settings/f_ment.h"

#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <algorithm>
#include <exception>

#include "app/core/accounting/money_range.h"
#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/error_description.h"
#include "app/core/messages/yes_no_question.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/screens/in_text.h"
#include "app/core/values/value_routines.h"
#include "app/masters/center_on_owner.h"
#include "app/receivables/drop_down_filter.h"
#include "app/settings/code_in_use.h"
#include "app/settings/settings_refused.h"
#include "platform/forms/colors.h"
#include "platform/forms/focus_events.h"
#include "platform/forms/fonts.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/twips.h"
#include "platform/log/log.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

// Screen sizes and field positions in twips.
constexpr int kWidth = 9405, kHeight = 8910;
constexpr int kBarTop = 8430;
constexpr int kGridHeight = 7845;
constexpr int kFieldTop = 7920, kFieldHeight = 330;

constexpr const char* Relay_Code_Message = "JFTDｺｰﾄﾞは修正できません。";
constexpr const char* Read_Failed = "ﾏｽﾀを読めませんでした。しばらくしてからやり直して下さい。";
constexpr const char* Register_Failed = "登録できませんでした。しばらくしてからやり直して下さい。";
constexpr const char* Delete_Failed = "削除できませんでした。しばらくしてからやり直して下さい。";
constexpr const char* Check_Failed = "締日を更新できませんでした。しばらくしてからやり直して下さい。";

// The caption order must follow Code_Master's order, because Option1_Click casts the button index
// straight to a Code_Master.
constexpr const char* Option_Captions[] = {"品　　種", "用　　途", "単　　位", "締　　日", "商　　品", "入金方法"};

QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Codes take at most 5 digits.
In_Numeric* code_field(QWidget* parent, const char* name, int left, int top) {
    auto* field = new In_Numeric(parent);
    pf::name_control(field, name);
    field->Set_MaxLength(5);
    pf::set_geometry_twips(field, left, top, 900, kFieldHeight);
    return field;
}

InText* name_field(QWidget* parent, const char* name, int left, int top, int width) {
    auto* field = new InText(parent);
    pf::name_control(field, name);
    field->Set_MaxLength(50);
    field->Set_IMEMode(4);  // hiragana
    pf::set_geometry_twips(field, left, top, width, kFieldHeight);
    return field;
}

pf::Grid* pick_grid(QWidget* parent, const char* name, int top, int width, int height,
                    std::vector<pf::GridColumn> columns) {
    auto* grid = new pf::Grid(parent);
    pf::name_control(grid, name);
    pf::set_geometry_twips(grid, 0, top, width, height);
    grid->Set_Columns(std::move(columns));
    return grid;
}

// A cell's text when it holds a code: the blank rows under the records and
// cells that cannot be read give nothing.
std::optional<std::string> code_cell(pf::Grid* grid, int row) {
    // Rows below 1 are not record rows.
    if (row <= 0) return std::nullopt;
    const std::optional<std::string> text = grid->GetText(1, row);
    // Rejects the blank rows that show_rows adds below the records, and any text that is not a
    // number.
    if (!text || Is_Blank(Value(*text)) || !Is_Numeric(Value(*text))) return std::nullopt;
    return text;
}

// Chooses the list entry whose value is `code`; no such entry leaves the
// choice as it was.
void select_value(QComboBox* list, std::optional<std::int64_t> code) {
    if (!code) return;
    // Searched with the same qlonglong type that Form_Load stores as each item's data.
    const int index = list->findData(QVariant::fromValue<qlonglong>(*code));
    if (index >= 0) list->setCurrentIndex(index);
}

std::string name_text(const std::optional<std::string>& cell) {
    // A missing or null cell gives an empty name.
    return Value_Text(Null_Conv(Value(cell.value_or(std::string())), std::string()));
}

}  // namespace

F_Ment::F_Ment(QWidget* owner)
    : Screen("F_Ment", owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral(" ﾏｽﾀﾒﾝﾃﾅﾝｽ"));
    pf::resize_twips(this, kWidth, kHeight);
    setFixedSize(size());
    setAutoFillBackground(true);
    pf::set_background(this, pf::rgb(224, 224, 224));
    setFont(pf::screen_font(QStringLiteral("ＭＳ 明朝"), 11.25));
    build_choices();
    build_code_frame();
    build_closing_days();
    build_products();
    build_payment_methods();
    build_bar();
    for (pf::BoxControl* field :
         std::initializer_list<pf::BoxControl*>{In_Cd1, In_Name1, In_Cd2, In_Name2, In_Tanka2, In_Cd4, In_Name4})
        field->Set_Text("");
    // Data[i] feeds the grid vaSpread<i>; index 0 is not used.
    for (int i = 1; i <= 4; ++i) {
        Data[i] = new pf::GridDataControl(this);
        pf::name_control(Data[i], "Data" + std::to_string(i));
        Data[i]->hide();
    }
    connect_events();
    // One tab chain per entry panel.
    set_tab_order({In_Cd1, In_Name1, B1, B2, EXIT});
    set_tab_order({In_Cd2, In_Name2, In_Tani2, In_Tanka2, In_Kzkbn2});
    set_tab_order({In_Cd4, In_Name4});
}

// The flag copied into the lost-focus handlers outlives the screen, so a handler that fires during
// teardown reads false and does nothing.
F_Ment::~F_Ment() { *alive_ = false; }

// ---- layout ---------------------------------------------------------------

void F_Ment::build_choices() {
    Frame1 = new QFrame(this);
    pf::name_control(Frame1, "Frame1");
    Frame1->setFrameShape(QFrame::Box);
    pf::set_geometry_twips(Frame1, 90, 300, 1545, 2325);
    for (int i = 0; i < 6; ++i) {
        Option1[i] = new QRadioButton(qtext(Option_Captions[i]), Frame1);
        pf::name_control(Option1[i], "Option1", i);
        pf::set_geometry_twips(Option1[i], 150, 135 + i * 360, 1320, 330);
    }
    Option1[0]->setChecked(true);
}

void F_Ment::build_code_frame() {
    F_Hinshu = new QWidget(this);
    pf::name_control(F_Hinshu, "F_Hinshu");
    pf::set_geometry_twips(F_Hinshu, 1770, 120, 4935, kFieldTop + kFieldHeight);
    vaSpread1 = pick_grid(F_Hinshu, "vaSpread1", 0, 4935, kGridHeight,
                          {{"ｺｰﾄﾞ", "CD", 6, pf::GridCellKind::Number},
                           {"名　称", "NAME", 22},
                           {"JFTD", "JFLG", 5, pf::GridCellKind::CheckBox}});
    // The columns are copied, changed and set back, because only the third column is locked.
    std::vector<pf::GridColumn> columns = vaSpread1->Columns();
    columns[2].locked = true;  // a pick list: the relay mark is shown, not edited
    vaSpread1->Set_Columns(columns);
    In_Cd1 = code_field(F_Hinshu, "In_Cd1", 0, kFieldTop);
    In_Name1 = name_field(F_Hinshu, "In_Name1", 960, kFieldTop, 3975);
}

void F_Ment::build_closing_days() {
    std::vector<pf::GridColumn> columns{{"使用", "CHECK", 4, pf::GridCellKind::CheckBox},
                                        {"締日", "BIKO", 6},
                                        {"", "SIME", 4, pf::GridCellKind::Number}};
    columns[2].hidden = true;  // the day itself: which row a tick belongs to
    // Built at the top of 120, then moved to the left edge 1770 that the other panels share.
    vaSpread2 = pick_grid(this, "vaSpread2", 120, 1665, 8130, std::move(columns));
    pf::move_twips(vaSpread2, 1770, 120);
    vaSpread2->hide();
}

void F_Ment::build_products() {
    F_Shohin = new QWidget(this);
    pf::name_control(F_Shohin, "F_Shohin");
    pf::set_geometry_twips(F_Shohin, 1780, 0, 7335, 120 + kFieldTop + kFieldHeight);
    vaSpread3 = pick_grid(F_Shohin, "vaSpread3", 120, 7335, kGridHeight,
                          {{"ｺｰﾄﾞ", "SHCD", 6, pf::GridCellKind::Number},
                           {"商品名", "SHNAME", 22},
                           {"単位", "TANINM", 5},
                           {"単価", "TANKA", 8, pf::GridCellKind::Amount},
                           {"課税区分", "KZKBNNM", 8}});
    // The product panel starts at the top 0 and its grid at 120, so its fields sit 120 lower than
    // those of the other panels.
    const int top = 120 + kFieldTop;
    In_Cd2 = code_field(F_Shohin, "In_Cd2", 0, top);
    In_Name2 = name_field(F_Shohin, "In_Name2", 960, top, 2760);
    In_Tani2 = new Drop_Down_Filter(F_Shohin, "In_Tani2");
    pf::set_geometry_twips(In_Tani2, 3780, top, 1080, kFieldHeight);
    In_Tanka2 = new In_Numeric(F_Shohin);
    pf::name_control(In_Tanka2, "In_Tanka2");
    In_Tanka2->Set_MaxLength(11);
    pf::set_geometry_twips(In_Tanka2, 4920, top, 1140, kFieldHeight);
    In_Kzkbn2 = new Drop_Down_Filter(F_Shohin, "In_Kzkbn2");
    pf::set_geometry_twips(In_Kzkbn2, 6120, top, 1215, kFieldHeight);
    F_Shohin->hide();
}

void F_Ment::build_payment_methods() {
    F_NYHOHO = new QWidget(this);
    pf::name_control(F_NYHOHO, "F_NYHOHO");
    pf::set_geometry_twips(F_NYHOHO, 1780, 120, 4190, kFieldTop + kFieldHeight);
    vaSpread4 = pick_grid(F_NYHOHO, "vaSpread4", 0, 4190, kGridHeight,
                          {{"ｺｰﾄﾞ", "CD", 6, pf::GridCellKind::Number}, {"名　称", "NAME", 24}});
    In_Cd4 = code_field(F_NYHOHO, "In_Cd4", 0, kFieldTop);
    In_Name4 = name_field(F_NYHOHO, "In_Name4", 960, kFieldTop, 3230);
    F_NYHOHO->hide();
}

void F_Ment::build_bar() {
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
    B1 = button("登録", "B1", 60);
    B2 = button("削除", "B2", 1320);
    EXIT = button("戻る", "EXIT", kWidth - 1260);
}

void F_Ment::connect_events() {
    for (int i = 0; i < 6; ++i) connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    for (In_Numeric* field : {In_Cd1, In_Cd2, In_Cd4}) {
        // changed_ marks a code field that was typed into since it last got the focus. The
        // lost-focus handlers look a code up only when it is marked, so tabbing past an unchanged
        // code reads nothing.
        connect(field, &In_Numeric::Change, this, [this, field] { changed_.set(field); });
        pf::on_got_focus(field, [this, field] { changed_.clear(field); });
    }
    // Fields that lose the focus once the screen is closed, or while it is
    // taken down (its fields go one by one, the focus passing among them),
    // look nothing up and move nothing.
    const auto while_open = [this, alive = alive_](void (F_Ment::*handler)()) {
        return [this, alive, handler] {
            // Runs the handler only while the screen object exists and has not been unloaded.
            if (*alive && !is_unloaded()) (this->*handler)();
        };
    };
    pf::on_lost_focus(In_Cd1, while_open(&F_Ment::In_Cd1_LostFocus));
    pf::on_lost_focus(In_Cd2, while_open(&F_Ment::In_Cd2_LostFocus));
    pf::on_lost_focus(In_Cd4, while_open(&F_Ment::In_Cd4_LostFocus));
    pf::on_lost_focus(In_Name1, while_open(&F_Ment::In_Name1_LostFocus));
    // Unit: Enter moves to the price, Shift+Enter back to the name. Tax class: Enter moves to the
    // code, which starts the next product, and Shift+Enter back to the price.
    In_Tani2->Set_Enter_Targets(In_Tanka2, In_Name2);
    In_Kzkbn2->Set_Enter_Targets(In_Cd2, In_Tanka2);
    connect(vaSpread1, &pf::Grid::RowPick, this, [this](int, int row) { vaSpread1_Pick(row); });
    connect(vaSpread3, &pf::Grid::RowPick, this, [this](int, int row) { vaSpread3_Pick(row); });
    connect(vaSpread4, &pf::Grid::RowPick, this, [this](int, int row) { vaSpread4_Pick(row); });
    // Only ticks in column 1, the use column, reach the closing-day update.
    connect(vaSpread2, &pf::Grid::ButtonClicked, this, [this](int col, int row, bool on) {
        if (col == 1) vaSpread2_Tick(row, on);
    });
    connect(B1, &QPushButton::clicked, this, [this] { B1_Click(); });
    connect(B2, &QPushButton::clicked, this, [this] { B2_Click(); });
    connect(EXIT, &QPushButton::clicked, this, [this] { unload(); });
}

// ---- load and choice ------------------------------------------------------

template <class Step>
bool F_Ment::db_step(const char* what, const char* message, QWidget* anchor, int placement, Step&& step) {
    // A Settings_Refused is shown with its own text and is not logged. Any other exception is
    // logged under `what` and shown after `message`. Either way the caller gets false and decides
    // whether to go on.
    try {
        step();
        return true;
    } catch (const Settings_Refused& e) {
        // Another terminal changed the row since the screen showed it.
        std::string text = e.what();
        Err_Dialog_Show(text, anchor, placement);
        return false;
    } catch (const std::exception& e) {
        platform::log::write("F_Ment", what);
        std::string text = message + Error_Description(e, "F_Ment");
        Err_Dialog_Show(text, anchor, placement);
        return false;
    }
}

void F_Ment::Form_Load() {
    Center_On_Owner(this);
    // sources[i - 1] belongs to Data[i], so the entries must stay in the grids' order.
    const std::pair<pf::Grid*, std::string> sources[] = {{vaSpread1, Code_Master_List_Sql(Code_Master::Hinshu)},
                                                         {vaSpread2, Sime_List_Sql},
                                                         {vaSpread3, Shohin_List_Sql()},
                                                         {vaSpread4, Code_Master_List_Sql(Code_Master::Nyhoho)}};
    for (int i = 1; i <= 4; ++i) {
        Data[i]->Set_ConnectionString(Ado_Conn_Data);
        Data[i]->Set_RecordSource(sources[i - 1].second);
        sources[i - 1].first->Set_DataSource(Data[i]);
    }
    db_step("Form_Load", Read_Failed, B1, Place_Above_Left_Aligned, [this] {
        // All four controls are refreshed here, so show_rows gets no control for vaSpread1 and
        // only sizes its rows.
        for (int i = 1; i <= 4; ++i) Data[i]->Refresh();
        show_rows(nullptr, vaSpread1);
        // Neither list is filled again while the screen is open.
        for (const auto& r : Data_Db().query("SELECT TANI, TANINM FROM M_TANI"))
            In_Tani2->addItem(qtext(r.text("TANINM")), QVariant::fromValue<qlonglong>(r.integer("TANI")));
        for (const auto& r : Data_Db().query("SELECT KZKBN, KZKBNNM FROM M_KZKBN ORDER BY KZKBN"))
            In_Kzkbn2->addItem(qtext(r.text("KZKBNNM")), QVariant::fromValue<qlonglong>(r.integer("KZKBN")));
        // Nothing is chosen until the user or a loaded product chooses.
        In_Tani2->setCurrentIndex(-1);
        In_Kzkbn2->setCurrentIndex(-1);
    });
    // The focus starts in the first code field, matching the first option checked at start.
    In_Cd1->setFocus();
}

void F_Ment::show_rows(pf::GridDataControl* data, pf::Grid* grid, bool min_rows) {
    if (data) data->Refresh();
    // With min_rows set, a grid with fewer records than Min_Grid_Rows gets blank rows up to that
    // count; the closing-day grid gets exactly its record count.
    const int records = static_cast<int>(grid->DataSource()->RecordCount());
    grid->Set_MaxRows(min_rows ? std::max(records, Min_Grid_Rows) : records);
}

void F_Ment::Option1_Click(int index) {
    // Re-enabled on every choice, since the closing-day choice disables both buttons below.
    B1->setEnabled(true);
    B2->setEnabled(true);
    master_ = static_cast<Code_Master>(index);
    // Options 0 to 2 share the code panel; only the grid's record source tells them apart.
    F_Hinshu->setVisible(index <= 2);
    vaSpread2->setVisible(index == 3);
    F_Shohin->setVisible(index == 4);
    F_NYHOHO->setVisible(index == 5);
    Option1[index]->setFocusPolicy(Qt::ClickFocus);  // out of the tab order
    db_step("Option1_Click", Read_Failed, Frame1, Place_Right_Of_Top_Aligned, [this] {
        switch (master_) {
        case Code_Master::Hinshu:
        case Code_Master::Yoto:
        case Code_Master::Tani:
            // The three code masters share Data[1], so its record source is switched before the
            // refresh.
            Data[1]->Set_RecordSource(Code_Master_List_Sql(master_));
            show_rows(Data[1], vaSpread1);
            break;
        case Code_Master::Sime: show_rows(nullptr, vaSpread2, false); break;
        case Code_Master::Shohin: show_rows(nullptr, vaSpread3); break;  // as last queried
        case Code_Master::Nyhoho: show_rows(Data[4], vaSpread4); break;
        }
    });
    switch (master_) {
    case Code_Master::Sime:
        // Closing days are changed by ticks alone, so register and delete are disabled while they
        // show.
        B1->setEnabled(false);
        B2->setEnabled(false);
        break;
    case Code_Master::Shohin: In_Cd2->setFocus(); break;
    case Code_Master::Nyhoho: In_Cd4->setFocus(); break;
    default: In_Cd1->setFocus(); break;
    }
}

// ---- lookups and picks ----------------------------------------------------

void F_Ment::tell_relay_code() {
    std::string text = Relay_Code_Message;
    Err_Dialog_Show(text, Frame1, Place_Right_Of_Top_Aligned);
}

void F_Ment::In_Name1_LostFocus() { In_Cd1->setFocus(); }

// One slot for each entry row: the three code masters share slot 0 because they share one row,
// products use 1 and payment methods 2.
int F_Ment::entry_of(Code_Master master) {
    return master == Code_Master::Shohin ? 1 : master == Code_Master::Nyhoho ? 2 : 0;
}

std::optional<std::string> F_Ment::show_entry(Code_Master master, std::int64_t code) {
    Entry_Shown& shown = entry_shown_[entry_of(master)];
    // The slot is reset before the read. After a failed read it holds a row never read, and
    // entry_held gives nothing for it.
    shown = Entry_Shown{master, code, Shown_Rows()};
    if (!db_step("show_entry", Read_Failed, Frame1, Place_Right_Of_Top_Aligned,
                 [&] { shown.row = Code_Master_As_Shown_Read(master, code); }) ||
        shown.row.empty())
        return std::nullopt;
    // The name is the first column of the first row read.
    return Value_Text(Null_Conv(From_Db(shown.row.rows().front().front()), std::string()));
}

const Shown_Rows* F_Ment::entry_held(Code_Master master, std::int64_t code) const {
    const Entry_Shown& shown = entry_shown_[entry_of(master)];
    // Offered only for the same master and code as the last lookup, and only when that read ran. A
    // read that found no row still counts, so a write can be held to the code being new.
    return shown.master == master && shown.code == code && shown.row.read() ? &shown.row : nullptr;
}

void F_Ment::In_Cd1_LostFocus() {
    if (!changed_.is_set(In_Cd1)) return;
    const std::int64_t code = To_Long(Value(In_Cd1->Text()));
    // Code 0 looks nothing up. The field serves only the masters up to Tani in enum order.
    if (code == 0 || master_ > Code_Master::Tani) return;
    // The stored row is recorded first; the name shown comes from Code_Master_Find.
    show_entry(master_, code);
    std::optional<Code_Row> row;
    if (!db_step("In_Cd1_LostFocus", Read_Failed, Frame1, Place_Right_Of_Top_Aligned,
                 [&] { row = Code_Master_Find(master_, code); }) ||
        !row)
        return;
    // A relay code is recorded but its name is not loaded, so it cannot be edited from here.
    if (row->relay) return tell_relay_code();
    In_Name1->Set_Text(row->name);
}

bool F_Ment::load_product(std::int64_t code) {
    // Returns false when the read fails or no product has the code, leaving the fields as they
    // were.
    show_entry(Code_Master::Shohin, code);
    std::optional<Shohin_Row> row;
    if (!db_step("Shohin_Find", Read_Failed, Frame1, Place_Right_Of_Top_Aligned, [&] { row = Shohin_Find(code); }) ||
        !row)
        return false;
    In_Name2->Set_Text(row->name);
    select_value(In_Tani2, row->tani);
    // A product without a price shows an empty field.
    In_Tanka2->Set_Text(row->tanka ? std::to_string(*row->tanka) : std::string());
    select_value(In_Kzkbn2, row->kzkbn);
    return true;
}

void F_Ment::In_Cd2_LostFocus() {
    if (!changed_.is_set(In_Cd2)) return;
    const std::int64_t code = To_Long(Value(In_Cd2->Text()));
    if (code != 0) load_product(code);
}

// A payment method's code is looked up as a kind's is: its name shows, and
// the register and the delete are held to the row the entry showed (none
// for a new code), so that neither writes over another terminal's change.
void F_Ment::In_Cd4_LostFocus() {
    if (!changed_.is_set(In_Cd4)) return;
    const std::int64_t code = To_Long(Value(In_Cd4->Text()));
    if (code == 0) return;
    if (const std::optional<std::string> stored = show_entry(Code_Master::Nyhoho, code)) In_Name4->Set_Text(*stored);
}

void F_Ment::vaSpread1_Pick(int row) {
    const std::optional<std::string> code = code_cell(vaSpread1, row);
    const std::optional<std::string> name = vaSpread1->GetText(2, row);
    const std::optional<std::string> relay = vaSpread1->GetText(3, row);
    if (!code || !name || !relay) return;
    // The locked third column holds "1" for a relay code.
    if (*relay == "1") return tell_relay_code();
    // The name as stored now: the grid shows it as last queried.
    const std::optional<std::string> stored = show_entry(master_, To_Long(Value(*code)));
    In_Cd1->Set_Text(*code);
    // The stored name is preferred; the grid's text is used when the read failed or the row no
    // longer exists.
    In_Name1->Set_Text(stored ? *stored : name_text(name));
    In_Name1->setFocus();
}

void F_Ment::vaSpread3_Pick(int row) {
    const std::optional<std::string> code = code_cell(vaSpread3, row);
    if (!code) return;
    const std::int64_t shcd = To_Long(Value(*code));
    // The code is written only for a product that was found; the focus moves to the name in either
    // case.
    if (load_product(shcd)) In_Cd2->Set_Text(std::to_string(shcd));
    In_Name2->setFocus();
}

void F_Ment::vaSpread4_Pick(int row) {
    const std::optional<std::string> code = code_cell(vaSpread4, row);
    const std::optional<std::string> name = vaSpread4->GetText(2, row);
    if (!code || !name) return;
    const std::optional<std::string> stored = show_entry(Code_Master::Nyhoho, To_Long(Value(*code)));
    In_Cd4->Set_Text(*code);
    In_Name4->Set_Text(stored ? *stored : name_text(name));
    In_Name4->setFocus();
}

void F_Ment::vaSpread2_Tick(int row, bool on) {
    // The hidden column 3 holds the day a row stands for; a blank row changes nothing.
    const std::optional<std::string> day = vaSpread2->GetText(3, row);
    if (!day || Is_Blank(Value(*day))) return;
    if (!db_step("vaSpread2_Tick", Check_Failed, vaSpread2, Place_Right_Of_Top_Aligned,
                 [&] { Sime_Check_Set(To_Long(Value(*day)), on); }))
        vaSpread2->Set_Cell_Checked(1, row, !on);  // the grid shows what the file holds
}

// ---- register and delete --------------------------------------------------

void F_Ment::register_code(Code_Master master, In_Numeric* code_field, InText* name_field) {
    // A blank code or a blank name only moves the focus; no message is shown.
    if (Is_Blank(Value(code_field->Text()))) return code_field->setFocus();
    const std::int64_t code = To_Long(Value(code_field->Text()));
    if (Is_Blank(Value(name_field->Text()))) return name_field->setFocus();
    if (!db_step("B1_Click", Register_Failed, B1, Place_Above_Left_Aligned,
                 [&] { Code_Master_Register(master, code, name_field->Text(), entry_held(master, code)); }))
        return;
    // The slot is cleared after the write, so the row read before it is never offered to a later
    // write.
    entry_shown_[entry_of(master)] = Entry_Shown{};
    const bool payment = master == Code_Master::Nyhoho;
    // A failed re-read is only reported; the fields are cleared below either way.
    db_step("B1_Click", Read_Failed, B1, Place_Above_Left_Aligned,
            [&] { show_rows(payment ? Data[4] : Data[1], payment ? vaSpread4 : vaSpread1); });
    code_field->Set_Text("");
    code_field->setFocus();
    name_field->Set_Text("");
}

void F_Ment::register_product() {
    if (Is_Blank(Value(In_Cd2->Text()))) return In_Cd2->setFocus();
    const std::int64_t code = To_Long(Value(In_Cd2->Text()));
    if (Is_Blank(Value(In_Name2->Text()))) return In_Name2->setFocus();
    if (In_Tani2->currentIndex() < 0) return In_Tani2->setFocus();
    if (In_Kzkbn2->currentIndex() < 0) return In_Kzkbn2->setFocus();
    // A price reads as money ("1,050" is 1050) and must fit a slip line.
    const std::optional<Currency> price = Money_Of(Value(In_Tanka2->Text()));
    if (!price) {
        std::string text = Money_Range_Message;
        Err_Dialog_Show(text, B1, Place_Above_Left_Aligned);
        return In_Tanka2->setFocus();
    }
    // Each list item carries its code as its data, as Form_Load added it.
    const std::int64_t unit = In_Tani2->currentData().toLongLong();
    const std::int64_t tax_class = In_Kzkbn2->currentData().toLongLong();
    if (!db_step("B1_Click", Register_Failed, B1, Place_Above_Left_Aligned, [&] {
            Shohin_Register(code, In_Name2->Text(), unit, *price, tax_class, entry_held(Code_Master::Shohin, code));
        }))
        return;
    entry_shown_[entry_of(Code_Master::Shohin)] = Entry_Shown{};
    db_step("B1_Click", Read_Failed, B1, Place_Above_Left_Aligned, [this] { show_rows(Data[3], vaSpread3); });
    In_Cd2->Set_Text("");
    In_Cd2->setFocus();
    In_Name2->Set_Text("");
    In_Tanka2->Set_Text("");
    // After a register both lists go to their first entry; after a delete they go to no choice at
    // all.
    In_Tani2->setCurrentIndex(In_Tani2->count() > 0 ? 0 : -1);
    In_Kzkbn2->setCurrentIndex(In_Kzkbn2->count() > 0 ? 0 : -1);
}

void F_Ment::B1_Click() {
    switch (master_) {
    case Code_Master::Hinshu:
    case Code_Master::Yoto:
    case Code_Master::Tani: return register_code(master_, In_Cd1, In_Name1);
    case Code_Master::Shohin: return register_product();
    case Code_Master::Nyhoho: return register_code(master_, In_Cd4, In_Name4);
    case Code_Master::Sime: return;
    }
}

void F_Ment::B2_Click() {
    if (master_ == Code_Master::Sime) return;
    // The code field of the panel that is showing; the three code masters share In_Cd1.
    In_Numeric* code_field = master_ == Code_Master::Shohin ? In_Cd2 : master_ == Code_Master::Nyhoho ? In_Cd4 : In_Cd1;
    code_field->setFocus();
    const std::int64_t code = To_Long(Value(code_field->Text()));
    // Code 0, which a blank field also gives, deletes nothing.
    if (code == 0) return;

    // Slips, products and payments keep their codes: deleting a code they
    // use leaves them without its name, so the user decides.
    std::optional<std::string> used_by;
    // When the usage check cannot be read, nothing is deleted.
    if (!db_step("B2_Click", Read_Failed, B1, Place_Above_Left_Aligned, [&] { used_by = Code_In_Use(master_, code); }))
        return;
    if (used_by && !Msg_Dialog_Yes("削除確認", "このｺｰﾄﾞは" + *used_by + "で使用されています。\r\n削除しますか？", B1,
                                   Yes_Is::Destructive))
        return;

    // Held to the row as the entry showed it, and asked again when the code
    // was put to use after the look above.
    if (!db_step("B2_Click", Delete_Failed, B1, Place_Above_Left_Aligned,
                 [&] { Code_Master_Delete(master_, code, entry_held(master_, code), used_by.has_value()); }))
        return;
    // Cleared only after a successful delete; on failure the entry and its fields stay as they
    // were.
    entry_shown_[entry_of(master_)] = Entry_Shown{};
    code_field->Set_Text("");
    switch (master_) {
    case Code_Master::Shohin:
        In_Name2->Set_Text("");
        In_Tanka2->Set_Text("");
        In_Tani2->setCurrentIndex(-1);
        In_Kzkbn2->setCurrentIndex(-1);
        break;
    case Code_Master::Nyhoho: In_Name4->Set_Text(""); break;
    default: In_Name1->Set_Text(""); break;
    }
    // The grid of the panel that is showing is re-read so the deleted row leaves it.
    db_step("B2_Click", Read_Failed, B1, Place_Above_Left_Aligned, [this] {
        switch (master_) {
        case Code_Master::Shohin: return show_rows(Data[3], vaSpread3);
        case Code_Master::Nyhoho: return show_rows(Data[4], vaSpread4);
        default: return show_rows(Data[1], vaSpread1);
        }
    });
}

void F_Ment_Show(QWidget* owner) { (new F_Ment(owner))->show_modal(); }

}  // namespace orvane
