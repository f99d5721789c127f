// The postal-code lookups over a hand-made Zip.mdb: an address from a
// postal code (one row, a choice among several, a large office, nothing),
// a postal code from an address (by prefecture, without one, longest names
// first, a choice among several), what each leaves in Zip_Rec, and the
// dictionary's indexes brought to an older Zip.mdb by the start-up upgrade.
#include <gtest/gtest.h>

#include <QLabel>

#include "app/core/data/database_paths.h"
#include "app/core/data/db_upgrade.h"
#include "app/core/records/zip_records.h"
#include "app/masters/f_zip_popup.h"
#include "app/masters/tests/zip_fixture.h"
#include "app/masters/zip_lookup.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/grid.h"
#include "platform/forms/simulate.h"

using namespace orvane;
namespace pf = platform::forms;
namespace sim = platform::forms::simulate;

namespace {

// Adds to the zip fixture the recognisable earlier contents of Zip_Rec and a scripted answer for
// the candidate popup.
class ZipLookupTest : public masters_test::ZipTest {
protected:
    // Earlier candidates, to see what a lookup leaves alone.
    static void fill_zip_rec() {
        // Each value differs from what a lookup writes: Chosen -1 against the 0 of a one-row
        // result, Count 9, and a made-up code and office name. A test can therefore tell which
        // fields a lookup overwrote and which it left alone.
        Zip_Rec.Chosen = -1;
        Zip_Rec.Count = 9;
        Zip_Rec.Mark_Row = 4;
        Zip_Rec.Office_Name = "前の事業所";
        Zip_Rec.Zip_List[0] = "111-1111";
        Zip_Rec.Addr_List[0] = "前の住所";
    }

    // Every field starts at -1 or empty, so a popup that never opened cannot be mistaken for one
    // that showed rows.
    struct Popup_Seen {
        int rows = -1;
        int current = -1;
        std::vector<std::string> codes;
        std::vector<std::string> addresses;
    };

