// The received DATA.mdb and OldDATA.mdb judged together. One shop's files
// are kept at successive moments of its work, each made by the program's
// own routines (invoice runs and an invoice cancel, month-end closes and a
// close's cancel, payments recorded through the payment routine, a slip
// deleted): every pair of one moment is taken, also as an older
// installation held it and once a shop converted from one goes on with
// this program, and a DATA.mdb of one moment with an OldDATA.mdb of
// another, older or newer, is refused naming what both would hold or what
// neither holds: also the cash slips a close recorded it archived, which a
// purge of old data or a customer's delete takes out of the record with
// them, and a converted shop's month balances once an opening balance was
// edited, also where an earlier version converted it or the older
// installation itself sends its files. Hand-made files show what is no
// archive, what a DATA.mdb's start kept tells, and what a customer's
// business before its first month row does.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/billing/seikyu_commit_rows.h"
#include "app/billing/seikyu_data_create.h"
#include "app/billing/seikyu_delete.h"
#include "app/core/data/database_paths.h"
#include "app/core/data/db_upgrade.h"
#include "app/core/records/customer_records.h"
#include "app/core/records/system_records.h"
#include "app/core/schema/database_files.h"
#include "app/core/schema/schema_upgrade.h"
#include "app/masters/tokuisaki_balance.h"
#include "app/masters/tokuisaki_delete.h"
#include "app/masters/tokuisaki_save.h"
#include "app/online/received_databases.h"
#include "app/online/received_pair.h"
#include "app/online/tests/sample_files.h"
#include "app/receivables/nyukin_records.h"
#include "app/receivables/urikake_close.h"
#include "app/settings/data_purge.h"
#include "app/slip_edit/slip_update.h"
#include "platform/clock/clock.h"
#include "platform/db/database.h"
#include "platform/net/ftp.h"
#include "testsupport/shop/shop_store.h"

namespace {

namespace fs = std::filesystem;
using namespace orvane;
using schema::DatabaseFile;

Date day(int y, unsigned m, unsigned d) {
    return Date{std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)};
}

// What receiving `data` as DATA.mdb and `archive` as OldDATA.mdb tells the
// shop: "" when the pair is taken. Nothing is left beside the live files.
std::string receive(const fs::path& folder, const fs::path& data, const fs::path& archive) {
    const std::vector<fs::path> live{folder / "DATA.mdb", folder / "OldDATA.mdb"};
    fs::create_directories(folder);
    fs::copy_file(data, Fetched_Name(live[0]));
    fs::copy_file(archive, Fetched_Name(live[1]));
    std::string told;
    try {
        Make_Received_Database(live[0], DatabaseFile::Data);
        Make_Received_Database(live[1], DatabaseFile::OldData);
        Require_Received_Pair(live[0], live[1]);
    } catch (const platform::net::FtpError& e) {
        told = e.what();
    }
    Discard_Received(live);
    for (const auto& left : fs::directory_iterator(folder))
        ADD_FAILURE() << "left beside the live files: " << left.path();
    return told;
}

// The refusal's first sentences, without the advice that follows them.
std::string found_part(const std::string& told) { return told.substr(0, told.find("\r\n")); }

const std::string Lead = "受信した DATA.mdb と OldDATA.mdb の";
const std::string Both = Lead + "両方に";
const std::string Neither = "どちらにも、";

// Credit customers 7 (the balance carried forward, month-end), 8 (billed
// invoice by invoice, month-end) and 9 (the balance carried forward, the
// 20th, an opening balance of 8,000 and payments only); credit slips of
// October and November, one old cash slip; the last closed month September.
constexpr const char* Shop = R"(
INSERT INTO M_SYSTEM (Kno, JName, INSTALL_DATE, GTDATE) VALUES (1, '花の店', '2009-04-01', '2009-09-01');
INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, SKHOHO, KZHOHO, SIME, InitZan) VALUES
 (7, '山田花店', 1, 0, 0, 99, 0), (8, '鈴木商事', 1, 1, 0, 99, 0), (9, '佐藤会館', 1, 0, 0, 20, 8000);
INSERT INTO T_URIAGE (DNO, CNCD, CNNAME, KSHOHO, HTDATE, HINMEI, SHOKEI, TAX, TOTAL, SNO) VALUES
 (11001, 7, '山田花店', 1, '2009-10-05', '花束', 10000, 800, 10800, 0),
 (11002, 7, '山田花店', 1, '2009-11-10', '鉢', 5000, 400, 5400, 0),
 (11003, 8, '鈴木商事', 1, '2009-10-20', '開店祝', 25000, 2000, 27000, 0),
 (11004, 8, '鈴木商事', 1, '2009-11-12', '供花', 15000, 1500, 16500, 0),
 (11005, 0, NULL, 0, '2009-07-15', '切花', 1000, 80, 1080, 0);
INSERT INTO T_URIAGES (DNO, EDA, SHNAME, SU, TANKA, KIN, KZKBN) VALUES
 (11001, 1, 'バラ', 10, 1000, 10000, 0), (11002, 1, '鉢', 1, 5000, 5000, 0), (11003, 1, 'スタンド', 1, 25000, 25000, 0),
 (11004, 1, '供花', 1, 15000, 15000, 0), (11005, 1, '切花', 1, 1000, 1000, 0);
)";

// Beside the shop above: customer 10, who owes its opening balance of 5,000
// and buys nothing, so that each month carries the opening balance on; and
// cash slips of August, September and October, which the closes archive.
constexpr const char* More_Of_The_Shop = R"(
INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, SKHOHO, KZHOHO, SIME, InitZan, ZAN) VALUES
 (10, '中村生花', 1, 0, 0, 99, 5000, 5000);
INSERT INTO T_URIAGE (DNO, CNCD, CNNAME, KSHOHO, HTDATE, HINMEI, SHOKEI, TAX, TOTAL, SNO) VALUES
 (11006, 0, NULL, 0, '2009-08-15', '切花', 2000, 160, 2160, 0),
 (11007, 0, NULL, 0, '2009-09-15', '切花', 3000, 240, 3240, 0),
 (11008, 0, NULL, 0, '2009-10-15', '切花', 4000, 320, 4320, 0);
INSERT INTO T_URIAGES (DNO, EDA, SHNAME, SU, TANKA, KIN, KZKBN) VALUES
 (11006, 1, '切花', 2, 1000, 2000, 0), (11007, 1, '切花', 3, 1000, 3000, 0), (11008, 1, '切花', 4, 1000, 4000, 0);
)";

class ReceivedPair : public testsupport::Shop_Store {
protected:
    // The shop of `script`, whose last closed month is `closed`.
    explicit ReceivedPair(std::string script = Shop, Date closed = day(2009, 9, 1))
        : Shop_Store("received-pair"), script_(std::move(script)), closed_(closed) {}

    void SetUp() override {
        Shop_Store::SetUp();
        platform::clock::set_now(platform::clock::DateTime{2010, 1, 10, 10, 0, 0});
        System_Rec = System_Record{};
        System_Rec.Kno = 1;
        System_Rec.GTDATE = closed_;
        data(script_);
    }

