// Opening the customer detail screen: only for an existing customer, one
// screen at a time, the ledger built first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/records/customer_records.h"
#include "app/masters/tests/masters_fixture.h"
#include "app/masters/tokuisaki_ment_open.h"
#include "platform/forms/screen.h"

using namespace orvane;
namespace pf = platform::forms;

namespace {

class TokuisakiMentOpenTest : public masters_test::MastersTest {
protected:
    void SetUp() override {
        MastersTest::SetUp();
        add_customer(5, "詳細の客");
        // Both hooks are replaced by recorders, so the test sees the order of calls and the
        // record's code and mode at the moment of showing.
        Set_Motocho_Data_Create([this](std::int64_t code) { calls.push_back("ledger " + std::to_string(code)); });
        // The show recorder also opens a real screen under the detail screen's name, so the screen
        // lookups in the tests can find it.
        Set_Tokuisaki_Ment_Show([this] {
            calls.push_back("show " + std::to_string(Tokuisaki_Rec.TSCD) + " mode " +
                            std::to_string(Tokuisaki_Rec.Edit_Mode));
            (new pf::Screen("B_Tokuisaki_Ment"))->show_modeless();
        });
    }
    // The hooks' entries, in call order.
    std::vector<std::string> calls;
};

TEST_F(TokuisakiMentOpenTest, BuildsTheLedgerThenShowsTheScreenForTheCustomer) {
    Tokuisaki_Ment_Open(5, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"ledger 5", "show 5 mode 1"}));
    EXPECT_EQ(Tokuisaki_Rec.Found, -1);
    EXPECT_EQ(Tokuisaki_Rec.TSNAME, "詳細の客");
}

TEST_F(TokuisakiMentOpenTest, OpeningAgainReplacesTheOpenScreen) {
    Tokuisaki_Ment_Open(5, 1);
    // The first screen is kept so the test can show that opening again puts a new screen in its
    // place and does not reuse it.
    pf::Screen* first = pf::Screen::find_screen("B_Tokuisaki_Ment");
    ASSERT_NE(first, nullptr);
    Tokuisaki_Ment_Open(5, 0);
    std::size_t open = 0;
    // Counting by name over every loaded screen shows that only one detail screen is left.
    for (pf::Screen* s : pf::Screen::loaded_screens()) open += s->name() == "B_Tokuisaki_Ment";
    EXPECT_EQ(open, 1u);
    EXPECT_NE(pf::Screen::find_screen("B_Tokuisaki_Ment"), first) << "a fresh screen";
    EXPECT_EQ(calls.back(), "show 5 mode 0");
}

TEST_F(TokuisakiMentOpenTest, CodeZeroOrAnUnknownCustomerShowsNothing) {
    // Neither code loads a customer, so neither hook runs and no screen appears.
    Tokuisaki_Ment_Open(0, 1);
    Tokuisaki_Ment_Open(404, 1);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Tokuisaki_Rec.Found, 0);
    EXPECT_EQ(pf::Screen::find_screen("B_Tokuisaki_Ment"), nullptr);
}

TEST_F(TokuisakiMentOpenTest, WithoutTheDetailScreenInstalledAPlaceholderOfItsNameAppears) {
    // The empty function takes out the installed show hook. Open still has to put up a screen
    // under the detail screen's name.
    Set_Tokuisaki_Ment_Show({});
    Tokuisaki_Ment_Open(5, 1);
    EXPECT_NE(pf::Screen::find_screen("B_Tokuisaki_Ment"), nullptr);
}

}  // namespace
