/*
 * Builds and runs the month-end receivables screen: a search band (code, name, month box), a grid
 * of balance rows, six totals kept under the amount columns, a command bar and two hidden panels
 * for the close and its cancel. Form_Load attaches the archive, fills the month box with
 * System_Rec.GTDATE followed by the archived months before it, and shows entry 0. Every display
 * goes through Current_Rows, which combines the chosen month with the conditions kept in where_,
 * and the totals are summed over the same rows. Read failures collect in unread_ and are told
 * once, by Tell_Unread, at the end of the action. While a panel is open the commands and band are
 * disabled, and Run loads a fresh screen when the last closed month has moved.
 */
#include "app/receivables/b_urikake_list.h"

#include <QHeaderView>
#include <exception>

#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/error_description.h"
#include "app/core/messages/ignore_failure.h"
#include "app/core/records/system_records.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/screens/in_text.h"
#include "app/core/screens/list_routines.h"
#include "app/core/screens/main_frame.h"
#include "app/core/screens/screen_routines.h"
#include "app/core/values/value_routines.h"
#include "app/masters/tokuisaki_ment_open.h"
#include "app/receivables/archive_reader.h"
#include "app/receivables/drop_down_filter.h"
#include "app/receivables/list_screen_parts.h"
#include "app/receivables/month_dates.h"
#include "app/receivables/urikake_close.h"
#include "app/receivables/urikake_list_query.h"
#include "app/receivables/zandaka_list_print.h"
#include "platform/db/database.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_names.h"
#include "platform/forms/fit_label.h"
#include "platform/forms/focus_events.h"
#include "platform/forms/fonts.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_column.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/message_box.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/twips.h"

