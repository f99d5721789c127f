/*
 * Writes a corrected slip back into DATA.mdb or deletes it, each in one immediate transaction that
 * first refuses any change the screen did not see. Slip_Update checks amounts and the date before
 * the transaction, then replaces every goods line, resolves the destination and customer codes,
 * rewrites the header and recomputes the balances of the new and the former customer.
 * B_Slip_Ment_Update is the screen's entry: it reads the fields, turns a refusal into a dialog and
 * refreshes the slip list after success. Slip_Delete removes lines and header together; the list
 * refresh is a hook set by Set_Slip_List_Refresh.
 */
#include "app/slip_edit/slip_update.h"

#include <QWidget>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/core/accounting/money_range.h"
#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/error_description.h"
#include "app/core/records/slip_records.h"
#include "app/core/values/date_routines.h"
#include "app/core/values/value_routines.h"
#include "app/masters/todoke_load.h"
#include "app/masters/tokuisaki_balance.h"
#include "app/masters/tokuisaki_load.h"
#include "app/slip_edit/stored_values.h"
#include "app/slip_entry/relay_line_codes.h"
#include "app/slip_entry/slip_check_rules.h"
#include "app/slip_entry/slip_codes_present.h"
#include "app/slip_entry/slip_master_update.h"
#include "platform/forms/control_names.h"
#include "platform/forms/control_text.h"

