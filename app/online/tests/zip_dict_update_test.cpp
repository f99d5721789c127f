// The postal-code dictionary update: one KEN_ALL record made into its M_ZIP
// row (the edge cases in a table), and the update's failures, each of which
// leaves the live dictionary byte for byte as it was.
#include <filesystem>

#include "app/online/ken_all_record.h"
#include "app/online/tests/online_fixture.h"
#include "app/online/zip_dict_update.h"
#include "platform/forms/control_text.h"

namespace orvane {
// GoogleTest finds PrintTo by argument-dependent lookup, so it sits in namespace orvane beside
// Zip_Row; a failing EXPECT_EQ then prints the eight columns joined by "|" in the order ZIP, KEN,
// SHI, MACHI, ADDR, S, M, K, which shows which column differs.
void PrintTo(const Zip_Row& r, std::ostream* os) {
    *os << r.ZIP << "|" << r.KEN << "|" << r.SHI << "|" << r.MACHI << "|" << r.ADDR << "|" << r.S << "|" << r.M << "|"
        << r.K;
}
}  // namespace orvane

namespace {

using namespace online_test;
using namespace orvane;

// A record in the file's layout with the fields this table varies.
std::vector<std::string> record(const std::string& zip, const std::string& city_reading,
                                const std::string& town_reading, const std::string& prefecture, const std::string& city,
                                const std::string& town) {
    // Builds the fifteen fields: index 2 is the code, 4 and 5 the city and town readings, and 6 to
    // 8 the prefecture, city and town. The rest are fixed, and the last six are "0" flags, so
    // popping the last field leaves fourteen.
    return {"01101", "060  ", zip, "ﾎｯｶｲﾄﾞｳ", city_reading, town_reading, prefecture, city,
            town,    "0",     "0", "0",       "0",          "0",          "0"};
}

// Each case holds a record, the row it must become and a reason printed on failure; for example,
// "0010000" becomes "001-0000", a hyphen after the third digit with the leading zeros kept as
// text.
TEST(KenAllRecord, EachRecordBecomesItsRow) {
    struct Case {
        std::vector<std::string> fields;
        Zip_Row row;
        const char* why;
    } cases[] = {
        {record("0010000", "ｻｯﾎﾟﾛｼｷﾀｸ", "ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ", "北海道", "札幌市北区", "以下に掲載がない場合"),
         {"001-0000", "北海道", "札幌市北区", "", "北海道札幌市北区", "ｻｯﾎﾟﾛｼｷﾀｸ", "", ""},
         "leading zeros kept; the whole-city row has no town, reading or initial"},
        {record("0600042", "ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ", "ｵｵﾄﾞｵﾘﾆｼ(1-19ﾁｮｳﾒ)", "北海道", "札幌市中央区", "大通西（１～１９丁目）"),
         {"060-0042", "北海道", "札幌市中央区", "大通西", "北海道札幌市中央区大通西", "ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ",
          "ｵｵﾄﾞｵﾘﾆｼ(1-19ﾁｮｳﾒ)", "ｵ"},
         "cut before the full-width parenthesis"},
        {record("6048006", "ｷｮｳﾄｼﾅｶｷﾞｮｳｸ", "ｼﾓﾏﾙﾔﾁｮｳ", "京都府", "京都市中京区", "下丸屋町(河原町通三条上る)"),
         {"604-8006", "京都府", "京都市中京区", "下丸屋町", "京都府京都市中京区下丸屋町", "ｷｮｳﾄｼﾅｶｷﾞｮｳｸ", "ｼﾓﾏﾙﾔﾁｮｳ",
          "ｼ"},
         "cut before the half-width parenthesis"},
        {record("9890100", "ｶﾘﾀｸﾞﾝｻﾞｵｳﾏﾁ", "ｶﾞｸｴﾝﾏﾁ", "宮城県", "刈田郡蔵王町", "学園町～東"),
         {"989-0100", "宮城県", "刈田郡蔵王町", "学園町-東", "宮城県刈田郡蔵王町学園町-東", "ｶﾘﾀｸﾞﾝｻﾞｵｳﾏﾁ", "ｶﾞｸｴﾝﾏﾁ",
          "ｶ"},
         "a wave dash without parentheses becomes a hyphen, in the address too"},
        {record("0660005", "ﾁﾄｾｼ", "5､1137-3ﾊﾞﾝﾁ)", "北海道", "千歳市", "５、１１３７－３番地）"),
         {"066-0005", "北海道", "千歳市", "5､1137-3番地)", "北海道千歳市５、１１３７－３番地）", "ﾁﾄｾｼ",
          "5､1137-3ﾊﾞﾝﾁ)", "5"},
         "a record continuing the remarks of the one before keeps its text; half-width in MACHI only"},
        {record("1630890", "ｼﾝｼﾞｭｸｸ", "ﾆｼｼﾝｼﾞｭｸｼﾝｼﾞｭｸｴﾇｴｽﾋﾞﾙ(ﾁｶｲ･ｶｲｿｳﾌﾒｲ)", "東京都", "新宿区",
                "西新宿新宿ＮＳビル（地階・階層不明）"),
         {"163-0890", "東京都", "新宿区", "西新宿新宿NSﾋﾞﾙ", "東京都新宿区西新宿新宿ＮＳビル", "ｼﾝｼﾞｭｸｸ",
          "ﾆｼｼﾝｼﾞｭｸｼﾝｼﾞｭｸｴﾇｴｽﾋﾞ", "ﾆ"},
         "a reading of more than 20 characters is cut to 20"},
        {record("2990251", "ｿﾃﾞｶﾞｳﾗｼｿﾃﾞｶﾞｳﾗｼｿﾃﾞｶﾞｳﾗｼ", "  ﾅｶﾞｳﾗ ", "千葉県", "袖ケ浦第２市", "長浦"),
         {"299-0251", "千葉県", "袖ｹ浦第2市", "長浦", "千葉県袖ｹ浦第2市長浦", "ｿﾃﾞｶﾞｳﾗｼｿﾃﾞｶﾞｳﾗｼｿﾃﾞｶ", "ﾅｶﾞｳﾗ", "ﾅ"},
         "the city half-width in SHI and ADDR; the town reading trimmed; the city reading cut"},
    };
    for (const Case& c : cases) EXPECT_EQ(Ken_All_Row(c.fields), c.row) << c.why;
}

TEST(KenAllRecord, LinesAreSplitIntoFieldsAndWrongRecordsRefused) {
    // A quoted field keeps its comma and inner blanks ("060  "), an unquoted " 7 " is trimmed to
    // "7", and an empty quoted field still counts, giving five fields.
    EXPECT_EQ(Csv_Line_Fields(R"(01101,"060  ","a,b", 7 ,"")"),
              (std::vector<std::string>{"01101", "060  ", "a,b", "7", ""}));
    // Text between a closing quote and the next comma is dropped, so "x"tail gives x.
    EXPECT_EQ(Csv_Line_Fields(R"("x"tail,y)"), (std::vector<std::string>{"x", "y"}));
    // Left_Chars counts characters rather than bytes: the voiced mark after ｶ is a character of
    // its own, so two gives ｶﾞ.
    EXPECT_EQ(Left_Chars("ｶﾞｸｴﾝ", 2), "ｶﾞ");
    // Asking for more characters than there are returns the whole text, unpadded.
    EXPECT_EQ(Left_Chars("ab", 20), "ab");

    std::vector<std::string> fields = record("0600042", "ｻ", "ｵ", "北海道", "札幌市", "大通");
    fields.pop_back();
    // A record one field short is refused with Ken_All_Error rather than turned into a row.
    EXPECT_THROW(Ken_All_Row(fields), Ken_All_Error) << "14 fields";
    // A code of six or eight digits, one with a hyphen, or one with the letter O in place of a
    // zero is refused; the passing cases all use seven digits.
    for (const char* zip : {"600042", "06000420", "060-042", "O600042"})
        EXPECT_THROW(Ken_All_Row(record(zip, "ｻ", "ｵ", "北海道", "札幌市", "大通")), Ken_All_Error) << zip;
}

// Seeds the live M_ZIP dictionary with one row and keeps its bytes, so each failure can be checked
// against the file exactly as it was.
class ZipDictUpdate : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        sql(Zip_Mdb_Path,
            "INSERT INTO M_ZIP (Id, ZIP, KEN, SHI, MACHI, ADDR, S, M, K) VALUES "
            "(1, '100-0001', '東京都', '千代田区', '千代田', '東京都千代田区千代田', 'ﾁﾖﾀﾞｸ', 'ﾁﾖﾀﾞ', 'ﾁ');");
        // The copy is taken after the insert, so "kept" means equal to the seeded file, not to an
        // empty one.
        live_before = testsupport::read_file(Zip_Mdb_Path);
    }

    // An archive of `files` (name -> CP932 bytes) made by jlha, served as ken_all.lzh.
    void serve_archive(const std::vector<std::pair<std::string, std::string>>& files) {
        // The files are written to a work folder and packed from inside it, so the archive holds
        // bare names; the names are added to the command unquoted, so they must contain no blanks.
        const fs::path work = root.path() / "archive";
        fs::create_directories(work);
        std::string names;
        for (const auto& [name, bytes] : files) {
            testsupport::write_file(work / name, bytes);
            names += " " + name;
        }
        // The work path is passed as $1 after "sh", which becomes $0, so it needs no quoting
        // inside the command string.
        const auto packed =
            testsupport::run({"/bin/sh", "-c", "cd \"$1\" && jlha a ken_all.lzh" + names, "sh", work.string()});
        ASSERT_EQ(packed.exit_code, 0) << packed.out;
        // copy_file does not overwrite by default, so callers remove the old ken_all.lzh before
        // serving a new one.
        fs::copy_file(work / "ken_all.lzh", server_root / "ken_all.lzh");
    }

    // Runs the update, noting what the screen showed while the error box was up.
    bool run_update() {
        pf::DialogScript script;
        // Runs for each dialog while it is up: it records the title and text, whether the screen
        // was enabled, and the notice's title when the notice shows, then clicks OK so the update
        // can finish.
        script.act([this](QWidget& dialog) {
            seen.push_back({dialog.windowTitle().toStdString(), message_of(dialog)});
            enabled_while_shown = screen->isEnabled();
            QWidget* notice = pf::find_control(screen, "MSG_Box");
            // An empty string here means the notice was hidden while the box was up.
            notice_while_shown = notice->isVisible() ? pf::control_text(pf::find_control(notice, "MSG_Title")) : "";
            pf::click_button_with_text(dialog, "ＯＫ");
        });
        const bool done = Zip_Dict_Update(*screen, DateTime{2009, 12, 1, 0, 0, 0});
        // Lets queued events finish before the checks look at the screen.
        settle();
        return done;
    }

    // The live dictionary as it was, the screen back, and nothing the failed
    // update fetched or made left in Temp.
    void expect_live_dictionary_kept() const {
        EXPECT_EQ(testsupport::read_file(Zip_Mdb_Path), live_before);
        EXPECT_TRUE(screen->isEnabled());
        EXPECT_FALSE(pf::find_control(screen, "MSG_Box")->isVisible());
        std::vector<std::string> left;
        // Any file left behind by the failed update is listed in the failure message.
        for (const auto& entry : fs::directory_iterator(pf / "Temp")) left.push_back(entry.path().filename().string());
        EXPECT_TRUE(left.empty()) << ::testing::PrintToString(left);
    }

    std::string live_before;
    // Starts true, so a check for false passes only if a dialog actually ran and saw the screen
    // disabled.
    bool enabled_while_shown = true;
    std::string notice_while_shown;
};

