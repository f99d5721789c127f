// Opening a slip that the slip entry stored: the correction screen's fields
// against the stored columns, the goods lines and their rows, the relay
// detail, the terms set off by the collection method in the middle of the
// load, and which slip an opening shows.

#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>
#include <vector>

#include "app/core/records/slip_records.h"
#include "app/masters/tests/screen_helpers.h"
#include "app/slip_edit/slip_ment.h"
#include "app/slip_edit/slip_update.h"
#include "platform/forms/control_text.h"
#include "platform/forms/dialog_script.h"
#include "slip_edit_fixture.h"

namespace {

using namespace orvane;
using slip_edit_fixture::Slip_Edit;

struct Field {
    const char* name;
    int index;
    const char* text;
};

using Slip_Load_Test = Slip_Edit;

TEST_F(Slip_Load_Test, OwnShopSlipFillsEveryFieldAndAllItsLines) {
    // Stores a shop slip with seven goods lines through the fixture and opens it on the correction
    // screen; each check below reads the controls as the load left them.
    const std::int64_t dno = Store(Own_Shop_Slip(), Lines(7));
    ASSERT_NE(Open(dno), nullptr);
    // Each entry names a control, the element of a control array (-1 for a single control), and
    // the text expected: the delivery date splits into year 10, month 3 and day 20, the entry date
    // shows as yy/mm/dd, and amounts carry thousands commas.
    const Field fields[] = {
        {"L_DNO", -1, "110030001"},
        {"In_HTDATE", 0, "10"},
        {"In_HTDATE", 1, "3"},
        {"In_HTDATE", 2, "20"},
        {"In_HTTIME", -1, "午前中"},
        {"In_TDCD", -1, ""},
        {"In_TDTEL1", -1, "011"},
        {"In_TDTEL2", -1, "777"},
        {"In_TDTEL3", -1, "7777"},
        {"In_TDZIP", -1, "060-0007"},
        {"In_TDADDR", -1, "札幌市北区7"},
        {"In_TDNAME", -1, "山田花子"},
        {"In_TDBIKO", -1, "裏口"},
        {"In_CNCD", -1, ""},
        {"In_CNNAME", -1, "通りすがり"},
        {"In_KSHOHO", -1, "0"},
        {"L_KSHOHO", -1, "現金"},
        // The shop's terms, put there by the collection method's change.
        {"In_SKHOHO", -1, "0"},
        {"L_SKHOHO", -1, "繰越請求"},
        {"In_KZHOHO", -1, "0"},
        {"L_KZHOHO", -1, "伝票単位"},
        {"In_SIME", -1, "0"},
        {"L_SIME", -1, "なし"},
        {"In_HINSHU", -1, "2"},
        {"L_HINSHU", -1, "花束"},
        {"In_YOTO", -1, "1"},
        {"L_YOTO", -1, "お誕生日"},
        {"In_HINMEI", -1, "お誕生日花束"},
        {"In_ONO", -1, "A-1"},
        {"In_FDBUN", -1, "おめでとう"},
        {"In_TOKI", 0, "特記1"},
        {"In_TOKI", 1, ""},
        {"L_JCDATE", -1, "10/03/15"},
        {"L_SSDATE", -1, ""},
        {"L_KSDATE", -1, ""},
        {"In_Biko", -1, "急ぎ"},
        {"In_SHOKEI", -1, "1,500"},
        {"In_TAX", -1, "75"},
        {"In_TOTAL", -1, "1,575"},
        {"In_SHCD", 0, "12"},
        {"In_SHNAME", 0, "品1"},
        {"In_SU", 0, "1"},
        {"In_TANI", 0, "2"},
        {"L_TANI", 0, "束"},
        {"In_TANKA", 0, "100"},
        {"In_KIN", 0, "100"},
        {"In_KZKBN", 0, "2"},
        {"L_KZKBN", 0, "外税"},
        {"In_SHNAME", 4, "品5"},
        {"In_KIN", 4, "500"},
        {"L_Seq", 4, "5"},
        {"In_JTANKA", -1, ""},
        {"In_JSU", -1, ""},
    };
    // The message names the control and element, so a failing entry in the long table can be found
    // at once.
    for (const Field& f : fields) EXPECT_EQ(text(f.name, f.index), f.text) << f.name << "(" << f.index << ")";

    const Meisai_Array& lines = screen()->Meisai_Lines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[6].SHNAME, "品7");
    EXPECT_EQ(lines[6].KIN, 700);
    EXPECT_EQ(lines[0].SHCD, "12");
    EXPECT_EQ(lines[0].TANINM, "束");
    EXPECT_EQ(lines[0].KZKBNNM, "外税");
    auto* scroll = qobject_cast<QScrollBar*>(control("VScroll"));
    // Seven lines with five rows give a scroll range of 7 - 5 = 2, starting at the top.
    EXPECT_EQ(scroll->maximum(), 2);
    EXPECT_EQ(scroll->value(), 0);

