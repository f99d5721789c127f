/*
 * The customer detail screen, a frameless MDI child. It shows Tokuisaki_Rec in editable fields,
 * and the customer's ledger (W_MOTOCHO in the temp database) in a grid whose rows are coloured by
 * line kind. Form_Load reads the ledger and takes the shown_ snapshot before it fills the fields.
 * It then applies the edit mode and records which codes were checked as the screen opened. B1
 * validates, confirms and saves, holding the save to shown_ and codes_checked_. B2 runs the delete
 * guard, confirms and deletes. Both end in finish, which refreshes any open customer list, sets
 * Found to -1 and unloads; EXIT unloads and leaves Found at 0.
 */
#include "app/masters/b_tokuisaki_ment.h"

#include <exception>
#include <tuple>

#include "app/core/data/database_paths.h"
#include "app/core/data/master_lookup.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/error_description.h"
#include "app/core/messages/ignore_failure.h"
#include "app/core/messages/yes_no_question.h"
#include "app/core/records/customer_records.h"
#include "app/core/records/payment_records.h"
#include "app/core/records/system_records.h"
#include "app/core/reports/f_label.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/screens/in_text.h"
#include "app/core/screens/list_routines.h"
#include "app/core/screens/main_frame.h"
#include "app/core/values/value_routines.h"
#include "app/masters/address_block.h"
#include "app/masters/customer_code_list.h"
#include "app/masters/customer_field_links.h"
#include "app/masters/customer_fields.h"
#include "app/masters/master_refused.h"
#include "app/masters/tokuisaki_balance.h"
#include "app/masters/tokuisaki_delete.h"
#include "app/masters/tokuisaki_delete_check.h"
#include "app/masters/tokuisaki_initzan_lock.h"
#include "app/masters/tokuisaki_ment_open.h"
#include "app/masters/tokuisaki_ment_services.h"
#include "app/masters/tokuisaki_save.h"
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

// Screen size in twips; kBarTop is where the black button bar begins, 640 twips above the bottom.
constexpr int kWidth = 15175, kHeight = 10465;
constexpr int kFieldLeft = customer_fields::Field_Left;
constexpr int kRowHeight = customer_fields::Row_Height;
constexpr int kLedgerLeft = 6480;
constexpr int kWideField = 5160;
constexpr int kBarTop = 9825;
constexpr pf::OleColor kDisplayGrey = 0x00E0E0E0;
constexpr pf::OleColor kWhite = 0x00FFFFFF;

// The ledger in the order its balances were written (Id keeps the build's
// order among rows equal in date, kind and number).
constexpr const char* Ledger_Sql =
    "SELECT W_MOTOCHO.* FROM W_MOTOCHO ORDER BY W_MOTOCHO.HIDUKE, W_MOTOCHO.RKBN, W_MOTOCHO.\"NO\", W_MOTOCHO.Id";

// Place names handed to Fatal_Error and Data_Busy_Told, so a failure report says which handler it
// came from.
constexpr const char* Save_Place = "B_Tokuisaki_Ment B1_Click";
constexpr const char* Delete_Place = "B_Tokuisaki_Ment B2_Click";
constexpr const char* Kshoho_Place = "B_Tokuisaki_Ment Kshoho_Change_Check";

QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A field's text through Null_Conv with the empty text as default.
std::string entry(const pf::BoxControl* field) { return Value_Text(Null_Conv(Value(field->Text()), std::string())); }

// A field's text read as a whole number through Value and To_Long.
std::int64_t number(const pf::BoxControl* field) { return To_Long(Value(field->Text())); }

// "#,##0": 0 shows as "0".
std::string balance_text(Currency amount) { return amount == 0 ? "0" : Kingaku_Format(amount); }

}  // namespace

