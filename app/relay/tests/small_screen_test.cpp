// The relay send's messages on a small screen: 800 x 600 scaled 1.5 times,
// 533 x 400 as the program sees it (this program runs with the offscreen
// platform's screen of that kind).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <string>
#include <vector>

#include "app/relay/relay_messages.h"
#include "platform/forms/application.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/message_box.h"
#include "testsupport/fitted_message.h"
#include "testsupport/screen_shot.h"

namespace {

namespace pf = platform::forms;
using orvane::Hachu_Record_State;

// The message of a send whose results disagree with the slips sent in
// every way at once, 2,000 slips each.
std::string results_mismatch() {
    std::vector<std::int64_t> missing, repeated;
    std::vector<std::string> foreign;
    std::vector<std::pair<std::int64_t, std::string>> vanished;
    for (int i = 0; i < 2000; ++i) {
        missing.push_back(10010001 + i);
        repeated.push_back(10020001 + i);
        foreign.push_back(std::to_string(10030001 + i));
        vanished.emplace_back(3001 + i, "J-" + std::to_string(3001 + i));
    }
    return orvane::Relay_Message_Results_Mismatch(8000, missing, repeated, foreign, vanished);
}

// The question before sending 2,000 slips in each state a send can have
// left them in.
std::string resend_question() {
    std::vector<std::pair<std::int64_t, Hachu_Record_State>> slips;
    for (const Hachu_Record_State state :
         {Hachu_Record_State::Running, Hachu_Record_State::Unknown, Hachu_Record_State::Cut, Hachu_Record_State::Ended})
        for (int i = 0; i < 2000; ++i) slips.emplace_back(10000001 + static_cast<int>(slips.size()), state);
    return orvane::Relay_Message_Resend_Question(slips);
}

// Every list and the instruction after it stay, each list shortened to its
// first slips and the count of the rest, the question last; the box lies
// wholly on the screen with its buttons.
TEST(SmallScreen, MessagesOfFourLongListsKeepEveryListAndInstruction) {
    pf::ensure_application();
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(room, QRect(0, 0, 533, 400))
        << "run with QT_QPA_PLATFORM=offscreen:configfile=testsupport/screens/800x600-at-150.json";
    struct Case {
        const char* name;
        std::string message;
        pf::MsgButtons buttons;
        const char* title;
    };
    const Case cases[] = {
        {"results_mismatch", results_mismatch(), pf::MsgButtons::Ok, orvane::Relay_Title_Mismatch},
        {"resend_question", resend_question(), pf::MsgButtons::YesNo, orvane::Relay_Title_Resend},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pf::DialogScript script;
        script.act([&](QWidget& w) {
            auto& box = static_cast<QMessageBox&>(w);
            testsupport::save_screen_shot(box, std::string(c.name) + "_on_800x600_at_150");
            EXPECT_TRUE(testsupport::lies_whole_on(box, room));
            ASSERT_FALSE(box.buttons().isEmpty());
            EXPECT_TRUE(testsupport::says_every_line(
                QString::fromStdString(c.message).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), box.text()));
            box.buttons().back()->click();
        });
        pf::message_box(c.message, c.buttons, c.title, pf::MsgIcon::Exclamation);
        EXPECT_EQ(script.unanswered(), 0u);
    }
}

}  // namespace
