#pragma once
// The relay order entry screen on the relay fixture's program folder, its
// masters seeded with the sqlite3 program: destinations 5 to 7 and
// customers 21 (cash) and 22 (on account) with phone numbers, a unit
// without the relay flag (8 "ケース"), relay slip 7001, own-shop slip 7002
// and archived relay slip 7003, member 12345 in the directory and a few
// postal codes. The shop's tax is 5 % truncated, its relay fee 525 and its
// collection method 1 "売掛"; "today" is 15 January 2010.

#include <QLabel>
#include <string>
#include <string_view>

#include "app/relay/j_slip_main.h"
#include "app/relay/tests/relay_fixture.h"
#include "platform/forms/dialog_script.h"

namespace relay_test {

class SlipMainTest : public RelayTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the screen as the batch send's bottom bar does.
    orvane::J_Slip_Main* open();

    QWidget* control(std::string_view name) const;
    std::string text(std::string_view name) const;
    // Writes a field's text as the program would (its change handling runs).
    void set(std::string_view name, std::string_view value);
    // The name of the field with the focus ("" when none of the screen's).
    std::string focused() const;
    // Puts the focus on a field as a click would, and lets its handlers run.
    void focus(std::string_view name);
    // Keys into the focused field (ASCII), or text through the input method.
    void type(std::string_view keys);
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A field focused, typed over and left with Enter.
    void enter_field(std::string_view name, std::string_view keys);

    // The next error box is read and closed; the next question is read and
    // answered with button 1 ("はい") or 2 ("いいえ").
    static void error_box(platform::forms::DialogScript& script, std::string* message, QRect* where = nullptr);
    static void question(platform::forms::DialogScript& script, int button, std::string* message);

    orvane::J_Slip_Main* screen = nullptr;
};

}  // namespace relay_test
