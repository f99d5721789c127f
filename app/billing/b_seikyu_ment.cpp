/*
 * Shows one stored invoice as a paper-like screen and lets the user reprint it or cancel its
 * closing. The constructor builds every control once: the letterhead and address labels, six
 * amount boxes, two hidden grids and the button bar. Seikyu_Show must set Seikyu_View_Sno and
 * Seikyu_View_Cancel before load(), because Form_Load reads both. Form_Load reads the invoice,
 * fills the header and amounts, and fills only the grid chosen by System_Rec.SEIKYUSHO. B1
 * reissues the document. B2 deletes the invoice after a confirmation, then closes the view and
 * refreshes the invoice list if it is open.
 */
#include "app/billing/b_seikyu_ment.h"

#include <QFrame>
#include <QLabel>
#include <exception>

#include "app/billing/b_seikyu_list.h"
#include "app/billing/seikyu_delete.h"
#include "app/billing/seikyu_invoice_print.h"
#include "app/billing/seikyu_line_text.h"
#include "app/billing/seikyu_print.h"
#include "app/billing/seikyu_show.h"
#include "app/billing/seikyu_view_rows.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/error_description.h"
#include "app/core/messages/yes_no_question.h"
#include "app/core/records/system_records.h"
#include "app/core/screens/main_frame.h"
#include "app/core/values/text_routines.h"
#include "app/core/values/value_routines.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_names.h"
#include "platform/forms/fonts.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_column.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/twips.h"
#include "platform/log/log.h"