// Fields, the ledger and the buttons are all built before connect_events runs, because it wires
// every one of them.
B_Tokuisaki_Ment::B_Tokuisaki_Ment() : Screen("B_Tokuisaki_Ment", nullptr, Qt::FramelessWindowHint) {
    set_mdi_child(true);
    setWindowTitle(QStringLiteral(" 得意先詳細"));
    pf::resize_twips(this, kWidth, kHeight);
    setAutoFillBackground(true);
    pf::set_background(this, kDisplayGrey);
    setFont(pf::screen_font(QStringLiteral("ＭＳ 明朝"), 11.25));
    build_fields();
    build_ledger();
    build_buttons();
    // The drop-down code list appears over the field column; it is not part of the tab order.
    code_list_ = new Customer_Code_List(this, 3960, 2580, 2400, 3825);
    // This screen's own grid is the ledger: the code list has the names of
    // the second grid.
    pf::name_control(code_list_->Grid(), "vaSpread3");
    pf::name_control(code_list_->Data(), "Data3");
    connect_events();
    // Editable fields come first, then the buttons. In_TSCD is left out because it is disabled;
    // the zip search, slip pattern and comment come last.
    set_tab_order({In_TSNAME, In_TSZIP, In_TSADDR, In_TSTEL1, In_TSTEL2, In_TSTEL3,   In_KSHOHO, In_SKHOHO,
                   In_KZHOHO, In_SIME,  In_Ksite,  In_KOZA,   In_MAIL,   In_Initzan,  B_Zancalc, B1,
                   B2,        B3,       B4,        B5,        TZsrc,     In_NOHINSHO, In_Comment});
}

// ---- layout ---------------------------------------------------------------

void B_Tokuisaki_Ment::build_fields() {
    // From the phone rows down, rows are 390 twips apart: 3840, 4230, 4620, 5010, 5400, 5790 and
    // 6180.
    const Customer_Fields fields(this, kWideField, 2160);

    fields.Caption("コ ー ド", 180);
    In_TSCD = fields.Numeric("In_TSCD", kFieldLeft, 180, 1100, 6);
    // The customer code is shown but can never be edited here.
    In_TSCD->setEnabled(false);

    fields.Caption("氏　　名", 570, true);
    In_TSNAME = fields.Multi("In_TSNAME", 570);

    const Customer_Address_Fields address = fields.Address(1230, 1620, 2280, "T E L");
    In_TSZIP = address.In_TSZIP;
    TZsrc = address.TZsrc;
    In_TSADDR = address.In_TSADDR;
    // The three phone boxes are taken in order from the address block's triple.
    std::tie(In_TSTEL1, In_TSTEL2, In_TSTEL3) = std::tuple_cat(address.In_TSTEL);

    // The tax method is written back as it was stored, out of sight.
    const Customer_Terms_Fields terms = fields.Terms(2670, 390);
    std::tie(In_KSHOHO, L_KSHOHO) = terms.KSHOHO;
    std::tie(In_SKHOHO, L_SKHOHO) = terms.SKHOHO;
    std::tie(In_KZHOHO, L_KZHOHO) = terms.KZHOHO;
    std::tie(In_SIME, L_SIME) = terms.SIME;

    fields.Caption("回収ｻｲﾄ", 3840);
    In_Ksite = fields.Numeric("In_Ksite", kFieldLeft, 3840, 600, 3);
    fields.Caption("口座名義", 4230);
    In_KOZA = fields.Text("In_KOZA", 4230, 3400, 20, 6);
    fields.Caption("ﾒｰﾙｱﾄﾞﾚｽ", 4620);
    In_MAIL = fields.Text("In_MAIL", 4620, kWideField, 0, 3);

    fields.Caption("導入時残", 5010);
    In_Initzan = fields.Numeric("In_Initzan", kFieldLeft, 5010, 2000, 12);
    fields.Caption("現売掛残", 5400);
    In_Zan = fields.Text("In_Zan", 5400, 2000, 20, 3);
    // The current balance is display only. B_Zancalc and B4 rewrite it, and B1 saves whatever it
    // shows.
    In_Zan->setEnabled(false);
    In_Zan->setFocusPolicy(Qt::NoFocus);
    In_Zan->Set_Alignment(1);
    In_Zan->Set_BackColor(kDisplayGrey);
    B_Zancalc = new pf::PictureButton(QStringLiteral("再計算"), this);
    pf::name_control(B_Zancalc, "B_Zancalc");
    B_Zancalc->setToolTip(QStringLiteral("残高の再計算を行います"));
    // The button starts 60 twips past the end of the 2000-twip balance box.
    pf::set_geometry_twips(B_Zancalc, kFieldLeft + 2060, 5400, 1000, kRowHeight);

    L_NOHIN = fields.Caption("納 品 書", 5790, false, "L_NOHIN");
    In_NOHINSHO = fields.Numeric("In_NOHINSHO", kFieldLeft, 5790, 480, 2);
    L_NOHINSHO = fields.Name_Box("L_NOHINSHO", 5790);

    fields.Caption("備　　考", 6180);
    In_Comment = fields.Multi("In_Comment", 6180);
}

