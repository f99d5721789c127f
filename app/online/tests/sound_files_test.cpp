// Which fetched files may take an installed file's place: programs judged by
// their ELF headers against copies of this machine's own executables (and
// copies with a header byte changed), databases made by the installation's
// schema and damaged, forms written by the report engine and damaged.
#include <gtest/gtest.h>

#include <elf.h>

#include <functional>

#include "app/online/sound_files.h"
#include "app/online/tests/sample_files.h"
#include "platform/archive/compound_file.h"
#include "testsupport/sqlite_cli.h"

namespace {

namespace fs = std::filesystem;
using namespace orvane;
using namespace online_test;
using orvane::schema::DatabaseFile;

// Each test gets its own fixture, so every test works in a fresh temporary directory with its own
// scoped registry, which the form test needs because a saved form takes its author from the
// registry.
class SoundFiles : public ::testing::Test {
protected:
    // The name matters as much as the bytes: Update_File_Problem is given the same name, and every
    // expected message starts with it.
    fs::path put(const std::string& name, const std::string& bytes) const {
        testsupport::write_file(dir / name, bytes);
        return dir / name;
    }
    testsupport::TempDir dir{"sound-files"};
    testsupport::ScopedRegistry registry;  // a form's author comes from it
};

// The ELF header of a real program with one field changed.
std::string patched(std::string bytes, std::size_t offset, const std::string& value) {
    // The replacement has the length of `value`, so the file keeps its size. e_type sits at offset
    // 16 and e_machine at 18 in both the 32-bit and the 64-bit ELF header, so offsetof on
    // Elf64_Ehdr also fits a 32-bit program.
    bytes.replace(offset, value.size(), value);
    return bytes;
}

// Keeps the first size/2 bytes, rounded down: 9 bytes give 4, and an empty string stays empty.
std::string half(const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); }

TEST_F(SoundFiles, OnlyAWholeExecutableOfThisMachineIsAProgram) {
    const std::string real = program_bytes();
    struct Case {
        const char* what;
        std::string bytes;
        const char* told;  // what the description says; null: sound
    };
    // ET_REL is held in a variable so its two bytes can be taken in this machine's byte order, the
    // order this machine's own executables use.
    const Elf64_Half relocatable = ET_REL;
    const Case cases[] = {
        {"a real program", real, nullptr},
        {"another real program", program_bytes("false"), nullptr},
        {"an empty file", "", "空のファイル"},
        {"an error page", "<html>550 not found</html>", "実行できるプログラムではありません"},
        {"cut off half-way", half(real), "途中で切れています"},
        {"only the header", real.substr(0, 64), "途中で切れています"},
        {"for another machine (SPARC)", patched(real, offsetof(Elf64_Ehdr, e_machine), std::string("\x02\x00", 2)),
         "このパソコン用のプログラムではありません"},
        {"of the other word size",
         patched(real, EI_CLASS, std::string(1, sizeof(void*) == 8 ? ELFCLASS32 : ELFCLASS64)),
         "このパソコン用のプログラムではありません"},
        {"an object file",
         patched(real, offsetof(Elf64_Ehdr, e_type), std::string(reinterpret_cast<const char*>(&relocatable), 2)),
         "実行できるプログラムではありません"},
    };
    // Every case is written to the same name "Orvane", which overwrites the previous case's bytes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = put("Orvane", c.bytes);
        const Unsound problem = Program_Problem(file);
        if (!c.told) {
            EXPECT_EQ(problem, std::nullopt) << problem.value_or("");
            continue;
        }
        ASSERT_TRUE(problem.has_value());
        // rfind(x, 0) returns 0 only when the message starts with x, so this checks that the
        // message begins with the file name and a space.
        EXPECT_EQ(problem->rfind("Orvane ", 0), 0u) << "names the file: " << *problem;
        EXPECT_NE(problem->find(c.told), std::string::npos) << *problem;
    }
}