namespace orvane {
namespace pf = platform::forms;

// Set by Seikyu_Show and read once in Form_Load: only the value 1 enables B2, the cancel button.
std::int16_t Seikyu_View_Cancel = 0;

namespace {

constexpr pf::OleColor Back_Color = 0x00E0E0E0;
constexpr pf::OleColor Blue_Text = 0x00C00000;
constexpr pf::OleColor Navy = 0x00800000;
// A goods line whose TANI equals this value gets no unit name in column 5 of the detailed grid.
constexpr int Unit_None = 999;  // a goods line without a unit

QString qtext(const std::string& s) { return QString::fromStdString(s); }

// "#,### ": thousands commas, zero left out, one blank behind.
std::string amount_blank(const Value& v) { return Kingaku_Format(To_Currency(v)) + " "; }

// A null value becomes an empty string before trimming, so a missing name, zip code or address
// shows as a blank field.
std::string text_or_empty(const Value& v) { return Trim_Text(Value_Text(Null_Conv(v, std::string()))); }

// Returns an empty string when the stored text does not parse as a date; otherwise month and day
// are zero-padded, e.g. 2009-04-20 gives "04/20".
std::string mmdd(const Value& stored) {
    const std::optional<Date> d = Date_From_Db_Text(Value_Text(stored));
    if (!d) return {};
    char out[8];
    std::snprintf(out, sizeof out, "%02u/%02u", static_cast<unsigned>(d->month()), static_cast<unsigned>(d->day()));
    return out;
}

// "(yyyy年m月d日締切)".
std::string closing_line(const Value& stored) {
    // An unparsable date gives an empty line. Month and day are not padded here, unlike mmdd, so
    // 2009-03-31 gives "(2009年3月31日締切)".
    const std::optional<Date> d = Date_From_Db_Text(Value_Text(stored));
    if (!d) return {};
    return "(" + std::to_string(static_cast<int>(d->year())) + "年" +
           std::to_string(static_cast<unsigned>(d->month())) + "月" + std::to_string(static_cast<unsigned>(d->day())) +
           "日締切)";
}

// A slip number of 0 shows as an empty cell rather than "0".
std::string slip_number(const Value& dno) { return To_Long(dno) == 0 ? std::string() : std::to_string(To_Long(dno)); }

}  // namespace

// Only builds the controls; nothing is read from the database until Form_Load.
B_Seikyu_Ment::B_Seikyu_Ment() : Screen("B_Seikyu_Ment", nullptr, Qt::FramelessWindowHint) {
    set_mdi_child(true);
    setWindowTitle(QString::fromUtf8(Frame_Caption));
    setAutoFillBackground(true);
    pf::set_background(this, Back_Color);
    setFont(pf::screen_font(QStringLiteral("ＭＳ 明朝"), 11.25));
    build_paper();
    build_amounts();
    build_grids();
    build_bar();
}

// Labels are positioned in twips. A width above 0 gives a fixed box; a width of 0 sizes the label
// to its text and only moves it. Each label is a Qt child of the screen, so the screen owns it.
QLabel* B_Seikyu_Ment::label(const char* name, const std::string& text, int left, int top, int width, int height,
                             double points) {
    auto* l = new QLabel(qtext(text), this);
    pf::name_control(l, name);
    l->setFont(pf::screen_font(QStringLiteral("ＭＳ 明朝"), points));
    if (width > 0)
        pf::set_geometry_twips(l, left, top, width, height);
    else {
        l->adjustSize();
        pf::move_twips(l, left, top);
    }
    return l;
}

// The fill methods find the labels by the names given in the build methods, so renaming a label
// means renaming it in both places.
QLabel* B_Seikyu_Ment::field(const char* name) const { return pf::find_control_as<QLabel>(this, name); }

void B_Seikyu_Ment::build_paper() {
    // The shadow is created before the paper so that Qt stacks the paper above it. It reaches 120
    // twips past the paper's right edge (13005 against 12885) and 120 past its bottom (9975
    // against 9855), so it shows only on those two sides.
    auto* shadow = new QFrame(this);
    shadow->setAutoFillBackground(true);
    pf::set_background(shadow, 0);
    pf::set_geometry_twips(shadow, 1410, 330, 11595, 9645);
    auto* paper = new QFrame(this);
    pf::name_control(paper, "Shape1", 1);
    paper->setFrameShape(QFrame::Box);
    paper->setAutoFillBackground(true);
    pf::set_background(paper, 0x00C0FFFF);
    pf::set_foreground(paper, Navy);
    pf::set_geometry_twips(paper, 1320, 180, 11565, 9675);

    // The title is auto-sized first; adjustSize runs again after the box frame is set so that the
    // frame's margin is included.
    QLabel* title = label("Label1", " 請　求　書 ", 6870, 300, 0, 0, 18);
    title->setFrameShape(QFrame::Box);
    title->adjustSize();
    pf::set_foreground(title, Blue_Text);
    pf::set_foreground(label("lbl1", "請求書番号", 9480, 390, 0, 0, 11.25), Blue_Text);
    QLabel* sno = label("SNO", "", 10860, 360, 1725, 315, 11.25);
    sno->setAlignment(Qt::AlignCenter);
    pf::set_foreground(sno, Navy);
    pf::set_foreground(label("SMDATE", "", 7920, 870, 3000, 315, 11.25), Blue_Text);
    label("Label3", "〒", 1440, 660, 255, 255, 9.75)->setAlignment(Qt::AlignCenter);
    label("TSZIP", "", 1710, 630, 1245, 315, 11.25)->setAlignment(Qt::AlignCenter);
    label("TSADDR", "", 1500, 1050, 4635, 705, 11.25)->setWordWrap(true);
    label("TSNAME", "", 1500, 1860, 4635, 705, 11.25)->setWordWrap(true);
    label("Label6", "様", 6180, 2310, 0, 0, 12);
    label("TSCD", "", 4920, 2640, 1245, 315, 11.25)->setAlignment(Qt::AlignCenter);
    // Seven letterhead lines: line j takes tops[j-1] and points[j-1], and is renamed with index j
    // so that Form_Load can find In_Logo 1 to 7.
    const int tops[] = {1290, 1620, 1980, 2220, 2550, 2790, 3060};
    const double points[] = {12, 12, 9.75, 9.75, 9, 9, 9};
    for (int j = 1; j <= 7; ++j) {
        QLabel* logo = label("In_Logo", "", 7470, tops[j - 1], 5400, 300, points[j - 1]);
        pf::name_control(logo, "In_Logo", j);
        pf::set_foreground(logo, Blue_Text);
    }
    label("Label2", "毎度ありがとうございます。下記の通り御請求申し上げます。", 1530, 3120, 0, 0, 9);
}

void B_Seikyu_Ment::build_amounts() {
    const char* captions[][2] = {{"L_Zenkai", "前回請求額"}, {"L_Nyukin", "御入金額"}, {"L_Kurikosi", "繰越金額"},
                                 {"L_Kaiage", "御買上額"},   {"L_Tax", "(内消費税)"},  {"L_Konkai", "今回請求額"}};
    const char* boxes[] = {"Zenkai", "Nyukin", "Kurikosi", "Kaiage", "Tax", "Konkai"};
    // Each caption and box is 1755 twips wide on a 1800-twip step, leaving a 45-twip gap; e.g. the
    // sixth pair (i = 5) starts at 10500 and ends at 12255.
    for (int i = 0; i < 6; ++i) {
        const int left = 1500 + i * 1800;
        QLabel* caption = label(captions[i][0], captions[i][1], left, 3360, 1755, 315, 11.25);
        caption->setAlignment(Qt::AlignCenter);
        caption->setFrameShape(QFrame::Box);
        caption->setAutoFillBackground(true);
        pf::set_background(caption, Navy);
        pf::set_foreground(caption, 0x00FFFFFF);
        QLabel* box = label(boxes[i], "", left, 3660, 1755, 375, 12);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->setFrameShape(QFrame::Box);
        box->setAutoFillBackground(true);
        box->setBackgroundRole(QPalette::Base);
    }
}

void B_Seikyu_Ment::build_grids() {
    using K = pf::GridCellKind;
    // SetText addresses these columns from 1 in this order: the standard grid has 5 columns, the
    // detailed grid 8.
    const std::vector<pf::GridColumn> standard = {
        {"日　付", "", 8},      {"伝票番号", "", 11.12, K::Number}, {"品　名", "", 25.37},
        {"お届け先", "", 33.6}, {"金　額", "", 11.87, K::Amount},
    };
    const std::vector<pf::GridColumn> detailed = {
        {"日付", "", 6.12},
        {"伝票番号", "", 9.12, K::Number},
        {"明　細", "", 30.5},
        {"数量", "", 5.75, K::Number},
        {"単位", "", 6.75},
        {"単　価", "", 11.0, K::Number},
        {"金　額", "", 11.0, K::Number},
        {"内消費税", "", 9.25, K::Number},
    };
    // Both grids are built and hidden; Form_Load fills and shows only the one at index grid_.
    for (int i = 0; i < 2; ++i) {
        auto* grid = new pf::Grid(this);
        pf::name_control(grid, "vaSpread1", i);
        // The column widths count characters of the grid's font: in the
        // lists' font every column fits the paper's width.
        grid->setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 9));
        pf::set_geometry_twips(grid, 1500, 4110, 11145, 5385);
        grid->Set_Columns(i == 0 ? standard : detailed);
        grid->hide();
        vaSpread1_[static_cast<std::size_t>(i)] = grid;
    }
}