void B_Tokuisaki_Ment::build_ledger() {
    auto* title = new QLabel(QStringLiteral("取引履歴"), this);
    pf::name_control(title, "Label_Rireki");
    pf::set_geometry_twips(title, kLedgerLeft, 180, 2000, kRowHeight);
    Data1_ = new pf::GridDataControl(this);
    pf::name_control(Data1_, "Data1");
    // The ledger's data control sits inside the button bar at the far right: left 15175 − 1890 =
    // 13285, top 9825 + 120 = 9945.
    pf::set_geometry_twips(Data1_, kWidth - 1890, kBarTop + 120, 1800, 360);
    vaSpread1_ = new pf::Grid(this);
    pf::name_control(vaSpread1_, "vaSpread1");
    vaSpread1_->setFocusPolicy(Qt::NoFocus);
    vaSpread1_->setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 9));
    // Width 15175 − 6480 − 120 = 8575. The height of 9825 − 690 = 9135 puts the grid's bottom at
    // 570 + 9135 = 9705, 120 twips above the bar.
    pf::set_geometry_twips(vaSpread1_, kLedgerLeft, 570, kWidth - kLedgerLeft - 120, kBarTop - 690);
    std::vector<pf::GridColumn> columns = {
        {"年", "YY", 2.75},
        {"月", "MM", 2.87, pf::GridCellKind::Number},
        {"日", "DD", 2.87, pf::GridCellKind::Number},
        {"No", "NO", 10.5, pf::GridCellKind::Number},
        {"明　細", "MEISAI", 23.87},
        {"売　上", "KIN12", 10.5, pf::GridCellKind::Amount},
        {"請求・入金", "KIN6", 10.75, pf::GridCellKind::Amount},
        {"売掛残", "KIN4", 9.75, pf::GridCellKind::Amount},
        {"", "RKBN", 0, pf::GridCellKind::Number},
    };
    // The line kind, filled last along a row, colours the row.
    for (pf::GridColumn& c : columns) c.fill_event = false;
    // The line-kind column is never shown; it is read by color_row and Ledger_Pick.
    columns.back().hidden = true;
    columns.back().fill_event = true;
    vaSpread1_->Set_Columns(std::move(columns));
}

void B_Tokuisaki_Ment::build_buttons() {
    EXIT = new pf::PictureButton(QStringLiteral("戻る"), this);
    pf::name_control(EXIT, "EXIT");
    pf::set_geometry_twips(EXIT, kWidth - 1320, 90, 1200, 405);

    auto* bar = new QLabel(this);
    bar->setAutoFillBackground(true);
    pf::set_background(bar, pf::rgb(0, 0, 0));
    // The bar runs the full width from kBarTop to the bottom, 640 twips high.
    pf::set_geometry_twips(bar, 0, kBarTop, kWidth, kHeight - kBarTop);
    auto button = [this](const char* caption, const char* name, int left) {
        auto* b = new pf::PictureButton(qtext(caption), this);
        pf::name_control(b, name);
        // Each button is inset 60 twips in the 640-twip bar (520 high). Lefts step by 1260: the
        // 1200 width plus a 60 gap.
        pf::set_geometry_twips(b, left, kBarTop + 60, 1200, kHeight - kBarTop - 120);
        return b;
    };
    B1 = button("更新", "B1", 60);
    B2 = button("削除", "B2", 1320);
    B3 = button("ラベル印刷", "B3", 2580);
    B4 = button("入金処理", "B4", 3840);
    B5 = button("Excel", "B5", 5100);
    B5->setToolTip(QStringLiteral("取引履歴をEXCELに出力します"));
    auto* note = new QLabel(QStringLiteral("※ 緑色は[請求]、ピンク色は[入金]です。"), this);
    pf::name_control(note, "Label3");
    pf::set_foreground(note, kWhite);
    pf::set_geometry_twips(note, 6420, kBarTop + 150, 5400, kRowHeight);
    // The bar label was created after Data1 and would cover it; raising Data1 keeps it visible.
    Data1_->raise();
}

