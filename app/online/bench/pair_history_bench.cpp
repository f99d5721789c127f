// Random histories of shops at their month-end work, and what the support
// download makes of the files they keep. Each history is one shop, of this
// program from its installation or converted from an older installation
// (which closed its first months, one to four, and let its clerk change an
// opening balance it had taken over: its files taken into this program by
// the start-up upgrade), half of those by an earlier version of this
// program, which kept nothing of the opening balances the older
// installation took over (or kept the opening balances as the conversion
// found them), let the clerk change one and cancel closes before the update
// to this version (its first start). Step by step, under a clock that moves
// on, it enters cash slips (on time, entered late with a date on or before
// the last close's bound, and from before the installation), credit slips,
// payments (now and then one that pays a customer's balance off) and
// invoice runs, registers credit customers, edits a customer's opening
// balance on the customer screen (where no close has noted it taken over:
// the save refuses one a close has taken over), closes months and cancels
// closes, back into the older installation's months too; both files are
// kept after every step, also the older installation's as it held them.
//
// At every moment, each month row of the last closed month is compared with
// what the customer's slips on account and payments since its first month
// row make of what that row took over: the rows that owe otherwise.
//
// Then every moment's own pair of DATA.mdb and OldDATA.mdb is received as
// the support download judges it (an older installation's or an earlier
// version's files upgraded first, as the download's copy is), and every
// pair of two moments of the same shop. Printed: the month rows that owe
// otherwise; the pairs of one moment refused (the shop's own files, which
// must be taken), by who wrote them; the pairs of two moments refused, and those taken although the archives
// differ in credit rows (slips on account, invoices, payments, month
// balances) or in cash slips only; and for every cancel,
// the cash slips its close archived that stay archived afterwards (those of
// a shop's first close, those entered late, and those an older
// installation's close archived), beside what the cancel of the original
// program would do: return the cash slips dated from three months before
// the month it goes back to, whichever close archived them.
//
// Run: bench/pair_history_bench [histories] [seed]   (default 24 20260101);
// PAIR_HISTORY_VERBOSE=1 names the pairs refused or taken against the
// rule, PAIR_HISTORY_VERDICTS=1 prints every pair's verdict.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/billing/seikyu_commit_rows.h"
#include "app/billing/seikyu_data_create.h"
#include "app/core/data/database_paths.h"
#include "app/core/data/db_upgrade.h"
#include "app/core/records/system_records.h"
#include "app/core/schema/database_files.h"
#include "app/core/schema/schema_tables.h"
#include "app/core/schema/schema_upgrade.h"
#include "app/core/values/date_routines.h"
#include "app/masters/master_refused.h"
#include "app/masters/tokuisaki_as_shown.h"
#include "app/masters/tokuisaki_balance.h"
#include "app/masters/tokuisaki_save.h"
#include "app/online/received_databases.h"
#include "app/online/received_pair.h"
#include "app/online/tests/sample_files.h"
#include "app/receivables/month_dates.h"
#include "app/receivables/nyukin_records.h"
#include "app/receivables/urikake_close.h"
#include "platform/clock/clock.h"
#include "platform/db/database.h"
#include "platform/net/ftp.h"
#include "testsupport/shop/shop_folder.h"
#include "testsupport/testsupport.h"

namespace fs = std::filesystem;
namespace db = platform::db;
using namespace orvane;
using schema::DatabaseFile;