namespace orvane {

namespace db = platform::db;

namespace {

// A control's text as stored: trimmed, "" when blank.
std::string conv(const Slip_Fields& f, std::string_view name, int index = -1) { return Trim_Text(f.text(name, index)); }

Currency amount(const Slip_Fields& f, std::string_view name) { return To_Currency(f.text(name)); }

// Kind 0 is own shop; every other kind is a relay slip, and write_header lets only kind 2 take a
// typed UCHINO.
bool is_relay(int kind) { return kind != 0; }

// What the checks refuse is not stored even when they were passed by: an
// amount beyond the money range, and a delivery date that is no real day.
void refuse_unstorable(const Slip_Fields& f, const Meisai_Array& lines, int kind) {
    // The field's name goes into the message, so a refusal names which amount was out of range.
    const std::vector<std::string_view> amounts =
        is_relay(kind) ? std::vector<std::string_view>{"In_JTANKA", "In_JTESU", "In_JSHOKEIHI", "In_JTAX", "In_JTOTAL"}
                       : std::vector<std::string_view>{"In_SHOKEI", "In_TAX", "In_TOTAL"};
    for (std::string_view field : amounts)
        if (!Money_Of(f.text(field)))
            throw Slip_Refused(std::string(Money_Range_Message) + " (" + std::string(field) + ")");
    if (is_relay(kind) && !Money_In_Range(amount(f, "In_JTANKA") + amount(f, "In_JTESU")))
        throw Slip_Refused(std::string(Money_Range_Message) + " (In_JTANKA + In_JTESU)");
    if (!is_relay(kind))
        for (const Meisai_Rec& m : lines)
            if (!Money_In_Range(m.TANKA) || !Money_In_Range(m.KIN))
                throw Slip_Refused(std::string(Money_Range_Message) + " (" + m.SHNAME + ")");
    if (Date_Check(f.text("In_HTDATE", 0), f.text("In_HTDATE", 1), f.text("In_HTDATE", 2)) != 1)
        throw Slip_Refused("日付がｴﾗｰです。");
}

void insert_line(db::Database& data, std::int64_t dno, std::int64_t eda, std::int64_t shcd, const std::string& shname,
                 std::int64_t su, std::int64_t tani, Currency tanka, Currency kin, std::int64_t kzkbn) {
    data.execute(
        "INSERT INTO T_URIAGES (DNO, EDA, SHCD, SHNAME, SU, TANI, TANKA, KIN, KZKBN) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {dno, eda, shcd, shname, su, tani, tanka, kin, kzkbn});
}

// Every line with an amount or a name, numbered from 1 without gaps for the
// lines left out.
void write_own_shop_lines(db::Database& data, std::int64_t dno, const Meisai_Array& lines) {
    // Example: lines A, an empty one (KIN 0, no name) and C are stored as EDA 1 and 2. A blank
    // KZKBN is stored as 1.
    std::int64_t eda = 0;
    for (const Meisai_Rec& m : lines) {
        if (m.KIN == 0 && Is_Blank(m.SHNAME)) continue;
        const std::string kzkbn = Trim_Text(m.KZKBN);
        insert_line(data, dno, ++eda, To_Long(m.SHCD), Trim_Text(m.SHNAME), m.SU, To_Long(m.TANI), m.TANKA, m.KIN,
                    kzkbn.empty() ? 1 : To_Long(kzkbn));
    }
}

// The goods line always, the fee and expenses lines at their own numbers
// when they are not 0.
void write_relay_lines(db::Database& data, std::int64_t dno, const Slip_Fields& f) {
    // The goods line has product code 0 and the goods amount as both price and amount; only the
    // expenses line carries KZKBN 1.
    const Currency goods = amount(f, "In_JTANKA"), fee = amount(f, "In_JTESU"), expenses = amount(f, "In_JSHOKEIHI");
    insert_line(data, dno, Relay_Goods_Line, 0, conv(f, "In_HINMEI"), To_Long(f.text("In_JSU")),
                To_Long(f.text("In_JTANI")), goods, goods, 0);
    if (fee != 0) insert_line(data, dno, Relay_Fee_Line, Relay_Fee_Code, Relay_Fee_Name, 1, 0, fee, fee, 0);
    if (expenses != 0)
        insert_line(data, dno, Relay_Expenses_Line, Relay_Expenses_Code, Relay_Expenses_Name, 1, 0, expenses, expenses,
                    1);
}

// The destination code the slip refers to: the master written from the
// slip, or, when the master is not to be touched, the typed code only while
// that destination exists.
std::int64_t todoke_code(const Slip_Fields& f) {
    // Mode 2 means the typed texts differ from what is stored, so the master is left alone and the
    // code is kept only while its destination exists, else 0.
    if (Slip_Save_Rec.Todoke_Mode != 2) return Todoke_Save_From_Slip(f);
    const std::int64_t typed = To_Long(f.text("In_TDCD"));
    return Todoke_Is_Free(typed) ? 0 : typed;
}

std::int64_t tokuisaki_code(const Slip_Fields& f) {
    if (Slip_Save_Rec.Tokuisaki_Mode != 2) return Tokuisaki_Save_From_Slip(f);
    const std::int64_t typed = To_Long(f.text("In_CNCD"));
    return Tokuisaki_Is_Free(typed) ? 0 : typed;
}

// No date is stored as NULL.
db::Value date_value(const std::optional<Date>& d) { return d ? db::Value(Date_Db_Text(*d)) : db::Value(db::Null{}); }

struct Stored_State {
    std::int64_t customer = 0;  // CNCD before the update
    Relay_Slip_State relay;     // CDNO and SSDATE before the update
    bool sent() const { return Relay_Slip_Sent(relay); }
};

// The header row as it is now, inside the transaction; none when it has gone.
std::optional<Stored_State> stored_now(db::Database& data, std::int64_t dno) {
    // The first row for dno; the relay state keeps CDNO and SSDATE as the raw column values for
    // comparison.
    for (const db::Row& row : data.query("SELECT CNCD, CDNO, SSDATE FROM T_URIAGE WHERE DNO = ?", {dno}))
        return Stored_State{row.integer("CNCD"), {dno, row.value("CDNO"), row.value("SSDATE")}};
    return std::nullopt;
}

// The header row as it is before the update; refused when it has gone.
Stored_State stored_before(db::Database& data, std::int64_t dno) {
    if (std::optional<Stored_State> stored = stored_now(data, dno)) return *stored;
    throw Slip_Refused(Slip_Vanished_Message);
}

// The tick switches the state the screen showed; another state stored
// since is not switched blindly.
void refuse_changed_sent_state(const Slip_Fields& f, const Stored_State& before,
                               const std::optional<Relay_Slip_State>& shown) {
    // Only a ticked box with a shown state is compared; with the box unticked SSDATE is not
    // written, so a changed sent state does not stop the correction.
    if (f.text("In_SSchk") != "1" || !shown || Relay_Same_State(*shown, before.relay)) return;
    throw Slip_Refused(Slip_Sent_State_Changed_Message(Stored_Short_Date(From_Db(before.relay.ssdate))));
}

void write_header(db::Database& data, const Slip_Fields& f, std::int64_t dno, int kind, const Stored_State& before,
                  std::int64_t tdcd, std::int64_t cncd) {
    const bool relay = is_relay(kind);
    // A relay slip's SHOKEI is goods plus fee; the expenses appear only as their own line.
    const Currency shokei = relay ? amount(f, "In_JTANKA") + amount(f, "In_JTESU") : amount(f, "In_SHOKEI");
    const Currency tax = amount(f, relay ? "In_JTAX" : "In_TAX");
    const Currency total = amount(f, relay ? "In_JTOTAL" : "In_TOTAL");
    const std::optional<Date> htdate =
        Date_Make(f.text("In_HTDATE", 0), f.text("In_HTDATE", 1), f.text("In_HTDATE", 2));
    const Date today = Today();
    std::int64_t uchino = dno;
    // Only kind 2 may point UCHINO at another slip; every other slip refers to itself.
    if (kind == 2 && !conv(f, "In_UCHINO").empty()) uchino = To_Long(f.text("In_UCHINO"));

    std::vector<std::pair<const char*, db::Value>> columns = {
        {"URKBN", std::int64_t{kind}},
        {"TDCD", tdcd},
        {"TDNAME", conv(f, "In_TDNAME")},
        {"TDZIP", conv(f, "In_TDZIP")},
        {"TDADDR", conv(f, "In_TDADDR")},
        {"TDTEL1", conv(f, "In_TDTEL1")},
        {"TDTEL2", conv(f, "In_TDTEL2")},
        {"TDTEL3", conv(f, "In_TDTEL3")},
        {"TDBIKO", conv(f, "In_TDBIKO")},
        {"CNCD", cncd},
        {"CNNAME", conv(f, "In_CNNAME")},
        {"CNZIP", conv(f, "In_CNZIP")},
        {"CNADDR", conv(f, "In_CNADDR")},
        {"CNTEL1", conv(f, "In_CNTEL1")},
        {"CNTEL2", conv(f, "In_CNTEL2")},
        {"CNTEL3", conv(f, "In_CNTEL3")},
        {"KSHOHO", To_Long(f.text("In_KSHOHO"))},
        {"HINSHU", To_Long(f.text("In_HINSHU"))},
        {"YOTO", To_Long(f.text("In_YOTO"))},
        {"HINMEI", conv(f, "In_HINMEI")},
        {"SHOKEI", shokei},
        {"KZGAKU", std::int64_t{0}},
        {"TAX", tax},
        {"TOTAL", total},
        {"HTDATE", date_value(htdate)},
    };
    // A delivery still to come is not delivered; a past one keeps its flag.
    if (htdate && *htdate > today) columns.emplace_back("HTFLG", std::int64_t{0});
    columns.insert(columns.end(), {{"HTTIME", conv(f, "In_HTTIME")},
                                   {"KSDATE", Date_Db_Text(today)},
                                   {"ONO", conv(f, "In_ONO")},
                                   {"FDBUN", conv(f, "In_FDBUN")},
                                   {"BIKO", conv(f, relay ? "In_JBiko" : "In_Biko")},
                                   {"YOUCD", relay ? conv(f, "In_Youcd") : std::string()},
                                   {"TOKI1", conv(f, "In_TOKI", 0)},
                                   {"TOKI2", conv(f, "In_TOKI", 1)},
                                   {"TOKI3", conv(f, "In_TOKI", 2)},
                                   {"UCHINO", uchino}});
    // The ticked box turns a sent slip into an unsent one and the other way.
    if (f.text("In_SSchk") == "1") {
        // Example: a slip with a send date is reset to NULL, an unsent one gets today; with the
        // box unticked SSDATE keeps its stored value.
        db::Value ssdate = db::Null{};
        if (!before.sent()) ssdate = Date_Db_Text(today);
        columns.emplace_back("SSDATE", std::move(ssdate));
    }

    // Columns and values come from one list, so each ? lines up with its value; DNO is bound last
    // for the WHERE.
    std::string sql = "UPDATE T_URIAGE SET ";
    std::vector<db::Value> values;
    for (const auto& [column, value] : columns) {
        if (!values.empty()) sql += ", ";
        sql.append(column).append(" = ?");
        values.push_back(value);
    }
    sql += " WHERE DNO = ?";
    values.emplace_back(dno);
    data.execute(sql, values);
}

// The first line of the messages of a sent state changed since shown.
std::string sent_state_changed(const std::string& sent_now) {
    // An empty send date is shown as unsent.
    return "この伝票の送信状態は、画面に表示した後に他の端末または画面で変わりました（送信日: " +
           (sent_now.empty() ? std::string("未送信") : sent_now) + "）。\n";
}

// A function-local static, empty until Set_Slip_List_Refresh fills it.
std::function<void()>& list_refresh() {
    static std::function<void()> refresh;
    return refresh;
}

}  // namespace

std::string Slip_Sent_State_Changed_Message(const std::string& sent_now) {
    return sent_state_changed(sent_now) +
           "送信状態の切り替えも訂正も行っていません。\n"
           "切り替えずに訂正するにはチェックを外してもう一度登録し、切り替えるには画面を開き直してください。";
}

std::string Slip_Delete_Sent_State_Changed_Message(const std::string& sent_now) {
    return sent_state_changed(sent_now) + "削除していません。画面を開き直して確かめてから削除してください。";
}

Relay_Slip_State Slip_Update(const Slip_Fields& fields, const Meisai_Array& lines,
                             const std::optional<Relay_Slip_State>& shown, Slip_As_Shown* as_shown,
                             const Slip_Masters_Checked* checked) {
    const std::int64_t dno = Slip_Save_Rec.DNO;
    const int kind = Slip_Save_Rec.URKBN;
    // Checked before the transaction is begun, so a slip refused here never opens one.
    refuse_unstorable(fields, lines, kind);

    db::Database& data = Data_Db();
    db::Transaction tx = data.begin(db::TxMode::Immediate);
    // Every refusal below is thrown before the lines are deleted, so a refused correction has
    // written nothing.
    if (as_shown) Slip_Refuse_Changed_Since(data, dno, *as_shown, Slip_Corrected_Since_Message, Slip_Vanished_Message);
    const Stored_State before = stored_before(data, dno);
    refuse_changed_sent_state(fields, before, shown);
    // The closed month is read inside the transaction, so a close committed after the list showed
    // the slip is still caught.
    if (Credit_Slip_In_Closed_Month(fields, Closed_Month_Now(data))) throw Slip_Refused(Closed_Month_Message);
    if (checked) {
        Slip_Masters_Refuse_Changed(data, *checked, "訂正");
        Slip_Codes_Refuse_Gone(fields, lines, kind, "訂正");
    }
    // All lines are removed and written anew, so a line dropped on the screen leaves no row
    // behind.
    data.execute("DELETE FROM T_URIAGES WHERE DNO = ?", {dno});
    if (is_relay(kind))
        write_relay_lines(data, dno, fields);
    else
        write_own_shop_lines(data, dno, lines);
    const std::int64_t tdcd = todoke_code(fields);
    const std::int64_t cncd = tokuisaki_code(fields);
    write_header(data, fields, dno, kind, before, tdcd, cncd);
    // Both balances, inside the transaction: a slip moved from one customer
    // to another leaves neither balance counting it wrongly.
    if (cncd != 0) Tokuisaki_Zan_Update(cncd);
    // Example: moving a slip from customer 7 to 9 updates 9, then 7; moving it to no customer (0)
    // updates only 7.
    if (before.customer != 0 && before.customer != cncd) Tokuisaki_Zan_Update(before.customer);
    // Read back after the header is written, so the returned state holds the SSDATE the tick just
    // stored.
    const Relay_Slip_State after = stored_before(data, dno).relay;
    std::optional<Slip_As_Shown> now;
    if (as_shown) now = Slip_As_Shown_Read(data, dno);
    tx.commit();
    // The caller's snapshot changes only after the commit, so a failed commit leaves the old one
    // in place.
    if (now) *as_shown = std::move(*now);
    return after;
}

bool B_Slip_Ment_Update(QWidget* form, const Meisai_Array& lines, Relay_Slip_State* relay, Slip_As_Shown* as_shown,
                        const Slip_Masters_Checked* checked) {
    Hourglass(-1);
    try {
        Slip_Fields fields = Slip_Fields::From_Form(form);
        // The tick box is read from its checked property and turned into "1" or "0", the text
        // every sent-state rule compares.
        if (const QWidget* box = platform::forms::find_control(form, "In_SSchk"))
            fields.set("In_SSchk", box->property("checked").toBool() ? "1" : "0");
        const Relay_Slip_State after = Slip_Update(
            fields, lines, relay ? std::optional<Relay_Slip_State>(*relay) : std::nullopt, as_shown, checked);
        // The screen's own switch is part of what it now shows; a change
        // another terminal made stays unseen.
        if (relay && fields.text("In_SSchk") == "1") *relay = after;
    } catch (const Slip_Refused& e) {
        Hourglass(0);
        std::string message = e.what();
        // A refusal is shown beside button B1 and the save reports false, leaving the screen open
        // for another try.
        Err_Dialog_Show(message, platform::forms::find_control(form, "B1"), Place_Above_Left_Aligned);
        return false;
    } catch (...) {
        // A busy database is told and the save reported as failed; any other failure goes to
        // Fatal_Error.
        if (Data_Busy_Told("B_Slip_Ment_Update")) return false;
        Fatal_Error("B_Slip_Ment_Update");
    }
    // The list is refreshed only after a save that went through.
    Slip_List_Refresh();
    Hourglass(0);
    return true;
}

std::int64_t Slip_Delete(std::int64_t dno, const std::optional<Relay_Slip_State>& shown,
                         const Slip_As_Shown* as_shown) {
    db::Database& data = Data_Db();
    db::Transaction tx = data.begin(db::TxMode::Immediate);
    if (as_shown)
        Slip_Refuse_Changed_Since(data, dno, *as_shown, Slip_Delete_Corrected_Since_Message,
                                  Slip_Deleted_Since_Message);
    const std::optional<Stored_State> before = stored_now(data, dno);
    // A slip already gone is not refused: 0 is returned, as for a slip without a customer.
    if (!before) return 0;
    // Unlike the correction, any difference from the shown sent state refuses a delete.
    if (shown && !Relay_Same_State(*shown, before->relay))
        throw Slip_Refused(Slip_Delete_Sent_State_Changed_Message(Stored_Short_Date(From_Db(before->relay.ssdate))));
    const std::int64_t customer = before->customer;
    // The lines go before the header, both in the same transaction.
    data.execute("DELETE FROM T_URIAGES WHERE DNO = ?", {dno});
    data.execute("DELETE FROM T_URIAGE WHERE DNO = ?", {dno});
    if (customer != 0) Tokuisaki_Zan_Update(customer);
    tx.commit();
    // The former customer's code, 0 when the slip had none, so the caller knows whose balance
    // changed.
    return customer;
}

void Set_Slip_List_Refresh(std::function<void()> refresh) { list_refresh() = std::move(refresh); }

void Slip_List_Refresh() {
    // Does nothing while no hook is installed.
    if (list_refresh()) list_refresh()();
}

}  // namespace orvane