    // A slip of one line, on credit (`kshoho` 1) or in cash (0), entered as
    // the slip entry stores it.
    void sell(std::int64_t dno, std::int64_t tscd, int kshoho, const std::string& on, std::int64_t total) {
        data("INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, HTDATE, HINMEI, SHOKEI, TAX, TOTAL, SNO) VALUES (" +
             std::to_string(dno) + ", " + std::to_string(tscd) + ", " + std::to_string(kshoho) + ", '" + on +
             "', '花束', " + std::to_string(total) + ", 0, " + std::to_string(total) +
             ", 0); INSERT INTO T_URIAGES (DNO, EDA, SHNAME, SU, TANKA, KIN, KZKBN) VALUES (" + std::to_string(dno) +
             ", 1, '花束', 1, " + std::to_string(total) + ", " + std::to_string(total) + ", 0);");
    }

    void pay(std::int64_t tscd, const Date& on, Currency amount) {
        ASSERT_EQ(Nyukin_Insert(tscd, Nyukin_Values{on, 1, amount, 0, ""}).outcome, Nyukin_Outcome::Done);
    }

    // The opening balance of customer `tscd` changed on a customer screen
    // that left it open (an older installation's, or an earlier version's),
    // everything else saved as it is.
    void edit_opening_balance(std::int64_t tscd, Currency initzan) {
        Tokuisaki_Changes c;
        for (const platform::db::Row& r : Data_Db().query(
                 "SELECT TSNAME, SKHOHO, KSHOHO, KZHOHO, SIME, ZAN, PTNNO, KSITE FROM M_TOKUISAKI WHERE TSCD = ?",
                 {tscd})) {
            c.TSNAME = r.text("TSNAME");
            c.SKHOHO = r.integer("SKHOHO");
            c.KSHOHO = r.integer("KSHOHO");
            c.KZHOHO = r.integer("KZHOHO");
            c.SIME = r.integer("SIME");
            c.ZAN = r.integer("ZAN");
            c.PTNNO = r.integer("PTNNO");
            c.KSITE = r.integer("KSITE");
        }
        c.INITZAN = initzan;
        ASSERT_TRUE(Tokuisaki_Save(tscd, c));
    }

    // An invoice run of closing-day code `code`, every candidate committed;
    // `carried_only` ticks for closing one who only carries a balance.
    void invoice(std::int64_t code, const Date& closing, std::int64_t carried_only = 0) {
        Seikyu_Data_Create(code, closing);
        if (carried_only) temp("UPDATE W_SEIKYU SET SIMEFLG = -1 WHERE TSCD = " + std::to_string(carried_only) + ";");
        const Seikyu_Commit_Outcome done = Seikyu_Commit_Candidates();
        ASSERT_TRUE(done.failures.empty()) << Seikyu_Commit_Failure_Text(done.failures);
        ASSERT_FALSE(done.committed.empty());
    }

    // Both files as they are now, kept as the moment `name`; one that no
    // shop holds as such (this program's files an older installation is
    // made from) is kept unlisted.
    void keep(const std::string& name, bool listed = true) {
        Close_Databases();
        fs::create_directories(moments);
        fs::copy_file(data_path, moment(name, DatabaseFile::Data));
        fs::copy_file(old_path, moment(name, DatabaseFile::OldData));
        if (listed) names.push_back(name);
    }

    fs::path moment(const std::string& name, DatabaseFile which) const {
        return moments / (name + "-" + std::string(schema::file_name(which)));
    }

    // The files of moment `from` as an older installation held them: its
    // tables without what later versions added, with the same rows.
    void keep_as_older(const std::string& from, const std::string& name) {
        for (DatabaseFile which : {DatabaseFile::Data, DatabaseFile::OldData}) {
            const fs::path older = moment(name, which);
            run_sqlite(older.string(), online_test::older_installation_script(which));
            platform::db::Database d(older);
            online_test::copy_rows_as_older(d, moment(from, which));
        }
        names.push_back(name);
    }

    // The shop's files now, as an older installation held them (kept as the
    // moment `older`), taken into this program by its start: the start-up
    // upgrade leaves every customer without a note of the opening balance
    // taken over, and keeps what the month rows say was.
    void convert(const std::string& older) {
        keep("before converting to " + older, false);
        keep_as_older("before converting to " + older, older);
        for (const auto& [which, live] :
             {std::pair{DatabaseFile::Data, data_path}, std::pair{DatabaseFile::OldData, old_path}})
            fs::copy_file(moment(older, which), live, fs::copy_options::overwrite_existing);
        DB_Upgrade();
    }

    std::string receive_pair(const std::string& data_moment, const std::string& archive_moment) {
        return receive(dir / "shop", moment(data_moment, DatabaseFile::Data),
                       moment(archive_moment, DatabaseFile::OldData));
    }