namespace {

// Who wrote a moment's files.
enum class Writer { This_Version, Older, Earlier_Empty, Earlier_Kept };
constexpr int Writers = 4;

struct Counts {
    long histories = 0, converted = 0, converted_earlier = 0, moments = 0, closes = 0, cancels = 0, cash_slips = 0,
         late_slips = 0, edits = 0, older_edits = 0, edits_refused = 0;
    long one_moment = 0, one_moment_refused = 0;
    long one_moment_of[Writers] = {}, one_moment_refused_of[Writers] = {};
    // Month rows of the last closed month, at every moment, and those that
    // owe other than their customer's slips and payments make of what its
    // first row took over (in converted shops).
    long month_rows = 0, rows_astray = 0, rows_astray_converted = 0;
    long two_moments = 0, two_moments_refused = 0, taken_credit_differs = 0, taken_cash_differs = 0,
         taken_cash_differs_converted = 0;
    long judge_errors = 0;
    // Cash slips a cancelled close had archived, and those still archived
    // after its cancel, by kind of close and slip.
    long cancelled_slips = 0, left_first = 0, left_late = 0, left_older = 0, left_other = 0;
    // The original program's window on the same cancels: the slips of the
    // cancelled close it would leave archived, and the slips of earlier
    // closes it would bring back.
    long window_left = 0, window_extra = 0;
};

Date add_days(const Date& d, int days) { return Date{std::chrono::sys_days(d) + std::chrono::days(days)}; }
Date last_of_month(const Date& d) { return add_days(Add_Months(First_Of_Month(d), 1), -1); }

// The columns of an archive's table an older installation's has too, so
// that its rows read as the same rows once upgraded.
std::string older_columns(std::string_view table) {
    const auto later = schema::later_columns_of(DatabaseFile::OldData);
    std::string columns;
    for (const schema::Table* t : schema::tables::tables_of(DatabaseFile::OldData))
        if (t->name == table)
            for (const schema::Column& c : t->columns)
                if (std::none_of(later.begin(), later.end(),
                                 [&](const schema::Later_Column& l) { return l.table == table && l.column == c.name; }))
                    columns += (columns.empty() ? "" : ", ") + schema::quoted(c.name);
    return columns;
}

// A close as the bench saw it: the cash slips (number, date) it took out of
// DATA.mdb, the bound of the close before it, and what kind of close.
struct Close_Seen {
    Date month;
    bool first = false;  // the shop's first close
    bool older = false;  // made by the older installation
    Date earlier_bound;  // the bound of the close before it
    std::map<std::int64_t, std::string> moved;
};

std::map<std::int64_t, std::string> cash_slips(db::Database& d, const std::string& schema) {
    std::map<std::int64_t, std::string> slips;
    for (const db::Row& r : d.query("SELECT DNO, HTDATE FROM " + schema + ".T_URIAGE WHERE KSHOHO = 0"))
        slips[r.integer("DNO")] = r.text("HTDATE").substr(0, 10);
    return slips;
}

// Converted by this version's start, or by an earlier version that kept no
// opening balance the older installation took over (INITZANKYU empty) or
// kept them as the conversion found them (from InitZan).
enum class Shop_Kind { Own, Converted, Converted_Earlier, Converted_Earlier_Kept };

// What a month row should owe: what the customer's first row (either file)
// took over, with its slips on account and payments from that row's month
// to the end of this row's.
constexpr const char* Rows_Astray = R"(
WITH months AS (SELECT TSCD, GTDATE, ZENZAN FROM main.T_URIKAKE UNION ALL
                SELECT TSCD, GTDATE, ZENZAN FROM Judged.T_URIKAKE),
first AS (SELECT TSCD, ZENZAN, MIN(substr(GTDATE, 1, 10)) AS SINCE FROM months GROUP BY TSCD),
slips AS (SELECT CNCD, HTDATE, TOTAL FROM main.T_URIAGE WHERE KSHOHO = 1 UNION ALL
          SELECT CNCD, HTDATE, TOTAL FROM Judged.T_URIAGE WHERE KSHOHO = 1),
paid AS (SELECT TSCD, NYDATE, IFNULL(KIN, 0) + IFNULL(NEBIKI, 0) AS SETTLED FROM main.T_NYUKIN UNION ALL
         SELECT TSCD, NYDATE, IFNULL(KIN, 0) + IFNULL(NEBIKI, 0) FROM Judged.T_NYUKIN)
SELECT COUNT(*) AS ROWS, IFNULL(SUM(d.TOZAN IS NOT f.ZENZAN
  + IFNULL((SELECT SUM(TOTAL) FROM slips s WHERE s.CNCD = d.TSCD AND s.HTDATE >= f.SINCE
            AND s.HTDATE < date(d.GTDATE, '+1 month')), 0)
  - IFNULL((SELECT SUM(SETTLED) FROM paid p WHERE p.TSCD = d.TSCD AND p.NYDATE >= f.SINCE
            AND p.NYDATE < date(d.GTDATE, '+1 month')), 0)), 0) AS ASTRAY
FROM main.T_URIKAKE d JOIN first f ON f.TSCD = d.TSCD)";

