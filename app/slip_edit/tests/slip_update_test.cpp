// The update and the delete on a real DATA.mdb, read back with the sqlite3
// shell: the lines rewritten without gaps, the relay lines at their fixed
// numbers, the header's columns, the sent-date toggle, the masters, the
// balances of the former and the new customer, and that a vanished slip, a
// failure or a killed process never leaves part of a change behind.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

#include "app/core/data/database_paths.h"
#include "app/core/records/slip_records.h"
#include "app/masters/tokuisaki_new_code.h"
#include "app/slip_edit/slip_update.h"
#include "platform/db/database.h"
#include "slip_edit_fixture.h"

namespace {

using namespace orvane;
using slip_edit_fixture::Slip_Edit;

class Slip_Update_Test : public Slip_Edit {
protected:
    // The correction screen's fields for slip `dno` as stored (kind `kind`).
    static Slip_Fields Corrected(const Slip_Fields& entry) {
        Slip_Fields f = entry;
        f.set("In_JTANKA", entry.text("In_JKIN"));
        f.set("In_Biko", entry.text("In_BIKO"));
        f.set("In_JBiko", entry.text("In_BIKO"));
        return f;
    }
    void Update(std::int64_t dno, int kind, const Slip_Fields& f, const Meisai_Array& lines, int todoke = 2,
                int tokuisaki = 2) {
        Slip_Save_Rec.DNO = dno;
        Slip_Save_Rec.URKBN = kind;
        Slip_Save_Rec.Todoke_Mode = todoke;
        Slip_Save_Rec.Tokuisaki_Mode = tokuisaki;
        Slip_Update(f, lines);
    }
    std::string lines_of(std::int64_t dno) const {
        return sql(
            "SELECT group_concat(EDA || ':' || SHCD || ':' || SHNAME || ':' || SU || ':' || TANI || ':' || "
            "TANKA || ':' || KIN || ':' || KZKBN, ' ') FROM (SELECT * FROM T_URIAGES WHERE DNO = " +
            std::to_string(dno) + " ORDER BY EDA)");
    }
    std::string header(std::int64_t dno, const std::string& columns) const {
        return sql("SELECT " + columns + " FROM T_URIAGE WHERE DNO = " + std::to_string(dno));
    }
};

TEST_F(Slip_Update_Test, OwnShopLinesRewrittenWithoutGapsAndHeaderColumns) {
    const std::int64_t dno = Store(Own_Shop_Slip(), Lines(7));
    sql("UPDATE T_URIAGE SET SNO = 42, JCDATE = '2010-03-01', CDNO = 'c', KAIJI = 'k' WHERE DNO = " +
        std::to_string(dno));
    Meisai_Array lines = Lines(5);
    lines[1] = Meisai_Rec{};  // an empty row between: dropped, the rest move up
    lines[2].KIN = 0;         // a name without amount is kept
    lines[3].SHNAME = "  ";   // an amount without name is kept, its blank class stored as 1
    lines[3].KZKBN = "";
    lines[4].SHNAME = "";  // a code and quantity alone are dropped
    lines[4].KIN = 0;
    lines[4].SHCD = "12";

    Slip_Fields f = Corrected(Own_Shop_Slip());
    f.set("In_TDNAME", " 山田太郎 ");
    f.set("In_HTDATE", 2, "25");
    f.set("In_HINMEI", "花束");
    f.set("In_Biko", "訂正");
    f.set("In_TOKI", 2, "特記3");
    f.set("In_SHOKEI", "2,000");
    f.set("In_TAX", "100");
    f.set("In_TOTAL", "2,100");
    Update(dno, 0, f, lines);

    EXPECT_EQ(lines_of(dno), "1:12:品1:1:2:100:100:2 2:0:品3:1:2:300:0:2 3:0::1:2:400:400:1");
    EXPECT_EQ(
        header(dno,
               "URKBN, TDNAME, HTDATE, HINMEI, BIKO, TOKI1, TOKI3, SHOKEI, KZGAKU, TAX, TOTAL, "
               "quote(YOUCD), UCHINO = DNO, KSDATE, JCDATE, SNO, NEN, SORT1 = DNO, CDNO, KAIJI, TDCD, CNCD"),
        "0|山田太郎|2010-03-25|花束|訂正|特記1|特記3|2000|0|100|2100|''|1|2010-03-15|2010-03-01|42|2010|1|c|k|0|0");
    EXPECT_EQ(sql("PRAGMA integrity_check"), "ok");
}

struct Relay_Case {
    const char* what;
    const char* fee;
    const char* expenses;
    const char* lines;
    const char* shokei;
};

TEST_F(Slip_Update_Test, RelayLinesKeepTheirNumbers) {
    const Relay_Case cases[] = {
        {"fee and expenses", "525", "300",
         "1:0:お誕生日花束:3:1:10500:10500:0 2:90996:花ｷｭｰﾋﾟｯﾄ手数料:1:0:525:525:0 "
         "3:90997:花ｷｭｰﾋﾟｯﾄ諸経費:1:0:300:300:1",
         "11025"},
        {"expenses only", "0", "500", "1:0:お誕生日花束:3:1:10500:10500:0 3:90997:花ｷｭｰﾋﾟｯﾄ諸経費:1:0:500:500:1",
         "10500"},
        {"fee only", "525", "", "1:0:お誕生日花束:3:1:10500:10500:0 2:90996:花ｷｭｰﾋﾟｯﾄ手数料:1:0:525:525:0", "11025"},
        {"neither", "", "0", "1:0:お誕生日花束:3:1:10500:10500:0", "10500"},
    };
    const std::int64_t dno = Store(Relay_Slip(1));
    for (const Relay_Case& c : cases) {
        SCOPED_TRACE(c.what);
        Slip_Fields f = Corrected(Relay_Slip(1));
        f.set("In_JSU", "3");  // the goods amount is the line's, whatever the quantity
        f.set("In_JTESU", c.fee);
        f.set("In_JSHOKEIHI", c.expenses);
        f.set("In_JTAX", "525");
        f.set("In_JTOTAL", "11,325");
        f.set("In_JBiko", "中継備考");
        Update(dno, 1, f, {});
        EXPECT_EQ(lines_of(dno), c.lines);
        EXPECT_EQ(header(dno, "SHOKEI, KZGAKU, TAX, TOTAL, YOUCD, BIKO, UCHINO = DNO"),
                  std::string(c.shokei) + "|0|525|11325|12345678|中継備考|1");
    }
}

TEST_F(Slip_Update_Test, OneCaseGroupParentNumber) {
    const std::int64_t parent = Store(Relay_Slip(2));
    const std::int64_t child = Store(Relay_Slip(2));
    Slip_Fields f = Corrected(Relay_Slip(2));
    f.set("In_UCHINO", "");
    Update(child, 2, f, {});
    EXPECT_EQ(header(child, "UCHINO = DNO"), "1");
    f.set("In_UCHINO", std::to_string(parent));
    Update(child, 2, f, {});
    EXPECT_EQ(header(child, "UCHINO"), std::to_string(parent));
}

// The delivery flag is cleared only for a delivery still to come; the
// ticked sent-state box flips the sent date, the unticked box leaves it.
TEST_F(Slip_Update_Test, DeliveryFlagAndSentDateToggle) {
    const std::int64_t dno = Store(Relay_Slip(1));
    struct Case {
        const char* what;
        const char* day;
        const char* stored_ssdate;
        const char* tick;
        const char* htflg_ssdate;
    };
    const Case cases[] = {
        {"tomorrow, sent, ticked", "16", "'2010-03-01'", "1", "0|"},
        {"today, not sent, ticked", "15", "NULL", "1", "-1|2010-03-15"},
        {"yesterday, sent, not ticked", "14", "'2010-03-01'", "0", "-1|2010-03-01"},
        {"tomorrow, not sent, not ticked", "16", "NULL", "", "0|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sql("UPDATE T_URIAGE SET HTFLG = -1, SSDATE = " + std::string(c.stored_ssdate) +
            " WHERE DNO = " + std::to_string(dno));
        Slip_Fields f = Corrected(Relay_Slip(1));
        f.set("In_HTDATE", 2, c.day);
        f.set("In_SSchk", c.tick);
        Update(dno, 1, f, {});
        EXPECT_EQ(header(dno, "HTFLG, SSDATE"), c.htflg_ssdate);
    }
}

TEST_F(Slip_Update_Test, MastersAsTheSaveOptionsChose) {
    const std::int64_t dno = Store(Own_Shop_Slip(), Lines(1));
    Slip_Fields f = Corrected(Own_Shop_Slip());
    // Not to be touched: a code no destination has is not stored; one that
    // exists is kept and its master left as it is.
    f.set("In_TDCD", "9");
    f.set("In_TDNAME", "新しい名前");
    Update(dno, 0, f, Lines(1));
    EXPECT_EQ(header(dno, "TDCD, TDNAME"), "0|新しい名前");
    f.set("In_TDCD", "7");
    Update(dno, 0, f, Lines(1));
    EXPECT_EQ(header(dno, "TDCD"), "7");
    EXPECT_EQ(sql("SELECT TDNAME FROM M_TODOKE WHERE TDCD = 7"), "山田花子");
    // Change the master.
    Update(dno, 0, f, Lines(1), 1, 2);
    EXPECT_EQ(sql("SELECT TDNAME FROM M_TODOKE WHERE TDCD = 7"), "新しい名前");
    // Register without a code: the next code, on the slip too.
    f.set("In_TDCD", "");
    f.set("In_CNCD", "");
    Update(dno, 0, f, Lines(1), 0, 0);
    EXPECT_EQ(header(dno, "TDCD, CNCD"), "8|3");
    EXPECT_EQ(sql("SELECT TDNAME FROM M_TODOKE WHERE TDCD = 8"), "新しい名前");
    EXPECT_EQ(sql("SELECT TSNAME, KSHOHO FROM M_TOKUISAKI WHERE TSCD = 3"), "通りすがり|0");
}

// The correction registers its orderer as the entry does: under a typed
// code that rows of a former customer still name (3's archived payment and
// month rows, which a purge of cash customers left) it is refused, the slip
// and the masters as they were; without a code the customer takes one past
// them.
TEST_F(Slip_Update_Test, AnOrdererRegisteredFromTheCorrectionNeverTakesACodeAFormerCustomersRowsStillName) {
    const std::int64_t dno = Store(Own_Shop_Slip(), Lines(1));
    sql_old(
        "INSERT INTO T_NYUKIN (NNO, TSCD, NYDATE, KIN) VALUES (1, 3, '2009-11-10', 5000); "
        "INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, NYUKIN, TOZAN) VALUES (3, '2009-11-01', 5000, 5000, 0);");
    const char* stored = "SELECT * FROM T_URIAGE; SELECT * FROM T_URIAGES; SELECT * FROM M_TOKUISAKI;";
    const std::string before = sql(stored);
    Slip_Fields f = Corrected(Own_Shop_Slip());
    f.set("In_CNCD", "3");
    f.set("In_CNNAME", "新しい客");
    try {
        Update(dno, 0, f, Lines(1), 2, 0);
        ADD_FAILURE() << "registered over a former customer's rows";
    } catch (const Slip_Refused& refused) {
        EXPECT_EQ(std::string(refused.what()), Tokuisaki_Code_Has_Rows_Message(3));
    }
    EXPECT_EQ(sql(stored), before);

    f.set("In_CNCD", "");
    Update(dno, 0, f, Lines(1), 2, 0);
    EXPECT_EQ(header(dno, "CNCD, CNNAME"), "4|新しい客");
    EXPECT_EQ(sql("SELECT TSNAME FROM M_TOKUISAKI WHERE TSCD = 4"), "新しい客");
}

// A credit slip moved from one customer to another: both balances are
// recomputed, each from the slips the file holds afterwards.
TEST_F(Slip_Update_Test, BalancesOfTheFormerAndTheNewCustomer) {
    sql("UPDATE M_TOKUISAKI SET KSHOHO = 1, INITZAN = 1000 WHERE TSCD = 2");
    Slip_Fields first = Own_Shop_Slip();
    first.set("In_CNCD", "1");
    first.set("In_KSHOHO", "1");
    first.set("In_TOTAL", "5,000");
    Slip_Save_Rec.Tokuisaki_Mode = 2;
    const std::int64_t moved = Store(first, Lines(1));
    first.set("In_TOTAL", "700");
    Store(first, Lines(1));  // a second slip that stays with customer 1
    sql("UPDATE M_TOKUISAKI SET ZAN = 0");

    Slip_Fields f = Corrected(first);
    f.set("In_CNCD", "2");
    f.set("In_TOTAL", "5,250");
    Update(moved, 0, f, Lines(1));
    const std::string expected =
        "SELECT TSCD || ':' || (IFNULL(INITZAN, 0) + (SELECT IFNULL(SUM(TOTAL), 0) FROM T_URIAGE u WHERE u.KSHOHO = 1 "
        "AND u.CNCD = t.TSCD)) FROM M_TOKUISAKI t WHERE TSCD IN (1, 2) ORDER BY TSCD";
    EXPECT_EQ(sql(expected), "1:700\n2:6250");
    EXPECT_EQ(sql("SELECT group_concat(TSCD || ':' || ZAN, '\n') FROM (SELECT * FROM M_TOKUISAKI WHERE TSCD IN (1, 2) "
                  "ORDER BY TSCD)"),
              "1:700\n2:6250");

    // Deleting the slip takes it off the customer's balance.
    EXPECT_EQ(Slip_Delete(moved), 2);
    EXPECT_EQ(sql("SELECT ZAN FROM M_TOKUISAKI WHERE TSCD = 2"), "1000");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM T_URIAGE WHERE DNO = " + std::to_string(moved)) + "/" +
                  sql("SELECT COUNT(*) FROM T_URIAGES WHERE DNO = " + std::to_string(moved)),
              "0/0");
    EXPECT_EQ(Slip_Delete(moved), 0);  // gone already: nothing
    EXPECT_EQ(sql("SELECT COUNT(*) FROM T_URIAGE"), "1");
}

