// The member list member.csv read as a stream of items, and its import into
// the member directory: fixtures written by Python's cp932 codec, the
// stored table read back with the sqlite3 program. A file that fails to
// read replaces nothing.
#include <gtest/gtest.h>

#include <QString>

#include "app/core/records/relay_records.h"
#include "app/core/values/date_routines.h"
#include "app/relay/jftd_meibo_import.h"
#include "app/relay/meibo_items.h"
#include "app/relay/tests/relay_fixture.h"
#include "app/slip_entry/jftd_meibo_name.h"
#include "platform/clock/clock.h"
#include "platform/text/cp932.h"
#include "testsupport/database_lock.h"

namespace relay_test {
namespace {

using namespace orvane;
namespace pf = platform::forms;

struct Items_Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> items;
};

std::vector<std::string> all_items(const std::string& bytes, std::vector<int>* lines = nullptr) {
    Meibo_Item_Reader reader(bytes);
    std::vector<std::string> items;
    while (auto item = reader.next()) {
        items.push_back(*item);
        if (lines) lines->push_back(reader.line());
    }
    return items;
}

TEST(Meibo_Items, SeparatorsQuotesAndLineEnds) {
    const std::string hyo = platform::text::to_cp932("表");  // its second byte is "\"
    const Items_Case cases[] = {
        {"commas and line breaks alike", "a,b\r\nc,d\ne", {"a", "b", "c", "d", "e"}},
        {"a comma before the line end", "a,\r\nb", {"a", "", "b"}},
        {"a comma at the end of the file", "a,", {"a", ""}},
        {"empty items between commas", "a,,b", {"a", "", "b"}},
        {"spaces around unquoted items", "  a b , c\t\r\n", {"a b", "c"}},
        {"a quoted comma", "\"x,y\",z", {"x,y", "z"}},
        {"a quoted line break", "\"one\r\ntwo\",z", {"one\r\ntwo", "z"}},
        {"a doubled quote", "\"say \"\"hi\"\"\",z", {"say \"hi\"", "z"}},
        {"spaces inside quotes are kept", "\" a \",b", {" a ", "b"}},
        {"text after a closing quote", "\"q\" junk,b", {"q", "b"}},
        {"blank lines give no item", "a\r\n\r\n  \r\nb\r\n\r\n", {"a", "b"}},
        {"a lone CR ends a line", "a\rb", {"a", "b"}},
        {"an empty file", "", {}},
        {"only line breaks", "\r\n\n", {}},
        {"double-byte text", hyo + "," + hyo + "\r\n", {"表", "表"}},
    };
    for (const Items_Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(all_items(c.bytes), c.items);
    }
}

TEST(Meibo_Items, LinesAndAnUnclosedQuote) {
    std::vector<int> lines;
    EXPECT_EQ(all_items("a,\"b\r\nc\",d\r\n\r\ne", &lines), (std::vector<std::string>{"a", "b\r\nc", "d", "e"}));
    EXPECT_EQ(lines, (std::vector<int>{1, 1, 2, 4}));

    Meibo_Item_Reader reader("a\r\nb,\"open\r\nmore");
    EXPECT_EQ(reader.next(), "a");
    EXPECT_EQ(reader.next(), "b");
    try {
        reader.next();
        FAIL() << "an unclosed quote was read as an item";
    } catch (const Meibo_Item_Error& e) {
        EXPECT_EQ(e.line(), 2);
    }
}

class Meibo_Import : public RelayTest {
protected:
    void SetUp() override {
        RelayTest::SetUp();
        const auto r =
            testsupport::run({"python3", std::string(ORVANE_TEST_DATA) + "/member_csv.py", files.path().string()});
        ASSERT_EQ(r.exit_code, 0);
    }

    std::string file(const char* name) const { return (files.path() / name).string(); }

    std::string jftd_sql(const std::string& script) {
        Close_Databases();
        return sql(pf / "DataBase" / "JFTD.mdb", script);
    }