void B_Tokuisaki_Ment::connect_events() {
    // Ties the code list to the code fields, so the list appears for those fields and a choice
    // fills them.
    Link_Customer_Codes(*code_list_, *this);
    // Fields without a list put the list away.
    for (QWidget* field :
         std::initializer_list<QWidget*>{In_TSNAME, In_TSZIP, In_TSADDR, In_TSTEL1, In_TSTEL2, In_TSTEL3, In_Ksite,
                                         In_KOZA, In_MAIL, In_Initzan, In_Comment})
        pf::on_got_focus(field, [this] { code_list_->Hide(); });

    // The code is fixed: it looks nothing up.
    address_ = Link_Customer_Address(this, "In_TSCD");

    // The opening balance is edited as a plain number and shown grouped.
    pf::on_got_focus(In_Initzan, [this] { In_Initzan->Set_Text(Currency_Text(Value(In_Initzan->Text()))); });
    // The grouped form goes back only when the text is numeric; anything else stays as typed, for
    // the save to read.
    pf::on_lost_focus(In_Initzan, [this] {
        const Value typed(In_Initzan->Text());
        if (Is_Numeric(typed)) In_Initzan->Set_Text(Kingaku_Format(To_Currency(typed)));
    });

    // The hidden kind column is the only column that raises a fill event. Once it arrives the
    // whole row is in, and the row can be coloured.
    vaSpread1_->Set_Data_Fill_Handler([this](int col, int row) {
        if (col == vaSpread1_->MaxCols()) color_row(row);
    });
    // A picked ledger row opens the slip or invoice behind it.
    connect(vaSpread1_, &pf::Grid::RowPick, this, [this](int, int row) { Ledger_Pick(row); });

    connect(B1, &QPushButton::clicked, this, &B_Tokuisaki_Ment::B1_Click);
    connect(B2, &QPushButton::clicked, this, &B_Tokuisaki_Ment::B2_Click);
    connect(B3, &QPushButton::clicked, this, &B_Tokuisaki_Ment::B3_Click);
    connect(B4, &QPushButton::clicked, this, &B_Tokuisaki_Ment::B4_Click);
    connect(B5, &QPushButton::clicked, this, &B_Tokuisaki_Ment::B5_Click);
    connect(B_Zancalc, &QPushButton::clicked, this, &B_Tokuisaki_Ment::B_Zancalc_Click);
    // Closing by EXIT leaves Found at the 0 that Form_Load set, so the caller sees nothing saved.
    connect(EXIT, &QPushButton::clicked, this, [this] { unload(); });
}

// ---- start ----------------------------------------------------------------

