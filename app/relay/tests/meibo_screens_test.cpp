// The member directory J_MEIBO and the member detail J_Meibo_View on real
// database files: the area levels around a destination, the filters with
// typed wildcards and quotes, marks and comments saved into J_MEMO (read
// back with the sqlite3 program) and shown at once, the take-over into the
// sales-slip entry screen, and EXIT back to the calling screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <stdexcept>

#include "app/core/data/database_paths.h"
#include "app/core/records/relay_records.h"
#include "app/core/screens/in_text.h"
#include "app/core/tests/question_answers.h"
#include "app/relay/j_meibo.h"
#include "app/relay/j_meibo_view.h"
#include "app/relay/j_memo.h"
#include "app/relay/relay_menu.h"
#include "app/relay/tests/relay_fixture.h"
#include "app/slip_entry/b_slip_main.h"
#include "platform/forms/control_text.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/line_text_box.h"
#include "platform/forms/multi_line_text_box.h"
#include "platform/forms/simulate.h"

namespace relay_test {
namespace {

namespace pf = platform::forms;
using namespace orvane;
using Codes = std::vector<std::string>;

// Gives the test-output folder beside the parent of ORVANE_BIN_DIR and creates it if it is
// missing; the Pictures test saves its screenshots there.
fs::path shots() {
    const fs::path folder = fs::path(ORVANE_BIN_DIR).parent_path() / "test-output";
    fs::create_directories(folder);
    return folder;
}

// Fills the image with white before rendering, so any area the widget leaves unpainted comes out
// white rather than undefined; the image takes the widget's current size.
QImage picture(QWidget* w) {
    QImage image(w->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    w->render(&painter);
    return image;
}

// Every test here starts with eight members in M_JFTD_MEIBO and a VER row, and with the relay menu
// installed.
class Meibo_Screens : public RelayTest {
protected:
    // Order matters here: the base fixture runs first, then the relay menu is installed, and only
    // after Close_Databases are the member rows written into JFTD.mdb, so no connection opened
    // earlier holds that file during the write.
    void SetUp() override {
        RelayTest::SetUp();
        Relay_Menu_Install();
        struct Member {
            const char* code;
            const char* name;
            const char* zip;
            const char* address;
            const char* city;
            const char* prefecture;
            const char* state;
        };
        // 10008 shares the postal code 123-4567 with 10001 but has the trading state 退会; the tests
        // expect it never to be listed. 10006 and 10007 carry % and _ in their names for the
        // literal-match filter cases.
        const Member members[] = {
            {"10001", "フラワー芝", "123-4567", "東京都港区芝1-1", "港区", "東京都", nullptr},
            {"10002", "花の店", "123-4568", "東京都港区芝2-2", "港区", "東京都", nullptr},
            {"10003", "ローズ", "123-4999", "東京都港区三田3-3", "港区", "東京都", nullptr},
            {"10004", "グリーン", "123-5000", "東京都港区高輪4-4", "港区", "東京都", nullptr},
            {"10005", "千代田生花", "125-0000", "東京都千代田区5-5", "千代田区", "東京都", nullptr},
            {"10006", "100%花", "530-0001", "大阪府大阪市北区6-6", "大阪市北区", "大阪府", nullptr},
            {"10007", "花_屋", "530-0002", "大阪府大阪市中央区7-7", "大阪市中央区", "大阪府", nullptr},
            {"10008", "閉店した店", "123-4567", "東京都港区芝8-8", "港区", "東京都", "退会"},
        };
        // Telephone and FAX come from the code without its first digit: "10001" gives "0001", so
        // "03-0000-0001" and "03-9999-0001", the values the slip take-over test expects. A null
        // state is written as SQL NULL.
        std::string script;
        for (const Member& m : members)
            script += std::string("INSERT INTO M_JFTD_MEIBO (会員店コード, 会員店名, 所在地郵便番号, 所在地住所, ") +
                      "都市名, 都道府県, 取引状態, 注文配達店向け電話番号, FAX, 定休日) VALUES ('" + m.code + "', '" +
                      m.name + "', '" + m.zip + "', '" + m.address + "', '" + m.city + "', '" + m.prefecture + "', " +
                      (m.state ? std::string("'") + m.state + "'" : "NULL") + ", '03-0000-" +
                      std::string(m.code).substr(1) + "', '03-9999-" + std::string(m.code).substr(1) + "', '日曜日');";
        // The directory shows this version as "2010/1/12の名簿" in LVer.
        script += "INSERT INTO VER (Version) VALUES ('2010-01-12');";
        Close_Databases();
        sql(pf / "DataBase" / "JFTD.mdb", script);
    }

    // The directory for a destination, as a slip's search would open it.
    J_MEIBO& open(const std::string& zip, const std::string& address, QWidget* caller = nullptr) {
        // Meibo_Rec is cleared first so no field from an earlier open leaks into this one; only
        // caller, postal code and address are set.
        Meibo_Rec_Clear();
        Meibo_Rec.Caller_Form = caller;
        Meibo_Rec.Todoke_Zip = zip;
        Meibo_Rec.Todoke_Addr = address;
        J_MEIBO_Show();
        settle();
        // A missing screen throws instead of returning, so a test fails at this point rather than
        // dereferencing null. The reference stays valid only until the directory is unloaded.
        auto* d = qobject_cast<J_MEIBO*>(pf::Screen::find_screen("J_MEIBO"));
        if (!d) throw std::runtime_error("the directory did not open");
        return *d;
    }

    // Grid rows are numbered from 1 to MaxRows, and column 4 holds the member code, so the result
    // lists codes in the order shown.
    static Codes listed(const J_MEIBO& d) {
        Codes codes;
        for (int row = 1; row <= d.vaSpread1->MaxRows(); ++row) codes.push_back(d.vaSpread1->GetText(4, row).value());
        return codes;
    }
    static std::string caption(const J_MEIBO& d, const char* name) { return pf::control_text(d.control(name)); }
    // Returns 0 when the code is not listed, since grid rows start at 1.
    static int row_of(const J_MEIBO& d, const std::string& code) {
        for (int row = 1; row <= d.vaSpread1->MaxRows(); ++row)
            if (d.vaSpread1->GetText(4, row) == code) return row;
        return 0;
    }
    // The model is indexed from zero, hence row - 1; the row's mark colour is read as the
    // background of model column 5.
    static QColor row_color(const J_MEIBO& d, int row) {
        return d.vaSpread1->model()->index(row - 1, 5).data(Qt::BackgroundRole).value<QColor>();
    }
};

// The postal code 123-4567 opens at level 8, and each B2 click drops one trailing character. For
// example, level 5 "123-4" matches 10001 (123-4567), 10002 (123-4568) and 10003 (123-4999) but not
// 10004 (123-5000). 10005 (125-0000) appears only at the prefecture level.
TEST_F(Meibo_Screens, AreaLevelsWidenFromThePostalCodeToThePrefecture) {
    J_MEIBO& d = open("123-4567", "東京都港区芝公園1-1");
    EXPECT_EQ(d.Area().city, "港区");
    EXPECT_EQ(d.Area().prefecture, "東京都");
    EXPECT_EQ(pf::control_text(d.control("LVer")), "2010/1/12の名簿");
    struct Level {
        int level;
        const char* kinrin;
        Codes codes;
    };
    const Level levels[] = {
        {8, "郵便番号 = 123-4567", {"10001"}},
        {7, "郵便番号 = 123-456", {"10001", "10002"}},
        {6, "郵便番号 = 123-45", {"10001", "10002"}},
        {5, "郵便番号 = 123-4", {"10001", "10002", "10003"}},
        {4, "郵便番号 = 123-", {"10001", "10002", "10003", "10004"}},
        {3, "郵便番号 = 123", {"10001", "10002", "10003", "10004"}},
        {2, "都市名 = 港区", {"10001", "10002", "10003", "10004"}},
        {1, "都道府県名 = 東京都", {"10001", "10002", "10003", "10004", "10005"}},
    };
    // The first entry is the opening level, so no click is made for it.
    for (const Level& l : levels) {
        SCOPED_TRACE(l.level);
        if (l.level < 8) pf::click_control(d, "B2");
        EXPECT_EQ(d.Area_Level(), l.level);
        EXPECT_EQ(caption(d, "L_Kinrin"), l.kinrin);
        EXPECT_EQ(listed(d), l.codes) << "a member no longer trading is never listed";
        EXPECT_EQ(d.Data1->Caption(), std::to_string(l.codes.size()) + "件");
    }
    // At level 1 widening stops, and six B3 clicks bring the level from 1 back to 7.
    EXPECT_FALSE(d.control("B2")->isEnabled());
    EXPECT_TRUE(d.control("B3")->isEnabled());
    for (int i = 0; i < 6; ++i) pf::click_control(d, "B3");
    EXPECT_EQ(d.Area_Level(), 7);
    EXPECT_TRUE(d.control("B3")->isEnabled()) << "7 to 8 leaves narrowing possible";
    pf::click_control(d, "B3");
    EXPECT_EQ(d.Area_Level(), 8);
    EXPECT_TRUE(d.control("B3")->isEnabled());
    // At level 8 one more B3 click leaves the level at 8 and only then disables B3.
    pf::click_control(d, "B3");
    EXPECT_EQ(d.Area_Level(), 8) << "the narrowest level";
    EXPECT_FALSE(d.control("B3")->isEnabled());
    EXPECT_EQ(listed(d), Codes{"10001"});
}

// Neither the empty postal code nor an address without a prefecture gives an area, so the level is
// 0, both level buttons are disabled, and all seven trading members are listed.
TEST_F(Meibo_Screens, DestinationsWithoutAreaListEveryMember) {
    const Codes all{"10001", "10002", "10003", "10004", "10005", "10006", "10007"};
    J_MEIBO& d = open("", "港区");
    EXPECT_EQ(d.Area_Level(), 0);
    EXPECT_FALSE(d.control("B2")->isEnabled());
    EXPECT_FALSE(d.control("B3")->isEnabled());
    EXPECT_EQ(listed(d), all);
    EXPECT_EQ(caption(d, "L_Kinrin"), "");
    // Settling after unload lets the close finish, so the next open finds a new directory.
    d.unload();
    settle();

    // A destination in Osaka found anywhere in the address; no member city
    // matches, so the city level lists everyone.
    J_MEIBO& o = open("999", "お届け 大阪府堺市1-1");
    EXPECT_EQ(o.Area().prefecture, "大阪府");
    EXPECT_EQ(o.Area().city, "");
    pf::click_control(o, "B2");
    EXPECT_EQ(o.Area_Level(), 2);
    EXPECT_EQ(listed(o), all);
    EXPECT_EQ(caption(o, "L_Kinrin"), "郵便番号 = 999") << "no condition keeps the last one named";
    pf::click_control(o, "B2");
    EXPECT_EQ(listed(o), (Codes{"10006", "10007"}));
}

// Each case gives the prefecture found, the index where the city part starts (0 when there is no
// prefecture), and whether the address was looked at. Addresses of six characters are not looked
// at, and a character beyond the basic plane counts as one.
TEST(Meibo_Address, PrefectureAndCityPart) {
    struct Case {
        const char* address;
        const char* prefecture;
        int city_start;
        bool known;
    };
    const Case cases[] = {
        {"東京都港区芝公園1-1", "東京都", 3, true},
        {"大阪府大阪市北区梅田", "大阪府", 3, true},
        {"お届け先 東京都港区芝", "東京都", 3, true},  // found anywhere
        {"神奈川県横浜市中区1", "神奈川県", 4, true},
        {"県北市町村1-2", "", 0, true},  // a 県 before the third character is no prefecture
        {"県北市県町1-2-3", "県北市県", 4, true},
        {"港区芝公園1-1-1", "", 0, true},
        {"港区芝1-1", "", 0, false},          // six characters: not looked at
        {"\U00020BB7野町1-1", "", 0, false},  // six characters, one beyond the basic plane
        {"福岡県\U00020BB7富町1", "福岡県", 3, true},
    };
    // Meibo_Address_Split is called without any screen, so these cases need no fixture.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const Meibo_Address_Parts parts = Meibo_Address_Split(c.address);
        EXPECT_EQ(parts.prefecture, c.prefecture);
        EXPECT_EQ(parts.city_start, c.city_start);
        EXPECT_EQ(parts.known, c.known);
    }
}

// What is typed is matched literally: wildcards and quotes are text.
TEST_F(Meibo_Screens, FiltersMatchTypedTextLiterally) {
    // Marks 1, 2 and 3 on 10002 to 10004 give the colour filter something to select.
    data_sql(
        "INSERT INTO J_MEMO (KCD, COLOR, COMMENT) VALUES ('10002', 1, ''), ('10003', 2, '早い'), "
        "('10004', 3, '');");
    J_MEIBO& d = open("", "");
    auto* code = d.control_as<pf::LineTextBox>("In_CD");
    auto* name = d.control_as<InText>("In_Name");
    auto* prefecture = d.control_as<QComboBox>("In_Todofuken");
    auto* address = d.control_as<pf::LineTextBox>("In_Addr");
    struct Case {
        const char* code;
        const char* name;
        const char* prefecture;
        const char* address;
        int color;
        Codes codes;
    };
    // "%" and "_" as a name match only the member whose name contains that character, while "%" as
    // a code and the quote texts match nothing. Colour index 0 applies no colour condition, as the
    // first cases list unmarked members.
    const Case cases[] = {
        {"1000", "", "全て", "", 0, {"10001", "10002", "10003", "10004", "10005", "10006", "10007"}},
        {"", "%", "全て", "", 0, {"10006"}},
        {"", "_", "全て", "", 0, {"10007"}},
        {"%", "", "全て", "", 0, {}},
        {"", "' OR 1=1 --", "全て", "", 0, {}},
        {"", "\"", "全て", "", 0, {}},
        {"", "", "大阪府", "", 0, {"10006", "10007"}},
        {"", "花", "大阪府", "", 0, {"10006", "10007"}},
        {"", "", "全て", "港区", 0, {"10001", "10002", "10003", "10004"}},
        {"", "", "全て", "", 2, {"10003"}},
        {"1000", "", "東京都", "港区", 3, {"10004"}},
    };
    // Every field is reset on each case, so no filter from an earlier case carries over.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + "|" + c.name + "|" + c.prefecture + "|" + c.address);
        code->setText(QString::fromUtf8(c.code));
        name->Set_Text(c.name);
        prefecture->setCurrentText(QString::fromUtf8(c.prefecture));
        address->setText(QString::fromUtf8(c.address));
        d.control_as<QRadioButton>("i_Color", c.color)->setChecked(true);
        // The query is run directly, with no focus change, after all the fields are set.
        d.Meibo_Sql_Create();
        EXPECT_EQ(listed(d), c.codes);
    }
}

// Leaving a changed filter runs the query; B4 clears the text filters and
// the area note but keeps the colour.
TEST_F(Meibo_Screens, LeavingAChangedFilterSearchesAndB4ShowsAll) {
    data_sql("INSERT INTO J_MEMO (KCD, COLOR, COMMENT) VALUES ('10003', 2, ''), ('10006', 2, '');");
    J_MEIBO& d = open("123-4567", "東京都港区芝公園1-1");
    // The window must be active for the focus changes below to take effect.
    ASSERT_TRUE(pf::simulate::wait_active(&d));
    QWidget* name = d.control("In_Name");
    name->setFocus();
    settle();
    // The text is set while In_Name has focus, and moving focus to In_CD is what runs the search.
    // The result spans outside the area (10005, 10006, 10007), so the filter replaces the area
    // condition while the area note stays.
    pf::set_control_text(name, "花");
    d.control("In_CD")->setFocus();
    settle();
    EXPECT_EQ(listed(d), (Codes{"10002", "10005", "10006", "10007"}));
    EXPECT_EQ(caption(d, "L_Kinrin"), "郵便番号 = 123-4567") << "a filter keeps the area note";

    auto* pink = d.control_as<QRadioButton>("i_Color", 2);
    // Clicking a colour searches at once: of the 花 members, only 10006 carries mark 2.
    pink->click();
    EXPECT_EQ(listed(d), (Codes{"10006"}));
    // B4 empties the name and the note but keeps pink, so both members with mark 2, 10003 and
    // 10006, are listed.
    pf::click_control(d, "B4");
    EXPECT_EQ(pf::control_text(name), "");
    EXPECT_EQ(caption(d, "L_Kinrin"), "");
    EXPECT_TRUE(pink->isChecked());
    EXPECT_EQ(listed(d), (Codes{"10003", "10006"}));
}

// Enter and Shift+Enter walk the filter band.
TEST_F(Meibo_Screens, EnterWalksTheFilters) {
    J_MEIBO& d = open("", "");
    ASSERT_TRUE(pf::simulate::wait_active(&d));
    struct Step {
        const char* from;
        Qt::KeyboardModifiers modifiers;
        const char* to;
    };
    // The steps prove a cycle In_CD, In_Name, In_Todofuken, In_Addr: Enter moves forward,
    // Shift+Enter moves back, and both wrap around at the ends.
    const Step steps[] = {
        {"In_CD", Qt::NoModifier, "In_Name"},        {"In_CD", Qt::ShiftModifier, "In_Addr"},
        {"In_Addr", Qt::NoModifier, "In_CD"},        {"In_Addr", Qt::ShiftModifier, "In_Todofuken"},
        {"In_Todofuken", Qt::NoModifier, "In_Addr"}, {"In_Todofuken", Qt::ShiftModifier, "In_Name"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.from) + (s.modifiers ? " Shift+Enter" : " Enter"));
        QWidget* from = d.control(s.from);
        from->setFocus();
        settle();
        QTest::keyClick(from, Qt::Key_Return, s.modifiers);
        settle();
        QWidget* to = d.control(s.to);
        // Focus may land on a child of the target control, such as an inner edit, so an ancestor
        // match is also accepted.
        EXPECT_TRUE(to == QApplication::focusWidget() || to->isAncestorOf(QApplication::focusWidget()));
    }
}

