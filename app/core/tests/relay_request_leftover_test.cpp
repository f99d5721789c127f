// The relay send's request file (the shop's relay login) left behind by a
// send that a crash cut off goes at the next start's clean-up; one that a
// running program's send holds (util-linux's flock(1) standing in for it)
// stays, and so does everything else in the JFTD folder.
#include <gtest/gtest.h>

#include "app/core/data/database_paths.h"
#include "app/core/program/leftover_files.h"
#include "app/core/program/relay_request_file.h"
#include "testsupport/background_process.h"
#include "testsupport/testsupport.h"

namespace {

namespace fs = std::filesystem;
using namespace orvane;

class RelayRequestLeftover : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(jftd);
        saved_jftd = Jftd_Folder;
        saved_db = Db_Folder;
        Jftd_Folder = jftd.string();
        Db_Folder = dir.path().string();
    }
    void TearDown() override {
        Jftd_Folder = saved_jftd;
        Db_Folder = saved_db;
    }

    testsupport::TempDir dir{"relay-leftover"};
    fs::path jftd = dir / "JFTD";
    fs::path request = jftd / Relay_Request_File_Name;
    std::string saved_jftd, saved_db;
};

TEST_F(RelayRequestLeftover, ARequestNobodyHoldsGoesAtStartAndTheReplyStays) {
    testsupport::write_file(request, "<member><name>password</name>...");
    testsupport::write_file(jftd / "hachu-response.xml", "<methodResponse/>");
    Leftover_Files_Remove();
    EXPECT_FALSE(fs::exists(request));
    EXPECT_TRUE(fs::exists(jftd / "hachu-response.xml"));
}

TEST_F(RelayRequestLeftover, ARequestARunningSendHoldsStays) {
    testsupport::write_file(request, "being sent");
    testsupport::BackgroundProcess sender(
        {"flock", request.string(), "sh", "-c",
         "touch \"$0/holding\"; while [ ! -e \"$0/release\" ]; do sleep 0.05; done", dir.path().string()},
        dir / "sender.log");
    ASSERT_TRUE(testsupport::wait_for([&] { return fs::exists(dir / "holding"); }));
    Leftover_Files_Remove();
    EXPECT_EQ(testsupport::read_file(request), "being sent");
    testsupport::write_file(dir / "release", "");
    EXPECT_EQ(sender.wait_exit(), 0);
    EXPECT_TRUE(Relay_Request_Leftover_Remove(jftd));
    EXPECT_FALSE(fs::exists(request));
}

}  // namespace