    // A shop slip shows the goods panel and hides the relay panel, the group number and the
    // customer terms; the relay test below finds B4 and B5 enabled, here both stay off.
    for (const char* shown : {"P_Meisai", "In_Biko", "In_KSHOHO"}) EXPECT_TRUE(visible(shown)) << shown;
    for (const char* hidden : {"J_Meisai", "In_JBiko", "In_UCHINO", "L_UCHINO", "In_SKHOHO", "C_SKHOHO", "In_SIME",
                               "L_SIME", "In_KZHOHO", "In_SSchk"})
        EXPECT_FALSE(visible(hidden)) << hidden;
    EXPECT_FALSE(control("B4")->isEnabled());
    EXPECT_FALSE(control("B5")->isEnabled());
}

TEST_F(Slip_Load_Test, ScrollMaximumFollowsTheNumberOfLines) {
    // Each pair is a line count and the scroll maximum it gives, which works out as max(0, count -
    // 5): 5 lines fit the rows (0), 6 need one step (1), 12 need seven.
    const std::pair<int, int> cases[] = {{0, 0}, {5, 0}, {6, 1}, {12, 7}};
    for (const auto& [count, maximum] : cases) {
        SCOPED_TRACE(count);
        const std::int64_t dno = Store(Own_Shop_Slip(), Lines(count));
        ASSERT_NE(Open(dno), nullptr);
        EXPECT_EQ(qobject_cast<QScrollBar*>(control("VScroll"))->maximum(), maximum);
        // A slip stored without lines still loads one blank line, so the count is never below 1.
        EXPECT_EQ(screen()->Meisai_Lines().size(), static_cast<std::size_t>(std::max(count, 1)));
        // Row 0 and row 4 show the first and fifth lines only when the slip has that many;
        // otherwise those rows are empty.
        EXPECT_EQ(text("In_SHNAME", 0), count > 0 ? "品1" : "");
        EXPECT_EQ(text("In_SHNAME", 4), count > 4 ? "品5" : "");
    }
}

// Zeros show by each column's rule: codes and amounts of lines empty, the
// slip's totals as the digit 0, kinds and usages as 0.
TEST_F(Slip_Load_Test, ZerosShowByEachColumnsRule) {
    // The slip's totals and its kind are set to zero, and so are the single line's quantity, unit
    // price and amount.
    Slip_Fields f = Own_Shop_Slip();
    f.set("In_HINSHU", "0");
    f.set("In_SHOKEI", "0");
    f.set("In_TAX", "0");
    f.set("In_TOTAL", "0");
    Meisai_Array lines = Lines(1);
    lines[0].TANKA = lines[0].KIN = 0;
    lines[0].SU = 0;
    const std::int64_t dno = Store(f, lines);
    ASSERT_NE(Open(dno), nullptr);
    for (const Field& field :
         {Field{"In_TANKA", 0, ""}, Field{"In_KIN", 0, ""}, Field{"In_SU", 0, ""}, Field{"In_SHOKEI", -1, "0"},
          Field{"In_TAX", -1, "0"}, Field{"In_TOTAL", -1, "0"}, Field{"In_HINSHU", -1, "0"}, Field{"In_TDCD", -1, ""}})
        EXPECT_EQ(text(field.name, field.index), field.text) << field.name;
}

