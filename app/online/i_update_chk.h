#pragma once
// The start-up version check i_UpdateChk: a small window, shown modally
// before the menu bar when the automatic version check is on, that asks
// the update server whether a newer main program lies there, tells the
// user so, records the running version (Ver_Write) and leaves the shop's
// user file on the server. It always closes itself; a failure is shown and
// never stops the start-up. A double-click on its picture ends the program
// at once.

#include <cstdint>
#include <string>

#include "platform/forms/screen.h"

namespace platform::net {
class FtpClient;
}

namespace orvane {

class i_UpdateChk : public platform::forms::Screen {
public:
    i_UpdateChk();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void showEvent(QShowEvent* event) override;

private:
    void run_once();
    void check();
    void check_steps(platform::net::FtpClient& ftp);

    bool started_ = false;
};

// Shows the check modally; returns when it has closed itself.
void i_UpdateChk_Show();

// The failure message for error number `number` with the description
// `description`, and where it is placed against the window (42 below it,
// 35 left of it); an empty text for 0.
struct Update_Check_Error {
    std::string message;
    std::int32_t placement = 0;
};
Update_Check_Error Update_Check_Error_Message(long number, const std::string& description);

// The user file: two quoted lines in code page 932 with CR LF, the member
// code and the running version.
std::string User_Txt_Bytes(const std::string& member_code, const std::string& version);

}  // namespace orvane
