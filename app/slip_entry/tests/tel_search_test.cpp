// The search by telephone number: candidates while part 3 is typed, Up,
// Down and Enter in the list, the exact lookup when a part is left, and no
// search once the block has a code.
#include "slip_blocks_fixture.h"

#include "platform/forms/control_text.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_model.h"
#include "platform/forms/twips.h"

namespace {

namespace pf = platform::forms;
using slip_fixture::Slip_Blocks;

class Tel_Search : public Slip_Blocks {
protected:
    QWidget* frame() const { return control("Fr_TDCN"); }
    pf::Grid* list() const { return slip->control_as<pf::Grid>("vaSpread2"); }
    bool chosen(int row) const { return list()->grid_model()->back_color(1, row) == 0x00FF8080u; }
};

TEST_F(Tel_Search, TypingPartThreeOffersCandidatesAndEnterFillsTheBlock) {
    type("In_TDTEL1", "03");
    EXPECT_FALSE(frame()->isVisible()) << "part 3 is still empty";
    type("In_TDTEL3", "000");
    ASSERT_TRUE(frame()->isVisible());
    EXPECT_EQ(pf::geometry_twips(frame()).left, 60);
    ASSERT_EQ(list()->MaxRows(), 2);
    EXPECT_EQ(list()->GetText(2, 1), "山田花子");
    EXPECT_EQ(list()->GetText(4, 1), "03");

    press(Qt::Key_Up);
    EXPECT_FALSE(chosen(1)) << "no row chosen yet: Up does nothing";
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_FALSE(chosen(1));
    EXPECT_TRUE(chosen(2)) << "Down stops on the last row";
    press(Qt::Key_Up);
    EXPECT_TRUE(chosen(1));
    press(Qt::Key_Down);
    enter();
    EXPECT_EQ(text("In_TDCD"), "11");
    EXPECT_EQ(text("In_TDNAME"), "山本一郎");
    EXPECT_EQ(text("In_TDTEL3"), "0002");
}

TEST_F(Tel_Search, EmptyingPartThreeOrAnEmptyResultHidesTheList) {
    type("In_CNTEL3", "8");
    ASSERT_TRUE(frame()->isVisible());
    EXPECT_EQ(pf::geometry_twips(frame()).left, 1860) << "under the orderer block";
    EXPECT_EQ(list()->MaxRows(), 2);
    press(Qt::Key_Backspace);
    EXPECT_FALSE(frame()->isVisible());
    type("In_CNTEL3", "4");
    EXPECT_FALSE(frame()->isVisible()) << "no customer's number ends so";
}

TEST_F(Tel_Search, EnterWithNoChosenRowOrAHiddenListTakesNothing) {
    type("In_TDTEL3", "000");
    ASSERT_TRUE(frame()->isVisible());
    enter();
    EXPECT_EQ(text("In_TDCD"), "");
    EXPECT_EQ(focused(), "In_TDZIP");

    // A row chosen in a list that has gone since never fills a block
    // unseen, neither this one nor the other.
    type("In_TDTEL3", "000");
    press(Qt::Key_Down);
    focus("In_CNTEL1");
    ASSERT_FALSE(frame()->isVisible());
    enter();
    EXPECT_EQ(text("In_CNCD"), "");
    EXPECT_EQ(text("In_TDCD"), "");
}

TEST_F(Tel_Search, LeavingAPartTakesTheOnlyExactMatch) {
    type("In_TDTEL1", "0466");
    type("In_TDTEL2", "22");
    enter_field("In_TDTEL3", -1, "1000");
    EXPECT_EQ(text("In_TDCD"), "12");
    EXPECT_EQ(text("In_TDBIKO"), "50%引き");

    // Two customers share the number: nothing is filled by leaving...
    type("In_CNTEL1", "06");
    type("In_CNTEL2", "777");
    enter_field("In_CNTEL3", -1, "8888");
    EXPECT_EQ(text("In_CNCD"), "");
    // ...but one picked from the list is.
    focus("In_CNTEL3");
    ASSERT_TRUE(frame()->isVisible());
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    enter();
    EXPECT_EQ(text("In_CNCD"), "4");
    EXPECT_EQ(text("In_CNNAME"), "千葉次郎");
    EXPECT_EQ(text("In_SIME"), "10");
}

TEST_F(Tel_Search, ABlockWithACodeSearchesNothing) {
    enter_field("In_TDCD", -1, "10");
    type("In_TDTEL3", "000");
    EXPECT_FALSE(frame()->isVisible());
    enter();
    EXPECT_EQ(text("In_TDNAME"), "山田花子");
}

TEST_F(Tel_Search, TheOrdererIsLookedUpByThePartsTyped) {
    // The area code left empty: the customer is found by the other two.
    type("In_CNTEL2", "222");
    type("In_CNTEL3", "3333");
    focus("In_CNTEL1");
    enter();
    EXPECT_EQ(text("In_CNCD"), "2");
    EXPECT_EQ(text("In_CNNAME"), "馬場太郎");
}

}  // namespace