void B_Tokuisaki_Ment::Form_Load() {
    // Input is shut off while loading and turned back on at the end.
    setEnabled(false);
    set_window_twips(0, 0, kWidth, kHeight);
    // The ledger comes from the temp connection; the code list below uses the data connection.
    Data1_->Set_ConnectionString(Ado_Conn_Temp);
    Data1_->Set_RecordSource(Ledger_Sql);
    vaSpread1_->Set_DataSource(Data1_);
    show_ledger();
    code_list_->Connect(Ado_Conn_Data, Customer_Code_Query(Customer_Code_Kind::Kshoho));
    // Snapshot of the customer as read, taken before the fields are filled. The save and the
    // delete compare against it to detect another terminal's change.
    shown_ = Tokuisaki_Ment_As_Shown();
    fill_fields();
    apply_mode();
    // Only the slip forms with layout patterns show the customer's pattern;
    // a hidden one is still written back as it was loaded.
    const bool patterns = System_Rec.NOHINSHO == -1 || System_Rec.NOHINSHO == 1;
    for (QWidget* w :
         {static_cast<QWidget*>(L_NOHIN), static_cast<QWidget*>(L_NOHINSHO), static_cast<QWidget*>(In_NOHINSHO)})
        w->setVisible(patterns);
    // Whether the customer's pattern was there as the screen opened: the
    // save holds the codes it writes to their masters as they are then.
    codes_checked_.pattern_shown = patterns;
    Ignore_Failure([&] { codes_checked_ = Tokuisaki_Codes_Checked_At_Open(patterns, Tokuisaki_Rec.PTNNO); });
    // Kshoho_Change_Check reads In_KSHOHO, In_TSCD and In_Zan, so it must run after fill_fields. A
    // non-cash customer with live credit slips or a balance other than zero cannot change the
    // collection method.
    if (!Kshoho_Change_Check()) In_KSHOHO->setEnabled(false);
    // Reset so that closing without a save or delete reports nothing to the opener.
    Tokuisaki_Rec.Found = 0;
    setEnabled(true);
    EXIT->setFocus();
}

void B_Tokuisaki_Ment::Form_Activate() {
    if (Main_Frame* frame = Main_Frame::Loaded()) frame->setWindowTitle(QStringLiteral(" 得意先詳細"));
}

void B_Tokuisaki_Ment::fill_fields() {
    const Tokuisaki_Record& c = Tokuisaki_Rec;
    // Codes are shown as plain integers; the two balances go through balance_text, so 0 shows as
    // "0".
    In_TSCD->Set_Text(std::to_string(c.TSCD));
    In_TSNAME->Set_Text(c.TSNAME);
    In_TSZIP->Set_Text(c.TSZIP);
    In_TSADDR->Set_Text(c.TSADDR);
    In_TSTEL1->Set_Text(c.TSTEL1);
    In_TSTEL2->Set_Text(c.TSTEL2);
    In_TSTEL3->Set_Text(c.TSTEL3);
    In_KSHOHO->Set_Text(std::to_string(c.KSHOHO));
    L_KSHOHO->setText(qtext(c.KSHOHONM));
    In_SKHOHO->Set_Text(std::to_string(c.SKHOHO));
    L_SKHOHO->setText(qtext(c.SKHOHONM));
    In_KZHOHO->Set_Text(std::to_string(c.KZHOHO));
    L_KZHOHO->setText(qtext(c.KZHOHONM));
    In_SIME->Set_Text(std::to_string(c.SIME));
    L_SIME->setText(qtext(c.SIME_BIKO));
    In_Ksite->Set_Text(std::to_string(c.KSITE));
    In_KOZA->Set_Text(c.KOZA);
    In_MAIL->Set_Text(c.MAIL);
    In_Initzan->Set_Text(balance_text(c.INITZAN));
    In_Zan->Set_Text(balance_text(c.ZAN));
    In_NOHINSHO->Set_Text(std::to_string(c.PTNNO));
    L_NOHINSHO->setText(qtext(c.PTNNAME));
    In_Comment->Set_Text(c.COMMENT);
    // Texts stored with characters the forms print as stand-ins (stored
    // before the boxes refused them) are told as the boxes tell what they
    // refuse.
    Address_Stand_Ins_Tell(this, {"", c.TSNAME, c.TSZIP, c.TSADDR, {c.TSTEL1, c.TSTEL2, c.TSTEL3}});
}