// A credit slip shows its customer's terms as the customer master holds
// them now, not as when the slip was entered.
TEST_F(Slip_Load_Test, CreditSlipShowsTheCustomersCurrentTerms) {
    // Collection method 1 makes this a credit slip of customer 1.
    Slip_Fields f = Own_Shop_Slip();
    f.set("In_CNCD", "1");
    f.set("In_CNNAME", "鈴木一郎");
    f.set("In_KSHOHO", "1");
    const std::int64_t dno = Store(f, Lines(1));
    // The customer's terms change after the slip is stored, so what the screen shows can only come
    // from the master as it stands at the load.
    sql("UPDATE M_TOKUISAKI SET SKHOHO = 0, SIME = 25 WHERE TSCD = 1");
    ASSERT_NE(Open(dno), nullptr);
    for (const Field& field :
         {Field{"In_CNCD", -1, "1"}, Field{"In_KSHOHO", -1, "1"}, Field{"L_KSHOHO", -1, "売掛"},
          Field{"In_SKHOHO", -1, "0"}, Field{"L_SKHOHO", -1, "繰越請求"}, Field{"In_KZHOHO", -1, "1"},
          Field{"L_KZHOHO", -1, "請求単位"}, Field{"In_SIME", -1, "25"}, Field{"L_SIME", -1, "25日"}})
        EXPECT_EQ(text(field.name, field.index), field.text) << field.name;
    // Shown, and taken from the customer: not typed.
    EXPECT_TRUE(visible("In_SKHOHO"));
    EXPECT_TRUE(visible("In_SIME"));
    // The terms are shown but locked, while the collection method itself stays editable.
    EXPECT_FALSE(control("In_SKHOHO")->isEnabled());
    EXPECT_TRUE(control("In_KSHOHO")->isEnabled());
}

TEST_F(Slip_Load_Test, RelaySlipFillsTheRelayDetail) {
    // A relay slip built by the fixture with quantity 2.
    Slip_Fields f = Relay_Slip(2);
    const std::int64_t dno = Store(f);
    // Card number, the second number, and the send and second dates are written straight into the
    // stored slip, so the load is checked against columns set outside the fixture.
    sql("UPDATE T_URIAGE SET CDNO = '12345-678', KAIJI = '4321', SSDATE = '2010-03-16', KSDATE = '2010-03-17' "
        "WHERE DNO = " +
        std::to_string(dno));
    ASSERT_NE(Open(dno), nullptr);
    // The relay total 11,325 is the price 10,500 plus the fee 525 and the 300 line; the shop's
    // goods line and totals stay empty on a relay slip.
    const Field fields[] = {
        {"In_JSU", -1, "2"},
        {"In_JTANI", -1, "1"},
        {"L_JTANI", -1, "個"},
        {"In_JTANKA", -1, "10,500"},
        {"In_JTESU", -1, "525"},
        {"In_JSHOKEIHI", -1, "300"},
        {"In_JTAX", -1, "525"},
        {"In_JTOTAL", -1, "11,325"},
        {"In_Youcd", -1, "12345678"},
        {"o_Younm", -1, "花のアトリエ"},
        {"o_Youaddr", -1, "東京都港区1"},
        {"o_Youtel", -1, "03-1111-2222"},
        {"o_Youfax", -1, "03-1111-3333"},
        {"In_JBiko", -1, "急ぎ"},
        {"In_Cdno", -1, "12345-678"},
        {"In_Kaiji", -1, "4321"},
        {"L_SSDATE", -1, "10/03/16"},
        {"L_KSDATE", -1, "10/03/17"},
        {"In_SSchk", -1, "未送信に戻す"},
        {"In_KZKBN", 0, ""},
        {"In_SHOKEI", -1, ""},
        {"In_TOTAL", -1, ""},
    };
    for (const Field& field : fields) EXPECT_EQ(text(field.name, field.index), field.text) << field.name;
    // A slip without a parent is the first of its own group, so its group number is its own slip
    // number.
    EXPECT_EQ(text("In_UCHINO"), std::to_string(dno));  // its own number: the group's first
    for (const char* shown : {"J_Meisai", "In_UCHINO", "L_UCHINO", "In_SSchk"}) EXPECT_TRUE(visible(shown)) << shown;
    for (const char* hidden : {"P_Meisai", "In_Biko", "L_BIKO"}) EXPECT_FALSE(visible(hidden)) << hidden;
    // The goods lines hold one blank line for a relay slip.
    EXPECT_EQ(screen()->Meisai_Lines(), Meisai_Array(1));
    EXPECT_TRUE(control("B4")->isEnabled());
    EXPECT_TRUE(control("B5")->isEnabled());
}

