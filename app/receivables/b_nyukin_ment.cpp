/*
 * Runs the payment dialog, both for a new payment and for opening a stored one. The constructor
 * lays out the customer panel, the entry fields with the method list, and the button bar.
 * Form_Load then picks the mode from Nyukin_Rec.Mode and fills the fields. An archived payment, or
 * one from a closed month, switches the dialog to read-only. While the user types, the changed_
 * flags and the focus handlers keep amount plus fee equal to the total. Register, update and
 * delete go through Command, which checks, asks, writes, and on success sets Nyukin_Rec.Done to -1
 * and closes, so the caller knows to reload.
 */
#include "app/receivables/b_nyukin_ment.h"

#include <QHeaderView>
#include <QPalette>
#include <exception>

#include "app/core/accounting/money_range.h"
#include "app/core/data/database_paths.h"
#include "app/core/data/master_lookup.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/error_description.h"
#include "app/core/messages/ignore_failure.h"
#include "app/core/messages/yes_no_question.h"
#include "app/core/records/customer_records.h"
#include "app/core/records/payment_records.h"
#include "app/core/records/screen_state.h"
#include "app/core/screens/code_list.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/screens/in_text.h"
#include "app/core/screens/main_frame.h"
#include "app/core/values/date_routines.h"
#include "app/core/values/text_routines.h"
#include "app/core/values/value_routines.h"
#include "app/masters/center_on_owner.h"
#include "platform/db/database.h"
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
namespace db = platform::db;

