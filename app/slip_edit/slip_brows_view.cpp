/*
 * Builds the read-only slip view that both views share. The constructor lays out the header, the
 * delivery and orderer blocks, the goods header, the remark, the button bar and three hidden lock
 * captions, and makes each field display-only. Form_Load copies the slip's key and flags from
 * Slip_Brows_Rec into members, reads the slip once from the archive or the live database, and
 * fills the fields. A subclass supplies the goods through Fill_Lines and any extras through
 * Fill_More. Print passes those members to Print_Slip through Slip_Save_Rec, and the history
 * button opens the customer maintenance for the orderer's code.
 */
#include "app/slip_edit/slip_brows_view.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <cstdio>
#include <exception>
#include <optional>

#include "app/core/data/database_paths.h"
#include "app/core/data/master_lookup.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/error_description.h"
#include "app/core/messages/ignore_failure.h"
#include "app/core/messages/messages_after_transaction.h"
#include "app/core/records/screen_state.h"
#include "app/core/records/slip_records.h"
#include "app/core/records/system_records.h"
#include "app/core/screens/main_frame.h"
#include "app/core/values/value_routines.h"
#include "app/masters/tokuisaki_ment_open.h"
#include "app/slip_edit/stored_address.h"
#include "app/slip_edit/stored_slip.h"
#include "app/slip_edit/stored_values.h"
#include "app/slip_entry/slip_controls.h"
#include "app/slip_entry/slip_services.h"
#include "platform/forms/application.h"
#include "platform/forms/box_control.h"
#include "platform/forms/control_names.h"
#include "platform/forms/fonts.h"
#include "platform/forms/picture_button.h"
#include "platform/log/log.h"

namespace orvane {

namespace pf = platform::forms;
using namespace slip_controls;

namespace {

constexpr pf::OleColor Screen_Grey = pf::rgb(224, 224, 224);
constexpr pf::OleColor Side_Panel_Grey = pf::rgb(128, 128, 128);
constexpr pf::OleColor White = pf::rgb(255, 255, 255);
constexpr pf::OleColor Lock_Red = pf::rgb(255, 0, 0);
// H is the common field height and Dy the downward shift of every block below the header rows,
// both in twips.
constexpr int H = 315;
constexpr int Dy = 330;

QString qstr(const std::string& text) { return QString::fromStdString(text); }

// "yyyymm" of a date, for the month comparison of the lock caption.
std::string month_of(const Date& d) {
    char text[16];
    // Zero-padded four-digit year then two-digit month, so comparing two such strings as text
    // orders them the same as the months themselves.
    std::snprintf(text, sizeof text, "%04d%02u", static_cast<int>(d.year()), unsigned(d.month()));
    return text;
}

}  // namespace

std::string Brows_Name(std::string_view kind, const Value& code) {
    // A blank code has no name (the lookup would leave an earlier one).
    if (Is_Blank(code)) return {};
    // Ignore_Failure swallows a failed lookup and leaves found false, so a failure shows an empty
    // name; on success the name is the first field of Master_Result.
    bool found = false;
    Ignore_Failure([&] { found = Master_Get(kind, code); });
    return found ? Value_Text(Master_Result[0]) : std::string();
}

Slip_Brows_View::Slip_Brows_View(std::string_view name, const char* frame_caption, const char* remark)
    : Screen(name, nullptr, Qt::FramelessWindowHint), frame_caption_(frame_caption) {
    // A frameless child sized in twips; Form_Load sets the same size again before it fills the
    // fields.
    set_mdi_child(true);
    setAutoFillBackground(true);
    pf::set_background(this, Screen_Grey);
    setFont(pf::screen_font(QStringLiteral("ＭＳ 明朝"), 11.25));
    set_window_twips(0, 0, Width_Twips, Height_Twips);
    // Label12 is the grey side panel right of the blocks, 12150 twips in, where the lock captions
    // and EXIT later stand.
    QLabel* panel = Caption(this, "Label12", No_Index, "", {12150, 0, 3025, 9930});
    panel->setAutoFillBackground(true);
    pf::set_background(panel, Side_Panel_Grey);
    build_header();
    build_blocks();
    build_goods_header();
    // The remark sits in the goods header's third row, right column, beside the caption Label4
    // index 5 built there; its control name comes from the subclass.
    Remark = Multi(this, remark, {7050, 4350 + Dy + 840, 5055, H}, 150, Ime::Hiragana);
    Show_Only(Remark);
    build_button_bar();
    // The three lock captions are stacked by index in the side panel and stay hidden until
    // Show_Locks shows the ones that apply.
    o_Tukisime = Lock_Caption("o_Tukisime", 0, "月締め処理済みなので変更は出来ません");
    o_Seikyusumi = Lock_Caption("o_Seikyusumi", 1, "請求処理済みなので変更は出来ません");
    o_Kako = Lock_Caption("o_Kako", 2, "過去データのため変更は出来ません");
}

void Slip_Brows_View::Show_Only(pf::BoxControl* field) {
    // Disabling is what keeps the field from being edited; the colors that follow keep it
    // readable.
    field->Set_Enabled(false);
    // As legible as a typed value, on white.
    field->Set_ForeColor(pf::kSystemWindowText);
    field->Set_BackColor(White);
    // Numeric fields carry their own inactive color, which is set too so that they also stay
    // white.
    if (auto* numeric = qobject_cast<In_Numeric*>(field)) numeric->Set_InactiveColor(White);
}

QLabel* Slip_Brows_View::Lock_Caption(std::string_view name, int index, std::string_view text) {
    // Indexes 0, 1 and 2 give tops 600, 1260 and 1920, each 600 high, so the captions leave a
    // 60-twip gap and never overlap.
    QLabel* label = Caption(this, name, No_Index, text, {12210, 600 + index * 660, 2905, 600});
    label->setWordWrap(true);
    label->setAutoFillBackground(true);
    pf::set_background(label, White);
    pf::set_foreground(label, Lock_Red);
    label->setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 9.75, true));
    label->setFrameShape(QFrame::Box);
    label->hide();
    return label;
}

