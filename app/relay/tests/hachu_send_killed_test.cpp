// A relay send killed at every kind of step it takes (testsupport's
// cover_steps: the send, without its windows, in a forked child killed at
// a few stops of each kind of change it makes) against the relay site on
// loopback, which takes every whole request it reads. Whatever the moment,
// a slip of a request the site received ends with the site's result or
// recorded as sent without a known outcome, so that the next send asks
// before it goes again, told as a send cut off; a slip the site never
// received gets no result; and the request file holding the shop's login
// does not outlive the next start.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/core/data/database_paths.h"
#include "app/core/program/leftover_files.h"
#include "app/core/values/date_routines.h"
#include "app/relay/hachu_send.h"
#include "app/relay/hachu_unconfirmed.h"
#include "app/relay/jftd_hachu_upload_select.h"
#include "app/relay/relay_site.h"
#include "app/relay/tests/relay_fixture.h"
#include "platform/net/http.h"
#include "testsupport/kill_cover.h"
#include "testsupport/killed_at_step.h"

namespace relay_test {
namespace {

using namespace orvane;

class HachuSendKilled : public RelayTest {
protected:
    void SetUp() override {
        RelayTest::SetUp();
        add_relay_slip(1001, "2010-01-20", 5250);
        add_relay_slip(1002, "2010-01-21", 3150);
        ASSERT_TRUE(JFTD_Hachu_Upload_Select(0));
    }

    Hachu_Send_Job job() {
        Hachu_Send_Job j;
        j.request_file = jftd_folder() / "hachu.xml";
        j.login = {User_Id, Password, 11, 7};
        j.chosen = Hachu_Chosen_Slips(Temp_Db());
        j.site = Relay_Site_In_Use();
        j.today = Today();
        return j;
    }

    // The site deals with one connection after the other: once it has
    // answered this one, it is done with every connection made before.
    void wait_until_the_site_is_done() {
        const Relay_Site s = Relay_Site_In_Use();
        platform::net::HttpRequest ping;
        ping.url = "https://" + s.host + ":" + std::to_string(s.port) + "/ping";
        ping.resolve = {s.host + ":" + std::to_string(s.port) + ":" + s.address};
        ping.ca_file = s.ca_file;
        ping.timeout = testsupport::kPatience;
        EXPECT_EQ(platform::net::http_post(ping).body, "pong");
    }

    // Whether request n reached the site whole (it then takes the orders).
    bool site_took(int n) {
        const auto r = site_record(n);
        return r.count("orders.count") && r.at("orders.count") == "2";
    }
};

TEST_F(HachuSendKilled, EverySlipTheSiteTookEndsWithItsResultOrRecordedForTheQuestion) {
    start_site({"forever"});
    const Hachu_Send_Job send = job();
    const auto at_once = [](const std::function<void()>& post) { post(); };
    const auto run_send = [&] { Hachu_Send_Run(Data_Db(), send, at_once); };
    const auto open_data = [] { Data_Db(); };
    // Each run's slips, then the state undone for the next run.
    const std::string read_and_undo =
        "SELECT DNO, CDNO, (SELECT count(*) FROM J_HACHU_MIKAKUNIN m WHERE m.DNO = T_URIAGE.DNO) "
        "FROM T_URIAGE ORDER BY DNO;"
        "UPDATE T_URIAGE SET CDNO = NULL, KAIJI = NULL, SSDATE = NULL; DELETE FROM J_HACHU_MIKAKUNIN;";

    // Left alone, the send goes the whole way.
    ASSERT_EQ(Hachu_Send_Run(Data_Db(), send, at_once).outcome, Hachu_Outcome::Answered);
    EXPECT_EQ(lines_of(data_sql(read_and_undo)), (std::vector<std::string>{"1001|J-1001|0", "1002|J-1002|0"}));
    int requests = 1;

    // What a run of the send left, killed or ended, then undone.
    std::map<std::string, int> kills;
    const auto check_run = [&](testsupport::StepOutcome run) {
        ASSERT_NE(run, testsupport::StepOutcome::Failed);
        const bool ended = run == testsupport::StepOutcome::Ended;
        wait_until_the_site_is_done();
        // A send killed during its post is told as cut off, never as still
        // running; one killed after it marked its end, as ended.
        for (const std::int64_t dno : {1001, 1002}) {
            const Hachu_Record record = Hachu_Unconfirmed_Of(Data_Db(), dno);
            if (record.rows.empty()) continue;
            EXPECT_TRUE(record.state == Hachu_Record_State::Cut || record.state == Hachu_Record_State::Ended) << dno;
            ++kills[record.state == Hachu_Record_State::Cut ? "recorded, cut" : "recorded, ended"];
        }
        const bool took = site_took(requests);
        if (site_got(requests)) ++requests;
        for (const std::string& slip : lines_of(data_sql(read_and_undo))) {
            const std::string dno = slip.substr(0, 4);
            const bool answered = slip == dno + "|J-" + dno + "|0";
            const bool recorded = slip == dno + "||1";
            ASSERT_TRUE(answered || recorded || slip == dno + "||0") << slip;
            if (ended) {
                EXPECT_TRUE(answered) << slip;
            }
            if (took) {
                EXPECT_TRUE(answered || recorded) << slip << ": taken by the site, free to go again unasked";
            } else {
                EXPECT_FALSE(answered) << slip;
            }
            ++kills[std::string(took ? "taken, " : "not taken, ") + (answered   ? "answered"
                                                                     : recorded ? "recorded"
                                                                                : "free")];
        }
        // The next start's clean-up: the login does not stay on disk.
        Leftover_Files_Remove();
        EXPECT_FALSE(fs::exists(send.request_file));
        if (ended) {
            EXPECT_TRUE(took);
        }
    };

    // Traced to its end once, which gives its kinds of step; then killed at
    // a few stops of each kind (the record's journal and file written, the
    // request file made, the connection, the request sent, the request
    // file removed, the reply kept, the answer written back), not at each
    // of its four hundred stops.
    Close_Databases();
    const testsupport::StepCover cover = testsupport::cover_steps(run_send, open_data);
    if (cover.outcome == testsupport::StepOutcome::Unavailable) GTEST_SKIP() << "tracing a child is not allowed here";
    ASSERT_EQ(cover.outcome, testsupport::StepOutcome::Ended);
    check_run(cover.outcome);
    ASSERT_NO_FATAL_FAILURE(
        testsupport::kill_at_each(cover, cover.points, run_send, open_data, check_run, [] { Close_Databases(); }));
    for (const auto& [what, count] : kills) RecordProperty(what, count);
    EXPECT_GT(kills["taken, recorded"], 0) << "some kills fell after the site had the request";
    EXPECT_GT(kills["not taken, recorded"], 0);
    EXPECT_GT(kills["not taken, free"], 0);
    EXPECT_GT(kills["recorded, cut"], 0);
    release_site();
    EXPECT_EQ(site->wait_exit(), 0);
}

}  // namespace
}  // namespace relay_test
