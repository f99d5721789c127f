// Closes and cancels months in a child process that is killed at random
// moments, again and again; afterwards the three files must be whole and
// agree with a fresh recomputation from the slips and payments, however
// the kills fell. Nothing here depends on where a kill lands: the child
// reports each finished close or cancel, the first report only proves that
// it got going, and a random pause then lets the kill fall anywhere.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "app/core/data/database_paths.h"
#include "app/core/records/system_records.h"
#include "app/core/values/date_routines.h"
#include "app/receivables/month_dates.h"
#include "app/receivables/tests/store_fixture.h"
#include "app/receivables/urikake_close.h"
#include "platform/db/database.h"
#include "testsupport/sqlite_cli.h"

namespace {

using namespace orvane;
using receivables_test::Store;

constexpr int kCustomers = 30;
constexpr int kMonths = 8;  // the child keeps between 0 and 8 months closed after the start

class UrikakeCrash : public Store {
protected:
    void SetUp() override {
        Store::SetUp();
        // Credit customers with opening balances, credit slips (some of them
        // invoiced and archived) and payments from January to September
        // 2009, and cash slips with lines in both files.
        std::mt19937 random(20090401);
        std::ostringstream live, archive;
        live << "BEGIN;";
        archive << "BEGIN;";
        for (int c = 1; c <= kCustomers; ++c)
            live << "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, INITZAN, INITZANFLG) VALUES (" << c << ", 'c', "
                 << (c % 7 ? 1 : 0) << ", " << (c % 3) * 1000 << ", '');";
        int dno = 1;
        for (int month = 1; month <= 9; ++month) {
            for (int k = 0; k < 40; ++k, ++dno) {
                const int day = 1 + static_cast<int>(random() % 28);
                const int customer = 1 + static_cast<int>(random() % kCustomers);
                const bool cash = k % 4 == 0;
                const bool invoiced = !cash && k % 3 == 0;
                char date[16];
                std::snprintf(date, sizeof date, "2009-%02d-%02d", month, day);
                std::ostringstream& file = invoiced ? archive : live;
                file << "INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, HTDATE, TOTAL, TAX, SNO) VALUES (" << dno << ", "
                     << customer << ", " << (cash ? 0 : 1) << ", '" << date << "', " << 1000 + k * 10 << ", 50, "
                     << (invoiced ? 9 : 0) << ");";
                file << "INSERT INTO T_URIAGES (DNO, EDA, KIN) VALUES (" << dno << ", 1, 500), (" << dno
                     << ", 2, 500);";
                if (k % 5 == 0)
                    live << "INSERT INTO T_NYUKIN (TSCD, NYDATE, KIN, NEBIKI) VALUES (" << customer << ", '" << date
                         << "', 700, 30);";
            }
        }
        live << "COMMIT;";
        archive << "COMMIT;";
        data(live.str());
        old(archive.str());
        set_closed_month("2008-12-01");
        slip_census_ = census();
    }

    // Every slip once, with its lines in the same file; their sums.
    std::string census() {
        return all(
            "SELECT COUNT(*), SUM(TOTAL), COUNT(DISTINCT DNO) FROM (SELECT DNO, TOTAL FROM main.T_URIAGE "
            "UNION ALL SELECT DNO, TOTAL FROM old.T_URIAGE);"
            "SELECT COUNT(*) FROM (SELECT * FROM main.T_URIAGES UNION ALL SELECT * FROM old.T_URIAGES);"
            "SELECT COUNT(*) FROM main.T_URIAGES s WHERE s.DNO NOT IN (SELECT DNO FROM main.T_URIAGE);"
            "SELECT COUNT(*) FROM old.T_URIAGES s WHERE s.DNO NOT IN (SELECT DNO FROM old.T_URIAGE);");
    }