// ---- layout -----------------------------------------------------------------

void Slip_Brows_View::build_header() {
    constexpr int Y = 90;
    Caption(this, "Label1", 0, "伝票番号", {60, Y, 870, H});
    In_Dno = Numeric(this, "In_Dno", No_Index, {960, Y, 1500, H}, 12);
    In_Dno->Set_Alignment(0);
    Show_Only(In_Dno);
    Caption(this, "Label1", 1, "配 達 日", {2610, Y, 870, H});
    In_Htdate = Text(this, "In_Htdate", No_Index, {3495, Y, 2100, H}, 20, Ime::Disabled);
    Show_Only(In_Htdate);
    Caption(this, "Label1", 2, "配達時間", {5760, Y, 870, H});
    In_Httime = Text(this, "In_Httime", No_Index, {6660, Y, 2400, H}, 13, Ime::Disabled);
    Show_Only(In_Httime);

    // The second header row holds three dates as plain labels, not boxes, filled as short dates by
    // Fill_Header.
    constexpr int Y2 = 495;
    Caption(this, "Label1", 3, "登　録　日", {60, Y2, 1020, H});
    L_JCDATE = Value_Box(this, "L_JCDATE", {1110, Y2, 1050, H});
    Caption(this, "Label1", 4, "請　求　日", {2610, Y2, 1020, H});
    L_SKDATE = Value_Box(this, "L_SKDATE", {3645, Y2, 1050, H});
    Caption(this, "Label1", 5, "更　新　日", {5760, Y2, 1020, H});
    L_KSDATE = Value_Box(this, "L_KSDATE", {6810, Y2, 1050, H});
}

