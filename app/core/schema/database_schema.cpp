// Which tables and indexes each database file holds.

#include <stdexcept>

#include "app/core/schema/schema_tables.h"

namespace orvane::schema::tables {

namespace {

const Table* const kDataTables[] = {
    &M_SYSTEM,
    &M_SYSTEM_NOHINSHO,
    &M_SYSTEM_NOHINSHO_N,
    &M_TOKUISAKI,
    &M_TODOKE,
    &M_HINSHU,
    &M_YOTO,
    &M_TANI,
    &M_SHOHIN,
    &M_NYHOHO,
    &M_SIME,
    &M_KSHOHO,
    &M_SKHOHO,
    &M_KZHOHO,
    &M_KZKBN,
    &M_URKBN,
    &J_MEMO,
    &S_DNO,
    &S_SNO,
    &T_URIAGE,
    &T_URIAGES,
    &T_SEIKYU,
    &T_NYUKIN,
    &T_URIKAKE,
    &T_TEIKI,
    &J_HACHU_MIKAKUNIN,
    &T_TUKISIME,
};

// The archive: the closed slips, invoices, payments and month balances.
const Table* const kOldDataTables[] = {
    &T_URIAGE, &T_URIAGES, &T_SEIKYU, &T_NYUKIN_ARCHIVE, &T_URIKAKE,
};

// Print copies of the slip being printed, and the work tables.
const Table* const kTempTables[] = {
    &T_URIAGE,   &T_URIAGES,    &W_SEIKYU,  &W_SEIKYUS,     &W_URIKAKE, &W_MOTOCHO,
    &W_MIKAISHU, &W_LABELSHEET, &W_JUHACHU, &W_JFTD_UPLOAD, &W_KAIIN,
};

const Table* const kZipTables[] = {&M_ZIP, &M_JIGYOSHO, &ZIP_VER};

const Table* const kJftdTables[] = {&M_JFTD_MEIBO, &M_TODOFUKEN, &JFTD_VER};

// Lookups by customer, by one-case group and by delivery date run over the
// whole slip history at every balance computation and list; the slip list
// shows the newest slips first (SORT1 DESC, DNO) out of the whole history.
const Index kDataIndexes[] = {
    PTN_INDEX,
    {"T_URIAGE_CNCD", "T_URIAGE", "CNCD"},
    {"T_URIAGE_UCHINO", "T_URIAGE", "UCHINO"},
    {"T_URIAGE_HTDATE", "T_URIAGE", "HTDATE"},
    T_URIAGE_SORT1,
    {"T_SEIKYU_TSCD", "T_SEIKYU", "TSCD"},
    {"T_NYUKIN_TSCD", "T_NYUKIN", "TSCD"},
    {"T_URIKAKE_TSCD", "T_URIKAKE", "TSCD"},
};

const Index kOldDataIndexes[] = {
    {"T_URIAGE_CNCD", "T_URIAGE", "CNCD"},     {"T_URIAGE_UCHINO", "T_URIAGE", "UCHINO"},
    {"T_URIAGE_HTDATE", "T_URIAGE", "HTDATE"}, T_URIAGE_SORT1,
    {"T_SEIKYU_TSCD", "T_SEIKYU", "TSCD"},     {"T_NYUKIN_TSCD", "T_NYUKIN", "TSCD"},
    {"T_URIKAKE_TSCD", "T_URIKAKE", "TSCD"},   {"T_URIKAKE_GTDATE", "T_URIKAKE", "GTDATE"},
};

// Postal code to address by ZIP; the browser by prefecture in reading
// order; address to postal code reads the town areas of one city.
const Index kZipIndexes[] = {
    {"M_ZIP_ZIP", "M_ZIP", "ZIP"},
    {"M_ZIP_KEN", "M_ZIP", "KEN, S, M"},
    {"M_ZIP_KEN_SHI", "M_ZIP", "KEN, SHI"},
    {"M_JIGYOSHO_ZIP", "M_JIGYOSHO", "ZIP"},
};

// The work tables read back by key, one customer or one order at a time:
// without an index each read scans the whole run, and the invoice run grows
// with the square of the shop.
const Index kTempIndexes[] = {
    {"W_SEIKYU_TSCD", "W_SEIKYU", "TSCD"},
    {"W_SEIKYUS_TSCD", "W_SEIKYUS", "TSCD, EDA"},
    {"W_JFTD_UPLOAD_ORDNO", "W_JFTD_UPLOAD", "ORDNO"},
};

const Index kJftdIndexes[] = {
    {"M_JFTD_MEIBO_CODE", "M_JFTD_MEIBO", "\"会員店コード\""},
};

}  // namespace

std::span<const Table* const> tables_of(DatabaseFile which) {
    switch (which) {
    case DatabaseFile::Data: return kDataTables;
    case DatabaseFile::OldData: return kOldDataTables;
    case DatabaseFile::Temp: return kTempTables;
    case DatabaseFile::Zip: return kZipTables;
    case DatabaseFile::Jftd: return kJftdTables;
    }
    throw std::logic_error("unknown database file");
}

std::span<const Index> indexes_of(DatabaseFile which) {
    switch (which) {
    case DatabaseFile::Data: return kDataIndexes;
    case DatabaseFile::OldData: return kOldDataIndexes;
    case DatabaseFile::Temp: return kTempIndexes;
    case DatabaseFile::Zip: return kZipIndexes;
    case DatabaseFile::Jftd: return kJftdIndexes;
    }
    throw std::logic_error("unknown database file");
}

}  // namespace orvane::schema::tables
