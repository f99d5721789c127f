#pragma once
// The exit confirmation: "はい" (Command1) ends the program through the
// shut-down, "いいえ" (Command2) only closes the dialog.

#include "platform/forms/screen.h"

namespace orvane {

class F_Exit : public platform::forms::Screen {
    Q_OBJECT
public:
    F_Exit();

protected:
    void Form_Load() override;

private:
    void Yes_Click();
    void No_Click();
};

// Shows F_Exit modally; returns when it has closed (after "はい" the program
// is ending).
void F_Exit_Show();

}  // namespace orvane
