// The receivables screen offscreen: opened from the menu on the last closed
// month, the month box with the archived months, rows with their names,
// colours and six totals, the search fields, the cancel rule, the close and
// cancel panels running the real close and cancel (read back with sqlite3),
// a failed close reported with nothing changed, a close under another
// terminal's lock waited for once with its reload, the export read back with
// openpyxl, the print command and the customer detail pick.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <tuple>

#include "app/core/data/database_paths.h"
#include "app/core/program/header.h"
#include "app/core/program/startup.h"
#include "app/core/records/customer_records.h"
#include "app/core/records/system_records.h"
#include "app/core/screens/main_frame.h"
#include "app/masters/b_tokuisaki_ment.h"
#include "app/masters/masters_menu.h"
#include "app/masters/tests/screen_helpers.h"
#include "app/masters/tokuisaki_initzan_lock.h"
#include "app/masters/tokuisaki_ment_open.h"
#include "app/receivables/b_urikake_list.h"
#include "app/receivables/receivables_menu.h"
#include "app/receivables/tests/screen_fixture.h"
#include "app/receivables/urikake_close.h"
#include "platform/db/busy_wait.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/grid_model.h"
#include "testsupport/database_lock.h"
#include "testsupport/shop/other_terminal.h"

using namespace orvane;
using namespace masters_test::screen;
namespace fs = std::filesystem;

namespace {

class BUrikakeList : public receivables_test::Screens {
protected:
    void SetUp() override {
        Screens::SetUp();
        data(R"(
UPDATE M_SYSTEM SET INSTALL_DATE = '2009-06-10';
UPDATE M_TOKUISAKI SET INITZANFLG = '200907';
INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, NYUKIN, URIAGE, TAX, TOZAN, MISEIKYU) VALUES
  (1, '2009-12-01', 30000, 10000, 5000, 370, 25000, 5000),
  (2, '2009-12-01', 3000, 3000, 0, 0, 0, 0),
  (4, '2009-12-01', -300, 0, 0, 0, -300, 0);
INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, HTDATE, TOTAL, TAX) VALUES (1, 1, 1, '2010-01-05', 2000, 100);
INSERT INTO T_NYUKIN (TSCD, NYDATE, KIN, NEBIKI) VALUES (1, '2010-01-10', 20000, 0);)");
        old(R"(
INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, NYUKIN, URIAGE, TAX, TOZAN, MISEIKYU) VALUES
  (1, '2009-11-01', 20000, 0, 10000, 740, 30000, 0), (2, '2009-11-01', 3000, 0, 0, 0, 3000, 0),
  (1, '2009-10-01', 20000, 0, 0, 0, 20000, 0), (1, '2010-01-01', 1, 1, 1, 1, 1, 1);)");
        System_Rec.INSTALL_DATE = Date{std::chrono::year(2009), std::chrono::June, std::chrono::day(10)};
        Receivables_Menu_Install();
    }

    B_Urikake_List* open_screen() {
        B_Urikake_List_Show();
        auto* screen = loaded();
        EXPECT_NE(screen, nullptr);
        EXPECT_TRUE(sim::wait_active(screen));
        return screen;
    }
    static B_Urikake_List* loaded() { return dynamic_cast<B_Urikake_List*>(pf::Screen::find_screen("B_Urikake_List")); }
    static std::vector<std::string> months(B_Urikake_List* s) {
        std::vector<std::string> out;
        auto* box = s->control_as<QComboBox>("In_Gtdate");
        for (int i = 0; i < box->count(); ++i) out.push_back(box->itemText(i).toStdString());
        return out;
    }
    static std::string totals(B_Urikake_List* s) {
        std::string out;
        for (const char* t : {"T_ZENZAN", "T_NYUKIN", "T_URIAGE", "T_TAX", "T_TOZAN", "T_MISEIKYU"})
            out += (out.empty() ? "" : " ") + s->control_as<QLabel>(t)->text().toStdString();
        return out;
    }
    static void choose_month(B_Urikake_List* s, int item) {
        auto* box = s->control_as<QComboBox>("In_Gtdate");
        box->setCurrentIndex(item);
        emit box->activated(item);
        settle();
    }
};