void B_Seikyu_Ment::build_bar() {
    EXIT = new pf::PictureButton(QStringLiteral("戻る"), this);
    pf::name_control(EXIT, "EXIT");
    pf::set_geometry_twips(EXIT, 13860, 60, 1245, 600);
    auto* bar = new QFrame(this);
    pf::name_control(bar, "Frame1");
    bar->setAutoFillBackground(true);
    pf::set_background(bar, 0);
    pf::set_geometry_twips(bar, 0, 10090, 15195, 405);
    // Five bar buttons 1365 twips wide starting at 30 + i*1365 (B2 at 1395). Only B1 starts
    // enabled; B2 is enabled later by Form_Load, and B3 to B5 have no caption and stay disabled.
    const char* captions[] = {"印刷", "取消", "", "", ""};
    std::array<pf::PictureButton*, 5> b{};
    for (int i = 0; i < 5; ++i) {
        b[static_cast<std::size_t>(i)] = new pf::PictureButton(QString::fromUtf8(captions[i]), bar);
        pf::name_control(b[static_cast<std::size_t>(i)], "B" + std::to_string(i + 1));
        pf::set_geometry_twips(b[static_cast<std::size_t>(i)], 30 + i * 1365, 15, 1365, 360);
        b[static_cast<std::size_t>(i)]->setEnabled(i == 0);
    }
    B1 = b[0];
    B2 = b[1];
    B2->setToolTip(QStringLiteral("請求締めを取消し締め前に戻します"));
    connect(B1, &QPushButton::clicked, this, &B_Seikyu_Ment::B1_Click);
    connect(B2, &QPushButton::clicked, this, &B_Seikyu_Ment::B2_Click);
    connect(EXIT, &QPushButton::clicked, this, [this] { unload(); });
}

