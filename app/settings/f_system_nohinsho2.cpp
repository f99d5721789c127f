/*
 * Runs the delivery-slip layout pattern screen, keeping the copies of the pattern being edited in
 * Pattern_Rows and mirroring each element k in preview position k, list label k and move button k
 * - 1. Picking a list row reads the stored pattern into shown_pattern_ and Pattern_Rows; kind
 * boxes, move buttons, switches and colour buttons then edit Pattern_Rows, and mark_changed turns
 * mode 3 into the changed text. Register, and the test print's save, pass Pattern_Rows with the
 * number and name to Pattern_Store and rebuild the list. Delete asks how many customers use the
 * pattern, deletes it and reloads from the first row. Every database failure is logged and shown
 * above a button, and leaves the screen's pattern as it was.
 */
#include "app/settings/f_system_nohinsho2.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>
#include <algorithm>
#include <exception>

#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/error_description.h"
#include "app/core/messages/yes_no_question.h"
#include "app/core/records/print_records.h"
#include "app/core/records/system_records.h"
#include "app/core/screens/in_text.h"
#include "app/core/screens/main_frame.h"
#include "app/core/values/value_routines.h"
#include "app/settings/f_system_nohinsho_color.h"
#include "app/settings/label_paint.h"
#include "app/settings/layout_test_print.h"
#include "app/settings/settings_refused.h"
#include "app/settings/switch_box.h"
#include "platform/db/database.h"
#include "platform/forms/colors.h"
#include "platform/forms/fonts.h"
#include "platform/forms/grid.h"
#include "platform/forms/picture_button.h"
#include "platform/log/log.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

constexpr pf::OleColor White = 0xFFFFFF;
constexpr pf::OleColor Red = 0x0000FF;
constexpr pf::OleColor Active_Row_Back = 0xFF8080;

// Sample header and line for the preview of a copy; the short forms, for kinds Denshu_Short
// selects, keep only the name and quantity columns.
constexpr const char* Full_Header = "品名　 　　　数量　　単価　金額　 備考";
constexpr const char* Full_Line = " お誕生日ｱﾚﾝｼﾞﾒﾝﾄ 1個  3,000 3,000";
constexpr const char* Short_Header = "品名　 　　　数量";
constexpr const char* Short_Line = " お誕生日ｱﾚﾝｼﾞﾒﾝﾄ 1個";

constexpr const char* Read_Failed = "納品書パターンを読めませんでした。";
constexpr const char* Write_Failed = "納品書パターンを登録できませんでした。";
constexpr const char* Delete_Failed = "納品書パターンを削除できませんでした。";

// Wraps UTF-8 text, which need not be null-terminated, using its explicit length.
QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

std::string title_of(int kind) {
    // A kind outside 0..Denshu_Kinds - 1 gets an empty title instead of an out-of-range read.
    return kind >= 0 && kind < Denshu_Kinds ? Denshu_Title[static_cast<std::size_t>(kind)] : std::string();
}

// A database step that failed: logged and told above `anchor`.
void tell_failure(const char* step, const char* message, const std::exception& e, QWidget* anchor) {
    // Only the step name goes to the log; the user sees the screen's message followed by the
    // exception's description.
    platform::log::write("F_System_Nohinsho2", step);
    std::string text = std::string(message) + Error_Description(e, "F_System_Nohinsho2");
    Err_Dialog_Show(text, anchor, Place_Above_Left_Aligned);
}

// The title band, rules and header of one position in a colour code; any
// other code leaves them as they are.
void paint_position(int code, QLabel* title, QLabel* band, QLabel* rule, QLabel* header_band, QLabel* header) {
    const std::optional<pf::OleColor> colour = Pattern_Color_Value(code);
    // Codes Pattern_Color_Value does not know return early, so the previous paint stays.
    if (!colour) return;
    // Filled codes put a white title over a band painted in the colour; other codes keep a white
    // band and draw the title in the colour.
    if (Pattern_Color_Filled(code)) {
        Label_Paint(title, std::nullopt, White);
        Label_Paint(band, *colour, White, *colour);
    } else {
        Label_Paint(title, std::nullopt, *colour);
        Label_Paint(band, White, *colour, *colour);
    }
    Label_Paint(rule, std::nullopt, *colour, *colour);
    Label_Paint(header_band, *colour, White, *colour);
    Label_Paint(header, std::nullopt, White);
}

}  // namespace

