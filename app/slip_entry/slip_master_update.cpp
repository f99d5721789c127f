/*
 * Writes the destination and customer masters from a slip's field snapshot and returns the code
 * the row ends up under. A typed code is used as it stands; 0 takes a new one, for destinations
 * one above the master's highest and for customers from Tokuisaki_Next_Code. A missing row is
 * inserted with only its key, and then the same UPDATE fills name, address and telephones for a
 * new row and an existing one alike. Each call joins the caller's open transaction, as in
 * Slip_Insert, or otherwise runs in its own immediate transaction. The QWidget overloads take the
 * snapshot from the form first.
 */
#include "app/slip_entry/slip_master_update.h"

#include <optional>
#include <string>

#include "app/core/data/database_paths.h"
#include "app/core/values/value_routines.h"
#include "app/masters/tokuisaki_new_code.h"
#include "app/slip_entry/slip_insert.h"

namespace orvane {

namespace db = platform::db;

namespace {

std::string conv(const Slip_Fields& f, std::string_view name) { return Trim_Text(f.text(name)); }

// Inside an open transaction the work simply joins it, so its writes stand or fall with the
// caller's. Otherwise a throw from the work skips the commit.
template <class Work>
std::int64_t in_transaction(Work work) {
    db::Database& data = Data_Db();
    if (data.in_transaction()) return work(data);
    db::Transaction tx = data.begin(db::TxMode::Immediate);
    const std::int64_t code = work(data);
    tx.commit();
    return code;
}

// The typed code, or one more than the highest in the master.
std::int64_t code_or_next(db::Database& data, std::int64_t typed, std::string_view max_sql) {
    // 0 means no code was typed. A MAX that is not an integer, as on an empty master, counts as 0,
    // so the first code is 1; a highest code of 41 gives 42.
    if (typed != 0) return typed;
    const std::optional<db::Value> max = data.scalar(max_sql);
    const std::int64_t highest = max && std::holds_alternative<std::int64_t>(*max) ? std::get<std::int64_t>(*max) : 0;
    return highest + 1;
}

// True when the query gives any row at all.
bool row_exists(db::Database& data, std::string_view sql, std::int64_t code) {
    return data.scalar(sql, {code}).has_value();
}

}  // namespace

std::int64_t Todoke_Save_From_Slip(const Slip_Fields& f) {
    return in_transaction([&f](db::Database& data) {
        const std::int64_t code = code_or_next(data, To_Long(f.text("In_TDCD")), "SELECT MAX(TDCD) FROM M_TODOKE");
        if (!row_exists(data, "SELECT 1 FROM M_TODOKE WHERE TDCD = ?", code))
            data.execute("INSERT INTO M_TODOKE (TDCD) VALUES (?)", {code});
        data.execute(
            "UPDATE M_TODOKE SET TDNAME = ?, TDZIP = ?, TDADDR = ?, TDTEL1 = ?, TDTEL2 = ?, TDTEL3 = ?, TDBIKO = ? "
            "WHERE TDCD = ?",
            {conv(f, "In_TDNAME"), conv(f, "In_TDZIP"), conv(f, "In_TDADDR"), conv(f, "In_TDTEL1"),
             conv(f, "In_TDTEL2"), conv(f, "In_TDTEL3"), conv(f, "In_TDBIKO"), code});
        return code;
    });
}

std::int64_t Tokuisaki_Save_From_Slip(const Slip_Fields& f) {
    return in_transaction([&f](db::Database& data) {
        // Both an empty and a zero typed code read as 0 and ask for a new number.
        const bool new_number = To_Long(f.text("In_CNCD")) == 0;
        const std::int64_t code = new_number ? Tokuisaki_Next_Code() : To_Long(f.text("In_CNCD"));
        // A new row starts with the default layout pattern (1); an existing
        // customer keeps the pattern chosen for it in the customer master.
        if (!row_exists(data, "SELECT 1 FROM M_TOKUISAKI WHERE TSCD = ?", code)) {
            // A typed code whose former customer left rows would hand them
            // to the new one.
            if (!new_number && Tokuisaki_Code_Has_Rows(code)) throw Slip_Refused(Tokuisaki_Code_Has_Rows_Message(code));
            data.execute("INSERT INTO M_TOKUISAKI (TSCD, PTNNO) VALUES (?, 1)", {code});
        }
        data.execute(
            "UPDATE M_TOKUISAKI SET TSNAME = ?, TSZIP = ?, TSADDR = ?, TSTEL1 = ?, TSTEL2 = ?, TSTEL3 = ? "
            "WHERE TSCD = ?",
            {conv(f, "In_CNNAME"), conv(f, "In_CNZIP"), conv(f, "In_CNADDR"), conv(f, "In_CNTEL1"),
             conv(f, "In_CNTEL2"), conv(f, "In_CNTEL3"), code});
        // Terms are written only for a newly numbered customer; an existing customer's terms in
        // the master are left as they are. SKHOHO, KZHOHO and SIME are written only when KSHOHO is
        // 1.
        if (new_number) {
            const std::int64_t kshoho = To_Long(f.text("In_KSHOHO"));
            data.execute("UPDATE M_TOKUISAKI SET KSHOHO = ? WHERE TSCD = ?", {kshoho, code});
            if (kshoho == 1)
                data.execute(
                    "UPDATE M_TOKUISAKI SET SKHOHO = ?, KZHOHO = ?, SIME = ? WHERE TSCD = ?",
                    {To_Long(f.text("In_SKHOHO")), To_Long(f.text("In_KZHOHO")), To_Long(f.text("In_SIME")), code});
        }
        return code;
    });
}

// Snapshots the form's fields, then saves as above.
std::int64_t Todoke_Save_From_Slip(const QWidget* form) { return Todoke_Save_From_Slip(Slip_Fields::From_Form(form)); }

std::int64_t Tokuisaki_Save_From_Slip(const QWidget* form) {
    return Tokuisaki_Save_From_Slip(Slip_Fields::From_Form(form));
}

}  // namespace orvane
