// The relay detail fields: amounts edited as plain digits and recalculated
// when a changed amount is left, the unit field that opens over its name,
// and the member-directory button with its area hints.
#include "slip_blocks_fixture.h"

#include <QPushButton>
#include "app/core/accounting/money_range.h"
#include "app/core/records/relay_records.h"
#include "app/slip_entry/meibo_directory.h"

#include "platform/forms/control_names.h"
#include "platform/forms/control_text.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/twips.h"

namespace {

namespace pf = platform::forms;
using slip_fixture::Slip_Blocks;

class Relay_Fields : public Slip_Blocks {
protected:
    void SetUp() override {
        Slip_Blocks::SetUp();
        enter_field("In_DENKBN", -1, "1");
    }
};

TEST_F(Relay_Fields, AmountsGiveTheIncludedTaxAndTheTotal) {
    enter_field("In_JKIN", -1, "10500");
    enter_field("In_JTESU", -1, "1050");
    enter_field("In_JSHOKEIHI", -1, "500");
    EXPECT_EQ(text("In_JKIN"), "10,500");
    EXPECT_EQ(text("In_JTESU"), "1,050");
    EXPECT_EQ(text("In_JSHOKEIHI"), "500");
    EXPECT_EQ(text("In_JTAX"), "550");
    EXPECT_EQ(text("In_JTOTAL"), "12050") << "the total has the focus now";
    EXPECT_EQ(text("In_JSU"), "1") << "an empty quantity counts as 1";
    focus("In_JSU");
    EXPECT_EQ(text("In_JTOTAL"), "12,050");

    // Focus shows the plain number; leaving unchanged formats it back and
    // recalculates nothing.
    focus("In_JKIN");
    EXPECT_EQ(text("In_JKIN"), "10500");
    pf::set_control_text(control("In_JTAX"), "999");
    focus("In_JTESU");
    EXPECT_EQ(text("In_JKIN"), "10,500");
    EXPECT_EQ(text("In_JTAX"), "999") << "no recalculation without a change";

    // A typed total is pushed back into the goods amount.
    enter_field("In_JTOTAL", -1, "13100");
    EXPECT_EQ(text("In_JKIN"), "11,550");
    EXPECT_EQ(text("In_JTOTAL"), "13,100");

    enter_field("In_JSHOKEIHI", -1, "0");
    EXPECT_EQ(text("In_JSHOKEIHI"), "") << "0 shows as an empty field";
}

// A relay amount beyond the money range, typed or resulting from the
// others, is refused with a message; every amount stays as it was.
TEST_F(Relay_Fields, AmountsBeyondTheMoneyRangeAreRefused) {
    enter_field("In_JKIN", -1, "10500");
    enter_field("In_JTESU", -1, "1050");
    struct Step {
        const char* what;
        const char* field;
        const char* keys;
    };
    const Step steps[] = {
        {"goods amount of 11 digits", "In_JKIN", "99999999999"},
        {"expenses that take the total past", "In_JSHOKEIHI", "2147483000"},
        {"a typed total", "In_JTOTAL", "2147483648"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        int balloons = 0;
        pf::DialogScript script;
        script.act([&balloons](QWidget& dialog) {
            ++balloons;
            EXPECT_EQ(pf::control_text(pf::find_control(&dialog, "lblMessageCaption")), orvane::Money_Range_Message);
            pf::click_control(dialog, "cmdButtons");
        });
        enter_field(step.field, -1, step.keys);
        settle();
        EXPECT_EQ(balloons, 1);
        EXPECT_EQ(focused(), step.field) << "back for another amount";
        focus("In_JSU");
        EXPECT_EQ(text("In_JKIN"), "10,500");
        EXPECT_EQ(text("In_JTESU"), "1,050");
        EXPECT_EQ(text("In_JSHOKEIHI"), "");
        EXPECT_EQ(text("In_JTAX"), "550");
        EXPECT_EQ(text("In_JTOTAL"), "11,550");
    }
}

TEST_F(Relay_Fields, TheUnitOpensOverItsNameWhileItHasTheFocus) {
    const pf::TwipsRect closed = pf::geometry_twips(control("In_JTANI"));
    focus("In_JTANI");
    EXPECT_EQ(pf::geometry_twips(control("In_JTANI")).width, 615);
    EXPECT_TRUE(control("vaSpread1")->isVisible()) << "the unit list";
    focus("In_JKIN");
    EXPECT_EQ(pf::geometry_twips(control("In_JTANI")), closed) << "restored without typing";

    enter_field("In_JTANI", -1, "2");
    EXPECT_EQ(text("L_JTANI"), "束");
    EXPECT_EQ(pf::geometry_twips(control("In_JTANI")), closed);
    type("In_JTANI", "88");
    focus("In_JKIN");
    EXPECT_EQ(text("L_JTANI"), "") << "a unit not in the master";
}

TEST_F(Relay_Fields, TheDirectoryButtonGivesTheDestinationsArea) {
    int shown = 0;
    orvane::Set_Meibo_Directory_Show([&shown] { ++shown; });
    pf::set_control_text(control("In_TDZIP"), "251-0001");
    pf::set_control_text(control("In_TDADDR"), "  藤沢市西富1 ");
    static_cast<QPushButton*>(control("Jsrc"))->click();
    settle();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(orvane::Meibo_Rec.Caller_Form.data(), slip);
    EXPECT_EQ(orvane::Meibo_Rec.Todoke_Zip, "251-0001");
    EXPECT_EQ(orvane::Meibo_Rec.Todoke_Addr, "藤沢市西富1");
    EXPECT_EQ(focused(), "In_Youcd");

    // An empty address still opens it, with empty hints.
    pf::set_control_text(control("In_TDZIP"), "");
    pf::set_control_text(control("In_TDADDR"), "");
    static_cast<QPushButton*>(control("Jsrc"))->click();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(orvane::Meibo_Rec.Todoke_Addr, "");
    orvane::Set_Meibo_Directory_Show({});
}

}  // namespace