void Slip_Brows_View::build_blocks() {
    // The delivery block at left 60 and the orderer block at left 6120 share the same size and row
    // tops, so each field stands level with its counterpart.
    Block_Box(this, "Shape1", 0, {60, 630 + Dy, 5985, 3540}, Todoke_Box_Back, Todoke_Box_Border);
    Block_Heading(this, 0, "お届け先", {60, 630 + Dy, 5985, 300}, Todoke_Box_Heading);
    constexpr int Cap = 150;
    constexpr int Field = 1080;
    Caption(this, "Label2", 0, "コ ー ド", {Cap, 975 + Dy, 900, H});
    In_Tdcd = Numeric(this, "In_Tdcd", No_Index, {Field, 975 + Dy, 1020, H}, 6);
    Caption(this, "Label2", 1, "T E L", {Cap, 1335 + Dy, 900, H});
    // Telephone_Row sets the three pointers passed to the number's parts and gives the two labels
    // between them the names and indexes listed.
    Telephone_Row(this, 1335 + Dy, Field, {&In_TDTEL1, &In_TDTEL2, &In_TDTEL3},
                  {{{"Label8", No_Index}, {"Label7", No_Index}}}, {"In_TDTEL1", "In_TDTEL2", "In_TDTEL3"});
    Caption(this, "Label2", 2, "〒", {Cap, 1695 + Dy, 900, H});
    In_TDZIP = Text(this, "In_TDZIP", No_Index, {Field, 1695 + Dy, 1200, H}, 8, Ime::Disabled);
    Caption(this, "Label2", 3, "住    所", {Cap, 2055 + Dy, 900, H});
    In_TDADDR = Multi(this, "In_TDADDR", {Field, 2055 + Dy, 4875, 600}, 120, Ime::Disabled);
    Caption(this, "Label2", 4, "氏　　名", {Cap, 2700 + Dy, 900, H});
    In_TDNAME = Multi(this, "In_TDNAME", {Field, 2700 + Dy, 4875, 600}, 120, Ime::Disabled);
    Caption(this, "Label2", 5, "備　　考", {Cap, 3345 + Dy, 900, H});
    In_TDBIKO = Multi(this, "In_TDBIKO", {Field, 3345 + Dy, 4875, 780}, 120, Ime::Disabled);

    Block_Box(this, "Shape1", 1, {6120, 630 + Dy, 5985, 3540}, Tokuisaki_Box_Back, Tokuisaki_Box_Border);
    Block_Heading(this, 1, "ご注文主", {6120, 630 + Dy, 5985, 300}, Tokuisaki_Box_Heading);
    // Sits in the orderer block's heading strip at the top right; its click opens the history for
    // the code in In_CNCD.
    Crireki =
        Small_Button(this, "Crireki", No_Index, "履歴", "得意先の取引履歴を表示します", {11400, 660 + Dy, 660, 240});
    constexpr int Cap2 = 6210;
    constexpr int Field2 = 7140;
    Caption(this, "Label3", 0, "コ ー ド", {Cap2, 975 + Dy, 900, H});
    In_CNCD = Numeric(this, "In_CNCD", No_Index, {Field2, 975 + Dy, 1020, H}, 6);
    Caption(this, "Label3", 1, "T E L", {Cap2, 1335 + Dy, 900, H});
    Telephone_Row(this, 1335 + Dy, Field2, {&In_CNTEL1, &In_CNTEL2, &In_CNTEL3}, {{{"Label6", 0}, {"Label6", 1}}},
                  {"In_CNTEL1", "In_CNTEL2", "In_CNTEL3"});
    Caption(this, "Label3", 2, "〒", {Cap2, 1695 + Dy, 900, H});
    In_CNZIP = Text(this, "In_CNZIP", No_Index, {Field2, 1695 + Dy, 1200, H}, 8, Ime::Disabled);
    Caption(this, "Label3", 3, "住    所", {Cap2, 2055 + Dy, 900, H});
    In_CNADDR = Multi(this, "In_CNADDR", {Field2, 2055 + Dy, 4875, 600}, 120, Ime::Disabled);
    Caption(this, "Label3", 4, "氏　　名", {Cap2, 2700 + Dy, 900, H});
    In_CNNAME = Multi(this, "In_CNNAME", {Field2, 2700 + Dy, 4875, 600}, 120, Ime::Disabled);
    Caption(this, "Label3", 5, "回収方法", {Cap2, 3345 + Dy, 900, H});
    In_Kshoho = Text(this, "In_Kshoho", No_Index, {Field2, 3345 + Dy, 1770, H}, 20, Ime::Disabled);

    // Every field of both blocks is made display-only once all are built, including the telephone
    // parts that Telephone_Row created.
    for (pf::BoxControl* field : std::initializer_list<pf::BoxControl*>{
             In_Tdcd, In_TDTEL1, In_TDTEL2, In_TDTEL3, In_TDZIP, In_TDADDR, In_TDNAME, In_TDBIKO, In_CNCD, In_CNTEL1,
             In_CNTEL2, In_CNTEL3, In_CNZIP, In_CNADDR, In_CNNAME, In_Kshoho})
        Show_Only(field);
}