// The relay lines as stored: a slip without a goods line still shows the
// quantity 1 (from the amounts worked out while loading), lines other than
// the three fixed ones are not shown, and a tax of 0 shows empty while a
// total of 0 shows 0.
TEST_F(Slip_Load_Test, RelayLinesByTheirNumbersAndCodes) {
    const std::int64_t dno = Store(Relay_Slip(1));
    sql("DELETE FROM T_URIAGES WHERE DNO = " + std::to_string(dno) + " AND EDA = 1; " +
        "INSERT INTO T_URIAGES (DNO, EDA, SHCD, SHNAME, SU, TANI, TANKA, KIN, KZKBN) VALUES (" + std::to_string(dno) +
        ", 4, 5, 'x', 9, 1, 999, 999, 0); UPDATE T_URIAGE SET TAX = 0, TOTAL = 0, YOUCD = '99999999' WHERE DNO = " +
        std::to_string(dno));
    ASSERT_NE(Open(dno), nullptr);
    for (const Field& field : {Field{"In_JSU", -1, "1"}, Field{"In_JTANKA", -1, ""}, Field{"In_JTESU", -1, "525"},
                               Field{"In_JSHOKEIHI", -1, "300"}, Field{"In_JTAX", -1, ""}, Field{"In_JTOTAL", -1, "0"},
                               Field{"o_Younm", -1, ""}, Field{"In_SSchk", -1, "送信済にする"}})
        EXPECT_EQ(text(field.name, field.index), field.text) << field.name;
    // This slip leaves the group number hidden, unlike the relay slip of the test above.
    EXPECT_FALSE(visible("In_UCHINO"));
    // Neither a relay slip number nor an open key: no inquiry.
    EXPECT_FALSE(control("B5")->isEnabled());
}

// Slip A has two lines and slip B six, and their recipients differ, so every check below tells
// which slip the screen holds.
TEST_F(Slip_Load_Test, OpeningAnotherSlipReloadsTheScreen) {
    Slip_Fields second = Own_Shop_Slip();
    second.set("In_TDNAME", "別の届け先");
    const std::int64_t a = Store(Own_Shop_Slip(), Lines(2));
    const std::int64_t b = Store(second, Lines(6));
    B_Slip_Ment* first = Open(a);
    ASSERT_NE(first, nullptr);
    set("In_HTTIME", "夕方");  // an unsaved change of slip A

    // Opening B while A is open with an unsaved change reloads the one screen with B rather than
    // opening a second one.
    B_Slip_Ment* other = Open(b);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->Slip_Dno(), b);
    EXPECT_EQ(text("L_DNO"), std::to_string(b));
    EXPECT_EQ(text("In_TDNAME"), "別の届け先");
    EXPECT_EQ(other->Meisai_Lines().size(), 6u);
    // The shared save record follows the slip now on the screen.
    EXPECT_EQ(Slip_Save_Rec.DNO, b);
    int loaded = 0;
    // Counts loaded screens by name: after two openings there is still only one correction screen.
    for (auto* s : platform::forms::Screen::loaded_screens()) loaded += s->name() == "B_Slip_Ment";
    EXPECT_EQ(loaded, 1);

    // The same slip again keeps the screen with what is typed.
    set("In_HTTIME", "夜");
    // Opening the slip already shown returns the same screen and does no reload, so the typed text
    // survives.
    EXPECT_EQ(Open(b), other);
    EXPECT_EQ(text("In_HTTIME"), "夜");
}