TEST_F(BUrikakeList, MenuEntrySixShowsTheLastClosedMonthWithTotalsAndColours) {
    ASSERT_EQ(Main(), std::nullopt);
    ASSERT_TRUE(sim::wait_active(Main_Frame::Loaded()));
    sim::mouse_click(Header::Loaded()->Menu_Button(6));
    settle();
    B_Urikake_List* s = loaded();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->is_mdi_child());
    EXPECT_TRUE(sim::wait_until([] { return Main_Frame::Loaded()->windowTitle() == " 月末処理"; }));
    // The last closed month, then the archived months newest first, each
    // once; a month left behind after the last closed one is not offered.
    EXPECT_EQ(months(s), (std::vector<std::string>{"2009年 12月分", "2009年 11月分", "2009年 10月分"}));
    EXPECT_EQ(column(s->vaSpread1(), 1), (std::vector<std::string>{"1", "2", "4"}));
    EXPECT_EQ(column(s->vaSpread1(), 2), (std::vector<std::string>{"山田花店", "鈴木商店", "100%ﾌﾗﾜｰ"}));
    EXPECT_EQ(column(s->vaSpread1(), 7), (std::vector<std::string>{"25,000", "0", "-300"}));
    EXPECT_EQ(s->Data1()->Caption(), "3件");
    EXPECT_EQ(totals(s), "32,700 13,000 5,000 370 24,700 5,000");
    // White with business, blue when settled, yellow when only carried.
    pf::GridModel* rows = s->vaSpread1()->grid_model();
    EXPECT_EQ(rows->back_color(2, 1), 0x00FFFFFFu);
    EXPECT_EQ(rows->back_color(2, 2), 0x00FFF2DEu);
    EXPECT_EQ(rows->back_color(2, 3), 0x00C0FFFFu);
    EXPECT_EQ(rows->back_color(1, 3), 0x00DFECFFu);
    EXPECT_TRUE(s->control("B2")->isEnabled());
    EXPECT_EQ(s->control_as<QLabel>("Label3(1)")->text().toStdString(),
              "※ 黄色は繰越のみ、青は残高が無くなった得意先です。");
}

TEST_F(BUrikakeList, AnArchivedMonthAndTheSearchFieldsNarrowRowsAndTotalsAlike) {
    B_Urikake_List* s = open_screen();
    QSignalSpy queries(s->Data1(), &pf::GridDataControl::Refreshed);
    focus(s->control("In_Name"));
    type("花");
    focus(s->control("In_Tscd"));
    ASSERT_TRUE(sim::wait_until([&] { return queries.count() == 1; }));
    EXPECT_EQ(column(s->vaSpread1(), 1), (std::vector<std::string>{"1"}));
    EXPECT_EQ(totals(s), "30,000 10,000 5,000 370 25,000 5,000");
    focus(s->control("In_Name"));
    focus(s->control("In_Tscd"));
    EXPECT_EQ(queries.count(), 1) << "leaving an unchanged field searches nothing";

    choose_month(s, 1);  // November, from the archive, the condition kept
    EXPECT_EQ(column(s->vaSpread1(), 7), (std::vector<std::string>{"30,000"}));
    EXPECT_EQ(totals(s), "20,000 0 10,000 740 30,000 0");
    EXPECT_EQ(s->vaSpread1()->GetText(2, 1), "山田花店") << "names from the live file";

    struct Case {
        const char* code;
        const char* name;
        std::vector<std::string> codes;
    };
    const Case cases[] = {{"", "", {"1", "2"}}, {"2", "", {"2"}},        {"", "%", {}},
                          {"", "鈴木", {"2"}},  {"", "   ", {"1", "2"}}, {"", "鈴木 ", {}}};
    for (const Case& c : cases) {
        s->control_as<pf::BoxControl>("In_Tscd")->Set_Text(c.code);
        s->control_as<pf::BoxControl>("In_Name")->Set_Text(c.name);
        s->B_Urikake_List_Refresh();
        EXPECT_EQ(column(s->vaSpread1(), 1), c.codes) << "'" << c.code << "' '" << c.name << "'";
    }
    s->control_as<pf::BoxControl>("In_Name")->Set_Text("%");
    choose_month(s, 0);
    s->B_Urikake_List_Refresh();
    EXPECT_EQ(column(s->vaSpread1(), 1), (std::vector<std::string>{"4"})) << "a typed % is a percent sign";

    sim::mouse_click(s->control("B4"));
    settle();
    EXPECT_EQ(s->control_as<pf::BoxControl>("In_Name")->Text(), "");
    EXPECT_EQ(column(s->vaSpread1(), 1), (std::vector<std::string>{"1", "2", "4"}));
    EXPECT_EQ(s->control_as<QComboBox>("In_Gtdate")->currentIndex(), 0);
}