void Slip_Brows_View::build_goods_header() {
    constexpr int Y = 4350 + Dy;
    Caption(this, "Label4", 0, "品　　種", {60, Y, 900, H});
    In_HINSHU = Numeric(this, "In_HINSHU", No_Index, {990, Y, 450, H}, 3);
    In_HINSHUNM = Value_Box(this, "In_HINSHUNM", {1470, Y, 1530, H});
    Caption(this, "Label4", 1, "用　　途", {3090, Y, 900, H});
    In_YOTO = Numeric(this, "In_YOTO", No_Index, {4020, Y, 450, H}, 3);
    In_YOTONM = Value_Box(this, "In_YOTONM", {4500, Y, 1545, H});
    Caption(this, "Label4", 2, "品　　名", {60, Y + 420, 900, H});
    In_HINMEI = Text(this, "In_HINMEI", No_Index, {990, Y + 420, 5055, H}, 50, Ime::Disabled);
    Caption(this, "Label4", 3, "オーダNo", {60, Y + 840, 900, H});
    In_ONO = Text(this, "In_ONO", No_Index, {990, Y + 840, 1800, H}, 10, Ime::Disabled);
    Caption(this, "Label4", 4, "ﾒｯｾｰｼﾞ", {6120, Y, 900, H});
    In_FDBUN = Multi(this, "In_FDBUN", {7050, Y, 5055, 795}, 255, Ime::Disabled);
    In_FDBUN->Set_Font(pf::screen_font(QStringLiteral("ＭＳ 明朝"), 9));
    Caption(this, "Label4", 5, "備　　考", {6120, Y + 840, 900, H});
    // The notes caption is 720 high, spanning the three note rows of 240 each.
    Caption(this, "Label4", 6, "特記事項", {60, 8835, 900, 720});
    // The three notes share the name In_TOKI with indexes 0 to 2, stacked 240 twips apart and
    // filled from TOKI1 to TOKI3.
    for (int i = 0; i < 3; ++i) {
        InText* note = Text(this, "In_TOKI", i, {990, 8835 + 240 * i, 11115, 240}, 100, Ime::Disabled);
        note->Set_Font(pf::screen_font(QStringLiteral("ＭＳ 明朝"), 9));
        In_TOKI[static_cast<std::size_t>(i)] = note;
        Show_Only(note);
    }
    for (pf::BoxControl* field :
         std::initializer_list<pf::BoxControl*>{In_HINSHU, In_YOTO, In_HINMEI, In_ONO, In_FDBUN})
        Show_Only(field);
}