TEST_F(Slip_Load_Test, OnlyLiveSlipsAreOpenedForCorrection) {
    const std::int64_t live = Store(Own_Shop_Slip(), Lines(1));
    // Slip 99 exists only in the archive file.
    sql_old("INSERT INTO T_URIAGE (DNO, URKBN, TDNAME) VALUES (99, 0, '古い')");
    // An archived slip opens read-only instead, one in neither file is named.
    std::vector<std::int64_t> viewed;
    // The read-only view is replaced by a callback that records the slip number each time the view
    // would open.
    Set_Slip_Brows_View([&viewed](bool) { viewed.push_back(Slip_Brows_Rec.DNO); });
    platform::forms::DialogScript script;
    script.answer(platform::forms::MsgResult::Ok);
    // None of the three numbers gets a correction screen: 99 goes to the read-only view, live + 1
    // is named in a message, and 0 neither opens nor shows one, since only one message appears.
    for (const std::int64_t n : {std::int64_t{0}, std::int64_t{99}, live + 1}) {
        SCOPED_TRACE(n);
        Slip_Ment_Open(n);
        settle();
        EXPECT_EQ(B_Slip_Ment::Loaded(), nullptr);
    }
    EXPECT_EQ(viewed, std::vector<std::int64_t>{99});
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, Slip_Deleted_Message);
    // A relay slip's group is its parent, or itself.
    Slip_Fields child = Relay_Slip(2);
    // The child names the live slip as its parent.
    child.set("In_UCHINO", std::to_string(live));
    const std::int64_t c = Store(child);
    Open(c);
    // A child opens with kind 2, and its group to send is its parent's number; the parent opened
    // on its own has itself as its group.
    EXPECT_EQ(Slip_Save_Rec.URKBN, 2);
    EXPECT_EQ(Slip_Save_Rec.Send_Dno, live);
    Open(live);
    EXPECT_EQ(Slip_Save_Rec.Send_Dno, live);
}

// A slip deleted at another station between its opening and the load: the
// user is told, and no screen stays open with nothing on it.
TEST_F(Slip_Load_Test, ASlipGoneBeforeItsLoadIsTold) {
    const std::int64_t dno = Store(Own_Shop_Slip(), Lines(1));
    // The save record is set up as if the opening had found the slip, and the row is then deleted,
    // so the load itself meets the missing slip.
    Slip_Save_Rec_Clear();
    Slip_Save_Rec.DNO = dno;
    sql("DELETE FROM T_URIAGE WHERE DNO = " + std::to_string(dno));
    platform::forms::DialogScript script;
    script.answer(platform::forms::MsgResult::Ok);
    // Calls the show step directly, past the check an opening makes first.
    B_Slip_Ment_Show(dno);
    settle();
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, Slip_Vanished_Message);
    EXPECT_EQ(B_Slip_Ment::Loaded(), nullptr);
}

// One case of the read-only opening: whether slip 500 is in the live file and in the archive, its
// kind, whether the upload screen is loaded, then the expected archive flag, send lock and whether
// the view opens.
struct Brows_Case {
    const char* what;
    bool live, archived;
    int urkbn;
    bool upload_open;
    int archived_flag, send_locked;
    bool shown;
};