    // Each kept moment's DATA.mdb and OldDATA.mdb, received together, are
    // taken.
    void expect_each_moments_own_pair_taken() {
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            EXPECT_EQ(receive_pair(name, name), "");
        }
    }

    // The shop's work through the program's own routines, its files kept
    // after each step.
    void work_and_keep() {
        pay(7, day(2009, 10, 25), 10000);
        pay(8, day(2009, 10, 30), 27000);
        pay(7, day(2009, 11, 20), 5000);
        pay(9, day(2009, 11, 15), 3000);
        keep("before invoicing");
        invoice(99, day(2009, 10, 31));
        keep("invoiced October");
        ASSERT_EQ(Urikake_Close(), "");
        keep("closed October");
        invoice(20, day(2009, 11, 20));  // customer 9's payment alone
        keep("invoiced the 20th");
        invoice(99, day(2009, 11, 30));
        keep("invoiced November");
        // Recorded late, dated before the invoice's closing date, and in
        // every column one the invoice archived.
        pay(7, day(2009, 11, 20), 5000);
        keep("a payment like an archived one");
        ASSERT_EQ(Urikake_Close(), "");
        keep("closed November");
        invoice(20, day(2009, 12, 20), 9);  // only customer 9's previous invoice moves
        keep("invoiced the 20th again");
        ASSERT_TRUE(Seikyu_Delete(std::stoll(data("SELECT SNO FROM T_SEIKYU WHERE TSCD = 7;"))));
        keep("cancelled November's invoice");
        ASSERT_EQ(Urikake_Cancel(), "");
        keep("cancelled November's close");
        // Recorded after the 20th's December invoice, which counted nothing,
        // and dated before its closing date: that invoice is cancelled and
        // made again for the same closing date, counting the payment, and
        // the next one carries the balance on.
        pay(9, day(2009, 12, 18), 3000);
        keep("a late payment of the 20th");
        ASSERT_TRUE(Seikyu_Delete(std::stoll(data("SELECT SNO FROM T_SEIKYU WHERE TSCD = 9;"))));
        keep("cancelled the 20th's invoice");
        invoice(20, day(2009, 12, 20));
        keep("invoiced the 20th anew");
        invoice(20, day(2010, 1, 20), 9);
        keep("invoiced the 20th a month on");
    }

    struct Judged {
        std::size_t taken = 0, refused = 0;
    };

    // The rows of a moment's archive, a row a line: all of them, and those
    // of credit (all but the cash-sale slips). Columns a later version added
    // are left out, so that an older installation's archive reads as the
    // same rows once upgraded.
    struct Archive_Rows {
        std::vector<std::string> all;
        std::string credit;
    };
    Archive_Rows archive_rows(const std::string& name) const {
        const auto later = schema::later_columns_of(DatabaseFile::OldData);
        const auto rows_of = [&](std::string_view table, const std::string& where, const char* order) {
            std::string columns;
            for (const schema::Table* t : schema::tables::tables_of(DatabaseFile::OldData))
                if (t->name == table)
                    for (const schema::Column& c : t->columns)
                        if (std::none_of(later.begin(), later.end(), [&](const schema::Later_Column& l) {
                                return l.table == table && l.column == c.name;
                            }))
                            columns += ", " + schema::quoted(c.name);
            return "SELECT '" + std::string(table) + "'" + columns + " FROM " + std::string(table) + where +
                   " ORDER BY " + order + ";";
        };
        Archive_Rows rows;
        for (const bool cash : {true, false}) {
            const std::string credit = cash ? "" : " WHERE KSHOHO IS NOT 0";
            const std::string out =
                testsupport::sqlite3(
                    moment(name, DatabaseFile::OldData),
                    ".mode quote\n" + rows_of("T_URIAGE", credit, "DNO") +
                        rows_of("T_URIAGES", " WHERE DNO IN (SELECT DNO FROM T_URIAGE" + credit + ")", "DNO, EDA") +
                        rows_of("T_SEIKYU", "", "SNO") + rows_of("T_NYUKIN", "", "NNO") +
                        rows_of("T_URIKAKE", "", "TSCD, GTDATE"))
                    .out;
            if (cash)
                rows.all = testsupport::output_lines(out);
            else
                rows.credit = out;
        }
        return rows;
    }

    // Every listed moment's DATA.mdb received with every moment's OldDATA.mdb:
    // taken where the archive holds what this DATA.mdb's own held, refused
    // where it holds other slips, invoices, payments or month balances, older
    // or newer than DATA.mdb. The archives are compared by the sqlite3
    // program. An archive that differs only in cash-sale slips may be either:
    // a newer one holds the slips DATA.mdb still holds, but nothing in
    // DATA.mdb refers to those an older one lacks. A close that moved no
    // balance leaves nothing to tell it by; but two moments with the same
    // month closed have the same cash slips archived, so a pair of them taken
    // lacks no row of its DATA.mdb's own archive.
    Judged judge_every_pair() {
        std::map<std::string, Archive_Rows> archives;
        std::map<std::string, std::string> closed;
        for (const std::string& name : names) {
            archives[name] = archive_rows(name);
            closed[name] = testsupport::sqlite3(moment(name, DatabaseFile::Data), "SELECT GTDATE FROM M_SYSTEM;").out;
        }
        Judged judged;
        for (const std::string& with_data : names)
            for (const std::string& with_archive : names) {
                SCOPED_TRACE("DATA.mdb " + with_data + ", OldDATA.mdb " + with_archive);
                const Archive_Rows &own = archives[with_data], &other = archives[with_archive];
                const std::string told = receive_pair(with_data, with_archive);
                if (told.empty()) {
                    ++judged.taken;
                    if (closed[with_data] == closed[with_archive]) {
                        for (const std::string& row : own.all)
                            EXPECT_NE(std::find(other.all.begin(), other.all.end(), row), other.all.end())
                                << "taken without " << row;
                    }
                } else {
                    ++judged.refused;
                    EXPECT_EQ(told.rfind(Lead, 0), 0u) << told;
                    EXPECT_NE(own.all, other.all) << told;
                }
                if (own.credit != other.credit) {
                    EXPECT_NE(told, "") << "refused where the archives differ";
                }
            }
        return judged;
    }

    // The older installation's work up to its October close: payments of
    // October and November, October invoiced and closed.
    void older_installation_closes_october() {
        data(More_Of_The_Shop);
        pay(7, day(2009, 10, 25), 10000);
        pay(8, day(2009, 10, 30), 27000);
        pay(9, day(2009, 11, 15), 3000);
        invoice(99, day(2009, 10, 31));
        ASSERT_EQ(Urikake_Close(), "");
    }

    // The older installation's October and November closes, customer 12
    // registered between them (its opening balance taken over in November,
    // where it has no balance of the month before), taken into this program.
    void older_installation_with_a_late_customer() {
        ASSERT_NO_FATAL_FAILURE(older_installation_closes_october());
        data(
            "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, SKHOHO, KZHOHO, SIME, InitZan, ZAN) "
            "VALUES (12, '渡辺園芸', 1, 0, 0, 99, 4000, 4000);");
        invoice(99, day(2009, 11, 30));
        ASSERT_EQ(Urikake_Close(), "");
        ASSERT_NO_FATAL_FAILURE(convert("the older installation's"));
    }

    // A shop whose older installation invoiced and closed October and
    // November, taken into this program, which then closes and cancels
    // months, its own and the older installation's; its files kept after
    // each step. Customer 11 is registered after the conversion, and this
    // program notes the takeover of its opening balance.
    void convert_and_keep() {
        ASSERT_NO_FATAL_FAILURE(older_installation_closes_october());
        invoice(99, day(2009, 11, 30));
        ASSERT_EQ(Urikake_Close(), "");
        ASSERT_NO_FATAL_FAILURE(convert("the older installation's"));
        keep("converted");
        data(
            "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, SKHOHO, KZHOHO, SIME, InitZan, ZAN) "
            "VALUES (11, '高橋フラワー', 1, 0, 0, 99, 2000, 2000);");
        keep("registered a customer");
        ASSERT_EQ(Urikake_Close(), "");
        keep("closed December");
        ASSERT_EQ(Urikake_Cancel(), "");
        keep("cancelled December");
        ASSERT_EQ(Urikake_Cancel(), "");
        keep("cancelled the older installation's November");
        ASSERT_EQ(Urikake_Close(), "");
        keep("closed November anew");
        pay(7, day(2009, 12, 10), 800);
        invoice(99, day(2009, 12, 31));
        keep("invoiced December");
        ASSERT_EQ(Urikake_Close(), "");
        keep("closed December anew");
    }

    fs::path moments = dir / "moments";
    std::vector<std::string> names;

private:
    std::string script_;
    Date closed_;
};

