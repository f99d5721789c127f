#pragma once
// The rows a new installation ships with, and the two standard layout
// patterns that the upgrade also seeds into an older DATA.mdb.
//
// Each writer runs inside the caller's transaction.

namespace platform::db {
class Database;
}

namespace orvane::schema {

// Code masters of DATA.mdb: collection, billing and tax methods, tax
// classes, slip kinds, closing days, and the relay network's code sets of
// kinds of goods, purposes and units (marked with JFLG), payment methods.
void insert_code_master_rows(platform::db::Database& data_db);

// The nine rows of the standard patterns 1 (three copies) and 2 (six).
void insert_layout_patterns(platform::db::Database& data_db);

// The 47 prefectures of M_TODOFUKEN in JFTD.mdb, by their two-digit codes.
void insert_prefectures(platform::db::Database& jftd_db);

// The edition of the postal dictionary a new installation ships with, older
// than any postal-code file, so that the first live update offers the
// dictionary (an empty VER would end the live update before it asks the
// server anything).
inline constexpr const char* Shipped_Dictionary_Edition = "1998-01-01 00:00:00";

// The one row of VER in Zip.mdb, holding that edition.
void insert_dictionary_edition(platform::db::Database& zip_db);

}  // namespace orvane::schema