// The screen stays disabled while filling. When the invoice is missing it unloads without ever
// being enabled, and Seikyu_Show then does not show it.
void B_Seikyu_Ment::Form_Load() {
    setEnabled(false);
    set_window_twips(0, 0, 15175, 10465);
    // SEIKYUSHO 0 selects the standard grid (0); any other value selects the detailed grid (1).
    // The same choice goes to Seikyu_View_Read as true exactly when the detailed form is used.
    grid_ = System_Rec.SEIKYUSHO == 0 ? 0 : 1;
    for (int j = 1; j <= 7; ++j)
        if (auto* logo = pf::find_control_as<QLabel>(this, "In_Logo", j))
            logo->setText(qtext(System_Rec.Logo[static_cast<std::size_t>(j)]));
    B2->setEnabled(Seikyu_View_Cancel == 1);
    const std::optional<Seikyu_View_Invoice> invoice = Seikyu_View_Read(Seikyu_View_Sno, grid_ == 1);
    if (!invoice) {
        platform::log::write("B_Seikyu_Ment", "invoice " + std::to_string(Seikyu_View_Sno) + " is in neither file");
        unload();
        return;
    }
    fill_header(*invoice);
    fill_amounts(*invoice);
    pf::Grid* grid = vaSpread1(grid_);
    // Clears any rows first; the fill methods then grow the row count one row at a time.
    grid->Set_MaxRows(0);
    // n counts every row written; e.g. 3 rows become 16 blank-padded rows, while 20 rows stay at
    // 20.
    const int rows = grid_ == 0 ? fill_standard(*invoice) : fill_detailed(*invoice);
    // A short invoice still shows a page of blank rows.
    if (rows < Min_Rows) grid->Set_MaxRows(Min_Rows);
    grid->show();
    setEnabled(true);
}

// On each activation, when a main frame is loaded, puts this screen's caption back on it.
void B_Seikyu_Ment::Form_Activate() {
    if (Main_Frame* frame = Main_Frame::Loaded()) frame->setWindowTitle(QString::fromUtf8(Frame_Caption));
}

// The invoice and customer numbers are shown as plain integers, without thousands commas.
void B_Seikyu_Ment::fill_header(const Seikyu_View_Invoice& v) {
    field("SMDATE")->setText(qtext(closing_line(v.smdate)));
    field("SNO")->setText(qtext(std::to_string(v.sno)));
    field("TSCD")->setText(qtext(std::to_string(v.tscd)));
    field("TSZIP")->setText(qtext(text_or_empty(v.cnzip)));
    field("TSADDR")->setText(qtext(text_or_empty(v.cnaddr)));
    field("TSNAME")->setText(qtext(text_or_empty(v.cnname)));
}

void B_Seikyu_Ment::fill_amounts(const Seikyu_View_Invoice& v) {
    // A customer billed by the slip (method 1) carries no balance.
    const bool carried = To_Long(v.skhoho) != 1;
    // Each caption is hidden together with its box, so no empty box is left showing for a
    // slip-billed customer.
    for (const char* name : {"L_Zenkai", "Zenkai", "L_Nyukin", "Nyukin", "L_Kurikosi", "Kurikosi"})
        field(name)->setVisible(carried);
    if (carried) {
        field("Zenkai")->setText(qtext(amount_blank(v.zenzan)));
        field("Nyukin")->setText(qtext(amount_blank(v.nyukin)));
        // The carry-over is computed here rather than read: previous 20000 minus paid 15000 shows
        // "5,000 ".
        field("Kurikosi")->setText(qtext(Kingaku_Format(To_Currency(v.zenzan) - To_Currency(v.nyukin)) + " "));
    }
    field("Kaiage")->setText(qtext(amount_blank(v.kaiage)));
    field("Tax")->setText(qtext(amount_blank(v.tax)));
    field("Konkai")->setText(qtext(amount_blank(v.total)));
}

