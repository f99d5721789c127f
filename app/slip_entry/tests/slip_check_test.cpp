// The whole-slip check: each rule's message and focus, the master modes it
// leaves for the save options, and how a failing goods line comes into view.

#include <chrono>
#include <functional>

#include "app/core/records/slip_records.h"
#include "app/core/records/system_records.h"
#include "app/slip_entry/slip_check.h"
#include "platform/db/database.h"
#include "slip_store_fixture.h"

namespace {

using namespace orvane;
using slip_store::Slip_Store;

// One broken slip per row. The change lambda edits a passing base slip (relay or own shop) or its
// goods lines, and the last three fields are the expected message, focused control and element
// index. The index is -1 for a plain field, the date part (0 year, 1 month, 2 day) for In_HTDATE,
// or the goods line for line controls.
struct Rule_Case {
    const char* what;
    bool relay;
    std::function<void(Slip_Fields&, Meisai_Array&)> change;
    const char* message;
    const char* focus;
    int index;
};

// Every money-range case expects this same text, whichever amount overflows, so the range rule is
// checked against one string.
constexpr const char* kMoney = "金額が大きすぎます。±2,147,483,647円以内にして下さい。";

// Replaces all three parts of the delivery date at once, so a date case never keeps a part from
// the base slip.
void set_date(Slip_Fields& f, const char* year, const char* month, const char* day) {
    f.set("In_HTDATE", 0, year);
    f.set("In_HTDATE", 1, month);
    f.set("In_HTDATE", 2, day);
}

// Fixes the closed-month boundary so the credit-date cases have a known month to fall in or after.
class Slip_Check_Rules : public Slip_Store {
protected:
    // The base setup runs first, so the closing date set below replaces whatever it leaves in
    // System_Rec.
    void SetUp() override {
        Slip_Store::SetUp();
        // The last closed month is February 2010.
        System_Rec.GTDATE = std::chrono::year{2010} / 2 / 1;
    }
};

TEST_F(Slip_Check_Rules, EachRuleGivesItsMessageAndFocus) {
    using F = Slip_Fields;
    using L = Meisai_Array;
    // Each case breaks one thing in a slip that otherwise passes, so the message seen is the first
    // failing rule. The tax, relay tax and relay subtotal cases focus a total field (In_TOTAL or
    // In_JTOTAL), not the field that was changed.
    const Rule_Case cases[] = {
        {"kind empty", false, [](F& f, L&) { f.set("In_DENKBN", ""); }, "売上区分は必須入力です。", "In_DENKBN", -1},
        {"kind unknown", false, [](F& f, L&) { f.set("In_DENKBN", "7"); }, "売上区分がｴﾗｰです。", "In_DENKBN", -1},
        {"no such date", false,
         [](F& f, L&) {
             // Day 31 of February with the base slip's year; the error focuses the year part,
             // index 0, not the day.
             f.set("In_HTDATE", 2, "31");
             f.set("In_HTDATE", 1, "2");
         },
         "日付がｴﾗｰです。", "In_HTDATE", 0},
        // Impossible days whose year lies beyond next year: refused as dates,
        // never rolled over into 2 March 2027 or 1 January 2100.
        {"30 February beyond next year", false, [](F& f, L&) { set_date(f, "27", "2", "30"); }, "日付がｴﾗｰです。",
         "In_HTDATE", 0},
        {"month 13 of year 99", false, [](F& f, L&) { set_date(f, "99", "13", "1"); }, "日付がｴﾗｰです。", "In_HTDATE",
         0},
        {"day 0", false, [](F& f, L&) { set_date(f, "10", "3", "0"); }, "日付がｴﾗｰです。", "In_HTDATE", 0},
        {"a real day beyond next year", false, [](F& f, L&) { set_date(f, "27", "2", "28"); },
         "年は西暦の下２桁を指定します。", "In_HTDATE", 0},
        {"a four-digit year", false, [](F& f, L&) { set_date(f, "2010", "3", "20"); }, "年は西暦の下２桁を指定します。",
         "In_HTDATE", 0},
        {"date all blank", false,
         [](F& f, L&) {
             // All three parts blank is its own rule with its own message, distinct from a date
             // that cannot exist.
             f.set("In_HTDATE", 0, "");
             f.set("In_HTDATE", 1, "");
             f.set("In_HTDATE", 2, "");
         },
         "配達日は必須です。", "In_HTDATE", 0},
        {"destination name", false, [](F& f, L&) { f.set("In_TDNAME", "  "); }, "届け先氏名は必須です。", "In_TDNAME",
         -1},
        {"orderer name", false, [](F& f, L&) { f.set("In_CNNAME", ""); }, "注文主氏名は必須です。", "In_CNNAME", -1},
        {"collection empty", false, [](F& f, L&) { f.set("In_KSHOHO", ""); }, "回収方法は必須です。", "In_KSHOHO", -1},
        {"collection unknown", false, [](F& f, L&) { f.set("In_KSHOHO", "5"); }, "回収方法がｴﾗｰです。", "In_KSHOHO",
         -1},
        {"credit in closed month", false,
         [](F& f, L&) {
             // 28 February falls in the month GTDATE marks as closed. With collection method 1
             // (credit), the check refuses it and focuses the month part, index 1.
             f.set("In_KSHOHO", "1");
             f.set("In_HTDATE", 1, "2");
             f.set("In_HTDATE", 2, "28");
         },
         "月締処理済なので指定できません。", "In_HTDATE", 1},
        {"credit billing blank", false,
         [](F& f, L&) {
             f.set("In_KSHOHO", "1");
             f.set("In_SKHOHO", "");
         },
         "請求方法は必須です。", "In_SKHOHO", -1},
        {"credit billing unknown", false,
         [](F& f, L&) {
             f.set("In_KSHOHO", "1");
             f.set("In_SKHOHO", "8");
         },
         "請求方法がｴﾗｰです。", "In_SKHOHO", -1},
        {"credit closing blank", false,
         [](F& f, L&) {
             f.set("In_KSHOHO", "1");
             f.set("In_SIME", "");
         },
         "締日は必須です。", "In_SIME", -1},
        {"credit closing unknown", false,
         [](F& f, L&) {
             f.set("In_KSHOHO", "1");
             f.set("In_SIME", "7");
         },
         "締日がｴﾗｰです。", "In_SIME", -1},
        {"goods kind empty", false, [](F& f, L&) { f.set("In_HINSHU", ""); }, "品種は必須です。", "In_HINSHU", -1},
        {"goods kind unknown", false, [](F& f, L&) { f.set("In_HINSHU", "55"); }, "品種がｴﾗｰです。", "In_HINSHU", -1},
        {"usage empty", false, [](F& f, L&) { f.set("In_YOTO", ""); }, "用途は必須です。", "In_YOTO", -1},
        {"usage unknown", false, [](F& f, L&) { f.set("In_YOTO", "55"); }, "用途がｴﾗｰです。", "In_YOTO", -1},
        {"goods name", false, [](F& f, L&) { f.set("In_HINMEI", ""); }, "品名は必須です。", "In_HINMEI", -1},
        {"total empty (0 shows empty)", false, [](F& f, L&) { f.set("In_TOTAL", ""); }, "金額がありません。",
         "In_TOTAL", -1},
        {"total beyond the money range", false, [](F& f, L&) { f.set("In_TOTAL", "104,999,999,998"); }, kMoney,
         "In_TOTAL", -1},
        {"tax beyond the money range", false, [](F& f, L&) { f.set("In_TAX", "2,147,483,648"); }, kMoney, "In_TOTAL",
         -1},
        {"unit price of line 2 beyond the money range", false,
         [](F&, L& l) {
             l.push_back(l[0]);
             l[1].TANKA = 99'999'999'999;
             l[1].KIN = 99'999'999'999;
         },
         kMoney, "In_TANKA", 1},
        {"line 1 without name", false, [](F&, L& l) { l[0].SHNAME = " "; }, "明細１行目の品名がありません。",
         "In_SHNAME", 0},
        {"unknown unit on a line without amount", false,
         [](F&, L& l) {
             // The added line has a name and unit 88 but no amount, showing the unit is checked
             // even on a line without an amount.
             l.resize(2);
             l[1].SHNAME = "x";
             l[1].TANI = "88";
         },
         "単位がｴﾗｰです。", "In_TANI", 1},
        {"line 2 amount without tax class", false,
         [](F&, L& l) {
             // The added line gets an amount of 100 but keeps its default tax class, which the
             // check reports as missing on line index 1.
             l.resize(2);
             l[1].KIN = 100;
         },
         "課税区分は必須です。", "In_KZKBN", 1},
        {"tax class unknown", false, [](F&, L& l) { l[0].KZKBN = "9"; }, "課税区分がｴﾗｰです。", "In_KZKBN", 0},
        {"relay total", true, [](F& f, L&) { f.set("In_JTOTAL", ""); }, "総額がありません。", "In_JTOTAL", -1},
        {"relay goods amount beyond the money range", true, [](F& f, L&) { f.set("In_JKIN", "99,999,999,999"); },
         kMoney, "In_JKIN", -1},
        {"relay fee beyond the money range", true, [](F& f, L&) { f.set("In_JTESU", "-2,147,483,648"); }, kMoney,
         "In_JTESU", -1},
        {"relay tax beyond the money range", true, [](F& f, L&) { f.set("In_JTAX", "3,000,000,000"); }, kMoney,
         "In_JTOTAL", -1},
        {"relay subtotal beyond the money range", true, [](F& f, L&) { f.set("In_JSHOKEI", "3,000,000,000"); }, kMoney,
         "In_JTOTAL", -1},
        {"relay postal code", true, [](F& f, L&) { f.set("In_TDZIP", ""); }, "お届け先郵便番号は必須です。", "In_TDZIP",
         -1},
        {"relay address", true, [](F& f, L&) { f.set("In_TDADDR", ""); }, "届け先住所は必須です。", "In_TDADDR", -1},
        {"relay quantity", true, [](F& f, L&) { f.set("In_JSU", ""); }, "数量は必須です。", "In_JSU", -1},
        {"relay unit empty", true, [](F& f, L&) { f.set("In_JTANI", ""); }, "単位は必須です。", "In_JTANI", -1},
        {"relay unit unknown", true, [](F& f, L&) { f.set("In_JTANI", "88"); }, "単位がｴﾗｰです。", "In_JTANI", -1},
        {"relay amount", true, [](F& f, L&) { f.set("In_JKIN", ""); }, "金額は必須です。", "In_JKIN", -1},
        {"partner not in directory", true, [](F& f, L&) { f.set("In_Youcd", "99999999"); },
         "この相手店は登録されていません。", "In_Youcd", -1},
    };
    // Each case starts from a fresh base slip and fresh lines, so no change carries over.
    // SCOPED_TRACE tags any failure with the case name.
    for (const Rule_Case& c : cases) {
        SCOPED_TRACE(c.what);
        Slip_Fields f = c.relay ? Relay_Slip() : Own_Shop_Slip();
        Meisai_Array lines = Own_Shop_Lines();
        c.change(f, lines);
        // The third argument is the top row of the goods view: 0 here, 3 in the scrolling test at
        // the end.
        const Slip_Check_Result r = Slip_Check_Run(f, lines, 0);
        EXPECT_FALSE(r.passed);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.focus, c.focus);
        EXPECT_EQ(r.focus_index, c.index);
    }
}