    std::string slip_census_;
};

// The child: closes or cancels months for ever, reporting each one done.
[[noreturn]] void close_and_cancel(int report, unsigned seed) {
    try {
        std::mt19937 random(seed);
        const std::optional<platform::db::Value> stored = Data_Db().scalar("SELECT GTDATE FROM M_SYSTEM");
        System_Rec.GTDATE = *Date_From_Db_Text(std::get<std::string>(*stored));
        const Date start{std::chrono::year(2008), std::chrono::December, std::chrono::day(1)};
        for (;;) {
            const bool at_start = System_Rec.GTDATE == start;
            const bool at_end = System_Rec.GTDATE == Add_Months(start, kMonths);
            const bool close = at_start || (!at_end && random() % 5 < 3);
            if (!(close ? Urikake_Close() : Urikake_Cancel()).empty()) _exit(2);
            if (write(report, "d", 1) != 1) _exit(3);
        }
    } catch (...) {
        _exit(4);
    }
}

TEST_F(UrikakeCrash, KilledWhileClosingAndCancellingLeavesTheFilesConsistent) {
    std::mt19937 random(20100315);
    for (int round = 0; round < 50; ++round) {
        Close_Databases();  // no connection crosses the fork
        int done[2];
        ASSERT_EQ(pipe(done), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(done[0]);
            close_and_cancel(done[1], static_cast<unsigned>(round));
        }
        close(done[1]);
        char report = 0;
        const bool one_done = read(done[0], &report, 1) == 1;
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<>(0, 30000)(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(done[0]);
        ASSERT_TRUE(one_done) << "the child ended with status " << status;
        ASSERT_TRUE(WIFSIGNALED(status));
    }

    for (const std::string* file : {&data_path, &old_path, &temp_path})
        EXPECT_EQ(testsupport::sqlite3(*file, "PRAGMA integrity_check").out, "ok\n") << *file;
    EXPECT_EQ(census(), slip_census_) << "no slip or line lost, doubled or parted from its header";
    const std::string last = data("SELECT GTDATE FROM M_SYSTEM;");
    EXPECT_EQ(data("SELECT COUNT(*) FROM T_URIKAKE WHERE GTDATE <> '" + last + "';"), "0");
    EXPECT_EQ(old("SELECT COUNT(*) FROM T_URIKAKE WHERE GTDATE >= '" + last + "';"), "0");

    // A fresh recomputation of every closed month: the sales and payments of
    // the month from both files, the balance carried from the month before
    // (the opening balance into the first month), a row wherever something
    // is not 0.
    const Date start{std::chrono::year(2008), std::chrono::December, std::chrono::day(1)};
    const Date closed = *Date_From_Db_Text(last);
    std::map<int, long long> balance;
    for (int c = 1; c <= kCustomers; ++c)
        if (c % 7) balance[c] = (c % 3) * 1000;
    std::string expected, expected_flags;
    Currency carried_total = 0;
    for (Date month = Add_Months(start, 1); month <= closed; month = Add_Months(month, 1)) {
        const std::string from = Date_Sql(month), to = Date_Sql(Add_Months(month, 1));
        std::map<int, long long> sales, paid;
        for (const std::string& line :
             lines(all("SELECT CNCD, SUM(TOTAL) FROM (SELECT CNCD, TOTAL, HTDATE, KSHOHO FROM main.T_URIAGE UNION ALL "
                       "SELECT CNCD, TOTAL, HTDATE, KSHOHO FROM old.T_URIAGE) WHERE KSHOHO = 1 AND HTDATE >= '" +
                       from + "' AND HTDATE < '" + to + "' GROUP BY CNCD;")))
            sales[std::stoi(line)] = std::stoll(line.substr(line.find('|') + 1));
        for (const std::string& line : lines(all(
                 "SELECT TSCD, SUM(KIN + NEBIKI) FROM (SELECT TSCD, KIN, NEBIKI, NYDATE FROM main.T_NYUKIN UNION ALL "
                 "SELECT TSCD, KIN, NEBIKI, NYDATE FROM old.T_NYUKIN) WHERE NYDATE >= '" +
                 from + "' AND NYDATE < '" + to + "' GROUP BY TSCD;")))
            paid[std::stoi(line)] = std::stoll(line.substr(line.find('|') + 1));
        for (auto& [c, carried] : balance) {
            const long long closing = carried - paid[c] + sales[c];
            if (carried != 0 || paid[c] != 0 || sales[c] != 0)
                expected += std::to_string(c) + "|" + from + "|" + std::to_string(carried) + "|" +
                            std::to_string(paid[c]) + "|" + std::to_string(sales[c]) + "|" + std::to_string(closing) +
                            "\n";
            carried = closing;
        }
    }
    for (const auto& [c, b] : balance) carried_total += b;
    const std::string stored =
        all("SELECT TSCD, GTDATE, ZENZAN, NYUKIN, URIAGE, TOZAN FROM (SELECT * FROM old.T_URIKAKE UNION ALL "
            "SELECT * FROM main.T_URIKAKE) ORDER BY GTDATE, TSCD;");
    EXPECT_EQ(stored + (stored.empty() ? "" : "\n"), expected);
    if (closed > start) {
        // The totals of the month agree with the slips and payments of the
        // whole history: opening balances + credit sales - payments.
        EXPECT_EQ(data("SELECT IFNULL(SUM(TOZAN), 0) FROM T_URIKAKE;"), std::to_string(carried_total));
    }
    for (int c = 1; c <= kCustomers; ++c)
        if (c % 7) expected_flags += closed > start ? "'" + Yyyymm_Text(Add_Months(start, 1)) + "'" : "";
    std::string flags;
    for (const std::string& f :
         lines(data("SELECT quote(INITZANFLG) FROM M_TOKUISAKI WHERE KSHOHO = 1 ORDER BY TSCD;")))
        flags += closed > start ? f : (f == "''" || f == "' '" ? "" : f);
    EXPECT_EQ(flags, expected_flags) << "opening balances taken over once, by the first close";
}

}  // namespace