namespace orvane {
namespace pf = platform::forms;
namespace db = platform::db;

namespace {

// kPale backs the band and panel frames, the totals caption and rows that are only carried
// forward; kSettled marks rows whose balance is zero; kWhite is every other row and the bar note's
// text.
constexpr pf::OleColor kPale = 0x00C0FFFF;
constexpr pf::OleColor kSettled = 0x00FFF2DE;
constexpr pf::OleColor kWhite = 0x00FFFFFF;

// Grid columns read by the row colour.
constexpr int kNyukinCol = 4, kUriageCol = 5, kTozanCol = 7;

// Converts with the explicit length, so the view need not end in a null character.
QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QLabel* label(QWidget* parent, const char* text, int left, int top, int width, int height) {
    auto* l = new QLabel(qtext(text), parent);
    pf::set_geometry_twips(l, left, top, width, height);
    return l;
}

// A named, boxed label with a filled background; it serves as the frame behind the month box and
// the panels, and as the totals caption.
QLabel* framed(QWidget* parent, const char* name, pf::OleColor back, int left, int top, int width, int height) {
    QLabel* l = label(parent, "", left, top, width, height);
    pf::name_control(l, name);
    l->setAutoFillBackground(true);
    pf::set_background(l, back);
    l->setFrameShape(QFrame::Box);
    return l;
}

std::vector<pf::GridColumn> list_columns() {
    using K = pf::GridCellKind;
    std::vector<pf::GridColumn> columns = {
        {"コード", "TSCD", 7.37, K::Number, Code_Cell_Color},
        {"得意先名", "TSNAME", 45.25},
        {"前月末残高", "ZENZAN", 12.37, K::Amount},
        {"当月入金額", "NYUKIN", 11.5, K::Amount},
        {"当月売上額", "URIAGE", 11.5, K::Amount},
        {"(内消費税)", "TAX", 11.37, K::Amount},
        {"当月末残高", "TOZAN", 11.62, K::Amount},
        {"未請求額", "MISEIKYU", 11.62, K::Amount},
    };
    // Only the TOZAN column raises the fill event: its 0-based index 6 gives c + 1 == 7 ==
    // kTozanCol; the other seven columns do not.
    for (std::size_t c = 0; c < columns.size(); ++c) columns[c].fill_event = c + 1 == kTozanCol;
    return columns;
}

std::string total_text(const db::Value& sum) {
    // A zero sum is written as the plain "0" the total labels start with; every other amount goes
    // through Kingaku_Format.
    const std::int64_t n = To_Long(From_Db(sum));
    return n == 0 ? "0" : Kingaku_Format(n);
}

}  // namespace

B_Urikake_List::B_Urikake_List() : Work_List_Screen("B_Urikake_List", Frame_Caption, true) {
    build_band();
    // The panels are built after the grid and bar so that they lie above them once raised; both
    // start hidden.
    build_grid(15075, 8535, list_columns());
    build_totals();
    build_bar();
    build_close_panel();
    build_cancel_panel();
    connect_events();
    // Tab order covers only the three search fields.
    set_tab_order({In_Tscd, In_Name, In_Gtdate});
}

// ---- layout ---------------------------------------------------------------

void B_Urikake_List::build_band() {
    Work_List_Screen::build_band("Label6");

    In_Tscd = new In_Numeric(this);
    pf::name_control(In_Tscd, "In_Tscd");
    In_Tscd->Set_MaxLength(8);
    In_Tscd->Set_Text("");
    pf::set_geometry_twips(In_Tscd, 60, 300, 930, 345);
    In_Name = new InText(this);
    pf::name_control(In_Name, "In_Name");
    In_Name->Set_MaxLength(20);
    In_Name->Set_IMEMode(4);  // hiragana
    In_Name->Set_Text("");
    pf::set_geometry_twips(In_Name, 990, 300, 5415, 345);

    framed(this, "Label9", kPale, 11610, 270, 3525, 405);
    QLabel* caption = label(this, "表示月分", 11745, 330, 960, 300);
    pf::name_control(caption, "Label8");
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    In_Gtdate = new Drop_Down_Filter(this, "In_Gtdate");
    pf::set_geometry_twips(In_Gtdate, 12750, 300, 2115, 345);
}

void B_Urikake_List::build_totals() {
    // Kept in a member so that Place_Totals can move it to the left of the first total.
    totals_caption_ = framed(this, "Label7", kPale, 5370, 9240, 1050, 315);
    QLabel* caption = totals_caption_;
    caption->setText(QStringLiteral("合　　計"));
    caption->setAlignment(Qt::AlignCenter);
    const char* names[] = {"T_ZENZAN", "T_NYUKIN", "T_URIAGE", "T_TAX", "T_TOZAN", "T_MISEIKYU"};
    // Starting positions only; Place_Totals later lines each total up with its grid column.
    const int lefts[] = {6390, 7890, 9255, 10665, 12075, 13470};
    const int widths[] = {1500, 1365, 1410, 1380, 1395, 1395};
    for (std::size_t i = 0; i < totals_.size(); ++i) {
        // A total of ten digits or more is drawn smaller rather than cut.
        totals_[i] = new pf::FitLabel(QStringLiteral("0"), this);
        pf::set_geometry_twips(totals_[i], lefts[i], 9270, widths[i], 315);
        pf::name_control(totals_[i], names[i]);
        totals_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

void B_Urikake_List::build_bar() {
    // B4 (clear) stands between B2 and B3.
    QFrame* bar =
        Work_List_Screen::build_bar("Frame3", Height_Twips - Bar_Top,
                                    {{{"月締め", "月締め処理を行います", 30},
                                      {"取消し", "月締め結果を取消し実行前に戻します", 30 + Button_Step},
                                      {"印刷", "残高一覧表を印刷します", 30 + 3 * Button_Step},
                                      {"クリア", "画面内容を初期化します", 30 + 2 * Button_Step},
                                      {"Excel", "画面に表示している一覧をEXCELに出力します", 30 + 4 * Button_Step}}});
    // The note explains the two row colours chosen by Row_Color.
    QLabel* note = label(bar, "※ 黄色は繰越のみ、青は残高が無くなった得意先です。", 7170, 90, 5500, 240);
    pf::name_control(note, "Label3(1)");
    pf::set_foreground(note, kWhite);
    note->setFont(pf::screen_font(QStringLiteral("ＭＳ 明朝"), 9.75));
    build_data_control();
}

// Both panels share one geometry and start hidden; Open_Panel moves them back to this same spot
// before each showing.
QFrame* B_Urikake_List::build_panel(const char* name) {
    auto* panel = new QFrame(this);
    pf::name_control(panel, name);
    panel->setAutoFillBackground(true);
    pf::set_background(panel, 0x00000000);
    pf::set_geometry_twips(panel, 3720, 2160, 7455, 4935);
    panel->hide();
    return panel;
}

void B_Urikake_List::build_close_panel() {
    Frame1 = build_panel("Frame1");
    // The frame is 90 twips smaller than the panel (7455 - 7365 and 4935 - 4845), so the panel's
    // own background shows as an edge along the right and bottom.
    framed(Frame1, "Label2(0)", kPale, 0, 0, 7365, 4845);
    label(Frame1, "月締め処理を行います。", 300, 480, 6000, 450)
        ->setFont(pf::screen_font(QStringLiteral("ＭＳ 明朝"), 15.75));
    // Left blank here; the close button writes the target month into it before the panel opens.
    L_SIME = label(Frame1, "", 360, 1230, 5000, 330);
    pf::name_control(L_SIME, "L_SIME");
    L_SIME->setFont(pf::screen_font(QStringLiteral("ＭＳ 明朝"), 12));
    const char* steps[] = {"１　該当月の売掛残高を集計します", "２　売上ﾃﾞｰﾀを確定します", "３　入金ﾃﾞｰﾀを確定します",
                           "４　ｼｽﾃﾑを更新します"};
    const int step_tops[] = {1590, 1890, 2220, 2550};
    for (int i = 0; i < 4; ++i) {
        QLabel* step = label(Frame1, steps[i], 1380, step_tops[i], 5000, 270);
        pf::name_control(step, "SCL", i);
        step->setFont(pf::screen_font(QStringLiteral("ＭＳ 明朝"), 9.75));
    }
    const char* notes[] = {"※　月締め処理を行うと、その月以前のﾃﾞｰﾀ修正が出来なくなります。",
                           "※　売上・入金処理などで未確定分が無いことを確認してから実行します。",
                           "※　処理後にﾃﾞｰﾀの変更が発生したら「取消し」してから変更できます。"};
    for (int i = 0; i < 3; ++i) {
        QLabel* n = label(Frame1, notes[i], 120, 3240 + i * 240, 7200, 240);
        pf::name_control(n, "Label5", i);
        n->setFont(pf::screen_font(QStringLiteral("ＭＳ 明朝"), 9.75));
    }
    // P_[0] and P_[1] (run, back) sit on the close panel; P_[2] and P_[3] on the cancel panel.
    P_[0] = new pf::PictureButton(QStringLiteral("月締め処理を実行する"), Frame1);
    pf::name_control(P_[0], "P1");
    pf::set_geometry_twips(P_[0], 120, 4350, 3045, 435);
    P_[1] = new pf::PictureButton(QStringLiteral("戻る"), Frame1);
    pf::name_control(P_[1], "P2");
    pf::set_geometry_twips(P_[1], 6210, 4350, 1095, 435);
}

void B_Urikake_List::build_cancel_panel() {
    Frame2 = build_panel("Frame2");
    framed(Frame2, "Label4", kPale, 0, 0, 7365, 4845);
    QLabel* title = label(Frame2, "月締めを取り消し１ヶ月前に戻します。", 420, 630, 6800, 450);
    pf::name_control(title, "Label3(0)");
    title->setFont(pf::screen_font(QStringLiteral("ＭＳ 明朝"), 15.75));
    QLabel* note =
        label(Frame2, "※　取消し処理を行った場合は、再度締め処理を行う必要があります。", 90, 3240, 7200, 240);
    pf::name_control(note, "Label5", 5);
    note->setFont(pf::screen_font(QStringLiteral("ＭＳ 明朝"), 9.75));
    P_[2] = new pf::PictureButton(QStringLiteral("取消し処理を実行する"), Frame2);
    pf::name_control(P_[2], "P3");
    pf::set_geometry_twips(P_[2], 60, 4350, 3045, 435);
    P_[3] = new pf::PictureButton(QStringLiteral("戻る"), Frame2);
    pf::name_control(P_[3], "P4");
    pf::set_geometry_twips(P_[3], 6210, 4350, 1095, 435);
}

void B_Urikake_List::connect_events() {
    In_Gtdate->Set_Enter_Targets(In_Tscd, In_Name);
    // activated is emitted only for a user's choice, not for setCurrentIndex, so Form_Load calls
    // Month_Show itself.
    connect(In_Gtdate, &QComboBox::activated, this, [this] { Month_Click(); });
    for (QWidget* field : std::initializer_list<QWidget*>{In_Tscd, In_Name}) {
        // Gaining focus clears the field's flag, so leaving it refreshes the list only when its
        // text changed in between.
        pf::on_got_focus(field, [this, field] { changed_.clear(field); });
        pf::on_lost_focus(field, Guarded(field, [this, field] {
                              // Closing the screen takes the focus away too.
                              if (changed_.is_set(field) && !is_unloaded()) B_Urikake_List_Refresh();
                          }));
    }
    connect(In_Tscd, &In_Numeric::Change, this, [this] { changed_.set(In_Tscd); });
    connect(In_Name, &InText::Change, this, [this] { changed_.set(In_Name); });
    connect(vaSpread1_, &pf::Grid::RowPick, this, [this](int /*col*/, int row) { Row_Pick(row); });

    connect(B_[0], &QPushButton::clicked, this, [this] {
        In_Tscd->setFocus();
        L_SIME->setText(qtext("締対象月 " + [] {
            // The month to close is the one after the last closed month: GTDATE 2008-12-01 gives
            // 2009-01 and the text "締対象月 9年 1月分", the year as two digits without padding.
            const Date month = Add_Months(System_Rec.GTDATE, 1);
            return std::to_string(static_cast<int>(month.year()) % 100) + "年 " +
                   std::to_string(static_cast<unsigned>(month.month())) + "月分";
        }()));
        Open_Panel(Frame1);
    });
    connect(B_[1], &QPushButton::clicked, this, [this] {
        In_Tscd->setFocus();
        Open_Panel(Frame2);
    });
    connect(B_[2], &QPushButton::clicked, this, [this] {
        In_Tscd->setFocus();
        // An empty box (index -1) is read as entry 0, and an index beyond gtdate_list_ falls back
        // to GTDATE, so the print always has a month.
        const int item = std::max(0, In_Gtdate->currentIndex());
        const Date month = item < static_cast<int>(gtdate_list_.size()) ? gtdate_list_[static_cast<std::size_t>(item)]
                                                                        : System_Rec.GTDATE;
        Zandaka_List_Print(Current_Rows(), month, B_[2]);
    });
    connect(B_[3], &QPushButton::clicked, this, [this] { Clear_Click(); });
    connect(B_[4], &QPushButton::clicked, this, [this] {
        In_Tscd->setFocus();
        // Exports the grid as it is shown, with the current month and conditions.
        List_Export_Excel(*vaSpread1_, Export_Title, B_[4], this);
    });
    // The run and the reload after it are one action: another terminal's
    // lock is waited for once, not again by each read of the new screen.
    connect(P_[0], &QPushButton::clicked, this, Guarded(P_[0], [this] { Run(&Urikake_Close, "月締め処理", Frame1); }));
    // Back hides the panel and re-enables the commands without running anything.
    connect(P_[1], &QPushButton::clicked, this, [this] { Close_Panel(Frame1); });
    connect(P_[2], &QPushButton::clicked, this,
            Guarded(P_[2], [this] { Run(&Urikake_Cancel, "月締め取消し", Frame2); }));
    connect(P_[3], &QPushButton::clicked, this, [this] { Close_Panel(Frame2); });
}

// ---- load and month choice ------------------------------------------------

std::string B_Urikake_List::Month_Text(const Date& month) {
    return std::to_string(static_cast<int>(month.year())) + "年 " +
           std::to_string(static_cast<unsigned>(month.month())) + "月分";
}

void B_Urikake_List::Form_Load() {
    // The screen stays disabled until the first rows are shown; failures are told only after it is
    // enabled again.
    setEnabled(false);
    place_window();
    // No conditions at first, so the first list shows every customer of the month.
    where_ = {};
    Data1_->Set_ConnectionString(Ado_Conn_Data);
    vaSpread1_->Set_DataSource(Data1_);
    vaSpread1_->Set_UserColAction(1);
    // Earlier months are read from the archive through the list's connection.
    Ignore_Failure([this] { Attach_Archive_For_Reading(*Data1_); });
    Load_Months();
    // The cancel button's state is set from GTDATE before anything is shown.
    B_Urikake_List_Cancel_Enable();
    changed_ = Changed_Flags{};
    // Entry 0 is the last closed month; setting it emits no activated signal.
    In_Gtdate->setCurrentIndex(0);
    Month_Show();
    setEnabled(true);
    Tell_Unread();
}

void B_Urikake_List::Load_Months() {
    // gtdate_list_ runs parallel to the box's items, index for index, with GTDATE always at entry
    // 0.
    gtdate_list_ = {System_Rec.GTDATE};
    In_Gtdate->clear();
    In_Gtdate->addItem(qtext(Month_Text(System_Rec.GTDATE)));
    try {
        // If the archive query throws, the months already added stay in both lists and the failure
        // is told by the Tell_Unread at the end of Form_Load.
        for (const db::Row& r : OldData_Db().query(Urikake_Archived_Months_Sql())) {
            const std::optional<Date> month = Date_From_Db_Text(r.text("GTDATE"));
            // Months left behind at or after the last closed month are not offered.
            if (!month || !(*month < System_Rec.GTDATE)) continue;
            gtdate_list_.push_back(*month);
            In_Gtdate->addItem(qtext(Month_Text(*month)));
        }
    } catch (const std::exception& e) {
        Keep_Read_Failure("過去の月を読めませんでした。", e);
    }
    Combo_Height_Set(this, In_Gtdate, 35);
}

List_Query B_Urikake_List::Current_Rows() const {
    const int item = std::max(0, In_Gtdate->currentIndex());
    // Entry 0, or any index outside gtdate_list_, reads the live rows of GTDATE; any other entry
    // reads that archived month with current set to false.
    const bool current = item == 0 || item >= static_cast<int>(gtdate_list_.size());
    const Date month = current ? System_Rec.GTDATE : gtdate_list_[static_cast<std::size_t>(item)];
    return Urikake_List_Query(month, current, where_);
}

void B_Urikake_List::Show_List(const List_Query& rows) {
    try {
        // Query_Failure::Thrown makes a failed query throw, so that it reaches the catch below
        // instead of passing unnoticed.
        Show_Rows(rows, true, Query_Failure::Thrown);
    } catch (const std::exception& e) {
        // The grid shows no rows: the clerk is told why, not left to
        // take an empty month for a real one.
        vaSpread1_->Set_MaxRows(0);
        show_count();
        // Drawing is switched back on here, since the fill did not finish.
        vaSpread1_->Set_ReDraw(true);
        Keep_Read_Failure("残高の一覧を読めませんでした。", e);
    }
    // Placed after every fill, whether it succeeded or failed.
    Place_Totals();
}

void B_Urikake_List::Keep_Read_Failure(const char* what, const std::exception& e) {
    // Each failure adds one line ending in CRLF, so several failures in one action are told
    // together in a single box.
    unread_ += std::string(what) + Error_Description(e, "B_Urikake_List") + "\r\n";
}

void B_Urikake_List::Tell_Unread() {
    if (unread_.empty()) return;
    // Emptied before the box is shown, so each failure is told only once.
    const std::string told = unread_ + "しばらくしてから、もう一度表示して下さい。";
    unread_.clear();
    // The busy cursor is switched off before the message box is shown.
    Hourglass(0);
    pf::message_box(told, pf::MsgButtons::Ok, "月末処理", pf::MsgIcon::Exclamation);
}

// The totals stand under the amount columns (3 to 8) as the grid draws
// them, whatever the font makes of the columns' widths.
void B_Urikake_List::Place_Totals() {
    // The left edge of the grid's data area in the screen's coordinates: the grid's x, its frame
    // and the row header's width; each column's viewport position is added to it.
    const int left = vaSpread1_->x() + vaSpread1_->frameWidth() + vaSpread1_->verticalHeader()->width();
    const int top = totals_caption_->y();
    for (std::size_t i = 0; i < totals_.size(); ++i) {
        // Total i stands under 0-based column i + 2: i = 0 is ZENZAN (column 2), and i = 5 is
        // MISEIKYU (column 7).
        const int col = static_cast<int>(i) + 2;
        // Three pixels narrower than its column, so neighbouring totals keep a gap between them.
        totals_[i]->setGeometry(left + vaSpread1_->columnViewportPosition(col), top, vaSpread1_->columnWidth(col) - 3,
                                totals_caption_->height());
    }
    // The caption ends 6 pixels to the left of the first total, at the same height.
    totals_caption_->move(totals_[0]->x() - totals_caption_->width() - 6, top);
}

void B_Urikake_List::showEvent(QShowEvent* event) {
    Screen::showEvent(event);
    // Placed again once the screen is shown, when the grid's columns have their drawn widths.
    Place_Totals();
}

void B_Urikake_List::Month_Show() {
    // An index of -1 means the box is empty; then nothing is shown.
    if (In_Gtdate->currentIndex() < 0) return;
    Ignore_Failure([this] { In_Tscd->setFocus(); });
    Show_List(Current_Rows());
    // The totals come after the list and use the same Current_Rows, so both describe the same
    // month and conditions.
    B_Urikake_List_Total();
}

void B_Urikake_List::Month_Click() {
    Month_Show();
    // A month chosen by the user tells its failures at once; Form_Load tells its own after
    // enabling the screen.
    Tell_Unread();
}

void B_Urikake_List::B_Urikake_List_Refresh() {
    Hourglass(-1);
    // where_ is rebuilt from the fields only here, so a month change keeps the conditions of the
    // last refresh even if the fields were edited since.
    where_ = Urikake_List_Where({In_Tscd->Text(), In_Name->Text()});
    Show_List(Current_Rows());
    Hourglass(0);
    B_Urikake_List_Total();
    Tell_Unread();
}

void B_Urikake_List::B_Urikake_List_Total() {
    Hourglass(-1);
    // Reset to "0" first, so an empty or failed query leaves zeros instead of the previous
    // figures.
    for (QLabel* total : totals_) total->setText(QStringLiteral("0"));
    try {
        const List_Query sums = Urikake_List_Totals(Current_Rows());
        // The six sum columns go to the six totals in order; if the query returns several rows,
        // the values of the last one stay.
        for (const db::Row& r : Data1_->database().query(sums.sql, sums.params))
            for (std::size_t i = 0; i < totals_.size(); ++i)
                totals_[i]->setText(qtext(total_text(r.value(static_cast<int>(i)))));
    } catch (const std::exception& e) {
        Keep_Read_Failure("合計を計算できませんでした。", e);
    }
    Hourglass(0);
}

// ---- rows -----------------------------------------------------------------

void B_Urikake_List::Row_Color(int row) {
    // A cell without text is read as an empty string.
    auto amount = [this, row](int col) { return To_Currency(Value(vaSpread1_->GetText(col, row).value_or(""))); };
    const Currency payments = amount(kNyukinCol), sales = amount(kUriageCol), balance = amount(kTozanCol);
    pf::OleColor color = kWhite;
    // A zero balance wins: a row with no payments, no sales and no balance gets kSettled, not
    // kPale.
    if (balance == 0)
        color = kSettled;  // the balance has been settled
    else if (payments == 0 && sales == 0)
        color = kPale;  // carried forward only
    vaSpread1_->Set_Row_Color(row, color);
    // The code cell gets its own colour again after the whole row was coloured.
    vaSpread1_->Set_Cell_Color(1, row, Code_Cell_Color);
}

void B_Urikake_List::Row_Pick(int row) {
    // Grid rows start at 1, so row 0 or below (no data row) opens nothing, and neither does a row
    // without a code.
    if (row < 1) return;
    const std::optional<std::string> code = vaSpread1_->GetText(1, row);
    if (!code) return;
    // Opens the customer detail for the picked row's code.
    Tokuisaki_Ment_Open(To_Long(Value(*code)), 0);
}

// ---- commands -------------------------------------------------------------

void B_Urikake_List::B_Urikake_List_Enable(int mode) {
    const bool on = mode == 1;
    // Any mode other than 1 disables the five commands, the search fields and the grid, while a
    // shown panel's buttons stay usable.
    for (QWidget* w : B_) w->setEnabled(on);
    for (QWidget* w : std::initializer_list<QWidget*>{In_Tscd, In_Gtdate, In_Name, vaSpread1_}) w->setEnabled(on);
    // On re-enabling, the cancel rule is applied again, since enabling every command also turned
    // the cancel on.
    if (on) B_Urikake_List_Cancel_Enable();
}

// The state at installation (the month before it) cannot be cancelled.
void B_Urikake_List::B_Urikake_List_Cancel_Enable() {
    // For example, INSTALL_DATE 2006-12-10 gives 2006-12-01, then 2006-11-01, so cancel is allowed
    // only while GTDATE's yyyymm text compares greater than that month's.
    const Date before_install = Add_Months(First_Of_Month(System_Rec.INSTALL_DATE), -1);
    B_[1]->setEnabled(Yyyymm_Text(System_Rec.GTDATE) > Yyyymm_Text(before_install));
}

void B_Urikake_List::Open_Panel(QFrame* panel) {
    B_Urikake_List_Enable(2);
    // Moved back to its place, then raised above the grid and bar.
    pf::move_twips(panel, 3720, 2160);
    panel->show();
    panel->raise();
}

void B_Urikake_List::Close_Panel(QFrame* panel) {
    panel->hide();
    B_Urikake_List_Enable(1);
}

void B_Urikake_List::Run(std::string (*work)(), const char* title, QFrame* panel) {
    Hourglass(-1);
    // An empty string means the work succeeded; any other string is the message shown below.
    const std::string failure = work();
    Hourglass(0);
    if (!failure.empty()) pf::message_box(failure, pf::MsgButtons::Ok, title, pf::MsgIcon::Exclamation);
    // gtdate_list_.front() still holds GTDATE as it was when the screen loaded, so this test
    // detects any move of the last closed month, whether by this work or by another terminal.
    if (System_Rec.GTDATE == gtdate_list_.front()) {
        // Nothing changed: the rows shown are still the month's, and are
        // not read again under a lock that may still be there.
        Close_Panel(panel);
        return;
    }
    // The screen anew, on the month now last closed.
    if (unload()) B_Urikake_List_Show();
}

void B_Urikake_List::Clear_Click() {
    // With both fields empty, the refresh rebuilds where_ without conditions, so every row of the
    // chosen month is shown.
    In_Tscd->setFocus();
    In_Tscd->Set_Text("");
    In_Name->Set_Text("");
    B_Urikake_List_Refresh();
}

// Every call builds a new screen and shows it modeless.
void B_Urikake_List_Show() { (new B_Urikake_List)->show_modeless(); }

}  // namespace orvane
