// The postal-code browser on a hand-made Zip.mdb: the shop's prefecture
// chosen at the start, the walk prefecture → city → town area, the kana
// filter, the city colours and the hand-over in Zip_Rec.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "app/core/records/system_records.h"
#include "app/core/records/zip_records.h"
#include "app/masters/b_zip_list.h"
#include "app/masters/tests/zip_fixture.h"
#include "app/masters/zip_lookup.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/grid_model.h"
#include "platform/forms/simulate.h"
#include "platform/log/log.h"
#include "testsupport/testsupport.h"

using namespace orvane;
namespace pf = platform::forms;
namespace sim = platform::forms::simulate;

namespace {

// These are indexes into the Option2 and C control arrays. The tests show that 16 selects 神奈川県,
// that 17 is the Tokyo option and that 47 is labelled 静岡. Kana index 1 shows "ｱ行", and index 0
// clears the filter.
constexpr int kKanagawa = 16, kTokyo = 17, kShizuoka = 47;
constexpr int kKanaA = 1, kKanaNone = 0;

class BZipListTest : public masters_test::ZipTest {
protected:
    // Shown modeless so the test can drive the browser directly. Zip_List_Open, used with a
    // DialogScript below, is the path that hands a pick back.
    B_Zip_List* open_browser() {
        auto* browser = new B_Zip_List;
        browser->show_modeless();
        EXPECT_TRUE(sim::wait_active(browser));
        return browser;
    }

    static QRadioButton* prefecture(B_Zip_List* b, int index) { return b->control_as<QRadioButton>("Option2", index); }
    static void kana(B_Zip_List* b, int index) { b->control_as<QPushButton>("C", index)->click(); }

