// The MDI frame: child screens live in sub-windows of its client area, are
// placed, hidden and activated there, and go when the frame is unloaded; the
// frame's close command can be taken away.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QWindow>
#include <algorithm>

#include "platform/forms/application.h"
#include "platform/forms/mdi_frame.h"
#include "platform/forms/simulate.h"

namespace pf = platform::forms;

namespace {

class Child : public pf::Screen {
public:
    Child(std::string_view name, std::vector<std::string>* log, Qt::WindowFlags flags = {})
        : Screen(name, nullptr, flags), log_(log) {
        // Marking the screen as an MDI child before it is first shown is what makes show_modeless
        // place it in the frame's client area; with no frame loaded it becomes a window of its own
        // instead.
        set_mdi_child(true);
    }
    // Copied into the cancel argument of Form_QueryUnload, so any nonzero value makes this screen
    // refuse to unload.
    int refuse_unload = 0;

protected:
    void Form_Activate() override { log_->push_back(name() + ".Activate"); }
    void Form_Deactivate() override { log_->push_back(name() + ".Deactivate"); }
    void Form_QueryUnload(int& cancel, pf::UnloadMode) override { cancel = refuse_unload; }
    void Form_Unload(int&) override { log_->push_back(name() + ".Unload"); }

private:
    // The log is not owned; it is the fixture's vector, which outlives every child because
    // TearDown unloads the screens first.
    std::vector<std::string>* log_;
};

class MdiFrameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { pf::ensure_application(); }
    void SetUp() override {
        // The frame is held in a QPointer so that, once unloaded and deleted, it reads as null.
        frame = new pf::MdiFrame("Main_Frame");
        frame->resize(900, 700);
        frame->show_modeless();
        // The activation tests need the frame to be the active window before they start.
        ASSERT_TRUE(pf::simulate::wait_active(frame));
    }
    void TearDown() override {
        // Unloads whatever each test leaves loaded, then runs the deferred deletions so the next
        // test starts with no screens.
        for (auto* s : pf::Screen::loaded_screens()) s->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Runs pending events and then deferred deletions, so unloaded screens and their sub-windows
    // are gone before a test checks for them.
    static void settle() {
        pf::do_events();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QPointer<pf::MdiFrame> frame;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(MdiFrameTest, AChildIsShownPlacedAndHiddenInsideTheClientArea) {
    auto* child = new Child("B_Tokuisaki_List", &log, Qt::FramelessWindowHint);
    // Twips map to pixels at 15 to 1 here: 150/15 = 10, 735/15 = 49, 6000/15 = 400 and 3000/15 =
    // 200, giving the sub-window rectangle checked below.
    child->set_window_twips(150, 735, 6000, 3000);  // before it has a sub-window
    child->show_modeless();
    settle();

    QMdiSubWindow* sub = pf::MdiFrame::subwindow_of(child);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->mdiArea(), frame->client_area());
    EXPECT_EQ(sub->geometry(), QRect(10, 49, 400, 200)) << "the designed rectangle is the sub-window's";
    // The screen reports its designed rectangle in twips unchanged, even though the geometry is
    // applied to the sub-window.
    EXPECT_EQ(child->window_twips(), (pf::TwipsRect{150, 735, 6000, 3000}));
    EXPECT_EQ(frame->children(), std::vector<pf::Screen*>{child});
    EXPECT_EQ(frame->active_child(), child);

    child->set_window_twips(0, 0, 3000, 1500);  // once inside: the sub-window moves
    // 3000/15 = 200 and 1500/15 = 100.
    EXPECT_EQ(sub->geometry(), QRect(0, 0, 200, 100));

    child->hide();
    settle();
    EXPECT_FALSE(sub->isVisible()) << "hiding the screen hides its sub-window";
    EXPECT_EQ(frame->children(), std::vector<pf::Screen*>{child}) << "still loaded, only hidden";

    child->show_modeless();
    settle();
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(pf::MdiFrame::subwindow_of(child), sub) << "shown again in the same sub-window";
}

TEST_F(MdiFrameTest, UnloadingAChildRemovesItsSubWindow) {
    auto* child = new Child("B_Slip_List", &log);
    child->show_modeless();
    settle();
    QPointer<QMdiSubWindow> sub = pf::MdiFrame::subwindow_of(child);
    ASSERT_TRUE(sub);

    ASSERT_TRUE(child->unload());
    settle();
    EXPECT_FALSE(sub) << "no empty sub-window is left behind";
    EXPECT_TRUE(frame->client_area()->subWindowList().isEmpty());
}

TEST_F(MdiFrameTest, ActivationFollowsTheActiveChildNotTheFrameWindow) {
    auto* a = new Child("A", &log);
    auto* b = new Child("B", &log);
    a->show_modeless();
    settle();
    b->show_modeless();
    settle();
    // Showing B first deactivates A, then activates B.
    EXPECT_EQ(log, (std::vector<std::string>{"A.Activate", "A.Deactivate", "B.Activate"}));

    log.clear();
    a->activate();
    settle();
    EXPECT_EQ(log, (std::vector<std::string>{"B.Deactivate", "A.Activate"}));
    EXPECT_EQ(frame->active_child(), a);

    // Another window of the program takes the activation and gives it back:
    // the active child stays the same, and is not activated again.
    log.clear();
    // A plain top-level widget outside the frame takes the activation away and then gives it back.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(pf::simulate::wait_active(&other));
    frame->activateWindow();
    ASSERT_TRUE(pf::simulate::wait_active(frame));
    settle();
    EXPECT_TRUE(log.empty()) << ::testing::PrintToString(log);
}

// A child that goes away (unloaded or hidden) hands the activation to the
// child under it, whose Form_Activate runs at once, as a click would.
TEST_F(MdiFrameTest, TheChildUnderAnUnloadedOrHiddenOneBecomesActive) {
    auto* a = new Child("A", &log);
    auto* b = new Child("B", &log);
    auto* c = new Child("C", &log);
    for (Child* child : {a, b, c}) {
        child->show_modeless();
        settle();
    }
    log.clear();
    ASSERT_TRUE(c->unload());
    settle();
    // The unloaded child logs no Deactivate; the child below it is activated straight after its
    // Unload.
    EXPECT_EQ(log, (std::vector<std::string>{"C.Unload", "B.Activate"}));
    EXPECT_EQ(frame->active_child(), b);

    log.clear();
    b->hide();
    settle();
    EXPECT_EQ(log, (std::vector<std::string>{"A.Activate"}));
    EXPECT_EQ(frame->active_child(), a);

    // The frame's own unload activates none of the children it unloads.
    b->show_modeless();
    settle();
    log.clear();
    // Unloading the frame unloads its children, and none of them may be activated along the way.
    ASSERT_TRUE(frame->unload());
    settle();
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.ends_with(".Activate"); }), 0)
        << ::testing::PrintToString(log);
}