// The shop's work, kept at each step; then every moment's own pair is
// taken, and pairs of two moments are refused, each naming the rows the
// moves between them put into both files, or those moved into the archive
// after it was kept and so in neither.
TEST_F(ReceivedPair, APairOfOneMomentIsTakenAndOneOfTwoMomentsIsRefusedNamingWhatBothHold) {
    ASSERT_NO_FATAL_FAILURE(work_and_keep());
    keep_as_older("invoiced November", "an older installation's");

    expect_each_moments_own_pair_taken();

    struct Mismatch {
        const char* data;
        const char* archive;
        std::string found;  // the refusal's first sentences
    };
    const Mismatch mismatches[] = {
        {"closed October", "invoiced the 20th",
         Both + "同じ入金があります（得意先コード 9 の 2009/11/15 の入金 3,000円（入金番号 4））。" + Neither +
             "OldDATA.mdb の伝票・入金が属する請求書がありません（請求書番号 19110001）。"},
        {"closed November", "invoiced the 20th again", Both + "同じ請求書があります（請求書番号 19110001）。"},
        {"a payment like an archived one", "closed November",
         Both + "同じ月の売掛残高があります（得意先コード 7 の 2009年10月分、得意先コード 8 の 2009年10月分、"
                "得意先コード 9 の 2009年10月分）。"},
        {"cancelled November's invoice", "closed November",
         Both +
             "同じ伝票があります（伝票番号 11002）。両方に同じ請求書があります（請求書番号 19100001）。"
             "両方に同じ入金があります（得意先コード 7 の 2009/11/20 の入金 5,000円（入金番号 5）、"
             "得意先コード 7 の 2009/11/20 の入金 5,000円（入金番号 6））。" +
             Neither + "OldDATA.mdb の伝票・入金が属する請求書がありません（請求書番号 19110001、19110002）。"},
        // The archive older than DATA.mdb, or empty.
        {"invoiced November", "invoiced the 20th",
         Lead + Neither + "DATA.mdb の請求書が請求した伝票がありません（請求書番号 19110002、19110003）。" + Neither +
             "DATA.mdb の請求書が数えた入金がありません（請求書番号 19110002）。" + Neither +
             "OldDATA.mdb の伝票・入金が属する請求書がありません（請求書番号 19100001、19100002）。"},
        {"invoiced November", "before invoicing",
         Lead + Neither + "DATA.mdb の請求書が請求した伝票がありません（請求書番号 19110002、19110003）。" + Neither +
             "DATA.mdb の請求書が数えた入金がありません（請求書番号 19110001、19110002）。" + Neither +
             "DATA.mdb の月締めが移した現金売上の伝票がありません（伝票番号 11005）。"},
        {"closed November", "a payment like an archived one",
         Lead + Neither +
             "DATA.mdb の月の売掛残高が繰り越した前月の残高がありません（得意先コード 7 の 2009年11月分、"
             "得意先コード 9 の 2009年11月分）。"},
        {"invoiced the 20th again", "closed November",
         Lead + Neither + "OldDATA.mdb の伝票・入金が属する請求書がありません（請求書番号 19110001）。"},
        {"invoiced the 20th a month on", "cancelled November's close",
         Lead + Neither + "DATA.mdb の請求書が繰り越した前回の請求書がありません（請求書番号 110010001）。"},
        // A payment recorded late, its invoice cancelled and made again for
        // the same closing date counting it, the next invoice made: the
        // DATA.mdb of before the cancel with the archive of after.
        {"a late payment of the 20th", "invoiced the 20th a month on",
         Both + "同じ得意先の請求書があり、OldDATA.mdb の方が後の請求書です（得意先コード 9 の請求書番号 19120001 と "
                "19120002）。"},
    };
    for (const Mismatch& m : mismatches) {
        SCOPED_TRACE(std::string(m.data) + " with " + m.archive);
        const std::string told = receive_pair(m.data, m.archive);
        EXPECT_EQ(found_part(told), m.found);
        EXPECT_TRUE(
            told.ends_with("\r\n別々の時点のファイルのため、受信したデータには入れ替えませんでした。"
                           "開発元に、同じ時点の2つのファイルを送り直すよう連絡して下さい。"))
            << told;
    }
}

// Every DATA.mdb of the shop's work with the OldDATA.mdb of every moment
// (judge_every_pair): the empty archive of the shop before its first
// invoice is one of them.
TEST_F(ReceivedPair, EveryPairOfTwoMomentsWhoseArchivesDifferIsRefused) {
    ASSERT_NO_FATAL_FAILURE(work_and_keep());
    const Judged judged = judge_every_pair();
    EXPECT_GE(judged.taken, names.size());
    EXPECT_GT(judged.refused, 0u);
}

// A shop converted from an older installation: the start-up upgrade leaves
// its customers without a note of their opening balances taken over, yet a
// close of this program carries a balance only from the month before or
// notes the opening balance it takes over. Its DATA.mdb after a close with
// the archive of before it lacks the month before, whose balances a cancel
// would then not find; customer 10's balance, equal to its opening balance,
// cannot be the older installation's takeover once this program has closed
// that month (customer 11's note says so). The older installation's
// November, cancelled by this program, brings back October's balances,
// opening balances that installation took over without a note. Every pair
// of one moment is taken, and every pair of two judged as ever.
TEST_F(ReceivedPair, AConvertedShopsPairIsJudgedByTheMonthBeforeAsAnyOther) {
    ASSERT_NO_FATAL_FAILURE(convert_and_keep());
    expect_each_moments_own_pair_taken();
    EXPECT_EQ(
        found_part(receive_pair("closed December", "registered a customer")),
        Lead + Neither +
            "DATA.mdb の月の売掛残高が繰り越した前月の残高がありません（得意先コード 7 の 2009年12月分、"
            "得意先コード 8 の 2009年12月分、得意先コード 9 の 2009年12月分、得意先コード 10 の 2009年12月分）。" +
            Neither + "DATA.mdb の月締めが移した現金売上の伝票がありません（伝票番号 11007）。");
    const Judged judged = judge_every_pair();
    EXPECT_GE(judged.taken, names.size());
    EXPECT_GT(judged.refused, 0u);
}

