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

#include "app/core/database_paths.h"
#include "app/core/messages_after_transaction.h"
#include "app/core/value_routines.h"
#include "app/slip_edit/b_slip_ment.h"
#include "app/slip_edit/slip_update.h"
#include "app/slip_edit/stored_slip.h"
#include "app/slip_entry/partner_shop_labels.h"
#include "app/slip_entry/relay_line_codes.h"
#include "platform/forms/picture_button.h"
#include "platform/log/log.h"

namespace orvane {

namespace {

// The conversions of the load: a name text is trimmed ("" for Null or
// blank); a code text is "" for 0; a plain text keeps 0 as "0".
std::string name_text(const Value& v) { return Value_Text(Null_Conv(v, std::string())); }
std::string code_text(const Value& v) { return Num_Text(v); }
std::string plain_text(const Value& v) { return Value_Text(v); }
// "#,##0" and "#,###": 0 shows as "0" and as "" respectively.
std::string amount_0(const Value& v) {
    const Currency a = To_Currency(v);
    return a == 0 ? "0" : Kingaku_Format(a);
}
std::string amount(const Value& v) { return Kingaku_Format(To_Currency(v)); }

std::optional<Date> date_of(const Value& v) {
    if (const auto* text = std::get_if<std::string>(&v)) return Date_From_Db_Text(*text);
    return std::nullopt;
}

// "yy/mm/dd", "" when there is no date.
std::string short_date(const Value& v) {
    const std::optional<Date> d = date_of(v);
    if (!d) return {};
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02u/%02u", static_cast<int>(d->year()) % 100, unsigned(d->month()),
                  unsigned(d->day()));
    return text;
}

QString qstr(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

bool B_Slip_Ment::Slip_Load() {
    Meisai_Reset(meisai_lines_);
    std::optional<Stored_Slip> slip;
    try {
        slip = Stored_Slip_Read(Data_Db(), dno_);
    } catch (const std::exception& e) {
        platform::log::write("slip_edit", std::string("Slip_Load: ") + e.what());
        Message_Box_After_Transaction("伝票を読み込めませんでした。\r\n\r\n" + std::string(e.what()), "伝票修正",
                                      platform::forms::MsgIcon::Exclamation);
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
    L_DNO->setText(qstr(plain_text(s["DNO"])));
    const bool one_case = urkbn_ == 2;
    L_UCHINO->setVisible(one_case);
    In_UCHINO->setVisible(one_case);
    if (one_case) In_UCHINO->Set_Text(name_text(s["UCHINO"]));
    if (const std::optional<Date> d = date_of(s["HTDATE"])) {
        char year[4];
        std::snprintf(year, sizeof year, "%02d", static_cast<int>(d->year()) % 100);
        In_HTDATE[0]->Set_Text(year);
        In_HTDATE[1]->Set_Text(std::to_string(unsigned(d->month())));
        In_HTDATE[2]->Set_Text(std::to_string(unsigned(d->day())));
    }
    In_HTTIME->Set_Text(name_text(s["HTTIME"]));
    In_TDCD->Set_Text(code_text(s["TDCD"]));
    In_TDTEL1->Set_Text(name_text(s["TDTEL1"]));
    In_TDTEL2->Set_Text(name_text(s["TDTEL2"]));
    In_TDTEL3->Set_Text(name_text(s["TDTEL3"]));
    In_TDZIP->Set_Text(name_text(s["TDZIP"]));
    In_TDADDR->Set_Text(name_text(s["TDADDR"]));
    In_TDNAME->Set_Text(name_text(s["TDNAME"]));
    In_TDBIKO->Set_Text(name_text(s["TDBIKO"]));
    In_CNCD->Set_Text(code_text(s["CNCD"]));
    In_CNTEL1->Set_Text(name_text(s["CNTEL1"]));
    In_CNTEL2->Set_Text(name_text(s["CNTEL2"]));
    In_CNTEL3->Set_Text(name_text(s["CNTEL3"]));
    In_CNZIP->Set_Text(name_text(s["CNZIP"]));
    In_CNADDR->Set_Text(name_text(s["CNADDR"]));
    In_CNNAME->Set_Text(name_text(s["CNNAME"]));
    // Fires Kshoho_Change: the shop's terms for a cash slip, the customer's
    // for a credit slip (written again below from the joined row).
    In_KSHOHO->Set_Text(plain_text(s["KSHOHO"]));
    L_KSHOHO->setText(qstr(name_text(s["KSHOHONM"])));
    if (To_Long(s["KSHOHO"]) == 1) {
        // A customer gone from the master gives no terms: the fields stay
        // empty and the check asks for them.
        In_SKHOHO->Set_Text(plain_text(s["SKHOHO"]));
        L_SKHOHO->setText(qstr(name_text(s["SKHOHONM"])));
        In_KZHOHO->Set_Text(plain_text(s["KZHOHO"]));
        L_KZHOHO->setText(qstr(name_text(s["KZHOHONM"])));
        In_SIME->Set_Text(plain_text(s["SIME"]));
        L_SIME->setText(qstr(name_text(s["SIMENM"])));
    }
    In_HINSHU->Set_Text(plain_text(s["HINSHU"]));
    L_HINSHU->setText(qstr(name_text(s["HINSHUNM"])));
    In_YOTO->Set_Text(plain_text(s["YOTO"]));
    L_YOTO->setText(qstr(name_text(s["YOTONM"])));
    In_HINMEI->Set_Text(name_text(s["HINMEI"]));
    In_ONO->Set_Text(name_text(s["ONO"]));
    In_FDBUN->Set_Text(name_text(s["FDBUN"]));
    In_TOKI[0]->Set_Text(name_text(s["TOKI1"]));
    In_TOKI[1]->Set_Text(name_text(s["TOKI2"]));
    In_TOKI[2]->Set_Text(name_text(s["TOKI3"]));
    L_JCDATE->setText(qstr(short_date(s["JCDATE"])));
    L_SSDATE->setText(qstr(short_date(s["SSDATE"])));
    L_KSDATE->setText(qstr(short_date(s["KSDATE"])));
}

void B_Slip_Ment::Load_Own_Shop(const Stored_Slip& s) {
    In_Biko->Set_Text(name_text(s["BIKO"]));
    In_SHOKEI->Set_Text(amount_0(s["SHOKEI"]));
    In_TAX->Set_Text(amount_0(s["TAX"]));
    In_TOTAL->Set_Text(amount_0(s["TOTAL"]));

    for (std::size_t i = 0; i < s.lines.size(); ++i) {
        const Stored_Line& l = s.lines[i];
        if (i < static_cast<std::size_t>(Rows)) {
            In_SHCD[i]->Set_Text(code_text(l.SHCD));
            In_SHNAME[i]->Set_Text(name_text(l.SHNAME));
            In_SU[i]->Set_Text(code_text(l.SU));
            In_TANI[i]->Set_Text(code_text(l.TANI));
            L_TANI[i]->setText(qstr(name_text(l.TANINM)));
            In_TANKA[i]->Set_Text(amount(l.TANKA));
            In_KIN[i]->Set_Text(amount(l.KIN));
            In_KZKBN[i]->Set_Text(plain_text(l.KZKBN));
            L_KZKBN[i]->setText(qstr(name_text(l.KZKBNNM)));
        }
        Meisai_Extend_To(meisai_lines_, static_cast<std::int64_t>(i));
        Meisai_Rec& m = meisai_lines_[i];
        m.SHCD = code_text(l.SHCD);
        m.SHNAME = name_text(l.SHNAME);
        m.SU = To_Long(l.SU);
        m.TANI = code_text(l.TANI);
        m.TANINM = name_text(l.TANINM);
        m.TANKA = To_Currency(l.TANKA);
        m.KIN = To_Currency(l.KIN);
        m.KZKBN = plain_text(l.KZKBN);
        m.KZKBNNM = name_text(l.KZKBNNM);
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
    In_JBiko->Set_Text(name_text(s["BIKO"]));
    In_Youcd->Set_Text(name_text(s["YOUCD"]));
    Partner_Shop_Show({o_Younm, o_Youaddr, o_Youtel, o_Youfax}, name_text(s["YOUCD"]));
    In_JTAX->Set_Text(amount(s["TAX"]));
    In_JTOTAL->Set_Text(amount_0(s["TOTAL"]));

    for (const Stored_Line& l : s.lines) {
        if (To_Long(l.EDA) == Relay_Goods_Line) {
            In_JSU->Set_Text(code_text(l.SU));
            In_JTANI->Set_Text(code_text(l.TANI));
            L_JTANI->setText(qstr(name_text(l.TANINM)));
            // The relay goods field holds the line's amount with tax, not a
            // unit price.
            In_JTANKA->Set_Text(amount(l.KIN));
        } else if (To_Long(l.SHCD) == Relay_Fee_Code) {
            In_JTESU->Set_Text(amount(l.KIN));
        } else if (To_Long(l.SHCD) == Relay_Expenses_Code) {
            In_JSHOKEIHI->Set_Text(amount(l.KIN));
        }
    }
    for (int r = 0; r < Rows; ++r) {
        In_KZKBN[static_cast<std::size_t>(r)]->Set_Text("");
        L_KZKBN[static_cast<std::size_t>(r)]->clear();
    }
    In_Biko->hide();
    L_BIKO->hide();
    In_Cdno->Set_Text(name_text(s["CDNO"]));
    In_Kaiji->Set_Text(name_text(s["KAIJI"]));
    // The box says what saving with it ticked does to the sent date.
    In_SSchk->setText(date_of(s["SSDATE"]) ? QStringLiteral("未送信に戻す") : QStringLiteral("送信済にする"));
    if (!Is_Blank(L_SSDATE->text().toStdString())) B5->setEnabled(true);
}

}  // namespace orvane
