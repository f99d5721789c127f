// The postal dictionary (Zip.mdb) and the relay member directory (JFTD.mdb),
// with the directory's staging copy in Temp.Mdb.

#include "app/core/schema/schema_tables.h"

namespace orvane::schema::tables {

namespace {

// A postal code is "nnn-nnnn"; the readings keep at most 20 characters and
// K their first. Prefecture, city, town and address take the default size,
// far more than the longest of the national file.
constexpr Column kZip[] = {
    {"Id", "INTEGER PRIMARY KEY"},
    {"ZIP", "TEXT", 8},
    {"KEN", "TEXT"},
    {"SHI", "TEXT"},
    {"MACHI", "TEXT"},
    {"ADDR", "TEXT"},
    {"S", "TEXT", 20},
    {"M", "TEXT", 20},
    {"K", "TEXT", 1},
};

constexpr Column kJigyosho[] = {{"ZIP", "TEXT", 8}, {"ADDR", "TEXT"}, {"NAME", "TEXT"}};

// Zip.mdb keeps the listing date and time of its dictionary, JFTD.mdb the
// day of its last import.
constexpr Column kVersion[] = {{"Version", "TEXT"}};

// Every column of the directory is text; the staging copy has exactly the
// same columns so that it can be copied across whole.
constexpr Column kMeibo[] = {
    {"会員店コード", "TEXT"},
    {"中コード", "TEXT"},
    {"地区", "TEXT"},
    {"会員店名", "TEXT"},
    {"会員区分", "TEXT"},
    {"都市名", "TEXT"},
    {"所在地郵便番号", "TEXT"},
    {"所在地住所", "TEXT"},
    {"郵送先郵便番号", "TEXT"},
    {"郵送先住所", "TEXT"},
    {"代表電話番号", "TEXT"},
    {"注文配達店向け電話番号", "TEXT"},
    {"FAX", "TEXT"},
    {"無料配達地域", "TEXT"},
    {"有料配達地域", "TEXT"},
    {"定休日", "TEXT"},
    {"営業時間1", "TEXT"},
    {"営業時間2", "TEXT"},
    {"取扱品目", "TEXT"},
    {"都道府県", "TEXT"},
    {"設備", "TEXT"},
    {"取引状態", "TEXT"},
};

constexpr Column kTodofuken[] = {{"CD", "TEXT PRIMARY KEY"}, {"都道府県", "TEXT"}};

}  // namespace

const Table M_ZIP{"M_ZIP", kZip};
const Table M_JIGYOSHO{"M_JIGYOSHO", kJigyosho};
const Table ZIP_VER{"VER", kVersion};
const Table M_JFTD_MEIBO{"M_JFTD_MEIBO", kMeibo};
const Table W_KAIIN{"W_KAIIN", kMeibo};
const Table M_TODOFUKEN{"M_TODOFUKEN", kTodofuken};
const Table JFTD_VER{"VER", kVersion};

}  // namespace orvane::schema::tables