TEST_F(BUrikakeList, TheCancelIsOfferedFromTheMonthOfInstallationOn) {
    struct Case {
        const char* install;
        const char* closed;
        bool offered;
    } cases[] = {
        {"2013-07-10", "2013-06-01", false},
        {"2013-07-10", "2013-07-01", true},
        {"2013-07-10", "2013-09-01", true},
        {"2009-06-10", "2009-05-01", false},
    };
    for (const Case& c : cases) {
        System_Rec.INSTALL_DATE = *Date_From_Db_Text(c.install);
        set_closed_month(c.closed);
        B_Urikake_List* s = open_screen();
        EXPECT_EQ(s->control("B2")->isEnabled(), c.offered) << c.install << " " << c.closed;
        s->unload();
        settle();
    }
}

TEST_F(BUrikakeList, ThePanelsHoldEveryOtherCommandAndTheCloseAndCancelReloadTheScreen) {
    B_Urikake_List* s = open_screen();
    sim::mouse_click(s->control("B1"));
    settle();
    EXPECT_TRUE(s->control("Frame1")->isVisible());
    EXPECT_EQ(s->control_as<QLabel>("L_SIME")->text().toStdString(), "締対象月 10年 1月分");
    for (const char* off : {"B1", "B2", "B3", "B4", "B5", "In_Tscd", "In_Name", "In_Gtdate", "vaSpread1"})
        EXPECT_FALSE(s->control(off)->isEnabled()) << off;
    sim::mouse_click(s->control("P2"));
    settle();
    EXPECT_FALSE(s->control("Frame1")->isVisible());
    EXPECT_TRUE(s->control("B2")->isEnabled() && s->control("B5")->isEnabled());

    sim::mouse_click(s->control("B1"));
    sim::mouse_click(s->control("P1"));
    settle();
    B_Urikake_List* after = loaded();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, s) << "loaded anew";
    EXPECT_EQ(months(after).front(), "2010年 1月分");
    EXPECT_EQ(data("SELECT GTDATE FROM M_SYSTEM;"), "2010-01-01");
    EXPECT_EQ(column(after->vaSpread1(), 7), (std::vector<std::string>{"7,000", "-300"}))
        << "January: 25,000 - 20,000 + 2,000 for customer 1; customer 2 had nothing left";
    EXPECT_EQ(old("SELECT COUNT(*) FROM T_URIKAKE WHERE GTDATE = '2009-12-01';"), "3");

    sim::mouse_click(after->control("B2"));
    EXPECT_TRUE(after->control("Frame2")->isVisible());
    sim::mouse_click(after->control("P3"));
    settle();
    B_Urikake_List* back = loaded();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(months(back).front(), "2009年 12月分");
    EXPECT_EQ(data("SELECT GTDATE FROM M_SYSTEM;"), "2009-12-01");
    EXPECT_EQ(column(back->vaSpread1(), 1), (std::vector<std::string>{"1", "2", "4"}));
}

