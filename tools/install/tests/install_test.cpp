#include <gtest/gtest.h>

#include "app/core/schema/database_files.h"
#include "platform/db/database.h"
#include "testsupport/testsupport.h"
#include "tools/install/program_folder.h"

namespace fs = std::filesystem;
using orvane::install::install_program_folder;

namespace {

class InstallTest : public ::testing::Test {
protected:
    InstallTest() {
        fs::create_directories(build_ / "bin");
        fs::create_directories(build_ / "install-data/Folivra/Format");
        testsupport::write_file(build_ / "bin/Orvane", "program v1");
        testsupport::write_file(build_ / "bin/libFvDraw.so", "engine v1");
        testsupport::write_file(build_ / "install-data/Folivra/Format/LabelSheet.fvf", "form v1");
    }
    testsupport::TempDir build_;
    testsupport::TempDir target_;
    fs::path folder() const { return target_ / "Orvane"; }
};

TEST_F(InstallTest, NewFolderGetsProgramWorkingFoldersAndDatabases) {
    auto report = install_program_folder(folder(), build_ / "bin", build_ / "install-data");
    for (const char* sub : {"DataBase", "Folivra/Format", "Folivra/Data", "JFTD", "Temp"})
        EXPECT_TRUE(fs::is_directory(folder() / sub)) << sub;
    EXPECT_EQ(testsupport::read_file(folder() / "Orvane"), "program v1");
    EXPECT_EQ(testsupport::read_file(folder() / "Folivra/Format/LabelSheet.fvf"), "form v1");
    EXPECT_EQ(report.databases_created.size(), 5u);
    for (auto which : orvane::schema::kAllDatabaseFiles) {
        fs::path file = folder() / "DataBase" / std::string(orvane::schema::file_name(which));
        // An independent reader agrees that each file is a sound database.
        auto check = testsupport::run({"sqlite3", file.string(), "PRAGMA integrity_check;"});
        EXPECT_EQ(check.out, "ok\n") << file;
    }
}

TEST_F(InstallTest, SecondRunUpdatesProgramFilesOnlyAndKeepsTheShopsData) {
    install_program_folder(folder(), build_ / "bin", build_ / "install-data");
    fs::path data = folder() / "DataBase/DATA.mdb";
    {
        platform::db::Database db(data);
        db.execute("CREATE TABLE shop_marker (x TEXT)");
        db.execute("INSERT INTO shop_marker VALUES (?)", {std::string("売上データ")});
    }
    fs::remove(folder() / "DataBase/Zip.mdb");  // a missing file is made again
    testsupport::write_file(build_ / "bin/Orvane", "program v2");

    auto report = install_program_folder(folder(), build_ / "bin", build_ / "install-data");
    EXPECT_EQ(report.program_files_updated, std::vector<std::string>{"Orvane"});
    EXPECT_EQ(report.databases_created, std::vector<std::string>{"Zip.mdb"});
    EXPECT_EQ(testsupport::read_file(folder() / "Orvane"), "program v2");
    auto rows = testsupport::run({"sqlite3", data.string(), "SELECT x FROM shop_marker;"});
    EXPECT_EQ(rows.out, "売上データ\n");
}

TEST_F(InstallTest, NoHalfMadeDatabaseIsLeftWhenCreationFails) {
    fs::create_directories(folder() / "DataBase");
    // A folder where DATA.mdb's temporary file would go makes creation fail.
    fs::create_directories(folder() / "DataBase/.creating-DATA.mdb/blocker");
    EXPECT_ANY_THROW(install_program_folder(folder(), build_ / "bin", build_ / "install-data"));
    EXPECT_FALSE(fs::exists(folder() / "DataBase/DATA.mdb"));
}

}  // namespace