    // Answers the next F_Zip_Popup by picking `row` (0: EXIT), noting what
    // it showed.
    static void pick(pf::DialogScript& script, int row, Popup_Seen* seen = nullptr) {
        // The action is queued on the script and runs when the next dialog opens, not now.
        script.act([row, seen](QWidget& dialog) {
            auto* popup = dynamic_cast<F_Zip_Popup*>(&dialog);
            // ASSERT_NE only leaves this lambda; a dialog that is not the popup then gets no
            // answer, and the script reports it as unanswered.
            ASSERT_NE(popup, nullptr) << dialog.objectName().toStdString();
            pf::Grid* grid = popup->vaSpread1();
            if (seen) {
                seen->rows = grid->MaxRows();
                seen->current = grid->ActiveRow();
                // Grid rows and columns count from 1: column 1 holds the code, column 2 the
                // address, and "?" marks a cell without text.
                for (int r = 1; r <= grid->MaxRows(); ++r) {
                    seen->codes.push_back(grid->GetText(1, r).value_or("?"));
                    seen->addresses.push_back(grid->GetText(2, r).value_or("?"));
                }
            }
            // Row 0 stands for leaving with EXIT; any other row is picked through RowPick with
            // column 1, as a click on that row would.
            if (row == 0)
                pf::click_control(dialog, "EXIT");
            else
                emit grid->RowPick(1, row);
        });
    }
};

TEST_F(ZipLookupTest, OneRowGivesItsAddressWithoutAnOfficeName) {
    fill_zip_rec();
    // A single row is returned without a popup, and the record shows it as the only candidate with
    // Chosen 0.
    EXPECT_EQ(Zip_To_Addr(std::string("160-0022"), "前"), "東京都新宿区新宿");
    EXPECT_EQ(Zip_Rec.Office_Name, "");
    EXPECT_EQ(Zip_Rec.Count, 1);
    EXPECT_EQ(Zip_Rec.Zip_List[0], "160-0022");
    EXPECT_EQ(Zip_Rec.Chosen, 0);
}

// The length is checked on the text as typed, so " 160-0022" (9 characters) and "   " fail like
// "1600022". Even then the earlier office name is cleared, while the candidate lists keep their
// old contents.
TEST_F(ZipLookupTest, CodesNotOfEightCharactersReturnTheCurrentTextAndLeaveTheRecord) {
    for (const char* typed : {"1600022", " 160-0022", "160-00222", "", "   "}) {
        fill_zip_rec();
        EXPECT_EQ(Zip_To_Addr(std::string(typed), "いまの住所"), "いまの住所") << typed;
        EXPECT_EQ(Zip_Rec.Office_Name, "") << "an earlier office name is never handed on";
        EXPECT_EQ(Zip_Rec.Count, 9) << typed;
        EXPECT_EQ(Zip_Rec.Zip_List[0], "111-1111") << typed;
    }
    // A Null postal code takes the same path as a bad one and returns the current text.
    EXPECT_EQ(Zip_To_Addr(Null{}, "いま"), "いま");
}

// 990-0301 has three rows, so the popup opens with row 1 current. Picking row 2 returns 北山.
// Afterwards Count holds the picked row, 2, not the three candidates, and Chosen is -1.
TEST_F(ZipLookupTest, SeveralRowsAreOfferedWithTheFirstCurrentAndThePickIsReturned) {
    pf::DialogScript script;
    Popup_Seen seen;
    pick(script, 2, &seen);
    EXPECT_EQ(Zip_To_Addr(std::string("990-0301"), "いま"), "山形県東村山郡山辺町北山");
    EXPECT_EQ(script.unanswered(), 0u);
    EXPECT_EQ(seen.rows, 3);
    EXPECT_EQ(seen.current, 1);
    EXPECT_EQ(seen.codes, (std::vector<std::string>{"990-0301", "990-0301", "990-0301"}));
    EXPECT_EQ(seen.addresses.at(2), "山形県東村山郡山辺町畑谷");
    EXPECT_EQ(Zip_Rec.Chosen, -1);
    EXPECT_EQ(Zip_Rec.Count, 2) << "the picked row";

    // Leaving with EXIT returns the field's own text and sets Chosen to 0.
    pick(script, 0);
    EXPECT_EQ(Zip_To_Addr(std::string("990-0301"), "いま"), "いま") << "EXIT keeps the field's text";
    EXPECT_EQ(Zip_Rec.Chosen, 0);
}

TEST_F(ZipLookupTest, EnterInThePopupPicksTheCurrentRow) {
    pf::DialogScript script;
    script.act([](QWidget& dialog) {
        auto* grid = dynamic_cast<F_Zip_Popup&>(dialog).vaSpread1();
        // The keys are sent only once the grid has focus; sent earlier, they would not reach it.
        ASSERT_TRUE(sim::wait_until([grid] { return grid->hasFocus(); }));
        // Two Downs move from row 1 to row 3, and Return picks it: 畑谷, with Count 3.
        sim::key_click(grid, Qt::Key_Down);
        sim::key_click(grid, Qt::Key_Down);
        sim::key_click(grid, Qt::Key_Return);
    });
    EXPECT_EQ(Zip_To_Addr(std::string("990-0301"), "いま"), "山形県東村山郡山辺町畑谷");
    EXPECT_EQ(Zip_Rec.Count, 3);
}

TEST_F(ZipLookupTest, LargeOfficeGivesItsAddressAndNameAndAShortCodeAfterwardsClearsTheName) {
    // M_JIGYOSHO holds two rows for 163-8001. Only the first address is returned and no popup
    // opens. Its office name goes into Zip_Rec, and the next lookup, even a malformed one, clears
    // it.
    EXPECT_EQ(Zip_To_Addr(std::string("163-8001"), "いま"), "東京都新宿区西新宿２丁目８－１") << "the first row only";
    EXPECT_EQ(Zip_Rec.Office_Name, "東京都庁");
    EXPECT_EQ(Zip_To_Addr(std::string("1638001"), "いま"), "いま");
    EXPECT_EQ(Zip_Rec.Office_Name, "");
}

TEST_F(ZipLookupTest, UnknownCodesTooManyRowsAndBadTextReturnTheCurrentTextWithoutADialog) {
    pf::DialogScript script;  // any dialog would be recorded as unanswered
    // The codes cover these cases: unknown; more rows than the lists hold; quote characters;
    // full-width digits of the right length. Each gives back the current text and opens no dialog.
    for (const char* typed : {"999-0000", "999-9999", "100\"0001", "100'0001", "１００－０００１"}) {
        EXPECT_EQ(Zip_To_Addr(std::string(typed), "いま"), "いま") << typed;
        EXPECT_EQ(Zip_Rec.Office_Name, "") << typed;
    }
    EXPECT_TRUE(script.shown().empty());
    // The 71st row of 999-9999 stopped the lookup with the lists full.
    Zip_To_Addr(std::string("999-9999"), "");
    EXPECT_EQ(Zip_Rec.Count, Zip_Max_Candidates);
    EXPECT_EQ(Zip_Rec.Addr_List[69], "北海道大量郡大量町字70");
}

TEST_F(ZipLookupTest, MissingDictionaryReturnsTheCurrentText) {
    // The databases are closed before the file is removed. Both lookups then fall back to the text
    // they were given.
    Close_Databases();
    std::filesystem::remove(zip_mdb());
    EXPECT_EQ(Zip_To_Addr(std::string("160-0022"), "いま"), "いま");
    EXPECT_EQ(Addr_To_Zip(std::string("東京都新宿区新宿3"), "100-0000"), "100-0000");
}

TEST_F(ZipLookupTest, AddressGivesThePostalCodeOfItsTownArea) {
    struct Case {
        const char* address;
        const char* expected;
        const char* why;
    } cases[] = {
        {"東京都新宿区新宿3-1-1", "160-0022", "prefecture, city and town"},
        {"  東京都新宿区新宿3", "160-0022", "text before 東京都 does no harm"},
        {"東京都新宿区\r\n新宿3-1", "160-0022", "two lines match as one"},
        {"さいたま市北区宮原町1", "331-0812", "no prefecture: the longest city of all, not 東京都 北区"},
        {"東京都府中市浅間町2", "183-0001", "府中市 of 東京都 only"},
        {"神奈川県横浜市中区元町1", "231-0861", "a prefecture ending in 県"},
        {"東京都新宿区西新宿9", "いま", "the city but none of its town areas"},
        {" 神奈川県横浜市中区元町1", "いま", "a prefecture text no row has"},
        {"東京都御蔵島村字1", "いま", "a city with only its whole-city row"},
        {"新宿区新宿", "いま", "5 characters"},
        {"東京都新宿", "いま", "too little after the prefecture"},
        {"大阪府大阪市北区梅田", "いま", "a city the dictionary lacks"},
        {"東京都多町市本町1", "いま", "71 candidates"},
        {"", "いま", "blank"},
    };
    pf::DialogScript script;  // no case asks the user
    for (const Case& c : cases) EXPECT_EQ(Addr_To_Zip(std::string(c.address), "いま"), c.expected) << c.why;
    EXPECT_TRUE(script.shown().empty());
}

TEST_F(ZipLookupTest, AnAddressWithoutAPrefectureTakesThePrefectureOfItsCity) {
    // 府中市 is a city of both 広島県 and 東京都. Without a prefecture the
    // town areas of both are searched; here each town is in one of them.
    EXPECT_EQ(Addr_To_Zip(std::string("府中市鵜飼町5"), "いま"), "726-0002");
    // The list holds the Hiroshima address: the search without a prefecture reached 広島県's 府中市 as
    // well.
    EXPECT_EQ(Zip_Rec.Addr_List[0], "広島県府中市鵜飼町");
    EXPECT_EQ(Addr_To_Zip(std::string("府中市浅間町1"), "いま"), "183-0001");
    EXPECT_EQ(Addr_To_Zip(std::string("東京都府中市浅間町1"), "いま"), "183-0001");
    // With 広島県 given, only its 府中市 is searched, and 浅間町 belongs only to 東京都's.
    EXPECT_EQ(Addr_To_Zip(std::string("広島県府中市浅間町1"), "いま"), "いま") << "not a town of 広島県's 府中市";
}

// The dictionary as the postal update writes it: city and town half-width,
// the address with the town as Japan Post writes it.
constexpr const char* Dictionary_Rows = R"(
INSERT INTO M_ZIP (ZIP, KEN, SHI, MACHI, ADDR, S, M, K) VALUES
 ('299-0251', '千葉県', '袖ｹ浦市', '長浦', '千葉県袖ｹ浦市長浦', 'ｿﾃﾞｶﾞｳﾗｼ', 'ﾅｶﾞｳﾗ', 'ﾅ'),
 ('163-0890', '東京都', '新宿区', '西新宿新宿NSﾋﾞﾙ', '東京都新宿区西新宿新宿ＮＳビル', 'ｼﾝｼﾞｭｸｸ', 'ﾆｼｼﾝｼﾞｭｸｼﾝｼﾞｭｸｴﾇｴｽﾋﾞ', 'ﾆ'),
 ('183-0055', '東京都', '府中市', '府中町', '東京都府中市府中町', 'ﾌﾁｭｳｼ', 'ﾌﾁｭｳﾁｮｳ', 'ﾌ'),
 ('726-0005', '広島県', '府中市', '府中町', '広島県府中市府中町', 'ﾌﾁｭｳｼ', 'ﾌﾁｭｳﾁｮｳ', 'ﾌ'),
 ('060-0042', '北海道', '札幌市中央区', '大通西', '北海道札幌市中央区大通西', 'ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ', 'ｵｵﾄﾞｵﾘﾆｼ(1-19ﾁｮｳﾒ)', 'ｵ'),
 ('060-0042', '北海道', '札幌市中央区', '大通西', '北海道札幌市中央区大通西', 'ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ', 'ｵｵﾄﾞｵﾘﾆｼ(20ﾁｮｳﾒ)', 'ｵ');
)";

