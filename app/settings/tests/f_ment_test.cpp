// The code-master screen offscreen on the installation's files: register,
// overwrite and delete in each master with the grid re-sorted, the relay
// network's rows refused for editing, the closing days ticked in place, and
// the question before deleting a code that slips still use, and another
// clerk's short write waited for after a long lock was given up on. What the
// files hold is read with the sqlite3 program.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include <QComboBox>
#include <QImage>
#include <QRadioButton>

#include "app/core/data/database_paths.h"
#include "app/masters/tests/masters_fixture.h"
#include "app/masters/tests/screen_helpers.h"
#include "app/settings/f_ment.h"
#include "app/settings/settings_refused.h"
#include "platform/db/busy_wait.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/twips.h"
#include "testsupport/database_lock.h"
#include "testsupport/shop/other_terminal.h"

using namespace orvane;
using namespace masters_test::screen;
using Lines = std::vector<std::string>;

namespace {

class FMentTest : public masters_test::MastersTest {
protected:
    void open() {
        Close_Databases();
        screen_ = new F_Ment;
        screen_->show_modeless();
        ASSERT_TRUE(sim::wait_active(screen_));
        settle();
    }

    pf::BoxControl* box(const std::string& name) const { return screen_->control_as<pf::BoxControl>(name); }
    pf::Grid* grid(const char* name) const { return screen_->control_as<pf::Grid>(name); }
    QComboBox* list(const char* name) const { return screen_->control_as<QComboBox>(name); }
    void choose(int option) {
        sim::mouse_click(screen_->control("Option1", option));
        settle();
    }
    void click(const char* button) {
        sim::mouse_click(screen_->control(button));
        settle();
    }
    // Types a code into the emptied field and leaves it, as a user does.
    void type_code(const std::string& field, const std::string& code, const std::string& next) {
        box(field)->Set_Text("");
        focus(box(field));
        type(code);
        focus(box(next));
    }

    // The texts of a grid column over its record rows, top to bottom.
    Lines column(pf::Grid* g, int col) const {
        Lines texts;
        for (int row = 1; row <= static_cast<int>(g->DataSource()->RecordCount()); ++row)
            texts.push_back(g->GetText(col, row).value_or("?"));
        return texts;
    }