    // The directory as column=value lines in the order of expected.txt.
    std::string directory() {
        static const char* columns[] = {"会員店コード",
                                        "中コード",
                                        "地区",
                                        "会員店名",
                                        "会員区分",
                                        "都市名",
                                        "所在地郵便番号",
                                        "所在地住所",
                                        "郵送先郵便番号",
                                        "郵送先住所",
                                        "代表電話番号",
                                        "注文配達店向け電話番号",
                                        "FAX",
                                        "無料配達地域",
                                        "有料配達地域",
                                        "定休日",
                                        "営業時間1",
                                        "営業時間2",
                                        "取扱品目",
                                        "都道府県"};
        std::string select = "SELECT ";
        for (const char* c : columns)
            select += std::string("'") + c + "=' || ifnull(\"" + c + "\", '<null>') || char(10) || ";
        select += "'--' FROM M_JFTD_MEIBO ORDER BY rowid;";
        return jftd_sql(".mode list\n" + select);
    }

    testsupport::TempDir files{"member-csv"};
};

TEST_F(Meibo_Import, StoresEveryMemberAsTheFileSays) {
    const Meibo_Import_Result result = Meibo_Import_Run(file("members.csv"));
    ASSERT_TRUE(result.replaced) << result.error;
    EXPECT_EQ(result.members, 3);
    EXPECT_EQ(result.date, Today());
    EXPECT_EQ(directory(), testsupport::read_file(files.path() / "expected.txt"));

    // The cut area, measured by Python's codec: 254 bytes, no half character.
    const std::string area = jftd_sql("SELECT 無料配達地域 FROM M_JFTD_MEIBO WHERE 会員店コード = '34567';");
    const auto width =
        testsupport::run_python("import sys; print(len(sys.stdin.read().rstrip('\\n').encode('cp932')))", {}, area);
    EXPECT_EQ(width.out, "254\n");
    // Items 5 and 8 are read, never stored; facilities and trading state stay Null.
    EXPECT_EQ(jftd_sql("SELECT count(*) FROM M_JFTD_MEIBO WHERE 設備 IS NULL AND 取引状態 IS NULL;"), "3\n");
    EXPECT_EQ(testsupport::run({"grep", "-c", "ITEM5\\|ITEM8", (pf / "DataBase" / "JFTD.mdb").string()}).out, "0\n");
    EXPECT_EQ(jftd_sql("SELECT Version FROM VER;"), "2010-01-15\n");
    EXPECT_EQ(temp_sql("SELECT count(*) FROM W_KAIIN;"), "3\n") << "the staging copy stays until the next import";
}

TEST_F(Meibo_Import, ImportingAgainKeepsTheDirectoryAndTheMarks) {
    data_sql("INSERT INTO J_MEMO (KCD, COLOR, COMMENT) VALUES ('12345', 2, '早い'), ('99999', 3, '退会済み');");
    ASSERT_TRUE(Meibo_Import_Run(file("members.csv")).replaced);
    const std::string first = directory();
    platform::clock::set_now(platform::clock::DateTime{2010, 2, 1, 9, 0, 0});
    ASSERT_TRUE(Meibo_Import_Run(file("members.csv")).replaced);
    EXPECT_EQ(directory(), first);
    EXPECT_EQ(jftd_sql("SELECT count(*), max(Version) FROM VER;"), "1|2010-02-01\n");
    EXPECT_EQ(data_sql("SELECT KCD, COLOR, COMMENT FROM J_MEMO ORDER BY KCD;"), "12345|2|早い\n99999|3|退会済み\n");
}

// A file that ends inside a member, a quote never closed, a file without
// members, a file that is not code page 932 (UTF-8, byte pairs with no
// character), an item longer than its column, a member code that is not
// five digits, a row short of an item (and one later with an item too
// many, the members between shifted): the directory and its date stay as
// the last good import left them, and the failure names the line at fault
// and the item.
TEST_F(Meibo_Import, AFailedFileReplacesNothing) {
    ASSERT_TRUE(Meibo_Import_Run(file("members.csv")).replaced);
    const std::string before = directory();
    testsupport::write_file(files.path() / "empty.csv", "\r\n");
    struct Case {
        const char* file;
        int line;
        int item;
        const char* says;
    };
    const Case cases[] = {
        {"truncated.csv", 5, 6, "ファイルが会員の途中で終わっています"},
        {"unclosed.csv", 2, 21, "引用符で始まる項目が閉じられない"},
        {"empty.csv", 0, 0, "ファイルに会員がありません。"},
        {"utf8.csv", 1, 0, "ファイルが UTF-8 で書かれています。"},
        {"badpair.csv", 124, 4, "Shift-JIS（CP932）で読めない文字があります。"},
        {"longname.csv", 77, 4, "会員店名が長すぎます（6291456バイト。255バイトまでです）。"},
        {"badcode.csv", 88, 1, "会員店コード「1234」が5桁の数字ではありません。"},
        {"shortrow.csv", 301, 21, "この行から始まる会員の項目が21個ではありません"},
    };
    platform::clock::set_now(platform::clock::DateTime{2010, 2, 1, 9, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Meibo_Import_Result result = Meibo_Import_Run(file(c.file));
        EXPECT_FALSE(result.replaced);
        EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
        if (c.line > 0) {
            EXPECT_EQ(result.error.rfind(std::to_string(c.line) + "行目: ", 0), 0u) << result.error;
        }
        EXPECT_EQ(result.error_line, c.line);
        EXPECT_EQ(result.error_item, c.item);
        EXPECT_EQ(directory(), before);
        EXPECT_EQ(jftd_sql("SELECT Version FROM VER;"), "2010-01-15\n");
    }
}

// Another terminal writing JFTD.mdb: the box says so in Japanese with the
// file's name, without SQLite's words, the folder or a line of the file;
// the directory stays.
TEST_F(Meibo_Import, AnotherTerminalHoldingTheDirectoryIsToldInJapanese) {
    ASSERT_TRUE(Meibo_Import_Run(file("members.csv")).replaced);
    Close_Databases();
    platform::clock::set_now(platform::clock::DateTime{2010, 2, 1, 9, 0, 0});
    {
        testsupport::HeldDatabaseLock other_terminal(pf / "DataBase" / "JFTD.mdb");
        pf::DialogScript script;
        script.answer(pf::MsgResult::Ok);
        EXPECT_EQ(Jftd_Meibo_Import(file("members.csv")), Meibo_Zero_Date);
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].text, "他の端末がデータを使用中です。（JFTD.mdb）\n会員名簿は更新していません。");
    }
    EXPECT_EQ(jftd_sql("SELECT count(*), max(Version) FROM VER;"), "1|2010-01-15\n");
}

