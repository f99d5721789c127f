// Slips, slip lines, invoices, payments, month balances and standing orders.
// DATA.mdb, OldDATA.mdb and Temp.Mdb share the slip tables column for column
// (lists unite them with SELECT *, and slips move between the files whole),
// so each is declared once here.

#include "app/core/schema/schema_tables.h"

namespace orvane::schema::tables {

namespace {

// The 52 columns of a slip in their physical order. SORT1, CDNO and KAIJI
// are the later columns that the upgrade appends to an older file.
// SNO must default to 0: new slips do not write it and the invoice run
// selects "SNO=0"; the other numbers default to 0 because no code sets them.
constexpr Column kUriage[] = {
    {"DNO", "INTEGER PRIMARY KEY"},
    {"NEN", "INTEGER"},
    {"URKBN", "INTEGER DEFAULT 0"},
    {"TDCD", "INTEGER DEFAULT 0"},
    {"TDNAME", "TEXT"},
    {"TDKANA", "TEXT"},
    {"TDZIP", "TEXT"},
    {"TDADDR", "TEXT"},
    {"TDTEL1", "TEXT"},
    {"TDTEL2", "TEXT"},
    {"TDTEL3", "TEXT"},
    {"TDBIKO", "TEXT"},
    {"CNCD", "INTEGER DEFAULT 0"},
    {"CNNAME", "TEXT"},
    {"CNKANA", "TEXT"},
    {"CNZIP", "TEXT"},
    {"CNADDR", "TEXT"},
    {"CNTEL1", "TEXT"},
    {"CNTEL2", "TEXT"},
    {"CNTEL3", "TEXT"},
    {"CNMAIL", "TEXT"},
    {"KSHOHO", "INTEGER DEFAULT 0"},
    {"HINSHU", "INTEGER DEFAULT 0"},
    {"YOTO", "INTEGER DEFAULT 0"},
    {"HINMEI", "TEXT"},
    {"SHOKEI", "INTEGER DEFAULT 0"},
    {"KZGAKU", "INTEGER DEFAULT 0"},
    {"TAX", "INTEGER DEFAULT 0"},
    {"TOTAL", "INTEGER DEFAULT 0"},
    {"JCDATE", "TEXT"},
    {"HTDATE", "TEXT"},
    {"HTTIME", "TEXT"},
    {"HTFLG", "INTEGER DEFAULT 0"},
    {"SKDATE", "TEXT"},
    {"NYDATE", "TEXT"},
    {"SSDATE", "TEXT"},
    {"SBDATE", "TEXT"},
    {"KSDATE", "TEXT"},
    {"SNO", "INTEGER DEFAULT 0"},
    {"NNO", "INTEGER DEFAULT 0"},
    {"TNO", "INTEGER DEFAULT 0"},
    {"ONO", "TEXT"},
    {"FDBUN", "TEXT"},
    {"BIKO", "TEXT"},
    {"TOKI1", "TEXT"},
    {"TOKI2", "TEXT"},
    {"TOKI3", "TEXT"},
    {"UCHINO", "INTEGER DEFAULT 0"},
    {"YOUCD", "TEXT"},
    {"SORT1", "INTEGER"},
    {"CDNO", "TEXT", 25},
    {"KAIJI", "TEXT", 4},
};

constexpr Column kUriages[] = {
    {"DNO", "INTEGER NOT NULL"},
    {"EDA", "INTEGER NOT NULL"},
    {"SHCD", "INTEGER DEFAULT 0"},
    {"SHNAME", "TEXT"},
    {"SU", "INTEGER"},
    {"TANI", "INTEGER DEFAULT 0"},
    {"TANKA", "INTEGER"},
    {"KIN", "INTEGER DEFAULT 0"},
    {"KZKBN", "INTEGER DEFAULT 1"},
};

constexpr Column kSeikyu[] = {
    {"SNO", "INTEGER PRIMARY KEY"},
    {"TSCD", "INTEGER"},
    {"SMDATE", "TEXT"},
    {"SKDATE", "TEXT"},
    {"CNNAME", "TEXT"},
    {"CNKANA", "TEXT"},
    {"CNZIP", "TEXT"},
    {"CNADDR", "TEXT"},
    {"ZENZAN", "INTEGER DEFAULT 0"},
    {"NYUKIN", "INTEGER DEFAULT 0"},
    {"KAIAGE", "INTEGER DEFAULT 0"},
    {"TAX", "INTEGER DEFAULT 0"},
    {"TOTAL", "INTEGER DEFAULT 0"},
    {"SKHOHO", "INTEGER DEFAULT 0"},
};

// Balances subtract KIN + NEBIKI, so neither may be Null; SNO 0 marks an
// open payment. In DATA.mdb the number is assigned on insert and never
// reused, even after the highest payment was deleted.
constexpr Column kNyukin[] = {
    {"NNO", "INTEGER PRIMARY KEY AUTOINCREMENT"},
    {"TSCD", "INTEGER"},
    {"NYDATE", "TEXT"},
    {"NYHOHO", "INTEGER DEFAULT 0"},
    {"KIN", "INTEGER DEFAULT 0"},
    {"NEBIKI", "INTEGER DEFAULT 0"},
    {"BIKO", "TEXT"},
    {"SNO", "INTEGER DEFAULT 0"},
};
constexpr Column kNyukinArchive[] = {
    {"NNO", "INTEGER PRIMARY KEY"},
    {"TSCD", "INTEGER"},
    {"NYDATE", "TEXT"},
    {"NYHOHO", "INTEGER DEFAULT 0"},
    {"KIN", "INTEGER DEFAULT 0"},
    {"NEBIKI", "INTEGER DEFAULT 0"},
    {"BIKO", "TEXT"},
    {"SNO", "INTEGER DEFAULT 0"},
};

constexpr Column kUrikake[] = {
    {"TSCD", "INTEGER"},
    {"GTDATE", "TEXT"},
    {"ZENZAN", "INTEGER DEFAULT 0"},
    {"NYUKIN", "INTEGER DEFAULT 0"},
    {"URIAGE", "INTEGER DEFAULT 0"},
    {"TAX", "INTEGER DEFAULT 0"},
    {"TOZAN", "INTEGER DEFAULT 0"},
    {"MISEIKYU", "INTEGER DEFAULT 0"},
};

// Standing orders: the program refers only to the orderer and destination.
constexpr Column kTeiki[] = {
    {"TEIKINO", "INTEGER PRIMARY KEY AUTOINCREMENT"},
    {"CNCD", "INTEGER DEFAULT 0"},
    {"TDCD", "INTEGER DEFAULT 0"},
    {"BIKO", "TEXT"},
};

// Relay orders whose send has an outcome the program cannot know: one row
// for each slip of a request, written before the request leaves. The site's
// result written onto the slip takes away all of its rows; a send that the
// site refused takes away the rows it wrote. Numbered on insert and never
// reused, so a send's rows are its own even while another terminal sends,
// and an answer given about some rows does not cover a later one. STARTED
// is when the send wrote the row, TAG the process that sends (its process
// tag), ENDED when the send ended without knowing the outcome; Null while
// the send runs, or when its program ended during the post.
constexpr Column kHachuMikakunin[] = {
    {"ID", "INTEGER PRIMARY KEY AUTOINCREMENT"},
    {"DNO", "INTEGER NOT NULL"},
    {"STARTED", "TEXT"},
    {"TAG", "TEXT"},
    {"ENDED", "TEXT"},
};

// The month-end closes this program made, in DATA.mdb: each close writes a
// row of its month with DNO 0, and one row for every cash-sale slip it
// moved into the archive. The close's cancel moves back exactly those slips
// and takes the month's rows away, so a close and its cancel leave both
// files as they were, whatever the slips' dates. A close of an older
// installation, or of this program before it kept the record, has no rows
// (its cancel returns the cash slips by their date). A slip the purge or a
// customer's delete takes out of the archive leaves the record with it.
constexpr Column kTukisime[] = {
    {"GTDATE", "TEXT NOT NULL"},
    {"DNO", "INTEGER NOT NULL"},
};

}  // namespace

const Table T_URIAGE{"T_URIAGE", kUriage};
const Table T_URIAGES{"T_URIAGES", kUriages, "PRIMARY KEY (DNO, EDA)"};
const Table T_SEIKYU{"T_SEIKYU", kSeikyu};
const Table T_NYUKIN{"T_NYUKIN", kNyukin};
const Table T_NYUKIN_ARCHIVE{"T_NYUKIN", kNyukinArchive};
const Table T_URIKAKE{"T_URIKAKE", kUrikake};
const Table T_TEIKI{"T_TEIKI", kTeiki};
const Table J_HACHU_MIKAKUNIN{"J_HACHU_MIKAKUNIN", kHachuMikakunin};
const Table T_TUKISIME{"T_TUKISIME", kTukisime, "PRIMARY KEY (GTDATE, DNO)"};

// After the list's order, the fields the slip list and the copy picker show
// and filter: a filter that no index serves (a name anywhere, a month) reads
// the index alone, in order, and never the wide slip rows.
const Index T_URIAGE_SORT1{"T_URIAGE_SORT1", "T_URIAGE",
                           "SORT1 DESC, DNO, URKBN, KSHOHO, CNCD, HTDATE, CNNAME, TDNAME, HINMEI, TOTAL"};

}  // namespace orvane::schema::tables