TEST_F(BUrikakeList, AFailedCloseIsReportedAndChangesNothing) {
    data("CREATE TRIGGER fail_close BEFORE UPDATE OF GTDATE ON M_SYSTEM BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    B_Urikake_List* s = open_screen();
    pf::DialogScript script;
    script.answer(pf::MsgResult::Ok);
    sim::mouse_click(s->control("B1"));
    sim::mouse_click(s->control("P1"));
    settle();
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_NE(script.shown()[0].text.find("月締め処理ができませんでした。"), std::string::npos)
        << script.shown()[0].text;
    EXPECT_EQ(data("SELECT GTDATE FROM M_SYSTEM;"), "2009-12-01");
    EXPECT_EQ(data("SELECT COUNT(*) FROM T_URIKAKE WHERE GTDATE = '2009-12-01';"), "3");
    ASSERT_NE(loaded(), nullptr);
    EXPECT_EQ(months(loaded()).front(), "2009年 12月分");
}

// The close and its cancel each take one wait for another terminal's lock,
// the screen's reload after the message included, and tell it once.
TEST_F(BUrikakeList, ACloseUnderAnotherTerminalsLockWaitsOncePerClick) {
    B_Urikake_List* s = open_screen();
    testsupport::HeldDatabaseLock other_terminal(data_mdb(), testsupport::HeldDatabaseLock::Kind::Exclusive);
    for (const auto& [open, run] : {std::pair{"B1", "P1"}, std::pair{"B2", "P3"}}) {
        SCOPED_TRACE(run);
        pf::DialogScript script;
        script.answer(pf::MsgResult::Ok);
        const std::uint64_t before = platform::db::busy_waits_given_up();
        sim::mouse_click(s->control(open));
        sim::mouse_click(s->control(run));
        settle();
        EXPECT_EQ(platform::db::busy_waits_given_up() - before, 1u);
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_NE(script.shown()[0].text.find("他の端末がデータを使用中です。"), std::string::npos)
            << script.shown()[0].text;
        s = loaded();
        ASSERT_NE(s, nullptr);
    }
    other_terminal.release();
    EXPECT_EQ(data("SELECT GTDATE FROM M_SYSTEM;"), "2009-12-01");
}

// A close failed on another terminal's lock changed nothing: the clerk is
// told, naming the file that is locked, and the rows stay shown while the
// lock is still there (before, the screen was read again under the lock
// and showed no rows without a word, and a lock on OldDATA.mdb was told
// as DATA.mdb's, a reader's on OldDATA.mdb, which keeps the commit out,
// until lately).
TEST_F(BUrikakeList, AfterACloseFailedOnAnotherTerminalsLockTheRowsStayAndTheLockedFileIsNamed) {
    using Kind = testsupport::HeldDatabaseLock::Kind;
    const std::tuple<fs::path, Kind, const char*> locks[] = {{data_mdb(), Kind::Exclusive, "（DATA.mdb）"},
                                                             {old_mdb(), Kind::Write, "（OldDATA.mdb）"},
                                                             {old_mdb(), Kind::Read, "（OldDATA.mdb）"},
                                                             {data_mdb(), Kind::Read, "（DATA.mdb）"}};
    B_Urikake_List* s = open_screen();
    const B_Urikake_List* const shown = s;
    for (const auto& [file, kind, named] : locks) {
        SCOPED_TRACE(named);
        testsupport::HeldDatabaseLock other_terminal(file, kind);
        pf::DialogScript script;
        script.answer(pf::MsgResult::Ok);
        sim::mouse_click(s->control("B1"));
        sim::mouse_click(s->control("P1"));
        settle();
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_NE(script.shown()[0].text.find(std::string("他の端末がデータを使用中です。") + named), std::string::npos)
            << script.shown()[0].text;
        s = loaded();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s, shown) << "the screen is not read again";
        EXPECT_EQ(column(s->vaSpread1(), 1), (std::vector<std::string>{"1", "2", "4"}));
        EXPECT_EQ(totals(s), "32,700 13,000 5,000 370 24,700 5,000");
        EXPECT_FALSE(s->control("Frame1")->isVisible());
        EXPECT_TRUE(s->control("B1")->isEnabled());
    }
    EXPECT_EQ(data("SELECT GTDATE FROM M_SYSTEM;"), "2009-12-01");
}