    F_Ment* screen_ = nullptr;
};

struct NamedMaster {
    int option;
    const char* table;
    const char* code;
    const char* name;
    const char* code_field;
    const char* name_field;
    const char* grid;
};

TEST_F(FMentTest, EachCodeMasterRegistersOverwritesAndDeletesWithItsGridSortedByCode) {
    const NamedMaster masters[] = {
        {0, "M_HINSHU", "HINSHU", "HINSHUNM", "In_Cd1", "In_Name1", "vaSpread1"},
        {1, "M_YOTO", "YOTO", "YOTONM", "In_Cd1", "In_Name1", "vaSpread1"},
        {2, "M_TANI", "TANI", "TANINM", "In_Cd1", "In_Name1", "vaSpread1"},
        {5, "M_NYHOHO", "NYHOHO", "NYHOHONM", "In_Cd4", "In_Name4", "vaSpread4"},
    };
    open();
    pf::DialogScript script;  // nothing here may ask or complain
    for (const NamedMaster& m : masters) {
        SCOPED_TRACE(m.table);
        const std::string table = m.table, code = m.code, name = m.name;
        const std::string codes_sql = "SELECT " + code + " FROM " + table + " ORDER BY " + code + ";";
        choose(m.option);
        EXPECT_EQ(focused(screen_), m.code_field);
        const auto enter = [&](const char* code, const char* text) {
            type_code(m.code_field, code, m.name_field);
            box(m.name_field)->Set_Text(text);
            click("B1");
            EXPECT_EQ(box(m.code_field)->Text(), "");
            EXPECT_EQ(box(m.name_field)->Text(), "");
            EXPECT_EQ(focused(screen_), m.code_field);
        };

        // New codes between and after the others, then one overwritten.
        enter("11", "十一");
        enter("55", " 五十五 ");
        enter("11", "上書き");
        EXPECT_EQ(data_rows("SELECT quote(" + name + ") FROM " + table + " WHERE " + code + " IN (11, 55) ORDER BY " +
                            code + ";"),
                  (Lines{"'上書き'", "' 五十五 '"}))
            << "the name is stored as typed";
        const Lines stored = data_rows(codes_sql);
        EXPECT_EQ(column(grid(m.grid), 1), stored);
        const auto at = std::find(stored.begin(), stored.end(), "11") - stored.begin() + 1;
        EXPECT_EQ(grid(m.grid)->GetText(2, static_cast<int>(at)), "上書き");
        EXPECT_EQ(grid(m.grid)->MaxRows(), F_Ment::Min_Grid_Rows) << "fewer records than a page: blank rows below";

        box(m.code_field)->Set_Text("11");
        click("B2");
        EXPECT_EQ(data_rows("SELECT count(*) FROM " + table + " WHERE " + code + " IN (11, 55);"), Lines{"1"});
        EXPECT_EQ(column(grid(m.grid), 1), data_rows(codes_sql));
        box(m.code_field)->Set_Text("0");
        click("B2");  // 0 is no code: nothing goes
        EXPECT_EQ(column(grid(m.grid), 1), data_rows(codes_sql));
    }
    EXPECT_TRUE(script.shown().empty());
}

TEST_F(FMentTest, APickGridHoldsEveryRecordBeyondItsMinimum) {
    std::string rows;
    for (int code = 100; code < 140; ++code) rows += "(" + std::to_string(code) + ", 'p" + std::to_string(code) + "'),";
    rows.back() = ';';
    data_sql("INSERT INTO M_NYHOHO (NYHOHO, NYHOHONM) VALUES " + rows);
    open();
    choose(5);
    EXPECT_EQ(grid("vaSpread4")->MaxRows(), 46);
    EXPECT_EQ(grid("vaSpread4")->GetText(1, 46), "139");
}

TEST_F(FMentTest, ProductsRegisterWithUnitPriceAndTaxClassAndTheListsFollowTheEntry) {
    data_sql("INSERT INTO M_SHOHIN (SHCD, SHNAME, TANI, TANKA, KZKBN) VALUES (20, 'バラ', 5, 300, 0);");
    open();
    choose(4);
    EXPECT_EQ(focused(screen_), "In_Cd2");
    EXPECT_EQ(list("In_Tani2")->count(), 7);
    EXPECT_EQ(list("In_Kzkbn2")->itemText(2).toStdString(), "外税");

    // An unchosen unit stops the register at the unit list.
    box("In_Cd2")->Set_Text("15");
    box("In_Name2")->Set_Text("カーネーション");
    click("B1");
    EXPECT_EQ(screen_->focusWidget(), list("In_Tani2"));
    list("In_Tani2")->setCurrentIndex(1);   // 束
    list("In_Kzkbn2")->setCurrentIndex(2);  // 外税
    box("In_Tanka2")->Set_Text("1,050");
    click("B1");
    EXPECT_EQ(data_rows("SELECT SHCD, SHNAME, TANI, TANKA, KZKBN, PRTFLG FROM M_SHOHIN ORDER BY SHCD;"),
              (Lines{"15|カーネーション|2|1050|2|0", "20|バラ|5|300|0|0"}));
    EXPECT_EQ(column(grid("vaSpread3"), 1), (Lines{"15", "20"}));
    EXPECT_EQ(grid("vaSpread3")->GetText(3, 1), "束");
    EXPECT_EQ(grid("vaSpread3")->GetText(4, 1), "1,050");
    EXPECT_EQ(grid("vaSpread3")->GetText(5, 1), "外税");
    EXPECT_EQ(list("In_Tani2")->currentIndex(), 0) << "after a register both lists show their first entries";
    EXPECT_EQ(list("In_Kzkbn2")->currentIndex(), 0);
    EXPECT_EQ(box("In_Tanka2")->Text(), "");

    // Typing a known code and leaving the field loads the product; the
    // register then overwrites it, and a blank price is 0.
    type_code("In_Cd2", "20", "In_Name2");
    EXPECT_EQ(box("In_Name2")->Text(), "バラ");
    EXPECT_EQ(list("In_Tani2")->currentText().toStdString(), "本");
    EXPECT_EQ(box("In_Tanka2")->Text(), "300");
    box("In_Tanka2")->Set_Text("");
    click("B1");
    EXPECT_EQ(data_rows("SELECT TANKA FROM M_SHOHIN WHERE SHCD = 20;"), Lines{"0"});

    // Picking a row loads it; the delete empties the entry and the lists.
    emit grid("vaSpread3")->RowPick(1, 1);
    settle();
    EXPECT_EQ(box("In_Cd2")->Text(), "15");
    EXPECT_EQ(focused(screen_), "In_Name2");
    click("B2");
    EXPECT_EQ(data_rows("SELECT SHCD FROM M_SHOHIN;"), Lines{"20"});
    EXPECT_EQ(column(grid("vaSpread3"), 1), Lines{"20"});
    EXPECT_EQ(list("In_Tani2")->currentIndex(), -1);
    EXPECT_EQ(list("In_Kzkbn2")->currentIndex(), -1);
}

TEST_F(FMentTest, APriceBeyondTheMoneyRangeIsRefused) {
    open();
    choose(4);
    box("In_Cd2")->Set_Text("1");
    box("In_Name2")->Set_Text("高い");
    list("In_Tani2")->setCurrentIndex(0);
    list("In_Kzkbn2")->setCurrentIndex(0);
    box("In_Tanka2")->Set_Text("99999999999");
    pf::DialogScript script;
    std::string message;
    balloon(script, &message);
    click("B1");
    EXPECT_EQ(message.substr(0, message.find("\r")), "金額が大きすぎます。±2,147,483,647円以内にして下さい。");
    EXPECT_EQ(data_rows("SELECT count(*) FROM M_SHOHIN;"), Lines{"0"});
}

TEST_F(FMentTest, RowsOfTheRelayCodeSetAreNotLoadedForEditing) {
    data_sql("INSERT INTO M_HINSHU (HINSHU, HINSHUNM) VALUES (70, '  自店の品種 ');");
    open();
    box("In_Name1")->Set_Text("入力中");

    struct Attempt {
        const char* what;
        std::function<void()> act;
    };
    const Attempt refused[] = {
        {"typed code", [&] { type_code("In_Cd1", "10", "In_Name1"); }},
        {"picked row",
         [&] {
             emit grid("vaSpread1")->RowPick(1, 8);  // code 10, a relay row
         }},
    };
    for (const Attempt& a : refused) {
        SCOPED_TRACE(a.what);
        pf::DialogScript script;
        std::string message;
        balloon(script, &message);
        a.act();
        settle();
        EXPECT_EQ(message, "JFTDｺｰﾄﾞは修正できません。");
        EXPECT_EQ(box("In_Name1")->Text(), "入力中");
    }

    // The register itself does not ask: the name in the field goes over
    // the relay row of the code in the field.
    click("B1");
    EXPECT_EQ(data_rows("SELECT HINSHUNM, JFLG FROM M_HINSHU WHERE HINSHU = 10;"), Lines{"入力中|-1"});

    // The shop's own rows load (the name trimmed); blank rows and the
    // header pick nothing.
    type_code("In_Cd1", "70", "In_Name1");
    EXPECT_EQ(box("In_Name1")->Text(), "自店の品種");
    box("In_Name1")->Set_Text("");
    {
        pf::DialogScript script;
        emit grid("vaSpread1")->RowPick(1, 0);
        emit grid("vaSpread1")->RowPick(1, 27);
        settle();
        EXPECT_TRUE(script.shown().empty());
        EXPECT_EQ(box("In_Name1")->Text(), "");
    }
    const int row = grid("vaSpread1")->SearchCol(1, 1, 28, "70");
    emit grid("vaSpread1")->RowPick(2, row);
    settle();
    EXPECT_EQ(box("In_Cd1")->Text(), "70");
    EXPECT_EQ(box("In_Name1")->Text(), "自店の品種");
    EXPECT_EQ(focused(screen_), "In_Name1");

    // Leaving a code field unchanged since it got the focus looks nothing up.
    box("In_Name1")->Set_Text("");
    focus(box("In_Cd1"));
    focus(box("In_Name1"));
    EXPECT_EQ(box("In_Name1")->Text(), "");
}

TEST_F(FMentTest, ClosingDaysAreTickedInPlaceAndStoredAtOnce) {
    open();
    choose(3);
    EXPECT_FALSE(screen_->control("B1")->isEnabled());
    EXPECT_FALSE(screen_->control("B2")->isEnabled());
    pf::Grid* days = grid("vaSpread2");
    EXPECT_EQ(days->MaxRows(), 7) << "exactly the closing days: none can be added";
    EXPECT_EQ(column(days, 2), (Lines{"なし", "5日", "10日", "15日", "20日", "25日", "末日"}));

    // A click on the box, which stands at the cell's left.
    const auto tick = [&](int row) {
        const QRect cell = days->visualRect(days->model()->index(row - 1, 0));
        sim::mouse_click(days->viewport(), Qt::LeftButton, QPoint(cell.left() + 10, cell.center().y()));
        settle();
    };
    tick(2);
    EXPECT_FALSE(days->Cell_Checked(1, 2));
    tick(7);
    tick(7);
    EXPECT_EQ(data_rows(R"(SELECT SIME, "CHECK" FROM M_SIME ORDER BY SIME;)"),
              (Lines{"0|-1", "5|0", "10|-1", "15|-1", "20|-1", "25|-1", "99|-1"}));

    choose(0);
    EXPECT_TRUE(screen_->control("B1")->isEnabled());
    EXPECT_FALSE(days->isVisible());
}

TEST_F(FMentTest, ACodeStillUsedIsDeletedOnlyAfterTheUserSaysSo) {
    data_sql(
        "INSERT INTO M_HINSHU (HINSHU, HINSHUNM) VALUES (70, '自店');"
        "INSERT INTO M_TANI (TANI, TANINM) VALUES (30, 'ケース'), (31, '箱');"
        "INSERT INTO M_SHOHIN (SHCD, SHNAME, TANI) VALUES (5, 'ユリ', 30);");
    old_sql("INSERT INTO T_URIAGE (DNO, HINSHU) VALUES (9001, 70);");
    open();

    struct Case {
        int option;
        const char* code;
        const char* table;
        const char* column;
        const char* question;  // "" when nothing uses the code
    };
    const Case cases[] = {
        {0, "70", "M_HINSHU", "HINSHU", "このｺｰﾄﾞは売上伝票で使用されています。\n削除しますか？"},
        {2, "30", "M_TANI", "TANI", "このｺｰﾄﾞは商品ﾏｽﾀで使用されています。\n削除しますか？"},
        {2, "31", "M_TANI", "TANI", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const std::string count =
            std::string("SELECT count(*) FROM ") + c.table + " WHERE " + c.column + " = " + c.code + ";";
        choose(c.option);
        // Answered with いいえ, then with はい; a code nothing uses goes unasked.
        for (const int button : {1, 0}) {
            if (!*c.question && button == 1) continue;
            pf::DialogScript script;
            std::string question;
            if (*c.question) answer(script, button, &question);
            box("In_Cd1")->Set_Text(c.code);
            click("B2");
            EXPECT_EQ(question, c.question);
            EXPECT_EQ(script.shown().size(), *c.question ? 1u : 0u);
            EXPECT_EQ(data_rows(count), Lines{button == 1 ? "1" : "0"});
            if (button == 1) {
                EXPECT_EQ(box("In_Cd1")->Text(), c.code) << "the entry row stays for another try";
            }
        }
    }
}

// Both registrations run in one action (the test's own scope). A code
// registered under a long lock is refused after one wait; once that lock
// has gone, another clerk's write of 200 ms is a lock of its own, waited
// for in the same action, and the next code is saved.
TEST_F(FMentTest, AfterALongLockHasGoneAnotherClerksShortWriteIsWaitedFor) {
    platform::db::OneBusyWait settings_button_click;
    open();
    choose(0);
    const auto enter = [&](const char* code) {
        type_code("In_Cd1", code, "In_Name1");
        box("In_Name1")->Set_Text("名前");
        click("B1");
    };
    {
        testsupport::HeldDatabaseLock long_lock(data_mdb());
        pf::DialogScript script;
        std::string message;
        balloon(script, &message);
        const std::uint64_t before = platform::db::busy_waits_given_up();
        enter("11");
        EXPECT_EQ(platform::db::busy_waits_given_up() - before, 1u);
        EXPECT_EQ(script.unanswered(), 0u);
        std::erase(message, '\r');
        std::erase(message, '\n');
        EXPECT_NE(message.find("他の端末がデータを使用中です。"), std::string::npos) << message;
    }

    testsupport::HeldDatabaseLock short_write(data_mdb());
    std::thread other_clerk([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        short_write.release();
    });
    pf::DialogScript script;
    enter("12");
    other_clerk.join();
    EXPECT_TRUE(script.shown().empty());
    EXPECT_EQ(data_rows("SELECT HINSHU FROM M_HINSHU WHERE HINSHUNM = '名前';"), Lines{"12"});
}

TEST_F(FMentTest, Screenshot) {
    open();
    const std::filesystem::path shots = std::filesystem::path(ORVANE_BIN_DIR).parent_path() / "test-output";
    std::filesystem::create_directories(shots);
    for (int option : {0, 3, 4}) {
        choose(option);
        const QImage image = screen_->grab().toImage();
        EXPECT_NEAR(pf::pixels_to_twips(image.width()), 9405, 15);
        EXPECT_TRUE(
            image.save(QString::fromStdString((shots / ("f_ment_" + std::to_string(option) + ".png")).string())));
    }
}

// Two terminals: while this screen holds a code in its entry row (typed and
// looked up), the other terminal (a forked process) registers, renames,
// deletes or replaces it (deleted and registered again under another name).
// The register and the delete write nothing over that and say why; the
// entry row stays. The same for every master the entry row of codes and
// names serves: kinds, and payment methods, whose typed code the screen
// did not look up before and so wrote over the other terminal unasked.
TEST_F(FMentTest, RegisterAndDeleteActOnlyOnTheRowAsTheEntryShowedIt) {
    struct Master {
        int option;
        Code_Master master;
        const char* table;
        const char* code_field;
        const char* name_field;
    };
    const Master masters[] = {
        {0, Code_Master::Hinshu, "M_HINSHU", "In_Cd1", "In_Name1"},
        {5, Code_Master::Nyhoho, "M_NYHOHO", "In_Cd4", "In_Name4"},
    };
    struct Case {
        const char* what;
        const char* code;
        const char* button;
        void (*other)(Code_Master);
        const char* told;
        Lines stored;  // codes 901 and 902 afterwards
    };
    const auto registers = [](Code_Master m) { Code_Master_Register(m, 902, "あちらの新コード"); };
    const auto renames = [](Code_Master m) { Code_Master_Register(m, 901, "あちらの名前"); };
    const auto deletes = [](Code_Master m) { Code_Master_Delete(m, 901); };
    const auto replaces = [](Code_Master m) {
        Code_Master_Delete(m, 901);
        Code_Master_Register(m, 901, "別のコード");
    };
    const Case cases[] = {
        {"a new code registered meanwhile",
         "902",
         "B1",
         registers,
         "このｺｰﾄﾞは、画面に表示した後に他の端末で登録されました。登録していません。選び直して確かめてから登録してください。",
         {"901|花束", "902|あちらの新コード"}},
        {"renamed, then registered",
         "901",
         "B1",
         renames,
         "このｺｰﾄﾞは、画面に表示した後に他の端末で変更されました。登録していません。選び直して確かめてから登録してください。",
         {"901|あちらの名前"}},
        {"deleted, then registered",
         "901",
         "B1",
         deletes,
         "このｺｰﾄﾞは、画面に表示した後に他の端末で削除されました。登録していません。選び直して確かめてから登録してください。",
         {}},
        {"replaced, then registered",
         "901",
         "B1",
         replaces,
         "このｺｰﾄﾞは、画面に表示した後に他の端末で変更されました。登録していません。選び直して確かめてから登録してください。",
         {"901|別のコード"}},
        {"renamed, then deleted",
         "901",
         "B2",
         renames,
         "このｺｰﾄﾞは、画面に表示した後に他の端末で変更されました。削除していません。選び直して確かめてから削除してください。",
         {"901|あちらの名前"}},
        {"replaced, then deleted",
         "901",
         "B2",
         replaces,
         "このｺｰﾄﾞは、画面に表示した後に他の端末で変更されました。削除していません。選び直して確かめてから削除してください。",
         {"901|別のコード"}},
        {"deleted, then deleted",
         "901",
         "B2",
         deletes,
         "このｺｰﾄﾞは、画面に表示した後に他の端末で削除されています。",
         {}},
    };
    testsupport::TempDir other{"other-terminal"};
    for (const Master& m : masters) {
        const Code_Master_Table& t = Code_Master_Table_Of(m.master);
        const std::string table = t.table, code = t.code, name = t.name;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(m.table) + ": " + c.what);
            data_sql("DELETE FROM T_URIAGE; DELETE FROM T_NYUKIN; DELETE FROM " + table + " WHERE " + code +
                     " > 900; INSERT INTO " + table + " (" + code + ", " + name + ") VALUES (901, '花束');");
            open();
            choose(m.option);
            type_code(m.code_field, c.code, m.name_field);
            if (std::string(c.code) == "901") {
                EXPECT_EQ(box(m.name_field)->Text(), "花束") << "looked up";
            }
            box(m.name_field)->Set_Text("こちらの名前");
            ASSERT_EQ(0, testsupport::other_terminal_run(other.path(), [&] { c.other(m.master); }));
            pf::DialogScript script;
            std::string told;
            balloon(script, &told);
            click(c.button);
            EXPECT_EQ(script.unanswered(), 0u);
            std::erase(told, '\r');
            std::erase(told, '\n');
            EXPECT_EQ(told, c.told);
            EXPECT_EQ(box(m.code_field)->Text(), c.code);
            EXPECT_EQ(data_rows("SELECT " + code + ", " + name + " FROM " + table + " WHERE " + code +
                                " > 900 ORDER BY " + code + ";"),
                      c.stored);
            screen_->unload();
            settle();
        }
    }

