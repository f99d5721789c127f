// A relay send from the slip screens, with two terminals on one shop
// database (this process and a forked one with its own Temp.Mdb and JFTD
// folder) and the relay site on loopback: the read-only relay view, the
// correction screen and the batch screen send their slips as they showed
// them. A slip sent since, deleted, turned own-shop or corrected since is
// decided on as it is when the send is recorded.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <algorithm>

#include "app/core/data/database_paths.h"
#include "app/core/records/slip_records.h"
#include "app/relay/f_jftd_ansho.h"
#include "app/relay/hachu_send.h"
#include "app/relay/j_hachu_upload.h"
#include "app/relay/relay_menu.h"
#include "app/relay/relay_messages.h"
#include "app/relay/tests/relay_fixture.h"
#include "app/slip_edit/b_slip_ment.h"
#include "app/slip_edit/slip_ment.h"
#include "app/slip_edit/slip_update.h"
#include "app/slip_entry/b_slip_main.h"
#include "app/slip_entry/slip_insert_fields.h"
#include "platform/forms/control_names.h"
#include "platform/forms/control_text.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/grid.h"
#include "platform/forms/simulate.h"

namespace relay_test {
namespace {

namespace pf = platform::forms;
namespace sim = platform::forms::simulate;
using namespace orvane;

// The question about slip 3001 when another send took it after the screen
// showed it.
const std::string Sent_Since_3001 =
    "次の伝票は、画面に表示した後に送信され、JFTDの結果が記録されています。\n"
    "伝票番号: 3001（JFTD伝票番号 J-3001）\nもう一度送信すると、JFTDで二重の注文になります。\n"
    "送信済ですが宜しいですか？";

// Slips 3001 and 3003 as the send of the three stores them.
const std::string Sent_3001 = "1|J-3001|2010-01-15\n";
const std::string Sent_3003 = "1|J-3003|2010-01-15\n";

class RelaySendOfScreens : public RelayTest {
protected:
    void SetUp() override {
        RelayTest::SetUp();
        Relay_Menu_Install();
        Slip_Edit_Install();
        SetUp_Slips();
    }
    // Three unsent relay slips, 3001 to 3003.
    void SetUp_Slips() {
        for (std::int64_t dno : {3001, 3002, 3003})
            add_relay_slip(dno, "2010-01-2" + std::to_string(dno - 3000), 5250 * (dno - 3000),
                           "TDNAME = '山田花子', TDZIP = '060-0001', TDADDR = '札幌市北区1', CNNAME = '鈴木一郎', "
                           "HINSHU = 1, YOTO = 1, HINMEI = '花束', KSHOHO = 0, TOTAL = SHOKEI");
    }
    void TearDown() override {
        if (site) release_site();
        RelayTest::TearDown();
    }

    // How often the site received slip `dno`, over every request so far.
    int posts_of(const std::string& dno) const {
        int posts = 0;
        for (int n = 0; site_got(n); ++n) {
            const auto r = site_record(n);
            for (int i = 0; r.count("order." + std::to_string(i) + ".orderNum"); ++i)
                if (r.at("order." + std::to_string(i) + ".orderNum") == dno) ++posts;
        }
        return posts;
    }
    // The slip numbers of request n, in order.
    std::vector<std::string> posted_in(int n) const {
        std::vector<std::string> posted;
        const auto r = site_record(n);
        for (int i = 0; r.count("order." + std::to_string(i) + ".orderNum"); ++i)
            posted.push_back(r.at("order." + std::to_string(i) + ".orderNum"));
        return posted;
    }
    std::string slip(std::int64_t dno) {
        return data_sql("SELECT URKBN, CDNO, SSDATE FROM T_URIAGE WHERE DNO = " + std::to_string(dno) + ";");
    }