TEST_F(Slip_Check_Rules, CompleteSlipsAndTheBranchesTheyDoNotCheck) {
    // Own shop: no postal code, address or relay amounts needed.
    Slip_Fields own = Own_Shop_Slip();
    // The destination address is required only on relay slips, so an own-shop slip passes without
    // it.
    own.set("In_TDADDR", "");
    EXPECT_TRUE(Slip_Check_Run(own, Own_Shop_Lines(), 0).passed);
    // Relay: goods lines and the own-shop total are not looked at; an
    // empty partner code passes.
    Slip_Fields relay = Relay_Slip();
    // A relay slip passes with no own-shop total, no partner code and a single empty goods line.
    relay.set("In_TOTAL", "");
    relay.set("In_Youcd", "");
    EXPECT_TRUE(Slip_Check_Run(relay, Meisai_Array(1), 0).passed);
    // A cash slip in the closed month passes; a credit slip on the first
    // day after it passes too.
    own = Own_Shop_Slip();
    // A cash slip dated 28 February, inside the closed month, passes because the closed-month rule
    // bites only on credit slips.
    own.set("In_HTDATE", 1, "2");
    own.set("In_HTDATE", 2, "28");
    EXPECT_TRUE(Slip_Check_Run(own, Own_Shop_Lines(), 0).passed);
    // A credit slip dated 1 March passes, so the first allowed day is the one right after the
    // closed month.
    own.set("In_KSHOHO", "1");
    own.set("In_HTDATE", 1, "3");
    own.set("In_HTDATE", 2, "1");
    EXPECT_TRUE(Slip_Check_Run(own, Own_Shop_Lines(), 0).passed);
}

