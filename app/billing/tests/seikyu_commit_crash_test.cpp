// A commit killed at random moments: a child process commits the run and
// is killed after a random wait, again and again until every candidate is
// committed. After each kill the sqlite3 program finds every customer
// either wholly committed or wholly as before, never in between.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "app/billing/seikyu_commit_rows.h"
#include "app/billing/seikyu_data_create.h"
#include "app/billing/tests/store_fixture.h"
#include "app/core/data/database_paths.h"
#include "app/core/records/system_records.h"

namespace billing_test {
namespace {

using namespace orvane;

constexpr int kCustomers = 120, kSlips = 4, kLines = 3;

class Commit_Crash : public Store {
protected:
    void SetUp() override {
        Store::SetUp();
        System_Rec.Kno = 1;
        std::string script = "BEGIN;\n";
        for (int c = 1; c <= kCustomers; ++c) {
            const std::string tscd = std::to_string(c);
            script += "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, SKHOHO, SIME) VALUES (" + tscd + ", '客" + tscd +
                      "', 1, 0, 99);\n";
            script += "INSERT INTO T_NYUKIN (TSCD, NYDATE, KIN, NEBIKI, SNO) VALUES (" + tscd +
                      ", '2009-04-15', 100, 0, 0), (" + tscd + ", '2009-05-01', 100, 0, 0);\n";
            for (int s = 1; s <= kSlips; ++s) {
                const std::string dno = std::to_string(c * 100 + s);
                script += "INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, HTDATE, HINMEI, TOTAL, TAX) VALUES (" + dno + ", " +
                          tscd + ", 1, '2009-04-20', '花', 1080, 80);\n";
                for (int l = 1; l <= kLines; ++l)
                    script += "INSERT INTO T_URIAGES (DNO, EDA, SHNAME, SU, TANI, TANKA, KIN) VALUES (" + dno + ", " +
                              std::to_string(l) + ", 'x', 1, 1, 360, 360);\n";
            }
        }
        data(script + "COMMIT;");
        Seikyu_Data_Create(99, kApril);
        temp("UPDATE W_SEIKYU SET SIMEFLG = -1;");
        Close_Databases();
    }

    // Per customer: invoices, open slips, open lines, open payments in
    // DATA.mdb; archived slips, lines, payments carrying the invoice number;
    // closing date set; the work row's number equal to the invoice's.
    std::vector<std::string> States() {
        return lines(run_sqlite(
            data_path,
            "ATTACH '" + old_path + "' AS o; ATTACH '" + temp_path +
                "' AS t; SELECT c.TSCD, "
                "(SELECT COUNT(*) FROM T_SEIKYU s WHERE s.TSCD = c.TSCD), "
                "(SELECT COUNT(*) FROM T_URIAGE u WHERE u.CNCD = c.TSCD), "
                "(SELECT COUNT(*) FROM T_URIAGES l WHERE l.DNO / 100 = c.TSCD), "
                "(SELECT COUNT(*) FROM T_NYUKIN n WHERE n.TSCD = c.TSCD), "
                "(SELECT COUNT(*) FROM o.T_URIAGE u JOIN T_SEIKYU s ON u.SNO = s.SNO WHERE u.CNCD = c.TSCD), "
                "(SELECT COUNT(*) FROM o.T_URIAGES l WHERE l.DNO / 100 = c.TSCD), "
                "(SELECT COUNT(*) FROM o.T_NYUKIN n JOIN T_SEIKYU s ON n.SNO = s.SNO WHERE n.TSCD = c.TSCD), "
                "c.SMDATE IS NOT NULL, "
                "(SELECT COUNT(*) FROM t.W_SEIKYU w JOIN T_SEIKYU s ON w.SNO = s.SNO WHERE w.TSCD = c.TSCD) "
                "FROM M_TOKUISAKI c ORDER BY c.TSCD;"));
    }
    static std::string Untouched(int c) {
        return std::to_string(c) + "|0|" + std::to_string(kSlips) + "|" + std::to_string(kSlips * kLines) +
               "|2|0|0|0|0|0";
    }
    static std::string Committed(int c) {
        return std::to_string(c) + "|1|0|0|1|" + std::to_string(kSlips) + "|" + std::to_string(kSlips * kLines) +
               "|1|1|1";
    }
    // Whether every customer is wholly in one of the two states; how many
    // are committed.
    int Check(const char* when) {
        const std::vector<std::string> states = States();
        EXPECT_EQ(states.size(), static_cast<std::size_t>(kCustomers));
        int committed = 0;
        for (int c = 1; c <= kCustomers && c <= static_cast<int>(states.size()); ++c) {
            const std::string& s = states[static_cast<std::size_t>(c - 1)];
            if (s == Committed(c))
                ++committed;
            else
                EXPECT_EQ(s, Untouched(c)) << when << ": customer " << c << " half moved";
        }
        return committed;
    }
};

TEST_F(Commit_Crash, AKilledCommitLeavesEveryCustomerWhollyCommittedOrUntouched) {
    std::mt19937 random(std::random_device{}());
    int committed = Check("before");
    EXPECT_EQ(committed, 0);
    for (int round = 0; round < 40 && committed < kCustomers; ++round) {
        Close_Databases();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Seikyu_Commit_Candidates();
            ::_exit(0);
        }
        // Waits up to a longer time each round, so that the kills fall
        // anywhere from the start-up to the end of a run on any machine.
        ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, 25000 * (round + 1))(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const int now = Check(("after round " + std::to_string(round)).c_str());
        EXPECT_GE(now, committed) << "nothing committed is lost";
        committed = now;
        if (HasFailure()) return;
    }
    // What the kills left undone is committed by a last run.
    const Seikyu_Commit_Outcome last = Seikyu_Commit_Candidates();
    EXPECT_TRUE(last.failures.empty());
    EXPECT_EQ(Check("at the end"), kCustomers);
    EXPECT_EQ(data("SELECT NO FROM S_SNO WHERE YYMM = 904;"), std::to_string(kCustomers))
        << "no number drawn by a commit that was rolled back stays used";
}

}  // namespace
}  // namespace billing_test