class History {
public:
    History(const fs::path& folder, unsigned seed, Shop_Kind kind, Counts& counts)
        : folder_(folder), rng_(seed), converted_(kind != Shop_Kind::Own), kind_(kind), counts_(counts) {}

    bool earlier() const { return kind_ == Shop_Kind::Converted_Earlier || kind_ == Shop_Kind::Converted_Earlier_Kept; }

    void run() {
        testsupport::use_new_databases(folder_ / "live",
                                       {DatabaseFile::Data, DatabaseFile::OldData, DatabaseFile::Temp});
        start_ = Date{std::chrono::year(2008), std::chrono::month(1 + pick(0, 11)), std::chrono::day(1)};
        today_ = add_days(Add_Months(start_, 1), pick(3, 20));
        set_clock();
        System_Rec = System_Record{};
        System_Rec.Kno = 1;
        System_Rec.GTDATE = start_;
        open_shop();
        if (converted_) {
            older_ = true;
            const int older_closes = pick(1, 4);
            bool registered = false;
            for (int closes = 0; closes < older_closes;) {
                // A customer registered just before the older installation's
                // last close has no balance row of the month before it.
                if (closes == older_closes - 1 && !registered) register_customer(true), registered = true;
                closes += step(false) ? 1 : 0;
                keep_as_older();
            }
            convert();
            older_ = false;
            ++counts_.converted;
            if (!earlier()) DB_Upgrade();  // this version's first start
        }
        if (earlier()) {
            // The earlier version's work before the update: its clerk sets
            // an opening balance right and cancels closes now and then, back
            // into the older installation's months too.
            ++counts_.converted_earlier;
            writer_ = kind_ == Shop_Kind::Converted_Earlier ? Writer::Earlier_Empty : Writer::Earlier_Kept;
            if (kind_ == Shop_Kind::Converted_Earlier)
                Data_Db().execute("ALTER TABLE M_TOKUISAKI DROP COLUMN INITZANKYU");
            keep();
            edit_opening_balance(Edit_On::Earlier_Screen);
            keep();
            for (int i = pick(1, 4); i > 0; --i) {
                earlier_step();
                keep();
            }
            writer_ = Writer::This_Version;
            DB_Upgrade();  // the update's first start
        }
        keep();
        // A converted shop's clerk often sets the opening balances right
        // soon after the conversion.
        if (converted_ && chance(0.5)) {
            edit_opening_balance(Edit_On::Screen);
            keep();
        }
        const int steps = pick(18, 30);
        for (int i = 0; i < steps; ++i) {
            step(true);
            keep();
        }
        Close_Databases();
        judge();
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

    void set_clock() {
        platform::clock::set_now(platform::clock::DateTime{
            static_cast<int>(today_.year()), static_cast<int>(static_cast<unsigned>(today_.month())),
            static_cast<int>(static_cast<unsigned>(today_.day())), 10, 0, 0});
    }

    Date open_month() const { return First_Of_Month(Add_Months(System_Rec.GTDATE, 1)); }
    bool can_close() const { return Add_Months(open_month(), 1) <= today_; }

    Date day_in(const Date& month) { return add_days(First_Of_Month(month), pick(0, 27)); }

    void open_shop() {
        db::Database& d = Data_Db();
        d.execute("INSERT INTO M_SYSTEM (Kno, JName, INSTALL_DATE, GTDATE) VALUES (1, '花の店', ?, ?)",
                  {Date_Sql(Add_Months(start_, 1)), Date_Sql(start_)});
        for (int i = 0; i < 5; ++i) register_customer(false);
        d.execute(
            "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, SKHOHO, KZHOHO, SIME, InitZan, ZAN) VALUES "
            "(90, '現金客', 0, 0, 0, 99, 0, 0)");
        // Cash slips of the months before the installation, which the first
        // close archives.
        for (int i = pick(3, 8); i > 0; --i) cash_slip(day_in(Add_Months(start_, -pick(0, 6))));
    }

    void register_customer(bool with_opening_balance) {
        const std::int64_t code = next_customer_++;
        const std::int64_t initzan = with_opening_balance || chance(0.6) ? 1000 * pick(1, 9) : 0;
        Data_Db().execute(
            "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, SKHOHO, KZHOHO, SIME, InitZan, ZAN, INITZANFLG) "
            "VALUES (?, '得意先', 1, 0, 0, 99, ?, ?, '')",
            {code, initzan, initzan});
        customers_.push_back(code);
    }

    std::int64_t slip(std::int64_t customer, int kshoho, const Date& on) {
        const std::int64_t dno = next_slip_++;
        const std::int64_t total = 100 * pick(5, 80);
        db::Database& d = Data_Db();
        d.execute(
            "INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, HTDATE, HINMEI, SHOKEI, TAX, TOTAL, SNO) "
            "VALUES (?, ?, ?, ?, '花', ?, ?, ?, 0)",
            {dno, customer, std::int64_t{kshoho}, Date_Sql(on), total, total / 21, total});
        for (int line = 1; line <= pick(1, 2); ++line)
            d.execute("INSERT INTO T_URIAGES (DNO, EDA, SHNAME, SU, TANKA, KIN, KZKBN) VALUES (?, ?, '花', 1, ?, ?, 0)",
                      {dno, std::int64_t{line}, total, total});
        if (kshoho == 1) d.execute("UPDATE M_TOKUISAKI SET ZAN = ZAN + ? WHERE TSCD = ?", {total, customer});
        return dno;
    }

    void cash_slip(const Date& on) {
        slip(chance(0.3) ? 90 : 0, 0, on);
        ++counts_.cash_slips;
    }

    std::int64_t any_customer() { return customers_[pick(0, static_cast<int>(customers_.size()) - 1)]; }

    // The work of some days in the open month.
    void work() {
        const Date month = open_month();
        for (int i = pick(0, 3); i > 0; --i) slip(any_customer(), 1, day_in(month));
        for (int i = pick(0, 3); i > 0; --i) cash_slip(day_in(month));
        // Entered late, dated on or before the bound of the last close.
        if (chance(0.25) && System_Rec.GTDATE > start_) {
            cash_slip(day_in(Add_Months(System_Rec.GTDATE, -3 - pick(0, 2))));
            ++counts_.late_slips;
        }
        for (int i = pick(0, 2); i > 0; --i) {
            const Nyukin_Values paid{day_in(month), 1, 100 * pick(5, 60), chance(0.2) ? 100 : 0, ""};
            Nyukin_Insert(any_customer(), paid);
        }
        // Now and then a customer pays off what it owes.
        if (chance(0.15)) {
            const std::int64_t customer = any_customer();
            const std::optional<Currency> owed = Tokuisaki_Zan_Calc(customer);
            if (owed && *owed > 0) Nyukin_Insert(customer, Nyukin_Values{day_in(month), 1, *owed, 0, ""});
        }
    }

    void invoice() {
        Seikyu_Data_Create(99, last_of_month(open_month()));
        Seikyu_Commit_Candidates();
    }

    // Where a customer's opening balance is changed: this version's screen
    // (its save refuses one a close has taken over), an earlier version's
    // (open while no close has noted it taken over), the older
    // installation's (open for every customer).
    enum class Edit_On { Screen, Earlier_Screen, Older_Screen };

    // A customer's opening balance changed on a customer screen, among the
    // customers that screen leaves it open for as their notes tell.
    void edit_opening_balance(Edit_On on) {
        std::vector<Tokuisaki_Changes> open;
        std::vector<std::int64_t> codes;
        const std::string noted = on == Edit_On::Older_Screen ? "" : " AND trim(IFNULL(INITZANFLG, '')) = ''";
        for (const db::Row& r :
             Data_Db().query("SELECT * FROM M_TOKUISAKI WHERE KSHOHO = 1" + noted + " ORDER BY TSCD")) {
            Tokuisaki_Changes c;
            c.TSNAME = r.text("TSNAME");
            c.SKHOHO = r.integer("SKHOHO");
            c.KSHOHO = r.integer("KSHOHO");
            c.KZHOHO = r.integer("KZHOHO");
            c.SIME = r.integer("SIME");
            c.INITZAN = r.integer("INITZAN") + 500 * pick(1, 6);
            c.ZAN = r.integer("ZAN");
            c.PTNNO = r.integer("PTNNO");
            c.KSITE = r.integer("KSITE");
            open.push_back(c);
            codes.push_back(r.integer("TSCD"));
        }
        if (open.empty()) return;
        const std::size_t which = static_cast<std::size_t>(pick(0, static_cast<int>(open.size()) - 1));
        if (on != Edit_On::Screen) {
            Tokuisaki_Save(codes[which], open[which]);
            ++(on == Edit_On::Older_Screen ? counts_.older_edits : counts_.edits);
            return;
        }
        // As this version's screen saves: held to the customer as shown.
        const Tokuisaki_As_Shown shown = Tokuisaki_As_Shown_Read(Data_Db(), codes[which]);
        try {
            Tokuisaki_Save(codes[which], open[which], &shown.customer);
            ++counts_.edits;
        } catch (const Master_Refused&) {
            ++counts_.edits_refused;
        }
    }

    // One step of the shop's work; true when it closed a month.
    bool step(bool after_conversion) {
        today_ = add_days(today_, pick(5, 14));
        set_clock();
        work();
        if (chance(0.25)) invoice();
        if (chance(0.12)) edit_opening_balance(after_conversion ? Edit_On::Screen : Edit_On::Older_Screen);
        if (chance(0.04)) register_customer(true);
        const bool cancel = after_conversion && System_Rec.GTDATE > start_ && chance(0.3);
        if (cancel) return cancel_close(), false;
        if (can_close() && chance(0.7)) return close_month();
        return false;
    }

    // A step of an earlier version's work: its closes differ from this
    // version's, so it only enters, invoices and cancels.
    void earlier_step() {
        today_ = add_days(today_, pick(5, 14));
        set_clock();
        work();
        if (chance(0.25)) invoice();
        if (System_Rec.GTDATE > start_ && chance(0.5)) cancel_close();
    }

    bool close_month() {
        db::Database& d = Data_Db();
        const std::map<std::int64_t, std::string> before = cash_slips(d, "main");
        Close_Seen seen;
        seen.first = System_Rec.GTDATE == start_;
        seen.older = older_;
        seen.earlier_bound = Add_Months(System_Rec.GTDATE, -2);
        if (!Urikake_Close().empty()) return false;
        seen.month = System_Rec.GTDATE;
        const std::map<std::int64_t, std::string> after = cash_slips(Data_Db(), "main");
        for (const auto& [dno, date] : before)
            if (!after.count(dno)) seen.moved[dno] = date;
        closes_.push_back(seen);
        ++counts_.closes;
        return true;
    }

    void cancel_close() {
        if (closes_.empty()) return;
        const Close_Seen seen = closes_.back();
        db::Database& d = Data_Db();
        d.attach(OldData_Mdb_Path, "Judged");
        const std::map<std::int64_t, std::string> archived = cash_slips(d, "Judged");
        d.detach("Judged");
        if (!Urikake_Cancel().empty()) return;
        closes_.pop_back();
        ++counts_.cancels;
        d.attach(OldData_Mdb_Path, "Judged");
        const std::map<std::int64_t, std::string> still = cash_slips(Data_Db(), "Judged");
        d.detach("Judged");
        // The original window: every archived cash slip dated from three
        // months before the month the cancel goes back to.
        const std::string window = Date_Sql(Add_Months(System_Rec.GTDATE, -3));
        for (const auto& [dno, date] : archived) {
            const bool moved = seen.moved.count(dno) > 0;
            if (moved) {
                ++counts_.cancelled_slips;
                if (date < window) ++counts_.window_left;
                if (still.count(dno)) {
                    if (seen.older)
                        ++counts_.left_older;
                    else if (seen.first)
                        ++counts_.left_first;
                    else if (date <= Date_Sql(seen.earlier_bound))
                        ++counts_.left_late;
                    else
                        ++counts_.left_other;
                }
            } else if (date >= window) {
                ++counts_.window_extra;
            }
        }
    }

    // The shop's files now as an older installation holds them (its tables
    // without what later versions added, the same rows), as `older`.
    void make_older(DatabaseFile which, const fs::path& older) {
        const fs::path live = testsupport::database_file(folder_ / "live", which);
        fs::remove(older);
        {
            db::Database d(older, db::OpenMode::Create);
            d.execute_script(online_test::older_installation_script(which));
            online_test::copy_rows_as_older(d, live);
        }
    }

    // The shop's files as an older installation held them, taken into this
    // program by the start-up upgrade.
    void convert() {
        Close_Databases();
        for (const DatabaseFile which : {DatabaseFile::Data, DatabaseFile::OldData}) {
            const fs::path older = folder_ / ("older-" + std::string(schema::file_name(which)));
            make_older(which, older);
            const fs::path live = testsupport::database_file(folder_ / "live", which);
            fs::copy_file(older, live, fs::copy_options::overwrite_existing);
            db::Database file(live);
            schema::upgrade_database_file(file, which);
        }
    }

    // The older installation's files now, kept as a moment of their own.
    void keep_as_older() {
        Close_Databases();
        const fs::path moments = folder_ / "moments";
        fs::create_directories(moments);
        const std::string n = std::to_string(moments_);
        for (const DatabaseFile which : {DatabaseFile::Data, DatabaseFile::OldData})
            make_older(which, moments / (n + "-" + std::string(schema::file_name(which))));
        writers_[moments_] = Writer::Older;
        ++moments_;
        ++counts_.moments;
    }

    void keep() {
        count_rows_astray();
        Close_Databases();
        const fs::path moments = folder_ / "moments";
        fs::create_directories(moments);
        const std::string n = std::to_string(moments_);
        fs::copy_file(Data_Mdb_Path, moments / (n + "-DATA.mdb"));
        fs::copy_file(OldData_Mdb_Path, moments / (n + "-OldDATA.mdb"));
        writers_[moments_] = writer_;
        ++moments_;
        ++counts_.moments;
    }

    void count_rows_astray() {
        db::Database& d = Data_Db();
        d.attach(OldData_Mdb_Path, "Judged");
        for (const db::Row& r : d.query(Rows_Astray)) {
            counts_.month_rows += r.integer("ROWS");
            counts_.rows_astray += r.integer("ASTRAY");
            if (converted_) counts_.rows_astray_converted += r.integer("ASTRAY");
        }
        d.detach("Judged");
    }

    fs::path moment(int n, const char* file) const { return folder_ / "moments" / (std::to_string(n) + "-" + file); }

    // The archive's rows as text: its credit rows, and its cash slips.
    std::pair<std::string, std::string> archive_rows(int n) {
        db::Database d(moment(n, "OldDATA.mdb"), db::OpenMode::ReadOnly);
        const auto rows = [&](const std::string& sql) {
            std::string out;
            for (const db::Row& r : d.query(sql)) {
                for (int i = 0; i < r.column_count(); ++i) {
                    const db::Value v = r.value(i);
                    if (const auto* t = std::get_if<std::string>(&v))
                        out += *t;
                    else if (const auto* k = std::get_if<std::int64_t>(&v))
                        out += std::to_string(*k);
                    out += '|';
                }
                out += '\n';
            }
            return out;
        };
        const std::string credit =
            rows("SELECT " + older_columns("T_URIAGE") + " FROM T_URIAGE WHERE KSHOHO IS NOT 0 ORDER BY DNO") +
            rows(
                "SELECT * FROM T_URIAGES WHERE DNO IN (SELECT DNO FROM T_URIAGE WHERE KSHOHO IS NOT 0) "
                "ORDER BY DNO, EDA") +
            rows("SELECT * FROM T_SEIKYU ORDER BY SNO") +
            rows("SELECT TSCD, NYDATE, NYHOHO, KIN, NEBIKI, BIKO, SNO FROM T_NYUKIN ORDER BY 1, 2, 3, 4, 5, 6, 7") +
            rows("SELECT * FROM T_URIKAKE ORDER BY TSCD, GTDATE");
        const std::string cash = rows("SELECT DNO FROM T_URIAGE WHERE KSHOHO = 0 ORDER BY DNO");
        return {credit, cash};
    }

    // The lines one text has and the other lacks, marked "-" and "+".
    static std::string differing_lines(const std::string& own, const std::string& other) {
        const auto split = [](const std::string& text) {
            std::multiset<std::string> lines;
            std::size_t at = 0;
            for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
                lines.insert(text.substr(at, end - at));
            return lines;
        };
        const std::multiset<std::string> a = split(own), b = split(other);
        std::string out;
        for (const std::string& line : a)
            if (!b.count(line)) out += "  - " + line + "\n";
        for (const std::string& line : b)
            if (!a.count(line)) out += "  + " + line + "\n";
        return out;
    }

    // "" when the pair is taken, else what the shop is told.
    std::string receive(int with_data, int with_archive) {
        const fs::path shop = folder_ / "shop";
        fs::create_directories(shop);
        const fs::path data = shop / "DATA.mdb", archive = shop / "OldDATA.mdb";
        fs::copy_file(moment(with_data, "DATA.mdb"), Received_Name(data), fs::copy_options::overwrite_existing);
        fs::copy_file(moment(with_archive, "OldDATA.mdb"), Received_Name(archive),
                      fs::copy_options::overwrite_existing);
        // An older installation's or an earlier version's files, as the
        // download's copy makes them.
        for (const auto& [which, file, n] : {std::tuple{DatabaseFile::Data, data, with_data},
                                             std::tuple{DatabaseFile::OldData, archive, with_archive}})
            if (writers_.at(n) != Writer::This_Version) {
                db::Database copy(Received_Name(file));
                schema::upgrade_database_file(copy, which);
            }
        std::string told;
        try {
            Require_Received_Pair(data, archive);
        } catch (const platform::net::FtpError& e) {
            told = e.what();
            if (told.empty()) told = "?";
        } catch (const std::exception& e) {
            ++counts_.judge_errors;
            std::fprintf(stderr, "judging failed: %s\n", e.what());
            told = "error";
        }
        return told;
    }

    // With PAIR_HISTORY_VERDICTS set, every pair's verdict on a line of
    // stdout, so that two builds' judgements of the same histories can be
    // compared pair by pair: the history, the moments of DATA.mdb and
    // OldDATA.mdb, taken or refused, how their archives differ, and what the
    // shop is told.
    void tell_verdict(int d, int a, const std::string& told,
                      const std::vector<std::pair<std::string, std::string>>& archives) const {
        if (!std::getenv("PAIR_HISTORY_VERDICTS")) return;
        const char* differ = archives[d].first != archives[a].first     ? "credit"
                             : archives[d].second != archives[a].second ? "cash"
                                                                        : "same";
        std::printf("verdict %s %d %d %s %s\t%s\n", folder_.filename().c_str(), d, a,
                    told.empty() ? "taken" : "refused", differ, told.substr(0, told.find("\r\n")).c_str());
    }

    void judge() {
        std::vector<std::pair<std::string, std::string>> archives;
        for (int n = 0; n < moments_; ++n) archives.push_back(archive_rows(n));
        for (int d = 0; d < moments_; ++d)
            for (int a = 0; a < moments_; ++a) {
                const std::string told = receive(d, a);
                tell_verdict(d, a, told, archives);
                if (d == a) {
                    ++counts_.one_moment;
                    const int writer = static_cast<int>(writers_.at(d));
                    ++counts_.one_moment_of[writer];
                    if (!told.empty()) {
                        ++counts_.one_moment_refused;
                        ++counts_.one_moment_refused_of[writer];
                        if (std::getenv("PAIR_HISTORY_VERBOSE"))
                            std::fprintf(stderr, "%s moment %d refused: %s\n", folder_.filename().c_str(), d,
                                         told.c_str());
                    }
                    continue;
                }
                ++counts_.two_moments;
                if (!told.empty()) {
                    ++counts_.two_moments_refused;
                } else if (archives[d].first != archives[a].first) {
                    ++counts_.taken_credit_differs;
                    if (std::getenv("PAIR_HISTORY_VERBOSE"))
                        std::fprintf(stderr, "%s DATA.mdb %d with OldDATA.mdb %d taken:\n%s",
                                     folder_.filename().c_str(), d, a,
                                     differing_lines(archives[d].first, archives[a].first).c_str());
                } else if (archives[d].second != archives[a].second) {
                    ++counts_.taken_cash_differs;
                    if (converted_) ++counts_.taken_cash_differs_converted;
                }
            }
    }

    fs::path folder_;
    std::mt19937 rng_;
    bool converted_;
    Shop_Kind kind_;
    Counts& counts_;
    bool older_ = false;
    Writer writer_ = Writer::This_Version;  // who writes the live files
    std::map<int, Writer> writers_;         // of each moment
    Date start_{}, today_{};
    std::int64_t next_customer_ = 1, next_slip_ = 10001;
    std::vector<std::int64_t> customers_;
    std::vector<Close_Seen> closes_;
    int moments_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const int histories = argc > 1 ? std::atoi(argv[1]) : 24;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 20260101u;
    testsupport::TempDir dir("pair-history-bench");
    Counts counts;
    for (int h = 0; h < histories; ++h) {
        const Shop_Kind kind = h % 2 == 0   ? Shop_Kind::Own
                               : h % 4 == 1 ? Shop_Kind::Converted
                               : h % 8 == 3 ? Shop_Kind::Converted_Earlier
                                            : Shop_Kind::Converted_Earlier_Kept;
        History(dir / ("h" + std::to_string(h)), seed + static_cast<unsigned>(h), kind, counts).run();
        ++counts.histories;
    }
    platform::clock::set_now(std::nullopt);
    std::printf("histories %ld (converted %ld, by an earlier version %ld), moments %ld, closes %ld, cancels %ld\n",
                counts.histories, counts.converted, counts.converted_earlier, counts.moments, counts.closes,
                counts.cancels);
    std::printf(
        "cash slips %ld (late %ld), opening balances edited %ld (on the older installation's screen %ld), "
        "refused by this version's save %ld\n",
        counts.cash_slips, counts.late_slips, counts.edits, counts.older_edits, counts.edits_refused);
    std::printf("month rows owing other than their slips and payments: %ld of %ld (in converted shops %ld)\n",
                counts.rows_astray, counts.month_rows, counts.rows_astray_converted);
    std::printf(
        "pairs of one moment refused: %ld of %ld (this version's files %ld of %ld; an older installation's %ld of "
        "%ld; an earlier version's without kept opening balances %ld of %ld, with them kept from InitZan %ld of "
        "%ld)\n",
        counts.one_moment_refused, counts.one_moment, counts.one_moment_refused_of[0], counts.one_moment_of[0],
        counts.one_moment_refused_of[1], counts.one_moment_of[1], counts.one_moment_refused_of[2],
        counts.one_moment_of[2], counts.one_moment_refused_of[3], counts.one_moment_of[3]);
    std::printf(
        "pairs of two moments refused: %ld of %ld; taken with other credit rows archived: %ld, "
        "with other cash slips archived only: %ld (in converted shops %ld)\n",
        counts.two_moments_refused, counts.two_moments, counts.taken_credit_differs, counts.taken_cash_differs,
        counts.taken_cash_differs_converted);
    std::printf(
        "cash slips of cancelled closes: %ld; left archived after the cancel: %ld (first closes %ld, late "
        "%ld, older installation's closes %ld, other %ld)\n",
        counts.cancelled_slips, counts.left_first + counts.left_late + counts.left_older + counts.left_other,
        counts.left_first, counts.left_late, counts.left_older, counts.left_other);
    std::printf(
        "the original window on the same cancels: would leave archived %ld of them, would bring back %ld "
        "slips of earlier closes\n",
        counts.window_left, counts.window_extra);
    if (counts.judge_errors) std::printf("judging failed %ld times\n", counts.judge_errors);
    return 0;
}