TEST_F(Slip_Load_Test, ReadOnlyOpeningFindsTheSlipInEitherFile) {
    // The send lock is 0 only for relay slips while the upload screen is open, and -1 otherwise; a
    // slip in both files reads as not archived, so the live copy wins.
    const Brows_Case cases[] = {
        {"live own shop", true, false, 0, true, 0, -1, true},
        {"live relay, upload open", true, false, 1, true, 0, 0, true},
        {"live relay, upload closed", true, false, 1, false, 0, -1, true},
        {"archived relay", false, true, 2, true, 1, 0, true},
        {"in both files", true, true, 0, false, 0, -1, true},
        {"in neither", false, false, 0, false, 0, 0, false},
    };
    for (const Brows_Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case uses slip 500 with group 400 and only the kind changes.
        const std::string insert =
            "INSERT OR REPLACE INTO T_URIAGE (DNO, URKBN, UCHINO) VALUES (500, " + std::to_string(c.urkbn) + ", 400)";
        // Both files are cleared first, so no case sees the slip left by the one before.
        sql("DELETE FROM T_URIAGE WHERE DNO = 500");
        sql_old("DELETE FROM T_URIAGE WHERE DNO = 500");
        if (c.live) sql(insert);
        if (c.archived) sql_old(insert);
        // The upload screen is loaded only to set the case's condition.
        auto* upload = c.upload_open ? new platform::forms::Screen("J_Hachu_Upload") : nullptr;
        if (upload) upload->load();
        // A view from before is always replaced.
        auto* old_view = new platform::forms::Screen("B_Slip_Brows_JFTD");
        old_view->load();
        std::vector<bool> shown;
        Set_Slip_Brows_View([&shown](bool relay) { shown.push_back(relay); });

        Slip_Brows_Open(500);
        EXPECT_EQ(shown.size(), c.shown ? 1u : 0u);
        if (c.shown) {
            // The callback's flag is true for any nonzero kind.
            EXPECT_EQ(shown[0], c.urkbn != 0);
            EXPECT_EQ(Slip_Brows_Rec.DNO, 500);
            EXPECT_EQ(Slip_Brows_Rec.UCHINO, 400);
            EXPECT_EQ(Slip_Brows_Rec.URKBN, c.urkbn);
            EXPECT_EQ(Slip_Brows_Rec.Archived, c.archived_flag);
            EXPECT_EQ(Slip_Brows_Rec.Send_Locked, c.send_locked);
            EXPECT_EQ(platform::forms::Screen::find_screen("B_Slip_Brows_JFTD"), nullptr);
        } else {
            // A slip in neither file leaves the browse record's number at 0.
            EXPECT_EQ(Slip_Brows_Rec.DNO, 0);
        }
        // All screens are unloaded, so the next case starts without an upload screen or a view.
        for (auto* s : platform::forms::Screen::loaded_screens()) s->unload();
        settle();
    }
    // Number 0 opens nothing and leaves the record at 0.
    Slip_Brows_Open(0);
    EXPECT_EQ(Slip_Brows_Rec.DNO, 0);
}

// The installation's goods kind "アレンジメント" of a stored slip, whole in
// the name box beside its code (drawn smaller where the box is narrow).
TEST_F(Slip_Load_Test, TheGoodsKindsNameShowsWhole) {
    Slip_Fields slip = Own_Shop_Slip();
    // Kind 1 is the one whose name is long for its box.
    slip.set("In_HINSHU", "1");
    ASSERT_NE(Open(Store(slip, Lines(1))), nullptr);
    auto* box = qobject_cast<QLabel*>(control("L_HINSHU"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text().toStdString(), "アレンジメント");
    // The helper checks that the label's text fits its box, not only that the text is set.
    EXPECT_TRUE(masters_test::screen::label_shown_whole(box));
}

}  // namespace