TEST_F(Meibo_Screens, MarksAreSavedShownAndDeleted) {
    data_sql("INSERT INTO J_MEMO (KCD, COLOR, COMMENT) VALUES ('10002', 1, '配達が早い');");
    // The short postal code "123" opens at a level that lists the four 港区 trading members in code
    // order.
    J_MEIBO& d = open("123", "");
    ASSERT_EQ(listed(d), (Codes{"10001", "10002", "10003", "10004"}));
    // Row 2 is 10002, marked 1 in the seed, and its comment becomes the row's tip.
    EXPECT_EQ(row_color(d, 2), QColor(0xDE, 0xF2, 0xFF)) << "light blue";
    EXPECT_EQ(row_color(d, 3), QColor(Qt::white));
    EXPECT_EQ(d.Tip_Of_Row(2), "配達が早い");
    EXPECT_EQ(d.Tip_Of_Row(3), "");

    // The callback acts on the member detail when Row_Pick opens it, so the checks inside run
    // while the view is still on screen.
    pf::DialogScript script;
    // Pink with a comment of spaces: a row with the empty comment.
    script.act([&](QWidget& view) {
        EXPECT_EQ(pf::control_text(view.findChild<QWidget*>("In_Tenmei")), "ローズ");
        qobject_cast<pf::Screen*>(&view)->control_as<QRadioButton>("i_Color", 2)->setChecked(true);
        qobject_cast<pf::Screen*>(&view)->control_as<pf::MultiLineTextBox>("i_Memo")->setText("   ");
        pf::click_control(view, "B2");
        // The comment of spaces is stored as the empty string, and quote() shows it as '' rather
        // than NULL.
        EXPECT_EQ(data_sql("SELECT KCD, COLOR, quote(COMMENT) FROM J_MEMO ORDER BY KCD;"),
                  "10002|1|'配達が早い'\n10003|2|''\n");
        // The directory row is recoloured while the detail is still open.
        EXPECT_EQ(row_color(d, 3), QColor(0xFF, 0xD3, 0xD4)) << "pink at once";
        // White again with no comment: the row goes.
        qobject_cast<pf::Screen*>(&view)->control_as<QRadioButton>("i_Color", 0)->setChecked(true);
        pf::click_control(view, "B2");
        EXPECT_EQ(data_sql("SELECT KCD FROM J_MEMO;"), "10002\n");
        EXPECT_EQ(row_color(d, 3), QColor(Qt::white));
        pf::click_control(view, "B3");
    });
    d.Row_Pick(row_of(d, "10003"));
    settle();
    EXPECT_EQ(script.unanswered(), 0u);
    EXPECT_NE(pf::Screen::find_screen("J_MEIBO"), nullptr) << "closing the detail keeps the directory";

    // The saved mark shows when the detail opens again.
    script.act([&](QWidget& view) {
        auto* screen = qobject_cast<pf::Screen*>(&view);
        EXPECT_TRUE(screen->control_as<QRadioButton>("i_Color", 1)->isChecked());
        EXPECT_EQ(screen->control_as<pf::MultiLineTextBox>("i_Memo")->text(), "配達が早い");
        pf::click_control(view, "B3");
    });
    d.Row_Pick(row_of(d, "10002"));
    settle();
    EXPECT_EQ(script.unanswered(), 0u);

    // A code the directory no longer holds opens nothing.
    Meibo_Kcd = "99999";
    J_Meibo_View_Show();
    settle();
    EXPECT_EQ(script.shown().size(), 2u);
}