F_System_Nohinsho2::F_System_Nohinsho2(QWidget* owner)
    : Screen("F_System_Nohinsho2", owner,
             Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("　納品書レイアウト"));
    // 15270 by 10560 twips; the bottom bar ends exactly at 10560. The size is then fixed because
    // every control is placed in absolute twips.
    pf::resize_twips(this, 15270, 10560);
    setFixedSize(size());
    setAutoFillBackground(true);
    pf::set_background(this, pf::rgb(224, 224, 224));
    setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 9));
    // Controls must all exist before connect_events, which connects through their pointers.
    build_list();
    build_entry();
    build_kinds();
    build_order();
    build_preview();
    build_bar();
    connect_events();
}

void F_System_Nohinsho2::connect_events() {
    // The grid's clicked index is 0-based, while RowPick and vaSpread1_Pick use 1-based rows,
    // hence the + 1.
    connect(vaSpread1, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { vaSpread1_Pick(index.row() + 1); });
    connect(vaSpread1, &pf::Grid::RowPick, this, [this](int, int row) { vaSpread1_Pick(row); });
    for (int i = 0; i < Denshu_Kinds; ++i)
        connect(CK_DEN[static_cast<std::size_t>(i)], &QCheckBox::clicked, this, [this, i] { CK_DEN_Click(i); });
    // One move button fewer than positions: button j swaps copies j and j + 1.
    for (int j = 0; j < Max_Pattern_Copies - 1; ++j)
        connect(cmd_UpDown[static_cast<std::size_t>(j)], &QPushButton::clicked, this,
                [this, j] { cmd_UpDown_Click(j); });
    for (int k = 0; k < Max_Pattern_Copies; ++k) {
        Position& p = pos_[static_cast<std::size_t>(k)];
        // Only these three switches are connected; a work-instruction frame has none.
        for (Switch_Box* box : {p.TD_PRINT, p.CN_PRINT, p.KZ_PRINT})
            connect(box, &QCheckBox::clicked, this, [this, k, box] { Switch_Click(k, box); });
        connect(p.cmd_Color, &QPushButton::clicked, this, [this, k] { cmd_Color_Click(k, false); });
        connect(p.cmd_ColorS, &QPushButton::clicked, this, [this, k] { cmd_Color_Click(k, true); });
    }
    connect(In_PTNNM, &InText::Change, this, [this] { mark_changed(); });
    connect(cmd_Insert, &QPushButton::clicked, this, [this] { cmd_Insert_Click(); });
    connect(cmd_Copy, &QPushButton::clicked, this, [this] { cmd_Copy_Click(); });
    connect(B1, &QPushButton::clicked, this, [this] { B1_Click(); });
    connect(B2, &QPushButton::clicked, this, [this] { B2_Click(); });
    connect(B3, &QPushButton::clicked, this, [this] { B3_Click(); });
    connect(EXIT, &QPushButton::clicked, this, [this] { unload(); });
}

void F_System_Nohinsho2::Form_Load() {
    // Disabled while the list loads so no click reaches half-built state.
    setEnabled(false);
    Hourglass(-1);
    if (const Main_Frame* frame = Main_Frame::Loaded()) move(frame->pos());
    Nohinsho_Preview_Clear();
    Pattern_Rows.clear();
    Nohinsho_Pattern_List();
    // Forces the shown mode after loading, because the copies added during the load pass through
    // mark_changed.
    set_mode(3, Mode_Shown, false);
    // Delete starts disabled because the load shows row 1, the default pattern.
    B2->setEnabled(false);
    Hourglass(0);
    setEnabled(true);
}

// ---- mode -----------------------------------------------------------------

