// Screens: registry by name, control lookup, twips geometry, life cycle.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "platform/forms/application.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/screen.h"
#include "platform/forms/simulate.h"

namespace pf = platform::forms;

namespace {

// Records its life-cycle events, in order, into a shared log.
class LoggingScreen : public pf::Screen {
public:
    // Keeps the log pointer only. The log belongs to the fixture and outlives every screen made in
    // a test.
    LoggingScreen(std::string_view name, std::vector<std::string>* log) : Screen(name), log_(log) {}
    // Form_QueryUnload copies this into cancel, so any nonzero value refuses the unload.
    int refuse_unload = 0;
    // Mode passed to the most recent Form_QueryUnload. It holds Code until a query happens.
    pf::UnloadMode last_mode = pf::UnloadMode::Code;

protected:
    void Form_Load() override { log_->push_back(name() + ".Load"); }
    void Form_Activate() override { log_->push_back(name() + ".Activate"); }
    // Records the mode and the event, then refuses when refuse_unload is nonzero.
    void Form_QueryUnload(int& cancel, pf::UnloadMode mode) override {
        last_mode = mode;
        log_->push_back(name() + ".QueryUnload");
        cancel = refuse_unload;
    }
    // Logs the event only and leaves the cancel argument untouched.
    void Form_Unload(int&) override { log_->push_back(name() + ".Unload"); }

private:
    std::vector<std::string>* log_;
};

// Starts the application once per suite. After each test it unloads every screen still loaded and
// delivers deferred deletes, so the next test begins with an empty registry.
class ScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { pf::ensure_application(); }
    void TearDown() override {
        for (auto* s : pf::Screen::loaded_screens()) s->unload();
        // do_events and then the DeferredDelete delivery destroy the screens that unload scheduled
        // for deletion.
        pf::do_events();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Event log shared by every LoggingScreen made in a test.
    std::vector<std::string> log;
};

}  // namespace

// Constructing a Screen registers it. loaded_screens lists screens in creation order, and
// find_screen returns the earliest screen with a given name.
TEST_F(ScreenTest, RegistryListsLoadedScreensInLoadOrderAndFindsTheFirstOfAName) {
    auto* a = new LoggingScreen("B_Slip_Main", &log);
    auto* b = new LoggingScreen("B_Tokuisaki_List", &log);
    // This second screen with the same name is found only after the first one unloads.
    auto* c = new LoggingScreen("B_Slip_Main", &log);  // a second instance of the same screen

    EXPECT_EQ(pf::Screen::loaded_screens(), (std::vector<pf::Screen*>{a, b, c}));
    EXPECT_EQ(pf::Screen::find_screen("B_Slip_Main"), a);
    EXPECT_EQ(pf::Screen::find_screen("B_Tokuisaki_List"), b);
    EXPECT_EQ(pf::Screen::find_screen("b_slip_main"), nullptr) << "names are case-sensitive";
    EXPECT_EQ(pf::Screen::find_screen("B_Slip"), nullptr) << "names match exactly";

    // Once the first instance unloads, find_screen returns the second and the list drops the
    // first.
    ASSERT_TRUE(a->unload());
    EXPECT_EQ(pf::Screen::find_screen("B_Slip_Main"), c);
    EXPECT_EQ(pf::Screen::loaded_screens(), (std::vector<pf::Screen*>{b, c}));
}

TEST_F(ScreenTest, UnloadCanBeRefusedAndThenTheScreenStaysLoadedAndVisible) {
    auto* s = new LoggingScreen("F_System", &log);
    s->show_modeless();
    // With cancel set to 1, unload returns false, and the screen stays both visible and
    // registered.
    s->refuse_unload = 1;
    EXPECT_FALSE(s->unload());
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(pf::Screen::find_screen("F_System"), s);

    s->refuse_unload = 0;
    // The QPointer turns null when the widget is destroyed, so the test can see the deferred
    // delete happen.
    QPointer<QWidget> guard(s);
    EXPECT_TRUE(s->unload());
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(pf::Screen::find_screen("F_System"), nullptr);
    // unload does not delete at once. The screen goes only when DeferredDelete events are
    // delivered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull()) << "an unloaded screen is deleted by the event loop";
    // Expected log: one Load at first show, one QueryUnload per unload attempt, and Unload only
    // for the accepted attempt.
    EXPECT_EQ(log, (std::vector<std::string>{"F_System.Load", "F_System.QueryUnload", "F_System.QueryUnload",
                                             "F_System.Unload"}))
        << "Form_Unload does not run when Form_QueryUnload cancels";
}

// Closing the window runs Form_QueryUnload with UnloadMode::ControlMenu. A refused close keeps the
// window open; an accepted one unregisters the screen.
TEST_F(ScreenTest, CloseBoxUnloadsThroughTheHandlersWithControlMenuMode) {
    auto* s = new LoggingScreen("B_Todoke_List", &log);
    s->show_modeless();
    s->refuse_unload = 1;
    s->close();
    EXPECT_TRUE(s->isVisible()) << "a refusing handler keeps the window open";
    EXPECT_EQ(s->last_mode, pf::UnloadMode::ControlMenu);
    s->refuse_unload = 0;
    s->close();
    EXPECT_EQ(pf::Screen::find_screen("B_Todoke_List"), nullptr);
}