// A slip deleted at another station while it was being corrected is not
// stored again, under its number or another; a failure at the last
// statement undoes the lines and masters written before it.
TEST_F(Slip_Update_Test, AVanishedSlipOrAFailureLeavesEverythingAsItWas) {
    const std::int64_t dno = Store(Own_Shop_Slip(), Lines(3));
    const std::string before = lines_of(dno);
    const auto counts = [this] {
        return sql(
            "SELECT (SELECT COUNT(*) FROM T_URIAGE) || '/' || (SELECT COUNT(*) FROM T_URIAGES) || '/' || "
            "(SELECT COUNT(*) FROM M_TODOKE) || '/' || (SELECT COUNT(*) FROM M_TOKUISAKI) || '/' || "
            "(SELECT NO FROM S_DNO)");
    };
    const std::string stored = counts();

    sql("CREATE TRIGGER fail_header BEFORE UPDATE ON T_URIAGE BEGIN SELECT RAISE(ABORT, 'disk gone'); END");
    EXPECT_THROW(Update(dno, 0, Corrected(Own_Shop_Slip()), Lines(6), 0, 0), platform::db::DbError);
    Close_Databases();
    EXPECT_EQ(lines_of(dno), before);
    EXPECT_EQ(counts(), stored);
    sql("DROP TRIGGER fail_header");

    // Deleted meanwhile: its orphan lines, if any, stay as they were too.
    sql("DELETE FROM T_URIAGE WHERE DNO = " + std::to_string(dno));
    try {
        Update(dno, 0, Corrected(Own_Shop_Slip()), Lines(6), 0, 0);
        ADD_FAILURE() << "a vanished slip was stored";
    } catch (const Slip_Refused& e) {
        EXPECT_STREQ(e.what(), Slip_Vanished_Message);
    }
    EXPECT_EQ(lines_of(dno), before);
    EXPECT_EQ(sql("SELECT (SELECT COUNT(*) FROM T_URIAGE) || '/' || (SELECT COUNT(*) FROM M_TODOKE) || '/' || "
                  "(SELECT COUNT(*) FROM M_TOKUISAKI) || '/' || (SELECT NO FROM S_DNO)"),
              "0/1/2/1");
}