TEST_F(Slip_Check_Rules, MasterModesAreLeftEvenWhenALaterRuleFails) {
    {
        // The scope closes this connection before the checks read the masters. Destination 4 has
        // an empty telephone, and customer 9's address has spaces around it.
        platform::db::Database data(data_path);
        data.execute("INSERT INTO M_TODOKE (TDCD, TDNAME, TDADDR, TDTEL1) VALUES (4, '山田花子', '札幌市北区1-1', '')");
        data.execute("INSERT INTO M_TOKUISAKI (TSCD, TSNAME, TSADDR) VALUES (9, '鈴木一郎', '  東京都 ')");
    }
    struct Mode_Case {
        const char* what;
        std::function<void(Slip_Fields&)> change;
        int todoke, tokuisaki;
    };
    // Expected modes: 0 means no code, 1 matches the master, 2 differs from it, 3 has a code with
    // no master row. Tokuisaki_Mode is 4 on credit slips whose customer code is empty or not in
    // the master.
    const Mode_Case cases[] = {
        {"no codes, cash", [](Slip_Fields&) {}, 0, 0},
        {"no customer code, credit", [](Slip_Fields& f) { f.set("In_KSHOHO", "1"); }, 0, 4},
        {"equal to masters (spaces trimmed)",
         [](Slip_Fields& f) {
             f.set("In_TDCD", "4");
             f.set("In_CNCD", "9");
             // "東京都  " and the master's "  東京都 " match once both are trimmed, giving mode 1.
             f.set("In_CNADDR", "東京都  ");
         },
         1, 1},
        {"differs by case",
         [](Slip_Fields& f) {
             f.set("In_TDCD", "4");
             // A telephone of "a" against the master's empty one is enough for mode 2.
             f.set("In_TDTEL1", "a");
             f.set("In_CNCD", "9");
             f.set("In_CNADDR", "東京都x");
         },
         2, 2},
        {"codes not in masters, cash",
         [](Slip_Fields& f) {
             f.set("In_TDCD", "40");
             f.set("In_CNCD", "90");
         },
         3, 3},
        {"customer not in master, credit",
         [](Slip_Fields& f) {
             f.set("In_CNCD", "90");
             f.set("In_KSHOHO", "1");
         },
         0, 4},
    };
    for (const Mode_Case& c : cases) {
        SCOPED_TRACE(c.what);
        Slip_Fields f = Own_Shop_Slip();
        c.change(f);
        // The goods name is cleared so that the check fails only after both modes are set; the
        // modes must survive a failed check.
        f.set("In_HINMEI", "");  // fails after both modes are worked out
        // Cleared before each run, so a mode left by the previous case cannot pass for this one.
        Slip_Save_Rec_Clear();
        EXPECT_FALSE(Slip_Check_Run(f, Own_Shop_Lines(), 0).passed);
        EXPECT_EQ(Slip_Save_Rec.Todoke_Mode, c.todoke);
        EXPECT_EQ(Slip_Save_Rec.Tokuisaki_Mode, c.tokuisaki);
    }
    // The destination mode is set before the name rule stops the check.
    Slip_Fields f = Own_Shop_Slip();
    f.set("In_TDCD", "40");
    f.set("In_TDNAME", "");
    Slip_Save_Rec_Clear();
    EXPECT_EQ(Slip_Check_Run(f, Own_Shop_Lines(), 0).message, "届け先氏名は必須です。");
    // Code 40 has no master row, so mode 3 is recorded before the empty name stops the check.
    EXPECT_EQ(Slip_Save_Rec.Todoke_Mode, 3);
}

