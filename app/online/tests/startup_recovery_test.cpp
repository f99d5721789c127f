// The start-up after a crash, as the shop meets it: a swap of received
// databases cut off between its renames is completed before the databases
// are opened and the user is told so in one box; a compaction's leftover
// copy is removed and logged; the program then runs on the received data.
// A dictionary update's working copy cut off by a crash goes too. And two
// terminals, two program folders on one database folder: a start on one
// leaves alone what a transfer on the other (a forked child, holding the
// files as a transfer does) is doing, and a database the other is putting
// in place from a process namespace of its own.
#include <fcntl.h>
#include <unistd.h>

#include "app/core/program/app_path.h"
#include "app/core/program/backup_folder.h"
#include "app/core/program/header.h"
#include "app/core/program/leftover_files.h"
#include "app/core/program/program_services.h"
#include "app/core/program/shutdown.h"
#include "app/core/program/startup.h"
#include "app/online/database_hold.h"
#include "app/online/database_install.h"
#include "app/online/file_install.h"
#include "app/online/lha_extract.h"
#include "app/online/online_services.h"
#include "app/online/received_databases.h"
#include "app/online/tests/copy_steps.h"
#include "app/online/tests/online_fixture.h"
#include "app/online/tests/other_terminal.h"
#include "app/online/tests/sample_files.h"
#include "platform/db/database.h"
#include "platform/db/file_lock.h"
#include "platform/lock/held_copy.h"
#include "platform/lock/held_file.h"
#include "platform/lock/process_tag.h"
#include "platform/log/log.h"
#include "testsupport/killed_at_step.h"
#include "testsupport/process_namespace.h"
#include "testsupport/testsupport.h"

namespace {

using namespace online_test;
using namespace orvane;

class StartupRecovery : public OnlineTest {};

using online_test::Other_Terminal;
using testsupport::ended_process;
using testsupport::No_Namespace;

TEST_F(StartupRecovery, AnInterruptedSwapIsCompletedAndTheUserIsTold) {
    const std::vector<fs::path> live{Data_Mdb_Path, OldData_Mdb_Path};
    Close_Databases();
    for (const fs::path& file : live) {
        fs::copy_file(file, Received_Name(file));
        fs::create_hard_link(file, fs::path(file.string() + "-previous"));
    }
    sql(Received_Name(live[0]), "CREATE TABLE Received (what TEXT); INSERT INTO Received VALUES ('受信したデータ');");
    const std::string received_old = testsupport::read_file(Received_Name(live[1]));
    testsupport::write_file(Swap_Marker_Name(live[0]), "DATA.mdb\nOldDATA.mdb\n");
    fs::rename(Received_Name(live[0]), live[0]);  // the crash came after the first rename
    testsupport::write_file(fs::path(Data_Mdb_Path + "-compact"), "half a compaction");

    Online_Install();
    pf::DialogScript script;
    script.answer(pf::MsgResult::Ok);
    ASSERT_EQ(Main(), std::nullopt);
    settle();

    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].title, "確認");
    EXPECT_EQ(script.shown()[0].text,
              "前回、開発元から受信したデータへの入れ替えが途中で止まっていました。\n"
              "受信したデータへの入れ替えを完了しました。");
    Close_Databases();
    EXPECT_EQ(sql(live[0], "SELECT what FROM Received;"), "受信したデータ\n")
        << "the program runs on the received data";
    EXPECT_EQ(testsupport::read_file(live[1]), received_old);
    for (const auto& entry : fs::directory_iterator(fs::path(Data_Mdb_Path).parent_path())) {
        const std::string name = entry.path().filename().string();
        for (const char* left : {"-swap", "-previous", "-received", "-compact"})
            EXPECT_EQ(name.find(left), std::string::npos) << name;
    }
    ASSERT_NE(Header::Loaded(), nullptr);
    platform::log::close();
    const std::string log = testsupport::read_file(pf / Log_File_Name);
    EXPECT_NE(log.find("removed " + Data_Mdb_Path + "-compact"), std::string::npos) << log;
    EXPECT_NE(log.find("the interrupted swap of received databases is completed"), std::string::npos) << log;
}