    // Slips 3001 to 3003 set up anew and sent from the batch screen as
    // request `request`, while the other terminal runs `meanwhile` once the
    // site holds the request; the message boxes the send showed.
    std::vector<pf::ShownDialog> batch_sent_while(const std::function<void()>& meanwhile, int request) {
        data_sql("DELETE FROM T_URIAGE; DELETE FROM T_URIAGES; DELETE FROM J_HACHU_MIKAKUNIN;");
        SetUp_Slips();
        const fs::path release = site_dir.path() / "release";
        fs::remove(release);
        J_Hachu_Upload* batch = batch_screen();
        if (!batch) {
            ADD_FAILURE() << "no batch screen";
            return {};
        }
        EXPECT_EQ(batch->vaSpread1->MaxRows(), 3);
        Close_Databases();
        const fs::path posted = site_dir.path() / ("record-" + std::to_string(request) + ".txt");
        const pid_t changing = other_terminal_starts([&] {
            if (!testsupport::wait_for([&] { return fs::exists(posted); })) return 1;
            meanwhile();
            testsupport::write_file(release, "");
            return 0;
        });
        pf::DialogScript script;
        Shop().at(script);
        batch->B1->click();
        settle();
        EXPECT_EQ(other_terminal_ended(changing), 0);
        EXPECT_EQ(posted_in(request), (std::vector<std::string>{"3001", "3002", "3003"}));
        std::vector<pf::ShownDialog> boxes;
        for (const pf::ShownDialog& d : script.shown())
            if (d.kind == pf::DialogKind::MessageBox) boxes.push_back(d);
        batch->unload();
        settle();
        return boxes;
    }

