#pragma once
// The screens' questions answered as a clerk answers them, through the
// window system: a key to the question's window (Escape, Enter, Space, Tab),
// the window system's request to close it (its close box), or a click. The
// table tests of the screens walk their questions with it: closing a
// question stops with nothing changed and nothing more asked, and a question
// whose はい destroys what only a backup brings back opens with いいえ
// focused, so that Enter and Space stop as well. Header only; the program
// links Qt6::Test.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/simulate.h"

namespace question_test {

enum class Answer { Escape, Close_Box, Enter, Space, No, Yes_By_Tab };

inline const char* name_of(Answer answer) {
    switch (answer) {
    case Answer::Escape: return "Escape";
    case Answer::Close_Box: return "the close box";
    case Answer::Enter: return "Enter";
    case Answer::Space: return "Space";
    case Answer::No: return "いいえ";
    case Answer::Yes_By_Tab: return "Tab and Enter";
    }
    return "?";
}

inline void settle() {
    for (int i = 0; i < 3; ++i) {
        platform::forms::do_events();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Answers the open question `dialog` as given. A system box that needs an
// answer (はい/いいえ) stays open on Escape and its close box: it is then
// answered いいえ with a click, and `stayed_open` says so.
inline void answer_by(QWidget& dialog, Answer answer, bool* stayed_open = nullptr) {
    ASSERT_TRUE(platform::forms::simulate::wait_active(&dialog)) << "the question never took the keyboard";
    QWindow* window = dialog.windowHandle();
    ASSERT_NE(window, nullptr);
    switch (answer) {
    case Answer::Escape: QTest::keyClick(window, Qt::Key_Escape); break;
    case Answer::Close_Box: window->close(); break;
    case Answer::Enter: QTest::keyClick(window, Qt::Key_Return); break;
    case Answer::Space: QTest::keyClick(window, Qt::Key_Space); break;
    case Answer::No: ASSERT_TRUE(platform::forms::click_button_with_text(dialog, "いいえ")); break;
    case Answer::Yes_By_Tab:
        QTest::keyClick(window, Qt::Key_Tab);
        QTest::keyClick(window, Qt::Key_Return);
        break;
    }
    // The key and the close request were handled as they were delivered;
    // a question that closed unloads itself once the events have run.
    const QPointer<QWidget> guard(&dialog);
    platform::forms::do_events();
    const bool open = guard && guard->isVisible();
    if (stayed_open) *stayed_open = open;
    if (open) platform::forms::click_button_with_text(dialog, "いいえ");
}

// One question of a screen.
struct Question {
    std::string where;  // the screen and the button that asks
    std::string title;  // the question's title
    // はい deletes, purges, cancels, overwrites or discards.
    bool destructive = false;
    // Adds the steps of the dialogs that open before the question (none for
    // most): a file chosen, a modal screen driven up to the question.
    std::function<void(platform::forms::DialogScript&)> lead;
    // Brings the screen to the question and presses the button; returns
    // once the question is answered and the button's work has run.
    std::function<void()> ask;
    // What はい would change: rows read back with the sqlite3 program, the
    // screen's typed fields, files.
    std::function<std::string()> held;
    // The question is the system's message box, which needs an answer:
    // Escape and its close box leave it open.
    bool system_box = false;
};

// The question asked once, answered `answer`: it was the one question shown
// (after the lead's dialogs), with the focus on いいえ where はい destroys and
// on はい elsewhere, and what はい would change is as it was.
inline void expect_stopped(const Question& q, Answer answer) {
    SCOPED_TRACE(q.where + ", answered by " + name_of(answer));
    const std::string before = q.held();
    platform::forms::DialogScript script;
    // A question waits for its answer however slow the machine.
    script.set_timeout_ms(platform::forms::simulate::kPatienceMs);
    if (q.lead) q.lead(script);
    const std::size_t lead = script.steps_left();
    bool stayed_open = false;
    script.act([&](QWidget& dialog) { answer_by(dialog, answer, &stayed_open); });
    q.ask();
    settle();
    const std::vector<platform::forms::ShownDialog>& shown = script.shown();
    ASSERT_EQ(shown.size(), lead + 1) << "the question alone, and nothing after it";
    const platform::forms::ShownDialog& asked = shown.back();
    EXPECT_EQ(asked.title, q.title);
    EXPECT_TRUE(asked.answered);
    EXPECT_EQ(asked.focused, q.destructive ? "いいえ" : "はい");
    const bool closing = answer == Answer::Escape || answer == Answer::Close_Box;
    EXPECT_EQ(stayed_open, q.system_box && closing) << "a system box needs an answer; the question dialog closes";
    EXPECT_EQ(q.held(), before) << "nothing changed";
}

// Every question of a table: closed with Escape and with its close box, and
// a destructive one also answered with Enter and with Space, stops.
inline void expect_every_question_stops(const std::vector<Question>& questions) {
    for (const Question& q : questions) {
        std::vector<Answer> answers{Answer::Escape, Answer::Close_Box};
        if (q.destructive) answers.insert(answers.end(), {Answer::Enter, Answer::Space});
        for (const Answer answer : answers) expect_stopped(q, answer);
    }
}

}  // namespace question_test