// A dictionary update killed half-way leaves its working copy, a journal
// and the copies of a compaction in Temp: the next start removes them and
// logs it, unless a running update has the working copy open.
TEST_F(StartupRecovery, ACrashedDictionaryUpdatesWorkingCopyGoesAtTheNextStart) {
    ASSERT_TRUE(platform::log::open(root.path() / "recovery.log"));
    const fs::path working = fs::path(Temp_Folder) / "Zip.mdb";
    std::vector<fs::path> left{working};
    for (const char* suffix : {"-journal", "-compact", "-compact-journal"})
        left.emplace_back(working.string() + suffix);
    fs::copy_file(Zip_Mdb_Path, working);
    const fs::path unrelated = fs::path(Temp_Folder) / "member.csv";
    testsupport::write_file(unrelated, "a file of another kind");
    Online_Install();
    {
        platform::db::Database running_update(working);
        for (std::size_t i = 1; i < left.size(); ++i) testsupport::write_file(left[i], "half");
        Interrupted_Work_Recover();
        for (const fs::path& file : left) EXPECT_TRUE(fs::exists(file)) << file << " of a running update";
    }
    Interrupted_Work_Recover();
    platform::log::close();
    const std::string log = testsupport::read_file(root.path() / "recovery.log");
    for (const fs::path& file : left) {
        EXPECT_FALSE(fs::exists(file)) << file;
        EXPECT_NE(log.find("removed " + file.string()), std::string::npos) << log;
    }
    EXPECT_TRUE(fs::exists(unrelated));
    EXPECT_NE(log.find(working.string() + " is in use by a running update"), std::string::npos) << log;
}

// A dictionary update or a download killed half-way leaves in Temp the
// unpacked KEN_ALL.CSV, the copy it was being unpacked into, and the .part
// of a fetched Zip.mdb or JFTD.mdb: the next start removes them and logs
// it, but not while a running update or download holds them.
TEST_F(StartupRecovery, WhatAKilledUpdateUnpackedOrFetchedGoesAtTheNextStart) {
    ASSERT_TRUE(platform::log::open(root.path() / "recovery.log"));
    const fs::path temp(Temp_Folder), csv = temp / "KEN_ALL.CSV";
    const fs::path work = root.path() / "archive";
    fs::create_directories(work);
    testsupport::write_file(work / "KEN_ALL.CSV", "1,\"100  \",\"1000001\"\r\n");
    const auto packed =
        testsupport::run({"/bin/sh", "-c", "cd \"$1\" && jlha a ken_all.lzh KEN_ALL.CSV", "sh", work.string()});
    ASSERT_EQ(packed.exit_code, 0) << packed.out;
    std::string ended_tag = platform::lock::process_tag();
    ended_tag.replace(0, ended_tag.find('-'), std::to_string(ended_process()));
    const fs::path unpacking = temp / ("KEN_ALL.CSV.part" + ended_tag);
    const std::vector<fs::path> left{temp / "Zip.mdb.part", temp / "JFTD.mdb.part", unpacking};
    for (const fs::path& file : left) testsupport::write_file(file, "half");
    const fs::path unrelated = temp / "member.csv";
    testsupport::write_file(unrelated, "a file of another kind");
    Online_Install();
    {
        // An update running meanwhile has unpacked its CSV; a download writes JFTD.mdb.
        const platform::lock::FileHold unpacked = Lha_Extract(work / "ken_all.lzh", "KEN_ALL.CSV", csv);
        const platform::lock::FileHold downloading(temp / "JFTD.mdb.part");
        Interrupted_Work_Recover();
        EXPECT_TRUE(fs::exists(csv)) << "the running update's";
        EXPECT_TRUE(fs::exists(temp / "JFTD.mdb.part")) << "the running download's";
        EXPECT_FALSE(fs::exists(temp / "Zip.mdb.part"));
        EXPECT_FALSE(fs::exists(unpacking));
    }
    Interrupted_Work_Recover();
    platform::log::close();
    const std::string log = testsupport::read_file(root.path() / "recovery.log");
    for (const fs::path& file : {csv, left[0], left[1], left[2]}) {
        EXPECT_FALSE(fs::exists(file)) << file;
        EXPECT_NE(log.find("removed " + file.string()), std::string::npos) << log;
    }
    EXPECT_NE(log.find("kept " + csv.string() + ": a running program holds it"), std::string::npos) << log;
    EXPECT_TRUE(fs::exists(unrelated));
}