// A close records the cash slips it archives, among them one entered late
// with a date on or before the bound of the close before it: a DATA.mdb
// after the close with the archive of before lacks them in both files and
// is refused naming them. Its cancel gives every one of them back, so that
// DATA.mdb after the cancel with the archive of before the close holds each
// slip once and is taken. A customer's delete and a purge of old data take
// the archived slips they delete out of the record: the shop's own pairs
// stay taken, and a cancel after them gives back what is left.
TEST_F(ReceivedPair, TheCashSlipsACloseArchivedAreInOneOfTheFilesAsItsRecordNamesThem) {
    data(More_Of_The_Shop);
    data(R"(
INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, SKHOHO, KZHOHO, SIME, InitZan, ZAN) VALUES (20, '現金の客', 0, 0, 0, 99, 0, 0);
INSERT INTO T_URIAGE (DNO, CNCD, CNNAME, KSHOHO, HTDATE, HINMEI, SHOKEI, TAX, TOTAL, SNO) VALUES
 (11009, 20, '現金の客', 0, '2009-08-20', '切花', 500, 40, 540, 0);
INSERT INTO T_URIAGES (DNO, EDA, SHNAME, SU, TANKA, KIN, KZKBN) VALUES (11009, 1, '切花', 1, 500, 500, 0);)");
    ASSERT_EQ(Urikake_Close(), "");
    keep("closed October");
    // Entered now, dated before 1 August, up to which October's close
    // archived.
    data(R"(
INSERT INTO T_URIAGE (DNO, CNCD, CNNAME, KSHOHO, HTDATE, HINMEI, SHOKEI, TAX, TOTAL, SNO) VALUES
 (11010, 0, NULL, 0, '2009-07-31', '切花', 600, 48, 648, 0);
INSERT INTO T_URIAGES (DNO, EDA, SHNAME, SU, TANKA, KIN, KZKBN) VALUES (11010, 1, '切花', 1, 600, 600, 0);)");
    keep("a late cash slip");
    ASSERT_EQ(Urikake_Close(), "");
    keep("closed November");
    const std::string cash_slips =
        "SELECT group_concat(DNO, ' ') FROM (SELECT DNO FROM T_URIAGE WHERE KSHOHO = 0 ORDER BY DNO);";
    EXPECT_EQ(old(cash_slips), "11005 11006 11009 11010");
    EXPECT_EQ(found_part(receive_pair("closed November", "a late cash slip")),
              Lead + Neither +
                  "DATA.mdb の月の売掛残高が繰り越した前月の残高がありません（得意先コード 7 の 2009年11月分、"
                  "得意先コード 8 の 2009年11月分、得意先コード 9 の 2009年11月分、得意先コード 10 の "
                  "2009年11月分）。" +
                  Neither + "DATA.mdb の月締めが移した現金売上の伝票がありません（伝票番号 11006、11009、11010）。");
    ASSERT_EQ(Urikake_Cancel(), "");
    keep("cancelled November");
    EXPECT_EQ(old(cash_slips), "11005");
    EXPECT_EQ(receive_pair("cancelled November", "a late cash slip"), "");

    ASSERT_EQ(Urikake_Close(), "");
    keep("closed November again");
    Tokuisaki_Rec.TSCD = 20;
    ASSERT_TRUE(Tokuisaki_Delete());
    keep("deleted the cash customer");
    // Cash slips dated before 10 September 2009.
    Data_Purge_Run({Purge_Order{Purge_Kind::Genkin_Uriage, 4}});
    keep("purged old cash slips");
    EXPECT_EQ(old(cash_slips), "");
    EXPECT_EQ(data("SELECT GTDATE || ' ' || DNO FROM T_TUKISIME ORDER BY GTDATE, DNO;"), "2009-10-01 0\n2009-11-01 0");
    ASSERT_EQ(Urikake_Cancel(), "");
    keep("cancelled November after the purge");
    EXPECT_EQ(data(cash_slips), "11007 11008");

    expect_each_moments_own_pair_taken();
    const Judged judged = judge_every_pair();
    EXPECT_GE(judged.taken, names.size());
    EXPECT_GT(judged.refused, 0u);
}

// A shop converted from an older installation, which closed October and
// November without noting the opening balances it took over: customer 9's
// in October, customer 12's (registered between the two) in November, where
// it has no balance of the month before. The shop set both opening balances
// right after the conversion, as a customer screen without the lock let it:
// its own pairs are taken, before this program's first close, after it,
// and after the cancels back into the older installation's months, while
// the balances the older installation left are still judged by what that
// installation took over: a DATA.mdb after this program's close with the
// archive of before is refused, and so is the older installation's DATA.mdb
// with the archive of after a cancel back, which lacks the month before
// (and holds customer 7's October business).
TEST_F(ReceivedPair, AConvertedShopsPairsAreTakenAfterItsOpeningBalancesWereEdited) {
    ASSERT_NO_FATAL_FAILURE(older_installation_with_a_late_customer());
    keep("converted");
    // Customer 12's in two saves: what the older installation took over
    // stays as the upgrade kept it.
    ASSERT_NO_FATAL_FAILURE(edit_opening_balance(12, 5000));
    ASSERT_NO_FATAL_FAILURE(edit_opening_balance(12, 6000));
    ASSERT_NO_FATAL_FAILURE(edit_opening_balance(9, 8500));
    keep("edited the opening balances");
    ASSERT_EQ(Urikake_Close(), "");
    keep("closed December");
    ASSERT_EQ(Urikake_Cancel(), "");
    keep("cancelled December");
    ASSERT_EQ(Urikake_Cancel(), "");
    keep("cancelled the older installation's November");
    ASSERT_EQ(Urikake_Close(), "");
    keep("closed November anew");

    expect_each_moments_own_pair_taken();
    EXPECT_EQ(found_part(receive_pair("closed December", "edited the opening balances")),
              Lead + Neither +
                  "DATA.mdb の月の売掛残高が繰り越した前月の残高がありません（得意先コード 7 の 2009年12月分、"
                  "得意先コード 8 の 2009年12月分、得意先コード 9 の 2009年12月分、得意先コード 10 の 2009年12月分、"
                  "得意先コード 12 の 2009年12月分）。" +
                  Neither + "DATA.mdb の月締めが移した現金売上の伝票がありません（伝票番号 11007）。");
    EXPECT_EQ(found_part(receive_pair("edited the opening balances", "cancelled the older installation's November")),
              Lead + Neither +
                  "DATA.mdb の月の売掛残高が繰り越した前月の残高がありません（得意先コード 7 の 2009年11月分）。");
    const Judged judged = judge_every_pair();
    EXPECT_GE(judged.taken, names.size());
    EXPECT_GT(judged.refused, 0u);
}

// A shop converted by an earlier version of this program, which kept
// nothing of the opening balances the older installation took over (its
// DATA.mdb lacks INITZANKYU), and whose clerk set customers 9's and 12's
// right on that version's customer screen. 12's only month row, November's,
// carries what the older installation took over, not the edited 6,000.
// Received as that version saved them, its files get from their own month
// rows what the older installation took over; so does the live pair at the
// update's first start. Customer 10 then pays its opening balance off in
// December: after a quiet January, February brings nothing forward, as its
// balance says. Every pair of one moment is taken, and every pair of two
// judged as ever.
TEST_F(ReceivedPair, AShopConvertedByAnEarlierVersionTakesItsOwnPairs) {
    ASSERT_NO_FATAL_FAILURE(older_installation_with_a_late_customer());
    data("ALTER TABLE M_TOKUISAKI DROP COLUMN INITZANKYU; PRAGMA user_version = 0;");
    ASSERT_NO_FATAL_FAILURE(edit_opening_balance(9, 8500));
    ASSERT_NO_FATAL_FAILURE(edit_opening_balance(12, 6000));
    keep("converted by an earlier version");
    DB_Upgrade();
    EXPECT_EQ(data("SELECT group_concat(TSCD || '=' || quote(INITZANKYU), ' ') FROM M_TOKUISAKI;"),
              "7=0 8=0 9=8000 10=5000 12=4000");
    keep("updated");
    pay(10, day(2009, 12, 5), 5000);
    ASSERT_EQ(Urikake_Close(), "");
    keep("closed December");
    ASSERT_EQ(Urikake_Close(), "");
    keep("closed January");
    ASSERT_EQ(Urikake_Close(), "");
    keep("closed February");
    EXPECT_EQ(data("SELECT group_concat(TSCD || ':' || ZENZAN, ' ') FROM T_URIKAKE;"), "7:6200 8:16500 9:5000 12:4000");
    EXPECT_EQ(Tokuisaki_Zan_Calc(10), 0);
    ASSERT_EQ(Urikake_Cancel(), "");
    keep("cancelled February");

    expect_each_moments_own_pair_taken();
    const Judged judged = judge_every_pair();
    EXPECT_GE(judged.taken, names.size());
    EXPECT_GT(judged.refused, 0u);
}