// The screen opened while another terminal holds a file tells why it shows
// no rows, or no earlier months, instead of showing them empty.
TEST_F(BUrikakeList, WhatCannotBeReadUnderAnotherTerminalsLockIsTold) {
    ASSERT_EQ(Main(), std::nullopt);
    ASSERT_TRUE(sim::wait_active(Main_Frame::Loaded()));
    struct Case {
        fs::path file;
        const char* told;
        std::size_t rows, months;
    };
    const Case cases[] = {
        {data_mdb(), "残高の一覧を読めませんでした。他の端末がデータを使用中です。（DATA.mdb）", 0, 3},
        {old_mdb(), "過去の月を読めませんでした。他の端末がデータを使用中です。（OldDATA.mdb）", 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        sim::mouse_click(Header::Loaded()->Menu_Button(5));  // another screen first
        settle();
        testsupport::HeldDatabaseLock other_terminal(c.file, testsupport::HeldDatabaseLock::Kind::Exclusive);
        pf::DialogScript script;
        script.answer(pf::MsgResult::Ok);
        sim::mouse_click(Header::Loaded()->Menu_Button(6));
        settle();
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_NE(script.shown()[0].text.find(c.told), std::string::npos) << script.shown()[0].text;
        B_Urikake_List* s = loaded();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(column(s->vaSpread1(), 1).size(), c.rows);
        EXPECT_EQ(months(s).size(), c.months);
    }
}

// The other terminal (a forked process with its own Temp.Mdb) closes the
// month, or cancels the close, while this terminal's panel for the same
// is open: this terminal's run is refused and told, the month is closed or
// cancelled once, and the screen comes back on the month as now stored.
TEST_F(BUrikakeList, AMonthClosedOrCancelledOnTheOtherTerminalWhileThePanelIsOpenIsNotDoneTwice) {
    struct Case {
        const char* open;
        const char* run;
        std::string (*other)();
        const char* stored;
        const char* shown;
        const char* rows;  // month|rows in DATA.mdb, December's rows in the archive
    };
    const Case cases[] = {
        {"B1", "P1", &Urikake_Close, "2010-01-01", "2010年 1月分", "2010-01-01|2\n3"},
        {"B2", "P3", &Urikake_Cancel, "2009-12-01", "2009年 12月分", "2009-12-01|3\n0"},
    };
    B_Urikake_List* s = open_screen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run);
        sim::mouse_click(s->control(c.open));
        const int other = testsupport::other_terminal_run(pf / "other", [&c] {
            if (!c.other().empty()) throw std::runtime_error("not done");
        });
        EXPECT_EQ(other, 0);
        pf::DialogScript script;
        script.answer(pf::MsgResult::Ok);
        sim::mouse_click(s->control(c.run));
        settle();
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].text,
                  "月締めの状態は、画面に表示した後に他の端末で変更されました。\n"
                  "実行していません。画面を開き直して確かめてから実行してください。");
        EXPECT_EQ(data("SELECT GTDATE FROM M_SYSTEM;"), c.stored);
        EXPECT_EQ(data("SELECT GTDATE, COUNT(*) FROM T_URIKAKE GROUP BY GTDATE;") + "\n" +
                      old("SELECT COUNT(*) FROM T_URIKAKE WHERE GTDATE = '2009-12-01';"),
                  c.rows);
        s = loaded();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(months(s).front(), c.shown);
    }
}