TEST_F(Meibo_Import, TheCallerIsToldOfAFailureAndOfAMissingFile) {
    pf::DialogScript script;
    script.answer(pf::MsgResult::Ok);
    EXPECT_EQ(Jftd_Meibo_Import(file("truncated.csv")), Meibo_Zero_Date);
    ASSERT_EQ(script.shown().size(), 1u);
    // The error, an empty line, then the line and item of the file.
    const QString text = QString::fromStdString(script.shown()[0].text).replace("\r\n", "\n");
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n\nｴﾗｰ行 = 5\nｴﾗｰ項目 = 6"))) << text.toStdString();
    EXPECT_EQ(jftd_sql("SELECT count(*) FROM M_JFTD_MEIBO;"), "0\n");

    // No file: no message, nothing opened or changed, the zero date.
    const auto modified = fs::last_write_time(temp_mdb());
    EXPECT_EQ(Jftd_Meibo_Import(file("absent.csv")), Meibo_Zero_Date);
    EXPECT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(fs::last_write_time(temp_mdb()), modified);

    EXPECT_EQ(Jftd_Meibo_Import(file("members.csv")), Today());
    EXPECT_EQ(script.shown().size(), 1u);
}

// The lookup the slip screens use, on an imported directory.
TEST_F(Meibo_Import, NameLookupFillsThePartnerShopOnlyWhenFound) {
    ASSERT_TRUE(Meibo_Import_Run(file("members.csv")).replaced);
    Meibo_Rec_Clear();
    EXPECT_EQ(Jftd_Meibo_Name("23456"), "花屋, 大阪店");
    EXPECT_EQ(Meibo_Rec.Youaddr, "東京都港区芝公園23456");
    EXPECT_EQ(Meibo_Rec.Youtel, "03-2222-3456");
    EXPECT_EQ(Meibo_Rec.Youfax, "03-3333-3456");
    EXPECT_EQ(Jftd_Meibo_Name("00000"), "");
    EXPECT_EQ(Meibo_Rec.Younm, "花屋, 大阪店") << "an unknown code leaves the record";
    EXPECT_EQ(Jftd_Meibo_Name(" "), "");
}

}  // namespace
}  // namespace relay_test
