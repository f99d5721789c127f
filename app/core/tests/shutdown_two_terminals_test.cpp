// The exit's backup beside the shop's other terminals, as real processes:
// the exit runs in a traced child and is stopped at chosen steps, and while
// it stands there another terminal does its work to the end (another exit,
// a start, saves). Another terminal is held out only while the exit copies
// the files as they are, never while it compacts or checks its copies; and
// whatever the other terminal writes meanwhile stays. A kill at any step
// of the exit leaves the live files whole, and the next start clears away
// what it left. Results are read back with the sqlite3 program.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/core/data/database_paths.h"
#include "app/core/program/backup_folder.h"
#include "app/core/program/leftover_files.h"
#include "app/core/program/shutdown.h"
#include "app/core/program/startup.h"
#include "platform/db/database.h"
#include "platform/forms/dialog_script.h"
#include "program_fixture.h"
#include "saving_clerk.h"
#include "testsupport/kill_cover.h"
#include "testsupport/killed_at_step.h"
#include "testsupport/shop/shop_folder.h"

namespace {

namespace fs = std::filesystem;
namespace pf = platform::forms;
using namespace orvane;

// The messages shown meanwhile, one a line.
std::string shown_texts(const pf::DialogScript& script) {
    std::string texts;
    for (const auto& shown : script.shown()) texts += shown.text + "\n";
    return texts;
}

class ExitBesideAnotherTerminal : public program_fixture::ProgramFolder {
protected:
    void SetUp() override {
        ProgramFolder::SetUp();
        ASSERT_TRUE(DB_Connect());
        sql(live("DATA.mdb"), "INSERT INTO M_TOKUISAKI (TSCD, TSNAME) VALUES (12, '花子');");
        sql(live("OldDATA.mdb"), "INSERT INTO T_URIAGE (DNO, CNNAME) VALUES (1001, '佐藤');");
        Close_Databases();
    }
    fs::path live(const char* name) const { return pf / "DataBase" / name; }
    fs::path backup_root() const { return pf / "DataBase" / "Backup"; }
    // The first exit's dated folder.
    fs::path first_backup() const { return backup_root() / "20100115"; }

    // Whether `folder` holds a file with something in it whose name begins
    // with `start`.
    static bool holds_written_file(const fs::path& folder, const std::string& start) {
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code size_error;
            if (it->path().filename().string().starts_with(start) && fs::file_size(it->path(), size_error) > 0 &&
                !size_error)
                return true;
        }
        return false;
    }

    // A step of the exit, by the files that stand at it.
    struct Step {
        const char* name;
        std::function<bool()> reached;
    };
    // After the files were read as they were: while the copies are
    // compacted and written (a compacted copy beside DATA.mdb where memory
    // is short, or a copy into the backup folder), and while they are
    // checked on the backup medium (the last stands there).
    std::vector<Step> steps_after_the_copy() const {
        return {{"while its copies are compacted and written",
                 [this] {
                     return holds_written_file(pf / "DataBase", ".DATA.mdb.new") ||
                            holds_written_file(first_backup(), "DATA.mdb.copying");
                 }},
                {"while its copies are checked on the medium",
                 [this] { return holds_written_file(first_backup(), "JFTD.mdb.copying"); }}};
    }

    // The first terminal's exit (its backup and the compaction of the
    // live files) in a traced child; at the first stop of each step,
    // `at_step` runs while the exit stands still. The exit's messages (OK
    // answered), or why it could not run; how many steps were met.
    struct Stepped {
        std::string messages;
        std::size_t steps_met = 0;
    };
    Stepped exit_stepped(const std::vector<Step>& steps, const std::function<void(const Step&)>& at_step) {
        const fs::path note = root.path() / "first exit";
        Stepped result;
        const testsupport::StepOutcome run = testsupport::run_traced(
            [&] {
                pf::DialogScript script;
                for (int i = 0; i < 3; ++i) script.answer(pf::MsgResult::Ok);
                Backup_Compact(Backup_Folder_Make());
                testsupport::write_file(note, shown_texts(script));
            },
            [&](int) {
                if (result.steps_met < steps.size() && steps[result.steps_met].reached())
                    at_step(steps[result.steps_met++]);
                return testsupport::AtStop::Go_On;
            });
        if (run == testsupport::StepOutcome::Unavailable) {
            result.messages = "tracing a child is not allowed here";
            return result;
        }
        result.messages = run == testsupport::StepOutcome::Ended ? testsupport::read_file(note) : "the exit failed";
        return result;
    }

