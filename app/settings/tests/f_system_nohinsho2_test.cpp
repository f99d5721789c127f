// The layout-pattern screen and its colour picker offscreen on the
// installation's DATA.mdb (the two default patterns): kinds added up to six,
// removals shifting the later copies, moves, switches and colours travelling
// with their copies, the modes, register, delete and the test print's save;
// the stored rows read back with the sqlite3 tool, the colours read from the
// drawn screen.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include "app/core/data/database_paths.h"
#include "app/core/program/settings.h"
#include "app/core/records/system_records.h"
#include "app/masters/tests/masters_fixture.h"
#include "app/masters/tests/screen_helpers.h"
#include "app/settings/f_system_nohinsho2.h"
#include "app/settings/layout_patterns.h"
#include "app/settings/switch_box.h"
#include "platform/forms/grid.h"
#include "platform/forms/twips.h"
#include "testsupport/shop/other_terminal.h"

using namespace orvane;
using namespace masters_test::screen;
namespace fs = std::filesystem;

namespace {

// Each test opens the screen with open(), drives it through the fixture's click and pick helpers,
// and checks three things: the controls' text, visibility and colour, the Pattern_Rows the screen
// edits in memory, and the rows in M_SYSTEM_NOHINSHO_N read through stored(). Dialogs the screen
// raises (confirmations, balloons, the colour picker) are answered by a pf::DialogScript whose
// steps are queued before the click that raises them. Red is an OLE colour laid out as 0x00BBGGRR,
// so 0x0000FF is pure red, the colour the mode label takes for a new, copied or changed pattern.
constexpr pf::OleColor Red = 0x0000FF;

class LayoutPatterns : public masters_test::MastersTest {
protected:
    // The base setup runs first, then the system table is created and loaded and Denshu_Title_Init
    // runs, in that order, before any test opens the screen.
    void SetUp() override {
        MastersTest::SetUp();
        System_Table_Create();
        System_Load();
        Denshu_Title_Init();
    }

    // Loads before showing, waits for the window to become active and lets pending events run, so
    // the first check sees a drawn screen; only the two-terminal test unloads what this returns.
    F_System_Nohinsho2* open() {
        auto* s = new F_System_Nohinsho2;
        s->load();
        s->show_modeless();
        EXPECT_TRUE(sim::wait_active(s));
        settle();
        return s;
    }