void F_System_Nohinsho2::set_mode(int mode, const char* text, bool red) {
    Pattern_Mode_ = mode;
    L_Mode->setText(qtext(text));
    pf::set_foreground(L_Mode, red ? Red : pf::kSystemButtonText);
}

void F_System_Nohinsho2::mark_changed() {
    // Only a shown stored pattern changes its text; new and copy modes keep their own.
    if (Pattern_Mode_ == 3) set_mode(3, Mode_Changed, true);
}

// ---- the list -------------------------------------------------------------

void F_System_Nohinsho2::highlight_row(int row) {
    // Every row is reset first; the one matching `row` is then repainted with Active_Row_Back, so
    // at most one row stays highlighted.
    for (int r = 1; r <= static_cast<int>(list_.size()); ++r)
        vaSpread1->Set_Row_Color(r, White, r == row ? White : pf::kSystemButtonText);
    if (row >= 1 && row <= static_cast<int>(list_.size())) {
        vaSpread1->Set_Row_Color(row, Active_Row_Back, White);
        vaSpread1->Set_ActiveCell(1, row);
    }
    // Stored even when out of range (0 for an empty list); cmd_Copy_Click reloads from it.
    active_row_ = row;
    vaSpread1->Refresh();
}

void F_System_Nohinsho2::Nohinsho_Pattern_List() {
    try {
        // On a failed read the grid is emptied rather than left with rows that no longer match
        // list_.
        list_ = Pattern_List(Data_Db());
    } catch (const std::exception& e) {
        list_.clear();
        tell_failure("list", Read_Failed, e, B1);
    }
    vaSpread1->Set_MaxRows(static_cast<int>(list_.size()));
    for (int r = 1; r <= static_cast<int>(list_.size()); ++r) {
        vaSpread1->SetText(1, r, std::to_string(list_[static_cast<std::size_t>(r - 1)].PTNNO));
        vaSpread1->SetText(2, r, list_[static_cast<std::size_t>(r - 1)].PTNNAME);
    }
    // Row 1 is the default pattern, so the default note shows whenever the list has rows.
    highlight_row(list_.empty() ? 0 : 1);
    Nohinsho_Pattern_Load(1);
    L_Kitei->setVisible(!list_.empty());
}

void F_System_Nohinsho2::Nohinsho_Pattern_Load(int row) {
    for (int kind = 0; kind < Denshu_Kinds; ++kind)
        if (CK_DEN[static_cast<std::size_t>(kind)]->isChecked()) {
            set_kind_box(kind, false);
            remove_copy(kind);
        }
    Pattern_Rows.clear();
    shown_pattern_ = Shown_Rows();
    // An out-of-range row, as with an empty list, leaves no copies and an unread shown_pattern_.
    if (row < 1 || row > static_cast<int>(list_.size())) return;
    const Pattern_Entry& entry = list_[static_cast<std::size_t>(row - 1)];
    L_PTNNO->setText(qtext(std::to_string(entry.PTNNO)));
    std::vector<Pattern_Row> stored;
    std::string name = entry.PTNNAME;
    try {
        // Read first: a change between the two reads counts as made since
        // the pattern was shown, and its register refuses it.
        shown_pattern_ = Pattern_As_Shown_Read(Data_Db(), entry.PTNNO);
        // If either read throws, `stored` stays empty and the screen shows the name from the list
        // with no copies.
        stored = Pattern_Load(Data_Db(), entry.PTNNO);
        // The name as stored now, which the list may show from before.
        if (!shown_pattern_.empty()) name = Value_Text(From_Db(shown_pattern_.rows().front().front()));
    } catch (const std::exception& e) {
        tell_failure("load", Read_Failed, e, B1);
    }
    In_PTNNM->Set_Text(name);
    for (const Pattern_Row& row_stored : stored) {
        const int kind = row_stored.DENSHU;
        const std::size_t before = Pattern_Rows.size();
        // A kind that is out of range, or already has a copy, is logged and skipped, so each kind
        // appears at most once.
        if (kind < 0 || kind >= Denshu_Kinds || CK_DEN[static_cast<std::size_t>(kind)]->isChecked()) {
            platform::log::write("F_System_Nohinsho2", "pattern " + std::to_string(entry.PTNNO) + ": kind " +
                                                           std::to_string(kind) + " passed over");
            continue;
        }
        set_kind_box(kind, true);
        // add_copy appends the kind's defaults; the stored row then replaces them and the position
        // is drawn again.
        add_copy(kind);
        if (Pattern_Rows.size() == before) continue;  // a seventh copy
        Pattern_Rows.back() = row_stored;
        show_position(static_cast<int>(before));
    }
}