    // `work` in a process of its own, run to its end: what it found wrong,
    // "" when nothing.
    std::string other_terminal(const std::function<std::string()>& work) {
        return testsupport::forked_findings(root.path() / "other terminal", work).value_or("ended without a word");
    }

    // The live files are whole and hold what was there before (one run of
    // the sqlite3 program reads the three).
    void expect_live_files_whole() {
        EXPECT_EQ(sql(live("DATA.mdb"), "ATTACH '" + live("OldDATA.mdb").string() + "' AS old; ATTACH '" +
                                            live("JFTD.mdb").string() +
                                            "' AS jftd;"
                                            "PRAGMA main.integrity_check; PRAGMA old.integrity_check;"
                                            "PRAGMA jftd.integrity_check;"
                                            "SELECT TSNAME FROM main.M_TOKUISAKI WHERE TSCD = 12;"
                                            "SELECT CNNAME FROM old.T_URIAGE WHERE DNO = 1001;"),
                  "ok\nok\nok\n花子\n佐藤\n")
            << "DATA.mdb, OldDATA.mdb, JFTD.mdb whole; a customer in the first, a slip in the second";
    }
    // Every dated folder holds a whole backup of the shop.
    void expect_whole_backups(std::size_t count) {
        std::size_t found = 0;
        for (const auto& e : fs::directory_iterator(backup_root())) {
            ++found;
            for (const char* db : {"DATA.mdb", "OldDATA.mdb", "JFTD.mdb"})
                EXPECT_EQ(sql(e.path() / db, "PRAGMA integrity_check;"), "ok\n") << e.path() << " " << db;
            EXPECT_EQ(sql(e.path() / "DATA.mdb", "SELECT TSNAME FROM M_TOKUISAKI WHERE TSCD = 12;"), "花子\n");
        }
        EXPECT_EQ(found, count);
    }
};

