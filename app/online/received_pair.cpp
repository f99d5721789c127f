#include "app/online/received_pair.h"

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/core/schema/older_opening_balances.h"
#include "app/core/schema/opening_balance_takeover.h"
#include "app/online/local_files.h"
#include "app/online/received_databases.h"
#include "app/online/sound_files.h"
#include "platform/db/database.h"
#include "platform/db/file_lock.h"
#include "platform/log/log.h"

namespace orvane {

namespace fs = std::filesystem;

namespace {

constexpr const char* Area = "online";

// One thing a pair of two moments shows: what the shop is told was found,
// what goes before the rows' names, and the rows naming it (in the column
// "named") in DATA.mdb ("main") and the archive ("Archive"). In the texts,
// {D} stands for the received DATA.mdb's name and {A} for the archive's.
struct Pair_Fault {
    const char* found;
    const char* label;
    const char* sql;
};

// A month balance row as the shop names it.
#define MONTH_NAMED                                                                                      \
    "'得意先コード ' || d.TSCD || ' の ' || CAST(substr(d.GTDATE, 1, 4) AS INTEGER) || '年' || " \
    "CAST(substr(d.GTDATE, 6, 2) AS INTEGER) || '月分' AS named"
// The month before a month balance's, as GTDATE's first seven characters.
#define MONTH_BEFORE "strftime('%Y-%m', substr(d.GTDATE, 1, 7) || '-01', '-1 month')"
// A month balance's month as INITZANFLG notes one (yyyymm), and the pattern
// of such a note.
#define MONTH_OF "replace(substr(d.GTDATE, 1, 7), '-', '')"
#define YYYYMM "'[0-9][0-9][0-9][0-9][0-9][0-9]'"
// A GTDATE's month as its first seven characters, NULL where it is none.
#define MONTH_OF_DATE "strftime('%Y-%m', substr(GTDATE, 1, 7) || '-01')"
// The first month the pair shows closed, as GTDATE's first seven
// characters: that of the archive's earliest month balance, any customer's,
// or of the earliest close DATA.mdb's record of the closes names. Months
// are closed one after another, so every month from it to DATA.mdb's was
// closed. DATA.mdb's own balances are all of its last closed month, and
// show no month before their own closed; a customer's note of a takeover in
// a month up to a balance's refuses a balance without one by itself.
#define FIRST_CLOSED                                                                        \
    "(SELECT MIN(m) FROM (SELECT " MONTH_OF_DATE " AS m FROM Archive.T_URIKAKE UNION ALL " \
    "SELECT " MONTH_OF_DATE " FROM main.T_TUKISIME))"
// A date in a month the pair shows closed before a month balance's.
#define CLOSED_BEFORE(date) \
    "substr(" date ", 1, 7) >= " FIRST_CLOSED " AND substr(" date ", 1, 7) < substr(d.GTDATE, 1, 7)"
// A month balance's customer's credit business in one file, dated in a
// month the pair shows closed before the balance's: the slips on credit of
// which it is the orderer, and its payments. Cash slips enter no balance.
#define BUSINESS_IN(file) \
    "(EXISTS (SELECT 1 FROM " file ".T_URIAGE s WHERE s.CNCD = d.TSCD AND s.KSHOHO = 1 " \
    "AND " CLOSED_BEFORE("s.HTDATE") ") "                                             \
    "OR EXISTS (SELECT 1 FROM " file ".T_NYUKIN p WHERE p.TSCD = d.TSCD "               \
    "AND " CLOSED_BEFORE("p.NYDATE") "))"
// What a month balance's customer's credit business in one file, dated
// before the balance's month, moved its balance by: its slips on credit
// less its payments and their discounts, as a close counts them.
#define MOVED_IN(file)                                                                              \
    "(SELECT IFNULL(SUM(s.TOTAL), 0) FROM " file                                                    \
    ".T_URIAGE s WHERE s.CNCD = d.TSCD AND s.KSHOHO = 1 "                                           \
    "AND substr(s.HTDATE, 1, 7) < substr(d.GTDATE, 1, 7)) - (SELECT IFNULL(SUM(IFNULL(p.KIN, 0) + " \
    "IFNULL(p.NEBIKI, 0)), 0) FROM " file                                                           \
    ".T_NYUKIN p WHERE p.TSCD = d.TSCD "                                                            \
    "AND substr(p.NYDATE, 1, 7) < substr(d.GTDATE, 1, 7))"
// Whether a month balance is its customer's opening balance of today as
// that business moved it, when it moved it at all. Read only where the pair
// shows no month closed before the balance's (CLOSED_BEFORE holds no date).
#define MOVED_OPENING_BALANCE                                                                    \
    "(SELECT b.moved <> 0 AND IFNULL(t.InitZan, 0) + b.moved = d.ZENZAN FROM (SELECT " MOVED_IN( \
        "main") " + " MOVED_IN("Archive") " AS moved) b)"

// Rows the program's moves put into one file only, held by both.
const Pair_Fault Held_Twice[] = {
    {"両方に同じ伝票があります", "伝票番号 ",
     "SELECT DNO AS named FROM main.T_URIAGE WHERE DNO IN (SELECT DNO FROM Archive.T_URIAGE) "
     "ORDER BY DNO"},
    {"両方に同じ請求書があります", "請求書番号 ",
     "SELECT SNO AS named FROM main.T_SEIKYU WHERE SNO IN (SELECT SNO FROM Archive.T_SEIKYU) "
     "ORDER BY SNO"},
    // An archived payment's invoice that DATA.mdb knows: the customer's
    // invoice there, or one archived with a closing date not after it.
    {"両方に同じ入金があります", "",
     "SELECT '得意先コード ' || d.TSCD || ' の ' || IFNULL(replace(substr(d.NYDATE, 1, 10), '-', '/'), '日付なし') || "
     "' の入金 ' || printf('%,d', d.KIN) || '円（入金番号 ' || d.NNO || '）' AS named FROM main.T_NYUKIN d "
     "WHERE EXISTS (SELECT 1 FROM Archive.T_NYUKIN a WHERE a.TSCD IS d.TSCD AND a.NYDATE IS d.NYDATE "
     "AND a.NYHOHO IS d.NYHOHO AND a.KIN IS d.KIN AND a.NEBIKI IS d.NEBIKI AND a.BIKO IS d.BIKO "
     "AND NOT EXISTS (SELECT 1 FROM main.T_SEIKYU s WHERE s.TSCD IS a.TSCD AND (s.SNO = a.SNO "
     "OR EXISTS (SELECT 1 FROM Archive.T_SEIKYU o WHERE o.SNO = a.SNO AND o.TSCD IS a.TSCD "
     "AND IFNULL(o.SMDATE <= s.SMDATE, 1))))) "
     "ORDER BY d.NNO"},
    {"両方に同じ月の売掛残高があります", "",
     "SELECT " MONTH_NAMED " FROM main.T_URIKAKE d "
     "WHERE EXISTS (SELECT 1 FROM Archive.T_URIKAKE a WHERE a.TSCD IS d.TSCD "
     "AND substr(a.GTDATE, 1, 7) = substr(d.GTDATE, 1, 7)) ORDER BY d.TSCD, d.GTDATE"},
    // A customer's invoices follow one another in closing date and in the
    // day they were made; DATA.mdb holds the latest.
    {"両方に同じ得意先の請求書があり、{A} の方が後の請求書です", "",
     "SELECT '得意先コード ' || s.TSCD || ' の請求書番号 ' || s.SNO || ' と ' || o.SNO AS named "
     "FROM main.T_SEIKYU s JOIN Archive.T_SEIKYU o ON o.TSCD = s.TSCD AND o.SNO <> s.SNO "
     "WHERE substr(o.SMDATE, 1, 10) >= substr(s.SMDATE, 1, 10) AND substr(o.SKDATE, 1, 10) >= substr(s.SKDATE, 1, 10) "
     "ORDER BY s.TSCD, o.SNO"},
};

// Rows that something refers to, moved into the archive and in neither
// file. Both files are looked in: the rule is that the rows are somewhere,
// the archive being where the program keeps them.
const Pair_Fault In_Neither[] = {
    {"どちらにも、{D} の請求書が請求した伝票がありません", "請求書番号 ",
     "SELECT SNO AS named FROM main.T_SEIKYU WHERE (IFNULL(KAIAGE, 0) <> 0 OR IFNULL(TAX, 0) <> 0) "
     "AND SNO NOT IN (SELECT SNO FROM Archive.T_URIAGE WHERE SNO IS NOT NULL) "
     "AND SNO NOT IN (SELECT SNO FROM main.T_URIAGE WHERE SNO IS NOT NULL) ORDER BY SNO"},
    {"どちらにも、{D} の請求書が数えた入金がありません", "請求書番号 ",
     "SELECT SNO AS named FROM main.T_SEIKYU WHERE IFNULL(NYUKIN, 0) <> 0 "
     "AND SNO NOT IN (SELECT SNO FROM Archive.T_NYUKIN WHERE SNO IS NOT NULL) "
     "AND SNO NOT IN (SELECT SNO FROM main.T_NYUKIN WHERE SNO IS NOT NULL) ORDER BY SNO"},
    // The previous balance an invoice carries forward is its previous
    // invoice's amount; the customer's first one carries the opening
    // balance instead, and its archive holds no invoice of the customer.
    {"どちらにも、{D} の請求書が繰り越した前回の請求書がありません", "請求書番号 ",
     "SELECT s.SNO AS named FROM main.T_SEIKYU s WHERE s.SKHOHO = 0 "
     "AND EXISTS (SELECT 1 FROM Archive.T_SEIKYU o WHERE o.TSCD = s.TSCD AND o.SNO <> s.SNO) "
     "AND NOT EXISTS (SELECT 1 FROM Archive.T_SEIKYU o WHERE o.TSCD = s.TSCD AND o.TOTAL IS s.ZENZAN) "
     "AND NOT EXISTS (SELECT 1 FROM main.T_SEIKYU o WHERE o.TSCD = s.TSCD AND o.SNO <> s.SNO "
     "AND o.TOTAL IS s.ZENZAN) ORDER BY s.SNO"},
    {"どちらにも、{A} の伝票・入金が属する請求書がありません", "請求書番号 ",
     "SELECT DISTINCT x.SNO AS named FROM (SELECT SNO FROM Archive.T_URIAGE WHERE IFNULL(CNCD, 0) <> 0 "
     "UNION ALL SELECT SNO FROM Archive.T_NYUKIN) x WHERE IFNULL(x.SNO, 0) <> 0 "
     "AND x.SNO NOT IN (SELECT SNO FROM main.T_SEIKYU WHERE SNO IS NOT NULL) "
     "AND x.SNO NOT IN (SELECT SNO FROM Archive.T_SEIKYU WHERE SNO IS NOT NULL) ORDER BY x.SNO"},
    // A balance brought forward is the month before's, or the opening
    // balance, which a close takes over once and notes in INITZANFLG as its
    // month (yyyymm). Without that note, a close of this program carries a
    // balance only from the month before. An older installation's close
    // noted none: where no close of this program made the month (none is
    // recorded for it, and no customer's note names it or an earlier one),
    // a balance brought forward may be the opening balance that close took
    // over, as it stood then (Taken_Over, gathered by gather_takeovers).
    // Where the pair tells nothing of it, the balance is its customer's
    // first row, and is no takeover when the customer did business on credit
    // in a month the pair shows closed before it: a close gives every credit
    // customer a row but one with nothing brought forward, sold on credit or
    // paid, so the rows of that month are in neither file. Business dated
    // before every month the pair shows closed may lie before the shop's
    // first close, which gives no row for it. Where the pair shows no month
    // before the balance's closed, nor is the balance a takeover where it is
    // the customer's opening balance as all its business before the
    // balance's month moved it: closes carried that business forward from
    // the takeover. Today's opening balance is no evidence of what a close
    // took over (it may have been changed since); it only meets such a sum
    // where nothing changed it, so it is read only where nothing else tells.
    {"どちらにも、{D} の月の売掛残高が繰り越した前月の残高がありません", "",
     "SELECT " MONTH_NAMED " FROM main.T_URIKAKE d JOIN main.M_TOKUISAKI t ON t.TSCD = d.TSCD "
     "WHERE IFNULL(d.ZENZAN, 0) <> 0 AND " MONTH_BEFORE " IS NOT NULL "
     "AND CASE WHEN trim(IFNULL(t.INITZANFLG, '')) = '' "
     "THEN CASE WHEN EXISTS (SELECT 1 FROM temp.Taken_Over k WHERE k.TSCD = d.TSCD) "
     "THEN EXISTS (SELECT 1 FROM temp.Taken_Over k WHERE k.TSCD = d.TSCD AND k.ZENZAN IS NOT d.ZENZAN) "
     "WHEN " FIRST_CLOSED " < substr(d.GTDATE, 1, 7) THEN " BUSINESS_IN("main") " OR " BUSINESS_IN(
         "Archive") " ELSE " MOVED_OPENING_BALANCE " END "
                    "OR EXISTS (SELECT 1 FROM main.T_TUKISIME c WHERE c.GTDATE = substr(d.GTDATE, 1, 7) || '-01' AND c.DNO = 0) "
                    "OR (SELECT MIN(trim(INITZANFLG)) FROM main.M_TOKUISAKI WHERE trim(INITZANFLG) GLOB " YYYYMM
                    ") <= " MONTH_OF " "
                    "ELSE trim(t.INITZANFLG) GLOB " YYYYMM " AND trim(t.INITZANFLG) < " MONTH_OF " END "
                    "AND NOT EXISTS (SELECT 1 FROM Archive.T_URIKAKE a WHERE a.TSCD = d.TSCD "
                    "AND substr(a.GTDATE, 1, 7) = " MONTH_BEFORE ") "
                    "AND NOT EXISTS (SELECT 1 FROM main.T_URIKAKE m WHERE m.TSCD = d.TSCD "
                    "AND substr(m.GTDATE, 1, 7) = " MONTH_BEFORE ") ORDER BY d.TSCD, d.GTDATE"},
    // The cash-sale slips a close moved into the archive, as its record
    // names them.
    {"どちらにも、{D} の月締めが移した現金売上の伝票がありません", "伝票番号 ",
     "SELECT DISTINCT c.DNO AS named FROM main.T_TUKISIME c WHERE c.DNO <> 0 "
     "AND c.DNO NOT IN (SELECT DNO FROM Archive.T_URIAGE) AND c.DNO NOT IN (SELECT DNO FROM main.T_URIAGE) "
     "ORDER BY c.DNO"},
};

#undef MOVED_OPENING_BALANCE
#undef MOVED_IN
#undef BUSINESS_IN
#undef CLOSED_BEFORE
#undef FIRST_CLOSED
#undef MONTH_OF_DATE
#undef YYYYMM
#undef MONTH_OF
#undef MONTH_BEFORE
#undef MONTH_NAMED

// `text` with {D} and {A} replaced by the files' names.
std::string with_names(std::string text, const std::string& data, const std::string& archive) {
    for (const auto& [mark, name] : {std::pair{std::string("{D}"), data}, std::pair{std::string("{A}"), archive}})
        for (std::size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), name);
    return text;
}

// What the pair shows of one fault: its first few rows, and how many.
std::optional<std::string> found(platform::db::Database& pair, const Pair_Fault& fault) {
    std::vector<std::string> named;
    std::int64_t count = 0;
    for (const platform::db::Row& row : pair.query(fault.sql))
        if (++count <= 5) named.push_back(row.text("named"));
    if (count == 0) return std::nullopt;
    return std::string(fault.found) + "（" + fault.label + Names_Listed(named) +
           (count > 5 ? " ほか、全 " + std::to_string(count) + " 件" : "") + "）。";
}

// What the older history took over, by customer, as the pair's own month
// rows tell it, in a table of this connection's (the received files are
// not written): the customer's earliest row in the archive, or in DATA.mdb
// where the archive holds the month before it (a DATA.mdb's own row is no
// evidence for itself beside an archive that may be of another moment). A
// DATA.mdb whose start set the opening balances taken over right from the
// shop's own rows keeps them, and tells them where the pair's rows cannot.
// Never a value an upgrade copied from an opening balance, nor the opening
// balance itself: of a customer nothing here tells of, its business before
// the balance tells (In_Neither).
void gather_takeovers(platform::db::Database& pair) {
    pair.execute("CREATE TEMP TABLE Taken_Over (TSCD INTEGER PRIMARY KEY, ZENZAN INTEGER)");
    const std::string rows = schema::older_takeovers_sql(pair, "Archive", schema::Older_Rows::Backed);
    if (!rows.empty())
        pair.execute("INSERT INTO temp.Taken_Over (TSCD, ZENZAN) SELECT TSCD, ZENZAN FROM (" + rows + ")");
    if (schema::older_opening_balances_kept(pair))
        pair.execute(
            "INSERT OR IGNORE INTO temp.Taken_Over (TSCD, ZENZAN) SELECT TSCD, INITZANKYU FROM main.M_TOKUISAKI "
            "WHERE INITZANKYU IS NOT NULL");
}

}  // namespace

void Require_Received_Pair(const fs::path& live_data, const fs::path& live_archive) {
    const fs::path data = Received_Name(live_data), archive = Received_Name(live_archive);
    const std::string data_name = live_data.filename().string(), archive_name = live_archive.filename().string();
    std::string told;
    {
        platform::db::Database pair(data);
        pair.attach(archive, "Archive");
        gather_takeovers(pair);
        for (const auto& faults : {std::span<const Pair_Fault>(Held_Twice), std::span<const Pair_Fault>(In_Neither)})
            for (const Pair_Fault& fault : faults)
                if (std::optional<std::string> shown = found(pair, fault))
                    told += with_names(*shown, data_name, archive_name);
        pair.detach("Archive");
    }
    for (const fs::path& read : {data, archive}) Remove_Quietly(platform::db::lock_path_for(read), Area);
    if (told.empty()) return;
    told = "受信した " + data_name + " と " + archive_name + " の" + told;
    platform::log::write(Area, "refused: the received files are of two moments: " + told);
    Local_Failure(told + "\r\n別々の時点のファイルのため、受信したデータには入れ替えませんでした。" +
                  "開発元に、同じ時点の2つのファイルを送り直すよう連絡して下さい。");
}

}  // namespace orvane
