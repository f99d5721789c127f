#include "app/slip_entry/slip_insert.h"

#include <string>
#include <vector>

#include "app/core/accounting/money_range.h"
#include "app/core/accounting/numbering.h"
#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/error_description.h"
#include "app/core/records/slip_records.h"
#include "app/core/values/date_routines.h"
#include "app/core/values/value_routines.h"
#include "app/masters/todoke_load.h"
#include "app/masters/tokuisaki_balance.h"
#include "app/masters/tokuisaki_load.h"
#include "app/slip_entry/relay_line_codes.h"
#include "app/slip_entry/slip_check.h"
#include "app/slip_entry/slip_check_rules.h"
#include "app/slip_entry/slip_codes_present.h"
#include "app/slip_entry/slip_master_update.h"
#include "platform/forms/control_names.h"

namespace orvane {

namespace db = platform::db;

namespace {

std::string conv(const Slip_Fields& f, std::string_view name, int index = -1) { return Trim_Text(f.text(name, index)); }

// The destination code the slip refers to: the master's row written from the
// slip, or the typed code only when that destination exists.
std::int64_t todoke_code(const Slip_Fields& f) {
    if (Slip_Save_Rec.Todoke_Mode == 0 || Slip_Save_Rec.Todoke_Mode == 1) return Todoke_Save_From_Slip(f);
    const std::int64_t typed = To_Long(f.text("In_TDCD"));
    return typed != 0 && !Todoke_Is_Free(typed) ? typed : 0;
}

std::int64_t tokuisaki_code(const Slip_Fields& f) {
    if (Slip_Save_Rec.Tokuisaki_Mode == 0 || Slip_Save_Rec.Tokuisaki_Mode == 1) return Tokuisaki_Save_From_Slip(f);
    const std::int64_t typed = To_Long(f.text("In_CNCD"));
    return typed != 0 && !Tokuisaki_Is_Free(typed) ? typed : 0;
}

struct Line_Row {
    std::int64_t eda, shcd;
    std::string shname;
    std::int64_t su, tani;
    db::Value tanka;  // Null leaves the column's default
    std::int64_t kin, kzkbn;
};

void insert_line(db::Database& data, std::int64_t dno, const Line_Row& l) {
    data.execute(
        "INSERT INTO T_URIAGES (DNO, EDA, SHCD, SHNAME, SU, TANI, TANKA, KIN, KZKBN) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {dno, l.eda, l.shcd, l.shname, l.su, l.tani, l.tanka, l.kin, l.kzkbn});
}

// Own-shop lines: every line with a name or an amount, numbered from 1 with
// no gaps for the lines left out.
void insert_own_shop_lines(db::Database& data, std::int64_t dno, const Meisai_Array& lines) {
    std::int64_t eda = 0;
    for (const Meisai_Rec& m : lines) {
        if (Trim_Text(m.SHNAME).empty() && m.KIN == 0) continue;
        const std::string kzkbn = Trim_Text(m.KZKBN);
        insert_line(data, dno,
                    {++eda, To_Long(m.SHCD), Trim_Text(m.SHNAME), m.SU, To_Long(m.TANI), m.TANKA, m.KIN,
                     kzkbn.empty() ? 1 : To_Long(kzkbn)});
    }
}

// Relay lines: the goods (1), the fee (2) and the expenses (3), each at its
// fixed number; a blank fee or expenses field leaves its line out.
void insert_relay_lines(db::Database& data, std::int64_t dno, const Slip_Fields& f) {
    insert_line(data, dno,
                {1, 0, conv(f, "In_HINMEI"), To_Currency(f.text("In_JSU")), To_Long(f.text("In_JTANI")), db::Null{},
                 To_Currency(f.text("In_JKIN")), 0});
    if (!Is_Blank(f.text("In_JTESU"))) {
        const Currency fee = To_Currency(f.text("In_JTESU"));
        insert_line(data, dno, {2, Relay_Fee_Code, Relay_Fee_Name, 1, 0, fee, fee, 0});
    }
    if (!Is_Blank(f.text("In_JSHOKEIHI"))) {
        const Currency expenses = To_Currency(f.text("In_JSHOKEIHI"));
        insert_line(data, dno, {3, Relay_Expenses_Code, Relay_Expenses_Name, 1, 0, expenses, expenses, 1});
    }
}

struct Amounts {
    Currency shokei = 0, kzgaku = 0, tax = 0, total = 0;
};

db::Value date_value(const std::optional<Date>& d) { return d ? db::Value(Date_Db_Text(*d)) : db::Value(db::Null{}); }

// The amounts a slip of `kind` stores from its fields.
std::vector<std::string_view> stored_amounts(std::int64_t kind) {
    if (kind == 0) return {"In_SHOKEI", "In_TAX", "In_TOTAL"};
    if (kind == 1 || kind == 2) return {"In_JSHOKEI", "In_JTAX", "In_JTOTAL", "In_JKIN", "In_JTESU", "In_JSHOKEIHI"};
    return {};
}

// What the checks refuse is not stored even when they were passed by: an
// amount beyond the money range, and a delivery date that Date_Make would
// make into another day. A day that is not a number stores no date.
void refuse_unstorable(const Slip_Fields& f, const Meisai_Array& lines) {
    const std::int64_t kind = static_cast<std::int16_t>(To_Long(f.text("In_DENKBN")));
    for (std::string_view field : stored_amounts(kind))
        if (!Money_Of(f.text(field)))
            throw Slip_Refused(std::string(Money_Range_Message) + " (" + std::string(field) + ")");
    if (kind == 0)
        for (const Meisai_Rec& m : lines)
            if (!Money_In_Range(m.TANKA) || !Money_In_Range(m.KIN))
                throw Slip_Refused(std::string(Money_Range_Message) + " (" + m.SHNAME + ")");
    if (!Date_Make(f.text("In_HTDATE", 0), f.text("In_HTDATE", 1), f.text("In_HTDATE", 2))) return;
    if (const std::optional<std::string> error = Delivery_Date_Error(f)) throw Slip_Refused(*error);
}

std::int64_t insert_slip(db::Database& data, const Slip_Fields& f, const Meisai_Array& lines, std::int64_t& customer) {
    const std::int64_t kind = static_cast<std::int16_t>(To_Long(f.text("In_DENKBN")));
    const std::int64_t dno = Dno_Next(data);
    const std::int64_t tdcd = todoke_code(f);
    customer = tokuisaki_code(f);

    Amounts a;
    std::int64_t uchino = dno;
    db::Value youcd = db::Null{};
    if (kind == 0) {
        a = {To_Currency(f.text("In_SHOKEI")), 0, To_Currency(f.text("In_TAX")), To_Currency(f.text("In_TOTAL"))};
        insert_own_shop_lines(data, dno, lines);
    } else if (kind == 1 || kind == 2) {
        const Currency shokei = To_Currency(f.text("In_JSHOKEI"));
        a = {shokei, shokei, To_Currency(f.text("In_JTAX")), To_Currency(f.text("In_JTOTAL"))};
        // A child of a one-case group carries its parent's number.
        if (kind == 2 && !Is_Blank(f.text("In_UCHINO"))) uchino = To_Long(f.text("In_UCHINO"));
        youcd = conv(f, "In_Youcd");
        insert_relay_lines(data, dno, f);
    }

    const Date today = Today();
    const std::vector<db::Value> values = {
        dno,
        uchino,
        dno,
        static_cast<std::int64_t>(static_cast<int>(today.year())),
        kind,
        tdcd,
        conv(f, "In_TDNAME"),
        conv(f, "In_TDZIP"),
        conv(f, "In_TDADDR"),
        conv(f, "In_TDTEL1"),
        conv(f, "In_TDTEL2"),
        conv(f, "In_TDTEL3"),
        conv(f, "In_TDBIKO"),
        customer,
        conv(f, "In_CNNAME"),
        conv(f, "In_CNZIP"),
        conv(f, "In_CNADDR"),
        conv(f, "In_CNTEL1"),
        conv(f, "In_CNTEL2"),
        conv(f, "In_CNTEL3"),
        To_Long(f.text("In_KSHOHO")),
        To_Long(f.text("In_HINSHU")),
        To_Long(f.text("In_YOTO")),
        conv(f, "In_HINMEI"),
        a.shokei,
        a.kzgaku,
        a.tax,
        a.total,
        youcd,
        Date_Db_Text(today),
        date_value(Date_Make(f.text("In_HTDATE", 0), f.text("In_HTDATE", 1), f.text("In_HTDATE", 2))),
        conv(f, "In_HTTIME"),
        conv(f, "In_ONO"),
        conv(f, "In_FDBUN"),
        conv(f, "In_BIKO"),
        conv(f, "In_TOKI", 0),
        conv(f, "In_TOKI", 1),
        conv(f, "In_TOKI", 2)};
    data.execute(
        "INSERT INTO T_URIAGE (DNO, UCHINO, SORT1, NEN, URKBN, TDCD, TDNAME, TDZIP, TDADDR, TDTEL1, "
        "TDTEL2, TDTEL3, TDBIKO, CNCD, CNNAME, CNZIP, CNADDR, CNTEL1, CNTEL2, CNTEL3, KSHOHO, HINSHU, "
        "YOTO, HINMEI, SHOKEI, KZGAKU, TAX, TOTAL, YOUCD, JCDATE, HTDATE, HTTIME, ONO, FDBUN, BIKO, "
        "TOKI1, TOKI2, TOKI3) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?)",
        values);
    return dno;
}

}  // namespace

std::int64_t Slip_Insert(const Slip_Fields& fields, const Meisai_Array& lines, const Slip_Masters_Checked* checked) {
    refuse_unstorable(fields, lines);
    db::Database& data = Data_Db();
    db::Transaction tx = data.begin(db::TxMode::Immediate);
    // The screen checked the closed month as this terminal last loaded it;
    // another terminal's month-end close since then counts too.
    if (Credit_Slip_In_Closed_Month(fields, Closed_Month_Now(data))) throw Slip_Refused(Closed_Month_Message);
    // The codes the check found (only a checked save has them to compare).
    if (checked) {
        Slip_Masters_Refuse_Changed(data, *checked);
        Slip_Codes_Refuse_Gone(fields, lines, To_Long(fields.text("In_DENKBN")), "登録");
    }
    std::int64_t customer = 0;
    const std::int64_t dno = insert_slip(data, fields, lines, customer);
    // The balance is recomputed inside the same transaction, so it always
    // counts the slip just stored.
    if (customer != 0) Tokuisaki_Zan_Update(customer);
    tx.commit();
    return dno;
}

std::int64_t B_Slip_Main_Update(const QWidget* form, const Meisai_Array& lines, const Slip_Masters_Checked* checked) {
    Hourglass(-1);
    std::int64_t dno = 0;
    try {
        dno = Slip_Insert(Slip_Fields::From_Form(form), lines, checked);
    } catch (const Slip_Refused& e) {
        // Nothing stored: the slip stays on the screen to be put right.
        Hourglass(0);
        std::string message = e.what();
        Err_Dialog_Show(message, platform::forms::find_control(form, "B1"), Place_Above_Left_Aligned);
        return 0;
    } catch (...) {
        // Another terminal's lock: the slip stays on the screen to be saved again.
        if (Data_Busy_Told("B_Slip_Main_Update")) return 0;
        Fatal_Error("B_Slip_Main_Update");
    }
    Hourglass(0);
    return dno;
}

}  // namespace orvane