// One row per slip. The amount shows "0" when the total is zero, whereas amount_blank would leave
// it blank. "様" is appended even when the delivery name is empty.
int B_Seikyu_Ment::fill_standard(const Seikyu_View_Invoice& v) {
    pf::Grid* grid = vaSpread1(0);
    int n = 0;
    for (const Seikyu_View_Slip& s : v.slips) {
        grid->Set_MaxRows(++n);
        grid->SetText(1, n, mmdd(s.htdate));
        grid->SetText(2, n, slip_number(s.dno));
        grid->SetText(3, n, text_or_empty(s.hinmei));
        grid->SetText(4, n, Value_Text(Null_Conv(s.tdname, std::string())) + "様");
        const Currency total = To_Currency(s.total);
        grid->SetText(5, n, total == 0 ? std::string("0") : Kingaku_Format(total));
    }
    return n;
}

// Each slip row is followed by one row per goods line, so a slip with 2 goods lines takes 3 rows.
// Goods rows leave the date, slip number and tax cells empty; their amount is in parentheses,
// "(0)" when zero.
int B_Seikyu_Ment::fill_detailed(const Seikyu_View_Invoice& v) {
    pf::Grid* grid = vaSpread1(1);
    int n = 0;
    for (const Seikyu_View_Slip& s : v.slips) {
        grid->Set_MaxRows(++n);
        grid->SetText(1, n, mmdd(s.htdate));
        grid->SetText(2, n, slip_number(s.dno));
        grid->SetText(3, n, Seikyu_Line_Text(s.hinmei, s.cnname, s.tdname));
        grid->SetText(7, n, amount_blank(s.total));
        grid->SetText(8, n, amount_blank(s.tax));
        for (const Seikyu_View_Goods& g : s.goods) {
            grid->Set_MaxRows(++n);
            grid->SetText(3, n, "　" + Value_Text(Null_Conv(g.shname, std::string())));
            grid->SetText(4, n, amount_blank(g.su));
            if (To_Long(g.tani) != Unit_None) grid->SetText(5, n, Value_Text(Null_Conv(g.taninm, std::string())));
            grid->SetText(6, n, amount_blank(g.tanka));
            const Currency kin = To_Currency(g.kin);
            grid->SetText(7, n, "(" + (kin == 0 ? std::string("0") : Kingaku_Format(kin)) + ")");
        }
    }
    return n;
}

void B_Seikyu_Ment::B1_Click() { Seikyu_Reissue_Document(B1); }

void B_Seikyu_Ment::B2_Click() {
    // Answering no leaves everything as it is.
    if (!Msg_Dialog_Yes("取消確認", "請求締めを取消します。", B2, Yes_Is::Destructive)) return;
    try {
        // A false return falls through to the code below: the user is told, and the view still
        // closes and the list is refreshed. A thrown error returns early and keeps the view open.
        if (!Seikyu_Delete(Seikyu_View_Sno)) {
            // Decided at the moment of the cancel: the invoice shown is no
            // longer the customer's latest in DATA.mdb. Nothing is taken back
            // (not the invoice another terminal made latest since), and the
            // list shows what is there now.
            platform::log::write("B_Seikyu_Ment", "invoice " + std::to_string(Seikyu_View_Sno) +
                                                      " was not cancelled: it is no longer the latest");
            std::string text = Seikyu_Cancel_Gone_Text;
            Err_Dialog_Show(text, B2, Place_Above_Left_Aligned);
        }
    } catch (const std::exception& e) {
        platform::log::write("B_Seikyu_Ment",
                             "invoice " + std::to_string(Seikyu_View_Sno) + " was not cancelled: " + e.what());
        std::string text =
            "請求締めを取消せませんでした。請求書は元のままです。" + Error_Description(e, "B_Seikyu_Ment");
        Err_Dialog_Show(text, B2, Place_Above_Left_Aligned);
        return;
    }
    unload();
    // The list is refreshed only if its screen is currently open.
    if (auto* list = dynamic_cast<B_Seikyu_List*>(pf::Screen::find_screen("B_Seikyu_List")))
        list->Refresh_After_Cancel(Seikyu_View_Sno);
}

// The globals are set before construction because Form_Load reads them inside load(). The view is
// shown only when load() did not unload it for a missing invoice.
void Seikyu_Show(std::int64_t sno, std::int16_t cancel) {
    Seikyu_View_Sno = sno;
    Seikyu_View_Cancel = cancel;
    auto* view = new B_Seikyu_Ment;
    view->load();
    if (!view->is_unloaded()) view->show_modeless();
}

}  // namespace orvane
