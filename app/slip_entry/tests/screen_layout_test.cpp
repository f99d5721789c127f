// The slip screen as designed: every control under its name (the contract
// through which the slip insert, the master updates and the member
// directory read and write the screen), its place, caption, maximum length
// and input mode, what is hidden at start, the state after loading, and a
// picture of the whole screen at its real size for a person to look at.
#include "slip_fixture.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <filesystem>

#include "app/masters/tests/screen_helpers.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_text.h"
#include "platform/forms/fit_label.h"
#include "platform/forms/grid.h"
#include "platform/forms/twips.h"

namespace {

namespace pf = platform::forms;
using orvane::In_Numeric;
using orvane::InText;
using orvane::InText_Multi;

using Slip_Layout = slip_fixture::Slip_Screen;

// The input class a field must be: In_Numeric, InText or InText_Multi.
enum class Kind { Numeric, Text, Multi };
// IME modes as IMEMode() reports them. None only fills the numeric entries, whose mode is never
// checked.
enum Ime : int { None = -1, On = 1, Disabled = 3, Hiragana = 4 };

// One expected input field. An index of -1 looks the control up by name alone; any other index
// picks that element of the named control array.
struct Field {
    const char* name;
    int index;
    Kind kind;
    int max_length;
    int ime;
};

TEST_F(Slip_Layout, EveryInputFieldWithItsKindLengthAndInputMode) {
    std::vector<Field> fields = {
        {"In_DENKBN", -1, Kind::Numeric, 1, None},     {"In_HTTIME", -1, Kind::Text, 13, Hiragana},
        {"In_UCHINO", -1, Kind::Numeric, 8, None},     {"In_TDCD", -1, Kind::Numeric, 6, None},
        {"In_TDTEL1", -1, Kind::Numeric, 5, None},     {"In_TDTEL2", -1, Kind::Numeric, 5, None},
        {"In_TDTEL3", -1, Kind::Numeric, 5, None},     {"In_TDZIP", -1, Kind::Text, 8, Disabled},
        {"In_TDADDR", -1, Kind::Multi, 120, Hiragana}, {"In_TDNAME", -1, Kind::Multi, 120, Hiragana},
        {"In_TDBIKO", -1, Kind::Multi, 120, Hiragana}, {"In_CNCD", -1, Kind::Numeric, 6, None},
        {"In_CNTEL1", -1, Kind::Numeric, 5, None},     {"In_CNTEL2", -1, Kind::Numeric, 5, None},
        {"In_CNTEL3", -1, Kind::Numeric, 5, None},     {"In_CNZIP", -1, Kind::Text, 8, Disabled},
        {"In_CNADDR", -1, Kind::Multi, 120, Hiragana}, {"In_CNNAME", -1, Kind::Multi, 120, Hiragana},
        {"In_KSHOHO", -1, Kind::Numeric, 1, None},     {"In_SKHOHO", -1, Kind::Numeric, 2, None},
        {"In_KZHOHO", -1, Kind::Numeric, 2, None},     {"In_SIME", -1, Kind::Numeric, 2, None},
        {"In_HINSHU", -1, Kind::Numeric, 3, None},     {"In_YOTO", -1, Kind::Numeric, 3, None},
        {"In_HINMEI", -1, Kind::Text, 50, On},         {"In_ONO", -1, Kind::Text, 10, Disabled},
        {"In_FDBUN", -1, Kind::Multi, 255, Hiragana},  {"In_BIKO", -1, Kind::Multi, 150, Hiragana},
        {"In_SHOKEI", -1, Kind::Numeric, 11, None},    {"In_TAX", -1, Kind::Numeric, 11, None},
        {"In_TOTAL", -1, Kind::Numeric, 11, None},     {"In_JSU", -1, Kind::Numeric, 3, None},
        {"In_JTANI", -1, Kind::Numeric, 3, None},      {"In_JKIN", -1, Kind::Numeric, 11, None},
        {"In_JTESU", -1, Kind::Numeric, 11, None},     {"In_JSHOKEIHI", -1, Kind::Numeric, 11, None},
        {"In_JTOTAL", -1, Kind::Numeric, 11, None},    {"In_JTAX", -1, Kind::Numeric, 11, None},
        {"In_JSHOKEI", -1, Kind::Numeric, 11, None},   {"In_Youcd", -1, Kind::Text, 8, Disabled},
    };
    // Three date parts and three note fields are indexed 0 to 2. The loop below adds five goods
    // rows of seven fields each.
    for (int i = 0; i < 3; ++i) {
        fields.push_back({"In_HTDATE", i, Kind::Numeric, 2, None});
        fields.push_back({"In_TOKI", i, Kind::Text, 100, Hiragana});
    }
    for (int j = 0; j < 5; ++j) {
        fields.insert(fields.end(), {{"In_SHCD", j, Kind::Numeric, 5, None},
                                     {"In_SHNAME", j, Kind::Text, 40, Hiragana},
                                     {"In_SU", j, Kind::Numeric, 3, None},
                                     {"In_TANI", j, Kind::Numeric, 3, None},
                                     {"In_TANKA", j, Kind::Numeric, 11, None},
                                     {"In_KIN", j, Kind::Numeric, 11, None},
                                     {"In_KZKBN", j, Kind::Numeric, 1, None}});
    }
    // Each field is looked up by name and index and must be the expected class. Its maximum length
    // is checked for every class, its IME mode only for InText and InText_Multi.
    for (const Field& f : fields) {
        SCOPED_TRACE(std::string(f.name) + "(" + std::to_string(f.index) + ")");
        QWidget* w = control(f.name, f.index);
        ASSERT_NE(w, nullptr);
        switch (f.kind) {
        case Kind::Numeric:
            ASSERT_NE(qobject_cast<In_Numeric*>(w), nullptr);
            EXPECT_EQ(qobject_cast<In_Numeric*>(w)->MaxLength(), f.max_length);
            break;
        case Kind::Text:
            ASSERT_NE(qobject_cast<InText*>(w), nullptr);
            EXPECT_EQ(qobject_cast<InText*>(w)->MaxLength(), f.max_length);
            EXPECT_EQ(qobject_cast<InText*>(w)->IMEMode(), f.ime);
            break;
        case Kind::Multi:
            ASSERT_NE(qobject_cast<InText_Multi*>(w), nullptr);
            EXPECT_EQ(qobject_cast<InText_Multi*>(w)->MaxLength(), f.max_length);
            EXPECT_EQ(qobject_cast<InText_Multi*>(w)->IMEMode(), f.ime);
            break;
        }
    }
    // The disabled, grey fields that only show a value.
    for (const char* name : {"In_SHOKEI", "In_TAX", "In_JTAX"}) EXPECT_FALSE(control(name)->isEnabled()) << name;
    // The amount of each goods row is shown, not typed, like the subtotal and tax fields above.
    for (int j = 0; j < 5; ++j) EXPECT_FALSE(control("In_KIN", j)->isEnabled());
    EXPECT_TRUE(control("In_TOTAL")->isEnabled()) << "the total may be typed";
}

TEST_F(Slip_Layout, CaptionsAndTheRedOfRequiredFields) {
    struct Caption {
        const char* name;
        int index;
        const char* text;
        bool red;
    };
    const Caption captions[] = {
        {"Label5", 0, "売上区分", true},
        {"Label4", 8, "配 達 日", true},
        {"Label11", 0, "配達時間", false},
        {"L_UCHINO", -1, "親伝票番号", false},
        {"Label13", 0, "お届け先", false},
        {"Label13", 1, "ご注文主", false},
        {"Label4", 13, "コ ー ド", false},
        {"Label4", 12, "T E L", false},
        {"L_Tdzip", -1, "〒", false},
        {"L_Tdaddr", -1, "住    所", false},
        {"Label4", 10, "氏　　名", true},
        {"Label4", 16, "備　　考", false},
        {"Label4", 0, "コ ー ド", false},
        {"Label4", 1, "T E L", false},
        {"Label3", 0, "〒", false},
        {"Label4", 2, "住    所", false},
        {"Label4", 3, "氏　　名", true},
        {"Label4", 4, "回収方法", true},
        {"C_SKHOHO", -1, "請求方法", true},
        {"C_KZHOHO", -1, "課税方法", true},
        {"C_SIME", -1, "締　　日", true},
        {"Label4", 14, "品　　種", true},
        {"Label4", 15, "用　　途", true},
        {"Label4", 18, "品　　名", true},
        {"Label4", 9, "オーダNo", false},
        {"Label4", 17, "ﾒｯｾｰｼﾞ", false},
        {"L_TEKIYOU", -1, "備　　考", false},
        {"Label5", 1, "ｺｰﾄﾞ", false},
        {"Label5", 2, "品　　名", false},
        {"Label5", 3, "数量", false},
        {"Label5", 4, "単　位", false},
        {"Label5", 5, "単　価", false},
        {"Label5", 6, "金　額", false},
        {"Label5", 7, "課税", false},
        {"Label4", 30, "合　計", false},
        {"Label4", 32, "消費税", false},
        {"Label4", 33, "総　額", false},
        {"Label4", 26, "数　　量", true},
        {"Label4", 24, "税込金額", true},
        {"Label4", 23, "手 数 料", false},
        {"Label4", 25, "諸 経 費", false},
        {"Label4", 36, "総　　額", false},
        {"Label4", 35, "(内消費税)", false},
        {"Label4", 34, "合　　計", false},
        {"Label4", 5, "配 達 店", false},
        {"L_Uchiwake", -1, "※　1件扱い継続中です", true},
        {"Label4", 40, "特記事項", false},
        {"L_Date", -1, "配達日ｶﾚﾝﾀﾞｰ", false},
        {"Label8", -1, "-", false},
        {"Label7", -1, "-", false},
        {"Label1", 1, "-", false},
        {"Label2", -1, "-", false},
        {"Label10", 0, "/", false},
        {"Label10", 1, "/", false},
    };
    // A caption counts as red only if its window-text colour is exactly 255, 0, 0. Any other shade
    // fails a case marked red.
    const QColor red(255, 0, 0);
    for (const Caption& c : captions) {
        SCOPED_TRACE(std::string(c.name) + "(" + std::to_string(c.index) + ")");
        QWidget* w = control(c.name, c.index);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(pf::control_text(w), c.text);
        EXPECT_EQ(w->palette().color(QPalette::WindowText) == red, c.red);
    }
}

TEST_F(Slip_Layout, ButtonsWithTheirTooltips) {
    struct Button {
        const char* name;
        int index;
        const char* tooltip;
    };
    const Button buttons[] = {
        {"Tclr", -1, "届け先内容を初期化します"},     {"Ccpy", -1, "届け先の内容をｺﾋﾟｰします"},
        {"Tsrc", -1, "届け先を検索します"},           {"TZsrc", -1, "住所を検索します"},
        {"Tcpy", -1, "注文主の内容をｺﾋﾟｰします"},     {"Cclr", -1, "注文主内容を初期化します"},
        {"CNsrc", -1, "注文主を検索します"},          {"CZsrc", -1, "住所を検索します"},
        {"Sclr", -1, "商品明細内容を初期化します"},   {"Sins", -1, "明細行を追加します"},
        {"Jsrc", -1, "配達店を検索します"},           {"B1", -1, "売上を登録します"},
        {"B2", -1, "画面内容を初期化します"},         {"B3", -1, "過去の売上を検索・ｺﾋﾟｰします"},
        {"B4", -1, "直前に登録した売上をｺﾋﾟｰします"},
    };
    // Each listed button must have its tooltip and the pointing-hand cursor. B5 is not listed.
    for (const Button& b : buttons) {
        auto* w = qobject_cast<QPushButton*>(control(b.name, b.index));
        ASSERT_NE(w, nullptr) << b.name;
        EXPECT_EQ(w->toolTip().toStdString(), b.tooltip) << b.name;
        EXPECT_EQ(w->cursor().shape(), Qt::PointingHandCursor) << b.name;
    }
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ(control("Sclr_S", j)->toolTip().toStdString(), "この行の商品明細内容を削除します");
    // The five bottom buttons are 1365 twips wide and stand edge to edge from 30 twips. For
    // example, B3 (i = 2) starts at 30 + 2*1365 = 2760 twips.
    for (int i = 0; i < 5; ++i) {
        const char* name[] = {"B1", "B2", "B3", "B4", "B5"};
        EXPECT_EQ(pf::geometry_twips(control(name[i])).width, 1365) << name[i];
        EXPECT_EQ(control(name[i])->x(), pf::twips_to_pixels(30 + 1365 * i)) << name[i];
    }
    EXPECT_FALSE(control("B5")->isEnabled()) << "B5 never reacts";
}

// Where a control stands, in the pixels its place in twips comes to.
QRect pixels(pf::TwipsRect r) {
    // Each of the four values is converted on its own, so a width is rounded by itself, not taken
    // as the difference of two converted edges.
    return {pf::twips_to_pixels(r.left), pf::twips_to_pixels(r.top), pf::twips_to_pixels(r.width),
            pf::twips_to_pixels(r.height)};
}

TEST_F(Slip_Layout, PlacesOfTheRegionsAndRows) {
    // The slip window stands 490 twips below the top of the screen and is 15175 by 9975 twips.
    EXPECT_EQ(slip->geometry(), pixels({0, 490, 15175, 9975}));
    const std::pair<const char*, pf::TwipsRect> places[] = {
        {"P_Meisai", {30, 6030, 12120, 2420}},  {"J_Meisai", {60, 6030, 11955, 1905}},
        {"vaSpread1", {12180, 60, 3015, 6225}}, {"Frame3", {12180, 6480, 3015, 3105}},
        {"Frame2", {0, 9600, 15315, 495}},      {"Label12", {12150, 0, 3045, 9600}},
    };
    for (const auto& [name, place] : places) EXPECT_EQ(control(name)->geometry(), pixels(place)) << name;
    // The two address blocks share size and top. The orderer block starts 6120 - 60 = 6060 twips
    // to the right of the destination block.
    EXPECT_EQ(control("Shape1", 0)->geometry(), pixels({60, 630, 5985, 3540})) << "the destination block";
    EXPECT_EQ(control("Shape1", 1)->geometry(), pixels({6120, 630, 5985, 3540})) << "the orderer block";
    // Goods rows are 330 twips apart, each measured against the row above. Each row's unit and
    // tax-class code share the left edge of their name boxes.
    for (int j = 1; j < 5; ++j) {
        EXPECT_EQ(control("In_SHCD", j)->y() - control("In_SHCD", j - 1)->y(), pf::twips_to_pixels(330));
        EXPECT_EQ(pf::geometry_twips(control("In_TANI", j)).left, pf::geometry_twips(control("L_TANI", j)).left)
            << "the unit code sits at the left edge of its name";
        EXPECT_EQ(pf::geometry_twips(control("In_KZKBN", j)).left, pf::geometry_twips(control("L_KZKBN", j)).left);
    }
    // The grey window, the darker grey side label and the black bottom frame, checked as exact
    // colours.
    EXPECT_EQ(slip->palette().color(QPalette::Window), QColor(224, 224, 224));
    EXPECT_EQ(control("Label12")->palette().color(QPalette::Window), QColor(128, 128, 128));
    EXPECT_EQ(control("Frame2")->palette().color(QPalette::Window), QColor(0, 0, 0));
}

TEST_F(Slip_Layout, TheContractOfControlNames) {
    // Read and written by name by the slip insert, the master updates and
    // the member directory.
    const char* names[] = {
        "In_DENKBN", "In_TDCD",      "In_TDNAME",  "In_TDZIP",  "In_TDADDR", "In_TDTEL1", "In_TDTEL2", "In_TDTEL3",
        "In_TDBIKO", "In_CNCD",      "In_CNNAME",  "In_CNZIP",  "In_CNADDR", "In_CNTEL1", "In_CNTEL2", "In_CNTEL3",
        "In_KSHOHO", "In_SKHOHO",    "In_KZHOHO",  "In_SIME",   "In_HINSHU", "In_YOTO",   "In_HINMEI", "In_SHOKEI",
        "In_TAX",    "In_TOTAL",     "In_JSHOKEI", "In_JTAX",   "In_JTOTAL", "In_JSU",    "In_JTANI",  "In_JKIN",
        "In_JTESU",  "In_JSHOKEIHI", "In_Youcd",   "In_UCHINO", "In_HTTIME", "In_ONO",    "In_FDBUN",  "In_BIKO",
        "o_Younm",   "o_Youaddr",    "o_Youtel",   "o_Youfax",
    };
    // Each name must resolve on the slip itself, and so must In_HTDATE and In_TOKI at indexes 0 to
    // 2.
    for (const char* name : names) EXPECT_NE(slip->control(name), nullptr) << name;
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(slip->control("In_HTDATE", i), nullptr);
        EXPECT_NE(slip->control("In_TOKI", i), nullptr);
    }
    // Written by name, read back by name.
    pf::set_control_text(slip->control("o_Younm"), "花のアトリエ");
    EXPECT_EQ(text("o_Younm"), "花のアトリエ");
}