void B_Tokuisaki_Ment::apply_mode() {
    // Edit_Mode 0 is view only here. Every input, B1 and B2 are disabled, and recalculation and
    // zip search are hidden. Label printing, payment entry and export stay available. The early
    // return skips the opening-balance lock check.
    if (Tokuisaki_Rec.Edit_Mode == 0) {
        for (QWidget* w : std::initializer_list<QWidget*>{B1, B2, In_TSNAME, In_TSZIP, In_TSADDR, In_TSTEL1, In_TSTEL2,
                                                          In_TSTEL3, In_KSHOHO, In_SKHOHO, In_SIME, In_KOZA, In_MAIL,
                                                          In_Comment, In_NOHINSHO, In_Initzan, In_Ksite})
            w->setEnabled(false);
        B_Zancalc->hide();
        TZsrc->hide();
        return;
    }
    // A month-end close has taken the opening balance over: this program's
    // or an older installation's.
    if (Tokuisaki_Initzan_Locked(Tokuisaki_Rec.TSCD)) In_Initzan->setEnabled(false);
}

void B_Tokuisaki_Ment::show_ledger() {
    // A failed refresh is logged and does not stop the screen from opening.
    try {
        Data1_->Refresh();
    } catch (const std::exception& e) {
        // The screen shows the customer all the same, with an empty ledger.
        platform::log::write("B_Tokuisaki_Ment", std::string("the ledger cannot be read: ") + e.what());
    }
    // Count caption and grid size follow whatever Data1 holds after the refresh, possibly nothing.
    Data1_->Set_Caption(std::to_string(Data1_->RecordCount()) + "件");
    vaSpread1_->Set_MaxRows(static_cast<int>(Data1_->RecordCount()));
}

void B_Tokuisaki_Ment::color_row(int row) {
    // Kind comes from the hidden last column. 21 or 22 gives Payment_Color, 31 or 32 gives
    // Invoice_Color, and any other kind, blank included, gives white; kind 22, for example, paints
    // the row in the payment colour.
    const std::int64_t kind = To_Long(Value(vaSpread1_->GetText(vaSpread1_->MaxCols(), row).value_or("")));
    const pf::OleColor back = kind == 21 || kind == 22   ? Payment_Color
                              : kind == 31 || kind == 32 ? Invoice_Color
                                                         : kWhite;
    vaSpread1_->Set_Row_Color(row, back);
}

// ---- checks ---------------------------------------------------------------

bool B_Tokuisaki_Ment::Kshoho_Change_Check() {
    try {
        // Only a non-cash method reaches the slip and balance tests. Any exception is reported
        // through Fatal_Error with Kshoho_Place.
        if (number(In_KSHOHO) == 0) return true;  // cash
        return !Tokuisaki_Has_Live_Credit_Slips(number(In_TSCD)) && number(In_Zan) == 0;
    } catch (...) {
        Fatal_Error(Kshoho_Place);
    }
}

// Shows the message at B1, puts the focus on the offending field and returns false, so a check can
// end with return refuse(...).
bool B_Tokuisaki_Ment::refuse(const char* message, QWidget* field) {
    tell(message, B1);
    field->setFocus();
    return false;
}

void B_Tokuisaki_Ment::tell(const std::string& message, QWidget* button) {
    std::string text = message;
    // Places the message above the given button, aligned to its left edge.
    Err_Dialog_Show(text, button, Place_Above_Left_Aligned);
}

// Checks run in order and stop at the first failure: the name, then each of collection method,
// billing method and closing day, first for blank and then against its master. The transfer method
// is not checked here.
bool B_Tokuisaki_Ment::Tokuisaki_Check() {
    if (entry(In_TSNAME).empty()) return refuse("ご注文主氏名は必須です。", In_TSNAME);
    if (Is_Blank(Value(In_KSHOHO->Text()))) return refuse("回収方法は必須です。", In_KSHOHO);
    if (!Master_Get("KSHOHO", Value(number(In_KSHOHO)))) return refuse("回収方法がｴﾗｰです。", In_KSHOHO);
    if (Is_Blank(Value(In_SKHOHO->Text()))) return refuse("請求方法は必須です。", In_SKHOHO);
    if (!Master_Get("SKHOHO", Value(number(In_SKHOHO)))) return refuse("請求方法がｴﾗｰです。", In_SKHOHO);
    if (Is_Blank(Value(In_SIME->Text()))) return refuse("締日は必須です。", In_SIME);
    if (!Master_Get("SIME", Value(number(In_SIME)))) return refuse("締日がｴﾗｰです。", In_SIME);
    return true;
}