// A database install of the live update killed half-way, or stopped by a
// full disk, leaves in Temp the fetched file (with the log and index of a
// write-ahead-logging file that was read), the copy made of it with its
// journal and in-use mark, and a copy still being made: the next start
// removes them and logs it, but not those a running install has open. The
// support download's copies of DATA.mdb and OldDATA.mdb stay, as does any
// other file.
TEST_F(StartupRecovery, WhatAKilledInstallLeftGoesAtTheNextStart) {
    ASSERT_TRUE(platform::log::open(root.path() / "recovery.log"));
    const fs::path temp(Temp_Folder);
    std::vector<fs::path> left;
    for (const char* name :
         {"JFTD.mdb", "JFTD.mdb-wal", "JFTD.mdb-shm", "JFTD.mdb-lock", "JFTD.mdb-copy", "JFTD.mdb-copy-journal",
          "JFTD.mdb-copy-lock", "ZIP.MDB-copy.new", "ZIP.MDB-copy.new-journal"})
        left.push_back(temp / name);
    for (const fs::path& file : left) testsupport::write_file(file, "half");
    std::vector<fs::path> kept;
    for (const char* name : {"DATA.mdb", "OldDATA.mdb", "member.csv", "JFTD.mdb.txt"}) kept.push_back(temp / name);
    for (const fs::path& file : kept) testsupport::write_file(file, "the shop's");
    // An install running meanwhile reads its fetched Temp.Mdb and writes the copy.
    const fs::path running_fetched = temp / "Temp.Mdb", running_copy = temp / "Temp.Mdb-copy";
    write_database(running_fetched, schema::DatabaseFile::Temp);
    write_database(running_copy, schema::DatabaseFile::Temp);
    const fs::path running_journal = temp / "Temp.Mdb-copy-journal";
    Online_Install();
    {
        platform::db::Database reading(running_fetched, platform::db::OpenMode::ReadOnly);
        platform::db::Database writing(running_copy);
        testsupport::write_file(running_journal, "the running install's");
        Interrupted_Work_Recover();
        for (const fs::path& file : {running_fetched, running_copy, running_journal})
            EXPECT_TRUE(fs::exists(file)) << file << " of the running install";
        for (const fs::path& file : left) EXPECT_FALSE(fs::exists(file)) << file;
    }
    Interrupted_Work_Recover();  // the install has ended meanwhile
    for (const fs::path& file : {running_fetched, running_copy, running_journal})
        EXPECT_FALSE(fs::exists(file)) << file;
    platform::log::close();
    const std::string log = testsupport::read_file(root.path() / "recovery.log");
    for (const fs::path& file : left) EXPECT_NE(log.find("removed " + file.string()), std::string::npos) << log;
    EXPECT_NE(log.find("kept " + running_journal.string() + ": it is in use"), std::string::npos) << log;
    for (const fs::path& file : kept) EXPECT_EQ(testsupport::read_file(file), "the shop's") << file;
}