TEST_F(Slip_Layout, HiddenAtStartAndTheStateAfterLoading) {
    // Hidden at start: the parent-slip number, the tax-method fields, the relay detail J_Meisai,
    // Data1 and others. The goods lines in P_Meisai show instead.
    for (const char* name : {"In_UCHINO", "L_UCHINO", "L_Uchiwake", "C_KZHOHO", "In_KZHOHO", "L_KZHOHO", "In_JSHOKEI",
                             "Fr_TDCN", "J_Meisai", "Data1"})
        EXPECT_FALSE(control(name)->isVisible()) << name;
    EXPECT_FALSE(control("Label4", 34)->isVisible());
    EXPECT_TRUE(control("P_Meisai")->isVisible());

    // After loading: slip kind 0 with its name, collection, billing and closing-day codes at 0
    // with their names, a preset relay fee of 525, and the third part of the delivery date left
    // empty.
    EXPECT_EQ(text("In_DENKBN"), "0");
    EXPECT_EQ(text("L_DENKBN"), "自店");
    EXPECT_EQ(text("In_HTDATE", 0), "10");
    EXPECT_EQ(text("In_HTDATE", 1), "3");
    EXPECT_EQ(text("In_HTDATE", 2), "") << "the day must be typed";
    EXPECT_EQ(text("In_KSHOHO"), "0");
    EXPECT_EQ(text("L_KSHOHO"), "現金");
    EXPECT_EQ(text("In_SKHOHO"), "0");
    EXPECT_EQ(text("L_SKHOHO"), "繰越請求");
    EXPECT_EQ(text("In_SIME"), "0");
    EXPECT_EQ(text("L_SIME"), "なし");
    EXPECT_EQ(text("In_JTESU"), "525");
    EXPECT_EQ(text("ver"), "ver 1.0.0");
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(text("L_Seq", j), std::to_string(j + 1));
        EXPECT_EQ(text("In_SHCD", j), "");
        EXPECT_EQ(pf::geometry_twips(control("In_TANI", j)).width, 30) << "a sliver until first left";
    }
    // One goods line exists, focus is on the slip kind, and the list beside the form holds three
    // rows.
    EXPECT_EQ(lines().size(), 1u);
    EXPECT_EQ(focused(), "In_DENKBN");
    EXPECT_TRUE(control("vaSpread1")->isVisible()) << "the slip kinds' list";
    EXPECT_EQ(slip->control_as<pf::Grid>("vaSpread1")->MaxRows(), 3);
    EXPECT_EQ(slip->control_as<QCalendarWidget>("MonthView1")->selectedDate(), QDate(2010, 3, 15));
}