    // Reads rows 1 to MaxRows of one column. "?" stands in for a cell with no text, so a gap shows
    // up in the failure output.
    static std::vector<std::string> column(pf::Grid* grid, int col) {
        std::vector<std::string> out;
        for (int r = 1; r <= grid->MaxRows(); ++r) out.push_back(grid->GetText(col, r).value_or("?"));
        return out;
    }
    static std::string label(B_Zip_List* b, const char* name) {
        return b->control_as<QLabel>(name)->text().toStdString();
    }
    // Finds the city in column 1 and picks it. The ASSERT ends only this helper, not the test.
    static void pick_city(B_Zip_List* b, const std::string& city) {
        const int row = b->vaSpread1()->SearchCol(1, 1, b->vaSpread1()->MaxRows(), city);
        ASSERT_GT(row, 0) << city;
        emit b->vaSpread1()->RowPick(1, row);
    }
};

TEST_F(BZipListTest, OpensOnTheShopsPrefectureWithItsCitiesAndTheEdition) {
    System_Rec.MECD = "140321";
    B_Zip_List* b = open_browser();
    EXPECT_TRUE(prefecture(b, kKanagawa)->isChecked());
    EXPECT_EQ(b->Prefecture(), "神奈川県");
    // With no city chosen, the town grid lists all 9 town areas of the prefecture.
    EXPECT_EQ(column(b->vaSpread1(), 1), (std::vector<std::string>{"足柄下郡箱根町", "鎌倉市", "横浜市中区"}))
        << "in the order of their reading";
    EXPECT_EQ(b->vaSpread3()->MaxRows(), 9) << "every town area of the prefecture";
    EXPECT_EQ(label(b, "o_Chimei"), "神奈川県");
    EXPECT_EQ(label(b, "LVer"), "2009/4/30版");
    EXPECT_EQ(b->windowTitle().toStdString(), " 住所検索");
    EXPECT_EQ(prefecture(b, kShizuoka)->text().toStdString(), "静岡");
}

TEST_F(BZipListTest, AnEmptyOrUnknownMemberCodeOpensOnTokyo) {
    // An empty code, a one-digit code and an unknown prefecture code all open on Tokyo with its 6
    // cities. Each browser is unloaded before the next one opens.
    for (const char* code : {"", "9", "99123"}) {
        System_Rec.MECD = code;
        B_Zip_List* b = open_browser();
        EXPECT_TRUE(prefecture(b, kTokyo)->isChecked()) << code;
        EXPECT_EQ(column(b->vaSpread1(), 1).size(), 6u) << code;
        b->unload();
        settle();
    }
}

TEST_F(BZipListTest, CityRowsAreColouredByTheEndOfTheirName) {
    System_Rec.MECD = "14";
    B_Zip_List* b = open_browser();
    pf::Grid* grid = b->vaSpread1();
    ASSERT_EQ(grid->MaxRows(), 3);
    // Each row is read first, because the colours are set as the cells are filled. Row 1 is a
    // county town, row 2 a city, which stays white, and row 3 a ward.
    for (int r = 1; r <= 3; ++r) grid->GetText(1, r);  // filled as they are read
    EXPECT_EQ(grid->grid_model()->back_color(1, 1), Color_Table[3]) << "a town of a county";
    EXPECT_EQ(grid->grid_model()->back_color(1, 2), 0x00FFFFFFu) << "a city";
    EXPECT_EQ(grid->grid_model()->back_color(1, 3), Color_Table[2]) << "a ward";
    EXPECT_EQ(Color_Table[2], 0x00E6FFFFu);
}

TEST_F(BZipListTest, KanaInitialNarrowsTheTownAreasOfTheCityAndNoneLiftsIt) {
    System_Rec.MECD = "14";
    B_Zip_List* b = open_browser();
    // With no city chosen, ｱ keeps two town areas across the prefecture. Picking 横浜市中区 narrows
    // that to one.
    kana(b, kKanaA);
    EXPECT_EQ(label(b, "Label2"), "ｱ行");
    EXPECT_EQ(column(b->vaSpread3(), 2), (std::vector<std::string>{"芦之湯", "相生町"})) << "ｱ in the prefecture";
    pick_city(b, "横浜市中区");
    EXPECT_EQ(column(b->vaSpread3(), 2), (std::vector<std::string>{"相生町"}));
    EXPECT_EQ(label(b, "o_Chimei"), "神奈川県横浜市中区");

    // Clearing the kana keeps the city and lists all six of its town areas.
    kana(b, kKanaNone);
    EXPECT_EQ(label(b, "Label2"), "");
    EXPECT_EQ(column(b->vaSpread3(), 2),
              (std::vector<std::string>{"相生町", "本町", "元町", "山下町", "山下町東", "山手町"}))
        << "the city stays; by reading";
}

TEST_F(BZipListTest, AnotherPrefectureClearsTheCityAndKeepsTheKanaFilter) {
    System_Rec.MECD = "14";
    B_Zip_List* b = open_browser();
    // 鎌倉市 with ｱ leaves no rows. Switching to Tokyo clears the city but keeps the initial, which
    // leaves one Tokyo town area.
    pick_city(b, "鎌倉市");
    kana(b, kKanaA);
    EXPECT_EQ(b->vaSpread3()->MaxRows(), 0) << "鎌倉市 has no town area under ｱ";
    prefecture(b, kTokyo)->click();
    EXPECT_EQ(b->City(), "");
    EXPECT_EQ(label(b, "o_Chimei"), "東京都");
    EXPECT_EQ(b->Initial(), "ｱ");
    EXPECT_EQ(column(b->vaSpread3(), 3), (std::vector<std::string>{"東京都北区赤羽"}));
}

TEST_F(BZipListTest, TheBrowserWalksFromPrefectureToCityToTownAndHandsThePickBack) {
    System_Rec.MECD = "";
    // Chosen and Count are set beforehand so the test can show the browser overwrites them. Chosen
    // is 0 while the browser is open and -1 after a pick, and Count becomes 1.
    Zip_Rec.Chosen = -1;
    Zip_Rec.Count = 5;
    pf::DialogScript script;
    script.act([](QWidget& dialog) {
        auto& b = dynamic_cast<B_Zip_List&>(dialog);
        EXPECT_EQ(Zip_Rec.Chosen, 0);
        sim::mouse_click(b.control("Option2", kKanagawa));
        ASSERT_EQ(b.Prefecture(), "神奈川県");
        const int city = b.vaSpread1()->SearchCol(1, 1, b.vaSpread1()->MaxRows(), "横浜市中区");
        emit b.vaSpread1()->RowPick(1, city);
        const int town = b.vaSpread3()->SearchCol(2, 1, b.vaSpread3()->MaxRows(), "元町");
        ASSERT_GT(town, 0);
        emit b.vaSpread3()->RowPick(1, town);
    });
    Zip_List_Open();
    EXPECT_EQ(script.unanswered(), 0u);
    EXPECT_EQ(Zip_Rec.Chosen, -1);
    EXPECT_EQ(Zip_Rec.Count, 1);
    EXPECT_EQ(Zip_Rec.Zip_List[0], "231-0861");
    EXPECT_EQ(Zip_Rec.Addr_List[0], "神奈川県横浜市中区元町");
    EXPECT_EQ(pf::Screen::find_screen("B_Zip_List"), nullptr);
}

TEST_F(BZipListTest, ExitAndTheHeaderRowHandNothingBack) {
    pf::DialogScript script;
    script.act([](QWidget& dialog) {
        auto& b = dynamic_cast<B_Zip_List&>(dialog);
        // Picking header row 0 in either grid is ignored, so the city stays empty. EXIT then
        // leaves Chosen at 0 and Count at 0.
        emit b.vaSpread3()->RowPick(1, 0);
        emit b.vaSpread1()->RowPick(1, 0);
        EXPECT_EQ(b.City(), "");
        pf::click_control(dialog, "EXIT");
    });
    Zip_Rec.Chosen = -1;
    Zip_List_Open();
    EXPECT_EQ(Zip_Rec.Chosen, 0);
    EXPECT_EQ(Zip_Rec.Count, 0);
}

TEST_F(BZipListTest, AnUnreadableDictionaryLeavesEmptyListsAndAUsableScreen) {
    // Without the dictionary tables the browser still opens, enabled, with empty grids and no
    // edition. The kana filter still runs, and the errors and the skipped edition step are logged.
    zip_sql("DROP TABLE M_ZIP; DROP TABLE VER;");
    const std::filesystem::path log_file = pf / "log" / "Orvane.log";
    ASSERT_TRUE(platform::log::open(log_file));
    B_Zip_List* b = open_browser();
    EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(b->vaSpread1()->MaxRows(), 0);
    EXPECT_EQ(b->vaSpread3()->MaxRows(), 0);
    EXPECT_EQ(label(b, "LVer"), "");
    kana(b, kKanaA);
    EXPECT_EQ(b->vaSpread3()->MaxRows(), 0);
    platform::log::close();
    const std::string text = testsupport::read_file(log_file);
    EXPECT_NE(text.find("no such table: M_ZIP"), std::string::npos) << text;
    EXPECT_NE(text.find("skipped B_Zip_List::show_edition"), std::string::npos) << text;
}

// A prefecture table that cannot be read still opens on 東京都, and the log
// says which step was skipped and why.
TEST_F(BZipListTest, AnUnreadablePrefectureTableOpensOnTokyoAndIsLogged) {
    // The prefecture file is damaged in one of two ways: its table is dropped, or the file is
    // overwritten with 4096 'x' bytes. Closing the databases first makes the browser open the
    // damaged file afresh.
    const struct {
        const char* name;
        bool overwrite;  // the file replaced by text, or else its table dropped
        const char* error;
    } cases[] = {
        {"no-table", false, "no such table: M_TODOFUKEN"},
        {"not-a-database", true, "not a database"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        orvane::Close_Databases();
        const std::filesystem::path jftd = pf / "DataBase" / "JFTD.mdb";
        if (c.overwrite)
            testsupport::write_file(jftd, std::string(4096, 'x'));
        else
            sql(jftd, "DROP TABLE M_TODOFUKEN;");
        const std::filesystem::path log_file = pf / "log" / (std::string(c.name) + ".log");
        ASSERT_TRUE(platform::log::open(log_file));
        System_Rec.MECD = "140321";  // 神奈川県, had the table been readable
        B_Zip_List* b = open_browser();
        platform::log::close();
        EXPECT_TRUE(prefecture(b, kTokyo)->isChecked());
        EXPECT_EQ(label(b, "LVer"), "2009/4/30版") << "the dictionary is still read";
        const std::string text = testsupport::read_file(log_file);
        EXPECT_NE(text.find("[b_zip_list] skipped B_Zip_List::select_shop_prefecture"), std::string::npos) << text;
        EXPECT_NE(text.find(c.error), std::string::npos) << text;
        b->unload();
        settle();
    }
}

}  // namespace
