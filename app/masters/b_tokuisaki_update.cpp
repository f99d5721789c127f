/*
 * The registration screen for one new customer. The constructor lays out the fields and the button
 * bar, adds the code list and wires the events. Form_Load fills the terms with the defaults from
 * System_Rec and records the codes that the save is held to. B1_Click runs Tokuisaki_Check and
 * asks for confirmation, then gathers the fields into a Tokuisaki_New and hands it to
 * Tokuisaki_Register. The check sets next_code_, which decides whether the insert gets code 0
 * (take a fresh number) or the typed code. Only a successful insert sets Found to -1 and closes
 * the screen; any refusal keeps it open at the field to correct.
 */
#include "app/masters/b_tokuisaki_update.h"

#include <exception>
#include <tuple>

#include "app/core/data/database_paths.h"
#include "app/core/data/master_lookup.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/error_description.h"
#include "app/core/messages/ignore_failure.h"
#include "app/core/messages/yes_no_question.h"
#include "app/core/records/customer_records.h"
#include "app/core/records/system_records.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/screens/in_text.h"
#include "app/core/screens/main_frame.h"
#include "app/core/values/value_routines.h"
#include "app/masters/address_block.h"
#include "app/masters/center_on_owner.h"
#include "app/masters/customer_code_list.h"
#include "app/masters/customer_field_links.h"
#include "app/masters/customer_fields.h"
#include "app/masters/master_refused.h"
#include "app/masters/tokuisaki_insert.h"
#include "app/masters/tokuisaki_load.h"
#include "platform/forms/colors.h"
#include "platform/forms/focus_events.h"
#include "platform/forms/fonts.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/twips.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

// Sizes are in twips. The black button bar runs from kBarTop to the bottom edge, so it is 600
// twips high.
constexpr int kWidth = 9030, kHeight = 6240;
constexpr int kFieldLeft = customer_fields::Field_Left;
constexpr int kRowHeight = customer_fields::Row_Height;
constexpr int kBarTop = 5640;

// The conversion uses the view's own size, so the view need not end in a null character.
QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Text fields are stored trimmed.
std::string trimmed(const pf::BoxControl* field) { return Trim_Text(field->Text()); }

}  // namespace

// Fields and buttons must exist before connect_events and set_tab_order use their pointers. The
// code list sits at the right edge: its left is 9030 - 2325 - 90 = 6615 twips.
B_Tokuisaki_Update::B_Tokuisaki_Update()
    : Screen("B_Tokuisaki_Update", Main_Frame::Loaded(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral(" 得意先登録"));
    pf::resize_twips(this, kWidth, kHeight);
    // Fixing the size at the twips size just set keeps the layout from being stretched.
    setFixedSize(size());
    setAutoFillBackground(true);
    pf::set_background(this, 0x00E0E0E0);
    setFont(pf::screen_font(QStringLiteral("ＭＳ 明朝"), 11.25));
    build_fields();
    build_buttons();
    code_list_ = new Customer_Code_List(this, kWidth - 2325 - 90, 120, 2325, 3825);
    connect_events();
    set_tab_order({In_Tscd,   In_TSNAME, In_TSZIP,  In_TSADDR, In_TSTEL1,   In_TSTEL2,  In_TSTEL3,
                   In_KSHOHO, In_SKHOHO, In_KZHOHO, In_SIME,   In_Ksite,    In_Initzan, In_KOZA,
                   In_MAIL,   B1,        B4,        TZsrc,     In_NOHINSHO, In_Comment});
}

// ---- layout ---------------------------------------------------------------