// The other terminal putting a database in place as the live update does
// (Install_Database): the file's mark held, the hidden copy written, and,
// once the test lets it go on, renamed over the file; from a process
// namespace of its own. Exit code 0 when the file was put in place.
class Installer_Elsewhere : public online_test::Waiting_Child {
public:
    Installer_Elsewhere(const fs::path& from, const fs::path& to) {
        const pid_t wanted = ended_process();
        start([&] {
            return testsupport::run_in_own_pid_namespace(
                [&] {
                    try {
                        platform::db::FileLock mark;
                        if (mark.acquire(to, platform::db::FileLock::Kind::Exclusive) !=
                            platform::db::FileLock::Result::Held)
                            return 2;
                        platform::lock::HeldFile copy = Write_Hidden_Copy(from, to);
                        if (!ready_then_wait()) return 3;  // ready: the hidden copy is there
                        platform::lock::put_in_place(copy, to);
                        return 0;
                    } catch (const std::exception&) {
                        return 1;
                    }
                },
                wanted);
        });
    }
};

class TwoTerminals : public StartupRecovery {
protected:
    void SetUp() override {
        StartupRecovery::SetUp();
        Close_Databases();
        live = {Data_Mdb_Path, OldData_Mdb_Path};
        // The databases the support desk returns: the shop's own, marked.
        for (const fs::path& file : live) {
            const fs::path made = root.path() / ("made-" + file.filename().string());
            fs::copy_file(file, made);
            sql(made, "CREATE TABLE Received (what TEXT); INSERT INTO Received VALUES ('受信したデータ');");
            received.push_back(testsupport::read_file(made));
        }
        ASSERT_TRUE(platform::log::open(root.path() / "second.log"));
    }
    void TearDown() override {
        platform::log::close();
        StartupRecovery::TearDown();
    }

    // The start of the second terminal: its own program folder (work files
    // Temp.Mdb and Zip.mdb of its own) whose DbPath is the first one's
    // database folder, up to its recovery of interrupted work.
    void start_second_terminal(pf::DialogScript& script) {
        const fs::path shared = fs::path(Data_Mdb_Path).parent_path();
        fs::create_directories(second / "Folivra" / "Format");
        testsupport::make_databases(second / "DataBase", {schema::DatabaseFile::Temp, schema::DatabaseFile::Zip});
        Set_Program_Folder(second.string());
        SetAppPath(shared.string(), "DbPath");
        ASSERT_TRUE(DB_Connect());
        ASSERT_EQ(fs::path(Data_Mdb_Path), shared / "DATA.mdb");
        Online_Install();
        Interrupted_Work_Recover();
        settle();
        shown = script.shown();
    }

    void receive(std::size_t i) const { testsupport::write_file(Received_Name(live[i]), received[i]); }
    static std::string marked(const fs::path& file) { return sql(file, "SELECT what FROM Received;"); }
    // The database folder without the in-use marks (it holds the first
    // terminal's work files too).
    std::vector<std::string> database_folder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(live[0].parent_path())) {
            const std::string name = entry.path().filename().string();
            if (!name.ends_with("-lock")) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::vector<fs::path> live;
    std::vector<std::string> received;
    fs::path second = root.path() / "Second Terminal";
    std::vector<pf::ShownDialog> shown;
};

// A download under way on the first terminal (DATA.mdb received, OldDATA.mdb
// still coming): the second terminal's start removes nothing of it and
// says nothing; the transfer then swaps both files in.
TEST_F(TwoTerminals, AStartLeavesADownloadUnderWayElsewhereAlone) {
    Other_Terminal first(
        live, [&] { receive(0); },
        [&] {
            receive(1);
            Swap_In_Received(live);
        });
    ASSERT_TRUE(first.ready());
    pf::DialogScript script;
    start_second_terminal(script);
    EXPECT_TRUE(shown.empty()) << shown.size();
    EXPECT_TRUE(fs::exists(Received_Name(live[0]))) << "the download in progress is kept";

    EXPECT_EQ(first.exit_code(), 0);
    EXPECT_EQ(marked(live[0]), "受信したデータ\n");
    EXPECT_EQ(marked(live[1]), "受信したデータ\n");
    EXPECT_EQ(database_folder(),
              (std::vector<std::string>{"DATA.mdb", "JFTD.mdb", "OldDATA.mdb", "Temp.Mdb", "Zip.mdb"}));
    platform::log::close();
    const std::string log = testsupport::read_file(root.path() / "second.log");
    EXPECT_NE(log.find("the received databases are left alone"), std::string::npos) << log;
}

