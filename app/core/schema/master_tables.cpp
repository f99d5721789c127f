// Settings, masters, code masters and counters of DATA.mdb.

#include "app/core/schema/schema_tables.h"

namespace orvane::schema::tables {

namespace {

// The settings row. A new row is written with every value it needs; the
// defaults make a row inserted any other way load as well (the load takes
// most columns without a Null guard), and Taxkbn has one because the row's
// creation has never written it.
constexpr Column kSystem[] = {
    {"Kno", "INTEGER DEFAULT 0"},
    {"FUNC", "INTEGER DEFAULT 0"},
    {"Tax", "INTEGER DEFAULT 10"},
    {"Taxkbn", "INTEGER DEFAULT 0"},
    {"Logo1", "TEXT"},
    {"Logo2", "TEXT"},
    {"Logo3", "TEXT"},
    {"Logo4", "TEXT"},
    {"Logo5", "TEXT"},
    {"Logo6", "TEXT"},
    {"Logo7", "TEXT"},
    {"Kshoho", "INTEGER DEFAULT 1"},
    {"Skhoho", "INTEGER DEFAULT 0"},
    {"Kzhoho", "INTEGER DEFAULT 0"},
    {"INITKZKBN", "INTEGER DEFAULT 2"},
    {"Urkbn", "INTEGER DEFAULT 0"},
    {"UrMeisai", "INTEGER DEFAULT 0"},
    {"JFTDurl", "TEXT"},
    {"MECD", "TEXT"},
    {"INSTALL_DATE", "TEXT"},
    {"GTDATE", "TEXT"},
    {"JTESU", "INTEGER DEFAULT 525"},
    {"JTosi", "TEXT"},
    {"JName", "TEXT"},
    {"JUid", "TEXT"},
    {"JPass", "TEXT"},
    {"PRINTER1", "TEXT"},
    {"PRINTER2", "TEXT"},
    {"PRINTER3", "TEXT"},
    {"PRINTER4", "TEXT"},
    {"NOHINSHO", "INTEGER DEFAULT -1"},
    {"SEIKYUSHO", "INTEGER DEFAULT -1"},
    {"AUTOCHECK", "INTEGER DEFAULT 0"},
};

// Print switches of the pre-printed slip, stored inverted (0 = print). The
// row is created without values, so the defaults print every block.
constexpr Column kSystemNohinsho[] = {
    {"TD_PRINT1", "INTEGER DEFAULT 0"}, {"CN_PRINT1", "INTEGER DEFAULT 0"}, {"TM_PRINT1", "INTEGER DEFAULT 0"},
    {"KZ_PRINT1", "INTEGER DEFAULT 0"}, {"KN_PRINT1", "INTEGER DEFAULT 0"}, {"TD_PRINT2", "INTEGER DEFAULT 0"},
    {"CN_PRINT2", "INTEGER DEFAULT 0"}, {"TM_PRINT2", "INTEGER DEFAULT 0"}, {"KZ_PRINT2", "INTEGER DEFAULT 0"},
    {"KN_PRINT2", "INTEGER DEFAULT 0"}, {"TD_PRINT3", "INTEGER DEFAULT 0"}, {"CN_PRINT3", "INTEGER DEFAULT 0"},
    {"TM_PRINT3", "INTEGER DEFAULT 0"}, {"KZ_PRINT3", "INTEGER DEFAULT 0"},
};

// Delivery-slip layout patterns: one row per printed copy, several rows per
// pattern, so no key.
constexpr Column kSystemNohinshoN[] = {
    {"PTNNO", "INTEGER"},    {"PTNNAME", "TEXT", 60}, {"SEQNO", "INTEGER"},    {"DENSHU", "INTEGER"},
    {"TD_PRINT", "INTEGER"}, {"CN_PRINT", "INTEGER"}, {"KZ_PRINT", "INTEGER"}, {"PR_COLOR", "INTEGER"},
};

// Customers. InitZan, TSKANA, Mail, KOZA and COMMENT stay Null when a screen
// does not write them; the numeric codes are read back as numbers, so they
// default to 0 like the balance.
constexpr Column kTokuisaki[] = {
    {"TSCD", "INTEGER PRIMARY KEY"},
    {"TSNAME", "TEXT"},
    {"TSKANA", "TEXT"},
    {"TSZIP", "TEXT"},
    {"TSADDR", "TEXT"},
    {"TSTEL1", "TEXT"},
    {"TSTEL2", "TEXT"},
    {"TSTEL3", "TEXT"},
    {"KSHOHO", "INTEGER DEFAULT 0"},
    {"SKHOHO", "INTEGER DEFAULT 0"},
    {"KZHOHO", "INTEGER DEFAULT 0"},
    {"SIME", "INTEGER DEFAULT 0"},
    {"Mail", "TEXT"},
    {"KOZA", "TEXT"},
    {"InitZan", "INTEGER"},
    {"ZAN", "INTEGER DEFAULT 0"},
    {"SMDATE", "TEXT"},
    {"INITZANFLG", "TEXT DEFAULT ''", 6},
    {"PTNNO", "INTEGER DEFAULT 1"},
    {"COMMENT", "TEXT", 255},
    {"KSITE", "INTEGER DEFAULT 0"},
    // The opening balance an older installation's closes, which noted
    // nothing, took over, as their month rows show it
    // (older_opening_balances.h); Null for a customer of this program alone.
    // The upgrade that takes an older installation's file in fills it from
    // the opening balances it finds.
    {"INITZANKYU", "INTEGER"},
};

constexpr Column kTodoke[] = {
    {"TDCD", "INTEGER PRIMARY KEY"},
    {"TDNAME", "TEXT"},
    {"TDZIP", "TEXT"},
    {"TDADDR", "TEXT"},
    {"TDTEL1", "TEXT"},
    {"TDTEL2", "TEXT"},
    {"TDTEL3", "TEXT"},
    {"TDBIKO", "TEXT"},
};

// Code masters: code, name, then the relay-set flag where there is one.
constexpr Column kHinshu[] = {{"HINSHU", "INTEGER PRIMARY KEY"}, {"HINSHUNM", "TEXT"}, {"JFLG", "INTEGER DEFAULT 0"}};
constexpr Column kYoto[] = {{"YOTO", "INTEGER PRIMARY KEY"}, {"YOTONM", "TEXT"}, {"JFLG", "INTEGER DEFAULT 0"}};
constexpr Column kTani[] = {{"TANI", "INTEGER PRIMARY KEY"}, {"TANINM", "TEXT"}, {"JFLG", "INTEGER DEFAULT 0"}};
constexpr Column kShohin[] = {
    {"SHCD", "INTEGER PRIMARY KEY"}, {"SHNAME", "TEXT"},
    {"TANI", "INTEGER DEFAULT 0"},   {"TANKA", "INTEGER DEFAULT 0"},
    {"KZKBN", "INTEGER DEFAULT 0"},  {"PRTFLG", "INTEGER DEFAULT 0"},
};
constexpr Column kNyhoho[] = {{"NYHOHO", "INTEGER PRIMARY KEY"}, {"NYHOHONM", "TEXT"}};
constexpr Column kSime[] = {{"SIME", "INTEGER PRIMARY KEY"}, {"BIKO", "TEXT"}, {"CHECK", "INTEGER DEFAULT 0"}};
constexpr Column kKshoho[] = {{"KSHOHO", "INTEGER PRIMARY KEY"}, {"KSHOHONM", "TEXT"}};
constexpr Column kSkhoho[] = {{"SKHOHO", "INTEGER PRIMARY KEY"}, {"SKHOHONM", "TEXT"}};
constexpr Column kKzhoho[] = {{"KZHOHO", "INTEGER PRIMARY KEY"}, {"KZHOHONM", "TEXT"}};
constexpr Column kKzkbn[] = {{"KZKBN", "INTEGER PRIMARY KEY"}, {"KZKBNNM", "TEXT"}};
constexpr Column kUrkbn[] = {{"URKBN", "INTEGER PRIMARY KEY"}, {"URKBNNM", "TEXT"}};

constexpr Column kJMemo[] = {{"KCD", "TEXT PRIMARY KEY"}, {"COLOR", "INTEGER DEFAULT 0"}, {"COMMENT", "TEXT"}};

// Counters: one row per month, YYMM read as a number (April 2009 = 904).
constexpr Column kCounter[] = {{"YYMM", "INTEGER PRIMARY KEY"}, {"NO", "INTEGER NOT NULL DEFAULT 0"}};

}  // namespace

const Table M_SYSTEM{"M_SYSTEM", kSystem};
const Table M_SYSTEM_NOHINSHO{"M_SYSTEM_NOHINSHO", kSystemNohinsho};
const Table M_SYSTEM_NOHINSHO_N{"M_SYSTEM_NOHINSHO_N", kSystemNohinshoN};
const Table M_TOKUISAKI{"M_TOKUISAKI", kTokuisaki};
const Table M_TODOKE{"M_TODOKE", kTodoke};
const Table M_HINSHU{"M_HINSHU", kHinshu};
const Table M_YOTO{"M_YOTO", kYoto};
const Table M_TANI{"M_TANI", kTani};
const Table M_SHOHIN{"M_SHOHIN", kShohin};
const Table M_NYHOHO{"M_NYHOHO", kNyhoho};
const Table M_SIME{"M_SIME", kSime};
const Table M_KSHOHO{"M_KSHOHO", kKshoho};
const Table M_SKHOHO{"M_SKHOHO", kSkhoho};
const Table M_KZHOHO{"M_KZHOHO", kKzhoho};
const Table M_KZKBN{"M_KZKBN", kKzkbn};
const Table M_URKBN{"M_URKBN", kUrkbn};
const Table J_MEMO{"J_MEMO", kJMemo};
const Table S_DNO{"S_DNO", kCounter};
const Table S_SNO{"S_SNO", kCounter};

const Index PTN_INDEX{"PTN_INDEX", "M_SYSTEM_NOHINSHO_N", "PTNNO, SEQNO"};

}  // namespace orvane::schema::tables