    // A missing label records a failure but yields an empty string, so one bad name does not stop
    // the rest of the test.
    static std::string text(QWidget* screen, const std::string& name) {
        auto* label = pf::find_control_as<QLabel>(screen, name);
        EXPECT_NE(label, nullptr) << name;
        return label ? label->text().toStdString() : std::string();
    }
    // isVisibleTo(screen) looks only at the control and its parents up to the screen, so the
    // answer does not depend on the window being on display.
    static bool shown(QWidget* screen, const std::string& name) {
        QWidget* w = pf::find_control(screen, name);
        EXPECT_NE(w, nullptr) << name;
        return w && w->isVisibleTo(screen);
    }
    // ASSERT_NE leaves only this helper on a missing button; settle then lets the screen's
    // handlers finish before the test checks anything.
    static void click(QWidget* screen, const std::string& name) {
        auto* b = pf::find_control_as<QAbstractButton>(screen, name);
        ASSERT_NE(b, nullptr) << name;
        b->click();
        settle();
    }
    static bool checked(QWidget* screen, const std::string& name) {
        auto* b = pf::find_control_as<QAbstractButton>(screen, name);
        EXPECT_NE(b, nullptr) << name;
        return b && b->isChecked();
    }
    // The order labels of the visible positions.
    static std::vector<std::string> order(QWidget* screen) {
        std::vector<std::string> out;
        // Hidden positions are skipped rather than ended on, so the result holds the visible
        // labels in position order: three for pattern 1, six for pattern 2.
        for (int i = 0; i < Max_Pattern_Copies; ++i)
            if (shown(screen, "L_DEN(" + std::to_string(i) + ")"))
                out.push_back(text(screen, "L_DEN(" + std::to_string(i) + ")"));
        return out;
    }
    static std::pair<std::string, QColor> mode(QWidget* screen) {
        auto* label = pf::find_control_as<QLabel>(screen, "L_Mode");
        // Text and text colour come back as one pair, so a test can compare both against a single
        // expected value.
        return {label->text().toStdString(), label->palette().color(QPalette::WindowText)};
    }
    // A click on a row of the pattern list, where the user would click.
    static void pick(QWidget* screen, int row) {
        auto* grid = pf::find_control_as<pf::Grid>(screen, "vaSpread1");
        // Rows are counted from 1 as the grid's own GetText counts them, while the model index is
        // counted from 0, hence row - 1; model column 1 is the second column.
        const QRect cell = grid->visualRect(grid->model()->index(row - 1, 1));
        // The click goes through the viewport at the cell's centre, so the grid's own mouse
        // handling picks the row.
        sim::mouse_click(grid->viewport(), Qt::LeftButton, cell.center());
        settle();
    }
    std::vector<std::string> stored(std::int64_t pattern) {
        // Ordered by SEQNO so the rows compare in screen order; each row comes back as its fields
        // joined by '|', e.g. " O'Hara's 花 |2|1|1|1|0|42" is sequence 2, kind 1, switches 1, 1 and
        // 0, colour 42.
        return data_rows(
            "SELECT PTNNAME, SEQNO, DENSHU, TD_PRINT, CN_PRINT, KZ_PRINT, PR_COLOR FROM "
            "M_SYSTEM_NOHINSHO_N WHERE PTNNO = " +
            std::to_string(pattern) + " ORDER BY SEQNO;");
    }
    // The background drawn inside a control's left edge, clear of its text
    // and border.
    static QColor middle(QWidget* control) {
        const QImage image = control->grab().toImage();
        // x = 3 keeps the sample inside the left border, and half the height keeps it off the
        // letters of a one-line title.
        return image.pixelColor(3, image.height() / 2);
    }
};

TEST_F(LayoutPatterns, OpensOnTheDefaultPatternAndShowsAnotherWhenPicked) {
    F_System_Nohinsho2* s = open();
    auto* grid = s->control_as<pf::Grid>("vaSpread1");
    // The installation holds only the two default patterns, so the list has two rows and pattern 1
    // is shown first.
    ASSERT_EQ(grid->MaxRows(), 2);
    EXPECT_EQ(grid->GetText(1, 1), "1");
    EXPECT_EQ(grid->GetText(2, 2), "標準２頁伝票");
    EXPECT_EQ(text(s, "L_PTNNO"), "1");
    EXPECT_EQ(s->control_as<pf::BoxControl>("In_PTNNM")->Text(), "標準１頁伝票");
    EXPECT_EQ(order(s), (std::vector<std::string>{"（控え）", "納品・請求書", "受　領　書"}));
    EXPECT_EQ(mode(s).first, F_System_Nohinsho2::Mode_Shown);
    EXPECT_FALSE(s->control("B2")->isEnabled()) << "the default pattern";
    EXPECT_TRUE(shown(s, "L_Kitei"));
    // Kinds 0, 2 and 5 are the three copies of pattern 1; the next test shows that removing kind 0
    // leaves 5 then 2.
    for (int kind : {0, 2, 5}) EXPECT_TRUE(checked(s, "CK_DEN(" + std::to_string(kind) + ")"));
    EXPECT_FALSE(checked(s, "KZ_PRINT(2)")) << "受領書 prints no account lines";
    EXPECT_EQ(text(s, "L_Meisai(2)"), " お誕生日ｱﾚﾝｼﾞﾒﾝﾄ 1個") << "no prices on a receipt";
    EXPECT_EQ(text(s, "KEISEN_F(0)"), "品名　 　　　数量　　単価　金額　 備考");

    pick(s, 2);
    EXPECT_EQ(text(s, "L_PTNNO"), "2");
    EXPECT_EQ(order(s).size(), 6u);
    EXPECT_TRUE(shown(s, "F_Shijisho(5)")) << "the work instruction has a frame of its own";
    EXPECT_FALSE(shown(s, "F_Nohinsho(5)"));
    EXPECT_TRUE(shown(s, "F_Nohinsho(4)"));
    EXPECT_TRUE(s->control("B2")->isEnabled());
    EXPECT_FALSE(shown(s, "L_Kitei"));
    EXPECT_EQ(Pattern_Rows.size(), 6u);
    // Pattern_Rows holds what the screen shows; fields run kind, the three print switches, then
    // colour, in the order of stored()'s columns.
    EXPECT_EQ(Pattern_Rows[3], (Pattern_Row{3, 1, 1, 0, 12}));
}

TEST_F(LayoutPatterns, AtMostSixCopiesAndARemovalShiftsTheLaterCopiesWithTheirSwitchesAndColours) {
    F_System_Nohinsho2* s = open();
    pick(s, 2);
    const std::vector<Pattern_Row> six = Pattern_Rows;
    // Pattern 2 already has six copies, so checking a seventh kind is undone and the in-memory
    // rows stay exactly as they were.
    click(s, "CK_DEN(5)");
    EXPECT_FALSE(checked(s, "CK_DEN(5)")) << "a seventh kind unchecks itself";
    EXPECT_EQ(Pattern_Rows, six);

    pick(s, 1);  // 控え, 納品・請求書, 受領書
    EXPECT_EQ(mode(s).first, F_System_Nohinsho2::Mode_Shown);
    // Position 1 is 納品・請求書; turning its orderer switch off marks the pattern changed in red and
    // greys the switch.
    click(s, "CN_PRINT(1)");  // 納品・請求書 without the orderer
    EXPECT_EQ(mode(s), std::make_pair(std::string(F_System_Nohinsho2::Mode_Changed), pf::to_qcolor(Red)));
    EXPECT_EQ(s->control("CN_PRINT", 1)->palette().color(QPalette::WindowText), pf::to_qcolor(Switch_Grey));
    // Removing kind 0 at position 0 shifts each later copy up one place, carrying its switches and
    // colour: 納品・請求書 moves to 0 with CN off, and 受領書 moves to 1.
    click(s, "CK_DEN(0)");
    EXPECT_EQ(order(s), (std::vector<std::string>{"納品・請求書", "受　領　書"}));
    EXPECT_EQ(Pattern_Rows, (std::vector<Pattern_Row>{{5, 1, 0, 1, 11}, {2, 1, 1, 0, 41}}));
    EXPECT_FALSE(checked(s, "CN_PRINT(0)"));
    EXPECT_TRUE(checked(s, "CN_PRINT(1)"));
    EXPECT_FALSE(checked(s, "KZ_PRINT(1)"));
    EXPECT_EQ(text(s, "L_TITLE(1)"), "受　領　書");
    EXPECT_FALSE(shown(s, "F_Nohinsho(2)"));
    EXPECT_FALSE(shown(s, "L_DEN(2)"));
    // With two copies only position 0 shows a move button, as the last position has nothing below
    // it to swap with.
    EXPECT_TRUE(shown(s, "cmd_UpDown(0)"));
    EXPECT_FALSE(shown(s, "cmd_UpDown(1)"));

    // Picking the row on screen keeps the changes; another row drops them.
    pick(s, 1);
    EXPECT_EQ(Pattern_Rows.size(), 2u);
    pick(s, 2);
    pick(s, 1);
    // Pattern 2 was shown in between, so picking row 1 again reloads pattern 1's three stored
    // copies.
    EXPECT_EQ(Pattern_Rows.size(), 3u);
    EXPECT_EQ(stored(1).size(), 3u) << "nothing was stored";
}

TEST_F(LayoutPatterns, ANewPatternIsRegisteredInOrderWithItsMovedCopiesAndItsColour) {
    F_System_Nohinsho2* s = open();
    click(s, "cmd_Insert");
    EXPECT_EQ(mode(s), std::make_pair(std::string(F_System_Nohinsho2::Mode_New), pf::to_qcolor(Red)));
    // The new pattern takes the number after the highest one in the list, 3 here, and starts with
    // no copies.
    EXPECT_EQ(text(s, "L_PTNNO"), "3");
    EXPECT_TRUE(order(s).empty());
    EXPECT_FALSE(s->control("B2")->isEnabled());
    EXPECT_FALSE(shown(s, "L_Kitei"));
    s->control_as<pf::BoxControl>("In_PTNNM")->Set_Text(" O'Hara's 花 ");
    // Checking kinds 0, 1 and 2 lays the copies out as 控え, 請求書, 受領書, so position 1 is 請求書.
    for (int kind : {0, 1, 2}) click(s, "CK_DEN(" + std::to_string(kind) + ")");
    EXPECT_EQ(mode(s).first, F_System_Nohinsho2::Mode_New) << "changes leave the new-pattern mode";
    click(s, "KZ_PRINT(1)");  // 請求書 without the account lines

    // Outlined orange for 請求書 through the picker.
    pf::DialogScript script;
    std::vector<std::string> captions;
    script.act([&](QWidget& picker) {
        // Swatches are coded colour * 10 + 1 for filled and + 2 for outlined; 42 is colour 4
        // outlined, and every swatch carries the copy's title.
        for (int code : {11, 42, 52}) captions.push_back(text(&picker, "S_Color(" + std::to_string(code) + ")"));
        sim::mouse_click(pf::find_control(&picker, "S_Color(42)"));
    });
    click(s, "cmd_Color(1)");
    EXPECT_EQ(script.unanswered(), 0u);
    EXPECT_EQ(captions, std::vector<std::string>(3, "請　求　書"));
    EXPECT_EQ(Pattern_Rows[1].PR_COLOR, 42);
    EXPECT_EQ(middle(s->control("L_TITLEB", 1)), QColor(255, 255, 255)) << "outlined: a white band";

    // The move button at position 1 swaps positions 1 and 2, so 受領書 comes up carrying its colour
    // 41 and its off KZ switch, and 請求書 goes down with 42.
    click(s, "cmd_UpDown(1)");  // 受領書 before 請求書
    EXPECT_EQ(order(s), (std::vector<std::string>{"（控え）", "受　領　書", "請　求　書"}));
    EXPECT_FALSE(checked(s, "KZ_PRINT(2)")) << "the switch moved with its copy";
    // Colour 4 is OLE 0x0080FF, which is red FF, green 80, blue 00: orange, here drawn as a filled
    // band.
    EXPECT_EQ(middle(s->control("L_TITLEB", 1)), pf::to_qcolor(0x0080FF)) << "filled orange moved up";

    answer(script, 0);
    click(s, "B1");
    // The name is kept with its spaces and quotes; position 2 holds 請求書 (kind 1) with KZ off and
    // the outlined 42.
    EXPECT_EQ(stored(3), (std::vector<std::string>{" O'Hara's 花 |0|0|1|1|1|22", " O'Hara's 花 |1|2|1|1|0|41",
                                                   " O'Hara's 花 |2|1|1|1|0|42"}));
    EXPECT_EQ(mode(s).first, F_System_Nohinsho2::Mode_Shown);
    EXPECT_EQ(s->control_as<pf::Grid>("vaSpread1")->MaxRows(), 3);
    // Registering adds the pattern to the list as row 3, makes it the active row and enables
    // delete.
    EXPECT_EQ(s->control_as<pf::Grid>("vaSpread1")->ActiveRow(), 3);
    EXPECT_TRUE(s->control("B2")->isEnabled());

    // Register again in mode 3: the rows of 3 are replaced, not added to.
    click(s, "CK_DEN(0)");
    answer(script, 0);
    click(s, "B1");
    EXPECT_EQ(stored(3).size(), 2u);
    EXPECT_EQ(stored(1).size(), 3u);
}

TEST_F(LayoutPatterns, RegisterAndTheTestPrintsSaveRefuseANamelessOrEmptyPattern) {
    F_System_Nohinsho2* s = open();
    pf::DialogScript script;
    std::string first, second, third;
    click(s, "cmd_Insert");
    // Each register first asks for confirmation (answered 0), and the refusal then arrives as a
    // balloon whose text is captured.
    answer(script, 0);
    balloon(script, &first);
    click(s, "B1");
    s->control_as<pf::BoxControl>("In_PTNNM")->Set_Text("名前");
    answer(script, 0);
    balloon(script, &second);
    click(s, "B1");
    EXPECT_EQ(first, "納品書パターン名称は必ず入力してください。");
    EXPECT_EQ(second, "出力伝票種類は必ず１つ以上選択してください。");
    // Nine rows are the three of pattern 1 plus the six of pattern 2, so neither refusal stored
    // anything.
    EXPECT_EQ(data_rows("SELECT COUNT(*) FROM M_SYSTEM_NOHINSHO_N;"), std::vector<std::string>{"9"});

    // Every copy of the default pattern removed, then the test print: its
    // save refuses, and pattern 1 keeps its rows.
    pick(s, 2);
    // Picking pattern 2 and then 1 leaves the unregistered new pattern and reloads pattern 1 from
    // the database.
    pick(s, 1);
    for (int kind : {0, 2, 5}) click(s, "CK_DEN(" + std::to_string(kind) + ")");
    answer(script, 0);
    balloon(script, &third);
    click(s, "B3");
    EXPECT_EQ(third, "出力伝票種類は必ず１つ以上選択してください。");
    EXPECT_EQ(stored(1).size(), 3u);
    // Both counts at zero show that each queued answer and balloon was used, none left over.
    EXPECT_EQ(script.unanswered(), 0u);
    EXPECT_EQ(script.steps_left(), 0u);
}

TEST_F(LayoutPatterns, DeletingAPatternMovesItsCustomersToTheDefaultPatternInOneStep) {
    add_customer(10, "使う店", "PTNNO", "2");
    add_customer(11, "使わない店", "PTNNO", "1");
    F_System_Nohinsho2* s = open();
    pick(s, 2);
    pf::DialogScript script;
    std::string question;
    // Answer 1 declines; the question counts only customer 10, the one using pattern 2, and
    // nothing is deleted.
    answer(script, 1, &question);  // いいえ
    click(s, "B2");
    EXPECT_NE(question.find("得意先(1件)は1番のパターンに変更されます"), std::string::npos) << question;
    EXPECT_EQ(stored(2).size(), 6u);

    answer(script, 0);
    click(s, "B2");
    EXPECT_TRUE(stored(2).empty());
    // Customer 10 now points at pattern 1, and customer 11 was already on it.
    EXPECT_EQ(data_rows("SELECT TSCD, PTNNO FROM M_TOKUISAKI ORDER BY TSCD;"),
              (std::vector<std::string>{"10|1", "11|1"}));
    EXPECT_EQ(text(s, "L_PTNNO"), "1");
    // With pattern 2 gone, the screen falls back to pattern 1, the only row left, whose delete
    // button stays disabled.
    EXPECT_EQ(s->control_as<pf::Grid>("vaSpread1")->MaxRows(), 1);
    EXPECT_FALSE(s->control("B2")->isEnabled());
    EXPECT_TRUE(shown(s, "L_Kitei"));
}

// Two terminals: while this screen shows pattern 2 and its question is
// open, the other terminal (a forked process) renames or deletes it. The
// register and the delete write nothing over that, a deleted pattern is not
// brought back, and the clerk reads why.
TEST_F(LayoutPatterns, RegisterAndDeleteActOnlyOnThePatternAsTheScreenShowedIt) {
    struct Case {
        const char* what;
        const char* button;
        bool deletes;  // the other terminal deletes the pattern, or renames it
        std::string told;
        std::size_t rows_after;
    };
    const Case cases[] = {
        {"renamed, then registered", "B1", false, Pattern_Changed_Message, 6},
        {"deleted, then registered", "B1", true, Pattern_Gone_Message, 0},
        {"renamed, then deleted", "B2", false, Pattern_Delete_Changed_Message, 6},
        {"deleted, then deleted", "B2", true, Pattern_Delete_Gone_Message, 0},
    };
    // Pattern 2's rows are read once, so every case can put the pattern back as it was stored.
    const std::vector<Pattern_Row> two = Pattern_Load(Data_Db(), 2);
    testsupport::TempDir other{"other-terminal"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case restores pattern 2 under its stored name and closes the databases before the
        // screen opens.
        Pattern_Store(Data_Db(), true, 2, "標準２頁伝票", two);
        Close_Databases();
        F_System_Nohinsho2* s = open();
        pick(s, 2);
        s->control_as<pf::BoxControl>("In_PTNNM")->Set_Text("こちらの名前");

        pf::DialogScript script;
        std::string told;
        // The other terminal's change runs while the screen's question is open, before that
        // question is answered.
        answer_after(script, [&] {
            EXPECT_EQ(0, testsupport::other_terminal_run(other.path(), [&] {
                          if (c.deletes)
                              Pattern_Delete(Data_Db(), 2);
                          else
                              Pattern_Store(Data_Db(), true, 2, "あちらの名前", two);
                      }));
        });
        balloon(script, &told);
        click(s, c.button);
        EXPECT_EQ(script.unanswered(), 0u);
        std::string expected = c.told;
        // Line breaks are removed from both texts so only the words of the message are compared.
        std::erase(told, '\n');
        std::erase(expected, '\n');
        EXPECT_EQ(told, expected);
        const std::vector<std::string> after = stored(2);
        EXPECT_EQ(after.size(), c.rows_after);
        // Any row left carries the other terminal's name, so this screen's name "こちらの名前" was never
        // written.
        for (const std::string& row : after) EXPECT_EQ(row.substr(0, row.find('|')), "あちらの名前");
        // Unloading after each case lets the next case open the screen afresh on the restored
        // pattern.
        s->unload();
        settle();
    }
}

TEST_F(LayoutPatterns, ThePickerLettersEverySwatchAndItsBackButtonKeepsTheCode) {
    F_System_Nohinsho2* s = open();
    pf::DialogScript script;
    std::vector<std::pair<int, QColor>> filled, outlined;
    std::string caption;
    script.act([&](QWidget& picker) {
        caption = picker.windowTitle().toStdString();
        // Colours 1 to 5 each have a filled swatch (code colour * 10 + 1) and an outlined one
        // (code colour * 10 + 2).
        for (int colour = 1; colour <= 5; ++colour) {
            EXPECT_EQ(text(&picker, "S_Color(" + std::to_string(colour * 10 + 1) + ")"), "受　領　書");
            filled.emplace_back(colour,
                                middle(pf::find_control(&picker, "S_Color(" + std::to_string(colour * 10 + 1) + ")")));
            outlined.emplace_back(
                colour, middle(pf::find_control(&picker, "S_Color(" + std::to_string(colour * 10 + 2) + ")")));
        }
        // EXIT closes the picker without choosing a swatch, so the copy keeps its code 41.
        pf::click_control(picker, "EXIT");
    });
    click(s, "cmd_Color(2)");
    EXPECT_EQ(caption, " 納品書の色指定");
    // Indexed by colour - 1; the filled swatch of colour 4 is the orange 0x0080FF.
    const pf::OleColor colours[] = {0xFF0000, 0x008000, 0x004080, 0x0080FF, 0x000000};
    for (const auto& [colour, seen] : filled) EXPECT_EQ(seen, pf::to_qcolor(colours[colour - 1])) << colour;
    for (const auto& [colour, seen] : outlined) EXPECT_EQ(seen, QColor(255, 255, 255)) << colour;
    EXPECT_EQ(Pattern_Rows[2].PR_COLOR, 41);
    EXPECT_EQ(mode(s).first, F_System_Nohinsho2::Mode_Changed) << "closing the picker still marks a change";
}

TEST_F(LayoutPatterns, CopyStartsFromTheStoredPatternOfTheActiveRow) {
    F_System_Nohinsho2* s = open();
    pick(s, 2);
    click(s, "cmd_Insert");
    // The unregistered new pattern gets a kind, but the copy below starts from pattern 2 as
    // stored, not from these edits.
    click(s, "CK_DEN(4)");
    click(s, "cmd_Copy");
    EXPECT_EQ(mode(s), std::make_pair(std::string(F_System_Nohinsho2::Mode_Copy), pf::to_qcolor(Red)));
    EXPECT_EQ(text(s, "L_PTNNO"), "3");
    EXPECT_EQ(s->control_as<pf::BoxControl>("In_PTNNM")->Text(), "標準２頁伝票");
    // The six copies come from pattern 2, while the number 3 is the next free one.
    EXPECT_EQ(Pattern_Rows.size(), 6u);
    s->control_as<pf::BoxControl>("In_PTNNM")->Set_Text("２頁の写し");
    pf::DialogScript script;
    answer(script, 0);
    click(s, "B1");
    EXPECT_EQ(stored(3).size(), 6u);
    // Registering the copy adds pattern 3's six rows and leaves pattern 2's six as they were.
    EXPECT_EQ(stored(2).size(), 6u);
}

// Pictures of the screen for a person to look at, in the build's
// test-output folder.
TEST_F(LayoutPatterns, Screenshot) {
    F_System_Nohinsho2* s = open();
    pick(s, 2);
    // The folder sits next to the binary folder and is created if missing.
    const fs::path shots = fs::path(ORVANE_BIN_DIR).parent_path() / "test-output";
    fs::create_directories(shots);
    settle();
    const QImage image = s->grab().toImage();
    // 15270 twips is the form's width; the 15-twip margin is one pixel at 96 dots per inch.
    EXPECT_NEAR(pf::pixels_to_twips(image.width()), 15270, 15);
    EXPECT_TRUE(image.save(QString::fromStdString((shots / "F_System_Nohinsho2.png").string())));
}

// The note under the kind boxes reads whole on one line inside its frame,
// clear of the frame's border.
TEST_F(LayoutPatterns, TheSixKindsNoteStandsWholeInsideItsFrame) {
    F_System_Nohinsho2* s = open();
    QLabel* note = nullptr;
    // The note is found by its text, so a moved or renamed label still matches; the last match
    // found is the one kept.
    for (QLabel* label : s->findChildren<QLabel*>())
        if (label->text() == QStringLiteral("※ 1パターンに最大６種類まで選択可能です")) note = label;
    ASSERT_NE(note, nullptr);
    auto* frame = qobject_cast<QGroupBox*>(note->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->title().toStdString(), "出力伝票種類");
    EXPECT_TRUE(label_shown_whole(note));
    // One line means either no word wrap, or a wrapped height no taller than one line plus a
    // pixel.
    EXPECT_FALSE(note->wordWrap() && note->heightForWidth(note->width()) > note->fontMetrics().height() + 1)
        << "one line";
    EXPECT_TRUE(frame->contentsRect().contains(note->geometry()))
        << "the note ends at " << note->geometry().bottom() << ", the frame's inside at "
        << frame->contentsRect().bottom();
}

// The item heading of every copy in the preview ("品名 ... 備考") is drawn
// whole: white letters inside its coloured band, clear of both ends.
TEST_F(LayoutPatterns, TheItemHeadingOfEveryCopyStandsInsideItsBand) {
    F_System_Nohinsho2* s = open();
    pick(s, 2);  // the six-copy pattern: five slip copies and the work order
    int checked = 0;
    // Every position has both heading labels, KEISEN_F and KEISEN_FS; only the visible one of each
    // pair is checked.
    for (int k = 0; k < Max_Pattern_Copies; ++k) {
        for (const char* name : {"KEISEN_F", "KEISEN_FS"}) {
            const std::string heading = std::string(name) + "(" + std::to_string(k) + ")";
            auto* label = pf::find_control_as<QLabel>(s, heading);
            ASSERT_NE(label, nullptr) << heading;
            if (!label->isVisibleTo(s)) continue;
            SCOPED_TRACE(heading);
            // The copy's panel as drawn, cut to the heading: the columns that
            // hold the white letters.
            const QImage panel = label->parentWidget()->grab().toImage();
            const QImage band = panel.copy(label->geometry());
            int first = -1, last = -1;
            // Records the leftmost and rightmost columns holding a near-white pixel, a grey level
            // above 200, which stands for the letters.
            for (int x = 0; x < band.width(); ++x)
                for (int y = 0; y < band.height(); ++y)
                    if (qGray(band.pixel(x, y)) > 200) {
                        if (first < 0) first = x;
                        last = x;
                    }
            ASSERT_GE(first, 0) << "letters drawn";
            // Letters must leave at least two clear columns at each end of the band.
            EXPECT_GE(first, 2) << "the first letter's left stroke is inside the band";
            EXPECT_LE(last, band.width() - 3) << "the last letter inside the band";
            ++checked;
        }
    }
    // Pattern 2 has six copies and each shows exactly one heading, so six headings are checked.
    EXPECT_EQ(checked, 6);
}

}  // namespace