    // A code nothing used when the delete looked is not asked about; put to
    // use by the other terminal before the delete writes, it stays.
    data_sql(
        "DELETE FROM T_URIAGE; DELETE FROM M_HINSHU WHERE HINSHU > 900; "
        "INSERT INTO M_HINSHU (HINSHU, HINSHUNM) VALUES (901, '花束');");
    const Shown_Rows shown = Code_Master_As_Shown_Read(Code_Master::Hinshu, 901);
    const auto uses = [] { Data_Db().execute("INSERT INTO T_URIAGE (DNO, HINSHU) VALUES (9001, 901)"); };
    ASSERT_EQ(0, testsupport::other_terminal_run(other.path(), uses));
    try {
        Code_Master_Delete(Code_Master::Hinshu, 901, &shown, false);
        ADD_FAILURE() << "a code put to use meanwhile was deleted unasked";
    } catch (const Settings_Refused& e) {
        EXPECT_STREQ(e.what(), "このｺｰﾄﾞは売上伝票で使用されるようになりました。\r\n削除していません。");
    }
    EXPECT_EQ(data_rows("SELECT count(*) FROM M_HINSHU WHERE HINSHU = 901;"), Lines{"1"});
}

// Two terminals: the product's unit list offered unit 2 (束) when the
// screen filled it; the other terminal deletes that unit before the
// register. No product is stored naming a unit no one has.
TEST_F(FMentTest, AProductIsNotRegisteredWithAUnitAnotherTerminalDeletedMeanwhile) {
    open();
    choose(4);
    box("In_Cd2")->Set_Text("15");
    box("In_Name2")->Set_Text("カーネーション");
    list("In_Tani2")->setCurrentIndex(1);  // 束
    ASSERT_EQ(list("In_Tani2")->currentData().toLongLong(), 2);
    list("In_Kzkbn2")->setCurrentIndex(0);
    testsupport::TempDir other{"other-terminal"};
    ASSERT_EQ(0, testsupport::other_terminal_run(other.path(),
                                                 [] { Data_Db().execute("DELETE FROM M_TANI WHERE TANI = 2"); }));
    pf::DialogScript script;
    std::string told;
    balloon(script, &told);
    click("B1");
    EXPECT_EQ(script.unanswered(), 0u);
    std::erase(told, '\r');
    std::erase(told, '\n');
    EXPECT_EQ(
        told,
        "単位（ｺｰﾄﾞ 2）は、画面に表示した後に他の端末で削除されました。登録していません。選び直して確かめてから登録"
        "してください。");
    EXPECT_EQ(data_rows("SELECT count(*) FROM M_SHOHIN WHERE SHCD = 15;"), Lines{"0"});
    EXPECT_EQ(box("In_Cd2")->Text(), "15") << "the entry stays";
}

}  // namespace