// Line_Into_View takes the failing line, the current top row and the last line. It returns the row
// on screen and a scroll target, where -1 means no scrolling.
TEST(Slip_Check_View, FailingLineComesIntoView) {
    struct Case {
        std::int64_t line;
        int top;
        std::int64_t last;
        int row, scroll_to;
    };
    const Case cases[] = {
        {2, 0, 7, 2, -1},                   // among the rows shown
        {6, 3, 9, 3, -1}, {1, 3, 9, 0, 1},  // above the view: scrolled to the line
        {6, 0, 12, 0, 6},                   // below, with a full page after it
        {8, 0, 9, 3, 5},                    // among the last four: the last page
    };
    for (const Case& c : cases) {
        const Line_View v = Line_Into_View(c.line, c.top, c.last);
        EXPECT_EQ(v.row, c.row) << c.line;
        EXPECT_EQ(v.scroll_to, c.scroll_to) << c.line;
    }
}

TEST_F(Slip_Check_Rules, FirstLineNameScrollsBackToTheTop) {
    Meisai_Array lines = Own_Shop_Lines();
    lines.resize(8);
    lines[0].SHNAME = "";
    const Slip_Check_Result r = Slip_Check_Run(Own_Shop_Slip(), lines, 3);
    EXPECT_EQ(r.message, "明細１行目の品名がありません。");
    EXPECT_EQ(r.scroll_to, 0);
}

}  // namespace