// The dictionary rows keep 袖ｹ浦市 and the town with half-width kana and letters. The addresses typed
// with full-width ケ, ＮＳ and digits still find them, as do the half-width spellings.
TEST_F(ZipLookupTest, AddressesTypedFullWidthFindTheHalfWidthDictionary) {
    zip_sql(Dictionary_Rows);
    pf::DialogScript script;  // no case asks the user
    struct Case {
        const char* address;
        const char* expected;
    } cases[] = {
        {"千葉県袖ケ浦市長浦１－２", "299-0251"},
        {"袖ケ浦市長浦1", "299-0251"},
        {"袖ｹ浦市長浦1", "299-0251"},
        {"東京都新宿区西新宿新宿ＮＳビル１階", "163-0890"},
        {"東京都新宿区西新宿新宿NSビル", "163-0890"},
    };
    for (const Case& c : cases) EXPECT_EQ(Addr_To_Zip(std::string(c.address), "いま"), c.expected) << c.address;
    EXPECT_TRUE(script.shown().empty());
    // After the last case, the candidate list shows ADDR as stored, full-width, not the text as
    // typed.
    EXPECT_EQ(Zip_Rec.Addr_List[0], "東京都新宿区西新宿新宿ＮＳビル") << "the address as the dictionary keeps it";
}