// ---- save and delete ------------------------------------------------------

void B_Tokuisaki_Ment::B1_Click() {
    // A failed check or a declined question returns with nothing written and the screen open.
    if (!Tokuisaki_Check()) return;
    if (!Msg_Dialog_Yes("登録確認", "登録します。\nよろしいですか？", B1, Yes_Is::Safe)) return;
    try {
        Tokuisaki_Changes c;
        c.TSNAME = entry(In_TSNAME);
        c.TSZIP = entry(In_TSZIP);
        c.TSADDR = entry(In_TSADDR);
        c.TSTEL1 = entry(In_TSTEL1);
        c.TSTEL2 = entry(In_TSTEL2);
        c.TSTEL3 = entry(In_TSTEL3);
        c.SKHOHO = number(In_SKHOHO);
        c.KSHOHO = number(In_KSHOHO);
        c.KZHOHO = number(In_KZHOHO);
        c.SIME = number(In_SIME);
        c.KOZA = entry(In_KOZA);
        c.MAIL = entry(In_MAIL);
        // Both balances are read back from their display text, grouping included.
        c.INITZAN = To_Currency(Value(In_Initzan->Text()));
        c.ZAN = To_Currency(Value(In_Zan->Text()));
        c.PTNNO = number(In_NOHINSHO);
        // A blank comment is stored as null rather than empty text.
        c.COMMENT = Blank_To_Null(Value(In_Comment->Text()));
        c.KSITE = number(In_Ksite);
        // Held to the customer as the screen showed it and to the codes as
        // they are: another terminal's change or delete since is told, and
        // the screen stays as it is.
        Tokuisaki_Save(number(In_TSCD), c, &shown_.customer, &codes_checked_);
    } catch (const Master_Refused& refused) {
        tell(refused.what(), B1);
        QWidget* field = refused.field().empty() ? nullptr : control(refused.field());
        if (field && field->isEnabled()) field->setFocus();
        return;
    } catch (...) {
        if (Data_Busy_Told(Save_Place)) return;  // the screen stays, to register again
        Fatal_Error(Save_Place);
    }
    // Reached only when the save threw nothing.
    finish();
}

void B_Tokuisaki_Ment::B2_Click() {
    // Starts as Missing; the check below overwrites it when it succeeds.
    Tokuisaki_Delete_Guard guard = Tokuisaki_Delete_Guard::Missing;
    try {
        guard = Tokuisaki_Delete_Check(number(In_TSCD));
    } catch (...) {
        Fatal_Error(Delete_Place);
    }
    // Missing has its own message, Free lets the delete go on, and every other guard value is told
    // through its text.
    switch (guard) {
    case Tokuisaki_Delete_Guard::Missing: return tell(Tokuisaki_Delete_Gone_Message, B2);
    case Tokuisaki_Delete_Guard::Free: break;
    default: return tell(Tokuisaki_Delete_Guard_Text(guard), B2);
    }
    if (!Msg_Dialog_Yes("削除確認", "削除します。\r\nよろしいですか？", B2, Yes_Is::Destructive)) return;
    // Decided again as it goes: nothing is locked across the question.
    try {
        // A false result ends here without finish, and the screen stays open.
        if (!Tokuisaki_Delete(&shown_)) return;
    } catch (const Master_Refused& refused) {
        // A refusal is shown at B2 and the screen stays open.
        return tell(refused.what(), B2);
    }
    finish();
}

