/*
 * Runs install_program_folder and import_postal_codes against a made-up build tree and a target
 * folder in temporary directories. InstallTest lays out the build the way main expects it, with
 * bin and install-data side by side. PostalImport installs into the target first. It then has a
 * Python script write the postal file in each of its packagings, each in its own download folder,
 * and sets that file's time. Results are read back through the sqlite3 command-line tool rather
 * than through the code under test.
 */
#include <gtest/gtest.h>

#include "app/core/schema/database_files.h"
#include "platform/db/database.h"
#include "testsupport/sqlite_cli.h"
#include "testsupport/testsupport.h"
#include "tools/install/postal_codes.h"
#include "tools/install/program_folder.h"

namespace fs = std::filesystem;
using orvane::install::install_program_folder;

namespace {

class InstallTest : public ::testing::Test {
protected:
    // Each file holds a short marked text, so a later test can change a single file and see
    // whether only that one is reported and replaced.
    InstallTest() {
        fs::create_directories(build_ / "bin");
        fs::create_directories(build_ / "install-data/Folivra/Format");
        testsupport::write_file(build_ / "bin/Orvane", "program v1");
        testsupport::write_file(build_ / "bin/libFvDraw.so", "engine v1");
        testsupport::write_file(build_ / "install-data/Folivra/Format/LabelSheet.fvf", "form v1");
    }
    testsupport::TempDir build_;
    testsupport::TempDir target_;
    // The folder does not exist yet, so install_program_folder must create it along with its
    // working folders.
    fs::path folder() const { return target_ / "Orvane"; }
};

TEST_F(InstallTest, NewFolderGetsProgramWorkingFoldersAndDatabases) {
    auto report = install_program_folder(folder(), build_ / "bin", build_ / "install-data");
    for (const char* sub : {"DataBase", "Folivra/Format", "Folivra/Data", "JFTD", "Temp"})
        EXPECT_TRUE(fs::is_directory(folder() / sub)) << sub;
    EXPECT_EQ(testsupport::read_file(folder() / "Orvane"), "program v1");
    EXPECT_EQ(testsupport::read_file(folder() / "Folivra/Format/LabelSheet.fvf"), "form v1");
    // The fresh folder has no database files, so create_missing_databases makes every file the
    // schema lists; the test expects five.
    EXPECT_EQ(report.databases_created.size(), 5u);
    for (auto which : orvane::schema::kAllDatabaseFiles) {
        fs::path file = folder() / "DataBase" / std::string(orvane::schema::file_name(which));
        // An independent reader agrees that each file is a sound database.
        auto check = testsupport::sqlite3(file.string(), "PRAGMA integrity_check;");
        EXPECT_EQ(check.out, "ok\n") << file;
    }
}

TEST_F(InstallTest, SecondRunUpdatesProgramFilesOnlyAndKeepsTheShopsData) {
    install_program_folder(folder(), build_ / "bin", build_ / "install-data");
    fs::path data = folder() / "DataBase/DATA.mdb";
    {
        // The inner scope closes the database before the installer runs again and before sqlite3
        // reads it.
        platform::db::Database db(data);
        db.execute("CREATE TABLE shop_marker (x TEXT)");
        db.execute("INSERT INTO shop_marker VALUES (?)", {std::string("売上データ")});
    }
    // Each database file is checked on its own by existence, so only Zip.mdb is made again and
    // DATA.mdb keeps its shop_marker row.
    fs::remove(folder() / "DataBase/Zip.mdb");  // a missing file is made again
    testsupport::write_file(build_ / "bin/Orvane", "program v2");

    auto report = install_program_folder(folder(), build_ / "bin", build_ / "install-data");
    // libFvDraw.so and LabelSheet.fvf compare equal byte for byte, so they are neither copied nor
    // reported.
    EXPECT_EQ(report.program_files_updated, std::vector<std::string>{"Orvane"});
    EXPECT_EQ(report.databases_created, std::vector<std::string>{"Zip.mdb"});
    EXPECT_EQ(testsupport::read_file(folder() / "Orvane"), "program v2");
    auto rows = testsupport::sqlite3(data.string(), "SELECT x FROM shop_marker;");
    EXPECT_EQ(rows.out, "売上データ\n");
}

TEST_F(InstallTest, NoHalfMadeDatabaseIsLeftWhenCreationFails) {
    fs::create_directories(folder() / "DataBase");
    // A folder where DATA.mdb's temporary file would go makes creation fail.
    fs::create_directories(folder() / "DataBase/.creating-DATA.mdb/blocker");
    EXPECT_ANY_THROW(install_program_folder(folder(), build_ / "bin", build_ / "install-data"));
    // The exception leaves the loop before the rename, so no DATA.mdb appears.
    EXPECT_FALSE(fs::exists(folder() / "DataBase/DATA.mdb"));
}

}  // namespace