TEST_F(ScreenTest, FormLoadRunsOnceBeforeTheFirstShowAndActivateFollows) {
    auto* s = new LoggingScreen("Header", &log);
    // An explicit load fires Form_Load before the window is ever shown.
    s->load();
    s->show_modeless();
    // Waiting for activation lets Form_Activate run before the window is hidden.
    ASSERT_TRUE(QTest::qWaitForWindowActive(s, pf::simulate::kPatienceMs));
    s->hide();
    s->show_modeless();
    // Hiding and showing again must not fire Form_Load a second time.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Header.Load"), 1);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "Header.Load");
    EXPECT_EQ(log[1], "Header.Activate");
}

TEST_F(ScreenTest, ShowModalWaitsUntilTheScreenIsHiddenOrUnloaded) {
    // The first pass ends the modal screen by hiding it, the second by unloading it; show_modal
    // must return either way.
    for (bool by_unload : {false, true}) {
        auto* s = new LoggingScreen("Modal", &log);
        bool ran_inside = false;
        pf::DialogScript script;
        // The scripted step runs on the modal window. It checks the window is visible and is the
        // active modal widget, then ends the modal loop.
        script.act([&](QWidget& w) {
            ran_inside = true;
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(QApplication::activeModalWidget(), &w);
            if (by_unload)
                static_cast<pf::Screen&>(w).unload();
            else
                w.hide();
        });
        // Blocks until the scripted step hides or unloads the screen.
        s->show_modal();
        EXPECT_TRUE(ran_inside);
        // No modal window was left without a scripted step.
        EXPECT_EQ(script.unanswered(), 0u);
        if (!by_unload) {
            // A hidden screen is still registered, so this pass unloads it by hand. The unload
            // pass needs no cleanup.
            EXPECT_EQ(pf::Screen::find_screen("Modal"), s) << "hiding keeps the screen loaded";
            s->unload();
        }
    }
}

TEST_F(ScreenTest, ModalScreenWithoutScriptedStepIsClosedAndReportedInsteadOfHanging) {
    auto* s = new LoggingScreen("Unexpected", &log);
    pf::DialogScript script;
    // With a DialogScript active but no step queued, show_modal closes the window instead of
    // blocking. It records the window as kind Window, with the screen name as text, and counts it
    // as unanswered.
    s->show_modal();
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].kind, pf::DialogKind::Window);
    EXPECT_EQ(script.shown()[0].text, "Unexpected");
    EXPECT_EQ(script.unanswered(), 1u);
}

TEST_F(ScreenTest, ControlsAreFoundByNameAndArrayElementsByIndex) {
    auto* s = new LoggingScreen("B_Slip_Main", &log);
    auto* frame = new QWidget(s);  // controls may sit inside frames
    auto* date0 = new QLineEdit(frame);
    auto* date1 = new QLineEdit(frame);
    auto* name = new QLineEdit(s);
    // name_control sets the object name and appends "(index)" for array elements. control finds a
    // control by name and index or by the full name, including controls nested inside a frame.
    pf::name_control(date0, "In_HTDATE", 0);
    pf::name_control(date1, "In_HTDATE", 1);
    pf::name_control(name, "In_TDNAME");

    EXPECT_EQ(date1->objectName(), QStringLiteral("In_HTDATE(1)"));
    EXPECT_EQ(s->control("In_HTDATE", 0), date0);
    EXPECT_EQ(s->control("In_HTDATE(1)"), date1);
    // control_as returns the control only when it is of the requested type, otherwise nullptr.
    EXPECT_EQ(s->control_as<QLineEdit>("In_TDNAME"), name);
    // An index that has no element gives nullptr.
    EXPECT_EQ(s->control("In_HTDATE", 2), nullptr);
    EXPECT_EQ(s->control_as<QPushButton>("In_TDNAME"), nullptr) << "wrong type gives nullptr";

    // Another screen reaches the field through the registry.
    EXPECT_EQ(pf::Screen::find_screen("B_Slip_Main")->control("In_HTDATE", 1), date1);
}

// Fifteen twips make one pixel, rounded to nearest: 7/15 = 0.47 gives 0, 8/15 = 0.53 gives 1, and
// 1215/15 = 81.
TEST_F(ScreenTest, GeometryInTwipsIsFifteenTwipsAPixel) {
    EXPECT_EQ(pf::twips_to_pixels(1440), 96);
    EXPECT_EQ(pf::twips_to_pixels(1215), 81);
    EXPECT_EQ(pf::twips_to_pixels(7), 0);
    EXPECT_EQ(pf::twips_to_pixels(8), 1);
    EXPECT_EQ(pf::pixels_to_twips(81), 1215);

    auto* s = new LoggingScreen("MSG_Dialog", &log);
    auto* button = new QPushButton(s);
    // Arguments are left, top, width and height in twips: 60→4, 1200→80, 1215→81, 435→29 pixels.
    pf::set_geometry_twips(button, 60, 1200, 1215, 435);
    EXPECT_EQ(button->geometry(), QRect(4, 80, 81, 29));
    // Reading back returns the original twips because each value is a multiple of 15.
    EXPECT_EQ(pf::geometry_twips(button), (pf::TwipsRect{60, 1200, 1215, 435}));
    // set_window_twips places the screen itself: 1500→100, 3000→200, 3855→257, 1815→121.
    s->set_window_twips(1500, 3000, 3855, 1815);
    EXPECT_EQ(s->geometry(), QRect(100, 200, 257, 121));
}
