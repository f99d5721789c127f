// The はい/いいえ question answered with each key a clerk may press, through
// the window system: only はい goes ahead, and a question whose はい destroys
// opens on いいえ, so that Enter and Space stop and はい is a Tab away.
#include <gtest/gtest.h>

#include "app/core/messages/yes_no_question.h"
#include "app/core/tests/question_answers.h"
#include "app/core/tests/target_screen.h"

namespace pf = platform::forms;
using question_test::Answer;

namespace {

class YesNoQuestion : public dialog_test::Target_Screen_Test {};

TEST_F(YesNoQuestion, GoesAheadOnlyOnYesAndADestructiveOneOpensOnNo) {
    struct Case {
        orvane::Yes_Is yes;
        Answer answer;
        bool goes_ahead;
    };
    const Case cases[] = {
        {orvane::Yes_Is::Safe, Answer::Escape, false},
        {orvane::Yes_Is::Safe, Answer::Close_Box, false},
        {orvane::Yes_Is::Safe, Answer::No, false},
        {orvane::Yes_Is::Safe, Answer::Enter, true},
        {orvane::Yes_Is::Safe, Answer::Space, true},
        {orvane::Yes_Is::Safe, Answer::Yes_By_Tab, false},  // the Tab leads to いいえ
        {orvane::Yes_Is::Destructive, Answer::Escape, false},
        {orvane::Yes_Is::Destructive, Answer::Close_Box, false},
        {orvane::Yes_Is::Destructive, Answer::No, false},
        {orvane::Yes_Is::Destructive, Answer::Enter, false},
        {orvane::Yes_Is::Destructive, Answer::Space, false},
        {orvane::Yes_Is::Destructive, Answer::Yes_By_Tab, true},
    };
    for (const Case& c : cases) {
        const bool destructive = c.yes == orvane::Yes_Is::Destructive;
        SCOPED_TRACE(std::string(destructive ? "destructive, " : "safe, ") + question_test::name_of(c.answer));
        pf::DialogScript script;
        script.act([&](QWidget& dialog) { question_test::answer_by(dialog, c.answer); });
        EXPECT_EQ(orvane::Msg_Dialog_Yes("削除確認", "削除します。よろしいですか？", screen->B1, c.yes), c.goes_ahead);
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].focused, destructive ? "いいえ" : "はい");
        EXPECT_EQ(script.unanswered(), 0u);
    }
}

}  // namespace
