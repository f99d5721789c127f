// Two terminals on one shop database, each a process of its own with its
// own program folder (Temp.Mdb and JFTD folder) on the same DATA.mdb, and
// the relay site on loopback. While this terminal's matrix card is open,
// the other one sends a slip this terminal had already chosen and gets the
// site's answer (and may turn the slip back to unsent); whatever this
// terminal's send was (every unsent slip, a group, the batch screen), the
// slip reaches the site once, its relay number stays the other terminal's,
// and the message names it.
#include <gtest/gtest.h>

#include <QPushButton>
#include <algorithm>

#include "app/core/data/database_paths.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/values/date_routines.h"
#include "app/relay/f_jftd_ansho.h"
#include "app/relay/hachu_send.h"
#include "app/relay/j_hachu_upload.h"
#include "app/relay/jftd_hachu_upload.h"
#include "app/relay/jftd_hachu_upload_select.h"
#include "app/relay/relay_messages.h"
#include "app/relay/relay_site.h"
#include "app/relay/tests/relay_fixture.h"
#include "platform/clock/clock.h"
#include "platform/forms/grid.h"
#include "platform/forms/simulate.h"

namespace relay_test {
namespace {

namespace pf = platform::forms;
namespace sim = platform::forms::simulate;
using namespace orvane;

class TwoTerminals : public RelayTest {
protected:
    void SetUp() override {
        RelayTest::SetUp();
        add_relay_slip(3001, "2010-01-20", 1050);
        add_relay_slip(3002, "2010-01-21", 2100);
        add_relay_slip(3003, "2010-01-22", 3150);
    }

    std::vector<std::string> slips() {
        return lines_of(data_sql("SELECT DNO, CDNO, SSDATE FROM T_URIAGE ORDER BY DNO;"));
    }
};

// How this terminal's send starts.
struct Send_Case {
    const char* name;
    std::function<void()> send;
    std::vector<std::string> posted;  // the slips this terminal's request carries
};

TEST_F(TwoTerminals, ASlipSentByTheOtherTerminalWhileTheCardIsOpenIsNotPostedAgain) {
    const Send_Case cases[] = {
        {"every unsent slip",
         [] {
             ASSERT_TRUE(JFTD_Hachu_Upload_Select(0));
             JFTD_Hachu_Upload();
         },
         {"3002", "3003"}},
        {"a group",
         [] {
             ASSERT_TRUE(JFTD_Hachu_Upload_Select(3001));
             JFTD_Hachu_Upload();
         },
         {}},
        {"the batch screen",
         [this] {
             J_Hachu_Upload_Show();
             auto* screen = qobject_cast<J_Hachu_Upload*>(pf::Screen::find_screen("J_Hachu_Upload"));
             ASSERT_NE(screen, nullptr);
             settle();
             ASSERT_EQ(screen->vaSpread1->MaxRows(), 3);
             sim::mouse_click(screen->B1);
             settle();
             screen->unload();
         },
         {"3002", "3003"}},
    };
    start_site({"forever"});
    // Each case twice: the other terminal's send alone, then followed by its
    // slip turned back to unsent there (the site's number stays, and the
    // site's order).
    for (std::size_t round = 0; round < 2 * std::size(cases); ++round) {
        const Send_Case& c = cases[round % std::size(cases)];
        const bool turned_back = round >= std::size(cases);
        SCOPED_TRACE(c.name + std::string(turned_back ? ", turned back to unsent" : ""));
        int requests = 0;
        while (site_got(requests)) ++requests;
        data_sql("UPDATE T_URIAGE SET CDNO = NULL, KAIJI = NULL, SSDATE = NULL; DELETE FROM J_HACHU_MIKAKUNIN;");
        int other_outcome = -1;
        pf::DialogScript script;
        // The other terminal sends while this one's card is open.
        script.act([&](QWidget& dialog) {
            other_outcome = other_terminal([turned_back] {
                const int outcome = send_group_here(3001);
                if (turned_back) Data_Db().execute("UPDATE T_URIAGE SET SSDATE = NULL WHERE DNO = 3001");
                return outcome;
            });
            auto* card = qobject_cast<F_JFTD_Ansho*>(&dialog);
            ASSERT_NE(card, nullptr);
            card->iAnsho->Set_Text("07");
            pf::click_control(dialog, "B1");
        });
        if (!c.posted.empty()) script.answer(pf::MsgResult::Ok);
        script.answer(pf::MsgResult::Ok);
        c.send();
        EXPECT_EQ(script.steps_left(), 0u);

        EXPECT_EQ(other_outcome, static_cast<int>(Hachu_Outcome::Answered));
        ASSERT_TRUE(site_got(requests));
        EXPECT_EQ(site_record(requests).at("order.0.orderNum"), "3001");
        ++requests;
        if (!c.posted.empty()) {
            ASSERT_TRUE(site_got(requests));
            const auto r = site_record(requests);
            ++requests;
            std::vector<std::string> posted;
            for (int i = 0; r.count("order." + std::to_string(i) + ".orderNum"); ++i)
                posted.push_back(r.at("order." + std::to_string(i) + ".orderNum"));
            EXPECT_EQ(posted, c.posted);
        }
        EXPECT_FALSE(site_got(requests)) << "posted again";
        const auto shown = script.shown();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back().title, Relay_Title_Sent_Meanwhile);
        EXPECT_EQ(shown.back().text,
                  "次の伝票は、選んだ後に他の端末または画面から送信され、JFTDの結果が記録されています。\n"
                  "伝票番号: 3001\n二重の注文にならないよう、これらの伝票は送信しませんでした。");
        if (!c.posted.empty()) {
            EXPECT_EQ(shown[shown.size() - 2].title, "正常終了");
        }
        // The other terminal's answer stays on the slip.
        std::vector<std::string> expected{turned_back ? "3001|J-3001|" : "3001|J-3001|2010-01-16"};
        for (const char* dno : {"3002", "3003"}) {
            const bool went = std::find(c.posted.begin(), c.posted.end(), dno) != c.posted.end();
            expected.push_back(std::string(dno) + (went ? "|J-" + std::string(dno) + "|2010-01-15" : "||"));
        }
        EXPECT_EQ(slips(), expected);
        EXPECT_EQ(data_sql("SELECT count(*) FROM J_HACHU_MIKAKUNIN;"), "0\n");
    }
    release_site();
    EXPECT_EQ(site->wait_exit(), 0);
}

// A slip that had its result when it was chosen goes again: the shop chose
// to send it again, and the new answer replaces the old relay number.
TEST_F(TwoTerminals, ASlipSentBeforeItWasChosenGoesAgainWhenTheShopSendsIt) {
    data_sql("UPDATE T_URIAGE SET CDNO = 'J-OLD', SSDATE = '2010-01-10' WHERE DNO = 3001;");
    start_site({"ok"});
    pf::DialogScript script;
    answer_card(script);
    script.answer(pf::MsgResult::Ok);
    ASSERT_TRUE(JFTD_Hachu_Upload_Select(3001));
    JFTD_Hachu_Upload();
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[1].title, "正常終了");
    EXPECT_EQ(site_record(0).at("order.0.orderNum"), "3001");
    EXPECT_EQ(slips()[0], "3001|J-3001|2010-01-15");
}

