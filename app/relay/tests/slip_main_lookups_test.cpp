// The relay order entry screen's lookups on real database files: the
// destination and orderer by code and through their pickers, the phone
// list and its keys, postal code and address both ways over Zip.mdb, the
// postal-code browser, and the partner shop taken from the member
// directory while the screen waits hidden.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>

#include "app/core/records/relay_records.h"
#include "app/core/screens/in_text.h"
#include "app/masters/b_zip_list.h"
#include "app/relay/j_meibo.h"
#include "app/relay/j_meibo_view.h"
#include "app/relay/j_tel_list.h"
#include "app/relay/tests/slip_main_fixture.h"
#include "app/slip_entry/b_slip_todoke.h"
#include "app/slip_entry/b_slip_tokuisaki.h"
#include "platform/forms/grid.h"
#include "platform/forms/line_text_box.h"
#include "platform/forms/simulate.h"
#include "platform/forms/twips.h"

namespace relay_test {
namespace {

namespace pf = platform::forms;
namespace sim = platform::forms::simulate;
using namespace orvane;

class SlipMainLookups : public SlipMainTest {
protected:
    void SetUp() override {
        SlipMainTest::SetUp();
        ASSERT_NE(open(), nullptr);
    }
    std::vector<std::string> texts(std::initializer_list<const char*> names) const {
        std::vector<std::string> all;
        for (const char* n : names) all.push_back(text(n));
        return all;
    }
    std::vector<std::string> destination() const {
        return texts({"In_TDCD", "In_TDNAME", "In_TDZIP", "In_TDADDR", "In_TDTEL1", "In_TDTEL2", "In_TDTEL3"});
    }
    std::vector<std::string> orderer() const {
        return texts({"In_CNCD", "In_CNNAME", "In_CNZIP", "In_CNADDR", "In_CNTEL1", "In_CNTEL2", "In_CNTEL3",
                      "In_KSHOHO", "L_KSHOHO"});
    }
    // Whether the phone list is shown, with the codes it lists.
    std::vector<std::string> phone_rows() const {
        std::vector<std::string> codes;
        if (!screen->vaSpread2->isVisible()) return codes;
        for (int r = 1; r <= screen->vaSpread2->MaxRows(); ++r)
            codes.push_back(screen->vaSpread2->GetText(1, r).value_or("?"));
        return codes;
    }
    // A picker answered by picking the row of `code`, or closed without a pick.
    static void pick(pf::DialogScript& script, const std::string& code) {
        script.act([code](QWidget& w) {
            auto& picker = static_cast<Picker_Window&>(w);
            if (code.empty()) {
                picker.unload();
                return;
            }
            pf::Grid* grid = picker.vaSpread1();
            const int row = grid->SearchCol(1, 1, grid->MaxRows(), code);
            ASSERT_GT(row, 0) << code;
            emit grid->RowPick(1, row);
        });
    }
    static constexpr const char* Typed = "typed";
};

TEST_F(SlipMainLookups, ACodeLeftFillsItsBlockAndAnUnknownCodeKeepsWhatWasTyped) {
    for (const char* f : {"In_TDOTHERTEL", "In_TDKANA", "In_TDSETAI", "In_TDNAME"}) set(f, Typed);
    enter_field("In_TDCD", "99");
    EXPECT_EQ(destination(), (std::vector<std::string>{"99", Typed, "", "", "", "", ""}));
    enter_field("In_TDCD", "5");
    EXPECT_EQ(destination(),
              (std::vector<std::string>{"5", "山田花子", "100-0001", "東京都千代田区千代田1-1", "03", "1234", "5678"}));
    EXPECT_EQ(texts({"In_TDOTHERTEL", "In_TDKANA", "In_TDSETAI", "In_TDSEX", "In_TDOLD"}),
              (std::vector<std::string>{Typed, Typed, Typed, "4", "999"}))
        << "other contact, kana, head of household, sex and age stay";

    // A customer brings its collection method, also cash.
    enter_field("In_CNCD", "21");
    EXPECT_EQ(orderer(), (std::vector<std::string>{"21", "鈴木商店", "115-0045", "東京都北区赤羽4-4", "03", "5555",
                                                   "1200", "0", "現金"}));
    enter_field("In_CNCD", "0");
    EXPECT_EQ(text("In_CNNAME"), "鈴木商店") << "code 0 looks nothing up";
}

TEST_F(SlipMainLookups, PickersFillOnAPickOnlyAndSetOnlyACreditMethod) {
    // Destination 5 by code, then the block cleared, then the picker closed
    // without a pick: the block stays blank.
    enter_field("In_TDCD", "5");
    sim::mouse_click(screen->Tclr);
    settle();
    EXPECT_EQ(focused(), "In_TDCD");
    {
        pf::DialogScript script;
        pick(script, "");
        sim::mouse_click(screen->Tsrc);
        settle();
        EXPECT_EQ(script.shown().size(), 1u);
    }
    EXPECT_EQ(destination(), (std::vector<std::string>(7, "")));
    {
        pf::DialogScript script;
        pick(script, "6");
        sim::mouse_click(screen->Tsrc);
        settle();
    }
    EXPECT_EQ(destination(),
              (std::vector<std::string>{"6", "山田太郎", "160-0022", "東京都新宿区新宿2-2", "03", "9999", "5601"}));
    EXPECT_EQ(focused(), "In_TDCD");

    // The customer picker: cash customer 21 leaves the preset method, credit
    // customer 22 sets it.
    ASSERT_EQ(texts({"In_KSHOHO", "L_KSHOHO"}), (std::vector<std::string>{"1", "売掛"}));
    {
        pf::DialogScript script;
        pick(script, "21");
        sim::mouse_click(screen->CNsrc);
        settle();
    }
    EXPECT_EQ(text("In_CNNAME"), "鈴木商店");
    EXPECT_EQ(texts({"In_KSHOHO", "L_KSHOHO"}), (std::vector<std::string>{"1", "売掛"}));
    // Leaving the code loads the customer again, method and all.
    press(Qt::Key_Return);
    EXPECT_EQ(texts({"In_KSHOHO", "L_KSHOHO"}), (std::vector<std::string>{"0", "現金"}));
    set("In_KSHOHO", "5");
    {
        pf::DialogScript script;
        pick(script, "22");
        sim::mouse_click(screen->CNsrc);
        settle();
    }
    EXPECT_EQ(orderer(), (std::vector<std::string>{"22", "高橋工務店", "160-0022", "東京都新宿区新宿5-5", "03", "5555",
                                                   "1299", "1", "売掛"}));
    EXPECT_EQ(focused(), "In_CNCD");
}

TEST_F(SlipMainLookups, ThePhoneListOfferedWhileTheCodeIsBlank) {
    // Area code 03, part 3 beginning with 56: destinations 5 and 6, by code.
    enter_field("In_TDTEL1", "03");
    press(Qt::Key_Return);
    EXPECT_TRUE(phone_rows().empty()) << "the first part looks nothing up";
    EXPECT_EQ(focused(), "In_TDTEL3");
    type("56");
    EXPECT_EQ(phone_rows(), (std::vector<std::string>{"5", "6"}));
    const std::string listed =
        data_sql("SELECT TDCD FROM M_TODOKE WHERE TDTEL1 = '03' AND TDTEL3 LIKE '56%' ORDER BY TDCD;");
    EXPECT_EQ(lines_of(listed), phone_rows());
    pf::TwipsRect at = pf::geometry_twips(screen->vaSpread2);
    EXPECT_NEAR(at.left, 60, 15);
    EXPECT_NEAR(at.top, 4290, 15);
    EXPECT_EQ(screen->Phones()->Current_Row(), 0);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Up);
    press(Qt::Key_Return);
    EXPECT_EQ(destination(),
              (std::vector<std::string>{"5", "山田花子", "100-0001", "東京都千代田区千代田1-1", "03", "1234", "5678"}));
    EXPECT_EQ(focused(), "In_TDOTHERTEL");