// While the first terminal's exit compacts its copies, and while it checks
// them on the medium, another terminal ends (its own backup), starts, or
// saves a customer and closes the file: each does so without a message,
// and what it saved stays in the live file, which the first exit then does
// not replace with its older copy. The first exit ends without a message.
TEST_F(ExitBesideAnotherTerminal, AnotherTerminalIsNeverTurnedAway) {
    // The second terminal's own program folder, on the shop's database folder.
    const fs::path second = root.path() / "Second Terminal";
    fs::create_directories(second / "Folivra" / "Format");
    testsupport::make_databases(second / "DataBase", {testsupport::DatabaseFile::Temp, testsupport::DatabaseFile::Zip});
    struct Case {
        const char* name;
        std::function<std::string(int)> work;  // at the n-th step
        std::size_t backups;                   // whole backups made in all
    };
    const Case cases[] = {
        {"another exit",
         [&](int) {
             pf::DialogScript script;
             Backup_Compact(Backup_Folder_Make());
             return shown_texts(script);
         },
         3},
        {"a start",
         [&](int) {
             Set_Program_Folder(second.string());
             SetAppPath(Db_Folder, "DbPath");
             pf::DialogScript script;
             const std::optional<int> ended = Main();
             return (ended ? "the start ended with " + std::to_string(*ended) + "\n" : std::string()) +
                    shown_texts(script);
         },
         1},
        {"a save",
         [&](int step) {
             platform::db::Database db(Data_Mdb_Path);
             db.execute("INSERT INTO M_TOKUISAKI (TSCD, TSNAME) VALUES (?, '途中の登録')", {std::int64_t{70 + step}});
             return std::string();
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(backup_root());
        int step = 0;
        const Stepped exit = exit_stepped(steps_after_the_copy(), [&](const Step& at) {
            EXPECT_EQ(other_terminal([&] { return c.work(step); }), "") << at.name;
            ++step;
        });
        if (exit.messages == "tracing a child is not allowed here") GTEST_SKIP() << exit.messages;
        EXPECT_EQ(exit.messages, "");
        EXPECT_EQ(exit.steps_met, 2u);
        expect_live_files_whole();
        expect_whole_backups(c.backups);
        if (std::string(c.name) == "a save") {
            EXPECT_EQ(sql(live("DATA.mdb"), "SELECT TSCD FROM M_TOKUISAKI WHERE TSNAME = '途中の登録' ORDER BY TSCD;"),
                      "70\n71\n")
                << "saved while the exit ran: kept";
        }
    }
}

// Two exits make their dated folders at the same moment: the first has
// chosen its folder's name and is about to make it (the step at which it
// makes it when alone) when the second makes its own, of the same name.
// The first takes the next free name, without a message; no folder serves
// two exits.
TEST_F(ExitBesideAnotherTerminal, TwoExitsMakingTheirFoldersAtOnceEachGetOneOfTheirOwn) {
    const fs::path note = root.path() / "first exit";
    const auto first_exit = [&] {
        pf::DialogScript script;
        script.answer(pf::MsgResult::Ok);
        const std::string made = Backup_Folder_Make();
        testsupport::write_file(note, made + "\n" + shown_texts(script));
    };
    // Alone first, to find the step at which it makes its folder.
    fs::create_directories(backup_root());
    int makes_at = -1;
    const testsupport::StepOutcome alone = testsupport::run_traced(first_exit, [&](int stop) {
        if (makes_at < 0 && fs::exists(first_backup())) makes_at = stop;
        return testsupport::AtStop::Go_On;
    });
    if (alone == testsupport::StepOutcome::Unavailable) GTEST_SKIP() << "tracing a child is not allowed here";
    ASSERT_GT(makes_at, 0);
    fs::remove(first_backup());

    std::vector<std::string> others;
    const testsupport::StepOutcome run = testsupport::run_traced(first_exit, [&](int stop) {
        if (stop == makes_at - 1) others.push_back(Backup_Folder_Make());
        return testsupport::AtStop::Go_On;
    });
    ASSERT_EQ(run, testsupport::StepOutcome::Ended);
    const std::string result = testsupport::read_file(note);
    const std::string made = result.substr(0, result.find('\n'));
    EXPECT_EQ(result, made + "\n") << "no message";
    EXPECT_TRUE(fs::is_directory(made)) << made;
    EXPECT_EQ(std::count(others.begin(), others.end(), made), 0) << made;
    EXPECT_EQ(std::count(others.begin(), others.end(), ""), 0);
}

// A clerk saving slips without a pause through the exit is never refused:
// it goes on saving while the exit stands at each step after its copy, and
// every slip it saved is in the live DATA.mdb afterwards.
TEST_F(ExitBesideAnotherTerminal, AClerkSavingDuringTheExitIsNotRefused) {
    program_fixture::Saving_Clerk clerk(live("DATA.mdb"), root.path() / "clerk failed");
    ASSERT_TRUE(clerk.save_more()) << clerk.stop();
    const Stepped exit = exit_stepped(steps_after_the_copy(), [&](const Step& at) {
        EXPECT_TRUE(clerk.save_more(3)) << at.name << ": " << clerk.stop();
    });
    if (exit.messages == "tracing a child is not allowed here") GTEST_SKIP() << exit.messages;
    EXPECT_EQ(exit.messages, "");
    EXPECT_EQ(exit.steps_met, 2u);
    EXPECT_EQ(clerk.stop(), "") << "no save was refused";
    EXPECT_EQ(sql(live("DATA.mdb"), std::string("SELECT count(*) FROM T_URIAGE WHERE TDNAME = '") +
                                        program_fixture::Clerk_Slip_Name + "';"),
              std::to_string(clerk.saved()) + "\n");
    EXPECT_EQ(program_fixture::Copy_Faults(first_backup() / "DATA.mdb"), "");
    expect_live_files_whole();
}

// The backup medium goes away while the copies are written onto it: the
// shop is told that the medium failed, by the backup folder's name (not by
// a database's, which would point at the shop's own files), and the live
// files are as they were.
TEST_F(ExitBesideAnotherTerminal, AMediumRemovedMidBackupIsToldByItsName) {
    std::vector<std::string> before;
    for (const char* db : {"DATA.mdb", "OldDATA.mdb", "JFTD.mdb"}) before.push_back(testsupport::read_file(live(db)));
    const Step on_the_medium{"while the copies are written onto the medium",
                             [this] { return holds_written_file(first_backup(), "OldDATA.mdb.copying"); }};
    const Stepped exit = exit_stepped({on_the_medium}, [&](const Step&) { fs::remove_all(first_backup()); });
    if (exit.messages == "tracing a child is not allowed here") GTEST_SKIP() << exit.messages;
    ASSERT_EQ(exit.steps_met, 1u);
    EXPECT_EQ(exit.messages, "バックアップできませんでした。\nディスクの読み書きに失敗しました。（バックアップ先：" +
                                 first_backup().string() + "）\n");
    std::vector<std::string> after;
    for (const char* db : {"DATA.mdb", "OldDATA.mdb", "JFTD.mdb"}) after.push_back(testsupport::read_file(live(db)));
    EXPECT_TRUE(after == before) << "the live files are as they were";
}

// The exit killed at every kind of step it takes (testsupport's
// cover_steps; some two thousand steps for the shop's three files, some
// fifty kinds of change: the folders made, the room claimed, each file's
// held copy made and written, compacted beside it with its journal, the
// copies renamed into place, the journals and the claim removed): the live
// files are whole and hold what they held, and the next start clears away
// what the kill left, but for a dated folder that stays empty (its age
// protects it) or holds a whole backup. A kill costs a run of the exit and
// the checks, slow on a busy machine: the kinds in the order the exit
// meets them are a test in three parts.
class AKillAtAnyStepOfTheExit : public ExitBesideAnotherTerminal, public ::testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(Thirds, AKillAtAnyStepOfTheExit, ::testing::Range(0, 3), [](const auto& info) {
    return std::string(info.param == 0 ? "First" : info.param == 1 ? "Second" : "Last");
});

TEST_P(AKillAtAnyStepOfTheExit, LeavesTheLiveFilesWhole) {
    const auto exit = [] { Backup_Compact(Backup_Folder_Make()); };
    const auto expect_whole_after_the_next_start = [&] {
        expect_live_files_whole();
        Leftover_Files_Remove();
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(pf / "DataBase")) {
            const std::string name = e.path().filename().string();
            if (name != "Backup" && !name.ends_with("-lock") && !name.ends_with(".mdb") && !name.ends_with(".Mdb"))
                left.push_back(name);
        }
        std::error_code none_yet;
        for (fs::directory_iterator it(backup_root(), none_yet), end; !none_yet && it != end; it.increment(none_yet))
            if (!fs::is_empty(it->path()) && !Is_Whole_Backup(it->path().string()))
                left.push_back(it->path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{});
        fs::remove_all(backup_root());
    };
    // Left alone, traced, to learn its kinds of step.
    const testsupport::StepCover cover = testsupport::cover_steps(exit);
    if (cover.outcome == testsupport::StepOutcome::Unavailable) GTEST_SKIP() << "tracing a child is not allowed here";
    ASSERT_EQ(cover.outcome, testsupport::StepOutcome::Ended);
    expect_whole_after_the_next_start();
    testsupport::kill_at_each(cover, cover.part(GetParam(), 3), exit, {},
                              [&](testsupport::StepOutcome) { expect_whole_after_the_next_start(); });
}

}  // namespace