void B_Tokuisaki_Update::build_fields() {
    const Customer_Fields fields(this, 5300, 2400);

    fields.Caption("コ ー ド", 90, false);
    In_Tscd = fields.Numeric("In_Tscd", kFieldLeft, 90, 1100, 7);
    auto* note = new QLabel(QStringLiteral("←指定しなければ自動採番します。"), this);
    pf::name_control(note, "L_Tdcd");
    pf::set_geometry_twips(note, kFieldLeft + 1180, 90, 4200, kRowHeight);

    fields.Caption("氏　　名", 450, true);
    In_TSNAME = fields.Multi("In_TSNAME", 450, 570);

    const Customer_Address_Fields address = fields.Address(1080, 1440, 2070, "Ｔ Ｅ Ｌ");
    In_TSZIP = address.In_TSZIP;
    TZsrc = address.TZsrc;
    In_TSADDR = address.In_TSADDR;
    // This spreads the address block's three phone parts into the three phone fields, in order.
    std::tie(In_TSTEL1, In_TSTEL2, In_TSTEL3) = std::tuple_cat(address.In_TSTEL);

    // The tax method is kept at the settings' default, out of sight.
    const Customer_Terms_Fields terms = fields.Terms(2430, 360);
    std::tie(In_KSHOHO, L_KSHOHO) = terms.KSHOHO;
    std::tie(In_SKHOHO, L_SKHOHO) = terms.SKHOHO;
    std::tie(In_KZHOHO, L_KZHOHO) = terms.KZHOHO;
    std::tie(In_SIME, L_SIME) = terms.SIME;

    fields.Caption("回収ｻｲﾄ", 3510, false);
    In_Ksite = fields.Numeric("In_Ksite", kFieldLeft, 3510, 600, 3);
    auto* balance_caption = new QLabel(QStringLiteral("導入時残"), this);
    pf::set_geometry_twips(balance_caption, kFieldLeft + 900, 3510, 1000, kRowHeight);
    In_Initzan = fields.Numeric("In_Initzan", kFieldLeft + 1900, 3510, 1800, 12);

    fields.Caption("口座名義", 3870, false);
    In_KOZA = fields.Text("In_KOZA", 3870, 3400, 20, 6);
    fields.Caption("ﾒｰﾙｱﾄﾞﾚｽ", 4230, false);
    In_MAIL = fields.Text("In_MAIL", 4230, 4200, 0, 3);

    L_NOHIN = fields.Caption("納 品 書", 4590, false, "L_NOHIN");
    In_NOHINSHO = fields.Numeric("In_NOHINSHO", kFieldLeft, 4590, 480, 2);
    L_NOHINSHO = fields.Name_Box("L_NOHINSHO", 4590);

    fields.Caption("備　　考", 4950, false);
    In_Comment = fields.Multi("In_Comment", 4950, 570);

    // Every field starts blank. Form_Load then puts in the defaults for the terms and the pattern.
    for (pf::BoxControl* field : std::initializer_list<pf::BoxControl*>{
             In_Tscd, In_TSNAME, In_TSZIP, In_TSADDR, In_TSTEL1, In_TSTEL2, In_TSTEL3, In_KSHOHO, In_KZHOHO, In_SKHOHO,
             In_SIME, In_Ksite, In_Initzan, In_KOZA, In_MAIL, In_NOHINSHO, In_Comment})
        field->Set_Text("");
}

void B_Tokuisaki_Update::build_buttons() {
    auto* bar = new QLabel(this);
    bar->setAutoFillBackground(true);
    pf::set_background(bar, pf::rgb(0, 0, 0));
    pf::set_geometry_twips(bar, 0, kBarTop, kWidth, kHeight - kBarTop);
    B1 = new pf::PictureButton(QStringLiteral("登録"), this);
    pf::name_control(B1, "B1");
    // The buttons are inset 60 twips top and bottom, so they are 600 - 120 = 480 twips high.
    pf::set_geometry_twips(B1, 60, kBarTop + 60, 1200, kHeight - kBarTop - 120);
    B4 = new pf::PictureButton(QStringLiteral("戻る"), this);
    pf::name_control(B4, "B4");
    // Right-aligned: the left edge is 9030 - 1260 = 7770, which leaves 60 twips to the screen
    // edge.
    pf::set_geometry_twips(B4, kWidth - 1260, kBarTop + 60, 1200, kHeight - kBarTop - 120);
}

void B_Tokuisaki_Update::connect_events() {
    Link_Customer_Codes(*code_list_, *this);
    // A change of collection method re-runs the rule that enables billing method and closing day.
    connect(In_KSHOHO, &In_Numeric::Change, this, &B_Tokuisaki_Update::In_KSHOHO_Change);

    // Fields without a list put the list away.
    for (QWidget* field : std::initializer_list<QWidget*>{In_TSNAME, In_TSZIP, In_TSADDR, In_TSTEL1, In_TSTEL2,
                                                          In_TSTEL3, In_Initzan, In_KOZA, In_MAIL, In_Comment})
        pf::on_got_focus(field, [this] { code_list_->Hide(); });

    // The code takes the next free number at the save: it looks nothing up.
    address_ = Link_Customer_Address(this, "In_Tscd");

    // On focus the balance is shown as plain currency text for editing. On leaving, it is
    // formatted as an amount only if it is numeric, so a bad entry stays as typed.
    pf::on_got_focus(In_Initzan, [this] { In_Initzan_GotFocus(); });
    pf::on_lost_focus(In_Initzan, [this] { In_Initzan_LostFocus(); });

    connect(B1, &QPushButton::clicked, this, &B_Tokuisaki_Update::B1_Click);
    // Going back leaves Tokuisaki_Rec.Found as the opener set it, which tells the opener nothing
    // was saved.
    connect(B4, &QPushButton::clicked, this, [this] { unload(); });
}

// ---- load -----------------------------------------------------------------

