// The check of a corrected slip on a real DATA.mdb: each rule's message,
// focus and scroll target in rule order, the rules each kind of slip runs,
// and the destination and orderer decisions against the stored slip and
// the masters.

#include <functional>

#include "app/core/records/slip_records.h"
#include "app/slip_edit/slip_ment_check.h"
#include "slip_edit_fixture.h"

namespace {

using namespace orvane;
using slip_edit_fixture::Slip_Edit;

using F = Slip_Fields;
using L = Meisai_Array;

// The fields as the correction screen names them, for a stored slip.
F correction(const F& entry) {
    // The copy keeps every entry field; only the relay amount In_JKIN and the note In_BIKO are put
    // under the names the correction screen reads as well, so the relay amount cases below change
    // In_JTANKA.
    F f = entry;
    f.set("In_JTANKA", entry.text("In_JKIN"));
    f.set("In_Biko", entry.text("In_BIKO"));
    return f;
}

// Part 0 is the year, 1 the month and 2 the day, in the short year form the stored slips use:
// "10", "2", "30" is the case named 30 February.
void date(F& f, const char* y, const char* m, const char* d) {
    f.set("In_HTDATE", 0, y);
    f.set("In_HTDATE", 1, m);
    f.set("In_HTDATE", 2, d);
}

// Makes the slip a credit sale to customer 1, with collection, billing method and closing day
// equal to that customer's master row; with this alone the slip still passes, as the
// first-open-day case shows.
void credit(F& f) {
    f.set("In_KSHOHO", "1");
    f.set("In_CNCD", "1");
    f.set("In_SKHOHO", "1");
    f.set("In_SIME", "20");
}

// what labels the trace; relay picks the stored relay slip over the own-shop one; change edits
// fields and lines before the check; focus and index name the field the check points at, index -1
// where the field has no index.
struct Rule_Case {
    const char* what;
    bool relay;
    std::function<void(F&, L&)> change;
    const char* message;  // nullptr: passes
    const char* focus;
    int index;
};

// SetUp stores one slip of each kind before any case runs, and Check points the save record at the
// one of the chosen kind, so each case is checked against a slip that is really in DATA.mdb.
class Slip_Check_Test : public Slip_Edit {
protected:
    // Runs the check on the slip as stored (kind as stored), changed by `change`.
    Slip_Check_Result Check(bool relay, const std::function<void(F&, L&)>& change, int top = 0) {
        F f = correction(relay ? Relay_Slip() : Own_Shop_Slip());
        // The relay slip was stored without lines, but gets one blank line here so a case can
        // still write l[0], as the relay-skips-own-rules case does.
        L lines = relay ? L(1) : Lines(3);
        change(f, lines);
        // The stored slip's number and kind reach the check through the save record: URKBN 1 for
        // relay, 0 for own shop.
        Slip_Save_Rec.DNO = relay ? relay_dno : own_dno;
        Slip_Save_Rec.URKBN = relay ? 1 : 0;
        // top is the first line row in view; only the scroll cases change it from 0.
        return Slip_Ment_Check_Run(f, lines, top);
    }
    void SetUp() override {
        Slip_Edit::SetUp();
        own_dno = Store(Own_Shop_Slip(), Lines(3));
        relay_dno = Store(Relay_Slip());
    }
    std::int64_t own_dno = 0, relay_dno = 0;
};

TEST_F(Slip_Check_Test, EachRuleGivesItsMessageAndFocusInOrder) {
    // Each case changes one field of a slip that otherwise passes, listed in rule order; cases
    // that break two fields check that the other kind skips them. Paired cases set edges: an own
    // total of 0 passes where blank fails, a missing tax class fails only with an amount, credit
    // dated 28 February fails against the closed February while 1 March passes, and the relay
    // amount rule gives its message at 3,000 but not 3,001.
    const Rule_Case cases[] = {
        {"own shop as stored", false, [](F&, L&) {}, nullptr, "", -1},
        {"relay as stored", true, [](F&, L&) {}, nullptr, "", -1},
        {"date blank", false, [](F& f, L&) { date(f, "", " ", ""); }, "配達日は必須です。", "In_HTDATE", 0},
        {"30 February", false, [](F& f, L&) { date(f, "10", "2", "30"); }, "日付がｴﾗｰです。", "In_HTDATE", 0},
        {"month 13", false, [](F& f, L&) { date(f, "10", "13", "1"); }, "日付がｴﾗｰです。", "In_HTDATE", 0},
        {"beyond next year", false, [](F& f, L&) { date(f, "30", "1", "1"); }, "日付がｴﾗｰです。", "In_HTDATE", 0},
        {"destination name", false, [](F& f, L&) { f.set("In_TDNAME", "  "); }, "届け先名は必須です。", "In_TDNAME",
         -1},
        {"orderer name", false, [](F& f, L&) { f.set("In_CNNAME", ""); }, "注文主名は必須です。", "In_CNNAME", -1},
        {"collection blank", false, [](F& f, L&) { f.set("In_KSHOHO", ""); }, "回収方法は必須です。", "In_KSHOHO", -1},
        {"collection unknown", false, [](F& f, L&) { f.set("In_KSHOHO", "5"); }, "回収方法がｴﾗｰです。", "In_KSHOHO",
         -1},
        {"credit in a closed month", false,
         [](F& f, L&) {
             credit(f);
             date(f, "10", "2", "28");
         },
         "月締処理済なので指定できません。", "In_HTDATE", 1},
        {"credit on the first open day", false,
         [](F& f, L&) {
             credit(f);
             date(f, "10", "3", "1");
         },
         nullptr, "", -1},
        {"cash in a closed month", false, [](F& f, L&) { date(f, "10", "2", "28"); }, nullptr, "", -1},
        {"billing blank", false,
         [](F& f, L&) {
             credit(f);
             f.set("In_SKHOHO", "");
         },
         "請求方法は必須です。", "In_SKHOHO", -1},
        {"billing unknown", false,
         [](F& f, L&) {
             credit(f);
             f.set("In_SKHOHO", "7");
         },
         "請求方法がｴﾗｰです。", "In_SKHOHO", -1},
        {"closing day blank", false,
         [](F& f, L&) {
             credit(f);
             f.set("In_SIME", " ");
         },
         "締日は必須です。", "In_SIME", -1},
        {"closing day unknown", false,
         [](F& f, L&) {
             credit(f);
             f.set("In_SIME", "3");
         },
         "締日がｴﾗｰです。", "In_SIME", -1},
        {"kind blank", false, [](F& f, L&) { f.set("In_HINSHU", ""); }, "品種は必須です。", "In_HINSHU", -1},
        {"kind unknown", false, [](F& f, L&) { f.set("In_HINSHU", "55"); }, "品種がｴﾗｰです。", "In_HINSHU", -1},
        {"usage blank", false, [](F& f, L&) { f.set("In_YOTO", ""); }, "用途は必須です。", "In_YOTO", -1},
        {"usage unknown", false, [](F& f, L&) { f.set("In_YOTO", "55"); }, "用途がｴﾗｰです。", "In_YOTO", -1},
        {"goods name", true, [](F& f, L&) { f.set("In_HINMEI", ""); }, "品名は必須です。", "In_HINMEI", -1},
        {"own total blank", false, [](F& f, L&) { f.set("In_TOTAL", " "); }, "金額の無い売上は無効です。", "In_TOTAL",
         -1},
        {"own total 0", false, [](F& f, L&) { f.set("In_TOTAL", "0"); }, nullptr, "", -1},
        {"first line without name", false, [](F&, L& l) { l[0].SHNAME = " "; }, "明細１行目の品名がありません。",
         "In_SHNAME", 0},
        {"unit unknown", false, [](F&, L& l) { l[2].TANI = "99"; }, "単位がｴﾗｰです。", "In_TANI", 2},
        {"class missing with an amount", false, [](F&, L& l) { l[1].KZKBN = ""; }, "課税区分は必須です。", "In_KZKBN",
         1},
        {"class unknown", false, [](F&, L& l) { l[1].KZKBN = "7"; }, "課税区分がｴﾗｰです。", "In_KZKBN", 1},
        {"class missing without amount", false,
         [](F&, L& l) {
             l[1].KZKBN = "";
             l[1].KIN = 0;
         },
         nullptr, "", -1},
        {"own slip skips the relay rules", false, [](F& f, L&) { f.set("In_TDZIP", ""); }, nullptr, "", -1},
        {"relay skips the own rules", true,
         [](F& f, L& l) {
             f.set("In_TOTAL", "");
             l[0].SHNAME = "";
         },
         nullptr, "", -1},
        {"relay postal code", true, [](F& f, L&) { f.set("In_TDZIP", ""); }, "届け先の郵便番号は必須です。", "In_TDZIP",
         -1},
        {"relay total", true, [](F& f, L&) { f.set("In_JTOTAL", ""); }, "総額の無い売上は無効です。", "In_JTOTAL", -1},
        {"relay address", true, [](F& f, L&) { f.set("In_TDADDR", ""); }, "届け先住所は必須です。", "In_TDADDR", -1},
        {"relay unit blank", true, [](F& f, L&) { f.set("In_JTANI", ""); }, "単位は必須です。", "In_JTANI", -1},
        {"relay unit unknown", true, [](F& f, L&) { f.set("In_JTANI", "99"); }, "単位がｴﾗｰです。", "In_JTANI", -1},
        {"relay quantity", true, [](F& f, L&) { f.set("In_JSU", ""); }, "数量は必須です。", "In_JSU", -1},
        {"relay amount blank", true, [](F& f, L&) { f.set("In_JTANKA", ""); }, "金額は必須です。", "In_JTANKA", -1},
        {"relay amount 3,000", true, [](F& f, L&) { f.set("In_JTANKA", "3,000"); }, "金額は税込みで入力します",
         "In_JTANKA", -1},
        {"relay amount 3,001", true, [](F& f, L&) { f.set("In_JTANKA", "3,001"); }, nullptr, "", -1},
        {"relay partner unknown", true, [](F& f, L&) { f.set("In_Youcd", "11111111"); },
         "この相手店は登録されていません。", "In_Youcd", -1},
        {"relay without partner", true, [](F& f, L&) { f.set("In_Youcd", " "); }, nullptr, "", -1},
        {"amount beyond the money range", false, [](F&, L& l) { l[2].KIN = 2'147'483'648; },
         "金額が大きすぎます。±2,147,483,647円以内にして下さい。", "In_TANKA", 2},
    };
    // Check builds new fields and lines each time, so no case's change carries over to the next.
    for (const Rule_Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last case sets a line amount of 2,147,483,648, one above the largest the message
        // allows, and the failure points at that row's price.
        const Slip_Check_Result r = Check(c.relay, c.change);
        EXPECT_EQ(r.passed, c.message == nullptr);
        // A passing case has no message, focus or scroll to compare.
        if (!c.message) continue;
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.focus, c.focus);
        EXPECT_EQ(r.focus_index, c.index);
        // Every failing line here lies in the first three rows with top 0, which the scroll cases
        // show are in view, so none asks for a scroll.
        EXPECT_EQ(r.scroll_to, -1);
    }
}

// A failing line out of view is scrolled to: to its own row 0 while four
// lines follow it, else so that the last five lines show.
TEST_F(Slip_Check_Test, AFailingLineComesIntoView) {
    struct Case {
        int lines, bad, top, row, scroll_to;
    };
    const Case cases[] = {{12, 6, 0, 0, 6}, {8, 6, 0, 3, 3}, {12, 2, 0, 2, -1}, {12, 1, 4, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines * 100 + c.bad);
        const Slip_Check_Result r = Check(
            false,
            [&c](F&, L& l) {
                l = Lines(c.lines);
                // Only the chosen line gets the unknown unit, so that line alone fails.
                l[static_cast<std::size_t>(c.bad)].TANI = "99";
            },
            c.top);
        EXPECT_EQ(r.focus, "In_TANI");
        EXPECT_EQ(r.focus_index, c.row);
        EXPECT_EQ(r.scroll_to, c.scroll_to);
    }
    // The first line's name is asked for with the rows back at the top.
    const Slip_Check_Result r = Check(
        false, [](F&, L& l) { l[0].SHNAME = ""; }, 3);
    EXPECT_EQ(r.scroll_to, 0);
    EXPECT_EQ(r.focus_index, 0);
}

struct Mode_Case {
    const char* what;
    std::function<void(F&)> change;
    int todoke, tokuisaki;
};

TEST_F(Slip_Check_Test, DestinationAndOrdererModesAgainstTheStoredSlip) {
    // A second destination, 8, whose texts destination_8 below copies exactly.
    sql("INSERT INTO M_TODOKE (TDCD, TDNAME, TDADDR, TDTEL1, TDTEL2, TDTEL3) VALUES (8, '佐藤', '札幌市東区8', '', '', "
        "'')");
    F stored = Own_Shop_Slip();
    stored.set("In_TDCD", "7");
    stored.set("In_CNCD", "1");
    stored.set("In_CNNAME", "旧姓一郎");  // differs from the master since
    stored.set("In_KSHOHO", "1");
    stored.set("In_SKHOHO", "1");
    stored.set("In_SIME", "20");
    // Stored with destination 7 and customer 1 but an orderer name unlike the master's, so mode 1
    // for the unchanged slip shows the comparison is with the stored slip.
    const std::int64_t dno = Store(stored, Lines(1));
    sql("UPDATE M_TODOKE SET TDNAME = '山田花子（旧）' WHERE TDCD = 7");  // the master changed since, too
    const auto destination_8 = [](F& f) {
        f.set("In_TDCD", "8");
        f.set("In_TDNAME", "佐藤");
        f.set("In_TDADDR", "札幌市東区8");
        for (const char* tel : {"In_TDTEL1", "In_TDTEL2", "In_TDTEL3"}) f.set(tel, "");
    };
    // In these cases the destination mode is 0 with the code cleared, 1 when the trimmed texts
    // equal the stored slip's or the new code's master row, 2 when a text differs, 3 for a code
    // the master lacks; the orderer mode follows the same pattern, but a credit slip whose
    // customer is missing or unknown gets 4 where a cash slip gets 3 or 0.
    const Mode_Case cases[] = {
        {"unchanged, though the masters differ", [](F&) {}, 1, 1},
        {"one phone part changed", [](F& f) { f.set("In_TDTEL2", "778"); }, 2, 1},
        {"only spaces around the texts", [](F& f) { f.set("In_TDNAME", " 山田花子 "); }, 1, 1},
        {"destination code not in the master", [](F& f) { f.set("In_TDCD", "9"); }, 3, 1},
        {"destination code cleared", [](F& f) { f.set("In_TDCD", ""); }, 0, 1},
        {"another destination as its master holds it", destination_8, 1, 1},
        {"another destination with other texts",
         [&destination_8](F& f) {
             destination_8(f);
             f.set("In_TDNAME", "佐藤様");
         },
         2, 1},
        {"credit without customer code", [](F& f) { f.set("In_CNCD", ""); }, 1, 4},
        {"credit with an unknown customer", [](F& f) { f.set("In_CNCD", "55"); }, 1, 4},
        {"cash with an unknown customer",
         [](F& f) {
             f.set("In_CNCD", "55");
             f.set("In_KSHOHO", "0");
         },
         1, 3},
        {"cash with the customer code cleared",
         [](F& f) {
             f.set("In_CNCD", "");
             f.set("In_KSHOHO", "0");
         },
         1, 0},
        {"another customer as its master holds it",
         [](F& f) {
             f.set("In_CNCD", "2");
             f.set("In_CNNAME", "現金花子");
             f.set("In_CNADDR", "札幌市北区2");
             f.set("In_KSHOHO", "0");
         },
         1, 1},
        {"same customer renamed", [](F& f) { f.set("In_CNNAME", "鈴木一郎"); }, 1, 2},
    };
    for (const Mode_Case& c : cases) {
        SCOPED_TRACE(c.what);
        F f = correction(stored);
        c.change(f);
        Slip_Save_Rec.DNO = dno;
        Slip_Save_Rec.URKBN = 0;
        // Reset before each run, so a mode left by the previous case cannot meet the expectation.
        Slip_Save_Rec.Todoke_Mode = Slip_Save_Rec.Tokuisaki_Mode = -1;
        Slip_Ment_Check_Run(f, Lines(1), 0);
        EXPECT_EQ(Slip_Save_Rec.Todoke_Mode, c.todoke);
        EXPECT_EQ(Slip_Save_Rec.Tokuisaki_Mode, c.tokuisaki);
    }

    // A slip without destination code whose name changed; a stored code
    // that is Null; a slip deleted meanwhile.
    F f = correction(Own_Shop_Slip());
    // SetUp stored this own-shop slip without a destination code, so a changed name with no code
    // gives mode 2.
    Slip_Save_Rec.DNO = own_dno;
    f.set("In_TDNAME", "別人");
    Slip_Ment_Check_Run(f, Lines(1), 0);
    EXPECT_EQ(Slip_Save_Rec.Todoke_Mode, 2);
    // With both stored codes Null, the unchanged texts still give mode 2 for each.
    sql("UPDATE T_URIAGE SET TDCD = NULL, CNCD = NULL WHERE DNO = " + std::to_string(own_dno));
    Slip_Ment_Check_Run(correction(Own_Shop_Slip()), Lines(1), 0);
    EXPECT_EQ(Slip_Save_Rec.Todoke_Mode, 2);
    EXPECT_EQ(Slip_Save_Rec.Tokuisaki_Mode, 2);
    // 999 names no stored slip, and both modes come out 2.
    Slip_Save_Rec.DNO = 999;
    Slip_Ment_Check_Run(correction(Own_Shop_Slip()), Lines(1), 0);
    EXPECT_EQ(Slip_Save_Rec.Todoke_Mode, 2);
    EXPECT_EQ(Slip_Save_Rec.Tokuisaki_Mode, 2);

    // The modes are left even when a later rule fails.
    Slip_Save_Rec.DNO = dno;
    f = correction(stored);
    f.set("In_TDCD", "9");
    f.set("In_HINMEI", "");
    // The cleared goods name fails a rule after the destination one, yet code 9 has already set
    // mode 3.
    EXPECT_FALSE(Slip_Ment_Check_Run(f, Lines(1), 0).passed);
    EXPECT_EQ(Slip_Save_Rec.Todoke_Mode, 3);
}

}  // namespace
