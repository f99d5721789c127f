#include "app/slip_edit/b_slip_brows_jftd.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/ignore_failure.h"
#include "app/core/records/relay_records.h"
#include "app/core/values/value_routines.h"
#include "app/slip_edit/relay_inquiry.h"
#include "app/slip_edit/stored_slip.h"
#include "app/slip_edit/stored_values.h"
#include "app/slip_entry/partner_shop_labels.h"
#include "app/slip_entry/relay_line_codes.h"
#include "app/slip_entry/slip_controls.h"
#include "app/slip_entry/slip_services.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_names.h"
#include "platform/forms/fonts.h"
#include "platform/forms/picture_button.h"

namespace orvane {

namespace pf = platform::forms;
using namespace slip_controls;

namespace {

constexpr int H = 315;

QString qstr(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

B_Slip_Brows_JFTD::B_Slip_Brows_JFTD() : Slip_Brows_View("B_Slip_Brows_JFTD", " 売上詳細（Ｊ注文）", "In_Biko") {
    setWindowTitle(QStringLiteral(" 売上照会"));
    build_relay_detail();
    o_Ikenatukai = Lock_Caption("o_Ikenatukai", 3, "１件扱いです");

    B[0]->setText(QStringLiteral("送信"));
    B[0]->setToolTip(QStringLiteral("WEBｼｽﾃﾑ宛にCSVﾃﾞｰﾀを出力します"));
    B[0]->setEnabled(true);
    B[3]->setText(QStringLiteral("発注書"));
    B[3]->setToolTip(QStringLiteral("JFTD発注書を印刷します"));
    B[3]->setEnabled(true);
    B[4]->setText(QStringLiteral("照会"));
    B[4]->setToolTip(QStringLiteral("JFTDの受注照会を表示します"));
    B[4]->setEnabled(true);
    // The base's print of the delivery slip goes through this view's, which
    // holds the other buttons while it prints.
    disconnect(B[2], &QPushButton::clicked, this, nullptr);
    connect(B[0], &QPushButton::clicked, this, Guarded(B[0], [this] { B1_Click(); }));
    connect(B[2], &QPushButton::clicked, this, Guarded(B[2], [this] { Print_Click(0); }));
    connect(B[3], &QPushButton::clicked, this, Guarded(B[3], [this] { Print_Click(1); }));
    connect(B[4], &QPushButton::clicked, this, Guarded(B[4], [this] { B5_Click(); }));
}

void B_Slip_Brows_JFTD::build_relay_detail() {
    J_Meisai = Detail_Frame(this, "J_Meisai", {30, Detail_Top, 12120, Detail_Height});

    constexpr int Cap = 120;
    constexpr int Field = 1185;
    Caption(J_Meisai, "Label7", 0, "数　　量", {Cap, 120, 1035, H});
    In_SU = Numeric(J_Meisai, "In_SU", No_Index, {Field, 120, 855, H}, 4);
    L_TANI = Value_Box(J_Meisai, "L_TANI", {2070, 120, 900, H});
    Caption(J_Meisai, "Label7", 1, "税込金額", {Cap, 480, 1035, H});
    In_KIN = Numeric(J_Meisai, "In_KIN", No_Index, {Field, 480, 1545, H}, 14);
    Caption(J_Meisai, "Label7", 2, "手 数 料", {Cap, 840, 1035, H});
    In_JTesu = Numeric(J_Meisai, "In_JTesu", No_Index, {Field, 840, 1545, H}, 14);
    Caption(J_Meisai, "Label7", 3, "諸 経 費", {Cap, 1200, 1035, H});
    In_Shokeihi = Numeric(J_Meisai, "In_Shokeihi", No_Index, {Field, 1200, 1545, H}, 14);
    Caption(J_Meisai, "Label7", 4, "合　　計", {2820, 840, 1050, H});
    In_Gokei = Numeric(J_Meisai, "In_Gokei", No_Index, {3900, 840, 1545, H}, 14);
    Caption(J_Meisai, "Label7", 5, "(内消費税)", {2820, 1200, 1050, H});
    In_TAX = Numeric(J_Meisai, "In_TAX", No_Index, {3900, 1200, 1545, H}, 14);
    Caption(J_Meisai, "Label7", 6, "総　　額", {Cap, 1560, 1035, H});
    In_TOTAL = Numeric(J_Meisai, "In_TOTAL", No_Index, {Field, 1560, 1545, H}, 14);
    L_UCHINO = Caption(J_Meisai, "L_UCHINO", No_Index, "親伝票番号", {Cap, 1965, 1035, H});
    In_UCHINO = Numeric(J_Meisai, "In_UCHINO", No_Index, {Field, 1965, 1545, H}, 12);
    In_UCHINO->Set_Alignment(0);

    constexpr int Shop_Cap = 6000;
    constexpr int Shop_Field = 7680;
    Caption(J_Meisai, "Label7", 7, "相 手 店", {Shop_Cap, 120, 900, H});
    In_Youcd = Text(J_Meisai, "In_Youcd", No_Index, {6930, 120, 1200, H}, 8, Ime::Disabled);
    o_Younm = Value_Box(J_Meisai, "o_Younm", {8160, 120, 3825, H});
    Caption(J_Meisai, "Label7", 8, "住所", {Shop_Cap, 480, 900, H});
    o_Youaddr = Value_Box(J_Meisai, "o_Youaddr", {6930, 480, 5055, 435});
    o_Youaddr->setWordWrap(true);
    Caption(J_Meisai, "Label7", 9, "TEL", {Shop_Cap, 960, 900, H});
    o_Youtel = Value_Box(J_Meisai, "o_Youtel", {6930, 960, 1995, H});
    Caption(J_Meisai, "Label7", 10, "FAX", {9000, 960, 600, H});
    o_Youfax = Value_Box(J_Meisai, "o_Youfax", {9630, 960, 2355, H});
    Caption(J_Meisai, "Label7", 11, "統合基幹伝票番号", {Shop_Cap, 1320, 1650, H});
    In_Cdno = Text(J_Meisai, "In_Cdno", No_Index, {Shop_Field, 1320, 2100, H}, 20, Ime::Disabled);
    Caption(J_Meisai, "Label7", 12, "統合基幹開示ｷｰ", {Shop_Cap, 1680, 1650, H});
    In_Kaiji = Text(J_Meisai, "In_Kaiji", No_Index, {Shop_Field, 1680, 2100, H}, 20, Ime::Disabled);
    Caption(J_Meisai, "Label7", 13, "送　信　日", {Shop_Cap, 2040, 1650, H});
    L_SSDATE = Value_Box(J_Meisai, "L_SSDATE", {Shop_Field, 2040, 1050, H});

    for (pf::BoxControl* field : std::initializer_list<pf::BoxControl*>{
             In_SU, In_KIN, In_JTesu, In_Shokeihi, In_Gokei, In_TAX, In_TOTAL, In_UCHINO, In_Youcd, In_Cdno, In_Kaiji})
        Show_Only(field);
}

void B_Slip_Brows_JFTD::Fill_Lines(const Stored_Slip& s) {
    In_Gokei->Set_Text(Stored_Amount_0(s["SHOKEI"]));
    for (const Stored_Line& l : s.lines) {
        switch (To_Long(l.EDA)) {
        case Relay_Goods_Line:
            In_SU->Set_Text(Stored_Code_Text(l.SU));
            L_TANI->setText(qstr(Brows_Name("TANI", l.TANI)));
            In_KIN->Set_Text(Stored_Amount(l.KIN));
            break;
        case Relay_Fee_Line: In_JTesu->Set_Text(Stored_Amount(l.KIN)); break;
        case Relay_Expenses_Line: In_Shokeihi->Set_Text(Stored_Amount(l.KIN)); break;
        default: break;  // other lines are not part of a relay slip's view
        }
    }
}

void B_Slip_Brows_JFTD::Fill_More(const Stored_Slip& s) {
    // What a send from the view holds its slips to. A slip of the archive
    // is never sent; one that cannot be read counts as shown unsent, so a
    // send asks before it sends it again.
    if (archived_ == 0) Ignore_Failure([this] { shown_group_ = Relay_Group_State(Data_Db(), group()); });
    In_Youcd->Set_Text(Stored_Name_Text(s["YOUCD"]));
    Partner_Shop_Show({o_Younm, o_Youaddr, o_Youtel, o_Youfax}, Stored_Name_Text(s["YOUCD"]));
    In_Cdno->Set_Text(Stored_Name_Text(s["CDNO"]));
    In_Kaiji->Set_Text(Stored_Name_Text(s["KAIJI"]));
    L_SSDATE->setText(qstr(Stored_Short_Date(s["SSDATE"])));
    if (To_Long(s["URKBN"]) == 2) {
        // The group's parent hides its own number; a child shows its parent.
        if (To_Long(s["UCHINO"]) == To_Long(s["DNO"])) {
            L_UCHINO->hide();
            In_UCHINO->hide();
        } else {
            In_UCHINO->Set_Text(Stored_Plain_Text(s["UCHINO"]));
        }
        o_Ikenatukai->show();
    }
    if (send_locked_ == -1) B[0]->setEnabled(false);
}

// ---- buttons ----------------------------------------------------------------

void B_Slip_Brows_JFTD::B_Slip_Brows_JFTD_SetButtons(bool on) {
    for (int i = 0; i < 4; ++i)
        if (i != 1) B[static_cast<std::size_t>(i)]->setEnabled(on);
    // The send stays locked when the view was opened without the upload
    // screen, also after a print.
    if (on && send_locked_ == -1) B[0]->setEnabled(false);
}

void B_Slip_Brows_JFTD::Print_Click(int kind) {
    B_Slip_Brows_JFTD_SetButtons(false);
    Print(kind);
    B_Slip_Brows_JFTD_SetButtons(true);
}

// The group: the parent's number, or the slip's own.
std::int64_t B_Slip_Brows_JFTD::group() const { return uchino_ != 0 ? uchino_ : dno_; }

void B_Slip_Brows_JFTD::B1_Click() {
    // "送信済ですが宜しいですか？" is asked from the slips as the send finds
    // them, not from the label read when the view opened: a slip sent since
    // is named, and the answer covers the state it was given for.
    Relay_Send(group(), B[0], Relay_Send_Shown{shown_group_});
}

void B_Slip_Brows_JFTD::B5_Click() {
    Browser_Rec_Clear();
    Browser_Rec.Mode = 4;
    Browser_Rec.Order_No = To_Long(In_Dno->Text());
    Relay_Inquiry_Show(B[4]);
}

}  // namespace orvane