void B_Tokuisaki_Update::Form_Load() {
    // The screen takes no input until the defaults are in place. It is enabled again at the end of
    // Form_Load.
    setEnabled(false);
    Center_On_Owner(this);
    // The code list starts on the collection-method codes, the first term field.
    code_list_->Connect(Ado_Conn_Data, Customer_Code_Query(Customer_Code_Kind::Kshoho));

    // Without the pattern's name the screen still opens, its name box empty.
    std::string pattern1_name;
    // If the read fails, the failure is swallowed and the name stays empty.
    Ignore_Failure([&] {
        if (const auto name = Data_Db().scalar("SELECT PTNNAME FROM M_SYSTEM_NOHINSHO_N WHERE PTNNO = 1 LIMIT 1"))
            pattern1_name = Value_Text(From_Db(*name));
    });

    In_KSHOHO->Set_Text(std::to_string(System_Rec.Kshoho));  // enables or disables the terms
    L_KSHOHO->setText(qtext(System_Rec.KshohoNm));
    In_SKHOHO->Set_Text(std::to_string(System_Rec.Skhoho));
    L_SKHOHO->setText(qtext(System_Rec.SkhohoNm));
    In_KZHOHO->Set_Text(std::to_string(System_Rec.Kzhoho));
    L_KZHOHO->setText(qtext(System_Rec.KzhohoNm));
    // The closing day's caption is set directly here, not looked up.
    In_SIME->Set_Text("99");
    L_SIME->setText(QStringLiteral("末日"));
    In_NOHINSHO->Set_Text("1");
    L_NOHINSHO->setText(qtext(pattern1_name));
    // The enabling rule is run directly for the default collection method.
    In_KSHOHO_Change();

    // Only the slip forms with layout patterns let a customer choose one.
    const bool patterns = System_Rec.NOHINSHO == -1 || System_Rec.NOHINSHO == 1;
    // The casts make all three elements QWidget*, so the braced list deduces as one
    // initializer_list type.
    for (QWidget* w :
         {static_cast<QWidget*>(L_NOHIN), static_cast<QWidget*>(L_NOHINSHO), static_cast<QWidget*>(In_NOHINSHO)})
        w->setVisible(patterns);
    // Whether pattern 1 was there as the screen opened: the save holds the
    // codes it writes to their masters as they are then.
    codes_checked_.pattern_shown = patterns;
    // If reading fails, codes_checked_ keeps the pattern_shown value set just above. On success
    // the whole result replaces it.
    Ignore_Failure([&] { codes_checked_ = Tokuisaki_Codes_Checked_At_Open(patterns, 1); });

    setEnabled(true);
    In_Tscd->setFocus();
}

// ---- events ---------------------------------------------------------------

void B_Tokuisaki_Update::In_KSHOHO_Change() {
    // A cash customer (collection method 0) is not billed.
    const bool credit = To_Long(Value(In_KSHOHO->Text())) != 0;
    // Disabled fields keep their values, and B1_Click still reads and saves them.
    In_SKHOHO->setEnabled(credit);
    In_SIME->setEnabled(credit);
}

void B_Tokuisaki_Update::In_Initzan_GotFocus() { In_Initzan->Set_Text(Currency_Text(Value(In_Initzan->Text()))); }

void B_Tokuisaki_Update::In_Initzan_LostFocus() {
    const Value typed(In_Initzan->Text());
    if (Is_Numeric(typed)) In_Initzan->Set_Text(Kingaku_Format(To_Currency(typed)));
}

// ---- save -----------------------------------------------------------------

bool B_Tokuisaki_Update::refuse(const char* message, QWidget* field) {
    // The message is copied into a std::string for the dialog.
    std::string text = message;
    Err_Dialog_Show(text, B1, Place_Above_Left_Aligned);
    // A billing method or closing day that is wrong while the collection
    // method keeps it disabled is opened, so that it can be put right.
    field->setEnabled(true);
    field->setFocus();
    // Returning false lets each check end with `return refuse(...)`.
    return false;
}

