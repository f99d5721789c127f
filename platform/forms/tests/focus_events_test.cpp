// GotFocus / LostFocus in the original order, and only for moves between
// controls of a screen.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "platform/forms/application.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/focus_events.h"
#include "platform/forms/line_text_box.h"
#include "platform/forms/message_box.h"
#include "platform/forms/screen.h"
#include "platform/forms/simulate.h"

namespace pf = platform::forms;

namespace {

// Each test gets a new screen with three line text boxes, In_A to In_C, that log "<name>.Got" and
// "<name>.Lost", plus a button with no handlers; the tests compare the log with the expected
// order.
class FocusTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { pf::ensure_application(); }

    void SetUp() override {
        screen = new pf::Screen("Focus_Screen");
        for (const char* name : {"In_A", "In_B", "In_C"}) {
            auto* box = new pf::LineTextBox(screen);
            pf::name_control(box, name);
            // The boxes are placed at y 0, 30 and 60, from the count of boxes made before each
            // one.
            box->move(0, 30 * static_cast<int>(boxes.size()));
            boxes.push_back(box);
            const std::string n = name;
            // The lambdas capture a copy of the name and the fixture; the fixture outlives the
            // screen, which is unloaded in TearDown.
            pf::on_got_focus(box, [this, n] { log.push_back(n + ".Got"); });
            pf::on_lost_focus(box, [this, n] { log.push_back(n + ".Lost"); });
        }
        button = new QPushButton(QStringLiteral("B1"), screen);
        button->move(0, 100);
        screen->show_modeless();
        // Waiting until the screen is active makes sure In_A's first Got has been logged before
        // any test reads the log.
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen, pf::simulate::kPatienceMs));
    }
    void TearDown() override {
        // Sending the deferred deletes destroys the unloaded screen before the next test makes its
        // own.
        screen->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    pf::Screen* screen = nullptr;
    std::vector<pf::LineTextBox*> boxes;
    QPushButton* button = nullptr;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(FocusTest, FirstControlGetsFocusWhenTheScreenOpensAndMovesRaiseLostBeforeGot) {
    EXPECT_EQ(log, (std::vector<std::string>{"In_A.Got"}));
    QTest::keyClick(boxes[0], Qt::Key_Tab);
    // current, asked through any control of the screen, returns that screen's focus holder, here
    // In_B after one Tab.
    EXPECT_EQ(pf::FocusEvents::current(boxes[2]), boxes[1]) << "the screen's holder";
    QTest::keyClick(boxes[1], Qt::Key_Tab);
    QTest::keyClick(boxes[2], Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(log, (std::vector<std::string>{"In_A.Got", "In_A.Lost", "In_B.Got", "In_B.Lost", "In_C.Got", "In_C.Lost",
                                             "In_B.Got"}));
}

// Focus that leaves for a modal box and comes back is not a move between the screen's controls, so
// nothing is logged, and In_B has the focus again afterwards.
TEST_F(FocusTest, DialogOverTheScreenRaisesNothingWhenItOpensOrCloses) {
    boxes[1]->setFocus(Qt::TabFocusReason);
    log.clear();
    pf::DialogScript script;
    script.act([&](QWidget& box) {
        EXPECT_TRUE(log.empty()) << "opening the box moved no focus in the screen's sense";
        pf::click_button_with_text(box, "OK");
    });
    pf::message_box("確認", pf::MsgButtons::Ok);
    pf::do_events();
    // do_events and the wait for activation make sure the focus has returned before the log is
    // checked.
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen, pf::simulate::kPatienceMs));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(QApplication::focusWidget(), boxes[1]);
}

TEST_F(FocusTest, LostFocusHandlerMayOpenADialogWithoutBeingCalledAgain) {
    int lost_calls = 0;
    // This handler is added beside the fixture's logging one, and both run; the expected log still
    // holds In_A.Lost.
    pf::on_lost_focus(boxes[0], [&] {
        ++lost_calls;
        pf::DialogScript script;
        script.act([](QWidget& box) { pf::click_button_with_text(box, "OK"); });
        pf::message_box("コードを確認して下さい。");
    });
    log.clear();
    QTest::keyClick(boxes[0], Qt::Key_Tab);
    pf::do_events();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen, pf::simulate::kPatienceMs));
    // The box opened inside the handler moves the focus away and back, yet the handler runs only
    // once and the focus still ends on In_B.
    EXPECT_EQ(lost_calls, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"In_A.Lost", "In_B.Got"}));
    EXPECT_EQ(QApplication::focusWidget(), boxes[1]);
}

// Focus set while another window is active is reported when the screen becomes active again: In_A,
// the holder, loses it and In_C gets it.
TEST_F(FocusTest, FocusMovedWhileTheScreenWasInactiveIsReportedWhenItReturns) {
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, pf::simulate::kPatienceMs));
    boxes[2]->setFocus(Qt::OtherFocusReason);
    log.clear();
    screen->activate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen, pf::simulate::kPatienceMs));
    EXPECT_EQ(log, (std::vector<std::string>{"In_A.Lost", "In_C.Got"}));
}

// The button has no handlers, yet taking the focus it takes the holder from In_A, so moving back
// to In_A raises Lost and then Got.
TEST_F(FocusTest, ControlWithoutHandlersStillTakesTheFocusFromTheHolder) {
    button->setFocus(Qt::MouseFocusReason);
    boxes[0]->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(log, (std::vector<std::string>{"In_A.Got", "In_A.Lost", "In_A.Got"}));
}