namespace {

// All sizes and positions below are in twips, and the set_geometry_twips calls take them as such.
constexpr int kWidth = 7740, kHeight = 4755;
constexpr int kCaptionLeft = 90, kCaptionWidth = 1200;
constexpr int kFieldLeft = 1320;
constexpr int kRowHeight = 330;
constexpr int kBarTop = 4290;
constexpr int kListLeft = 4680, kListWidth = 2970;
// The colour of the captions of required fields and of the read-only note.
constexpr pf::OleColor kRequired = 0x000000FF;
constexpr pf::OleColor kBlack = 0x00000000;
constexpr pf::OleColor kWhite = 0x00FFFFFF;

// The rows of the left half, top to bottom.
constexpr int row_top(int row) { return 60 + row * 350; }

QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// "#,##0": zero shows as 0.
std::string amount_text(Currency amount) { return amount == 0 ? "0" : Kingaku_Format(amount); }

// Pads only below 10: 7 gives "07" and 12 gives "12". A value of 100 or more keeps all its digits.
std::string two_digits(unsigned n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// "yy/mm/dd" of a stored date; "" when it is none.
std::string short_date(const db::Row& r, std::string_view column) {
    const std::optional<Date> d = Date_From_Db_Text(r.text(column));
    if (!d) return {};
    // The year keeps its last two digits: a year ending in 07 gives "07". Month 3 gives "03".
    return two_digits(static_cast<unsigned>(static_cast<int>(d->year()) % 100)) + "/" +
           two_digits(static_cast<unsigned>(d->month())) + "/" + two_digits(static_cast<unsigned>(d->day()));
}

// Every read-only value of the customer panel is a sunken white panel one row high.
QLabel* value_label(QWidget* parent, const char* name, int left, int top, int width, Qt::Alignment align) {
    auto* label = new QLabel(parent);
    pf::name_control(label, name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(align | Qt::AlignVCenter);
    label->setAutoFillBackground(true);
    pf::set_background(label, kWhite);
    pf::set_geometry_twips(label, left, top, width, kRowHeight);
    return label;
}

}  // namespace

B_Nyukin_Ment::B_Nyukin_Ment(Nyukin_Source source)
    : Screen("B_Nyukin_Ment", Main_Frame::Loaded(),
             Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      source_(source) {
    pf::resize_twips(this, kWidth, kHeight);
    // The size is fixed right after sizing, so the twip layout cannot be stretched.
    setFixedSize(size());
    setAutoFillBackground(true);
    pf::set_background(this, 0x00E0E0E0);
    setFont(pf::screen_font(QStringLiteral("ＭＳ 明朝"), 11.25));
    build_customer();
    build_entry();
    build_buttons();
    connect_events();
    set_tab_order({In_Nydate[0], In_Nydate[1], In_Nydate[2], In_Nyhoho, In_KIN, In_Nebiki, In_TOTAL, In_BIKO, B4, B1,
                   B2, B3, Kyou, Sgk, Ugk});
}

// ---- layout ---------------------------------------------------------------

void B_Nyukin_Ment::build_customer() {
    auto caption = [this](const char* text, int top) {
        auto* label = new QLabel(qtext(text), this);
        pf::set_geometry_twips(label, kCaptionLeft, top, kCaptionWidth, kRowHeight);
    };
    auto yen = [this](int left, int top) {
        auto* label = new QLabel(QStringLiteral("円"), this);
        pf::set_geometry_twips(label, left, top, 300, kRowHeight);
    };
    caption("得 意 先", row_top(0));
    o_Tscd = value_label(this, "o_Tscd", kFieldLeft, row_top(0), 1100, Qt::AlignRight);
    // The name label takes rows 1 and 2 (2 × 330 + 20 twips high), which is why the next caption
    // starts at row 3.
    o_Tsname = value_label(this, "o_Tsname", kFieldLeft, row_top(1), 3300, Qt::AlignLeft);
    o_Tsname->setWordWrap(true);
    pf::resize_twips(o_Tsname, 3300, 2 * kRowHeight + 20);
    caption("売 掛 残", row_top(3));
    o_Zan = value_label(this, "o_Zan", kFieldLeft, row_top(3), 1700, Qt::AlignRight);
    yen(kFieldLeft + 1740, row_top(3));
    caption("直近請求日", row_top(4));
    o_Skdate = value_label(this, "o_Skdate", kFieldLeft, row_top(4), 1200, Qt::AlignHCenter);
    caption("直近請求額", row_top(5));
    o_Skkin = value_label(this, "o_Skkin", kFieldLeft, row_top(5), 1700, Qt::AlignRight);
    yen(kFieldLeft + 1740, row_top(5));
}

void B_Nyukin_Ment::build_entry() {
    auto caption = [this](const char* text, int top, bool required) {
        auto* label = new QLabel(qtext(text), this);
        pf::set_foreground(label, required ? kRequired : kBlack);
        pf::set_geometry_twips(label, kCaptionLeft, top, kCaptionWidth, kRowHeight);
    };
    auto numeric = [this](const char* name, int left, int top, int width, int digits) {
        auto* field = new In_Numeric(this);
        pf::name_control(field, name);
        field->Set_MaxLength(digits);
        field->Set_Text("");
        pf::set_geometry_twips(field, left, top, width, kRowHeight);
        return field;
    };
    auto yen = [this](int top) {
        auto* label = new QLabel(QStringLiteral("円"), this);
        pf::set_geometry_twips(label, kFieldLeft + 1720, top, 240, kRowHeight);
    };

    // The date: three borderless parts in one white box.
    caption("入 金 日", row_top(6), true);
    auto* box = new QLabel(this);
    box->setFrameShape(QFrame::Box);
    box->setAutoFillBackground(true);
    pf::set_background(box, kWhite);
    pf::set_geometry_twips(box, kFieldLeft, row_top(6), 1320, kRowHeight);
    for (int i = 0; i < 3; ++i) {
        // The parts sit at 1365, 1800 and 2235, each 330 wide. The slashes below fill the 105-twip
        // gaps at 1695 and 2130.
        In_Nydate[static_cast<std::size_t>(i)] = numeric("", kFieldLeft + 45 + i * 435, row_top(6) + 30, 330, 2);
        // Named In_Nydate(0) to (2) here, 0-based, unlike the list's 1-based date parts.
        pf::name_control(In_Nydate[static_cast<std::size_t>(i)], "In_Nydate", i);
        In_Nydate[static_cast<std::size_t>(i)]->Set_BorderStyle(0);
        In_Nydate[static_cast<std::size_t>(i)]->Set_Alignment(2);  // centred
        pf::resize_twips(In_Nydate[static_cast<std::size_t>(i)], 330, kRowHeight - 60);
    }
    for (int i = 0; i < 2; ++i) {
        auto* slash = new QLabel(QStringLiteral("/"), this);
        slash->setAlignment(Qt::AlignCenter);
        pf::set_background(slash, kWhite);
        pf::set_geometry_twips(slash, kFieldLeft + 375 + i * 435, row_top(6) + 30, 105, kRowHeight - 60);
    }
    Kyou = new pf::PictureButton(QStringLiteral("今日"), this);
    pf::name_control(Kyou, "Kyou");
    pf::set_geometry_twips(Kyou, kFieldLeft + 1380, row_top(6), 600, kRowHeight);

    caption("入金方法", row_top(7), true);
    In_Nyhoho = numeric("In_Nyhoho", kFieldLeft, row_top(7), 450, 2);
    L_Nyhoho = value_label(this, "L_Nyhoho", kFieldLeft + 510, row_top(7), 2100, Qt::AlignLeft);

    method_list_ = new Code_List(this, Code_List_Style{.always_current = false, .single_click_pick = true});
    pf::name_control(method_list_->Grid(), "vaSpread2");
    pf::name_control(method_list_->Data(), "Data2");
    pf::Grid* list = method_list_->Grid();
    // The list runs from row 0 down to just above row 10: 3560 − 60 − 60 = 3440 twips high.
    pf::set_geometry_twips(list, kListLeft, row_top(0), kListWidth, row_top(10) - row_top(0) - 60);
    list->Set_Columns({{"ｺｰﾄﾞ", "NYHOHO", 4, pf::GridCellKind::Number}, {"入金方法", "NYHOHONM", 12}});
    list->horizontalHeader()->setStretchLastSection(true);

    caption("入 金 額", row_top(8), true);
    In_KIN = numeric("In_KIN", kFieldLeft, row_top(8), 1700, 15);
    yen(row_top(8));
    Sgk = new pf::PictureButton(QStringLiteral("請求額"), this);
    pf::name_control(Sgk, "Sgk");
    pf::set_geometry_twips(Sgk, kFieldLeft + 1980, row_top(8), 660, kRowHeight);
    Ugk = new pf::PictureButton(QStringLiteral("売掛残"), this);
    pf::name_control(Ugk, "Ugk");
    pf::set_geometry_twips(Ugk, kFieldLeft + 2670, row_top(8), 660, kRowHeight);

    caption("差引手数料", row_top(9), false);
    In_Nebiki = numeric("In_Nebiki", kFieldLeft, row_top(9), 1700, 15);
    yen(row_top(9));
    caption("入金合計", row_top(10), false);
    // The total takes fewer digits (11) than the amount and the fee (15 each).
    In_TOTAL = numeric("In_TOTAL", kFieldLeft, row_top(10), 1700, 11);
    yen(row_top(10));
    for (In_Numeric* amount : {In_KIN, In_Nebiki, In_TOTAL}) amount->Set_Alignment(1);

    caption("備　　考", row_top(11), false);
    In_BIKO = new InText(this);
    pf::name_control(In_BIKO, "In_BIKO");
    In_BIKO->Set_MaxLength(150);
    In_BIKO->Set_IMEMode(4);  // hiragana
    In_BIKO->Set_Text("");
    // The memo reaches the right edge of the method list: 4680 + 2970 − 1320 = 6330 twips wide.
    pf::set_geometry_twips(In_BIKO, kFieldLeft, row_top(11), kListLeft + kListWidth - kFieldLeft, kRowHeight);

    // Why a payment opened read-only cannot be changed.
    L_ReadOnly = new QLabel(this);
    pf::name_control(L_ReadOnly, "L_ReadOnly");
    L_ReadOnly->setWordWrap(true);
    pf::set_foreground(L_ReadOnly, kRequired);
    // Placed over the method list; make_read_only hides the list whenever it shows this note.
    pf::set_geometry_twips(L_ReadOnly, kListLeft, row_top(0), kListWidth, 3 * kRowHeight);
    L_ReadOnly->hide();
}

void B_Nyukin_Ment::build_buttons() {
    auto* bar = new QLabel(this);
    bar->setAutoFillBackground(true);
    pf::set_background(bar, pf::rgb(0, 0, 0));
    // The bar covers the bottom 465 twips (4755 − 4290), and each button is 120 twips shorter so
    // it sits inside the bar.
    pf::set_geometry_twips(bar, 0, kBarTop, kWidth, kHeight - kBarTop);
    auto button = [this](const char* name, const char* text, int left) {
        auto* b = new pf::PictureButton(qtext(text), this);
        pf::name_control(b, name);
        b->setFont(pf::screen_font(QStringLiteral("ＭＳ Ｐゴシック"), 9));
        pf::set_geometry_twips(b, left, kBarTop + 60, 1260, kHeight - kBarTop - 120);
        b->hide();
        return b;
    };
    // Register and update share the left end: never both are shown, and the
    // messages of both stand above that place.
    B1 = button("B1", "登録", 60);
    B2 = button("B2", "更新", 60);
    B3 = button("B3", "削除", 1380);
    // Back sits 60 twips from the right edge (6420 + 1260 = 7680). It is the only button shown by
    // default; Form_Load shows the rest by mode.
    B4 = button("B4", "戻る", kWidth - 1320);
    B4->show();
}

void B_Nyukin_Ment::connect_events() {
    for (In_Numeric* amount : {In_KIN, In_Nebiki, In_TOTAL}) {
        // The flag tells Amount_LostFocus that this field was edited, so the other amounts are
        // recomputed from it.
        connect(amount, &In_Numeric::Change, this, [this, amount] { changed_.set(amount); });
        pf::on_got_focus(amount, Guarded(amount, [this, amount] { Amount_GotFocus(amount); }));
        pf::on_lost_focus(amount, Guarded(amount, [this, amount] { Amount_LostFocus(amount); }));
    }

    method_list_->After_Pick = [this](QWidget*, const std::string& name) { L_Nyhoho->setText(qtext(name)); };
    pf::on_got_focus(In_Nyhoho, Guarded(In_Nyhoho, [this] {
                         // The method field becomes the active code field and label, together with
                         // its label L_Nyhoho.
                         Active_Code_Field = In_Nyhoho;
                         Active_Code_Label = L_Nyhoho;
                     }));
    connect(In_Nyhoho, &In_Numeric::Change, this, Guarded(In_Nyhoho, [this] {
                changed_.set(In_Nyhoho);
                method_list_->Code_List_Mark(In_Nyhoho);
            }));
    connect(In_Nyhoho, &In_Numeric::KeyDown, this,
            [this](int& key, int& shift) { Ignore_Failure([&] { method_list_->Code_Key_Down(key, shift); }); });
    pf::on_lost_focus(In_Nyhoho, Guarded(In_Nyhoho, [this] { In_Nyhoho_LostFocus(); }));

    connect(Kyou, &QPushButton::clicked, this, Guarded(Kyou, [this] { Kyou_Click(); }));
    // Copies the latest invoice total; Ugk copies the receivable balance.
    connect(Sgk, &QPushButton::clicked, this, Guarded(Sgk, [this] { Copy_To_Amount(o_Skkin); }));
    connect(Ugk, &QPushButton::clicked, this, Guarded(Ugk, [this] { Copy_To_Amount(o_Zan); }));

    connect(B1, &QPushButton::clicked, this, [this] {
        // The delete command below alone skips Nyukin_Check and asks with a destructive default.
        Command("登録確認", "登録します。", Yes_Is::Safe, true, [this] { return Nyukin_Insert(*this); });
    });
    connect(B2, &QPushButton::clicked, this, [this] {
        // Update and delete send Shown(), the payment as it was loaded.
        Command("更新確認", "更新します。", Yes_Is::Safe, true, [this] { return Nyukin_Update(*this, Shown()); });
    });
    connect(B3, &QPushButton::clicked, this, [this] {
        Command("削除確認", "削除します。", Yes_Is::Destructive, false,
                [this] { return Nyukin_Delete(*this, Shown()); });
    });
    connect(B4, &QPushButton::clicked, this, [this] { unload(); });
}

// ---- load -----------------------------------------------------------------

void B_Nyukin_Ment::Form_Load() {
    // Input stays off until every part has loaded.
    setEnabled(false);
    // Done is cleared so the caller sees nonzero only after a write in this run.
    Nyukin_Rec.Done = 0;
    Center_On_Owner(this);
    // The list first, so that the method of a stored payment shows marked.
    try {
        method_list_->Connect(Ado_Conn_Data, "select * from M_NYHOHO;");
    } catch (const std::exception& e) {
        // Without the method list the dialog still opens; codes are still checked against the
        // master.
        Log_Skipped_Step(std::source_location::current(), e.what());
    }
    method_list_->Show();
    Active_Code_Field = In_Nyhoho;
    Active_Code_Label = L_Nyhoho;

    if (Nyukin_Rec.Mode == 2) {
        setWindowTitle(QStringLiteral(" 入金訂正"));
        Sgk->hide();
        Ugk->hide();
        // Made read-only before loading, so load_payment does not show update or delete.
        if (source_ == Nyukin_Source::Archive) make_read_only("請求済みの入金です。修正・削除はできません。");
        Ignore_Failure([this] { load_payment(); });
    } else {
        setWindowTitle(QStringLiteral(" 入金入力"));
        // A new payment starts dated today, and only Register is offered.
        Kyou_Click();
        B1->show();
    }
    Ignore_Failure([this] { load_customer(); });
    // Setting the fields above marked them changed. Clearing the flags keeps the first focus
    // change from recomputing the amounts.
    changed_ = Changed_Flags{};
    setEnabled(true);
    if (read_only_)
        B4->setFocus();
    else
        In_Nydate[0]->setFocus();
}

void B_Nyukin_Ment::load_payment() {
    // Archived payments are read from OldData_Db, the rest from Data_Db.
    db::Database& file = source_ == Nyukin_Source::Archive ? OldData_Db() : Data_Db();
    for (const db::Row& r : file.query("SELECT * FROM T_NYUKIN WHERE NNO = ?", {Nyukin_Rec.NNO})) {
        // shown_ is kept only for current payments, as only those can be updated or deleted.
        if (source_ == Nyukin_Source::Current) shown_ = Nyukin_Shown_Of(Nyukin_Rec.NNO, r);
        if (const std::optional<Date> d = Date_From_Db_Text(r.text("NYDATE"))) {
            // The year goes back as two digits. Month and day are not padded, as Kyou_Click also
            // writes them.
            In_Nydate[0]->Set_Text(two_digits(static_cast<unsigned>(static_cast<int>(d->year()) % 100)));
            In_Nydate[1]->Set_Text(std::to_string(static_cast<unsigned>(d->month())));
            In_Nydate[2]->Set_Text(std::to_string(static_cast<unsigned>(d->day())));
            // A current payment in a closed month is read-only as well, with its own reason.
            if (source_ == Nyukin_Source::Current && Nyukin_In_Closed_Month(*d))
                make_read_only("月締め済みの月の入金です。修正するには月締めを取り消して下さい。");
        }
        In_Nyhoho->Set_Text(Value_Text(From_Db(r.value("NYHOHO"))));
        if (Master_Get("NYHOHO", From_Db(r.value("NYHOHO")))) L_Nyhoho->setText(qtext(Value_Text(Master_Result[0])));
        const Currency kin = r.integer("KIN");
        const Currency nebiki = r.integer("NEBIKI");
        In_KIN->Set_Text(amount_text(kin));
        In_Nebiki->Set_Text(amount_text(nebiki));
        // The total is never stored; it is rebuilt as amount plus fee.
        In_TOTAL->Set_Text(amount_text(kin + nebiki));
        In_BIKO->Set_Text(Value_Text(Null_Conv(From_Db(r.value("BIKO")), std::string())));
    }
    // If no row was found, the fields stay empty, yet update and delete are still offered, through
    // the fallback in Shown().
    if (!read_only_) {
        B2->show();
        B3->show();
    }
}

void B_Nyukin_Ment::load_customer() {
    db::Database& live = Data_Db();
    // A customer with no row leaves the panel blank.
    for (const db::Row& r : live.query("SELECT TSCD, TSNAME, ZAN FROM M_TOKUISAKI WHERE TSCD = ?", {Nyukin_Rec.TSCD})) {
        o_Tscd->setText(qtext(std::to_string(r.integer("TSCD"))));
        o_Tsname->setText(qtext(Narrow_Text(From_Db(r.value("TSNAME")))));
        o_Zan->setText(qtext(amount_text(r.integer("ZAN"))));
    }
    // DATA.mdb keeps each customer's latest invoice.
    for (const db::Row& r :
         live.query("SELECT SKDATE, TOTAL FROM T_SEIKYU WHERE TSCD = ? ORDER BY SMDATE DESC, SNO DESC LIMIT 1",
                    {Nyukin_Rec.TSCD})) {
        o_Skdate->setText(qtext(short_date(r, "SKDATE")));
        o_Skkin->setText(qtext(amount_text(r.integer("TOTAL"))));
    }
}

void B_Nyukin_Ment::make_read_only(const char* reason) {
    read_only_ = true;
    setWindowTitle(QStringLiteral(" 入金照会"));
    for (QWidget* w : std::initializer_list<QWidget*>{In_Nydate[0], In_Nydate[1], In_Nydate[2], In_Nyhoho, In_KIN,
                                                      In_Nebiki, In_TOTAL, In_BIKO, Kyou})
        w->setEnabled(false);
    // The note takes the place of the method list, which offers nothing now.
    method_list_->Hide();
    for (QWidget* w : std::initializer_list<QWidget*>{B1, B2, B3, Sgk, Ugk}) w->hide();
    L_ReadOnly->setText(qtext(reason));
    L_ReadOnly->show();
    // What is shown stays as legible as an entry, though nothing takes input.
    QPalette shown = palette();
    // Disabled widgets use the Disabled colour group, so setting black there keeps their text
    // black.
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        shown.setColor(QPalette::Disabled, role, Qt::black);
    setPalette(shown);
}

// ---- amount, fee and total ------------------------------------------------

void B_Nyukin_Ment::Amount_GotFocus(In_Numeric* field) {
    const Value typed(field->Text());
    // Text that is not a number is left as typed, without the selection.
    if (!Is_Numeric(typed)) return;
    // The number goes back to its plain form for editing, and Amount_LostFocus puts the separators
    // back.
    field->Set_Text(Currency_Text(typed));
    // Selected whole, as on every focus, so that typing replaces it.
    field->Set_SelStart(0);
    field->Set_SelLength(static_cast<std::int32_t>(QString::fromStdString(field->Text()).size()));
}

void B_Nyukin_Ment::Amount_LostFocus(In_Numeric* field) {
    // Focus can leave during unload, when the fields may be gone.
    if (is_unloaded()) return;
    auto amount_of = [](const In_Numeric* f) { return To_Currency(Value(f->Text())); };
    // Editing the total adjusts the amount, and editing the amount or the fee adjusts the total.
    // For example, amount 10,000 and fee 440 give a total of 10,440. Typing 10,000 into the total
    // with the fee at 440 then leaves an amount of 9,560.
    if (changed_.is_set(field)) {
        Currency kin = amount_of(In_KIN);
        const Currency nebiki = amount_of(In_Nebiki);
        Currency total = amount_of(In_TOTAL);
        if (field == In_TOTAL)
            kin = total - nebiki;
        else
            total = kin + nebiki;
        In_KIN->Set_Text(Kingaku_Format(kin));
        In_Nebiki->Set_Text(Kingaku_Format(nebiki));
        In_TOTAL->Set_Text(Kingaku_Format(total));
    }
    // An unchanged field is only put back into its separated form.
    field->Set_Text(Kingaku_Format(amount_of(field)));
    changed_.clear(field);
}

void B_Nyukin_Ment::Copy_To_Amount(const QLabel* from) {
    const std::string text = from->text().toStdString();
    // A blank label leaves the amount as it is. A copied value marks In_KIN changed, so leaving it
    // recomputes the total.
    if (!Is_Blank(Value(text))) In_KIN->Set_Text(text);
    In_KIN->setFocus();
}

// ---- method and date ------------------------------------------------------

void B_Nyukin_Ment::In_Nyhoho_LostFocus() {
    // An unchanged code keeps its label, so leaving the field does not look it up again.
    if (is_unloaded() || !changed_.is_set(In_Nyhoho)) return;
    changed_.clear(In_Nyhoho);
    const Value code(In_Nyhoho->Text());
    // A blank code names no method.
    const bool found = !Is_Blank(code) && Master_Get("NYHOHO", code);
    // An unknown code clears the label. Nyukin_Check refuses it on save.
    L_Nyhoho->setText(found ? qtext(Value_Text(Master_Result[0])) : QString());
}

void B_Nyukin_Ment::Kyou_Click() {
    const Date today = Today();
    In_Nydate[0]->Set_Text(two_digits(static_cast<unsigned>(static_cast<int>(today.year()) % 100)));
    In_Nydate[1]->Set_Text(std::to_string(static_cast<unsigned>(today.month())));
    In_Nydate[2]->Set_Text(std::to_string(static_cast<unsigned>(today.day())));
    // Focus goes to the day, the part most often corrected after today is filled in.
    In_Nydate[2]->setFocus();
}

// ---- check and commands ---------------------------------------------------

bool B_Nyukin_Ment::refuse(const char* message, QWidget* field) {
    std::string text = message;
    // Messages stand above B1, where B1 and B2 share a place.
    Err_Dialog_Show(text, B1, Place_Above_Left_Aligned);
    field->setFocus();
    // Always false, so each check can report and fail in one return.
    return false;
}

bool B_Nyukin_Ment::Nyukin_Check() {
    const Value year(In_Nydate[0]->Text()), month(In_Nydate[1]->Text()), day(In_Nydate[2]->Text());
    // Date_Check returns 1 only for a valid date; any other result refuses.
    if (Date_Check(year, month, day) != 1) return refuse("日付がｴﾗｰです。", In_Nydate[0]);
    if (const std::optional<Date> d = Calendar_Date(year, month, day); d && Nyukin_In_Closed_Month(*d))
        return refuse(Closed_Month_Message, In_Nydate[0]);
    const Value method(In_Nyhoho->Text());
    if (Is_Blank(method) || !Master_Get("NYHOHO", method)) return refuse("入金方法がｴﾗｰです。", In_Nyhoho);
    if (Is_Blank(Value(In_KIN->Text()))) return refuse("入金額がｴﾗｰです。", In_KIN);
    // Amounts the balances and ledgers are laid out for.
    const std::optional<Currency> kin = Money_Of(Value(In_KIN->Text()));
    if (!kin) return refuse(Money_Range_Message, In_KIN);
    const std::optional<Currency> nebiki = Money_Of(Value(In_Nebiki->Text()));
    // The fee is checked both alone and added to the amount, since the stored total is their sum.
    if (!nebiki || !Money_In_Range(*kin + *nebiki)) return refuse(Money_Range_Message, In_Nebiki);
    return true;
}

Nyukin_Shown B_Nyukin_Ment::Shown() const {
    // A payment gone before the dialog could load it is gone still.
    return shown_.value_or(Nyukin_Shown{Nyukin_Rec.NNO, {}});
}

void B_Nyukin_Ment::Command(const char* title, const char* question, Yes_Is yes, bool check,
                            const std::function<Nyukin_Command_Result()>& write) {
    if (read_only_) return;
    try {
        // Nyukin_Check reads the master, so it may throw.
        if (check && !Nyukin_Check()) return;
    } catch (const std::exception& e) {
        // A master that cannot be read: nothing is written.
        std::string message = "入力内容を確認できませんでした。\r\n" + Error_Description(e, "B_Nyukin_Ment");
        Err_Dialog_Show(message, B1, Place_Above_Left_Aligned);
        return;
    }
    // Focus leaves the field being edited before the question, so its lost-focus handler formats
    // and recomputes first.
    In_Nydate[0]->setFocus();
    if (!Msg_Dialog_Yes(title, question, B1, yes)) return;
    Nyukin_Command_Result result = write();
    if (!result.message.empty()) Err_Dialog_Show(result.message, B1, Place_Above_Left_Aligned);
    // A failed write keeps the dialog open. A stale result shows its message but still closes and
    // marks Done, so the list reloads.
    if (!result.message.empty() && !result.stale) return;
    // -1 tells the caller that something was written.
    Nyukin_Rec.Done = -1;
    unload();
}

}  // namespace orvane