    J_Hachu_Upload* batch_screen() {
        J_Hachu_Upload_Show();
        settle();
        return qobject_cast<J_Hachu_Upload*>(pf::Screen::find_screen("J_Hachu_Upload"));
    }
    pf::Screen* view_of(std::int64_t dno) {
        Slip_Brows_Open(dno);
        settle();
        return pf::Screen::find_screen("B_Slip_Brows_JFTD");
    }
    // Slip `dno` opened on the correction screen, then sent by the other
    // terminal; the screen, or nothing when either failed.
    B_Slip_Ment* opened_then_sent_elsewhere(std::int64_t dno) {
        Slip_Ment_Open(dno);
        settle();
        B_Slip_Ment* screen = B_Slip_Ment::Loaded();
        const int sent = other_terminal_sends(dno);
        EXPECT_EQ(sent, static_cast<int>(Hachu_Outcome::Answered));
        return sent == static_cast<int>(Hachu_Outcome::Answered) ? screen : nullptr;
    }
    // The save options confirmed with print choice `print`.
    static void choose(QWidget& options, int print) {
        auto* choice = pf::find_control_as<QRadioButton>(&options, "In_Pr", print);
        if (!choice) {
            ADD_FAILURE() << "not the save options: "
                          << pf::control_text(pf::find_control(&options, "lblMessageCaption"));
            pf::click_control(options, "cmdButtons");
            return;
        }
        choice->click();
        pf::click_control(options, "B1");
    }
    static void press(QWidget& screen, const char* button) {
        pf::click_control(screen, button);
        settle();
    }
    // Slip `dno` corrected as the correction screen saves it (each with the
    // correction's own update): a new recipient, delivery day and amount,
    // and the kind `urkbn`.
    static void correct(std::int64_t dno, int urkbn) {
        Slip_Fields f;
        for (auto [name, text] : {std::pair{"In_TDNAME", "佐藤次郎"},
                                  {"In_TDZIP", "005-0009"},
                                  {"In_TDADDR", "札幌市南区9"},
                                  {"In_CNNAME", "鈴木一郎"},
                                  {"In_KSHOHO", "0"},
                                  {"In_HINSHU", "1"},
                                  {"In_YOTO", "1"},
                                  {"In_HINMEI", "花束"},
                                  {"In_JSU", "2"},
                                  {"In_JTANI", "1"},
                                  {"In_JTANKA", "4,200"},
                                  {"In_JTAX", "200"},
                                  {"In_JTOTAL", "4,200"},
                                  {"In_SHOKEI", "4,200"},
                                  {"In_TAX", "200"},
                                  {"In_TOTAL", "4,200"}})
            f.set(name, text);
        f.set("In_HTDATE", 0, "10");
        f.set("In_HTDATE", 1, "2");
        f.set("In_HTDATE", 2, "14");
        Slip_Save_Rec.Todoke_Mode = 2;
        Slip_Save_Rec.Tokuisaki_Mode = 2;
        Slip_Save_Rec.DNO = dno;
        Slip_Save_Rec.URKBN = urkbn;
        Slip_Update(f, {});
    }
};

// The view sends the slip it shows; when that slip has been sent since the
// view read it, the shop is asked first, from the slip as it is then.
TEST_F(RelaySendOfScreens, ASlipSentSinceTheViewShowedItGoesAgainOnlyWhenTheShopSaysSo) {
    start_site({"forever"});
    struct Case {
        const char* name;
        std::function<void(pf::Screen& view, J_Hachu_Upload& batch)> meanwhile;
        int answer;
        int posts;  // of slip 3001 in all
    };
    const Case cases[] = {
        {"the view pressed twice", [](pf::Screen& view, J_Hachu_Upload&) { press(view, "B1"); }, 2, 1},
        {"the batch screen, then the view",
         [](pf::Screen&, J_Hachu_Upload& batch) {
             batch.B1->click();
             settle();
         },
         2, 1},
        {"another terminal, then the view",
         [this](pf::Screen&, J_Hachu_Upload&) {
             EXPECT_EQ(other_terminal_sends(3001), static_cast<int>(Hachu_Outcome::Answered));
         },
         2, 1},
        {"another terminal, then the view, the shop resending",
         [this](pf::Screen&, J_Hachu_Upload&) {
             EXPECT_EQ(other_terminal_sends(3001), static_cast<int>(Hachu_Outcome::Answered));
         },
         1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data_sql("UPDATE T_URIAGE SET CDNO = NULL, KAIJI = NULL, SSDATE = NULL; DELETE FROM J_HACHU_MIKAKUNIN;");
        const int before = posts_of("3001");
        J_Hachu_Upload* batch = batch_screen();
        ASSERT_NE(batch, nullptr);
        pf::Screen* view = view_of(3001);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(pf::control_text(view->control("L_SSDATE")), "");
        Shop shop;
        shop.answer = c.answer;
        {
            pf::DialogScript script;
            shop.at(script);
            c.meanwhile(*view, *batch);
            const std::string first = slip(3001);
            ASSERT_NE(first.find("|J-3001|"), std::string::npos) << first;
            press(*view, "B1");
            if (c.answer == 2) {
                EXPECT_EQ(slip(3001), first) << "its first relay number stays";
            }
        }
        EXPECT_EQ(posts_of("3001") - before, c.posts);
        EXPECT_EQ(shop.questions, std::vector<std::string>{Sent_Since_3001})
            << "the shop is asked from the slip as it is at the press";
        view->unload();
        batch->unload();
        settle();
    }
}

// Terminal 1 corrects an unsent relay slip while terminal 2 sends it; the
// correction is saved, and its send does not post the slip a second time
// unless the shop says so.
TEST_F(RelaySendOfScreens, TheCorrectionScreenDoesNotSendASlipSentMeanwhileUnasked) {
    start_site({"forever"});
    B_Slip_Ment* screen = opened_then_sent_elsewhere(3001);
    ASSERT_NE(screen, nullptr);
    const std::string sent = slip(3001);
    EXPECT_EQ(sent, "1|J-3001|2010-01-16\n");

    pf::set_control_text(screen->control("In_TDNAME"), "山田太郎");
    Shop shop;
    {
        pf::DialogScript script;
        // The save options: send.
        script.act([](QWidget& options) { choose(options, 3); });
        shop.at(script);
        press(*screen, "B1");
    }
    EXPECT_EQ(data_sql("SELECT TDNAME FROM T_URIAGE WHERE DNO = 3001;"), "山田太郎\n") << "the correction is saved";
    EXPECT_EQ(posts_of("3001"), 1);
    EXPECT_EQ(slip(3001), sent);
    EXPECT_EQ(shop.questions, std::vector<std::string>{Sent_Since_3001});
}

// The correction screen acts on the sent state it showed: its switch
// ("送信済にする") and its delete. Another terminal's send since is neither
// switched back to unsent nor deleted unseen, and nothing of the
// correction is half saved.
TEST_F(RelaySendOfScreens, TheCorrectionScreenDoesNotActOnASendItDidNotShow) {
    start_site({"forever"});
    struct Case {
        const char* name;
        std::function<void(B_Slip_Ment&)> edit;
        const char* button;
        pf::DialogScript::Action answer;  // the save options, or the question
    };
    const Case cases[] = {
        {"the sent-state switch",
         [](B_Slip_Ment& screen) {
             auto* box = pf::find_control_as<QAbstractButton>(&screen, "In_SSchk");
             EXPECT_EQ(box->text().toStdString(), "送信済にする");
             box->setChecked(true);
             pf::set_control_text(screen.control("In_TDNAME"), "山田太郎");
         },
         "B1", [](QWidget& options) { choose(options, 2); }},
        {"the delete", [](B_Slip_Ment&) {}, "B2",
         [](QWidget& question) { pf::click_control(question, "cmdButtons(0)"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data_sql("UPDATE T_URIAGE SET CDNO = NULL, KAIJI = NULL, SSDATE = NULL;");
        B_Slip_Ment* screen = opened_then_sent_elsewhere(3001);
        ASSERT_NE(screen, nullptr);
        const std::string sent = slip(3001);
        std::string refused;
        {
            c.edit(*screen);
            pf::DialogScript script;
            script.act(c.answer);
            script.act([&refused](QWidget& balloon) {
                refused = pf::control_text(pf::find_control(&balloon, "lblMessageCaption"));
                pf::click_control(balloon, "cmdButtons");
            });
            press(*screen, c.button);
        }
        EXPECT_EQ(slip(3001), sent) << "the other terminal's send stays recorded";
        EXPECT_EQ(data_sql("SELECT TDNAME FROM T_URIAGE WHERE DNO = 3001;"), "山田花子\n");
        EXPECT_NE(refused.find("送信状態"), std::string::npos) << refused;
        EXPECT_NE(refused.find("10/01/16"), std::string::npos) << refused;
        ASSERT_NE(B_Slip_Ment::Loaded(), nullptr) << "the screen stays with the shop's correction";
        B_Slip_Ment::Loaded()->unload();
        settle();
    }
}

// The batch screen lists three slips; before its send, another terminal
// deletes one, turns one into an own-shop slip and corrects the third.
// Only the third goes, as it is now; the other two are named.
TEST_F(RelaySendOfScreens, TheBatchScreenSendsTheSlipsAsTheyAreWhenTheSendIsRecorded) {
    start_site({"forever"});
    J_Hachu_Upload* batch = batch_screen();
    ASSERT_NE(batch, nullptr);
    ASSERT_EQ(batch->vaSpread1->MaxRows(), 3);
    ASSERT_EQ(other_terminal([] {
                  Slip_Delete(3002);
                  correct(3003, 0);
                  correct(3001, 1);
                  return 0;
              }),
              0);

    pf::DialogScript script;
    Shop().at(script);
    batch->B1->click();
    settle();

    ASSERT_TRUE(site_got(0));
    EXPECT_EQ(posted_in(0), std::vector<std::string>{"3001"});
    EXPECT_FALSE(site_got(1));
    const auto r = site_record(0);
    EXPECT_EQ(r.at("order.0.receiverNameKanji"), "佐藤次郎");
    EXPECT_EQ(r.at("order.0.reportHopeDateFrom"), "2010/02/14");
    EXPECT_EQ(r.at("order.0.goodsQuantity"), "2");
    EXPECT_EQ(r.at("order.0.money"), "4000");
    EXPECT_EQ(slip(3001), "1|J-3001|2010-01-15\n");
    EXPECT_EQ(slip(3002), "");
    EXPECT_EQ(slip(3003), "0||\n");
    const auto shown = script.shown();
    std::vector<std::string> titles;
    for (const pf::ShownDialog& d : shown)
        if (d.kind == pf::DialogKind::MessageBox) titles.push_back(d.title);
    ASSERT_EQ(titles, (std::vector<std::string>{"正常終了", "送信しなかった伝票"}));
    EXPECT_NE(shown.back().text.find("削除されたか自店伝票に変更された"), std::string::npos) << shown.back().text;
    EXPECT_NE(shown.back().text.find("伝票番号: 3002、3003"), std::string::npos) << shown.back().text;
}

// Slip 3002 changed on the other terminal while the batch send of three
// slips waits for the site, which then takes all three as the request
// carried them. The site holds an order for each slip still there, so each
// is stored as sent with the site's numbers. One deleted is named with the
// site's number; one corrected in what the site receives from the slip, or
// turned own-shop, is named with the site's number, and the shop is told to
// correct or cancel that order on the site; never reported as simply sent.
// A change the site never receives, or of a master's label only (the
// purpose's name), is no correction of the slip.
TEST_F(RelaySendOfScreens, ASlipChangedWhileItsSendWaitsIsStoredAsTheOrderTheSiteHoldsAndNamed) {
    struct Case {
        const char* name;
        std::function<void()> meanwhile;  // on the other terminal
        std::vector<std::string> slips;   // URKBN|CDNO|SSDATE of 3001 to 3003 afterwards
        std::string title;
        std::vector<std::string> told;  // in the message
    };
    const Case cases[] = {
        {"deleted",
         [] { Slip_Delete(3002); },
         {Sent_3001, "", Sent_3003},
         Relay_Title_Mismatch,
         {"送信中に削除された伝票: 3002（JFTD伝票番号 J-3002）"}},
        {"corrected",
         [] { correct(3002, 1); },
         {Sent_3001, "1|J-3002|2010-01-15\n", Sent_3003},
         Relay_Title_Changed_While_Sent,
         {"修正前の内容で受け付けられています。\n伝票番号: 3002（JFTD伝票番号 J-3002）",
          "JFTDのWebで、このJFTD伝票番号の注文を修正後の内容に直すか、取り消してください。",
          "取り消さずに送信すると二重の注文になります", "送信済として記録しました"}},
        {"turned own-shop",
         [] { correct(3002, 0); },
         {Sent_3001, "0|J-3002|2010-01-15\n", Sent_3003},
         Relay_Title_Changed_While_Sent,
         {"自店伝票に変更されましたが", "伝票番号: 3002（JFTD伝票番号 J-3002）", "送信済として記録しました"}},
        {"corrected where the site does not see it",
         [] { Data_Db().execute("UPDATE T_URIAGE SET TDBIKO = '門の前' WHERE DNO = 3002"); },
         {Sent_3001, "1|J-3002|2010-01-15\n", Sent_3003},
         "正常終了",
         {"データを送信しました。"}},
        {"the purpose renamed",
         [] { Data_Db().execute("UPDATE M_YOTO SET YOTONM = '御祝' WHERE YOTO = 1"); },
         {Sent_3001, "1|J-3002|2010-01-15\n", Sent_3003},
         "正常終了",
         {"データを送信しました。"}},
    };
    start_site(std::vector<std::string>(std::size(cases), "slow"));
    int request = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<pf::ShownDialog> boxes = batch_sent_while(c.meanwhile, request++);
        EXPECT_EQ((std::vector<std::string>{slip(3001), slip(3002), slip(3003)}), c.slips);
        EXPECT_EQ(data_sql("SELECT count(*) FROM J_HACHU_MIKAKUNIN;"), "0\n") << "the outcome is known";
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, c.title);
        for (const std::string& told : c.told) EXPECT_NE(boxes[0].text.find(told), std::string::npos) << boxes[0].text;
        EXPECT_EQ(boxes[0].text.find("未送信"), std::string::npos) << boxes[0].text;
    }
}

// After a slip was corrected, or its purpose renamed, while the site took
// it, every way of sending it again asks first, naming the site's number:
// the batch screen no longer lists it, and the relay view, the correction
// screen and the entry screen (a slip added to its group) ask. Answered
// いいえ, nothing of it reaches the site again, while the fresh slip sent
// with it still goes; answered はい, it goes.
TEST_F(RelaySendOfScreens, ASlipTheSiteTookWhileItChangedIsPostedAgainOnlyWhenTheShopSaysSo) {
    struct Case {
        const char* name;
        std::function<void()> meanwhile;  // on the other terminal
    };
    const Case cases[] = {
        {"corrected", [] { correct(3002, 1); }},
        {"the purpose renamed", [] { Data_Db().execute("UPDATE M_YOTO SET YOTONM = '御祝' WHERE YOTO = 1"); }},
    };
    start_site(std::vector<std::string>(std::size(cases) * 6, "slow"));
    const std::string asked = "次の伝票はJFTDに送信済です。\n伝票番号: 3002（JFTD伝票番号 J-3002）";
    int request = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        batch_sent_while(c.meanwhile, request++);
        EXPECT_EQ(slip(3002), "1|J-3002|2010-01-15\n");
        // Each way of sending, with a fresh slip `fresh` to go with 3002 (a
        // slip of its group, or one more unsent slip for the batch screen).
        struct Way {
            const char* name;
            std::int64_t fresh;
            std::function<void(Shop&)> send;
        };
        const Way ways[] = {
            {"the batch screen", 3004,
             [this](Shop& shop) {
                 J_Hachu_Upload* batch = batch_screen();
                 ASSERT_NE(batch, nullptr);
                 EXPECT_EQ(batch->vaSpread1->MaxRows(), 1) << "3002 is not listed as unsent";
                 pf::DialogScript script;
                 shop.at(script);
                 batch->B1->click();
                 settle();
             }},
            {"the relay view", 3005,
             [this](Shop& shop) {
                 pf::Screen* view = view_of(3002);
                 ASSERT_NE(view, nullptr);
                 EXPECT_EQ(pf::control_text(view->control("L_SSDATE")), "10/01/15");
                 pf::DialogScript script;
                 shop.at(script);
                 press(*view, "B1");
                 view->unload();
             }},
            {"the correction screen", 3006,
             [](Shop& shop) {
                 Slip_Ment_Open(3002);
                 settle();
                 B_Slip_Ment* screen = B_Slip_Ment::Loaded();
                 ASSERT_NE(screen, nullptr);
                 pf::DialogScript script;
                 script.act([](QWidget& options) { choose(options, 3); });
                 shop.at(script);
                 press(*screen, "B1");
                 screen->unload();
             }},
            {"the entry screen", 0,
             [this](Shop& shop) {
                 B_Slip_Main& entry = relay_slip_typed("2");
                 pf::set_control_text(entry.control("In_UCHINO"), "3002");
                 pf::DialogScript script;
                 script.act([](QWidget& options) { pf::click_control(options, "B1"); });
                 shop.at(script);
                 press(entry, "B1");
                 entry.unload();
             }},
        };
        for (const Way& way : ways) {
            SCOPED_TRACE(way.name);
            if (way.fresh == 3004)
                add_relay_slip(3004, "2010-01-24", 5250, "TDNAME = '山田花子', HINSHU = 1, YOTO = 1, KSHOHO = 0");
            else if (way.fresh != 0)
                add_relay_slip(way.fresh, "2010-01-24", 5250,
                               "URKBN = 2, UCHINO = 3002, TDNAME = '山田花子', HINSHU = 1, YOTO = 1, KSHOHO = 0");
            const int before = posts_of("3002");
            Shop shop;  // いいえ to every question
            way.send(shop);
            EXPECT_EQ(posts_of("3002"), before) << "posted again unasked";
            EXPECT_TRUE(site_got(request)) << "the fresh slip is sent";
            const std::string fresh =
                way.fresh != 0 ? std::to_string(way.fresh) : lines_of(data_sql("SELECT MAX(DNO) FROM T_URIAGE;")).at(0);
            EXPECT_EQ(posted_in(request++), std::vector<std::string>{fresh});
            if (way.fresh == 3004) {
                EXPECT_TRUE(shop.questions.empty());
            } else {
                ASSERT_EQ(shop.questions.size(), 1u);
                EXPECT_NE(shop.questions[0].find(asked), std::string::npos) << shop.questions[0];
                EXPECT_NE(shop.questions[0].find("送信済ですが宜しいですか？"), std::string::npos);
            }
        }
        EXPECT_EQ(slip(3002), "1|J-3002|2010-01-15\n");
        // はい: the shop chose to send it again.
        Shop yes;
        yes.answer = 1;
        pf::Screen* view = view_of(3002);
        ASSERT_NE(view, nullptr);
        {
            pf::DialogScript script;
            yes.at(script);
            press(*view, "B1");
        }
        view->unload();
        const std::vector<std::string> again = posted_in(request++);
        EXPECT_NE(std::find(again.begin(), again.end(), "3002"), again.end());
        batch_screen()->unload();
        settle();
    }
}

// The screen as the shop sees it: every window on it, the question last.
void photograph(QWidget& question, const std::string& name) {
    QImage screen(question.screen()->geometry().size(), QImage::Format_RGB32);
    screen.fill(QColor(0, 96, 128));
    QPainter painter(&screen);
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window != &question)
            painter.drawImage(window->geometry().topLeft(), window->grab().toImage());
    painter.drawImage(question.geometry().topLeft(), question.grab().toImage());
    painter.end();
    const fs::path dir = fs::path(ORVANE_BIN_DIR).parent_path() / "tests" / "screenshots";
    fs::create_directories(dir);
    screen.save(QString::fromStdString((dir / (name + ".png")).string()));
}

// The ways of sending a group, each a test of its own: each sends the
// group four times, on the screens, which on a busy machine takes a while.
const char* const Group_Send_Ways[] = {"TheBatchScreen", "TheRelayView", "TheCorrectionScreen", "TheEntryScreen"};

class RelaySendOfAGroupSentBefore : public RelaySendOfScreens, public ::testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(EachWay, RelaySendOfAGroupSentBefore, ::testing::Range(0, 4),
                         [](const auto& info) { return std::string(Group_Send_Ways[info.param]); });

// A group order of many recipients, every slip of it sent (the batch
// screen's turned back to unsent, the site keeping their orders), and one
// child added since: each way of sending the group asks first, and on the
// shop's 1024 x 768 screen the question lies wholly on it with both its
// buttons, the group's slips named several to a line. Enter answers いいえ:
// the new child goes alone, none of the sent slips again. Escape stops the
// whole send: nothing goes.
TEST_P(RelaySendOfAGroupSentBefore, TheQuestionFitsTheScreenAndNeitherEnterNorEscapeSendsItAgain) {
    start_site({"forever"});
    // The group of 4001, `sent` slips with the site's numbers, and unless
    // the way enters it itself, one child not sent yet.
    const auto group_of = [this](int sent, bool turned_back, bool child) {
        data_sql("DELETE FROM T_URIAGE; DELETE FROM T_URIAGES; DELETE FROM J_HACHU_MIKAKUNIN;");
        const std::string at =
            "URKBN = 2, UCHINO = 4001, TDNAME = '山田花子', TDZIP = '060-0001', TDADDR = '札幌市北区1', "
            "CNNAME = '鈴木一郎', HINSHU = 1, YOTO = 1, HINMEI = '花束', KSHOHO = 0, TOTAL = SHOKEI";
        for (int i = 0; i < sent; ++i)
            add_relay_slip(4001 + i, "2010-01-20", 5250,
                           at + ", CDNO = 'J-" + std::to_string(4001 + i) +
                               "', KAIJI = '1', SSDATE = " + (turned_back ? "NULL" : "'2010-01-10'"));
        if (child) add_relay_slip(4001 + sent, "2010-01-24", 5250, at);
    };
    struct Way {
        const char* name;
        bool turned_back;                  // the sent slips listed unsent, as only the batch screen sends them
        pf::DialogScript::Action options;  // the save options, where the way saves first
        std::function<void()> send;
    };
    const Way ways[] = {
        {"the batch screen",
         true,
         {},
         [this] {
             J_Hachu_Upload* batch = batch_screen();
             ASSERT_NE(batch, nullptr);
             sim::mouse_click(batch->B3);  // every row ticked, those the site holds too
             settle();
             batch->B1->click();
             settle();
         }},
        {"the relay view",
         false,
         {},
         [this] {
             pf::Screen* view = view_of(4001);
             ASSERT_NE(view, nullptr);
             press(*view, "B1");
             view->unload();
         }},
        {"the correction screen", false, [](QWidget& options) { choose(options, 3); },
         [] {
             Slip_Ment_Open(4001);
             settle();
             B_Slip_Ment* screen = B_Slip_Ment::Loaded();
             ASSERT_NE(screen, nullptr);
             press(*screen, "B1");
             screen->unload();
         }},
        {"the entry screen", false, [](QWidget& options) { pf::click_control(options, "B1"); },
         [this] {
             B_Slip_Main& entry = relay_slip_typed("2");
             pf::set_control_text(entry.control("In_UCHINO"), "4001");
             press(entry, "B1");
             entry.unload();
         }},
    };
    const Way& way = ways[GetParam()];
    int request = 0;
    for (const int sent : {8, 30}) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            SCOPED_TRACE(std::string(way.name) + ", " + std::to_string(sent) + " sent, " +
                         (key == Qt::Key_Return ? "Enter" : "Escape"));
            const bool enters_child = std::string(way.name) == "the entry screen";
            group_of(sent, way.turned_back, !enters_child);
            J_Hachu_Upload* batch = batch_screen();  // the view sends only beside it
            ASSERT_NE(batch, nullptr);
            int questions = 0;
            pf::DialogScript script;
            const auto answer = [&](QWidget& dialog) {
                if (auto* card = qobject_cast<F_JFTD_Ansho*>(&dialog)) {
                    card->iAnsho->Set_Text("07");
                    pf::click_control(dialog, "B1");
                    return;
                }
                QWidget* label = pf::find_control(&dialog, "lblMessageCaption");
                if (dialog.objectName() != QStringLiteral("MSG_Dialog")) {
                    if (label) ADD_FAILURE() << pf::control_text(label);
                    if (!pf::click_button_with_text(dialog, "OK")) pf::click_control(dialog, "cmdButtons");
                    return;
                }
                ++questions;
                const std::string asked = pf::control_text(label);
                EXPECT_NE(asked.find("送信済ですが宜しいですか？"), std::string::npos) << asked;
                for (int i = 0; i < sent; ++i)
                    EXPECT_NE(asked.find(std::to_string(4001 + i) + "（JFTD伝票番号 J-"), std::string::npos)
                        << 4001 + i;
                const QRect screen = dialog.screen()->availableGeometry();
                EXPECT_EQ(screen, QRect(0, 0, 1024, 768));
                EXPECT_TRUE(screen.contains(dialog.frameGeometry())) << dialog.width() << "x" << dialog.height();
                for (const int button : {0, 1}) {
                    QWidget* b = pf::find_control(&dialog, "cmdButtons", button);
                    EXPECT_TRUE(b->isVisible());
                    EXPECT_TRUE(screen.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()))) << button;
                }
                if (key == Qt::Key_Return && std::string(way.name) == "the correction screen")
                    photograph(dialog, "sent_question_" + std::to_string(sent) + "_slips");
                EXPECT_TRUE(sim::wait_active(&dialog));
                sim::key_click(nullptr, key);
            };
            if (way.options) script.act(way.options);
            for (int i = 0; i < 5; ++i) script.act(answer);
            way.send();
            EXPECT_EQ(questions, 1);
            if (key == Qt::Key_Return) {
                ASSERT_TRUE(site_got(request)) << "the new child goes";
                EXPECT_EQ(posted_in(request++),
                          std::vector<std::string>{lines_of(data_sql("SELECT MAX(DNO) FROM T_URIAGE;")).at(0)})
                    << "alone: none of the sent slips again";
            }
            EXPECT_FALSE(site_got(request)) << "nothing more goes";
            batch->unload();
            settle();
        }
    }
}

}  // namespace
}  // namespace relay_test