// 府中町 exists under 府中市 in both 東京都 and 広島県. Without a prefecture both are offered, 広島県 first, and
// picking row 2 returns 東京都's code. With 東京都 typed, no popup opens.
TEST_F(ZipLookupTest, ACityOfSeveralPrefecturesTypedWithoutOneOffersEach) {
    zip_sql(Dictionary_Rows);
    pf::DialogScript script;
    Popup_Seen seen;
    pick(script, 2, &seen);
    EXPECT_EQ(Addr_To_Zip(std::string("府中市府中町1-2"), "いま"), "183-0055");
    EXPECT_EQ(seen.codes, (std::vector<std::string>{"726-0005", "183-0055"}));
    EXPECT_EQ(seen.addresses, (std::vector<std::string>{"広島県府中市府中町", "東京都府中市府中町"}));
    EXPECT_EQ(Addr_To_Zip(std::string("東京都府中市府中町1-2"), "いま"), "183-0055") << "no choice with the prefecture";
}

// The two 060-0042 rows differ only in the town reading M. They are offered as one candidate, so
// neither lookup asks the user.
TEST_F(ZipLookupTest, CandidatesThatAreTheSameAreOfferedOnce) {
    zip_sql(Dictionary_Rows);
    pf::DialogScript script;  // one candidate left: no choice
    EXPECT_EQ(Zip_To_Addr(std::string("060-0042"), "いま"), "北海道札幌市中央区大通西");
    EXPECT_EQ(Zip_Rec.Count, 1);
    EXPECT_EQ(Addr_To_Zip(std::string("北海道札幌市中央区大通西5丁目"), "いま"), "060-0042");
    EXPECT_EQ(Zip_Rec.Count, 1);
    EXPECT_TRUE(script.shown().empty());
}

