// The settings screen's backup, purge and code-master buttons open their
// screens modally once the maintenance actions are installed.
#include <gtest/gtest.h>

#include <QPushButton>

#include "app/masters/tests/masters_fixture.h"
#include "app/masters/tests/screen_helpers.h"
#include "app/settings/maintenance_actions.h"
#include "app/settings/settings_actions.h"

using namespace orvane;
using namespace masters_test::screen;

namespace {

// Checks that, once Maintenance_Actions_Install has run, the settings actions for buttons named
// S1, S2 and S3 open F_Backup, B_Batch and F_Ment as modal screens, each shown once and closed by
// its own button. TearDown sets all three actions back to empty ones, so the next test starts
// without them.
class MaintenanceActionsTest : public masters_test::MastersTest {
protected:
    void TearDown() override {
        for (const char* b : {"S1", "S2", "S3"}) Set_Settings_Action(b, {});
        MastersTest::TearDown();
    }
};

TEST_F(MaintenanceActionsTest, EachButtonOpensItsScreenModally) {
    Maintenance_Actions_Install();
    QWidget settings;
    const struct {
        const char* button;
        const char* screen;
    } buttons[] = {{"S1", "F_Backup"}, {"S2", "B_Batch"}, {"S3", "F_Ment"}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button);
        // The button is a child of the local settings widget, so it is deleted with that widget
        // when the test ends.
        auto* button = new QPushButton(&settings);
        button->setObjectName(b.button);
        bool modal = false;
        pf::DialogScript script;
        // Runs when the screen shows: it records whether the window is modal, then closes it,
        // F_Backup through Command1 and the other two through EXIT.
        script.act([&](QWidget& window) {
            modal = window.isModal();
            pf::click_control(window, b.screen == std::string("F_Backup") ? "Command1" : "EXIT");
        });
        Settings_Action_Run(*button);
        settle();
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].text, b.screen);
        EXPECT_TRUE(script.shown()[0].answered);
        EXPECT_TRUE(modal);
        EXPECT_EQ(pf::Screen::find_screen(b.screen), nullptr) << "closed by its back button";
    }
}

}  // namespace