// The comment holds 100 characters, counted by character (one beyond the
// basic plane counts one) and cut between whole visible characters, never
// inside one, whether typed into the box or handed to the save.
TEST_F(Meibo_Screens, ACommentIsCountedAndCutByWholeCharacters) {
    // 99 characters of あ, so the 100th character decides every cut below.
    std::string aa;
    for (int i = 0; i < 99; ++i) aa += "あ";
    const std::string yoshi = "\U00020BB7";
    J_MEIBO& d = open("123", "");
    pf::DialogScript script;
    script.act([&](QWidget& view) {
        auto* memo = qobject_cast<pf::Screen*>(&view)->control_as<pf::MultiLineTextBox>("i_Memo");
        memo->setFocus();
        // Pasting aa + "ｶﾞい" would make ｶ the 100th character and its mark ﾞ the 101st, so both
        // are dropped and 99 remain. The second paste adds ｱ as the 100th character, and い is
        // dropped.
        memo->paste_text(QString::fromStdString(aa + "ｶﾞい"));
        EXPECT_EQ(memo->text().toStdString(), aa) << "typed: no ｶ without its mark as the 100th character";
        memo->paste_text(QString::fromStdString("ｱい"));
        EXPECT_EQ(memo->text().toStdString(), aa + "ｱ") << "the 100th character whole, the 101st not";
        pf::click_control(view, "B2");
        pf::click_control(view, "B3");
    });
    d.Row_Pick(row_of(d, "10003"));
    settle();
    EXPECT_EQ(script.unanswered(), 0u);
    EXPECT_EQ(data_sql("SELECT COMMENT FROM J_MEMO WHERE KCD = '10003';"), aa + "ｱ\n");

    struct Case {
        std::string comment;
        std::string stored;
    };
    // Characters are counted by code point and cut only between visible characters, after the
    // spaces are trimmed. Thus aa + 𠮷 is 100 and kept, while the flag, e with its accent, and ｶﾞ
    // each take the 100th and 101st places and are dropped whole.
    const Case cases[] = {
        {aa + yoshi + "い", aa + yoshi},
        {aa + "い" + yoshi, aa + "い"},
        {"  " + aa + yoshi + "  ", aa + yoshi},
        {aa + "\U0001F1EF\U0001F1F5", aa},  // a flag of two regional indicators
        {aa + "e\u0301", aa},               // a letter and its combining accent
        {aa + "ｶﾞ", aa},
        {aa + "ｶﾞ" + "い", aa},
    };
    for (const Case& c : cases) {
        // Clearing J_MEMO first lets the save with an empty shown mark write without asking.
        data_sql("DELETE FROM J_MEMO;");
        // The second argument is the mark the screen showed and the third is the one to store; the
        // result reports whether it was written.
        EXPECT_TRUE(J_Memo_Save("10003", J_Memo{}, J_Memo{1, c.comment}).saved);
        EXPECT_EQ(data_sql("SELECT COMMENT FROM J_MEMO WHERE KCD = '10003';"), c.stored + "\n");
    }
}