bool B_Tokuisaki_Update::Tokuisaki_Check() {
    // A code of 0 or less would stand for "no customer" on the slips: like
    // a blank one, it takes the next free code.
    const std::int64_t typed = Is_Blank(Value(In_Tscd->Text())) ? 0 : To_Long(Value(In_Tscd->Text()));
    // A blank code becomes 0 and "-5" stays -5, so both set next_code_. "12" clears it and is
    // checked as typed.
    next_code_ = typed <= 0;
    if (next_code_) {
        // This code only fills Tokuisaki_Rec for now. The save sends 0 instead, so the insert
        // takes a number anew.
        Tokuisaki_Rec.TSCD = Tokuisaki_Next_Code();
    } else {
        // A code already in use is refused first. A free code that other rows still refer to is
        // refused next, with the message built for that code.
        if (!Tokuisaki_Is_Free(typed)) return refuse("コードが重複しています。", In_Tscd);
        if (Tokuisaki_Code_Has_Rows(typed)) return refuse(Tokuisaki_Code_Has_Rows_Message(typed).c_str(), In_Tscd);
        Tokuisaki_Rec.TSCD = typed;
    }
    // The checks then run in field order: name, then for collection method, billing method and
    // closing day each is required and must be found in its master.
    if (Is_Blank(Value(In_TSNAME->Text()))) return refuse("ご注文主氏名は必須です。", In_TSNAME);
    if (Is_Blank(Value(In_KSHOHO->Text()))) return refuse("回収方法は必須です。", In_KSHOHO);
    if (!Master_Get("KSHOHO", Value(In_KSHOHO->Text()))) return refuse("回収方法がｴﾗｰです。", In_KSHOHO);
    if (Is_Blank(Value(In_SKHOHO->Text()))) return refuse("請求方法は必須です。", In_SKHOHO);
    if (!Master_Get("SKHOHO", Value(In_SKHOHO->Text()))) return refuse("請求方法がｴﾗｰです。", In_SKHOHO);
    if (Is_Blank(Value(In_SIME->Text()))) return refuse("締日は必須です。", In_SIME);
    if (!Master_Get("SIME", Value(In_SIME->Text()))) return refuse("締日がｴﾗｰです。", In_SIME);
    return true;
}

bool B_Tokuisaki_Update::Tokuisaki_Register(const Tokuisaki_New& customer) {
    try {
        // Tokuisaki_Insert returns the code actually stored, which replaces the one set by the
        // check. This matters when a fresh number was taken.
        Tokuisaki_Rec.TSCD = Tokuisaki_Insert(customer, &codes_checked_);
        return true;
    } catch (const Master_Refused& refused) {
        // The code registered by another terminal since the check (told as
        // the check tells a code in use), or a code the customer names gone
        // from its master: the screen stays, at the field to put right.
        QWidget* field = refused.field().empty() ? nullptr : control(refused.field());
        // If the refusal names no field, or no control has that name, the focus goes to the code
        // field.
        return refuse(refused.what(), field ? field : In_Tscd);
    }
}

void B_Tokuisaki_Update::B1_Click() {
    try {
        // A failed check has already shown its message, so the screen just stays.
        if (!Tokuisaki_Check()) return;
        // Answering No leaves the screen open with everything still entered.
        if (!Msg_Dialog_Yes("登録確認", "得意先を登録します。\nよろしいですか？", B1, Yes_Is::Safe)) return;

        Tokuisaki_New c;
        // With next_code_ set, 0 is sent so the insert picks the number itself. Otherwise the
        // checked typed code is sent.
        c.TSCD = next_code_ ? 0 : Tokuisaki_Rec.TSCD;
        c.TSNAME = trimmed(In_TSNAME);
        c.TSZIP = trimmed(In_TSZIP);
        c.TSADDR = trimmed(In_TSADDR);
        c.TSTEL1 = trimmed(In_TSTEL1);
        c.TSTEL2 = trimmed(In_TSTEL2);
        c.TSTEL3 = trimmed(In_TSTEL3);
        c.SKHOHO = To_Long(Value(In_SKHOHO->Text()));
        c.KSHOHO = To_Long(Value(In_KSHOHO->Text()));
        c.KZHOHO = To_Long(Value(In_KZHOHO->Text()));
        c.SIME = To_Long(Value(In_SIME->Text()));
        c.MAIL = trimmed(In_MAIL);
        c.KOZA = trimmed(In_KOZA);
        c.INITZAN = To_Currency(Value(In_Initzan->Text()));
        // A blank pattern becomes 1. While the pattern fields are hidden, they still hold the "1"
        // from Form_Load.
        c.PTNNO = Is_Blank(Value(In_NOHINSHO->Text())) ? 1 : To_Long(Value(In_NOHINSHO->Text()));
        // A blank note is stored as null, not as an empty text.
        c.COMMENT = Blank_To_Null(Value(In_Comment->Text()));
        c.KSITE = To_Long(Value(In_Ksite->Text()));
        if (!Tokuisaki_Register(c)) return;
    } catch (...) {
        // If Data_Busy_Told handles the failure, the screen stays. Any other exception ends in
        // Fatal_Error.
        if (Data_Busy_Told("Tokuisaki_Update B1_Click")) return;  // the screen stays, to register again
        Fatal_Error("Tokuisaki_Update B1_Click");
    }
    // Only a successful register gets here, because every refusal inside the try returns first.
    Tokuisaki_Rec.Found = -1;
    unload();
}

// The opener reads Tokuisaki_Rec after this modal screen closes.
void B_Tokuisaki_Update_Show() { (new B_Tokuisaki_Update)->show_modal(); }

}  // namespace orvane