// The first terminal's swap stands half-way (its marker made, DATA.mdb
// renamed in, OldDATA.mdb not yet): the second terminal's start neither
// completes nor rolls back what is not its own, and tells its user why;
// the first terminal then finishes its swap.
TEST_F(TwoTerminals, AStartLeavesASwapUnderWayElsewhereAloneAndSaysSo) {
    const fs::path marker = Swap_Marker_Name(live[0]);
    Other_Terminal first(
        live,
        [&] {
            receive(0);
            receive(1);
            for (const fs::path& file : live) fs::create_hard_link(file, file.string() + "-previous");
            testsupport::write_file(marker, "DATA.mdb\nOldDATA.mdb\n");
            fs::rename(Received_Name(live[0]), live[0]);
        },
        [&] {
            // The rest of the swap, as the transfer makes it.
            fs::rename(Received_Name(live[1]), live[1]);
            fs::remove(marker);
            for (const fs::path& file : live) fs::remove(file.string() + "-previous");
        });
    ASSERT_TRUE(first.ready());
    pf::DialogScript script;
    script.answer(pf::MsgResult::Ok);
    start_second_terminal(script);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "確認");
    EXPECT_EQ(shown[0].text,
              "開発元から受信したデータへの入れ替えが終わっていませんが、他の端末がデータベースを使用中のため、"
              "そのままにしました。\n他の端末での作業が終わってから、Orvaneをもう一度起動して下さい。");
    EXPECT_TRUE(fs::exists(marker)) << "the first terminal's swap is its own";
    EXPECT_TRUE(fs::exists(Received_Name(live[1])));

    EXPECT_EQ(first.exit_code(), 0);
    EXPECT_EQ(marked(live[0]), "受信したデータ\n");
    EXPECT_EQ(marked(live[1]), "受信したデータ\n");
    EXPECT_EQ(database_folder(),
              (std::vector<std::string>{"DATA.mdb", "JFTD.mdb", "OldDATA.mdb", "Temp.Mdb", "Zip.mdb"}));
}

// The other terminal, in a process namespace of its own, has written the
// hidden copy of the JFTD.mdb it puts in place: the second terminal's start
// cannot judge the copy's process (its id means nothing here) and does not
// take the file's mark, so it leaves the copy alone; the install completes.
TEST_F(TwoTerminals, AStartLeavesAnInstallInAnotherProcessNamespaceAlone) {
    const fs::path jftd = live[0].parent_path() / "JFTD.mdb";
    const fs::path fetched = root.path() / "fetched-JFTD.mdb";
    fs::copy_file(jftd, fetched);
    sql(fetched, "CREATE TABLE Installed (what TEXT); INSERT INTO Installed VALUES ('新しい名簿');");
    Installer_Elsewhere first(fetched, jftd);
    if (!first.ready()) {
        const int code = first.exit_code();
        if (code == No_Namespace) GTEST_SKIP() << "a process namespace of its own is not allowed here";
        FAIL() << "the installer ended before its copy was made: " << code;
    }
    pf::DialogScript script;
    start_second_terminal(script);
    Leftover_Files_Remove();
    EXPECT_TRUE(shown.empty()) << shown.size();

    EXPECT_EQ(first.exit_code(), 0) << "the install completes";
    EXPECT_EQ(sql(jftd, "SELECT what FROM Installed;"), "新しい名簿\n");
    EXPECT_EQ(database_folder(),
              (std::vector<std::string>{"DATA.mdb", "JFTD.mdb", "OldDATA.mdb", "Temp.Mdb", "Zip.mdb"}));
    platform::log::close();
    const std::string log = testsupport::read_file(root.path() / "second.log");
    EXPECT_NE(log.find("kept " + (jftd.parent_path() / ".JFTD.mdb.new").string()), std::string::npos) << log;
}