void F_System_Nohinsho2::vaSpread1_Pick(int row) {
    if (row <= 0 || row > static_cast<int>(list_.size())) return;
    // Picking the pattern already shown does nothing, so a stray click on it keeps unsaved
    // changes.
    if (qtext(std::to_string(list_[static_cast<std::size_t>(row - 1)].PTNNO)) == L_PTNNO->text()) return;
    Nohinsho_Pattern_Load(row);
    set_mode(3, Mode_Shown, false);
    highlight_row(row);
    // Row 1 is the default pattern: it cannot be deleted and only it shows the default note.
    B2->setEnabled(row != 1);
    L_Kitei->setVisible(row == 1);
}

// ---- copies ---------------------------------------------------------------

void F_System_Nohinsho2::set_kind_box(int kind, bool on) {
    QCheckBox* box = CK_DEN[static_cast<std::size_t>(kind)];
    // Ticking or unticking in code sends none of the box's signals; CK_DEN_Click stays reserved
    // for the user's clicks.
    const QSignalBlocker quiet(box);
    box->setChecked(on);
}

void F_System_Nohinsho2::CK_DEN_Click(int kind) {
    // clicked fires after the state has flipped, so isChecked is the new state.
    if (CK_DEN[static_cast<std::size_t>(kind)]->isChecked())
        add_copy(kind);
    else
        remove_copy(kind);
}

void F_System_Nohinsho2::add_copy(int kind) {
    mark_changed();
    const int n = static_cast<int>(Pattern_Rows.size());
    // When every position is taken, the box just ticked is unticked again and nothing is added.
    if (n >= Max_Pattern_Copies) {
        set_kind_box(kind, false);
        return;
    }
    Pattern_Rows.push_back(Denshu_Defaults(kind));
    show_position(n);
}

void F_System_Nohinsho2::remove_copy(int kind) {
    mark_changed();
    const auto found = std::find_if(Pattern_Rows.begin(), Pattern_Rows.end(),
                                    [kind](const Pattern_Row& r) { return r.DENSHU == kind; });
    if (found == Pattern_Rows.end()) return;
    // Later copies each move up one position and the last position is hidden; e.g. removing copy 1
    // of A,B,C redraws position 1 as C and hides position 2.
    const int at = static_cast<int>(found - Pattern_Rows.begin());
    Pattern_Rows.erase(found);
    for (int k = at; k < static_cast<int>(Pattern_Rows.size()); ++k) show_position(k);
    hide_position(static_cast<int>(Pattern_Rows.size()));
}

void F_System_Nohinsho2::cmd_UpDown_Click(int j) {
    mark_changed();
    // The last button's lower neighbour may be empty; e.g. with two copies, j = 1 returns.
    if (j + 1 >= static_cast<int>(Pattern_Rows.size())) return;
    std::swap(Pattern_Rows[static_cast<std::size_t>(j)], Pattern_Rows[static_cast<std::size_t>(j + 1)]);
    show_position(j);
    show_position(j + 1);
    mark_changed();
}