void Slip_Brows_View::build_button_bar() {
    // The black bar spans the full width from 9930, the side panel's bottom edge, to 10425, inside
    // the form's height of 10465.
    Frame1 = new QFrame(this);
    pf::name_control(Frame1, "Frame1");
    pf::set_geometry_twips(Frame1, 0, 9930, Width_Twips, 495);
    Frame1->setAutoFillBackground(true);
    pf::set_background(Frame1, pf::rgb(0, 0, 0));
    const QFont face = pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 9.75, true);
    const auto make = [&](std::string_view name, std::string_view caption, int left) {
        auto* button = new pf::PictureButton(qtext(caption), Frame1);
        pf::name_control(button, name);
        pf::set_geometry_twips(button, left, 60, 1365, 360);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::ClickFocus);
        button->setFont(face);
        // Present without an action until a view gives it one.
        button->setEnabled(false);
        return button;
    };
    // Only B3 (index 2) gets a caption and an action here; B1, B2, B4 and B5 stay blank and
    // disabled until a view sets them.
    const char* captions[] = {"", "", "納品書", "", ""};
    for (int i = 0; i < 5; ++i)
        B[static_cast<std::size_t>(i)] = make("B" + std::to_string(i + 1), captions[i], 30 + 1365 * i);
    B[2]->setEnabled(true);
    B[2]->setToolTip(QStringLiteral("納品書を印刷します"));
    // Print(0) prints the delivery slip.
    connect(B[2], &QPushButton::clicked, this, Guarded(B[2], [this] { Print(0); }));
    // EXIT stands apart at 13740, under the side panel's span, with the same size as the other
    // buttons.
    EXIT = make("EXIT", "閉じる", 13740);
    EXIT->setEnabled(true);
    EXIT->setToolTip(QStringLiteral("画面を閉じます"));
    connect(EXIT, &QPushButton::clicked, this, [this] { unload(); });
    connect(Crireki, &QPushButton::clicked, this, Guarded(Crireki, [this] { Crireki_Click(); }));
}

// ---- load -------------------------------------------------------------------

void Slip_Brows_View::Form_Load() {
    // The form stays disabled while the slip is read and filled, and is enabled again whatever the
    // outcome, a failed read included.
    setEnabled(false);
    set_window_twips(0, 0, Width_Twips, Height_Twips);
    // The key and flags are copied now, so Print and Show_Locks use this view's slip even if
    // Slip_Brows_Rec is later set for another.
    dno_ = Slip_Brows_Rec.DNO;
    archived_ = Slip_Brows_Rec.Archived;
    uchino_ = Slip_Brows_Rec.UCHINO;
    send_locked_ = Slip_Brows_Rec.Send_Locked;
    std::optional<Stored_Slip> slip;
    try {
        // A nonzero archived_ selects the archive database; zero selects the live data file.
        slip = Stored_Slip_Read_Plain(archived_ != 0 ? OldData_Db() : Data_Db(), dno_);
    } catch (const std::exception& e) {
        platform::log::write("slip_edit", std::string("slip view: ") + e.what());
        Message_Box_After_Transaction("伝票を読み込めませんでした。\r\n\r\n" + Error_Description(e, "slip_edit"),
                                      "売上照会", pf::MsgIcon::Exclamation);
    }
    // The order is fixed: the shared header first, then the view's goods, the lock captions, and
    // the view's extras.
    if (slip) {
        Fill_Header(*slip);
        Fill_Lines(*slip);
        Show_Locks(*slip);
        Fill_More(*slip);
    }
    setEnabled(true);
}

void Slip_Brows_View::Form_Activate() {
    // Each activation puts this view's caption back in the frame's title; nothing happens while no
    // frame is loaded.
    if (Main_Frame* frame = Main_Frame::Loaded()) frame->setWindowTitle(QString::fromUtf8(frame_caption_));
}

