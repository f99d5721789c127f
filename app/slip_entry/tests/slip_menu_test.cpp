// The slip screen in the running program: menu entry 0 shows it in the
// frame below the menu bar at start-up, the frame takes its caption, and
// switching to another entry and back keeps a half-entered slip as it was.
#include <gtest/gtest.h>

#include <QMdiSubWindow>
#include <QPushButton>

#include "app/core/program/header.h"
#include "app/core/program/startup.h"
#include "app/core/screens/main_frame.h"
#include "app/core/tests/program_fixture.h"
#include "app/slip_entry/b_slip_main.h"
#include "app/slip_entry/slip_entry_menu.h"
#include "platform/forms/control_text.h"
#include "platform/forms/mdi_frame.h"
#include "platform/forms/simulate.h"

namespace {

namespace pf = platform::forms;
namespace sim = platform::forms::simulate;
using namespace orvane;

// Starts the whole program once per test, with the slip entry menu installed, and keeps the main
// frame and the menu header for the checks.
class Slip_Menu : public program_fixture::ProgramFolder {
protected:
    void SetUp() override {
        // The base set-up runs first, so the program folder exists before the menu is installed
        // and Main() runs.
        ProgramFolder::SetUp();
        // Installed before Main(), which the tests expect to show the slip screen at start-up.
        Slip_Entry_Menu_Install();
        // Any value other than std::nullopt from Main() fails set-up before the loaded forms are
        // fetched.
        ASSERT_EQ(Main(), std::nullopt);
        frame = Main_Frame::Loaded();
        header = Header::Loaded();
        ASSERT_TRUE(frame && header);
        // The frame must be active and pending events settled before any test reads visibility,
        // position or caption.
        ASSERT_TRUE(sim::wait_active(frame));
        settle();
    }

    // Presses one menu button, then settles, so the screen switch has finished before the next
    // assertion.
    void click(int index) {
        sim::mouse_click(header->Menu_Button(index));
        settle();
    }

    Main_Frame* frame = nullptr;
    Header* header = nullptr;
};

TEST_F(Slip_Menu, TheProgramStartsOnTheSlipScreen) {
    B_Slip_Main* slip = B_Slip_Main::Loaded();
    ASSERT_NE(slip, nullptr);
    EXPECT_TRUE(slip->isVisible());
    // x is 0 and y is 490 twips converted to pixels.
    EXPECT_EQ(pf::MdiFrame::subwindow_of(slip)->geometry().topLeft(), QPoint(0, pf::twips_to_pixels(490)))
        << "just below the menu bar";
    EXPECT_EQ(frame->windowTitle(), QStringLiteral(" 売上入力"));
    EXPECT_EQ(pf::control_text(slip->control("L_DENKBN")), "自店") << "loaded from the installation's masters";
    EXPECT_EQ(pf::control_text(slip->control("In_HTDATE", 0)), "10") << "today is in 2010";
}

TEST_F(Slip_Menu, AnotherScreenAndBackKeepsTheHalfEnteredSlip) {
    B_Slip_Main* slip = B_Slip_Main::Loaded();
    ASSERT_NE(slip, nullptr);
    // In_SU is typed into and confirmed with Return through focus and key events, so it takes the
    // form's own entry path.
    QWidget* su = slip->control("In_SU", 0);
    su->setFocus();
    settle();
    sim::type_text(nullptr, "4");
    sim::key_click(nullptr, Qt::Key_Return);
    settle();
    // In_HTTIME is set directly, without key events, to check that a plain control text also
    // survives the switch.
    pf::set_control_text(slip->control("In_HTTIME"), "午前中");
    // The line array must hold 4 before the switch, or the later checks would prove nothing.
    ASSERT_EQ(slip->Meisai_Lines().at(0).SU, 4);

    click(8);
    EXPECT_FALSE(slip->isVisible());
    EXPECT_EQ(B_Slip_Main::Loaded(), slip) << "hidden, not unloaded";
    // Overwriting the caption here makes the last check prove that activation sets it again, not
    // that it merely survived.
    frame->setWindowTitle(QStringLiteral(" 得意先"));  // as the next screen would

    click(0);
    // ASSERT, not EXPECT: the checks below only mean something on the same object.
    ASSERT_EQ(B_Slip_Main::Loaded(), slip);
    EXPECT_TRUE(slip->isVisible());
    EXPECT_EQ(pf::control_text(slip->control("In_HTTIME")), "午前中");
    EXPECT_EQ(pf::control_text(slip->control("In_SU", 0)), "4");
    EXPECT_EQ(slip->Meisai_Lines().at(0).SU, 4);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral(" 売上入力")) << "set again on activation";
}

}  // namespace