void F_System_Nohinsho2::show_position(int k) {
    const Pattern_Row& e = Pattern_Rows[static_cast<std::size_t>(k)];
    Position& p = pos_[static_cast<std::size_t>(k)];
    const QString title = qtext(title_of(e.DENSHU));
    L_DEN[static_cast<std::size_t>(k)]->setText(title);
    L_DEN[static_cast<std::size_t>(k)]->show();
    // The move button above position k shows only when position k exists, so button j is never
    // visible without copy j + 1.
    if (k > 0) cmd_UpDown[static_cast<std::size_t>(k - 1)]->show();
    p.L_TITLE->setText(title);
    p.L_TITLES->setText(title);
    p.TD_PRINT->Set_Value(e.TD_PRINT);
    p.CN_PRINT->Set_Value(e.CN_PRINT);
    p.KZ_PRINT->Set_Value(e.KZ_PRINT);
    // A work instruction uses its own frame; the slip frame and its switches stay hidden for it.
    if (e.DENSHU == Denshu_Shijisho) {
        p.F_Nohinsho->hide();
        p.F_Shijisho->show();
        Shijisho_Preview_Color(k);
        return;
    }
    const bool short_line = Denshu_Short(e.DENSHU);
    p.KEISEN_F->setText(qtext(short_line ? Short_Header : Full_Header));
    p.L_Meisai->setText(qtext(short_line ? Short_Line : Full_Line));
    p.F_Shijisho->hide();
    p.F_Nohinsho->show();
    Nohinsho_Preview_Color(k);
}

void F_System_Nohinsho2::hide_position(int k) {
    // Out-of-range positions are ignored.
    if (k < 0 || k >= Max_Pattern_Copies) return;
    L_DEN[static_cast<std::size_t>(k)]->setText(QString());
    L_DEN[static_cast<std::size_t>(k)]->hide();
    if (k > 0) cmd_UpDown[static_cast<std::size_t>(k - 1)]->hide();
    pos_[static_cast<std::size_t>(k)].F_Nohinsho->hide();
    pos_[static_cast<std::size_t>(k)].F_Shijisho->hide();
}

void F_System_Nohinsho2::Nohinsho_Preview_Clear() {
    for (int i = 0; i < Denshu_Kinds; ++i) {
        set_kind_box(i, false);
        CK_DEN[static_cast<std::size_t>(i)]->setText(qtext(title_of(i)));
    }
    // Pattern_Rows is left as it is; callers clear it themselves.
    for (int k = 0; k < Max_Pattern_Copies; ++k) hide_position(k);
}

void F_System_Nohinsho2::Nohinsho_Preview_Color(int k) {
    const Position& p = pos_[static_cast<std::size_t>(k)];
    paint_position(Pattern_Rows[static_cast<std::size_t>(k)].PR_COLOR, p.L_TITLE, p.L_TITLEB, p.KEISEN_L1, p.KEISEN_L2,
                   p.KEISEN_F);
}

void F_System_Nohinsho2::Shijisho_Preview_Color(int k) {
    const Position& p = pos_[static_cast<std::size_t>(k)];
    paint_position(Pattern_Rows[static_cast<std::size_t>(k)].PR_COLOR, p.L_TITLES, p.L_TITLEBS, p.KEISEN_L1S,
                   p.KEISEN_L2S, p.KEISEN_FS);
}

void F_System_Nohinsho2::Switch_Click(int k, Switch_Box* box) {
    if (k >= static_cast<int>(Pattern_Rows.size())) return;
    Pattern_Row& e = Pattern_Rows[static_cast<std::size_t>(k)];
    const Position& p = pos_[static_cast<std::size_t>(k)];
    // Anything that is not the TD or CN box is taken as the KZ box.
    int& value = box == p.TD_PRINT ? e.TD_PRINT : box == p.CN_PRINT ? e.CN_PRINT : e.KZ_PRINT;
    value = box->Value();
    box->Paint_State(Switch_Grey);
    mark_changed();
}

void F_System_Nohinsho2::cmd_Color_Click(int k, bool work_instruction) {
    if (k >= static_cast<int>(Pattern_Rows.size())) return;
    // The colour screen reads the copy through this 1-based global.
    pColor_Select = k + 1;
    F_System_Nohinsho_Color_Show(this);
    // Repainted after the colour screen returns, in the frame the caller's button belongs to; the
    // screen counts as changed whether or not a colour was picked.
    if (work_instruction)
        Shijisho_Preview_Color(k);
    else
        Nohinsho_Preview_Color(k);
    mark_changed();
}

