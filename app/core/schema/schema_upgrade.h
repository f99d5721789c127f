#pragma once
// The upgrade that brings DATA.mdb, OldDATA.mdb and Temp.Mdb of an older
// installation up to the current schema. There is no version number: each
// change is detected by looking for its column or table, and the Null fills
// and tax-class rows are re-established at every start, so running it again
// changes nothing.
//
// Each file is upgraded in one transaction of its own: a failure leaves that
// file as it was and raises platform::db::DbError; files upgraded before it
// keep their upgrade. Columns are added with the declarations a new file has,
// and no table other than the layout patterns, the record of relay sends and
// the record of month-end closes is ever created.

#include <span>
#include <string_view>

#include "app/core/schema/database_files.h"

namespace platform::db {
class Database;
}

namespace orvane::schema {

// A column that the upgrade appends to a file of an older installation.
struct Later_Column {
    std::string_view table;
    std::string_view column;
};

// The columns the upgrade of `which` appends where they are missing, each
// table's in the order it appends them; and the tables it creates where
// they are missing. A file lacking only these is one the upgrade knows.
std::span<const Later_Column> later_columns_of(DatabaseFile which);
std::span<const std::string_view> later_tables_of(DatabaseFile which);

// The upgrade of a file of that kind (JFTD.mdb has none).
void upgrade_database_file(platform::db::Database& db, DatabaseFile which);

// The indexes of `which` the file lacks, made on the tables it has.
void ensure_indexes(platform::db::Database& db, DatabaseFile which);

// Settings (INITKZKBN, AUTOCHECK), customers (INITZANFLG, PTNNO, COMMENT,
// KSITE, INITZANKYU, which takes every opening balance of an older
// installation's file, the one without INITZANFLG, until the start sets it
// from the month rows of both files), the tax classes 0
// "内税" and 2 "外税", the layout-pattern table with its two standard
// patterns, the slips' later columns (with the SORT1 fill when SORT1 is
// new), the products' PRTFLG, the record of relay sends without a known
// outcome (J_HACHU_MIKAKUNIN) and the record of month-end closes
// (T_TUKISIME, empty).
void upgrade_data_file(platform::db::Database& data_db);

// The slips' later columns, with the SORT1 fill when SORT1 is new.
void upgrade_archive_file(platform::db::Database& old_data_db);

// The print copy's later slip columns (no fill), W_SEIKYUS.TAX, what the
// invoice run's gathering records for its commit (W_SEIKYU's SIME and
// ZENSNO) and W_LABELSHEET's FLG, KAISU and KIN.
void upgrade_work_file(platform::db::Database& temp_db);

// The indexes of the postal dictionary that an older Zip.mdb lacks, on the
// tables it has; its rows are never touched.
void upgrade_zip_file(platform::db::Database& zip_db);

}  // namespace orvane::schema
