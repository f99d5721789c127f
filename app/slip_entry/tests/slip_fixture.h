#pragma once
// The slip-entry screen on a database of its own: DATA.mdb, Temp.Mdb and
// JFTD.mdb of a new installation in a temporary folder (with test goods, units and
// closing days added), the shop's settings at 5 percent truncated, "today"
// 15 March 2010, and the screen shown headless as a window of its own.

#include <gtest/gtest.h>

#include <QLabel>
#include <string>
#include <string_view>

#include "app/core/screens/in_numeric.h"
#include "app/core/screens/in_text.h"
#include "app/slip_entry/b_slip_main.h"
#include "platform/db/database.h"
#include "testsupport/testsupport.h"

namespace slip_fixture {

class Slip_Screen : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Seeds before the screen loads; override to change the masters.
    virtual void Seed(platform::db::Database& data) { (void)data; }

    // Lets queued events (Enter's move to the next field) run.
    static void settle();

    QWidget* control(std::string_view name, int index = -1) const;
    orvane::In_Numeric* numeric(std::string_view name, int index = -1) const;
    std::string text(std::string_view name, int index = -1) const;  // any control's text
    // Whose name the focus is on ("In_SHCD(2)"), "" when none of the screen's.
    std::string focused() const;

    // Puts the focus on a field, as a click would, and lets its handlers run.
    void focus(std::string_view name, int index = -1);
    // Focuses the field and types the text over its contents.
    void type(std::string_view name, int index, std::string_view keys);
    void type(std::string_view name, std::string_view keys) { type(name, -1, keys); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void enter() { press(Qt::Key_Return); }

    // A field typed and left with Enter.
    void enter_field(std::string_view name, int index, std::string_view keys) {
        type(name, index, keys);
        enter();
    }

    const orvane::Meisai_Array& lines() const { return slip->Meisai_Lines(); }

    testsupport::TempDir dir;
    orvane::B_Slip_Main* slip = nullptr;
};

}  // namespace slip_fixture