// ---- new, copy ------------------------------------------------------------

void F_System_Nohinsho2::cmd_Insert_Click() {
    std::int64_t next = 1;
    try {
        // A failed read returns before anything on screen changes.
        next = Pattern_Next_Number(Data_Db());
    } catch (const std::exception& e) {
        tell_failure("new number", Read_Failed, e, cmd_Insert);
        return;
    }
    L_PTNNO->setText(qtext(std::to_string(next)));
    In_PTNNM->Set_Text("");
    // Removes every copy so the new pattern starts with none ticked.
    for (int kind = 0; kind < Denshu_Kinds; ++kind)
        if (CK_DEN[static_cast<std::size_t>(kind)]->isChecked()) {
            set_kind_box(kind, false);
            remove_copy(kind);
        }
    In_PTNNM->setFocus();
    set_mode(1, Mode_New, true);
    // A new pattern is not stored yet, so there is nothing to delete.
    B2->setEnabled(false);
    L_Kitei->hide();
}

void F_System_Nohinsho2::cmd_Copy_Click() {
    if (Pattern_Mode_ == 1) {
        // The copy starts from the stored pattern of the list's active row.
        L_PTNNO->clear();
        vaSpread1_Pick(active_row_);
    }
    std::int64_t next = 1;
    try {
        next = Pattern_Next_Number(Data_Db());
    } catch (const std::exception& e) {
        tell_failure("new number", Read_Failed, e, cmd_Copy);
        return;
    }
    L_PTNNO->setText(qtext(std::to_string(next)));
    In_PTNNM->setFocus();
    set_mode(2, Mode_Copy, true);
    B2->setEnabled(false);
    L_Kitei->hide();
}

// ---- register, delete, test print ----------------------------------------

bool F_System_Nohinsho2::register_checks(QWidget* anchor) {
    const std::optional<Pattern_Problem> problem = Pattern_Register_Problem(In_PTNNM->Text(), Pattern_Rows);
    if (!problem) return true;
    std::string message = *problem == Pattern_Problem::No_Name ? "納品書パターン名称は必ず入力してください。"
                                                               : "出力伝票種類は必ず１つ以上選択してください。";
    Err_Dialog_Show(message, anchor, Place_Above_Left_Aligned);
    // Focus goes to the control that must be fixed: the name, or the first kind box.
    if (*problem == Pattern_Problem::No_Name)
        In_PTNNM->setFocus();
    else
        CK_DEN[0]->setFocus();
    return false;
}

std::optional<std::int64_t> F_System_Nohinsho2::Nohinsho_Pattern_Update() {
    // Mode 3 replaces the rows of the shown number; modes 1 and 2 store a new pattern.
    const bool replace = Pattern_Mode_ == 3;
    std::int64_t number = 0;
    try {
        number = Pattern_Store(Data_Db(), replace, To_Long(Value(L_PTNNO->text().toStdString())), In_PTNNM->Text(),
                               Pattern_Rows, replace && !shown_pattern_.read() ? nullptr : &shown_pattern_);
    } catch (const Settings_Refused& e) {
        // Changed or deleted by another terminal since it was shown.
        std::string message = e.what();
        Err_Dialog_Show(message, B1, Place_Above_Left_Aligned);
        return std::nullopt;
    } catch (const std::exception& e) {
        // One transaction: nothing was stored, the screen keeps the pattern.
        tell_failure("Nohinsho_Pattern_Update", Write_Failed, e, B1);
        return std::nullopt;
    }
    L_PTNNO->setText(qtext(std::to_string(number)));
    try {
        // A failed reload keeps the earlier list_, and the grid is rebuilt from it.
        list_ = Pattern_List(Data_Db());
    } catch (const std::exception& e) {
        tell_failure("list", Read_Failed, e, B1);
    }
    vaSpread1->Set_MaxRows(static_cast<int>(list_.size()));
    int saved_row = 0;
    for (int r = 1; r <= static_cast<int>(list_.size()); ++r) {
        const Pattern_Entry& entry = list_[static_cast<std::size_t>(r - 1)];
        vaSpread1->SetText(1, r, std::to_string(entry.PTNNO));
        vaSpread1->SetText(2, r, entry.PTNNAME);
        // Finds the stored pattern's row so it stays highlighted; if it is missing, saved_row
        // stays 0 and no row is highlighted.
        if (entry.PTNNO == number) saved_row = r;
    }
    if (!list_.empty()) {
        highlight_row(saved_row);
        B2->setEnabled(saved_row != 1);
        L_Kitei->setVisible(saved_row == 1);
    }
    return number;
}