TEST_F(ZipDictUpdate, AnArchiveThatDoesNotUnpackKeepsTheDictionary) {
    testsupport::write_file(server_root / "ken_all.lzh", "no archive at all");
    start_server();
    EXPECT_FALSE(run_update());
    ASSERT_EQ(seen.size(), 1u);
    // rfind with position 0 tests whether the text begins with the expected words.
    EXPECT_EQ(seen[0].text.rfind("一般辞書データ解凍エラー", 0), 0u) << seen[0].text;
    // While the error box is up the screen is disabled and the notice shows its update title;
    // expect_live_dictionary_kept then checks both are undone.
    EXPECT_FALSE(enabled_while_shown);
    EXPECT_EQ(notice_while_shown, "郵便番号辞書更新中");
    expect_live_dictionary_kept();

    // An archive without the postal-code file is no better.
    fs::remove(server_root / "ken_all.lzh");
    serve_archive({{"README.TXT", "x"}});
    // seen collects across every run_update, so it is cleared before the next count.
    seen.clear();
    EXPECT_FALSE(run_update());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].text.find("KEN_ALL.CSV がありません"), std::string::npos) << seen[0].text;
    expect_live_dictionary_kept();
}

TEST_F(ZipDictUpdate, AFileThatIsNoPostalCodeFileKeepsTheDictionary) {
    // A record of the file's 15 fields whose prefecture and town are given.
    const auto record = [](const std::string& prefecture, const std::string& town) {
        return "01101,\"060  \",\"0600000\",\"SAPPOROSHI\",\"CHUOKU\",\"MACHI\",\"" + prefecture + "\",\"CITY\",\"" +
               town + "\",0,0,0,0,0,0\r\n";
    };
    // The NUL case uses the length-taking string constructor; built from a plain char pointer,
    // "TO\0WN" would stop at the NUL.
    struct Case {
        std::string csv;
        std::string says;
    } cases[] = {
        {"01101,\"060  \",\"0600000\",\"a\",\"b\"\r\n", "1 行目: 項目数が 5 です"},
        {"", "郵便番号がありません"},
        {record("HOKKAIDO", "TOWN") + record(std::string(300, 'K'), "TOWN"),
         "2 行目: 列 KEN に長すぎる値（300 文字。この列は 255 文字まで）があります"},
        {record("HOKKAIDO", std::string("TO\0WN", 5)), "1 行目: 列 MACHI に制御文字 NUL を含む値があります"},
    };
    start_server();
    for (const Case& c : cases) {
        fs::remove(server_root / "ken_all.lzh");
        // Removing the work folder stops jlha from adding to the previous case's archive and keeps
        // an old file out of the new one.
        fs::remove_all(root.path() / "archive");
        serve_archive({{"KEN_ALL.CSV", c.csv}});
        seen.clear();
        EXPECT_FALSE(run_update());
        ASSERT_EQ(seen.size(), 1u);
        // Every case is reported as a conversion error, and its specific reason appears somewhere
        // in the text.
        EXPECT_EQ(seen[0].text.rfind("辞書データコンバートエラー", 0), 0u) << seen[0].text;
        EXPECT_NE(seen[0].text.find(c.says), std::string::npos) << seen[0].text;
        expect_live_dictionary_kept();
    }
}

TEST_F(ZipDictUpdate, NoArchiveOnTheServerIsAnFtpFailure) {
    start_server();
    EXPECT_FALSE(run_update());
    ASSERT_EQ(seen.size(), 1u);
    // With no archive on the server the box begins with the bracketed number [12550], and the
    // dictionary is still kept.
    EXPECT_EQ(seen[0].text.rfind("[12550]", 0), 0u) << seen[0].text;
    expect_live_dictionary_kept();
}

}  // namespace
