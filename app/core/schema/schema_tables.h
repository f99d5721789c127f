#pragma once
// Every table of the five database files, by its own name.
//
// Column kinds: Text and Memo are TEXT; Byte, Integer, Long, Currency (whole
// yen) and slip and invoice numbers are INTEGER (64-bit); dates are TEXT
// 'YYYY-MM-DD' (with ' HH:MM:SS' where a time is kept); Yes/No is INTEGER -1
// (true) or 0. Defaults are declared where the program inserts rows without
// the column and later reads it as a number.
//
// The size of a text column (the most characters it holds) is declared with
// the column where the original files gave it one (Text(n)); every other
// text column holds Text_Size_Default characters. A value from outside (a
// received database, the postal-code file) longer than that is refused
// (column_value.h).

#include <span>

#include "app/core/schema/database_files.h"
#include "app/core/schema/table_definition.h"

namespace orvane::schema::tables {

// DATA.mdb: settings and masters
extern const Table M_SYSTEM;
extern const Table M_SYSTEM_NOHINSHO;
extern const Table M_SYSTEM_NOHINSHO_N;
extern const Table M_TOKUISAKI;
extern const Table M_TODOKE;
extern const Table M_HINSHU;
extern const Table M_YOTO;
extern const Table M_TANI;
extern const Table M_SHOHIN;
extern const Table M_NYHOHO;
extern const Table M_SIME;
extern const Table M_KSHOHO;
extern const Table M_SKHOHO;
extern const Table M_KZHOHO;
extern const Table M_KZKBN;
extern const Table M_URKBN;
extern const Table J_MEMO;
extern const Table S_DNO;
extern const Table S_SNO;

// Slips, invoices, payments, month balances, standing orders. T_NYUKIN of
// DATA.mdb numbers its rows itself; the archive's copy takes given numbers.
extern const Table T_URIAGE;
extern const Table T_URIAGES;
extern const Table T_SEIKYU;
extern const Table T_NYUKIN;
extern const Table T_NYUKIN_ARCHIVE;
extern const Table T_URIKAKE;
extern const Table T_TEIKI;
// Relay orders sent without a known outcome (DATA.mdb).
extern const Table J_HACHU_MIKAKUNIN;
// The month-end closes this program made and the cash slips each archived
// (DATA.mdb).
extern const Table T_TUKISIME;

// Temp.Mdb: work tables
extern const Table W_SEIKYU;
extern const Table W_SEIKYUS;
extern const Table W_URIKAKE;
extern const Table W_MOTOCHO;
extern const Table W_MIKAISHU;
extern const Table W_LABELSHEET;
extern const Table W_JUHACHU;
extern const Table W_JFTD_UPLOAD;
extern const Table W_KAIIN;

// Zip.mdb
extern const Table M_ZIP;
extern const Table M_JIGYOSHO;
extern const Table ZIP_VER;  // table "VER" of Zip.mdb

// JFTD.mdb
extern const Table M_JFTD_MEIBO;
extern const Table M_TODOFUKEN;
extern const Table JFTD_VER;  // table "VER" of JFTD.mdb

// The index of the layout-pattern table, created with it.
extern const Index PTN_INDEX;
// The slip list's order, newest first, in the live file and the archive,
// covering the fields the list shows and filters.
extern const Index T_URIAGE_SORT1;

// What each file holds, in creation order.
std::span<const Table* const> tables_of(DatabaseFile which);
std::span<const Index> indexes_of(DatabaseFile which);

}  // namespace orvane::schema::tables
