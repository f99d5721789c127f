// The questions of the settings and maintenance screens answered as a clerk
// answers them, with keys and the close box through the window system:
// closing any of them changes nothing, and those whose はい deletes or
// purges open on いいえ, so that Enter and Space stop as well. The files are
// read back with the sqlite3 program.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

#include "app/core/program/app_path.h"
#include "app/core/program/settings.h"
#include "app/core/records/system_records.h"
#include "app/core/tests/question_answers.h"
#include "app/masters/tests/masters_fixture.h"
#include "app/masters/tests/screen_helpers.h"
#include "app/settings/b_batch.h"
#include "app/settings/database_folder.h"
#include "app/settings/f_backup.h"
#include "app/settings/f_ment.h"
#include "app/settings/f_system_nohinsho.h"
#include "app/settings/f_system_nohinsho2.h"
#include "platform/forms/grid.h"

using namespace orvane;
using namespace masters_test::screen;
using question_test::Question;
namespace fs = std::filesystem;

namespace {

class SettingsQuestions : public masters_test::MastersTest {
protected:
    void SetUp() override {
        MastersTest::SetUp();
        System_Table_Create();
        System_Load();
        Denshu_Title_Init();
        // A kind a slip uses, a destination no slip uses (the purge of one
        // month takes it), and a customer on layout pattern 2.
        data_sql(
            "INSERT INTO M_HINSHU (HINSHU, HINSHUNM) VALUES (70, '自店');"
            "INSERT INTO T_URIAGE (DNO, HINSHU, HTDATE) VALUES (1001, 70, '2010-01-10');"
            "INSERT INTO M_TODOKE (TDCD, TDNAME) VALUES (4, '未使用');");
        add_customer(10, "使う店", "PTNNO", "2");
    }
    void TearDown() override {
        for (auto* s : pf::Screen::loaded_screens()) s->unload();
        settle();
        MastersTest::TearDown();
    }

    // Both files whole, as the sqlite3 program writes them out.
    std::string files() { return data_sql(".dump") + old_sql(".dump"); }

    // The screen of that name, freshly open on its window.
    template <class S>
    S* fresh(const char* name) {
        if (pf::Screen* old = pf::Screen::find_screen(name)) old->unload();
        settle();
        Close_Databases();
        auto* screen = new S;
        screen->load();
        screen->show_modeless();
        EXPECT_TRUE(sim::wait_active(screen));
        settle();
        return screen;
    }
    static void click(pf::Screen* screen, const std::string& name) {
        sim::mouse_click(pf::find_control(screen, name));
        settle();
    }
    // A check box or switch turned over, whatever part of it a click hits.
    static void toggle(pf::Screen* screen, const std::string& name) {
        pf::find_control_as<QAbstractButton>(screen, name)->click();
        settle();
    }
    // Layout pattern 2 picked in its list.
    F_System_Nohinsho2* pattern_2() {
        auto* s = fresh<F_System_Nohinsho2>("F_System_Nohinsho2");
        auto* grid = s->control_as<pf::Grid>("vaSpread1");
        sim::mouse_click(grid->viewport(), Qt::LeftButton, grid->visualRect(grid->model()->index(1, 1)).center());
        settle();
        return s;
    }

    testsupport::TempDir medium{"medium"};
};

TEST_F(SettingsQuestions, ClosingAnyQuestionChangesNothingAndTheDeletesOpenOnNo) {
    // Another shop's folder for the database change.
    const fs::path other = root.path() / "Shop";
    create_database(program_fixture::DatabaseFile::Data, other);
    create_database(program_fixture::DatabaseFile::OldData, other);
    SetAppPath((pf / "DataBase").string(), "DbPath");
    QWidget settings;
    auto* db_button = new QPushButton(&settings);
    settings.show();
    const auto medium_files = [this] {
        std::string names;
        for (const auto& entry : fs::recursive_directory_iterator(medium.path())) names += entry.path().string() + "\n";
        return names;
    };

    question_test::expect_every_question_stops({
        Question{"ｺｰﾄﾞ登録 B2 (a kind in use)",
                 "削除確認",
                 true,
                 {},
                 [&] {
                     auto* s = fresh<F_Ment>("F_Ment");
                     click(s, "Option1(0)");
                     s->control_as<pf::BoxControl>("In_Cd1")->Set_Text("70");
                     click(s, "B2");
                 },
                 [&] { return files(); }},
        Question{"ﾊﾞｯｸｱｯﾌﾟ Command2",
                 "確認",
                 false,
                 {},
                 [&] {
                     auto* s = fresh<F_Backup>("F_Backup");
                     s->control_as<QLineEdit>("Drive1")->setText(QString::fromStdString(medium.path().string()));
                     click(s, "Command2");
                 },
                 medium_files},
        Question{"納品書パターン B1",
                 "登録確認",
                 false,
                 {},
                 [&] {
                     F_System_Nohinsho2* s = pattern_2();
                     toggle(s, "CK_DEN(0)");
                     click(s, "B1");
                 },
                 [&] { return files(); }},
        Question{"納品書パターン B2", "削除確認", true, {}, [&] { click(pattern_2(), "B2"); }, [&] { return files(); }},
        Question{"納品書パターン B3 (changed)",
                 "テスト印刷確認",
                 false,
                 {},
                 [&] {
                     F_System_Nohinsho2* s = pattern_2();
                     toggle(s, "CK_DEN(0)");
                     click(s, "B3");
                 },
                 [&] { return files(); }},
        Question{"納品書パターン B3 (as stored)",
                 "テスト印刷確認",
                 false,
                 {},
                 [&] { click(pattern_2(), "B3"); },
                 [&] { return files(); }},
        Question{"納品書レイアウト B3",
                 "テスト印刷確認",
                 false,
                 {},
                 [&] {
                     auto* s = fresh<F_System_Nohinsho>("F_System_Nohinsho");
                     toggle(s, "TD_PRINT(0)");
                     click(s, "B3");
                 },
                 [&] { return files(); }},
        Question{"ﾃﾞｰﾀ削除 B1",
                 "削除確認",
                 true,
                 {},
                 [&] {
                     auto* s = fresh<B_Batch>("B_Batch");
                     click(s, "Check1(0)");
                     s->control_as<pf::BoxControl>("In_Month(0)")->Set_Text("1");
                     click(s, "B1");
                 },
                 [&] { return files(); }},
        Question{"ﾃﾞｰﾀﾍﾞｰｽ接続 DbBtn", "接続先変更", false,
                 [&](pf::DialogScript& script) { script.choose_file((other / "DATA.mdb").string()); },
                 [&] { DbBtn_Click(*db_button); },
                 [&] { return GetAppPath("DbPath") + (fs::exists(other / "JFTD.mdb") ? " JFTD.mdb made" : ""); }, true},
    });
}

}  // namespace