namespace {

// A postal-code file of two records in the post office's layout, written in
// code page 932 by Python, packed as the shop may have downloaded it.
const char* const Make_Postal_File = R"(
import sys, zipfile, subprocess, os
kind, folder = sys.argv[1], sys.argv[2]
rows = [
    '01101,"060  ","0600000","ﾎｯｶｲﾄﾞｳ","ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ","ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ","北海道","札幌市中央区","以下に掲載がない場合",0,0,0,0,0,0',
    '13101,"100  ","1000001","ﾄｳｷｮｳﾄ","ﾁﾖﾀﾞｸ","ﾁﾖﾀﾞ","東京都","千代田区","千代田",0,0,0,0,0,0',
]
data = ''.join(r + '\r\n' for r in rows).encode('cp932')
if kind == 'csv':
    open(os.path.join(folder, 'KEN_ALL.CSV'), 'wb').write(data)
elif kind == 'zip':
    with zipfile.ZipFile(os.path.join(folder, 'ken_all.zip'), 'w', zipfile.ZIP_DEFLATED) as z:
        z.writestr('ken_all/ken_all.csv', data)
elif kind == 'lzh':
    open(os.path.join(folder, 'KEN_ALL.CSV'), 'wb').write(data)
    subprocess.run(['jlha', 'a', 'ken_all.lzh', 'KEN_ALL.CSV'], cwd=folder, check=True, capture_output=True)
    os.remove(os.path.join(folder, 'KEN_ALL.CSV'))
elif kind == 'zip-without-csv':
    with zipfile.ZipFile(os.path.join(folder, 'ken_all.zip'), 'w') as z:
        z.writestr('README.txt', 'no postal codes here')
elif kind == 'csv-broken':
    open(os.path.join(folder, 'KEN_ALL.CSV'), 'wb').write(data + b'13101,"100  "\r\n')
)";

class PostalImport : public InstallTest {
protected:
    // An import needs an installed DataBase/Zip.mdb to copy and a Temp folder to work in.
    PostalImport() { install_program_folder(folder(), build_ / "bin", build_ / "install-data"); }

    // The file of `kind` in a download folder, dated like a download.
    fs::path postal_file(const std::string& kind) {
        const fs::path downloads = target_ / ("downloads-" + kind);
        fs::create_directories(downloads);
        const auto made = testsupport::run_python(Make_Postal_File, {kind, downloads.string()});
        EXPECT_EQ(made.exit_code, 0) << made.out;
        // Each kind writes into its own folder, and the lzh case deletes its CSV after packing, so
        // the folder's only entry is the file.
        const fs::path file = *fs::directory_iterator(downloads);
        // postal_file_edition turns this modification time back into local time, so the VER row
        // must read the same time that touch was given.
        testsupport::run({"touch", "-d", "2024-05-31 10:20:30", file.string()});
        return file;
    }
    std::string zip_sql(const std::string& query) const {
        return testsupport::sqlite3((folder() / "DataBase/Zip.mdb").string(), query).out;
    }
    bool temp_is_empty() const { return fs::is_empty(folder() / "Temp"); }
};

// The plain file, the zip and the lzh the post office hands out all fill
// the dictionary and stamp it with the day of the download.
TEST_F(PostalImport, EachFormOfThePostalFileFillsTheDictionary) {
    // All kinds import into one folder. Ids 1 and 2 are expected in every round, so each import
    // must replace the codes the previous one left.
    for (const std::string kind : {"csv", "zip", "lzh"}) {
        const fs::path file = postal_file(kind);
        EXPECT_EQ(orvane::install::import_postal_codes(folder(), file), 2) << kind;
        // The expected rows show how the CSV is rewritten: for example, 0600000 is stored as
        // 060-0000, and the first record's catch-all town text leaves MACHI empty.
        EXPECT_EQ(zip_sql("SELECT Id, ZIP, KEN, MACHI FROM M_ZIP ORDER BY Id;"),
                  "1|060-0000|北海道|\n2|100-0001|東京都|千代田\n")
            << kind;
        EXPECT_EQ(zip_sql("SELECT Version FROM VER;"), "2024-05-31 10:20:30\n") << kind;
        EXPECT_EQ(zip_sql("PRAGMA integrity_check;"), "ok\n") << kind;
        // Work_Files removes the unpacked CSV and the working dictionary however the import ends.
        EXPECT_TRUE(temp_is_empty()) << kind;
    }
}

// A file that is no postal-code file changes nothing and says why.
TEST_F(PostalImport, AFileThatCannotBeImportedLeavesTheDictionaryAsItWas) {
    // The file's bytes are kept so that every failing case can be compared against them.
    const std::string before = testsupport::read_file(folder() / "DataBase/Zip.mdb");
    // zip-without-csv fails during unpacking. csv-broken has a third line cut short after two
    // fields, so the error names that row.
    const std::pair<std::string, std::string> cases[] = {
        {"zip-without-csv", "KEN_ALL.CSV がありません"},
        {"csv-broken", "3 行目"},
    };
    for (const auto& [kind, said] : cases) {
        const fs::path file = postal_file(kind);
        try {
            orvane::install::import_postal_codes(folder(), file);
            ADD_FAILURE() << kind << " was imported";
        } catch (const orvane::install::Postal_Import_Error& e) {
            EXPECT_NE(std::string(e.what()).find(said), std::string::npos) << kind << ": " << e.what();
        }
        // The failure comes before the rename, so the live dictionary is unchanged.
        EXPECT_EQ(testsupport::read_file(folder() / "DataBase/Zip.mdb"), before) << kind;
        EXPECT_TRUE(temp_is_empty()) << kind;
    }
}

}  // namespace
