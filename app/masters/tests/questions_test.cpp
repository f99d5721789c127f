// The questions of the customer and destination screens answered as a clerk
// answers them, with keys and the close box through the window system:
// closing a question changes nothing, and the delete questions open on
// いいえ, so that Enter and Space keep the row and はい is a Tab away. Once
// more on a real X server (Xvfb) with the keys it delivers (xdotool). Both
// files are read back whole with the sqlite3 program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <QPointer>

#include "app/core/records/customer_records.h"
#include "app/core/records/screen_state.h"
#include "app/core/records/system_records.h"
#include "app/core/tests/question_answers.h"
#include "app/masters/b_todoke_ment.h"
#include "app/masters/b_tokuisaki_update.h"
#include "app/masters/masters_menu.h"
#include "app/masters/tests/screen_helpers.h"
#include "app/masters/tests/zip_fixture.h"
#include "app/masters/tokuisaki_ment_open.h"
#include "testsupport/testsupport.h"

using namespace orvane;
using namespace masters_test::screen;
using question_test::Answer;
using question_test::Question;

namespace {

class MastersQuestions : public masters_test::ZipTest {
protected:
    void SetUp() override {
        ZipTest::SetUp();
        Masters_Menu_Install();
        System_Rec.Kshoho = 1;
        System_Rec.Skhoho = 1;
        System_Rec.Kzhoho = 1;
        System_Rec.NOHINSHO = -1;
        // A credit customer free to delete, and a destination two slips name,
        // one of them archived.
        add_customer(1, "山田花子", "KSHOHO, SKHOHO, KZHOHO, SIME, PTNNO, ZAN, TSKANA", "1, 1, 1, 99, 1, 0, 'ﾔﾏﾀﾞ'");
        data_sql(
            "INSERT INTO M_TODOKE (TDCD, TDNAME, TDADDR) VALUES (5, '田中', '東京都新宿区新宿1');"
            "INSERT INTO T_URIAGE (DNO, TDCD, TDNAME) VALUES (101, 5, '田中');");
        old_sql("INSERT INTO T_URIAGE (DNO, TDCD, TDNAME) VALUES (91, 5, '田中');");
    }
    void TearDown() override {
        for (auto* s : pf::Screen::loaded_screens()) s->unload();
        settle();
        Todoke_Rec_Clear();
        Tokuisaki_Rec_Clear();
        Active_Code_Field = nullptr;
        Active_Code_Label = nullptr;
        ZipTest::TearDown();
    }

    // Both files whole, as the sqlite3 program reads them.
    std::string files() { return data_sql(".dump") + old_sql(".dump"); }
    std::string customer() { return data_sql("SELECT TSCD, TSNAME FROM M_TOKUISAKI;"); }
    std::string destination() {
        return data_sql("SELECT TDCD, TDNAME FROM M_TODOKE; SELECT DNO, TDCD FROM T_URIAGE;") +
               old_sql("SELECT DNO, TDCD FROM T_URIAGE;");
    }