// An older installation's files of one moment, received as it held them,
// after its clerk changed opening balances its closes had taken over: 9's
// after October's close, the first month closed, which the archive holds
// no row before; 12's after November's, its first month row, and 10's,
// whose older history the archive holds. The copy into the program's
// format keeps today's opening balances, yet each pair is judged by what
// its own month rows took over, and taken; the later DATA.mdb with the
// earlier archive is refused.
TEST_F(ReceivedPair, AnOlderInstallationsPairWithAnEditedOpeningBalanceIsTaken) {
    ASSERT_NO_FATAL_FAILURE(older_installation_closes_october());
    ASSERT_NO_FATAL_FAILURE(edit_opening_balance(9, 8500));
    keep("October, 9 edited", false);
    keep_as_older("October, 9 edited", "the older installation's October");
    data(
        "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, SKHOHO, KZHOHO, SIME, InitZan, ZAN) "
        "VALUES (12, '渡辺園芸', 1, 0, 0, 99, 4000, 4000);");
    invoice(99, day(2009, 11, 30));
    ASSERT_EQ(Urikake_Close(), "");
    ASSERT_NO_FATAL_FAILURE(edit_opening_balance(12, 6000));
    keep("November, 12 edited", false);
    keep_as_older("November, 12 edited", "the older installation's November, 12 edited");
    ASSERT_NO_FATAL_FAILURE(edit_opening_balance(10, 7000));
    keep("November, 10 edited", false);
    keep_as_older("November, 10 edited", "the older installation's November, 10 edited too");

    expect_each_moments_own_pair_taken();
    EXPECT_EQ(receive_pair("the older installation's November, 10 edited too", "the older installation's October")
                  .rfind(Lead, 0),
              0u);
}

// An older installation before its first close: the settings row alone,
// July 2009 the last month it calls closed.
class ReceivedPairOfAnOlderInstallation : public ReceivedPair {
protected:
    ReceivedPairOfAnOlderInstallation()
        : ReceivedPair(
              "INSERT INTO M_SYSTEM (Kno, JName, INSTALL_DATE, GTDATE) VALUES (1, '花の店', '2009-07-01', '2009-07-01');",
              day(2009, 7, 1)) {}

    // A credit customer owing its opening balance, closing on `sime` and
    // carrying its balance forward, or billed invoice by invoice.
    void register_customer(std::int64_t tscd, Currency opening, int sime = 99, int skhoho = 0) {
        data("INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, SKHOHO, KZHOHO, SIME, InitZan, ZAN) VALUES (" +
             std::to_string(tscd) + ", '得意先', 1, " + std::to_string(skhoho) + ", 0, " + std::to_string(sime) + ", " +
             std::to_string(opening) + ", " + std::to_string(opening) + ");");
    }
};

// An older installation's files of two moments: DATA.mdb after its
// October and November closes, OldDATA.mdb right after its September close,
// which held August's rows. The pair lacks September's and October's rows.
// Customers 4, 5 and 6, registered in September, did business only then: 4
// a slip on credit still open in DATA.mdb, 5 one its invoice moved into the
// archive, 6 a payment. Their first rows in the pair are November's, whose
// month before neither file holds, and nothing else tells what their older
// history took over; but September lies in the months the pair shows
// closed (8's and 9's August rows), and a close gives a customer with
// credit business of its month a row: the pair is refused naming them. 9,
// quiet since August, brings that month's takeover forward. Each moment's
// own pair is taken.
TEST_F(ReceivedPairOfAnOlderInstallation, APairOfTwoMomentsIsRefusedForTheRowsOfItsBusiness) {
    register_customer(8, 0);
    register_customer(9, 8000);
    sell(12001, 8, 1, "2009-08-05", 2160);
    ASSERT_NO_FATAL_FAILURE(pay(8, day(2009, 8, 25), 2160));
    ASSERT_EQ(Urikake_Close(), "");
    register_customer(4, 6000);
    register_customer(5, 0, 20, 1);
    register_customer(6, 7000);
    sell(12002, 4, 1, "2009-09-10", 3000);
    sell(12003, 5, 1, "2009-09-10", 3000);
    ASSERT_NO_FATAL_FAILURE(pay(6, day(2009, 9, 15), 1000));
    ASSERT_NO_FATAL_FAILURE(invoice(20, day(2009, 9, 20)));
    ASSERT_EQ(Urikake_Close(), "");
    keep("September", false);
    keep_as_older("September", "the older installation's September");
    ASSERT_EQ(Urikake_Close(), "");
    ASSERT_EQ(Urikake_Close(), "");
    keep("November", false);
    keep_as_older("November", "the older installation's November");
    EXPECT_EQ(data("SELECT group_concat(TSCD || ':' || ZENZAN, ' ') FROM T_URIKAKE;"), "4:9000 5:3000 6:6000 9:8000");

    expect_each_moments_own_pair_taken();
    EXPECT_EQ(found_part(receive_pair("the older installation's November", "the older installation's September")),
              Lead + Neither +
                  "DATA.mdb の月の売掛残高が繰り越した前月の残高がありません（得意先コード 4 の 2009年11月分、"
                  "得意先コード 5 の 2009年11月分、得意先コード 6 の 2009年11月分）。");
}

// An older installation installed in September, which closed only that
// month, with a slip on credit of customer 4 and a payment of customer 3
// dated in August, a month its settings called closed: its files as it left
// them and as earlier versions of this program converted them (keeping the
// opening balances as they found them, or none). The first rows take the
// opening balances over, and business dated before every month the pair
// shows closed tells nothing against that. Each pair is taken.
TEST_F(ReceivedPairOfAnOlderInstallation, APairClosedOnceIsTakenWithTheBusinessOfBefore) {
    data("UPDATE M_SYSTEM SET GTDATE = '2009-08-01', INSTALL_DATE = '2009-09-01';");
    System_Rec.GTDATE = day(2009, 8, 1);
    register_customer(3, 4000);
    register_customer(4, 5000);
    sell(12001, 4, 1, "2009-08-20", 3240);
    data(
        "INSERT INTO T_NYUKIN (NNO, TSCD, NYDATE, NYHOHO, KIN, NEBIKI, SNO) VALUES (1, 3, '2009-08-25', 1, 1000, 0, 0);");
    ASSERT_EQ(Urikake_Close(), "");
    EXPECT_EQ(data("SELECT group_concat(TSCD || ':' || ZENZAN, ' ') FROM T_URIKAKE;"), "3:4000 4:5000");
    ASSERT_NO_FATAL_FAILURE(convert("the older installation's September"));
    data("PRAGMA user_version = 0;");
    keep("converted by an earlier version that kept the opening balances");
    data("ALTER TABLE M_TOKUISAKI DROP COLUMN INITZANKYU;");
    keep("converted by an earlier version that kept none");
    expect_each_moments_own_pair_taken();
}

