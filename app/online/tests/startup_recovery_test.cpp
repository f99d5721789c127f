// The start-up after a crash, as the shop meets it: a swap of received
// databases cut off between its renames is completed before the databases
// are opened and the user is told so in one box; a compaction's leftover
// copy is removed and logged; the program then runs on the received data.
// A dictionary update's working copy cut off by a crash goes too.
#include "app/core/program/header.h"
#include "app/core/program/program_services.h"
#include "app/core/program/startup.h"
#include "app/online/online_services.h"
#include "app/online/received_databases.h"
#include "app/online/tests/online_fixture.h"
#include "platform/db/database.h"
#include "platform/log/log.h"

namespace {

using namespace online_test;
using namespace orvane;

class StartupRecovery : public OnlineTest {};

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

}  // namespace