// Terminal 1 shows member 10003 without a mark; terminal 2 marks it; then
// terminal 1 saves a mark of its own. The shop is asked with the mark
// stored now: no keeps terminal 2's and shows it, yes writes terminal 1's.
TEST_F(Meibo_Screens, AMarkChangedOnAnotherTerminalSinceItWasShownIsNotOverwrittenUnasked) {
    // No runs first, then Yes, each on a freshly opened directory with J_MEMO emptied.
    for (const pf::MsgResult answer : {pf::MsgResult::No, pf::MsgResult::Yes}) {
        SCOPED_TRACE(answer == pf::MsgResult::Yes ? "yes" : "no");
        data_sql("DELETE FROM J_MEMO;");
        J_MEIBO& d = open("123", "");
        pf::DialogScript script;
        script.act([&](QWidget& view) {
            auto* screen = qobject_cast<pf::Screen*>(&view);
            // The other terminal writes mark 2 after the view has shown 10003 unmarked, so the
            // shown mark no longer matches the stored one.
            EXPECT_EQ(other_terminal([] {
                          J_Memo_Save("10003", J_Memo{}, J_Memo{2, "二階の裏口"});
                          return 0;
                      }),
                      0);
            screen->control_as<QRadioButton>("i_Color", 1)->setChecked(true);
            screen->control_as<pf::MultiLineTextBox>("i_Memo")->setText("午前中のみ");
            // The save asks, and the answer set by script.answer decides whether terminal 2's mark
            // stays and is reloaded into the view.
            pf::click_control(view, "B2");
            if (answer == pf::MsgResult::No) {
                EXPECT_EQ(data_sql("SELECT KCD, COLOR, COMMENT FROM J_MEMO;"), "10003|2|二階の裏口\n");
                EXPECT_TRUE(screen->control_as<QRadioButton>("i_Color", 2)->isChecked()) << "the stored mark shown";
                EXPECT_EQ(screen->control_as<pf::MultiLineTextBox>("i_Memo")->text().toStdString(), "二階の裏口");
            } else {
                EXPECT_EQ(data_sql("SELECT KCD, COLOR, COMMENT FROM J_MEMO;"), "10003|1|午前中のみ\n");
            }
            pf::click_control(view, "B3");
        });
        script.answer(answer);
        d.Row_Pick(row_of(d, "10003"));
        settle();
        // The two shown dialogs are the detail view and the question; the question names the
        // stored colour and comment.
        ASSERT_EQ(script.shown().size(), 2u) << "asked before the other terminal's mark is written over";
        EXPECT_EQ(script.shown()[1].title, "確認");
        EXPECT_EQ(script.shown()[1].text,
                  "この会員店の背景色とｺﾒﾝﾄは、画面に表示した後に他の端末で変更されています。\n"
                  "現在の登録: ﾋﾟﾝｸ　二階の裏口\n\n上書きしますか？");
        d.unload();
        settle();
    }
}