// An older installation that closed August, September and October, where
// customer 8 paid off in August what it bought then, and September was
// quiet: its close gave no customer a row. Customer 4, registered in
// October with an opening balance of 6,000, has a slip on credit of 2,000
// dated in July, before the first close; October's close takes the 6,000
// over without it, and the clerk lowers the opening balance to 4,000
// afterwards, the slip counted apart. 4's October row is its first, and
// neither file holds a row of September: today's opening balance as 4's
// business before October moved it, but 8's August row shows the months
// from August on closed, and 4 did no business in them. Each moment's own
// pair is taken.
TEST_F(ReceivedPairOfAnOlderInstallation, APairOfOneMomentIsJudgedByTheMonthsItShowsClosedAfterAnEdit) {
    register_customer(8, 0);
    sell(12001, 8, 1, "2009-08-05", 2160);
    ASSERT_NO_FATAL_FAILURE(pay(8, day(2009, 8, 25), 2160));
    ASSERT_EQ(Urikake_Close(), "");
    ASSERT_EQ(Urikake_Close(), "");
    keep("September", false);
    keep_as_older("September", "the older installation's September");
    register_customer(4, 6000);
    sell(12002, 4, 1, "2009-07-20", 2000);
    ASSERT_EQ(Urikake_Close(), "");
    ASSERT_NO_FATAL_FAILURE(edit_opening_balance(4, 4000));
    keep("October", false);
    keep_as_older("October", "the older installation's October");
    EXPECT_EQ(old("SELECT group_concat(TSCD || ':' || GTDATE, ' ') FROM T_URIKAKE;"), "8:2009-08-01");
    EXPECT_EQ(data("SELECT group_concat(TSCD || ':' || ZENZAN, ' ') FROM T_URIKAKE;"), "4:6000");

    expect_each_moments_own_pair_taken();
}

// The slips an archive holds belong to an invoice in one of the files: an
// invoice made, then cancelled and its one slip deleted, leaves DATA.mdb
// without either, while the archive of the moment the invoice stood still
// holds the slip. The invoice was the customer's first and counted no
// payment, so nothing else tells the two moments apart.
TEST_F(ReceivedPair, AnArchivedSlipWhoseInvoiceIsInNeitherFileIsRefused) {
    ASSERT_NO_FATAL_FAILURE(invoice(99, day(2009, 10, 31)));
    const std::string sno = data("SELECT SNO FROM T_SEIKYU WHERE TSCD = 8;");
    keep("invoiced October");
    ASSERT_TRUE(Seikyu_Delete(std::stoll(sno)));
    ASSERT_EQ(Slip_Delete(11003), 8);
    keep("deleted the slip");
    EXPECT_EQ(receive_pair("deleted the slip", "deleted the slip"), "");
    EXPECT_EQ(found_part(receive_pair("deleted the slip", "invoiced October")),
              Lead + Neither + "OldDATA.mdb の伝票・入金が属する請求書がありません（請求書番号 " + sno + "）。");
}

// A new DATA.mdb, closed up to December 2009, and a new archive, in a
// folder of their own.
struct New_Pair {
    explicit New_Pair(std::string_view prefix) : dir(prefix) {
        schema::create_database_file(DatabaseFile::Data, data);
        schema::create_database_file(DatabaseFile::OldData, archive);
        testsupport::sqlite3(data,
                             "INSERT INTO M_SYSTEM (Kno, JName, INSTALL_DATE, GTDATE) "
                             "VALUES (1, '花の店', '2005-04-01', '2009-12-01');");
    }

    testsupport::TempDir dir;
    const fs::path data = dir / "data.mdb", archive = dir / "archive.mdb";
};

// Customer 1's balance of 5,000 brought into December, its only month row.
constexpr const char* December_Balance =
    "INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, NYUKIN, URIAGE, TOZAN) VALUES (1, '2009-12-01', 5000, 0, 0, 5000);";

// A converted customer's December balance of 5,000, with no month before
// in either file and no business in November to tell by: what the older
// installation took over (8,000) is known only from what the start of the
// shop that wrote DATA.mdb kept from its rows (the file marked so), and
// the pair is refused by it. Without the mark the same value may be a copy
// of an opening balance and tells nothing: the pair is left to the other
// rules, and taken.
TEST(ReceivedPairOfFiles, WhatTheSendersStartKeptTellsWhereThePairsRowsCannot) {
    const New_Pair pair("received-kept");
    testsupport::sqlite3(pair.data,
                         "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, InitZan, INITZANFLG, INITZANKYU) "
                         "VALUES (1, '山田花店', 1, 9000, '', 8000);" +
                             std::string(December_Balance));
    EXPECT_EQ(receive(pair.dir / "shop", pair.data, pair.archive), "");
    testsupport::sqlite3(pair.data, "PRAGMA user_version = 1;");
    EXPECT_EQ(found_part(receive(pair.dir / "shop", pair.data, pair.archive)),
              Lead + Neither +
                  "DATA.mdb の月の売掛残高が繰り越した前月の残高がありません（得意先コード 1 の 2009年12月分）。");
}