// 山下町東3 starts with both 山下町東 and 山下町. The longer town is listed first and is current, so picking
// row 2 takes the shorter 231-0023. The search clears the record before it offers anything.
TEST_F(ZipLookupTest, SeveralTownAreasAreOfferedLongestFirst) {
    pf::DialogScript script;
    Popup_Seen seen;
    pick(script, 2, &seen);
    fill_zip_rec();
    EXPECT_EQ(Addr_To_Zip(std::string("神奈川県横浜市中区山下町東3"), "いま"), "231-0023");
    EXPECT_EQ(seen.codes, (std::vector<std::string>{"231-0099", "231-0023"}));
    EXPECT_EQ(seen.current, 1);
    EXPECT_EQ(Zip_Rec.Office_Name, "") << "the search cleared the record";

    pick(script, 0);
    EXPECT_EQ(Addr_To_Zip(std::string("神奈川県横浜市中区山下町東3"), "いま"), "いま");
}

// Unlike a postal-code lookup, an address whose city is not found clears nothing, not even the
// office name.
TEST_F(ZipLookupTest, ANotFoundCityLeavesTheRecordAsItWas) {
    fill_zip_rec();
    EXPECT_EQ(Addr_To_Zip(std::string("大阪府大阪市北区梅田"), "いま"), "いま");
    EXPECT_EQ(Zip_Rec.Count, 9);
    EXPECT_EQ(Zip_Rec.Office_Name, "前の事業所");
}

TEST_F(ZipLookupTest, AChangedDictionaryIsSearchedAsItIsNow) {
    // The first search runs before 梅田 exists. The same address later finds the inserted row, so
    // nothing from the earlier search is kept in its place.
    EXPECT_EQ(Addr_To_Zip(std::string("大阪府大阪市北区梅田1"), "いま"), "いま");
    // Through another connection (the sqlite3 program) ...
    zip_sql(
        "INSERT INTO M_ZIP (ZIP, KEN, SHI, MACHI, ADDR, S, M, K) VALUES "
        "('530-0001', '大阪府', '大阪市北区', '梅田', '大阪府大阪市北区梅田', 'ｵｵｻｶｼｷﾀｸ', 'ｳﾒﾀﾞ', 'ｳ');");
    EXPECT_EQ(Addr_To_Zip(std::string("大阪府大阪市北区梅田1"), "いま"), "530-0001");
    // ... and through the program's own connection.
    Zip_Db().execute("UPDATE M_ZIP SET SHI = '大阪市北部区' WHERE ZIP = '530-0001'");
    EXPECT_EQ(Addr_To_Zip(std::string("大阪府大阪市北区梅田1"), "いま"), "いま");
    EXPECT_EQ(Addr_To_Zip(std::string("大阪府大阪市北部区梅田1"), "いま"), "530-0001");
}

TEST_F(ZipLookupTest, StartUpUpgradeIndexesAnOlderDictionaryAndPassesOverAMissingOne) {
    // Two of the indexes are dropped to make the older dictionary. After DB_Upgrade all four
    // exist, and the query plan for KEN and SHI uses M_ZIP_KEN_SHI.
    zip_sql("DROP INDEX M_ZIP_KEN_SHI; DROP INDEX M_ZIP_ZIP;");
    DB_Upgrade();
    Close_Databases();
    EXPECT_EQ(sql(zip_mdb(), "SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name;"),
              "M_JIGYOSHO_ZIP\nM_ZIP_KEN\nM_ZIP_KEN_SHI\nM_ZIP_ZIP\n");
    EXPECT_EQ(sql(zip_mdb(), "EXPLAIN QUERY PLAN SELECT ZIP FROM M_ZIP WHERE KEN = '東京都' AND SHI = '新宿区';")
                      .find("M_ZIP_KEN_SHI") != std::string::npos,
              true);
    // 162 is the 20 listed rows plus the two sets of 71; adding the indexes changed no row.
    EXPECT_EQ(sql(zip_mdb(), "SELECT count(*) FROM M_ZIP;"), "162\n") << "rows untouched";

    // Without Zip.mdb the upgrade passes over the dictionary without throwing and without creating
    // the file.
    std::filesystem::remove(zip_mdb());
    EXPECT_NO_THROW(DB_Upgrade());
    EXPECT_FALSE(std::filesystem::exists(zip_mdb()));
}

}  // namespace