// The customer's detail screen is open while the other terminal closes the
// month, which takes the customer's opening balance over and notes it on
// the customer's row. A save that changes only the telephone is stored,
// the note kept; one that also changes the opening balance is refused with
// what became of it, nothing written. In between, the close is cancelled
// here, and the opening balance is open again.
TEST_F(BUrikakeList, ASaveAfterAnotherTerminalsCloseTookTheOpeningBalanceOverIsRefusedOnlyForThatBalance) {
    data(
        "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, SKHOHO, SIME, InitZan, ZAN, INITZANFLG, TSTEL1, TSTEL2, "
        "TSTEL3) VALUES (9, '新しい客', 1, 1, 99, 5000, 5000, '', '03', '1111', '2222');");
    Masters_Menu_Install();
    struct Case {
        const char* what;
        const char* initzan;  // typed on the screen; the telephone's last part becomes 9999 too
        std::string told;
        const char* stored;  // InitZan, the telephone, the note
    };
    const Case cases[] = {
        {"the telephone", "5,000", "", "5000|03-1111-9999|201001"},
        {"the opening balance too", "9000", Initzan_Taken_Over_Message, "5000|03-1111-2222|201001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data("UPDATE M_TOKUISAKI SET TSTEL3 = '2222' WHERE TSCD = 9;");
        Tokuisaki_Ment_Open(9, 1);
        auto* screen = dynamic_cast<B_Tokuisaki_Ment*>(pf::Screen::find_screen("B_Tokuisaki_Ment"));
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(sim::wait_active(screen));
        ASSERT_TRUE(screen->control("In_Initzan")->isEnabled()) << "no close has taken it over yet";
        screen->control_as<pf::BoxControl>("In_TSTEL3")->Set_Text("9999");
        screen->control_as<pf::BoxControl>("In_Initzan")->Set_Text(c.initzan);

        pf::DialogScript script;
        std::string told;
        answer_after(script, [this] {
            EXPECT_EQ(0, testsupport::other_terminal_run(pf / "other", [] {
                          if (!Urikake_Close().empty()) throw std::runtime_error("not closed");
                      }));
        });
        if (!c.told.empty()) balloon(script, &told);
        sim::mouse_click(screen->control("B1"));
        settle();
        EXPECT_EQ(script.unanswered(), 0u);
        std::erase(told, '\n');
        std::string expected = c.told;
        std::erase(expected, '\n');
        EXPECT_EQ(told, expected);
        EXPECT_EQ(data("SELECT InitZan, TSTEL1 || '-' || TSTEL2 || '-' || TSTEL3, INITZANFLG FROM M_TOKUISAKI "
                       "WHERE TSCD = 9;"),
                  c.stored);
        if (auto* stays = pf::Screen::find_screen("B_Tokuisaki_Ment")) {
            EXPECT_FALSE(c.told.empty()) << "a stored save closes the screen";
            stays->unload();
            settle();
        }
        // The close taken back: 9's opening balance is open once more.
        set_closed_month("2010-01-01");
        ASSERT_EQ(Urikake_Cancel(), "");
        EXPECT_EQ(data("SELECT quote(INITZANFLG) FROM M_TOKUISAKI WHERE TSCD = 9;"), "' '");
    }
}

TEST_F(BUrikakeList, ExportPrintAndTheCustomerDetail) {
    const fs::path recorder = pf / "opener.sh";
    testsupport::write_file(recorder, "#!/bin/sh\nexit 0\n");
    fs::permissions(recorder, fs::perms::owner_all);
    testsupport::ScopedEnv opener("ORVANE_FILE_OPENER", recorder.string());
    B_Urikake_List* s = open_screen();

    pf::DialogScript script;
    std::string question;
    answer(script, 0, &question);
    sim::mouse_click(s->control("B5"));
    EXPECT_EQ(question, "EXCELﾌｧｲﾙを出力します。");
    const fs::path book = fs::path(Temp_Folder) / "残高一覧.xlsx";
    ASSERT_TRUE(fs::exists(book));
    const auto read = testsupport::run_python(
        "import sys, openpyxl\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "ws = wb.worksheets[0]\n"
        "print(wb.sheetnames[0], ws.max_row, ws.max_column)\n"
        "for row in ws.iter_rows(values_only=True): print(*row)\n",
        {book.string()});
    EXPECT_EQ(read.out,
              "残高一覧 4 8\n"
              "コード 得意先名 前月末残高 当月入金額 当月売上額 (内消費税) 当月末残高 未請求額\n"
              "1 山田花店 30000 10000 5000 370 25000 5000\n"
              "2 鈴木商店 3000 3000 0 0 0 0\n"
              "4 100%ﾌﾗﾜｰ -300 0 0 0 -300 0\n");

    std::string message;
    balloon(script, &message);
    sim::mouse_click(s->control("B3"));
    // The balance list print (printed for real in list_prints_test) is
    // reached; this program folder has no forms.
    EXPECT_EQ(message, "ﾌｫｰﾑﾌｧｲﾙが見つかりません。(売掛残高一覧表.FVF)");

    // The detail screen of the picked customer, view-only, with its ledger.
    std::vector<std::string> opened;
    Set_Tokuisaki_Ment_Show([&] {
        opened.push_back(std::to_string(Tokuisaki_Rec.TSCD) + " mode " + std::to_string(Tokuisaki_Rec.Edit_Mode));
    });
    emit s->vaSpread1()->RowPick(2, 0);
    emit s->vaSpread1()->RowPick(2, 1);
    settle();
    EXPECT_EQ(opened, (std::vector<std::string>{"1 mode 0"}));
    EXPECT_EQ(
        temp("SELECT group_concat(Meisai, ' ') FROM (SELECT Meisai FROM W_MOTOCHO ORDER BY HIDUKE, RKBN, NO, Id);"),
        "[請求] [自]  [入金]");
}

// Totals of twelve digits stand whole under their columns, each apart from
// its neighbour, whatever their sign.
TEST_F(BUrikakeList, TheTotalsRowShowsTwelveDigitTotalsWhole) {
    data(
        "DELETE FROM T_URIKAKE; INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, NYUKIN, URIAGE, TAX, TOZAN, MISEIKYU) "
        "VALUES (1, '2009-12-01', -999999999999, 999999999999, -999999999999, 999999999999, -999999999999, "
        "999999999999);");
    B_Urikake_List* s = open_screen();
    settle();
    EXPECT_EQ(totals(s),
              "-999,999,999,999 999,999,999,999 -999,999,999,999 999,999,999,999 -999,999,999,999 "
              "999,999,999,999");
    for (const char* t : {"T_ZENZAN", "T_NYUKIN", "T_URIAGE", "T_TAX", "T_TOZAN", "T_MISEIKYU"})
        EXPECT_TRUE(label_shown_whole(s->control_as<QLabel>(t))) << t;
    const fs::path shots = fs::path(ORVANE_BIN_DIR).parent_path() / "test-output";
    fs::create_directories(shots);
    EXPECT_TRUE(s->grab().save(QString::fromStdString((shots / "B_Urikake_List_totals.png").string())));
}

}  // namespace