// Corrects slips in a child process that is killed at random moments: the
// child alternates each slip between a version of 3 lines and one of 7,
// with a matching total, moving it between two customers. After it has
// reported one update, a random pause lets the kill fall anywhere in the
// updates that follow; nothing depends on where it lands. Every slip is
// one whole version (its lines numbered 1..n, its total their sum), each
// customer's balance counts exactly the slips it holds, and the file is
// intact.
TEST_F(Slip_Update_Test, KilledDuringUpdatesNeverLeavesAPartialSlip) {
    sql("UPDATE M_TOKUISAKI SET KSHOHO = 1, INITZAN = 0");
    std::vector<std::int64_t> slips;
    Slip_Fields base = Own_Shop_Slip();
    base.set("In_CNCD", "1");
    base.set("In_KSHOHO", "1");
    for (int i = 0; i < 4; ++i) slips.push_back(Store(base, Lines(3)));
    Close_Databases();

    std::mt19937 random(20100315);
    for (int round = 0; round < 25; ++round) {
        int updated[2];
        ASSERT_EQ(pipe(updated), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(updated[0]);
            try {
                for (long n = round;; ++n) {
                    const int count = n % 2 == 0 ? 7 : 3;
                    Meisai_Array lines = Lines(count);
                    Currency total = 0;
                    for (const Meisai_Rec& m : lines) total += m.KIN;
                    Slip_Fields f = Corrected(base);
                    f.set("In_CNCD", n % 3 == 0 ? "2" : "1");
                    f.set("In_TOTAL", std::to_string(total));
                    Slip_Save_Rec.DNO = slips[static_cast<std::size_t>(n % 4)];
                    Slip_Save_Rec.URKBN = 0;
                    Slip_Save_Rec.Todoke_Mode = 2;
                    Slip_Save_Rec.Tokuisaki_Mode = 2;
                    Slip_Update(f, lines);
                    if (write(updated[1], "u", 1) != 1) _exit(3);
                }
            } catch (...) {
                _exit(2);
            }
        }
        close(updated[1]);
        char report = 0;
        const bool one_updated = read(updated[0], &report, 1) == 1;
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<>(0, 20000)(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(updated[0]);
        ASSERT_TRUE(one_updated) << "the updating process ended with status " << status;
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    EXPECT_EQ(sql("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM T_URIAGE"), "4");
    // Each slip: 3 or 7 lines numbered 1..n, and a total that is their sum.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM T_URIAGE u WHERE (SELECT COUNT(*) FROM T_URIAGES s WHERE s.DNO = u.DNO) NOT IN "
                  "(3, 7) OR (SELECT MAX(EDA) FROM T_URIAGES s WHERE s.DNO = u.DNO) <> (SELECT COUNT(*) FROM T_URIAGES "
                  "s WHERE s.DNO = u.DNO) OR TOTAL <> (SELECT SUM(KIN) FROM T_URIAGES s WHERE s.DNO = u.DNO)"),
              "0");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM M_TOKUISAKI t WHERE ZAN <> (SELECT IFNULL(SUM(TOTAL), 0) FROM T_URIAGE u "
                  "WHERE u.KSHOHO = 1 AND u.CNCD = t.TSCD)"),
              "0");
}

}  // namespace