// The question before writing over another terminal's mark opens on いいえ:
// Enter and Space keep that mark, and Escape and the close box leave the
// box waiting for an answer (いいえ here), never writing over it.
TEST_F(Meibo_Screens, TheQuestionBeforeWritingOverAnotherTerminalsMarkOpensOnNo) {
    const std::string others = "10003|2|二階の裏口\n";
    data_sql("INSERT INTO J_MEMO (KCD, COLOR, COMMENT) VALUES ('10003', 2, '二階の裏口');");
    // Reads the whole table, so the check also catches an extra or missing row.
    const auto stored = [this] { return data_sql("SELECT KCD, COLOR, COMMENT FROM J_MEMO;"); };
    ASSERT_EQ(stored(), others);
    // The view shows the member without a mark; the other terminal then
    // marks it, and this one saves its own.
    const auto view_saves = [this](pf::DialogScript& script) {
        script.act([this](QWidget& view) {
            auto* screen = qobject_cast<pf::Screen*>(&view);
            EXPECT_EQ(other_terminal([] {
                          return J_Memo_Save("10003", J_Memo{}, J_Memo{2, "二階の裏口"}).saved ? 0 : 1;
                      }),
                      0);
            screen->control_as<QRadioButton>("i_Color", 1)->setChecked(true);
            screen->control_as<pf::MultiLineTextBox>("i_Memo")->setText("午前中のみ");
            pf::click_control(view, "B2");
            pf::click_control(view, "B3");
        });
    };
    // J_MEMO is emptied before the view opens, so it shows 10003 unmarked; then view_saves makes
    // the other terminal's write and this terminal's save.
    const auto pick = [this] {
        data_sql("DELETE FROM J_MEMO;");
        J_MEIBO& d = open("123", "");
        d.Row_Pick(row_of(d, "10003"));
        settle();
        d.unload();
        settle();
    };
    // The question is keyed by the detail screen's B2 and its title 確認; pick drives it and stored
    // checks the result.
    question_test::Question q{"会員詳細 B2", "確認", true, view_saves, pick, stored, true};
    question_test::expect_every_question_stops({q});
    // After every way of answering tried, the other terminal's mark is still stored.
    EXPECT_EQ(stored(), others);
}