void Slip_Brows_View::Fill_Header(const Stored_Slip& s) {
    // Each stored value goes through its formatter; the names of KSHOHO, HINSHU and YOTO come from
    // their code masters through Brows_Name and are blank for a blank or unknown code.
    In_Dno->Set_Text(Stored_Plain_Text(s["DNO"]));
    In_Htdate->Set_Text(Stored_Long_Date(s["HTDATE"]));
    In_Httime->Set_Text(Stored_Name_Text(s["HTTIME"]));
    Show_Stored_Address(s, "TD", {In_Tdcd, {In_TDTEL1, In_TDTEL2, In_TDTEL3}, In_TDZIP, In_TDADDR, In_TDNAME});
    In_TDBIKO->Set_Text(Stored_Name_Text(s["TDBIKO"]));
    Show_Stored_Address(s, "CN", {In_CNCD, {In_CNTEL1, In_CNTEL2, In_CNTEL3}, In_CNZIP, In_CNADDR, In_CNNAME});
    In_Kshoho->Set_Text(Brows_Name("KSHOHO", s["KSHOHO"]));
    In_HINSHU->Set_Text(Stored_Plain_Text(s["HINSHU"]));
    In_HINSHUNM->setText(qstr(Brows_Name("HINSHU", s["HINSHU"])));
    In_YOTO->Set_Text(Stored_Plain_Text(s["YOTO"]));
    In_YOTONM->setText(qstr(Brows_Name("YOTO", s["YOTO"])));
    In_HINMEI->Set_Text(Stored_Name_Text(s["HINMEI"]));
    In_FDBUN->Set_Text(Stored_Name_Text(s["FDBUN"]));
    Remark->Set_Text(Stored_Name_Text(s["BIKO"]));
    In_TAX->Set_Text(Stored_Amount_0(s["TAX"]));
    In_TOTAL->Set_Text(Stored_Amount_0(s["TOTAL"]));
    In_TOKI[0]->Set_Text(Stored_Name_Text(s["TOKI1"]));
    In_TOKI[1]->Set_Text(Stored_Name_Text(s["TOKI2"]));
    In_TOKI[2]->Set_Text(Stored_Name_Text(s["TOKI3"]));
    In_ONO->Set_Text(Stored_Name_Text(s["ONO"]));
    L_JCDATE->setText(qstr(Stored_Short_Date(s["JCDATE"])));
    L_SKDATE->setText(qstr(Stored_Short_Date(s["SKDATE"])));
    L_KSDATE->setText(qstr(Stored_Short_Date(s["KSDATE"])));
}

void Slip_Brows_View::Show_Locks(const Stored_Slip& s) {
    // Only KSHOHO 1 can show the month or invoice captions, and only KSHOHO 0 the past-data
    // caption.
    const std::int64_t kshoho = To_Long(s["KSHOHO"]);
    // A credit slip delivered in a month the month-end close has closed.
    const std::optional<Date> delivered = Stored_Date(s["HTDATE"]);
    // Month strings compare as text, so a delivery in the month of System_Rec.GTDATE or earlier
    // shows the caption; a missing delivery date shows nothing.
    if (kshoho == 1 && delivered && month_of(*delivered) <= month_of(System_Rec.GTDATE)) o_Tukisime->show();
    // A positive SNO shows the invoiced caption, independently of the month caption, so both can
    // show at once.
    if (kshoho == 1 && To_Long(s["SNO"]) > 0) o_Seikyusumi->show();
    // The past-data caption needs archived_ to be exactly 1, not merely nonzero.
    if (kshoho == 0 && archived_ == 1) o_Kako->show();
}

// ---- buttons ----------------------------------------------------------------

void Slip_Brows_View::Print(int kind) {
    EXIT->setFocus();
    // Print_Slip takes its kind, source and slip number from Slip_Save_Rec, so all three are set
    // before the call; a non-empty returned string is the error shown above B3.
    Slip_Save_Rec.Print_Kind = kind;
    Slip_Save_Rec.Archived = archived_;
    Slip_Save_Rec.DNO = dno_;
    std::string error = Print_Slip();
    if (!error.empty()) Err_Dialog_Show(error, B[2], Place_Above_Left_Aligned);
}

void Slip_Brows_View::Crireki_Click() {
    // Codes below 1, zero included, open nothing.
    const std::int64_t code = To_Long(In_CNCD->Text());
    if (code >= 1) Tokuisaki_Ment_Open(code, 0);
}

}  // namespace orvane