// 3001 was sent without a known outcome. While this terminal asks the shop
// about it, the other terminal is asked too, says yes and sends it again,
// again without an answer. The yes given here was about the first send
// only: the shop is asked again, and the slip does not go unasked.
TEST_F(TwoTerminals, AnAnswerToTheResendQuestionCoversOnlyTheSendsItWasAskedAbout) {
    start_site({"unknown", "unknown", "forever"});
    ASSERT_EQ(other_terminal_sends(3001), static_cast<int>(Hachu_Outcome::Unknown));
    int other_outcome = -1;
    pf::DialogScript script;
    answer_card(script);
    script.act([&](QWidget& question) {
        other_outcome = other_terminal_sends(3001);
        pf::click_button_with_text(question, "はい");
    });
    script.answer(pf::MsgResult::No);
    ASSERT_TRUE(JFTD_Hachu_Upload_Select(3001));
    JFTD_Hachu_Upload();

    EXPECT_EQ(other_outcome, static_cast<int>(Hachu_Outcome::Unknown));
    EXPECT_TRUE(site_got(1));
    EXPECT_FALSE(site_got(2)) << "posted on an answer given before the other terminal's send";
    const auto shown = script.shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].title, Relay_Title_Resend);
    EXPECT_EQ(shown[2].title, Relay_Title_Resend) << "asked again";
    EXPECT_EQ(slips()[0], "3001||");
    EXPECT_EQ(data_sql("SELECT count(*) FROM J_HACHU_MIKAKUNIN WHERE DNO = 3001;"), "2\n");
}

// The question names a send still running on the other terminal apart
// from one that ended without an answer.
TEST_F(TwoTerminals, TheResendQuestionTellsASendStillRunningFromOneThatEndedWithoutAnAnswer) {
    start_site({"unknown", "slow"});
    ASSERT_EQ(other_terminal_sends(3002), static_cast<int>(Hachu_Outcome::Unknown));
    const pid_t running = other_terminal_starts([] { return send_group_here(3001); });
    ASSERT_TRUE(testsupport::wait_for([&] { return site_got(1); }));

    // This terminal sends both; the site, busy with the running send, would
    // not answer another until that one ends.
    pf::DialogScript script;
    answer_card(script);
    script.answer(pf::MsgResult::No);
    ASSERT_TRUE(JFTD_Hachu_Upload_Select(0));
    temp_sql("UPDATE W_JFTD_UPLOAD SET FLG = 0 WHERE ORDNO = 3003;");
    JFTD_Hachu_Upload();
    release_site();
    EXPECT_EQ(other_terminal_ended(running), static_cast<int>(Hachu_Outcome::Answered));

    const auto shown = script.shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].title, Relay_Title_Resend);
    EXPECT_NE(
        shown[1].text.find("次の伝票は、他の端末または画面から送信中で、JFTDからの結果をまだ受け取っていません。\n"
                           "伝票番号: 3001\n"),
        std::string::npos)
        << shown[1].text;
    EXPECT_NE(shown[1].text.find("次の伝票は前回の送信でJFTDから結果が返されませんでした。\n伝票番号: 3002\n"),
              std::string::npos)
        << shown[1].text;
    EXPECT_FALSE(site_got(2));
    EXPECT_EQ(site->wait_exit(), 0);
}

}  // namespace
}  // namespace relay_test
