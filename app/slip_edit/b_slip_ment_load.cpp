// Slip_Load: the stored slip into the correction screen. The header fills
// the slip, destination, orderer and goods fields in a fixed order (the
// collection method's write changes the terms on the way, with the
// orderer's code already in place); then an own-shop slip fills its goods
// rows and lines, a relay slip its relay detail. Stored amounts are shown
// as stored: nothing is recomputed, and nothing is written.

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QScrollBar>
#include <cstdio>
#include <exception>
#include <optional>

#include "app/core/data/database_paths.h"
#include "app/core/messages/error_description.h"
#include "app/core/messages/messages_after_transaction.h"
#include "app/core/values/value_routines.h"
#include "app/slip_edit/b_slip_ment.h"
#include "app/slip_edit/slip_update.h"
#include "app/slip_edit/stored_address.h"
#include "app/slip_edit/stored_slip.h"
#include "app/slip_edit/stored_values.h"
#include "app/slip_entry/partner_shop_labels.h"
#include "app/slip_entry/relay_line_codes.h"
#include "platform/forms/picture_button.h"
#include "platform/log/log.h"

namespace orvane {

namespace {

QString qstr(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

bool B_Slip_Ment::Slip_Load() {
    Meisai_Reset(meisai_lines_);
    std::optional<Stored_Slip> slip;
    try {
        // The group first: a slip sent between the two reads then counts as
        // sent since it was shown, and a send asks before it goes again.
        shown_group_.clear();
        if (urkbn_ != 0) shown_group_ = Relay_Group_State(Data_Db(), send_dno_);
        // Likewise the slip: a correction made between the two reads counts
        // as made since it was shown, and the save refuses it.
        shown_slip_ = Slip_As_Shown_Read(Data_Db(), dno_);
        slip = Stored_Slip_Read(Data_Db(), dno_);
    } catch (const std::exception& e) {
        platform::log::write("slip_edit", std::string("Slip_Load: ") + e.what());
        Message_Box_After_Transaction("伝票を読み込めませんでした。\r\n\r\n" + Error_Description(e, "slip_edit"),
                                      "伝票修正", platform::forms::MsgIcon::Exclamation);
        return false;
    }
    if (!slip) {
        // Deleted at another station since the list showed it.
        Message_Box_After_Transaction(Slip_Vanished_Message, "伝票修正", platform::forms::MsgIcon::Exclamation);
        return false;
    }
    Load_Header(*slip);
    if (urkbn_ == 0) {
        Load_Own_Shop(*slip);
        P_Meisai->show();
    } else {
        Load_Relay(*slip);
        J_Meisai->show();
    }
    return true;
}

void B_Slip_Ment::Load_Header(const Stored_Slip& s) {
    L_DNO->setText(qstr(Stored_Plain_Text(s["DNO"])));
    const bool one_case = urkbn_ == 2;
    L_UCHINO->setVisible(one_case);
    In_UCHINO->setVisible(one_case);
    if (one_case) In_UCHINO->Set_Text(Stored_Name_Text(s["UCHINO"]));
    if (const std::optional<Date> d = Stored_Date(s["HTDATE"])) {
        char year[4];
        std::snprintf(year, sizeof year, "%02d", static_cast<int>(d->year()) % 100);
        In_HTDATE[0]->Set_Text(year);
        In_HTDATE[1]->Set_Text(std::to_string(unsigned(d->month())));
        In_HTDATE[2]->Set_Text(std::to_string(unsigned(d->day())));
    }
    In_HTTIME->Set_Text(Stored_Name_Text(s["HTTIME"]));
    Show_Stored_Address(s, "TD", {In_TDCD, {In_TDTEL1, In_TDTEL2, In_TDTEL3}, In_TDZIP, In_TDADDR, In_TDNAME});
    In_TDBIKO->Set_Text(Stored_Name_Text(s["TDBIKO"]));
    Show_Stored_Address(s, "CN", {In_CNCD, {In_CNTEL1, In_CNTEL2, In_CNTEL3}, In_CNZIP, In_CNADDR, In_CNNAME});
    // Fires Kshoho_Change: the shop's terms for a cash slip, the customer's
    // for a credit slip (written again below from the joined row).
    In_KSHOHO->Set_Text(Stored_Plain_Text(s["KSHOHO"]));
    L_KSHOHO->setText(qstr(Stored_Name_Text(s["KSHOHONM"])));
    if (To_Long(s["KSHOHO"]) == 1) {
        // A customer gone from the master gives no terms: the fields stay
        // empty and the check asks for them.
        In_SKHOHO->Set_Text(Stored_Plain_Text(s["SKHOHO"]));
        L_SKHOHO->setText(qstr(Stored_Name_Text(s["SKHOHONM"])));
        In_KZHOHO->Set_Text(Stored_Plain_Text(s["KZHOHO"]));
        L_KZHOHO->setText(qstr(Stored_Name_Text(s["KZHOHONM"])));
        In_SIME->Set_Text(Stored_Plain_Text(s["SIME"]));
        L_SIME->setText(qstr(Stored_Name_Text(s["SIMENM"])));
    }
    In_HINSHU->Set_Text(Stored_Plain_Text(s["HINSHU"]));
    L_HINSHU->setText(qstr(Stored_Name_Text(s["HINSHUNM"])));
    In_YOTO->Set_Text(Stored_Plain_Text(s["YOTO"]));
    L_YOTO->setText(qstr(Stored_Name_Text(s["YOTONM"])));
    In_HINMEI->Set_Text(Stored_Name_Text(s["HINMEI"]));
    In_ONO->Set_Text(Stored_Name_Text(s["ONO"]));
    In_FDBUN->Set_Text(Stored_Name_Text(s["FDBUN"]));
    In_TOKI[0]->Set_Text(Stored_Name_Text(s["TOKI1"]));
    In_TOKI[1]->Set_Text(Stored_Name_Text(s["TOKI2"]));
    In_TOKI[2]->Set_Text(Stored_Name_Text(s["TOKI3"]));
    L_JCDATE->setText(qstr(Stored_Short_Date(s["JCDATE"])));
    L_SSDATE->setText(qstr(Stored_Short_Date(s["SSDATE"])));
    L_KSDATE->setText(qstr(Stored_Short_Date(s["KSDATE"])));
}

void B_Slip_Ment::Load_Own_Shop(const Stored_Slip& s) {
    In_Biko->Set_Text(Stored_Name_Text(s["BIKO"]));
    In_SHOKEI->Set_Text(Stored_Amount_0(s["SHOKEI"]));
    In_TAX->Set_Text(Stored_Amount_0(s["TAX"]));
    In_TOTAL->Set_Text(Stored_Amount_0(s["TOTAL"]));

    for (std::size_t i = 0; i < s.lines.size(); ++i) {
        const Stored_Line& l = s.lines[i];
        if (i < static_cast<std::size_t>(Rows)) {
            In_SHCD[i]->Set_Text(Stored_Code_Text(l.SHCD));
            In_SHNAME[i]->Set_Text(Stored_Name_Text(l.SHNAME));
            In_SU[i]->Set_Text(Stored_Code_Text(l.SU));
            In_TANI[i]->Set_Text(Stored_Code_Text(l.TANI));
            L_TANI[i]->setText(qstr(Stored_Name_Text(l.TANINM)));
            In_TANKA[i]->Set_Text(Stored_Amount(l.TANKA));
            In_KIN[i]->Set_Text(Stored_Amount(l.KIN));
            In_KZKBN[i]->Set_Text(Stored_Plain_Text(l.KZKBN));
            L_KZKBN[i]->setText(qstr(Stored_Name_Text(l.KZKBNNM)));
        }
        Meisai_Extend_To(meisai_lines_, static_cast<std::int64_t>(i));
        Meisai_Rec& m = meisai_lines_[i];
        m.SHCD = Stored_Code_Text(l.SHCD);
        m.SHNAME = Stored_Name_Text(l.SHNAME);
        m.SU = To_Long(l.SU);
        m.TANI = Stored_Code_Text(l.TANI);
        m.TANINM = Stored_Name_Text(l.TANINM);
        m.TANKA = To_Currency(l.TANKA);
        m.KIN = To_Currency(l.KIN);
        m.KZKBN = Stored_Plain_Text(l.KZKBN);
        m.KZKBNNM = Stored_Name_Text(l.KZKBNNM);
    }
    const std::int64_t last = Meisai_Last(meisai_lines_);
    VScroll->setMaximum(last <= Rows - 1 ? 0 : static_cast<int>(last - (Rows - 1)));

    P_Meisai->show();
    J_Meisai->hide();
    In_JBiko->hide();
    const bool cash = To_Long(In_KSHOHO->Text()) == 0;
    for (QWidget* w : std::initializer_list<QWidget*>{C_SKHOHO, In_SKHOHO, L_SKHOHO, C_SIME, In_SIME, L_SIME})
        w->setVisible(!cash);
}

void B_Slip_Ment::Load_Relay(const Stored_Slip& s) {
    In_JBiko->Set_Text(Stored_Name_Text(s["BIKO"]));
    In_Youcd->Set_Text(Stored_Name_Text(s["YOUCD"]));
    Partner_Shop_Show({o_Younm, o_Youaddr, o_Youtel, o_Youfax}, Stored_Name_Text(s["YOUCD"]));
    In_JTAX->Set_Text(Stored_Amount(s["TAX"]));
    In_JTOTAL->Set_Text(Stored_Amount_0(s["TOTAL"]));

    for (const Stored_Line& l : s.lines) {
        if (To_Long(l.EDA) == Relay_Goods_Line) {
            In_JSU->Set_Text(Stored_Code_Text(l.SU));
            In_JTANI->Set_Text(Stored_Code_Text(l.TANI));
            L_JTANI->setText(qstr(Stored_Name_Text(l.TANINM)));
            // The relay goods field holds the line's amount with tax, not a
            // unit price.
            In_JTANKA->Set_Text(Stored_Amount(l.KIN));
        } else if (To_Long(l.SHCD) == Relay_Fee_Code) {
            In_JTESU->Set_Text(Stored_Amount(l.KIN));
        } else if (To_Long(l.SHCD) == Relay_Expenses_Code) {
            In_JSHOKEIHI->Set_Text(Stored_Amount(l.KIN));
        }
    }
    for (int r = 0; r < Rows; ++r) {
        In_KZKBN[static_cast<std::size_t>(r)]->Set_Text("");
        L_KZKBN[static_cast<std::size_t>(r)]->clear();
    }
    In_Biko->hide();
    L_BIKO->hide();
    In_Cdno->Set_Text(Stored_Name_Text(s["CDNO"]));
    In_Kaiji->Set_Text(Stored_Name_Text(s["KAIJI"]));
    // The box says what saving with it ticked does to the sent date.
    In_SSchk->setText(Stored_Date(s["SSDATE"]) ? QStringLiteral("未送信に戻す") : QStringLiteral("送信済にする"));
    if (!Is_Blank(L_SSDATE->text().toStdString())) B5->setEnabled(true);
}

}  // namespace orvane
