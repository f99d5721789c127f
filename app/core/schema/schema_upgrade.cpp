#include "app/core/schema/schema_upgrade.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "app/core/schema/default_rows.h"
#include "app/core/schema/schema_tables.h"
#include "platform/db/database.h"

namespace orvane::schema {

namespace {

using platform::db::Database;
using platform::db::TxMode;

// Appends a column the table lacks; true when it was added. A missing table
// fails on the ALTER with a DbError naming it.
bool add_column_if_missing(Database& db, const Table& table, std::string_view name) {
    if (db.has_column(table.name, name)) return false;
    db.execute(add_column_sql(table, column_of(table, name)));
    return true;
}

// The columns later versions added, each table's in the order they are
// appended; CDNO and KAIJI are looked for each on its own.
constexpr Later_Column kSlipLater[] = {{"T_URIAGE", "SORT1"}, {"T_URIAGE", "CDNO"}, {"T_URIAGE", "KAIJI"}};

constexpr Later_Column kDataLater[] = {
    {"M_SYSTEM", "INITKZKBN"},
    {"M_SYSTEM", "AUTOCHECK"},
    {"M_TOKUISAKI", "INITZANFLG"},
    {"M_TOKUISAKI", "PTNNO"},
    {"M_TOKUISAKI", "COMMENT"},
    {"M_TOKUISAKI", "KSITE"},
    // Filled where INITZANFLG is new (upgrade_customers).
    {"M_TOKUISAKI", "INITZANKYU"},
    {"T_URIAGE", "SORT1"},
    {"T_URIAGE", "CDNO"},
    {"T_URIAGE", "KAIJI"},
    {"M_SHOHIN", "PRTFLG"},
    {"J_HACHU_MIKAKUNIN", "STARTED"},
    {"J_HACHU_MIKAKUNIN", "TAG"},
    {"J_HACHU_MIKAKUNIN", "ENDED"},
};

constexpr Later_Column kWorkLater[] = {
    {"T_URIAGE", "SORT1"},
    {"T_URIAGE", "CDNO"},
    {"T_URIAGE", "KAIJI"},
    {"W_SEIKYUS", "TAX"},
    {"W_LABELSHEET", "FLG"},
    {"W_LABELSHEET", "KAISU"},
    {"W_LABELSHEET", "KIN"},
    {"W_JFTD_UPLOAD", "CDNO"},
    {"W_JFTD_UPLOAD", "SSDATE"},
    // What the invoice run's gathering records for its commit.
    {"W_SEIKYU", "SIME"},
    {"W_SEIKYU", "ZENSNO"},
};

constexpr std::string_view kDataLaterTables[] = {"M_SYSTEM_NOHINSHO_N", "J_HACHU_MIKAKUNIN", "T_TUKISIME"};

// Appends the later columns of `which` that the table lacks, in their order.
void add_missing_columns(Database& db, DatabaseFile which, const Table& table) {
    for (const Later_Column& later : later_columns_of(which))
        if (later.table == table.name) add_column_if_missing(db, table, later.column);
}

void upgrade_settings(Database& db) {
    add_missing_columns(db, DatabaseFile::Data, tables::M_SYSTEM);
    db.execute("UPDATE M_SYSTEM SET INITKZKBN = 2 WHERE INITKZKBN IS NULL");
    db.execute("UPDATE M_SYSTEM SET AUTOCHECK = 0 WHERE AUTOCHECK IS NULL");
}

void upgrade_customers(Database& db) {
    // A file without INITZANFLG is an older installation's, whose closes
    // took opening balances over without noting it: its own opening
    // balances are kept before anyone changes them (a file without opening
    // balances has nothing to keep). The start then sets each right from
    // the month rows of both files (keep_older_opening_balances).
    const bool keep_opening_balances =
        !db.has_column(tables::M_TOKUISAKI.name, "INITZANFLG") && db.has_column(tables::M_TOKUISAKI.name, "InitZan");
    add_missing_columns(db, DatabaseFile::Data, tables::M_TOKUISAKI);
    if (keep_opening_balances) db.execute("UPDATE M_TOKUISAKI SET INITZANKYU = IFNULL(InitZan, 0)");
    db.execute("UPDATE M_TOKUISAKI SET INITZANFLG = '' WHERE INITZANFLG IS NULL");
    db.execute("UPDATE M_TOKUISAKI SET PTNNO = 1 WHERE PTNNO IS NULL");
    db.execute("UPDATE M_TOKUISAKI SET KSITE = 0 WHERE KSITE IS NULL");
}

// Row 0 gets its name back when someone renamed it (a Null name is left as
// it is); row 2 comes back when it was deleted. Row 0 is never inserted.
void ensure_tax_class_rows(Database& db) {
    db.execute("UPDATE M_KZKBN SET KZKBNNM = ? WHERE KZKBN = 0 AND KZKBNNM IS NOT NULL AND KZKBNNM <> ?",
               {std::string("内税"), std::string("内税")});
    db.execute(
        "INSERT INTO M_KZKBN (KZKBN, KZKBNNM) SELECT 2, ? WHERE NOT EXISTS "
        "(SELECT 1 FROM M_KZKBN WHERE KZKBN = 2)",
        {std::string("外税")});
}

// Created and seeded only when the table is missing; an existing table is
// left alone even when it is empty.
void ensure_layout_patterns(Database& db) {
    if (db.has_table(tables::M_SYSTEM_NOHINSHO_N.name)) return;
    db.execute(create_table_sql(tables::M_SYSTEM_NOHINSHO_N));
    db.execute(create_index_sql(tables::PTN_INDEX));
    insert_layout_patterns(db);
}

// CDNO and KAIJI are checked each on its own, so a file that somehow holds
// one of them still gets the other instead of failing on a duplicate.
// A slip sorts under its own number, or under its group's parent; a slip
// whose UCHINO was never written counts as a group of its own.
void upgrade_slips(Database& db, DatabaseFile which, bool fill_sort_key) {
    const bool sort_key_added = add_column_if_missing(db, tables::T_URIAGE, "SORT1");
    add_missing_columns(db, which, tables::T_URIAGE);
    if (sort_key_added && fill_sort_key) {
        db.execute("UPDATE T_URIAGE SET SORT1 = DNO WHERE COALESCE(UCHINO, 0) = 0");
        db.execute("UPDATE T_URIAGE SET SORT1 = UCHINO WHERE COALESCE(UCHINO, 0) <> 0");
    }
}

bool has_index(Database& db, std::string_view name) {
    return db.scalar("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?", {std::string(name)}).has_value();
}

void ensure_slip_list_index(Database& db) {
    if (!has_index(db, tables::T_URIAGE_SORT1.name)) db.execute(create_index_sql(tables::T_URIAGE_SORT1));
}

// The record of relay sends without a known outcome came after the first
// installations, and when and by whom a send started after that; the rows
// an older program wrote keep Null there.
void ensure_relay_send_record(Database& db) {
    if (!db.has_table(tables::J_HACHU_MIKAKUNIN.name)) db.execute(create_table_sql(tables::J_HACHU_MIKAKUNIN));
    add_missing_columns(db, DatabaseFile::Data, tables::J_HACHU_MIKAKUNIN);
}

// The record of the month-end closes came later: the closes made before it
// have none, and their cancels return the cash slips by their date.
void ensure_close_record(Database& db) {
    if (!db.has_table(tables::T_TUKISIME.name)) db.execute(create_table_sql(tables::T_TUKISIME));
}

void upgrade_products(Database& db) {
    add_missing_columns(db, DatabaseFile::Data, tables::M_SHOHIN);
    db.execute("UPDATE M_SHOHIN SET PRTFLG = 0 WHERE PRTFLG IS NULL");
}

// The relay order screen presets purpose 60 and kind 10 and offers kind 60
// for goods of another kind; older installations lack them. A code already
// in use keeps its row, whatever its name or relay flag.
void insert_code_if_free(Database& db, std::string_view table, std::string_view code_column,
                         std::string_view name_column, std::int64_t code, std::string_view name) {
    if (!db.has_table(table)) return;
    const std::string t(table), c(code_column);
    db.execute("INSERT INTO " + t + " (" + c + ", " + std::string(name_column) + ", JFLG) SELECT ?, ?, -1 " +
                   "WHERE NOT EXISTS (SELECT 1 FROM " + t + " WHERE " + c + " = ?)",
               {code, std::string(name), code});
}

void ensure_relay_preset_codes(Database& db) {
    insert_code_if_free(db, "M_YOTO", "YOTO", "YOTONM", 60, "その他");
    insert_code_if_free(db, "M_HINSHU", "HINSHU", "HINSHUNM", 10, "生花");
    insert_code_if_free(db, "M_HINSHU", "HINSHU", "HINSHUNM", 60, "その他");
}

}  // namespace

std::span<const Later_Column> later_columns_of(DatabaseFile which) {
    switch (which) {
    case DatabaseFile::Data: return kDataLater;
    case DatabaseFile::OldData: return kSlipLater;
    case DatabaseFile::Temp: return kWorkLater;
    case DatabaseFile::Zip:
    case DatabaseFile::Jftd: break;
    }
    return {};
}

std::span<const std::string_view> later_tables_of(DatabaseFile which) {
    if (which == DatabaseFile::Data) return kDataLaterTables;
    return {};
}

void ensure_indexes(Database& db, DatabaseFile which) {
    for (const Index& index : tables::indexes_of(which))
        if (db.has_table(index.table) && !has_index(db, index.name)) db.execute(create_index_sql(index));
}

void upgrade_database_file(Database& db, DatabaseFile which) {
    switch (which) {
    case DatabaseFile::Data: upgrade_data_file(db); break;
    case DatabaseFile::OldData: upgrade_archive_file(db); break;
    case DatabaseFile::Temp: upgrade_work_file(db); break;
    case DatabaseFile::Zip: upgrade_zip_file(db); break;
    case DatabaseFile::Jftd: break;
    }
}

void upgrade_data_file(Database& db) {
    auto tx = db.begin(TxMode::Immediate);
    upgrade_settings(db);
    upgrade_customers(db);
    ensure_tax_class_rows(db);
    ensure_layout_patterns(db);
    upgrade_slips(db, DatabaseFile::Data, true);
    ensure_slip_list_index(db);
    upgrade_products(db);
    ensure_relay_preset_codes(db);
    ensure_relay_send_record(db);
    ensure_close_record(db);
    tx.commit();
}

void upgrade_archive_file(Database& db) {
    auto tx = db.begin(TxMode::Immediate);
    upgrade_slips(db, DatabaseFile::OldData, true);
    ensure_slip_list_index(db);
    tx.commit();
}

void upgrade_work_file(Database& db) {
    auto tx = db.begin(TxMode::Immediate);
    upgrade_slips(db, DatabaseFile::Temp, false);
    if (db.has_table(tables::W_SEIKYU.name)) add_missing_columns(db, DatabaseFile::Temp, tables::W_SEIKYU);
    add_missing_columns(db, DatabaseFile::Temp, tables::W_SEIKYUS);
    add_missing_columns(db, DatabaseFile::Temp, tables::W_LABELSHEET);
    if (db.has_table(tables::W_JFTD_UPLOAD.name)) add_missing_columns(db, DatabaseFile::Temp, tables::W_JFTD_UPLOAD);
    ensure_indexes(db, DatabaseFile::Temp);
    tx.commit();
}

void upgrade_zip_file(Database& db) {
    auto tx = db.begin(TxMode::Immediate);
    ensure_indexes(db, DatabaseFile::Zip);
    tx.commit();
}

}  // namespace orvane::schema