// Customer 1's December balance of 5,000 is its first row: November is in
// neither file, and nothing the start kept tells what its older history
// took over. The archive's rows of customer 2 show the months from August
// on closed; so would DATA.mdb's record of a close. What of the pair tells
// that rows of customer 1 are missing: its slips on credit and its
// payments, in either file, dated in a closed month before December; and,
// only where the pair shows no month before December closed, a balance that
// is customer 1's opening balance as its credit business before December
// moved it, when it moved it. Nothing else does.
TEST(ReceivedPairOfFiles, AFirstRowIsJudgedByTheCustomersBusinessBeforeIt) {
    const New_Pair shop("received-first-row");
    testsupport::sqlite3(shop.data,
                         "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, InitZan) VALUES "
                         "(1, '山田花店', 1, 5000), (2, '鈴木商事', 1, 0);" +
                             std::string(December_Balance));
    testsupport::sqlite3(shop.archive,
                         "INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, NYUKIN, URIAGE, TOZAN) "
                         "VALUES (2, '2009-08-01', 0, 0, 1000, 1000), (2, '2009-09-01', 1000, 1000, 0, 0);");
    const auto slip = [](std::int64_t customer, int kshoho, const char* on, std::int64_t total = 1000) {
        static int dno = 100;
        return "INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, HTDATE, TOTAL, SNO) VALUES (" + std::to_string(++dno) + ", " +
               std::to_string(customer) + ", " + std::to_string(kshoho) + ", '" + on + "', " + std::to_string(total) +
               ", 0);";
    };
    const auto payment = [](const char* on, std::int64_t amount, std::int64_t discount, std::int64_t customer = 1) {
        return "INSERT INTO T_NYUKIN (NNO, TSCD, NYDATE, KIN, NEBIKI) VALUES (1, " + std::to_string(customer) + ", '" +
               on + "', " + std::to_string(amount) + ", " + std::to_string(discount) + ");";
    };
    const auto opening = [](std::int64_t amount) {
        return "UPDATE M_TOKUISAKI SET InitZan = " + std::to_string(amount) + " WHERE TSCD = 1;";
    };
    // The archive without a month row: no month before December shows closed.
    const std::string none_closed = "DELETE FROM T_URIKAKE;";
    const std::string october_recorded = "INSERT INTO T_TUKISIME (GTDATE, DNO) VALUES ('2009-10-01', 0);";
    struct Case {
        const char* what;
        std::string data_script, archive_script;
        bool refused;
    };
    const Case cases[] = {
        {"nothing more", "", "", false},
        {"a slip on credit of October", slip(1, 1, "2009-10-10"), "", true},
        {"the same slip in the archive", "", slip(1, 1, "2009-10-10"), true},
        {"a payment of October", payment("2009-10-20", 1000, 0), "", true},
        {"a cash slip of October", slip(1, 0, "2009-10-10"), "", false},
        {"another customer's slip on credit of October", slip(2, 1, "2009-10-10"), "", false},
        {"another customer's payment of October", payment("2009-10-20", 1000, 0, 2), "", false},
        {"a slip on credit of August, the first month closed", slip(1, 1, "2009-08-10"), "", true},
        {"a slip on credit of July, before it", slip(1, 1, "2009-07-10"), "", false},
        {"the opening balance 3,000 since and a slip on credit of July of 2,000",
         opening(3000) + slip(1, 1, "2009-07-10", 2000), "", false},
        {"none closed in the archive, October's close recorded, a slip on credit of October",
         october_recorded + slip(1, 1, "2009-10-10"), none_closed, true},
        {"the same, the opening balance 3,000 since and a slip on credit of September of 2,000",
         october_recorded + opening(3000) + slip(1, 1, "2009-09-10", 2000), none_closed, false},
        {"a slip on credit of December", slip(1, 1, "2009-12-10"), "", false},
        {"none closed, a slip on credit of November", slip(1, 1, "2009-11-10"), none_closed, false},
        {"none closed, the opening balance 3,000 and a slip on credit of November of 2,000",
         opening(3000) + slip(1, 1, "2009-11-10", 2000), none_closed, true},
        {"the same slip in the archive", opening(3000), none_closed + slip(1, 1, "2009-11-10", 2000), true},
        {"none closed, the opening balance 6,000 and a payment of 500 less 500",
         opening(6000) + payment("2009-06-20", 500, 500), none_closed, true},
        {"none closed, the opening balance 3,000 and a cash slip of 2,000",
         opening(3000) + slip(1, 0, "2009-11-10", 2000), none_closed, false},
        {"none closed, the opening balance 3,000 and another customer's slip of 2,000",
         opening(3000) + slip(2, 1, "2009-11-10", 2000), none_closed, false},
        {"none closed, the opening balance 7,000 and another customer's payment of 2,000",
         opening(7000) + payment("2009-11-20", 2000, 0, 2), none_closed, false},
        {"none closed, the opening balance 3,000 and a slip of December of 2,000",
         opening(3000) + slip(1, 1, "2009-12-10", 2000), none_closed, false},
        {"none closed, the opening balance 7,000 and a payment of December of 2,000",
         opening(7000) + payment("2009-12-20", 2000, 0), none_closed, false},
        {"none closed, a slip on credit of November paid", slip(1, 1, "2009-11-10") + payment("2009-11-20", 1000, 0),
         none_closed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path data = shop.dir / "case-data.mdb", archive = shop.dir / "case-archive.mdb";
        fs::copy_file(shop.data, data, fs::copy_options::overwrite_existing);
        fs::copy_file(shop.archive, archive, fs::copy_options::overwrite_existing);
        if (!c.data_script.empty()) testsupport::sqlite3(data, c.data_script);
        if (!c.archive_script.empty()) testsupport::sqlite3(archive, c.archive_script);
        EXPECT_EQ(found_part(receive(shop.dir / "shop", data, archive)),
                  c.refused ? Lead + Neither +
                                  "DATA.mdb の月の売掛残高が繰り越した前月の残高がありません（得意先コード 1 の "
                                  "2009年12月分）。"
                            : "");
    }
}

// An archive is a file of the archive's tables: one holding a table the
// program keeps only in DATA.mdb (the shop's DATA.mdb returned in its place
// once brought the shop's slips and payments in twice) is no archive. A
// table no version of the program here knows is a later version's, in the
// archive as in DATA.mdb. Of many rows in both files the first five are
// named, with their count.
TEST(ReceivedPairOfFiles, AnArchiveHoldsNoTableOfTheLiveFileAndALaterVersionsTableIsLeftUnread) {
    const New_Pair shop("received-files");
    testsupport::sqlite3(shop.data, "INSERT INTO T_URIAGE (DNO, CNCD, TOTAL) VALUES (11001, 1, 1050);");
    testsupport::sqlite3(shop.archive,
                         "INSERT INTO T_URIAGE (DNO, CNCD, TOTAL, SNO) VALUES (10001, 1, 525, 3);"
                         "INSERT INTO T_SEIKYU (SNO, TSCD, KAIAGE, TOTAL) VALUES (3, 1, 525, 525);");
    const std::string five_hundred_slips =
        "WITH RECURSIVE n(d) AS (SELECT 20001 UNION ALL SELECT d + 1 FROM n WHERE d < 20500) "
        "INSERT INTO T_URIAGE (DNO) SELECT d FROM n;";
    const std::string later_table = "CREATE TABLE T_LATER (NO INTEGER); INSERT INTO T_LATER VALUES (1);";
    struct Case {
        const char* what;
        std::string archive_script;  // "DATA.mdb": the shop's DATA.mdb in the archive's place
        std::string data_script;
        std::string told;  // how the refusal begins; empty: taken
    };
    const Case cases[] = {
        {"the shop's pair", "", "", ""},
        {"a later version's pair, a table more in each", later_table, later_table, ""},
        {"the shop's DATA.mdb in place of its archive", "DATA.mdb", "",
         "OldDATA.mdb は過去データのファイルではありません。過去データにない表があります（J_HACHU_MIKAKUNIN、J_MEMO、"},
        {"a settings table beside the archive's", "CREATE TABLE M_SYSTEM (Kno INTEGER);", "",
         "OldDATA.mdb は過去データのファイルではありません。過去データにない表があります（M_SYSTEM）。"},
        {"500 slips in both files", five_hundred_slips, five_hundred_slips,
         Both + "同じ伝票があります（伝票番号 20001、20002、20003、20004、20005 ほか、全 500 件）。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path data = shop.dir / "case-data.mdb", archive = shop.dir / "case-archive.mdb";
        fs::copy_file(shop.data, data, fs::copy_options::overwrite_existing);
        fs::copy_file(c.archive_script == "DATA.mdb" ? shop.data : shop.archive, archive,
                      fs::copy_options::overwrite_existing);
        if (!c.archive_script.empty() && c.archive_script != "DATA.mdb")
            testsupport::sqlite3(archive, c.archive_script);
        if (!c.data_script.empty()) testsupport::sqlite3(data, c.data_script);
        const std::string told = receive(shop.dir / "shop", data, archive);
        if (c.told.empty())
            EXPECT_EQ(told, "");
        else
            EXPECT_EQ(told.rfind(c.told, 0), 0u) << told;
    }
}

}  // namespace
