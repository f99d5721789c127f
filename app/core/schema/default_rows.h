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

}  // namespace orvane::schema