TEST_F(SoundFiles, ADatabaseMustBeWholeAndHoldWhatTheProgramReads) {
    // Both kinds are made at the same path in turn; write_database removes the old file first, and
    // each result is read into memory before the next one is made.
    write_database(dir / "made.mdb", DatabaseFile::Zip);
    const std::string zip = testsupport::read_file(dir / "made.mdb");
    write_database(dir / "made.mdb", DatabaseFile::Jftd);
    const std::string jftd = testsupport::read_file(dir / "made.mdb");
    testsupport::sqlite3((dir / "ver.mdb").string(), "CREATE TABLE VER (Version TEXT);");
    const std::string only_ver = testsupport::read_file(dir / "ver.mdb");
    // Files of the right tables and other columns or keys, made with the sqlite3 tool.
    const auto made = [&](const std::string& script, const std::string& from = "") {
        const fs::path file = dir / "shaped.mdb";
        testsupport::write_file(file, from);
        testsupport::sqlite3(file.string(), script);
        return testsupport::read_file(file);
    };
    const std::string zip_columns = "ZIP TEXT, KEN TEXT, SHI TEXT, MACHI TEXT, ADDR TEXT, S TEXT, M TEXT, K TEXT";
    // The right table names but columns the check does not know, so M_ZIP is reported with all
    // nine required columns missing.
    const std::string other_columns =
        made("CREATE TABLE M_ZIP (x); CREATE TABLE VER (y); CREATE TABLE M_JIGYOSHO (z);");
    const std::string ver_unreadable =
        made("CREATE TABLE M_ZIP (Id INTEGER PRIMARY KEY, " + zip_columns +
             "); CREATE TABLE VER (y TEXT); CREATE TABLE M_JIGYOSHO (ZIP TEXT, ADDR TEXT, NAME TEXT);");
    // The same columns as the real M_ZIP, but the primary key is ZIP instead of Id.
    const std::string keyed_by_zip = made(
        "CREATE TABLE M_ZIP (Id INTEGER, ZIP TEXT PRIMARY KEY, KEN TEXT, SHI TEXT, MACHI TEXT, ADDR TEXT, S TEXT, "
        "M TEXT, K TEXT); CREATE TABLE VER (Version TEXT); CREATE TABLE M_JIGYOSHO (ZIP TEXT, ADDR TEXT, NAME "
        "TEXT);");
    // Lower-case names, columns in reverse order and one extra column; the case below expects this
    // file to be sound.
    const std::string reordered = made(
        "CREATE TABLE m_zip (k TEXT, m TEXT, s TEXT, addr TEXT, machi TEXT, shi TEXT, ken TEXT, zip TEXT, id "
        "INTEGER PRIMARY KEY, later TEXT); CREATE TABLE ver (version TEXT); CREATE TABLE m_jigyosho (name TEXT, "
        "addr TEXT, zip TEXT);");
    const std::string unkeyed_prefectures =
        made("DROP TABLE M_TODOFUKEN; CREATE TABLE M_TODOFUKEN (CD TEXT, 都道府県 TEXT);", jftd);
    // The index is dropped first because the column it covers cannot be dropped while the index
    // exists.
    const std::string member_codes_missing =
        made("DROP INDEX M_JFTD_MEIBO_CODE; ALTER TABLE M_JFTD_MEIBO DROP COLUMN 会員店コード;", jftd);
    // Damage inside the file: the header of its second page overwritten.
    std::string scribbled = zip;
    // Writes 12 bytes starting at offset 4096; the size check below confirms that the file is
    // larger than two 4096-byte pages.
    for (std::size_t i = 4096; i < 4096 + 12; ++i) scribbled[i] = '\x5a';
    struct Case {
        const char* name;
        std::string bytes;
        const char* told;
    };
    const Case cases[] = {
        {"Zip.mdb", zip, nullptr},
        {"ZIP.MDB", zip, nullptr},
        {"JFTD.mdb", jftd, nullptr},
        {"Zip.mdb", "", "データベースファイルではありません"},
        {"JFTD.mdb", "", "データベースファイルではありません"},
        {"Zip.mdb", "<html>not found</html>", "データベースファイルではありません"},
        {"Zip.mdb", only_ver, "必要な表がありません（M_ZIP、M_JIGYOSHO）"},
        {"JFTD.mdb", zip, "必要な表がありません（M_JFTD_MEIBO、M_TODOFUKEN）"},
        {"Zip.mdb", half(zip), "壊れています"},
        {"Zip.mdb", scribbled, "壊れています"},
        {"Extra.mdb", only_ver, nullptr},  // a file the program reads nothing from
        {"Extra.mdb", "", "データベースファイルではありません"},
        {"Zip.mdb", other_columns, "の表 M_ZIP に必要な列がありません（Id、ZIP、KEN、SHI、MACHI、ADDR、S、M、K）"},
        {"Zip.mdb", ver_unreadable, "の表 VER に必要な列がありません（Version）"},
        {"Zip.mdb", keyed_by_zip, "の表 M_ZIP のキーが違います（正しくは Id）"},
        {"ZIP.MDB", reordered, nullptr},  // columns in another order and case, and one more
        {"JFTD.mdb", unkeyed_prefectures, "の表 M_TODOFUKEN のキーが違います（正しくは CD）"},
        {"JFTD.mdb", member_codes_missing, "の表 M_JFTD_MEIBO に必要な列がありません（会員店コード）"},
    };
    // Both the half-file case and the scribbled case rely on the Zip database having more than two
    // pages.
    ASSERT_GT(zip.size(), 8192u);
    for (const Case& c : cases) {
        // The trace carries the file name as well as the expected message, because several cases
        // share a name.
        SCOPED_TRACE(std::string(c.name) + " " + (c.told ? c.told : "sound"));
        const fs::path file = put(c.name, c.bytes);
        const Unsound problem = Update_File_Problem(file, c.name);
        if (!c.told) {
            EXPECT_EQ(problem, std::nullopt) << problem.value_or("");
        } else {
            ASSERT_TRUE(problem.has_value());
            // With "ZIP.MDB" the message must start with the name exactly as given, not with a
            // spelling taken from the table of known files.
            EXPECT_EQ(problem->rfind(std::string(c.name) + " ", 0), 0u) << *problem;
            EXPECT_NE(problem->find(c.told), std::string::npos) << *problem;
        }
        // Removing the file leaves the next case with the same name starting from nothing.
        fs::remove(file);
        // A lock file left next to the database would mean the check opened it in a way that
        // leaves a mark.
        EXPECT_FALSE(fs::exists(dir / (std::string(c.name) + "-lock"))) << "the check leaves no mark";
    }
}

