// Work tables of Temp.Mdb. Each is emptied and refilled by its writer and
// emptied at exit; none has a key, so a table scan returns rows in the order
// they were written, which several readers rely on.

#include "app/core/schema/schema_tables.h"

namespace orvane::schema::tables {

namespace {

// Invoice candidates. The two ticks must start True: the candidate build
// never sets them, it only clears some.
constexpr Column kSeikyu[] = {
    {"TSCD", "INTEGER"},
    {"TSNAME", "TEXT"},
    {"TSKANA", "TEXT"},
    {"TSZIP", "TEXT"},
    {"TSADDR", "TEXT"},
    {"SMDATE", "TEXT"},
    {"SKDATE", "TEXT"},
    {"SKHOHO", "INTEGER"},
    {"SKHOHONM", "TEXT"},
    {"KZHOHONM", "TEXT"},
    {"ZENZAN", "INTEGER DEFAULT 0"},
    {"NYUKIN", "INTEGER DEFAULT 0"},
    {"KAIAGE", "INTEGER DEFAULT 0"},
    {"TAX", "INTEGER DEFAULT 0"},
    {"TOTAL", "INTEGER DEFAULT 0"},
    {"SNO", "INTEGER DEFAULT 0"},
    {"SIMEFLG", "INTEGER DEFAULT -1"},
    {"PRINTFLG", "INTEGER DEFAULT -1"},
    {"LOGO1", "TEXT"},
    {"LOGO2", "TEXT"},
    {"LOGO3", "TEXT"},
    {"LOGO4", "TEXT"},
    {"LOGO5", "TEXT"},
    {"LOGO6", "TEXT"},
    {"LOGO7", "TEXT"},
    // What the gathering stood on, for the commit to compare: the run's
    // closing-day code and the number of the customer's latest invoice
    // then (0 when it had none).
    {"SIME", "INTEGER"},
    {"ZENSNO", "INTEGER DEFAULT 0"},
};

constexpr Column kSeikyus[] = {
    {"TSCD", "INTEGER"}, {"EDA", "INTEGER"}, {"HIDUKE", "TEXT"},           {"DNO", "INTEGER"},
    {"HINMEI", "TEXT"},  {"TDNAME", "TEXT"}, {"KIN", "INTEGER DEFAULT 0"}, {"TAX", "INTEGER DEFAULT 0"},
};

// Month-end close: the sums are added onto the stored values, so they
// start at 0.
constexpr Column kUrikake[] = {
    {"TSCD", "INTEGER"},
    {"GTDATE", "TEXT"},
    {"KZHOHO", "INTEGER"},
    {"ZENZAN", "INTEGER DEFAULT 0"},
    {"NYUKIN", "INTEGER DEFAULT 0"},
    {"URIAGE", "INTEGER DEFAULT 0"},
    {"TAX", "INTEGER DEFAULT 0"},
    {"MISEIKYU", "INTEGER DEFAULT 0"},
};

// Customer ledger: amounts are kept as formatted text.
constexpr Column kMotocho[] = {
    {"Id", "INTEGER"}, {"HIDUKE", "TEXT"}, {"RKBN", "INTEGER"}, {"NO", "INTEGER"}, {"Meisai", "TEXT"},
    {"KIN1", "TEXT"},  {"KIN2", "TEXT"},   {"KIN3", "TEXT"},    {"KIN4", "TEXT"},  {"KIN5", "TEXT"},
    {"KIN6", "TEXT"},  {"KIN7", "TEXT"},   {"KIN8", "TEXT"},    {"KIN9", "TEXT"},  {"KIN10", "TEXT"},
    {"KIN11", "TEXT"}, {"KIN12", "TEXT"},  {"YY", "TEXT"},      {"MM", "INTEGER"}, {"DD", "INTEGER"},
};

// Overdue and expected-collection lists; MKIN stays empty on expected rows.
constexpr Column kMikaishu[] = {
    {"TSCD", "INTEGER"},  {"TSNAME", "TEXT"},    {"SKDATE", "TEXT"}, {"SNO", "INTEGER"},  {"SKIN", "INTEGER"},
    {"SKHOHONM", "TEXT"}, {"SKSITE", "INTEGER"}, {"KYDATE", "TEXT"}, {"MKIN", "INTEGER"},
};

// Promotion label sheet; KIN, KAISU and FLG are later columns. A found row
// is to be printed until its mark is cleared.
constexpr Column kLabelsheet[] = {
    {"CD", "INTEGER DEFAULT 0"},
    {"SIMEI", "TEXT"},
    {"YUBIN", "TEXT"},
    {"JYUSHO", "TEXT"},
    {"FLG", "INTEGER DEFAULT -1"},
    {"KAISU", "INTEGER DEFAULT 0"},
    {"KIN", "INTEGER DEFAULT 0"},
};

// Relay order sheet. The amounts of the relay lines default to 0 so that a
// slip without a fee line still gets its subtotal.
constexpr Column kJuhachu[] = {
    {"DNO", "INTEGER"},
    {"TDNAME", "TEXT"},
    {"TDZIP", "TEXT"},
    {"TDADDR", "TEXT"},
    {"TDTEL1", "TEXT"},
    {"TDTEL2", "TEXT"},
    {"TDTEL3", "TEXT"},
    {"CNNAME", "TEXT"},
    {"CNKANA", "TEXT"},
    {"CNZIP", "TEXT"},
    {"CNADDR", "TEXT"},
    {"CNTEL1", "TEXT"},
    {"CNTEL2", "TEXT"},
    {"CNTEL3", "TEXT"},
    {"HINSHU_CD", "INTEGER"},
    {"HINSHU", "TEXT"},
    {"YOTO_CD", "INTEGER"},
    {"YOTO", "TEXT"},
    {"HCORD_NO", "TEXT"},
    {"HCITY", "TEXT"},
    {"HTENMEI", "TEXT"},
    {"ONO", "TEXT"},
    {"HTDATE", "TEXT"},
    {"HTTIME", "TEXT"},
    {"JYURYOHYO", "TEXT"},
    {"HINMEI", "TEXT"},
    {"FDBUN", "TEXT"},
    {"BIKO", "TEXT"},
    {"SAKUSEI_YMD", "TEXT"},
    {"DENPYO_NO", "INTEGER"},
    {"UTIWAKE_NO", "INTEGER"},
    {"JCORD_NO", "TEXT"},
    {"SERENO", "TEXT"},
    {"HONBUFUTAN", "INTEGER DEFAULT 0"},
    {"ATUKAISYA", "TEXT"},
    {"TAX", "INTEGER DEFAULT 0"},
    {"TOTAL", "INTEGER DEFAULT 0"},
    {"SURYO", "INTEGER DEFAULT 0"},
    {"KINGAKU", "INTEGER DEFAULT 0"},
    {"TESURYO", "INTEGER DEFAULT 0"},
    {"SYOKEIHI", "INTEGER DEFAULT 0"},
    {"SHOKEI", "INTEGER DEFAULT 0"},
};

// Relay upload. Codes are zero-padded texts; the columns the builder never
// writes, and those it writes only for some slips, carry the values the send
// needs when nothing was written.
constexpr Column kJftdUpload[] = {
    {"FLG", "INTEGER DEFAULT -1"},
    {"HFLG", "INTEGER"},
    {"MECD", "TEXT"},
    {"ORDNO", "INTEGER"},
    {"KANRINO", "INTEGER"},
    {"UTDATE", "TEXT"},
    {"Tanto", "TEXT"},
    {"TZIP", "TEXT"},
    {"TTEL", "TEXT"},
    {"Ttel2", "TEXT"},
    {"TADDR", "TEXT"},
    {"TNAME", "TEXT"},
    {"Tkana", "TEXT"},
    {"Tsex", "TEXT"},
    {"Told", "TEXT"},
    {"Htdatef", "TEXT"},
    {"Htdatet", "TEXT"},
    {"HTTIME", "TEXT"},
    {"SETAI", "TEXT"},
    {"CZIP", "TEXT"},
    {"CAddr", "TEXT"},
    {"CName", "TEXT"},
    {"Ckana", "TEXT"},
    {"CTEL", "TEXT"},
    {"Ctel2", "TEXT"},
    {"Cmail", "TEXT"},
    {"MFLG", "TEXT"},
    {"Csex", "TEXT"},
    {"Cold", "TEXT"},
    {"JHKBN", "TEXT"},
    {"SKEITAI1", "TEXT"},
    {"HINMEI1", "TEXT"},
    {"SGUIDO1", "TEXT"},
    {"HINSHU1", "TEXT"},
    {"OHINSHU1", "TEXT"},
    {"YOTO", "TEXT"},
    {"YOTONM", "TEXT"},
    {"SU", "INTEGER DEFAULT 1"},
    {"KIN", "INTEGER DEFAULT 0"},
    {"TANI", "TEXT DEFAULT '001'"},
    {"Msgcd", "TEXT"},
    {"Msg", "TEXT"},
    {"BIKO", "TEXT"},
    {"Youcd", "TEXT"},
    {"FUTAN", "INTEGER DEFAULT 0"},
    {"shokeihi", "TEXT DEFAULT '0'"},
    // The slip's relay number and day sent as they were when it was chosen:
    // the send tells a result that came meanwhile from one the shop resends.
    {"CDNO", "TEXT"},
    {"SSDATE", "TEXT"},
};

}  // namespace

const Table W_SEIKYU{"W_SEIKYU", kSeikyu};
const Table W_SEIKYUS{"W_SEIKYUS", kSeikyus};
const Table W_URIKAKE{"W_URIKAKE", kUrikake};
const Table W_MOTOCHO{"W_MOTOCHO", kMotocho};
const Table W_MIKAISHU{"W_MIKAISHU", kMikaishu};
const Table W_LABELSHEET{"W_LABELSHEET", kLabelsheet};
const Table W_JUHACHU{"W_JUHACHU", kJuhachu};
const Table W_JFTD_UPLOAD{"W_JFTD_UPLOAD", kJftdUpload};
// W_KAIIN is defined with M_JFTD_MEIBO, whose columns it copies.

}  // namespace orvane::schema::tables