TEST_F(MdiFrameTest, WithoutAFrameAChildIsAWindowOfItsOwn) {
    // With the frame gone, MdiFrame::current() is null, so the new child cannot be placed in a
    // sub-window.
    frame->unload();
    settle();
    ASSERT_EQ(pf::MdiFrame::current(), nullptr);
    auto* child = new Child("B_Slip_Main", &log);
    child->show_modeless();
    settle();
    EXPECT_TRUE(child->isWindow());
    EXPECT_TRUE(child->isVisible());
}

TEST_F(MdiFrameTest, TheCloseCommandCanBeTakenAwayButCodeStillUnloadsTheFrame) {
    frame->remove_close_command();
    // Changing a widget's window flags in Qt hides it, so the test waits until the frame is shown
    // again.
    ASSERT_TRUE(pf::simulate::wait_until([&] { return frame->isVisible(); }));
    EXPECT_FALSE(frame->windowFlags().testFlag(Qt::WindowCloseButtonHint));

    auto* shown = new Child("B_Slip_List", &log);
    auto* hidden = new Child("B_Slip_Main", &log);
    shown->show_modeless();
    hidden->show_modeless();
    // A loaded but hidden child, to check that the frame's unload also reaches children that are
    // not visible.
    hidden->hide();
    settle();

    EXPECT_FALSE(frame->close()) << "a close request is refused";
    // A close requested through the platform window must be refused just as QWidget::close is.
    frame->windowHandle()->close();  // as the window system asks
    settle();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(pf::MdiFrame::current(), frame.data());
    EXPECT_EQ(std::find(log.begin(), log.end(), "B_Slip_List.Unload"), log.end()) << "nothing was unloaded";

    // Unloading from code still works after the close command is removed, and it takes every child
    // with it.
    ASSERT_TRUE(frame->unload());
    settle();
    EXPECT_FALSE(frame);
    EXPECT_NE(std::find(log.begin(), log.end(), "B_Slip_List.Unload"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "B_Slip_Main.Unload"), log.end()) << "hidden children too";
    EXPECT_TRUE(pf::Screen::loaded_screens().empty());
}

TEST_F(MdiFrameTest, AChildThatRefusesKeepsTheFrameLoaded) {
    auto* child = new Child("F_System", &log);
    child->show_modeless();
    settle();
    // The refusal is set only after the child is shown; the frame's unload then fails and the
    // frame stays current.
    child->refuse_unload = 1;
    EXPECT_FALSE(frame->unload());
    EXPECT_EQ(pf::MdiFrame::current(), frame.data());
    // Reset so that TearDown can unload this child.
    child->refuse_unload = 0;
}