    // The screen named, freshly open on its window.
    template <class S>
    S* fresh(const char* name, const std::function<void()>& open) {
        if (pf::Screen* old = pf::Screen::find_screen(name)) old->unload();
        settle();
        Close_Databases();
        open();
        auto* screen = dynamic_cast<S*>(pf::Screen::find_screen(name));
        EXPECT_NE(screen, nullptr) << name;
        if (!screen) return nullptr;
        screen->activateWindow();  // as a window manager does, where there is none
        EXPECT_TRUE(sim::wait_active(screen));
        settle();
        return screen;
    }
    B_Todoke_Ment* destination_screen() {
        return fresh<B_Todoke_Ment>("B_Todoke_Ment", [] {
            Todoke_Rec_Clear();
            Todoke_Rec.Edit_Mode = 1;
            Todoke_Rec.TDCD = 5;
            (new B_Todoke_Ment)->show_modeless();
        });
    }
    pf::Screen* customer_screen() {
        return fresh<pf::Screen>("B_Tokuisaki_Ment", [] { Tokuisaki_Ment_Open(1, 1); });
    }
    pf::Screen* registration_screen() {
        return fresh<B_Tokuisaki_Update>("B_Tokuisaki_Update", [] {
            Tokuisaki_Rec.Found = 0;
            (new B_Tokuisaki_Update)->show_modeless();
        });
    }
    static void set(pf::Screen* screen, const char* name, std::string_view text) {
        screen->control_as<pf::BoxControl>(name)->Set_Text(text);
    }
    static void press(pf::Screen* screen, const char* button) { sim::mouse_click(screen->control(button)); }
};

TEST_F(MastersQuestions, ClosingAnyQuestionChangesNothingAndTheDeletesOpenOnNo) {
    question_test::expect_every_question_stops({
        Question{"届け先 B1 (correction)",
                 "登録確認",
                 false,
                 {},
                 [&] {
                     B_Todoke_Ment* screen = destination_screen();
                     set(screen, "In_TDNAME", "田中一郎");
                     press(screen, "B1");
                 },
                 [&] { return files(); }},
        Question{"届け先 B1 (new)",
                 "登録確認",
                 false,
                 {},
                 [&] {
                     B_Todoke_Ment* screen = fresh<B_Todoke_Ment>("B_Todoke_Ment", [] {
                         Todoke_Rec_Clear();
                         (new B_Todoke_Ment)->show_modeless();
                     });
                     set(screen, "In_TDNAME", "佐藤");
                     press(screen, "B1");
                 },
                 [&] { return files(); }},
        Question{
            "届け先 B2", "削除確認", true, {}, [&] { press(destination_screen(), "B2"); }, [&] { return files(); }},
        Question{"得意先 B1",
                 "登録確認",
                 false,
                 {},
                 [&] {
                     pf::Screen* screen = customer_screen();
                     set(screen, "In_TSNAME", "山田太郎");
                     press(screen, "B1");
                 },
                 [&] { return files(); }},
        Question{"得意先 B2", "削除確認", true, {}, [&] { press(customer_screen(), "B2"); }, [&] { return files(); }},
        Question{"得意先登録 B1",
                 "登録確認",
                 false,
                 {},
                 [&] {
                     pf::Screen* screen = registration_screen();
                     set(screen, "In_TSNAME", "佐藤");
                     press(screen, "B1");
                 },
                 [&] { return files(); }},
    });
}

// The delete of a destination and of a customer, as the clerk answers it:
// Escape, the close box, Enter, Space and いいえ keep the row (and the
// destination's slips their link in both files); Tab and Enter, はい,
// deletes it.
TEST_F(MastersQuestions, OnlyYesDeletesADestinationOrACustomer) {
    const std::string kept_destination = destination();
    const std::string kept_customer = customer();
    ASSERT_EQ(kept_destination, "5|田中\n101|5\n91|5\n");
    for (const Answer answer : {Answer::Escape, Answer::Close_Box, Answer::Enter, Answer::Space, Answer::No}) {
        SCOPED_TRACE(question_test::name_of(answer));
        for (const bool of_customer : {false, true}) {
            pf::DialogScript script;
            script.act([answer](QWidget& dialog) { question_test::answer_by(dialog, answer); });
            pf::Screen* screen = of_customer ? customer_screen() : destination_screen();
            press(screen, "B2");
            settle();
            EXPECT_EQ(script.shown().size(), 1u);
            EXPECT_EQ(of_customer ? customer() : destination(), of_customer ? kept_customer : kept_destination);
            EXPECT_NE(pf::Screen::find_screen(of_customer ? "B_Tokuisaki_Ment" : "B_Todoke_Ment"), nullptr)
                << "the screen stays";
        }
    }
    pf::DialogScript script;
    script.act([](QWidget& dialog) { question_test::answer_by(dialog, Answer::Yes_By_Tab); });
    script.act([](QWidget& dialog) { question_test::answer_by(dialog, Answer::Yes_By_Tab); });
    press(destination_screen(), "B2");
    settle();
    EXPECT_EQ(destination(), "101|0\n91|0\n") << "deleted, its slips unlinked in both files";
    press(customer_screen(), "B2");
    settle();
    EXPECT_EQ(customer(), "");
    EXPECT_EQ(script.shown().size(), 2u);
}

// Set for the run of this program on an X server (below).
constexpr const char* Real_X_Keys = "ORVANE_REAL_X_KEYS";

// On a real X server, the keys the X server delivers (xdotool's XTEST, as a
// keyboard's): Escape, Enter and Space keep the destination; Tab and Enter
// delete it.
TEST_F(MastersQuestions, TheDestinationKeptOrDeletedByRealXKeys) {
    if (!std::getenv(Real_X_Keys)) GTEST_SKIP() << "only on the X server of the test below";
    const std::string kept = destination();
    const auto keys = [](std::vector<std::string> names) {
        return [names](QWidget& dialog) {
            // The X server's keyboard focus on the question once it is on
            // the screen, as a window manager gives it, then the keys.
            ASSERT_TRUE(sim::wait_until([&] { return dialog.windowHandle()->isExposed(); }));
            std::vector<std::string> argv{"xdotool", "windowfocus", "--sync", std::to_string(dialog.winId()),
                                          "key",     "--delay",     "50"};
            argv.insert(argv.end(), names.begin(), names.end());
            EXPECT_EQ(testsupport::run(argv).exit_code, 0);
            const QPointer<QWidget> question(&dialog);
            EXPECT_TRUE(sim::wait_until([&] { return !question || !question->isVisible(); }))
                << "the question stays open";
        };
    };
    for (const char* key : {"Escape", "Return", "space"}) {
        SCOPED_TRACE(key);
        pf::DialogScript script;
        script.set_timeout_ms(sim::kPatienceMs);
        script.act(keys({key}));
        press(destination_screen(), "B2");
        settle();
        EXPECT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(destination(), kept);
    }
    pf::DialogScript script;
    script.set_timeout_ms(sim::kPatienceMs);
    script.act(keys({"Tab", "Return"}));
    press(destination_screen(), "B2");
    settle();
    EXPECT_EQ(destination(), "101|0\n91|0\n") << "deleted, its slips unlinked in both files";
}

TEST(MastersQuestionsOnX, TheDestinationsQuestionAnswersTheXServersKeys) {
    for (const char* tool : {"/usr/bin/xvfb-run", "/usr/bin/xdotool"})
        ASSERT_TRUE(std::filesystem::exists(tool)) << tool << " (scripts/install-deps installs it)";
    const auto run =
        testsupport::run({"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", "env", "QT_QPA_PLATFORM=xcb",
                          std::string(Real_X_Keys) + "=1", std::filesystem::read_symlink("/proc/self/exe").string(),
                          "--gtest_filter=MastersQuestions.TheDestinationKeptOrDeletedByRealXKeys"});
    EXPECT_EQ(run.exit_code, 0) << run.out;
    EXPECT_NE(run.out.find("[  PASSED  ] 1 test"), std::string::npos) << run.out;
}

}  // namespace