// A computer cloned from this one's disk image (the same machine id, a boot
// of its own) runs the program from the same program folder and puts files
// in place: a program as the updater shell does, a form as the live update
// does, a database, and the backup copies of an exit. At every step of each
// writer this terminal's start takes away what crashed runs left: it never
// takes the clone's copy for one, and every writer completes.
TEST_F(TwoTerminals, AStartLeavesTheCopiesOfAComputerClonedFromThisOneAlone) {
    const fs::path scratch = root.path() / "clone";
    fs::create_directories(scratch);
    const std::string clone_boot = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";
    const auto as_clone = [&] {
        if (!testsupport::see_boot_id(clone_boot, scratch)) throw std::runtime_error("no mount namespace");
    };
    if (testsupport::run_traced([] {}, [](int) { return testsupport::AtStop::Go_On; }, as_clone) !=
        testsupport::StepOutcome::Ended)
        GTEST_SKIP() << "a traced child with a boot id of its own is not allowed here";

    const fs::path program = pf / "Orvane", form = fs::path(Format_Folder) / "Slip.FVF";
    const fs::path jftd = live[0].parent_path() / "JFTD.mdb";
    testsupport::write_file(program, online_test::program_bytes("false"));
    testsupport::write_file(form, "the old form");
    const fs::path fetched = root.path() / "fetched";
    fs::create_directories(fetched);
    testsupport::write_file(fetched / "Orvane", online_test::program_bytes("true"));
    testsupport::write_file(fetched / "Slip.FVF", online_test::form_bytes(root.path(), "伝票"));
    fs::copy_file(jftd, fetched / "JFTD.mdb");
    sql(fetched / "JFTD.mdb", "CREATE TABLE Installed (what TEXT); INSERT INTO Installed VALUES ('新しい名簿');");
    const std::string backup = Backup_Folder_Make();
    ASSERT_FALSE(backup.empty());
    const std::vector<fs::path> folders{pf, Format_Folder, live[0].parent_path(), backup, Temp_Folder};

    struct Writer {
        const char* what;
        std::function<void()> write;
    };
    const Writer writers[] = {
        {"the updater shell's program", [&] { Replace_File(fetched / "Orvane", program, Program_Permissions); }},
        {"the live update's form", [&] { Install_File(fetched / "Slip.FVF", form); }},
        {"the live update's database", [&] { Install_Database(fetched / "JFTD.mdb", jftd); }},
        {"the exit's backup", [&] { Backup_Compact(backup); }},
    };
    pf::DialogScript script;  // a failure's box in the clone is answered unseen
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.what);
        int stops_with_copy = 0;
        const testsupport::StepOutcome run = testsupport::run_traced(
            writer.write,
            [&](int) {
                stops_with_copy += !copies_in(folders).empty();
                Leftover_Files_Remove();
                return testsupport::AtStop::Go_On;
            },
            as_clone);
        EXPECT_EQ(run, testsupport::StepOutcome::Ended);
        EXPECT_GT(stops_with_copy, 0) << "the start ran while the copy stood";
    }
    const auto same_bytes = [](const fs::path& a, const fs::path& b) {
        return testsupport::run({"cmp", a.string(), b.string()}).exit_code == 0;
    };
    EXPECT_TRUE(same_bytes(program, fetched / "Orvane"));
    EXPECT_TRUE(same_bytes(form, fetched / "Slip.FVF"));
    EXPECT_EQ(sql(jftd, "SELECT what FROM Installed;"), "新しい名簿\n");
    for (const fs::path& file : {live[0], live[1], jftd})
        EXPECT_TRUE(same_bytes(fs::path(backup) / file.filename(), file)) << file;
    EXPECT_EQ(copies_in(folders), std::vector<fs::path>{});
}

}  // namespace