// The same when the other terminal takes away the mark the screen showed, or
// replaces its comment: the save asks, and no keeps what is stored now and
// shows it.
TEST_F(Meibo_Screens, AMarkDeletedOrReplacedOnAnotherTerminalIsNotOverwrittenUnasked) {
    struct Case {
        const char* name;
        J_Memo other;
        std::string stored;
    };
    const Case cases[] = {
        {"deleted", J_Memo{}, ""},
        {"replaced", J_Memo{1, "裏口へ"}, "10002|1|裏口へ\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases start with 10002 marked 1 with 配達が早い, which the view shows.
        data_sql("DELETE FROM J_MEMO; INSERT INTO J_MEMO (KCD, COLOR, COMMENT) VALUES ('10002', 1, '配達が早い');");
        J_MEIBO& d = open("123", "");
        pf::DialogScript script;
        script.act([&](QWidget& view) {
            auto* screen = qobject_cast<pf::Screen*>(&view);
            const J_Memo other = c.other;
            EXPECT_EQ(other_terminal([other] {
                          // The other terminal passes the mark it saw as its shown mark, so its
                          // own save goes through without asking.
                          return J_Memo_Save("10002", J_Memo{1, "配達が早い"}, other).saved ? 0 : 1;
                      }),
                      0);
            // Only the colour changes here, yet the save still sees that the stored mark differs
            // from the one shown and asks.
            screen->control_as<QRadioButton>("i_Color", 3)->setChecked(true);
            pf::click_control(view, "B2");
            EXPECT_EQ(data_sql("SELECT KCD, COLOR, COMMENT FROM J_MEMO;"), c.stored);
            // In the deleted case J_Memo{} holds colour 0 and an empty comment, so the view falls
            // back to colour 0 and an empty box.
            EXPECT_TRUE(screen->control_as<QRadioButton>("i_Color", c.other.color)->isChecked())
                << "the stored mark shown";
            EXPECT_EQ(screen->control_as<pf::MultiLineTextBox>("i_Memo")->text().toStdString(), c.other.comment);
            pf::click_control(view, "B3");
        });
        script.answer(pf::MsgResult::No);
        d.Row_Pick(row_of(d, "10002"));
        settle();
        ASSERT_EQ(script.shown().size(), 2u) << "asked before the other terminal's change is written over";
        EXPECT_EQ(script.shown()[1].title, "確認");
        d.unload();
        settle();
    }
}

TEST_F(Meibo_Screens, TheChosenMemberIsTakenOverIntoTheSlip) {
    // In_DENKBN "1", the postal code and the address are set before Jsrc, so the directory opens
    // at level 8.
    B_Slip_Main& slip = B_Slip_Main_Show();
    ASSERT_TRUE(pf::simulate::wait_active(&slip));
    pf::set_control_text(slip.control("In_DENKBN"), "1");
    pf::set_control_text(slip.control("In_TDZIP"), "123-4567");
    pf::set_control_text(slip.control("In_TDADDR"), "東京都港区芝公園1-1");
    static_cast<QPushButton*>(slip.control("Jsrc"))->click();
    settle();
    auto* d = qobject_cast<J_MEIBO*>(pf::Screen::find_screen("J_MEIBO"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Area_Level(), 8);

    pf::DialogScript script;
    script.act([](QWidget& view) {
        EXPECT_EQ(pf::control_text(view.findChild<QLabel*>("L_Todoke")), "お届け先は 東京都港区芝公園1-1");
        // B1 in the detail takes row 1, member 10001, into the slip and closes both the detail and
        // the directory.
        pf::click_control(view, "B1");
    });
    d->Row_Pick(1);
    settle();
    EXPECT_EQ(script.unanswered(), 0u);
    EXPECT_EQ(pf::Screen::find_screen("J_MEIBO"), nullptr);
    EXPECT_EQ(pf::Screen::find_screen("J_Meibo_View"), nullptr);
    // The code, name, address, telephone and FAX come from the seeded row of 10001.
    EXPECT_EQ(pf::control_text(slip.control("In_Youcd")), "10001");
    EXPECT_EQ(pf::control_text(slip.control("o_Younm")), "フラワー芝");
    EXPECT_EQ(pf::control_text(slip.control("o_Youaddr")), "東京都港区芝1-1");
    EXPECT_EQ(pf::control_text(slip.control("o_Youtel")), "03-0000-0001");
    EXPECT_EQ(pf::control_text(slip.control("o_Youfax")), "03-9999-0001");
    EXPECT_TRUE(slip.isVisible());
}

// EXIT hands nothing back, and the screen that opened the directory is
// shown again even when it had hidden itself.
TEST_F(Meibo_Screens, ExitShowsTheCallingScreenAgain) {
    B_Slip_Main& slip = B_Slip_Main_Show();
    ASSERT_TRUE(pf::simulate::wait_active(&slip));
    pf::set_control_text(slip.control("In_DENKBN"), "1");
    static_cast<QPushButton*>(slip.control("Jsrc"))->click();
    settle();
    auto* d = qobject_cast<J_MEIBO*>(pf::Screen::find_screen("J_MEIBO"));
    ASSERT_NE(d, nullptr);
    // The slip is hidden by hand to check that EXIT shows it again.
    slip.hide();
    pf::click_control(*d, "EXIT");
    settle();
    EXPECT_EQ(pf::Screen::find_screen("J_MEIBO"), nullptr);
    EXPECT_TRUE(slip.isVisible());
    // EXIT hands back no member, so the member code stays empty.
    EXPECT_EQ(pf::control_text(slip.control("In_Youcd")), "");
}

// The export writes the rows and columns the grid shows and opens the
// workbook; read back with openpyxl.
TEST_F(Meibo_Screens, ExportWritesTheListedMembers) {
    // The recorder script writes the path it is given into opened.txt, and ORVANE_FILE_OPENER
    // points to it, so opening the workbook only records the path.
    const fs::path recorder = pf / "opener.sh";
    const fs::path log = pf / "opened.txt";
    testsupport::write_file(recorder, "#!/bin/sh\n" + testsupport::shell_write_whole("'%s' \"$1\"", log) + "\n");
    fs::permissions(recorder, fs::perms::owner_all);
    testsupport::ScopedEnv opener("ORVANE_FILE_OPENER", recorder.string());

    J_MEIBO& d = open("530", "");
    ASSERT_EQ(listed(d), (Codes{"10006", "10007"}));
    pf::DialogScript script;
    std::string question;
    script.act([&question](QWidget& dialog) {
        if (auto* label = dialog.findChild<QLabel*>(QStringLiteral("lblMessageCaption")))
            question = label->text().toStdString();
        // The first button of the confirmation is pressed, which lets the export go ahead.
        pf::click_control(dialog, "cmdButtons(0)");
    });
    pf::click_control(d, "B5");
    EXPECT_EQ(question, "EXCELﾌｧｲﾙを出力します。");
    const fs::path book = fs::path(Temp_Folder) / "会員名簿.xlsx";
    // The log is polled until it appears, because the workbook is opened through the recorder
    // rather than within this call.
    ASSERT_TRUE(testsupport::wait_for([&] { return fs::exists(log); }));
    EXPECT_EQ(testsupport::read_file(log), book.string());
    // The Python reads the first sheet's name and row count, then the first three non-empty values
    // of each data row.
    const auto read = testsupport::run_python(
        "import sys, openpyxl\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "ws = wb.worksheets[0]\n"
        "print(wb.sheetnames[0], ws.max_row)\n"
        "for row in ws.iter_rows(min_row=2, values_only=True): print(*[v for v in row if v is not None][:3])\n",
        {book.string()});
    // Three rows mean the header plus the two listed members; % and _ survive as text.
    EXPECT_EQ(read.out, "会員名簿 3\n10006 100%花 大阪府大阪市北区6-6\n10007 花_屋 大阪府大阪市中央区7-7\n");
}

TEST_F(Meibo_Screens, Pictures) {
    // Marks 1, 2 and 3 are seeded so the directory picture shows every mark colour.
    data_sql("INSERT INTO J_MEMO (KCD, COLOR, COMMENT) VALUES ('10002', 1, ''), ('10003', 2, ''), ('10004', 3, '');");
    J_MEIBO& d = open("123", "東京都港区芝公園1-1");
    const QImage list = picture(&d);
    ASSERT_TRUE(list.save(QString::fromStdString((shots() / "relay_j_meibo.png").string())));
    // The pixel at (20, 5) is expected to be navy, the band at the top of the directory.
    EXPECT_EQ(list.pixelColor(20, 5), QColor(0, 0, 128)) << "the band";

    pf::DialogScript script;
    script.act([&](QWidget& view) {
        const QImage detail = picture(&view);
        EXPECT_TRUE(detail.save(QString::fromStdString((shots() / "relay_j_meibo_view.png").string())));
        pf::click_control(view, "B3");
    });
    // The detail picture is taken inside the callback while the view is open, and B3 then closes
    // it.
    d.Row_Pick(row_of(d, "10003"));
    settle();
    EXPECT_EQ(script.unanswered(), 0u);
}

}  // namespace
}  // namespace relay_test