TEST_F(Slip_Layout, TheScreenRendersAtItsRealSize) {
    // Two rows carry a goods code before the grab, so the picture shows filled rows.
    enter_field("In_SHCD", 0, "12");
    enter_field("In_SHCD", 1, "5");
    focus("In_SHCD", 1);  // the goods list beside, the code highlighted
    // The grab has the window's own size: 15175 by 9975 twips in pixels.
    const QImage shot = slip->grab().toImage();
    EXPECT_EQ(shot.width(), pf::twips_to_pixels(15175));
    EXPECT_EQ(shot.height(), pf::twips_to_pixels(9975));
    // Something is drawn: the panels, blocks and fields differ in colour.
    std::set<QRgb> colours;
    // Every 7th pixel in each direction is sampled. More than 20 distinct colours shows that the
    // screen was drawn rather than left blank.
    for (int y = 0; y < shot.height(); y += 7)
        for (int x = 0; x < shot.width(); x += 7) colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 20u);
    // The pictures go to test-output beside the parent of the build's bin directory, for a person
    // to open. The test checks only that each save succeeds.
    const std::filesystem::path out = std::filesystem::path(ORVANE_BIN_DIR).parent_path() / "test-output";
    std::filesystem::create_directories(out);
    EXPECT_TRUE(shot.save(QString::fromStdString((out / "slip_entry_screen.png").string())));

    // The relay detail in place of the goods lines.
    enter_field("In_DENKBN", -1, "2");
    pf::set_control_text(control("In_JKIN"), "10500");
    focus("In_JTANI");
    const QImage relay = slip->grab().toImage();
    EXPECT_EQ(relay.size(), shot.size());
    EXPECT_TRUE(relay.save(QString::fromStdString((out / "slip_entry_screen_relay.png").string())));
}

// The names of the installation's goods kinds and purposes in the boxes
// beside their codes, each whole in the font the box draws it with (a box
// too narrow for a name draws it smaller, not cut) and still readable.
TEST_F(Slip_Layout, TheNameBoxesShowTheInstallationsNamesWhole) {
    const struct {
        const char* field;
        const char* code;
        const char* name;
    } cases[] = {{"In_HINSHU", "1", "アレンジメント"},
                 {"In_HINSHU", "6", "プリザーブドフラワー"},
                 {"In_YOTO", "3", "開店・開業祝"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        enter_field(c.field, -1, c.code);
        // The name box is named "L_" plus the field name without its first three characters, so
        // In_HINSHU gives L_HINSHU.
        const std::string box = std::string("L_") + (c.field + 3);
        auto* label = qobject_cast<QLabel*>(control(box));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text().toStdString(), c.name);
        EXPECT_TRUE(masters_test::screen::label_shown_whole(label));
        // A FitLabel may shrink its font to show a long name whole, but never below 7 points. A
        // plain QLabel is checked only for being shown whole.
        if (auto* fit = qobject_cast<pf::FitLabel*>(label)) {
            EXPECT_GE(fit->shown_font().pointSizeF(), 7.0);
        }
    }
}

}  // namespace