TEST_F(SoundFiles, AFormMustBeACompoundFileWhoseFormReads) {
    // A real form saved as a compound file; the flat copy below is made from these same bytes.
    const std::string form = form_bytes(dir.path());
    fv::CFvDrawDoc flat;
    // Opening from memory and saving flat gives a file that still holds a readable form, so only
    // its non-compound format makes it fail.
    ASSERT_TRUE(flat.OnOpenMemory(form, "form"));
    flat.SaveFlatFile((dir / "flat.fvf").string());
    // A compound file whose "Contents" stream is filler: it passes as a compound file but must
    // fail to read as a form.
    platform::archive::CompoundEntry garbage{"", true, {}, {}, {}};
    garbage.children.push_back({"Contents", false, {}, std::string(300, '\x07'), {}});
    // A compound file with no "Contents" stream at all, which must fail as unreadable rather than
    // as not being a form file.
    platform::archive::CompoundEntry no_contents{"", true, {}, {}, {}};
    no_contents.children.push_back({"Other", false, {}, "x", {}});
    struct Case {
        const char* what;
        std::string bytes;
        const char* told;
    };
    const Case cases[] = {
        {"a form", form, nullptr},
        {"an empty file", "", "帳票ファイルではありません"},
        {"a flat form, no compound file", testsupport::read_file(dir / "flat.fvf"), "帳票ファイルではありません"},
        {"cut off half-way", half(form), "帳票が読めません"},
        {"a compound file of other contents", platform::archive::write_compound_file(garbage), "帳票が読めません"},
        {"a compound file without a form", platform::archive::write_compound_file(no_contents), "帳票が読めません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = put("LabelSheet.fvf", c.bytes);
        const Unsound problem = Update_File_Problem(file, "LabelSheet.fvf");
        if (!c.told) {
            EXPECT_EQ(problem, std::nullopt) << problem.value_or("");
            continue;
        }
        // Each failure must say so: an empty or flat file is reported as not a form file, and a
        // compound file that does not read as a form is reported as unreadable.
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->rfind("LabelSheet.fvf ", 0), 0u) << *problem;
        EXPECT_NE(problem->find(c.told), std::string::npos) << *problem;
    }
}

}  // namespace