void F_System_Nohinsho2::B1_Click() {
    // The confirmation comes before the checks; the mode goes back to shown only when the store
    // succeeded.
    if (!Msg_Dialog_Yes("登録確認", "納品書パターンを登録します。\nよろしいですか？", B1, Yes_Is::Safe)) return;
    if (!register_checks(B1)) return;
    if (!Nohinsho_Pattern_Update()) return;
    set_mode(3, Mode_Shown, false);
}

void F_System_Nohinsho2::B2_Click() {
    const std::int64_t number = To_Long(Value(L_PTNNO->text().toStdString()));
    std::int64_t users = 0;
    try {
        // A failed count stops the delete before the question is asked.
        users = Pattern_Users(Data_Db(), number);
    } catch (const std::exception& e) {
        tell_failure("users", Read_Failed, e, B2);
        return;
    }
    std::string question = "選択中の納品書パターンを削除します。\n";
    if (users > 0)
        question += "このパターンを使用している得意先(" + std::to_string(users) + "件)は" +
                    std::to_string(list_.empty() ? 1 : list_.front().PTNNO) + "番のパターンに変更されます。\n";
    question += "よろしいですか？";
    if (!Msg_Dialog_Yes("削除確認", question, B2, Yes_Is::Destructive)) return;
    try {
        // Held to the shown rows only when they were read.
        Pattern_Delete(Data_Db(), number, shown_pattern_.read() ? &shown_pattern_ : nullptr);
    } catch (const Settings_Refused& e) {
        std::string message = e.what();
        Err_Dialog_Show(message, B2, Place_Above_Left_Aligned);
        return;
    } catch (const std::exception& e) {
        // One transaction: the pattern and its customers stay as they were.
        tell_failure("B2_Click", Delete_Failed, e, B2);
        return;
    }
    // After the delete the screen reloads from scratch, showing row 1, the default, so delete is
    // disabled again.
    Nohinsho_Preview_Clear();
    Pattern_Rows.clear();
    L_PTNNO->clear();
    Nohinsho_Pattern_List();
    set_mode(3, Mode_Shown, false);
    B2->setEnabled(false);
}

void F_System_Nohinsho2::B3_Click() {
    // The decision rests on the mode text, so new, copy and changed patterns are all stored before
    // printing.
    if (L_Mode->text() != qtext(Mode_Shown)) {
        if (!Msg_Dialog_Yes("テスト印刷確認",
                            "表示中の納品書パターンを登録し\nその後このパターンでテスト印刷します。\nよろしいですか？",
                            B3, Yes_Is::Safe))
            return;
        // The save applies the register checks: an empty pattern is never stored.
        if (!register_checks(B3)) return;
        if (!Nohinsho_Pattern_Update()) return;
        set_mode(3, Mode_Shown, false);
    } else if (!Msg_Dialog_Yes("テスト印刷確認", "表示中の納品書パターンでテスト印刷します。\nよろしいですか？", B3,
                               Yes_Is::Safe)) {
        return;
    }
    // The print routine reads the pattern number from this global; an empty returned text means
    // the print went through.
    Layout_Ptnno = To_Long(Value(L_PTNNO->text().toStdString()));
    std::string error = Print_Slip_Nohinsho(Sample_Slip_Kind::Pattern);
    if (!error.empty()) Err_Dialog_Show(error, B3, Place_Above_Left_Aligned);
}

void F_System_Nohinsho2_Show(QWidget* owner) { (new F_System_Nohinsho2(owner))->show_modal(); }

}  // namespace orvane
