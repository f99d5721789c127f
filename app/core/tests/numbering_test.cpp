// Slip and invoice numbering on a real DATA.mdb, including two processes
// asking for numbers at the same time.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/core/database_paths.h"
#include "app/core/numbering.h"
#include "app/core/system_records.h"
#include "platform/clock/clock.h"
#include "testsupport/shop/shop_folder.h"
#include "testsupport/sqlite_cli.h"
#include "testsupport/testsupport.h"

namespace {

using namespace orvane;
using std::string;
using namespace std::chrono;

// Each test gets a fresh DATA.mdb, shop number 1 and a clock fixed at 2009-04-20 noon. TearDown
// closes the connection and frees the clock again.
class Numbering : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::make_databases(dir_.path(), {testsupport::DatabaseFile::Data});
        Data_Mdb_Path = data_.string();
        System_Rec.Kno = 1;
        at(2009, 4, 20);
    }
    void TearDown() override {
        Close_Databases();
        platform::clock::set_now(std::nullopt);
    }
    static void at(int y, int m, int d) { platform::clock::set_now(platform::clock::DateTime{y, m, d, 12, 0, 0}); }
    // Returns the shell's output, so tests can compare table contents as text.
    string sql(const string& script) {
        const auto r = testsupport::sqlite3(data_, script);
        EXPECT_EQ(r.exit_code, 0) << script;
        return r.out;
    }

    testsupport::TempDir dir_;
    std::filesystem::path data_ = dir_ / "DATA.mdb";
};

TEST_F(Numbering, SlipNumbersCountUpWithinTheMonthAndRestartInTheNext) {
    // A number is the shop number, then YYMM without leading zeros, then a counter of at least
    // four digits: "1" + "904" + "0001" = 19040001.
    EXPECT_EQ(Dno_Next(), 19040001);
    EXPECT_EQ(Dno_Next(), 19040002);
    EXPECT_EQ(Dno_Next(), 19040003);
    at(2009, 5, 1);
    EXPECT_EQ(Dno_Next(), 19050001);
    at(2009, 4, 30);
    // Each YYMM has its own S_DNO row, so going back to April continues April's counter at 4.
    EXPECT_EQ(Dno_Next(), 19040004);
    EXPECT_EQ(sql("SELECT YYMM, NO FROM S_DNO ORDER BY YYMM;"), "904|4\n905|1\n");
    EXPECT_EQ(sql("SELECT count(*) FROM S_SNO;"), "0\n");
}

TEST_F(Numbering, NumberDigits) {
    struct Case {
        int kno;
        int year, month;
        std::int64_t stored;  // last counter of the month, -1 for none
        std::int64_t number;
    };
    // Traced: shop 1 in October 2010 with 22 stored gives counter 23, so "1" + "1010" + "0023" =
    // 110100023. Shop 0 drops its digit, so "904" + "0001" = 9040001.
    const Case cases[] = {
        {1, 2009, 4, -1, 19040001},
        {0, 2009, 4, -1, 9040001},  // shop 0 has no leading digit
        {1, 2010, 10, 22, 110100023},
        {1, 2009, 4, 9999, 190410000},  // the 10000th number has a five-digit counter
        {1, 2000, 1, -1, 110001},       // January 2000 is the month 1
        // Shop numbers of 22 and more go beyond 32 bits.
        {22, 2010, 10, -1, 2210100001},
        {32767, 2099, 12, 41, 3276799120042},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty S_DNO, seeding the month's last counter when stored is
        // not -1.
        sql("DELETE FROM S_DNO;");
        if (c.stored >= 0)
            sql("INSERT INTO S_DNO VALUES (" + std::to_string((c.year % 100) * 100 + c.month) + ", " +
                std::to_string(c.stored) + ");");
        System_Rec.Kno = c.kno;
        at(c.year, c.month, 15);
        EXPECT_EQ(Dno_Next(), c.number) << c.kno << " " << c.year << "/" << c.month;
    }
    // Only the last case's row remains, with its counter raised from 41 to 42.
    EXPECT_EQ(sql("SELECT YYMM, NO FROM S_DNO;"), "9912|42\n");
}

TEST_F(Numbering, InvoiceNumbersCountByTheMonthOfTheClosingDate) {
    at(2010, 6, 15);
    const Date closing{year(2010), month(3), day(31)};
    // The month comes from the closing date, not from the June clock: "1" + "1003" + "0001".
    EXPECT_EQ(Sno_Next(closing), 110030001);
    EXPECT_EQ(Sno_Next(closing), 110030002);
    EXPECT_EQ(Sno_Next(Date{year(2010), month(4), day(30)}), 110040001);
    EXPECT_EQ(sql("SELECT YYMM, NO FROM S_SNO ORDER BY YYMM;"), "1003|2\n1004|1\n");
    EXPECT_EQ(sql("SELECT count(*) FROM S_DNO;"), "0\n");
}

TEST_F(Numbering, ANumberTakenInsideTheCallersTransactionGoesWithIt) {
    EXPECT_EQ(Dno_Next(), 19040001);
    {
        auto tx = Data_Db().begin(platform::db::TxMode::Immediate);
        // Passing the caller's connection makes the counter update part of the caller's
        // transaction.
        EXPECT_EQ(Dno_Next(Data_Db()), 19040002);
        // rolled back: the slip was not saved, so neither is its number
    }
    EXPECT_EQ(sql("SELECT NO FROM S_DNO;"), "1\n");
    // The counter was never raised past 1, so the same number is handed out again.
    EXPECT_EQ(Dno_Next(), 19040002);
}

// Two processes take numbers as fast as they can, started together: every
// number is handed out exactly once.
TEST_F(Numbering, TwoProcessesNeverGetTheSameNumber) {
    constexpr int kEach = 150;
    // Closed before fork, so neither child inherits the parent's open connection.
    Close_Databases();  // each process opens its own connection
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> children;
    for (int child = 0; child < 2; ++child) {
        const auto out = dir_ / ("numbers" + std::to_string(child));
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(go[1]);
            char start;
            // Each child blocks here until the parent writes its byte. A closed pipe with no byte
            // ends the child with 2.
            if (::read(go[0], &start, 1) != 1) ::_exit(2);
            int status = 0;
            try {
                std::ofstream file(out);
                // Each child writes its numbers to its own file; any exception ends it with status
                // 1.
                for (int i = 0; i < kEach; ++i) file << Dno_Next() << '\n';
                Close_Databases();
            } catch (...) {
                status = 1;
            }
            ::_exit(status);
        }
        children.push_back(pid);
    }
    ::close(go[0]);
    // One byte for each child, so both children start together.
    ASSERT_EQ(::write(go[1], "gg", 2), 2);
    ::close(go[1]);
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::multiset<std::int64_t> numbers;
    for (int child = 0; child < 2; ++child) {
        std::ifstream in(dir_ / ("numbers" + std::to_string(child)));
        for (std::int64_t n; in >> n;) numbers.insert(n);
    }
    ASSERT_EQ(numbers.size(), 2u * kEach);
    std::int64_t expected = 19040001;
    // The numbers are sorted and must be exactly 19040001 to 19040300: no number repeats and none
    // is skipped.
    for (std::int64_t n : numbers) EXPECT_EQ(n, expected++);
    // The shared counter ends at 300, one step for each number taken.
    EXPECT_EQ(sql("SELECT NO FROM S_DNO;"), std::to_string(2 * kEach) + "\n");
}

}  // namespace
