/*
 * Reads and writes the code masters of DATA.mdb. kTables maps each Code_Master value to its table
 * and columns, and every SQL string is built from it. Writes open an immediate transaction and
 * compare the row with the Shown_Rows snapshot the screen took, so another terminal's change
 * refuses the write before anything is written. Deletes also attach the archive so that usage can
 * be checked within the same transaction.
 */
#include "app/settings/code_masters.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "app/core/data/attached_archive.h"
#include "app/core/data/database_paths.h"
#include "app/core/messages/changed_since.h"
#include "app/core/values/value_routines.h"
#include "app/settings/code_in_use.h"
#include "app/settings/settings_refused.h"
#include "platform/db/database.h"

namespace orvane {

namespace db = platform::db;

namespace {

// Table and column names come only from this table, never from input.
constexpr Code_Master_Table kTables[] = {
    {"M_HINSHU", "HINSHU", "HINSHUNM", true}, {"M_YOTO", "YOTO", "YOTONM", true},
    {"M_TANI", "TANI", "TANINM", true},       {"M_SIME", "SIME", "BIKO", false},
    {"M_SHOHIN", "SHCD", "SHNAME", false},    {"M_NYHOHO", "NYHOHO", "NYHOHONM", false},
};

// A master whose rows are a code and a name.
const Code_Master_Table& named_code_table(Code_Master master) {
    // Closing days and products have more columns than a code and a name, so the functions for
    // plain code rows refuse them.
    if (master == Code_Master::Sime || master == Code_Master::Shohin)
        throw std::invalid_argument("not a master of codes and names");
    return Code_Master_Table_Of(master);
}

std::string trimmed_text(const db::Row& row, const char* column) {
    // Null reads as "".
    return Value_Text(Null_Conv(From_Db(row.value(column)), std::string()));
}

std::optional<std::int64_t> optional_number(const db::Row& row, const char* column) {
    if (row.is_null(column)) return std::nullopt;
    return To_Long(From_Db(row.value(column)));
}

// The columns of the entry row: the name, and a product's unit, price and
// tax class.
std::string shown_sql(Code_Master master) {
    const Code_Master_Table& t = Code_Master_Table_Of(master);
    // For kinds, for example: "SELECT HINSHUNM FROM M_HINSHU WHERE HINSHU = ?". The same text is
    // used when the snapshot is taken and when it is compared, through Shown_Rows.
    const std::string columns = master == Code_Master::Shohin ? "SHNAME, TANI, TANKA, KZKBN" : t.name;
    return "SELECT " + columns + " FROM " + t.table + " WHERE " + t.code + " = ?";
}

void refuse_changed_since(db::Database& d, const Shown_Rows* shown, bool deleting) {
    // No snapshot means the screen showed no row (a new code), so there is nothing to compare.
    if (!shown) return;
    const Rows_Since since = shown->Since(d);
    if (since != Rows_Since::Same) throw Settings_Refused(Code_Master_Changed_Message(since, deleting));
}

// A code the product refers to that is no longer in its master: nothing is
// registered that names a unit or tax class no one has.
void refuse_gone(db::Database& d, const char* sql, std::int64_t code, const char* what) {
    // A row found means the referenced code still exists; none refuses the register before the
    // insert.
    if (d.scalar(sql, {code})) return;
    throw Settings_Refused(Code_Changed_Since_Message(what, std::to_string(code), "登録", "削除", "選び直して"));
}

}  // namespace

Shown_Rows Code_Master_As_Shown_Read(Code_Master master, std::int64_t code) {
    return Shown_Rows::Read(Data_Db(), shown_sql(master), std::vector<db::Value>(1, db::Value(code)));
}

std::string Code_Master_Changed_Message(Rows_Since since, bool deleting) {
    // Gone gives 削除, Added gives 登録, and anything else 変更. A delete that finds the row already
    // gone gets the plainer Deleted_Since_Message.
    const char* what = since == Rows_Since::Gone ? "削除" : since == Rows_Since::Added ? "登録" : "変更";
    if (deleting && since == Rows_Since::Gone) return Deleted_Since_Message("このｺｰﾄﾞ");
    return Changed_Since_Message("このｺｰﾄﾞ", deleting ? "削除" : "登録", what, "選び直して");
}

const Code_Master_Table& Code_Master_Table_Of(Code_Master master) {
    const auto index = static_cast<std::size_t>(master);
    // An enum value past the table's end throws instead of reading outside kTables.
    if (index >= std::size(kTables)) throw std::invalid_argument("no such code master");
    return kTables[index];
}

std::string Code_Master_List_Sql(Code_Master master) {
    const Code_Master_Table& t = named_code_table(master);
    const std::string table = t.table;
    // For kinds: "SELECT M_HINSHU.HINSHU AS CD, M_HINSHU.HINSHUNM AS NAME, M_HINSHU.JFLG FROM
    // M_HINSHU ORDER BY M_HINSHU.HINSHU"; closing days and products are refused by
    // named_code_table.
    return "SELECT " + table + "." + t.code + " AS CD, " + table + "." + t.name + " AS NAME" +
           (t.relay_flag ? ", " + table + ".JFLG" : std::string()) + " FROM " + table + " ORDER BY " + table + "." +
           t.code;
}

std::string Shohin_List_Sql() {
    // Left joins keep a product whose unit or tax class has no row; its names read as Null.
    return "SELECT M_SHOHIN.*, M_KZKBN.KZKBNNM, M_TANI.TANINM FROM M_SHOHIN "
           "LEFT JOIN M_KZKBN ON M_SHOHIN.KZKBN = M_KZKBN.KZKBN "
           "LEFT JOIN M_TANI ON M_SHOHIN.TANI = M_TANI.TANI ORDER BY M_SHOHIN.SHCD";
}

std::optional<Code_Row> Code_Master_Find(Code_Master master, std::int64_t code) {
    const Code_Master_Table& t = named_code_table(master);
    auto rows = Data_Db().query(std::string("SELECT * FROM ") + t.table + " WHERE " + t.code + " = ?", {code});
    if (!rows.next()) return std::nullopt;
    Code_Row found{trimmed_text(rows.row(), t.name)};
    // JFLG is read only where the table has it; elsewhere relay stays false.
    found.relay = t.relay_flag && rows.row().integer("JFLG") != 0;
    return found;
}

void Code_Master_Register(Code_Master master, std::int64_t code, const std::string& name, const Shown_Rows* shown) {
    const Code_Master_Table& t = named_code_table(master);
    db::Database& d = Data_Db();
    // Immediate: the comparison below and the insert run under one write lock, so no other
    // terminal can write between them.
    db::Transaction tx = d.begin(db::TxMode::Immediate);
    refuse_changed_since(d, shown, false);
    // One statement inserts a new code or renames an existing one. JFLG is not in the column list,
    // so an existing row keeps its flag.
    d.execute(std::string("INSERT INTO ") + t.table + " (" + t.code + ", " + t.name + ") VALUES (?, ?) " +
                  "ON CONFLICT (" + t.code + ") DO UPDATE SET " + t.name + " = excluded." + t.name,
              {code, name});
    tx.commit();
}

void Code_Master_Delete(Code_Master master, std::int64_t code, const Shown_Rows* shown, bool use_accepted) {
    // Products may be deleted here, so this uses Code_Master_Table_Of rather than
    // named_code_table.
    if (master == Code_Master::Sime) throw std::invalid_argument("closing days are not deleted here");
    const Code_Master_Table& t = Code_Master_Table_Of(master);
    db::Database& d = Data_Db();
    // Declared before the transaction, so it is attached before the transaction begins and
    // detached only after the transaction has been destroyed.
    Attached_Archive archive(d);
    db::Transaction tx = d.begin(db::TxMode::Immediate);
    refuse_changed_since(d, shown, true);
    // Put to use by another terminal since the screen looked: the clerk was
    // not asked about it.
    if (!use_accepted)
        if (const std::optional<std::string> used_by = Code_In_Use_Attached(d, master, code))
            throw Settings_Refused("このｺｰﾄﾞは" + *used_by + "で使用されるようになりました。\r\n削除していません。");
    // A code with no row deletes nothing and still commits.
    d.execute(std::string("DELETE FROM ") + t.table + " WHERE " + t.code + " = ?", {code});
    tx.commit();
}

std::optional<Shohin_Row> Shohin_Find(std::int64_t code) {
    auto rows = Data_Db().query("SELECT * FROM M_SHOHIN WHERE SHCD = ?", {code});
    if (!rows.next()) return std::nullopt;
    const db::Row& r = rows.row();
    return Shohin_Row{trimmed_text(r, "SHNAME"), optional_number(r, "TANI"), optional_number(r, "TANKA"),
                      optional_number(r, "KZKBN")};
}

void Shohin_Register(std::int64_t code, const std::string& name, std::int64_t tani, std::int64_t tanka,
                     std::int64_t kzkbn, const Shown_Rows* shown) {
    db::Database& d = Data_Db();
    db::Transaction tx = d.begin(db::TxMode::Immediate);
    // Each refusal throws before the insert, and the transaction is not committed.
    refuse_changed_since(d, shown, false);
    // The lists offered the unit and tax class as they were when the screen
    // filled them; another terminal may have deleted one since.
    refuse_gone(d, "SELECT 1 FROM M_TANI WHERE TANI = ?", tani, "単位");
    refuse_gone(d, "SELECT 1 FROM M_KZKBN WHERE KZKBN = ?", kzkbn, "課税区分");
    d.execute(
        "INSERT INTO M_SHOHIN (SHCD, SHNAME, TANI, TANKA, KZKBN) VALUES (?, ?, ?, ?, ?) "
        "ON CONFLICT (SHCD) DO UPDATE SET SHNAME = excluded.SHNAME, TANI = excluded.TANI, "
        "TANKA = excluded.TANKA, KZKBN = excluded.KZKBN",
        {code, name, tani, tanka, kzkbn});
    tx.commit();
}

void Sime_Check_Set(std::int64_t sime, bool offered) {
    // CHECK is quoted because it is an SQL keyword. True is stored as -1 and False as 0. This runs
    // as a single update, with no snapshot compared.
    Data_Db().execute(R"(UPDATE M_SIME SET "CHECK" = ? WHERE SIME = ?)", {std::int64_t{offered ? -1 : 0}, sime});
}

}  // namespace orvane