    // With a code, typing the parts shows nothing.
    focus("In_TDTEL3");
    type("5");
    EXPECT_TRUE(phone_rows().empty());
    // With the code blank, emptying parts 2 and 3 hides the list.
    sim::mouse_click(screen->Tclr);
    settle();
    focus("In_TDTEL2");
    type("1234");
    EXPECT_EQ(phone_rows(), (std::vector<std::string>{"5", "7"}));
    for (int i = 0; i < 4; ++i) press(Qt::Key_Backspace);
    EXPECT_TRUE(phone_rows().empty());

    // The orderer's list stands further right; Enter brings the customer's
    // collection method too.
    focus("In_CNTEL2");
    type("5555");
    EXPECT_EQ(phone_rows(), (std::vector<std::string>{"21", "22"}));
    at = pf::geometry_twips(screen->vaSpread2);
    EXPECT_NEAR(at.left, 4980, 15);
    EXPECT_NEAR(at.top, 4680, 15);
    press(Qt::Key_Return);
    EXPECT_TRUE(phone_rows().empty()) << "entering the next part hides the list";
    type("129");
    EXPECT_EQ(phone_rows(), (std::vector<std::string>{"22"}));
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_EQ(orderer(), (std::vector<std::string>{"22", "高橋工務店", "160-0022", "東京都新宿区新宿5-5", "03", "5555",
                                                   "1299", "1", "売掛"}));
}

TEST_F(SlipMainLookups, PostalCodeAndAddressBothWays) {
    // A postal code left fills the address and puts the caret at its end.
    set("In_TDADDR", "元の住所");
    enter_field("In_TDZIP", "100-0001");
    EXPECT_EQ(text("In_TDADDR"), "東京都千代田区千代田");
    EXPECT_EQ(focused(), "In_TDADDR");
    auto* address = static_cast<pf::LineTextBox*>(screen->In_TDADDR->Input_Area());
    EXPECT_EQ(address->cursorPosition(), address->text().size());
    EXPECT_FALSE(address->hasSelectedText());
    // Seven characters without the hyphen find nothing: the address stays,
    // the caret still goes to its end.
    focus("In_CNADDR");
    type("町名");
    enter_field("In_CNZIP", "1000001");
    EXPECT_EQ(text("In_CNADDR"), "町名");
    EXPECT_EQ(focused(), "In_CNADDR");
    address = static_cast<pf::LineTextBox*>(screen->In_CNADDR->Input_Area());
    EXPECT_EQ(address->cursorPosition(), address->text().size());
    // A large office's own code finds its address, never its name.
    set("In_TDNAME", "青木");
    enter_field("In_TDZIP", "163-8001");
    EXPECT_EQ(text("In_TDADDR"), "東京都新宿区西新宿２丁目８－１");
    EXPECT_EQ(text("In_TDNAME"), "青木");

    // An address left fills a blank postal code and never replaces one.
    enter_field("In_TDADDR", "東京都新宿区新宿3-3");
    EXPECT_EQ(text("In_TDZIP"), "163-8001");
    set("In_TDZIP", "");
    enter_field("In_TDADDR", "東京都新宿区新宿3-3");
    EXPECT_EQ(text("In_TDZIP"), "160-0022");
}

TEST_F(SlipMainLookups, ThePostalBrowserFillsAPickAndIsEnabledAgain) {
    focus("In_TOKI");
    {
        pf::DialogScript script;
        script.act([](QWidget& dialog) {
            auto& b = dynamic_cast<B_Zip_List&>(dialog);
            pf::click_control(b, "EXIT");
        });
        sim::mouse_click(screen->CZsrc);
        settle();
    }
    EXPECT_EQ(focused(), "In_CNZIP") << "closed without a pick: the postal code";
    EXPECT_TRUE(screen->CZsrc->isEnabled());
    EXPECT_EQ(text("In_CNZIP"), "");
    {
        pf::DialogScript script;
        script.act([this](QWidget& dialog) {
            auto& b = dynamic_cast<B_Zip_List&>(dialog);
            EXPECT_FALSE(screen->TZsrc->isEnabled());
            sim::mouse_click(b.control("Option2", 17));  // 東京都
            const int city = b.vaSpread1()->SearchCol(1, 1, b.vaSpread1()->MaxRows(), "新宿区");
            ASSERT_GT(city, 0);
            emit b.vaSpread1()->RowPick(1, city);
            const int town = b.vaSpread3()->SearchCol(2, 1, b.vaSpread3()->MaxRows(), "新宿");
            ASSERT_GT(town, 0);
            emit b.vaSpread3()->RowPick(1, town);
        });
        sim::mouse_click(screen->TZsrc);
        settle();
        EXPECT_EQ(script.unanswered(), 0u);
    }
    EXPECT_EQ(text("In_TDZIP"), "160-0022");
    EXPECT_EQ(text("In_TDADDR"), "東京都新宿区新宿");
    EXPECT_EQ(focused(), "In_TDADDR");
    EXPECT_TRUE(screen->TZsrc->isEnabled());
}

TEST_F(SlipMainLookups, ThePartnerShopIsTakenFromTheDirectoryWhileTheScreenWaitsHidden) {
    set("In_TDZIP", "100-0001");
    set("In_TDADDR", "東京都千代田区千代田1-1");
    set("In_TDNAME", "青木");
    sim::mouse_click(screen->Jsrc);
    settle();
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(Meibo_Rec.Caller_Form.data(), screen);
    EXPECT_EQ(Meibo_Rec.Todoke_Zip, "100-0001");
    auto* directory = qobject_cast<J_MEIBO*>(pf::Screen::find_screen("J_MEIBO"));
    ASSERT_NE(directory, nullptr);
    ASSERT_EQ(directory->vaSpread1->MaxRows(), 1) << "the destination's postal code finds the member";
    {
        pf::DialogScript script;
        script.act([](QWidget& w) { static_cast<J_Meibo_View&>(w).B1_Click(); });
        directory->Row_Pick(1);
        settle();
    }
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(pf::Screen::find_screen("J_MEIBO"), nullptr);
    EXPECT_EQ(texts({"In_Youcd", "o_Younm", "o_Youaddr", "o_Youtel", "o_Youfax", "In_TDNAME"}),
              (std::vector<std::string>{"12345", "花のアトリエ", "東京都千代田区千代田2-2", "03-1111-2222",
                                        "03-1111-3333", "青木"}));
}

}  // namespace
}  // namespace relay_test