void B_Tokuisaki_Ment::finish() {
    // An open customer list gets its grid reloaded and its count caption renewed, so the change
    // shows there before this screen closes.
    if (pf::Screen* list = Screen::find_screen("B_Tokuisaki_List")) {
        auto* data = list->control_as<pf::GridDataControl>("Data1");
        auto* grid = list->control_as<pf::Grid>("vaSpread1");
        if (data && grid) {
            List_RowSet(*data, *grid, 0);
            data->Set_Caption(std::to_string(data->RecordCount()) + "件");
        }
    }
    // Found -1 is the signal the list's opener checks for after a save or delete.
    Tokuisaki_Rec.Found = -1;
    unload();
}

// ---- the other buttons ----------------------------------------------------

void B_Tokuisaki_Ment::focus_name_or_exit() {
    (In_TSNAME->isEnabled() ? static_cast<QWidget*>(In_TSNAME) : EXIT)->setFocus();
}

void B_Tokuisaki_Ment::B3_Click() {
    focus_name_or_exit();
    // Label printing opens in every mode.
    F_Label_Show();
}

void B_Tokuisaki_Ment::B4_Click() {
    focus_name_or_exit();
    const std::int64_t code = number(In_TSCD);
    // Payment entry for this customer. Done 0 means nothing was entered, and the balance and
    // ledger stay as they are.
    Ment_Payment_Entry(1, code, 0);
    if (Nyukin_Rec.Done == 0) return;
    // The balance is read back from M_TOKUISAKI. If the read fails, the box keeps its old text.
    Ignore_Failure([&] {
        for (const platform::db::Row& r : Data_Db().query("SELECT ZAN FROM M_TOKUISAKI WHERE TSCD = ?", {code}))
            In_Zan->Set_Text(balance_text(To_Currency(From_Db(r.value("ZAN")))));
    });
    // The ledger table is rebuilt for this customer before the grid is refreshed from it.
    Motocho_Rebuild(code);
    show_ledger();
}

void B_Tokuisaki_Ment::B5_Click() {
    focus_name_or_exit();
    List_Export_Excel(*vaSpread1_, "得意先元帳", B5, this);
}

void B_Tokuisaki_Ment::B_Zancalc_Click() {
    std::string failure;
    // On success the box shows the new balance. On failure the reason is shown at the button and
    // the box is left unchanged.
    if (const std::optional<Currency> balance = Tokuisaki_Zan_Calc(Tokuisaki_Rec.TSCD, &failure)) {
        In_Zan->Set_Text(balance_text(*balance));
    } else {
        tell(Tokuisaki_Zan_Failure_Text(Tokuisaki_Rec.TSCD, failure), B_Zancalc);
    }
    // The focus moves to the name only in correction mode.
    if (Tokuisaki_Rec.Edit_Mode == 1) In_TSNAME->setFocus();
}

// Column 4 holds the slip number and the hidden last column the line kind. Rows with either value
// blank or non-numeric, or with number 0, open nothing. Kinds 11 and 12 open a sales slip, 31 and
// 32 an invoice.
void B_Tokuisaki_Ment::Ledger_Pick(int row) {
    if (row < 1) return;
    const Value no(vaSpread1_->GetText(4, row).value_or(""));
    const Value kind(vaSpread1_->GetText(vaSpread1_->MaxCols(), row).value_or(""));
    if (Is_Blank(no) || Is_Blank(kind) || !Is_Numeric(no) || !Is_Numeric(kind) || To_Long(no) == 0) return;
    // A view that cannot be opened (a database that cannot be read) leaves
    // the ledger as it is; the log says why.
    Ignore_Failure([&] {
        switch (To_Long(kind)) {
        case 11:
        case 12: Ment_Slip_View(To_Long(no)); break;
        case 31:
        case 32: Ment_Invoice_View(To_Long(no), 0); break;
        default: break;  // the opening balance and payments open nothing
        }
    });
}

// Every call builds a new screen and shows it without blocking.
void B_Tokuisaki_Ment_Show() { (new B_Tokuisaki_Ment)->show_modeless(); }

}  // namespace orvane
