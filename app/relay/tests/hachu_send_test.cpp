// The relay send against a real XML-RPC peer over TLS on loopback (Python's
// xmlrpc.server with a certificate made by the test): what arrives (body,
// member order and values, headers, Content-Length), and every outcome the
// site can give, each read back from the slips with the sqlite3 program.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>

#include "app/core/data/database_paths.h"
#include "app/core/data/db_upgrade.h"
#include "app/core/tests/question_answers.h"
#include "app/relay/f_jftd_ansho.h"
#include "app/relay/jftd_hachu_upload.h"
#include "app/relay/jftd_hachu_upload_select.h"
#include "app/relay/relay_messages.h"
#include "app/relay/relay_site.h"
#include "app/relay/tests/relay_fixture.h"
#include "platform/forms/dialog_script.h"
#include "platform/log/log.h"

namespace relay_test {
namespace {

namespace pf = platform::forms;
using namespace orvane;
using pf::MsgResult;

// The member names of an order, in the order they are sent.
const char* const Order_Names =
    "orderDeliveryFlg,orderShopCd,orderNum,orderControlNum,orderPersonName,acceptanceDay,tempDeliveryShopCd,"
    "receiverPostalCd,receiverTel,receiverContact,receiverAddress,receiverNameKanji,receiverNameKana,"
    "receiverMwcClassCd,receiverGenerationCd,reportHopeDateFrom,reportHopeDateTo,reportHopeTime,"
    "receiverHouseholder,orderMasterPostalCd,orderMasterAddress,orderMasterNameKanji,orderMasterNameKana,"
    "orderMasterTel,orderMasterTelContact,orderMasterMailAddress,mailRefuseFlg,orderMasterMwcClassCd,"
    "orderMasterGenerationCd,slipReturnClassCd,goodsFormCd1,goodsName1,hopeGoodsNum1,goodsKindCd1,othersKind1,"
    "goodsUseCd,concreteUse,goodsQuantity,money,unitCd,messageKindCd,message,note,orderShopDeliveryCharge,"
    "variousExpense";

class HachuSend : public RelayTest {
protected:
    void SetUp() override {
        RelayTest::SetUp();
        // Slip 1001 carries every kind of text the send must keep intact;
        // 1002 is plain; 1003 waits (unticked) while the others are sent.
        data_sql("UPDATE M_YOTO SET YOTONM = '開店祝 <\"R&D\">''s' WHERE YOTO = 3;");
        add_relay_slip(1001, "2010-01-20", 5250,
                       "TDNAME = 'Ann \"Q\" <B> & C', TDADDR = '札幌市' || char(10) || '北区1-1', "
                       "TDZIP = '060-0001', TDTEL1 = '011', TDTEL2 = '222', TDTEL3 = '3333', CNNAME = '鈴木', "
                       "CNMAIL = 'o''brien+\"x\"<y>&z@example.jp', FDBUN = 'A' || char(13, 10) || 'B', "
                       "HTTIME = '10時', HINSHU = 5, YOTO = 3, YOUCD = '12-345', BIKO = ''");
        add_relay_slip(1002, "2010-01-21", 3150);
        add_relay_slip(1003, "2010-01-22", 2100);
        ASSERT_TRUE(JFTD_Hachu_Upload_Select(0));
        temp_sql("UPDATE W_JFTD_UPLOAD SET FLG = 0 WHERE ORDNO = 1003;");
    }

    std::vector<std::string> slips() {
        return lines_of(data_sql("SELECT DNO, CDNO, KAIJI, SSDATE FROM T_URIAGE ORDER BY DNO;"));
    }
    std::vector<std::string> unsent_slips() { return {"1001|||", "1002|||", "1003|||"}; }
    std::vector<std::string> sent_slips() {
        return {"1001|J-1001|K'1001\"; DROP TABLE T_URIAGE;--|2010-01-15",
                "1002|J-1002|K'1002\"; DROP TABLE T_URIAGE;--|2010-01-15", "1003|||"};
    }
    // The slips recorded as sent without a known outcome, as DATA.mdb holds them.
    std::vector<std::string> recorded() {
        return lines_of(data_sql("SELECT DISTINCT DNO FROM J_HACHU_MIKAKUNIN ORDER BY DNO;"));
    }
    // The next send of the ticked slips asks about `held` and, answered No,
    // sends none of them: with no other slip ticked nothing goes at all.
    void next_send_asks_and_sends_nothing(const std::vector<std::int64_t>& held, int requests_so_far) {
        const auto shown = send([](pf::DialogScript& s) {
            // Enter, as a clerk answers in passing: いいえ is the default.
            s.act([](QWidget& box) { question_test::answer_by(box, question_test::Answer::Enter); });
        });
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[1].title, Relay_Title_Resend);
        EXPECT_EQ(shown[1].focused, "いいえ");
        EXPECT_EQ(shown[1].text, shown_as(ended_question(held)));
        EXPECT_FALSE(site_got(requests_so_far)) << "sent again without asking";
    }

    // The question about slips whose earlier sends ended without an answer.
    static std::string ended_question(const std::vector<std::int64_t>& slips) {
        std::vector<std::pair<std::int64_t, Hachu_Record_State>> ended;
        for (const std::int64_t dno : slips) ended.emplace_back(dno, Hachu_Record_State::Ended);
        return Relay_Message_Resend_Question(ended);
    }

    // The send with the card answered and the final message box seen.
    std::vector<pf::ShownDialog> send(const std::function<void(pf::DialogScript&)>& more = {}) {
        pf::DialogScript script;
        answer_card(script);
        if (more)
            more(script);
        else
            script.answer(MsgResult::Ok);
        JFTD_Hachu_Upload();
        EXPECT_EQ(script.steps_left(), 0u);
        return script.shown();
    }

    // The last message box's text.
    static std::string last_message(const std::vector<pf::ShownDialog>& shown) {
        return shown.empty() ? std::string() : shown.back().text;
    }
    // A message as the box shows it: its line breaks are CR LF in the
    // program and LF on the screen.
    static std::string shown_as(std::string text) {
        for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
        return text;
    }
};

TEST_F(HachuSend, TheSiteReadsTheRequestAndTheSlipsReceiveItsAnswer) {
    start_site({"ok+1003"});
    const auto shown = send();
    ASSERT_EQ(shown.size(), 2u);
    // Both slips sent got their result; the one for 1003 is named as not sent.
    EXPECT_EQ(shown[1].title, Relay_Title_Mismatch);
    EXPECT_EQ(shown[1].text, shown_as(Relay_Message_Results_Mismatch(2, {}, {}, {"1003"})));

    const auto r = site_record(0);
    ASSERT_EQ(r.count("parse_error"), 0u) << r.at("parse_error");
    EXPECT_EQ(r.at("path"), "/sys/xmlrpc/OrderSlipImport");
    EXPECT_EQ(r.at("method"), XmlRpc_Method);
    // The four headers and no others; Host goes first, as HTTP/1.1 asks.
    EXPECT_EQ(r.at("header.0"), std::string("Host:") + Site_Host);
    EXPECT_EQ(r.at("header.1"), "Accept-Encoding:");
    EXPECT_EQ(r.at("header.2"), "Content-Type:text/xml; charset=UTF-8");
    EXPECT_EQ(r.at("header.3"), "Content-Length:" + r.at("body_length"));
    EXPECT_EQ(r.count("header.4"), 0u);
    // The request file holding the password was for the owner alone.
    EXPECT_EQ(r.at("file_mode"), "600");

    EXPECT_EQ(r.at("top.names"), "softwareId,userId,password,randomNumPosition,randomNum,totalDataCount,orders");
    EXPECT_EQ(r.at("top.softwareId"), "Orvane");
    EXPECT_EQ(r.at("top.userId"), User_Id);
    EXPECT_EQ(r.at("top.password"), Password);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(r.at("top.randomNumPosition"), std::to_string(Ansho_Position_Of(cards[0])));
    EXPECT_EQ(r.at("top.randomNum"), "7");  // typed as 07
    EXPECT_EQ(r.at("top.totalDataCount"), "2");
    EXPECT_EQ(r.at("orders.count"), "2");
    EXPECT_EQ(r.at("order.0.names"), Order_Names);
    EXPECT_EQ(r.at("order.1.names"), Order_Names);

    const std::map<std::string, std::string> first{
        {"orderDeliveryFlg", "1"},
        {"orderShopCd", Member_Code},
        {"orderNum", "1001"},
        {"orderControlNum", "1001"},
        {"orderPersonName", ""},
        {"acceptanceDay", "2010/01/15"},
        {"tempDeliveryShopCd", "12345"},
        {"receiverPostalCd", "0600001"},
        {"receiverTel", "011-222-3333"},
        {"receiverAddress", "札幌市\n北区１－１"},
        {"receiverNameKanji", "Ａｎｎ　＂Ｑ＂　＜Ｂ＞　＆　Ｃ"},
        {"receiverMwcClassCd", "004"},
        {"receiverGenerationCd", "999"},
        {"reportHopeDateFrom", "2010/01/20"},
        {"reportHopeDateTo", "2010/01/20"},
        {"reportHopeTime", "１０時"},
        {"orderMasterNameKanji", "鈴木"},
        {"orderMasterMailAddress", "o'brien+\"x\"<y>&z@example.jp"},
        {"mailRefuseFlg", "1"},
        {"slipReturnClassCd", "999"},
        {"goodsFormCd1", "001"},
        {"goodsKindCd1", "005"},
        {"goodsUseCd", "03"},
        {"concreteUse", "開店祝 <\"R&D\">'s"},
        {"goodsQuantity", "1"},
        {"money", "5000"},  // 5,250 with 5 percent inside
        {"unitCd", "001"},
        {"messageKindCd", "999"},
        {"message", "Ａ｜Ｂ"},
        {"note", ""},
        {"orderShopDeliveryCharge", "0"},
        {"variousExpense", "0"},
    };
    for (const auto& [name, value] : first) {
        EXPECT_EQ(r.at("order.0." + name), value) << name;
        EXPECT_EQ(r.at("order.0." + name + ".type"), "str") << name;
    }
    EXPECT_EQ(r.at("order.1.orderNum"), "1002");
    EXPECT_EQ(r.at("order.1.money"), "3000");

    // The slips sent got the site's numbers and keys, stored as received;
    // the result for 1003, which was not sent, changed nothing.
    EXPECT_EQ(slips(), (std::vector<std::string>{
                           "1001|J-1001|K'1001\"; DROP TABLE T_URIAGE;--|2010-01-15",
                           "1002|J-1002|K'1002\"; DROP TABLE T_URIAGE;--|2010-01-15",
                           "1003|||",
                       }));
    // The request is gone, the answer is kept.
    EXPECT_FALSE(fs::exists(jftd_folder() / "hachu.xml"));
    const std::string response = testsupport::read_file(jftd_folder() / "hachu-response.xml");
    EXPECT_NE(response.find("<methodResponse>"), std::string::npos);
    EXPECT_NE(response.find("J-1002"), std::string::npos);
    EXPECT_EQ(site->wait_exit(), 0);
}

TEST_F(HachuSend, TheBodyIsTheRequestFileAsIndependentReadersSeeIt) {
    start_site({"ok"});
    send();
    const fs::path body = site_body(0);
    const std::string bytes = testsupport::read_file(body);
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(bytes.find('\r'), std::string::npos);
    EXPECT_EQ(bytes.back(), '\n');
    EXPECT_EQ(testsupport::run({"xmllint", "--noout", body.string()}).exit_code, 0);
    const auto read = testsupport::run_python(
        "import sys, xmlrpc.client\n"
        "params, method = xmlrpc.client.loads(open(sys.argv[1], 'rb').read())\n"
        "top = params[0]\n"
        "print(method, len(params), top['totalDataCount'], len(top['orders']), len(top['orders'][0]))\n",
        {body.string()});
    EXPECT_EQ(read.out, std::string(XmlRpc_Method) + " 1 2 2 45\n");
}

// The send's questions answered as a clerk answers them: the one before
// sending again slips of unknown outcome opens on いいえ, and neither it nor
// the one after an authentication error sends anything when closed (each
// box waits for an answer, here いいえ).
TEST_F(HachuSend, ClosingTheSendsQuestionsSendsNothingAndTheResendOpensOnNo) {
    start_site({"unknown", "auth", "auth"});
    send();
    ASSERT_EQ(recorded(), (std::vector<std::string>{"1001", "1002"}));
    const auto held = [this] {
        std::string state;
        for (const std::string& slip : slips()) state += slip + "\n";
        for (const std::string& slip : recorded()) state += slip + " recorded\n";
        return state;
    };
    const auto card = [this](pf::DialogScript& s) { answer_card(s); };
    using question_test::Question;
    question_test::expect_every_question_stops({Question{"中継送信 (unknown outcome)", Relay_Title_Resend, true, card,
                                                         [] { JFTD_Hachu_Upload(); }, held, true}});
    EXPECT_FALSE(site_got(1)) << "nothing sent again";

    data_sql("DELETE FROM J_HACHU_MIKAKUNIN;");
    question_test::expect_every_question_stops(
        {Question{"中継送信 (authentication)", "認証エラー", false, card, [] { JFTD_Hachu_Upload(); }, held, true}});
    EXPECT_TRUE(site_got(2));
    EXPECT_FALSE(site_got(3)) << "each refused once, never sent again unasked";
}

TEST_F(HachuSend, AnAuthenticationErrorSendsAgainWithANewCardWhenAskedTo) {
    start_site({"auth", "auth", "ok"});
    const auto shown = send([this](pf::DialogScript& s) {
        s.answer(MsgResult::Yes);
        answer_card(s);
        s.answer(MsgResult::Yes);
        answer_card(s);
        s.answer(MsgResult::Ok);
    });
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[1].title, "認証エラー");
    EXPECT_EQ(shown[1].text, shown_as(Relay_Message_Auth));
    EXPECT_EQ(shown[5].text, shown_as(Relay_Message_Sent));
    // Each attempt sent the position of the card shown for it.
    ASSERT_EQ(cards.size(), 3u);
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(site_record(n).at("top.randomNumPosition"), std::to_string(Ansho_Position_Of(cards[n]))) << n;
    EXPECT_EQ(slips()[0], "1001|J-1001|K'1001\"; DROP TABLE T_URIAGE;--|2010-01-15");
}

TEST_F(HachuSend, AnAuthenticationErrorAnsweredNoOrACardClosedSendsNothingMore) {
    start_site({"auth"});
    send([](pf::DialogScript& s) { s.answer(MsgResult::No); });
    EXPECT_EQ(slips(), unsent_slips());
    EXPECT_EQ(recorded(), std::vector<std::string>{});
    EXPECT_TRUE(site_got(0));

    // A card closed without an answer sends nothing at all.
    pf::DialogScript script;
    script.act([](QWidget& card) { card.close(); });
    JFTD_Hachu_Upload();
    EXPECT_EQ(Ansho_Ok, 0);
    EXPECT_EQ(script.shown().size(), 1u);
    EXPECT_FALSE(site_got(1));
}

// What each reply of the site leaves: a refusal the site states leaves the
// slips unsent and free to go again; a reply from which the program cannot
// tell whether the site took the orders names the slips, asks the shop to
// look on the site, and keeps them recorded in DATA.mdb, so that the next
// send asks before it sends them again (answered No, it sends nothing).
struct Outcome_Case {
    const char* reply;
    std::string message;
    bool stored;    // the slips received the site's results
    bool recorded;  // the slips are recorded as sent without a known outcome
};

TEST_F(HachuSend, EveryReplyOfTheSiteEndsWithTheSlipsAnsweredRefusedOrRecordedForTheQuestion) {
    const std::vector<std::int64_t> both{1001, 1002};
    using platform::net::NetFailure;
    const Outcome_Case cases[] = {
        {"ng", Relay_Message_Ng, false, false},
        {"fault", Relay_Message_Fault("userId is not registered (4)"), false, false},
        {"unknown", Relay_Message_Unknown(Relay_Unknown_Reply("Pending"), both, true), false, true},
        {"noresults", Relay_Message_Unknown(Relay_Unknown_No_Orders, both, true), false, true},
        {"status500", Relay_Message_Unknown(Relay_Unknown_Http(500), both, true), false, true},
        {"empty", Relay_Message_Unknown(Relay_Unknown_Reply(""), both, true), false, true},
        {"malformed", Relay_Message_Unknown(Relay_Unknown_Reply(""), both, true), false, true},
        {"nostruct", Relay_Message_Unknown(Relay_Unknown_Reply(""), both, true), false, true},
        {"close", Relay_Message_Unknown(Relay_Unknown_Network(NetFailure::Transfer), both, false), false, true},
        // The status alone says nothing: the results of an HTTP 500 are stored.
        {"status500ok", Relay_Message_Sent, true, false},
    };
    std::vector<std::string> replies;
    for (const Outcome_Case& c : cases) replies.push_back(c.reply);
    start_site(replies);
    int requests = 0;
    for (const Outcome_Case& c : cases) {
        SCOPED_TRACE(c.reply);
        data_sql("DELETE FROM J_HACHU_MIKAKUNIN;");
        const auto shown = send();
        ASSERT_TRUE(site_got(requests++));
        EXPECT_EQ(last_message(shown), shown_as(c.message));
        EXPECT_EQ(shown.back().title, c.stored ? "正常終了" : "エラー");
        EXPECT_EQ(slips(), c.stored ? sent_slips() : unsent_slips());
        EXPECT_EQ(recorded(), c.recorded ? (std::vector<std::string>{"1001", "1002"}) : std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(jftd_folder() / "hachu.xml"));
        if (c.recorded) next_send_asks_and_sends_nothing(both, requests);
    }
    EXPECT_EQ(site->wait_exit(), 0);
}

// A reply whose element holds 200,000 attributes is refused before it is
// parsed (libxml2 compares each with all before it), and the log says why:
// the site may have taken the orders, so the slips stay recorded.
TEST_F(HachuSend, AReplyOfTooManyAttributesIsRefusedUnreadAndLogged) {
    const fs::path log = pf / "Orvane.log";
    ASSERT_TRUE(platform::log::open(log));
    start_site({"attributes"});
    const auto shown = send();
    platform::log::close();
    EXPECT_EQ(last_message(shown), shown_as(Relay_Message_Unknown(Relay_Unknown_Reply(""), {1001, 1002}, true)));
    EXPECT_EQ(recorded(), (std::vector<std::string>{"1001", "1002"}));
    const std::string logged = testsupport::read_file(log);
    EXPECT_NE(logged.find("no XML document: an element holds more than 256 attributes and namespace declarations"),
              std::string::npos)
        << logged;
    EXPECT_EQ(site->wait_exit(), 0);
}

// A reply too large to take and a site that does not answer in time: the
// request reached the site, which may have taken it.
TEST_F(HachuSend, AReplyTooLargeOrTooLateLeavesTheSlipsRecordedForTheQuestion) {
    const std::vector<std::int64_t> both{1001, 1002};
    using platform::net::NetFailure;
    start_site({"ok", "slow"});
    Relay_Site s = Relay_Site_In_Use();
    s.max_reply_bytes = 64;
    Set_Relay_Site(s);
    auto shown = send();
    EXPECT_EQ(last_message(shown),
              shown_as(Relay_Message_Unknown(Relay_Unknown_Network(NetFailure::Too_Large), both, false)));
    EXPECT_EQ(slips(), unsent_slips());
    EXPECT_EQ(recorded(), (std::vector<std::string>{"1001", "1002"}));
    next_send_asks_and_sends_nothing(both, 1);

    // The site answers only after the release below, so the time-out comes
    // first on any machine.
    data_sql("DELETE FROM J_HACHU_MIKAKUNIN;");
    s.max_reply_bytes = 1 << 20;
    s.timeout = std::chrono::milliseconds(500);
    Set_Relay_Site(s);
    shown = send();
    release_site();
    EXPECT_EQ(last_message(shown),
              shown_as(Relay_Message_Unknown(Relay_Unknown_Network(NetFailure::Timeout), both, false)));
    EXPECT_EQ(slips(), unsent_slips());
    EXPECT_EQ(recorded(), (std::vector<std::string>{"1001", "1002"}));
    next_send_asks_and_sends_nothing(both, 2);
}

TEST_F(HachuSend, ASiteThatCannotBeReachedGetsNothingAndTheSlipsStayFreeToSend) {
    start_site({});
    ASSERT_EQ(site->wait_exit(), 0);  // its port is closed now
    const auto shown = send();
    EXPECT_EQ(last_message(shown), shown_as(Relay_Message_Network(platform::net::NetFailure::Connect)));
    EXPECT_EQ(slips(), unsent_slips());
    EXPECT_EQ(recorded(), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(jftd_folder() / "hachu.xml"));
}

TEST_F(HachuSend, ASiteWhoseCertificateIsNotTrustedGetsNothing) {
    start_site({"ok"});
    Relay_Site s = Relay_Site_In_Use();
    s.ca_file = testsupport::make_self_signed_certificate(site_dir.path(), Site_Host, "stranger").certificate.string();
    Set_Relay_Site(s);
    const auto shown = send();
    EXPECT_EQ(last_message(shown), shown_as(Relay_Message_Network(platform::net::NetFailure::Tls)));
    EXPECT_EQ(slips(), unsent_slips());
    EXPECT_EQ(recorded(), std::vector<std::string>{});
    EXPECT_FALSE(site_got(0));
    EXPECT_FALSE(fs::exists(jftd_folder() / "hachu.xml"));
}

TEST_F(HachuSend, NoTickedRowSendsNothingAfterTheCard) {
    start_site({"ok"});
    temp_sql("UPDATE W_JFTD_UPLOAD SET FLG = 0;");
    pf::DialogScript script;
    answer_card(script);
    JFTD_Hachu_Upload();
    EXPECT_EQ(script.shown().size(), 1u);
    EXPECT_FALSE(site_got(0));
}

// The site said "OK" but its results do not match the orders one to one.
struct Mismatch_Case {
    const char* reply;
    std::vector<std::string> slips;  // DNO|CDNO|SSDATE afterwards
    int written;
    std::vector<std::int64_t> missing;
    std::vector<std::int64_t> repeated;
    std::vector<std::string> foreign;
    std::vector<std::string> recorded;  // the slips recorded afterwards
};

TEST_F(HachuSend, AnOkWithoutAResultForEveryOrderNamesTheSlipsAndKeepsThemForTheNextSend) {
    const fs::path log = pf / "Orvane.log";
    ASSERT_TRUE(platform::log::open(log));
    const std::string sent = "2010-01-15";
    const Mismatch_Case cases[] = {
        {"ok-1002", {"1001|J-1001|" + sent, "1002||", "1003||"}, 1, {1002}, {}, {}, {"1002"}},
        {"ok-1002+9999", {"1001|J-1001|" + sent, "1002||", "1003||"}, 1, {1002}, {}, {"9999"}, {"1002"}},
        {"ok+1001", {"1001|J-1001|" + sent, "1002|J-1002|" + sent, "1003||"}, 2, {}, {1001}, {}, {}},
        {"ok-1001-1002+1003", {"1001||", "1002||", "1003||"}, 0, {1001, 1002}, {}, {"1003"}, {"1001", "1002"}},
    };
    std::vector<std::string> replies;
    for (const Mismatch_Case& c : cases) replies.push_back(c.reply);
    start_site(replies);
    for (const Mismatch_Case& c : cases) {
        SCOPED_TRACE(c.reply);
        data_sql("UPDATE T_URIAGE SET CDNO = NULL, KAIJI = NULL, SSDATE = NULL; DELETE FROM J_HACHU_MIKAKUNIN;");
        const auto shown = send();
        EXPECT_EQ(shown.back().title, Relay_Title_Mismatch);
        EXPECT_EQ(last_message(shown),
                  shown_as(Relay_Message_Results_Mismatch(c.written, c.missing, c.repeated, c.foreign)));
        EXPECT_EQ(lines_of(data_sql("SELECT DNO, CDNO, SSDATE FROM T_URIAGE ORDER BY DNO;")), c.slips);
        EXPECT_EQ(recorded(), c.recorded);
        const std::string logged = testsupport::read_file(log);
        for (const std::int64_t dno : c.missing)
            EXPECT_NE(logged.find("slip " + std::to_string(dno) + " was sent but the reply holds no result"),
                      std::string::npos)
                << dno;
    }
    platform::log::close();
    // The texts name the slips the way the shop reads them.
    EXPECT_NE(
        Relay_Message_Results_Mismatch(0, {1001, 1002}, {}, {"9999"}).find("結果が返されなかった伝票: 1001、1002"),
        std::string::npos);
    EXPECT_EQ(site->wait_exit(), 0);
}

TEST_F(HachuSend, ASlipWithoutAResultGoesAgainOnlyWhenTheUserSaysSo) {
    start_site({"ok-1002", "ok", "ng", "ok"});
    send();
    ASSERT_EQ(slips()[1], "1002|||");

    // Every unsent slip again: 1002 is asked about and left out.
    ASSERT_TRUE(JFTD_Hachu_Upload_Select(0));
    auto shown = send([](pf::DialogScript& s) {
        s.answer(MsgResult::No);
        s.answer(MsgResult::Ok);
    });
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].title, Relay_Title_Resend);
    EXPECT_EQ(shown[1].text, shown_as(ended_question({1002})));
    EXPECT_EQ(shown[2].text, shown_as(Relay_Message_Sent));
    EXPECT_EQ(site_record(1).at("orders.count"), "1");
    EXPECT_EQ(site_record(1).at("order.0.orderNum"), "1003");
    EXPECT_EQ(slips()[1], "1002|||");
    EXPECT_EQ(recorded(), std::vector<std::string>{"1002"});

    // Sent again and refused: the refusal answers this send, not the one
    // before, which the site may still have taken.
    ASSERT_TRUE(JFTD_Hachu_Upload_Select(0));
    shown = send([](pf::DialogScript& s) {
        s.answer(MsgResult::Yes);
        s.answer(MsgResult::Ok);
    });
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2].text, Relay_Message_Ng);
    EXPECT_EQ(recorded(), std::vector<std::string>{"1002"});

    // Checked on the site and sent again: its result ends the question.
    shown = send([](pf::DialogScript& s) {
        s.answer(MsgResult::Yes);
        s.answer(MsgResult::Ok);
    });
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].text, shown_as(ended_question({1002})));
    EXPECT_EQ(site_record(3).at("order.0.orderNum"), "1002");
    EXPECT_EQ(slips()[1], "1002|J-1002|K'1002\"; DROP TABLE T_URIAGE;--|2010-01-15");
    EXPECT_EQ(recorded(), std::vector<std::string>{});
    EXPECT_EQ(site->wait_exit(), 0);
}

// The record lies with the slips: a second program folder on the same
// database folder (another terminal) asks about the slips the first one
// sent without a result, where a list of each program folder's own kept
// it from knowing.
TEST_F(HachuSend, AnotherTerminalOnTheSameDatabaseAsksAboutTheSameSlips) {
    start_site({"ok-1002", "ok"});
    send();
    ASSERT_EQ(slips()[1], "1002|||");

    testsupport::TempDir second{"second-terminal"};
    Close_Databases();
    const std::string first_jftd = Jftd_Folder;
    Jftd_Folder = (second / "JFTD").string();
    fs::create_directories(Jftd_Folder);
    ASSERT_TRUE(JFTD_Hachu_Upload_Select(0));
    const auto shown = send([](pf::DialogScript& s) {
        s.answer(MsgResult::No);
        s.answer(MsgResult::Ok);
    });
    Jftd_Folder = first_jftd;
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].text, shown_as(ended_question({1002})));
    EXPECT_EQ(site_record(1).at("orders.count"), "1");
    EXPECT_EQ(site_record(1).at("order.0.orderNum"), "1003");
    EXPECT_EQ(slips()[1], "1002|||");
}

// A list an earlier version kept in the program folder is carried into
// DATA.mdb at the next start; a slip that has had its result since is not.
TEST_F(HachuSend, TheListOfAnEarlierVersionIsCarriedIntoTheDatabaseAtStart) {
    fs::create_directories(jftd_folder());
    const fs::path list = jftd_folder() / "hachu-unconfirmed.txt";
    testsupport::write_file(list, "1001\r\n1002\nnot a number\n1003\n");
    data_sql("UPDATE T_URIAGE SET CDNO = 'J-1003', SSDATE = '2010-01-14' WHERE DNO = 1003;");
    DB_Upgrade();
    EXPECT_FALSE(fs::exists(list));
    EXPECT_EQ(recorded(), (std::vector<std::string>{"1001", "1002"}));
    DB_Upgrade();
    EXPECT_EQ(recorded(), (std::vector<std::string>{"1001", "1002"}));

    start_site({"ok"});
    const auto shown = send([](pf::DialogScript& s) { s.answer(MsgResult::No); });
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text, shown_as(ended_question({1001, 1002})));
    EXPECT_FALSE(site_got(0));
    EXPECT_EQ(lines_of(data_sql("SELECT DNO, SSDATE FROM T_URIAGE ORDER BY DNO;")),
              (std::vector<std::string>{"1001|", "1002|", "1003|2010-01-14"}));
}

// The earlier version wrote its new list to a ".part" and renamed it; a
// program ended in between left the newest list only there, perhaps with
// its last line cut off.
struct Old_Lists_Case {
    const char* name;
    std::optional<std::string> list;  // hachu-unconfirmed.txt
    std::string part;                 // hachu-unconfirmed.txt.part
    std::vector<std::string> recorded;
    std::vector<std::string> logged;
};

TEST_F(HachuSend, TheNewerListLeftInTheUnfinishedCopyIsCarriedToo) {
    const fs::path log = pf / "Orvane.log";
    const fs::path list = jftd_folder() / "hachu-unconfirmed.txt";
    const fs::path part = jftd_folder() / "hachu-unconfirmed.txt.part";
    const Old_Lists_Case cases[] = {
        {"only the copy", std::nullopt, "1001\n1002\n", {"1001", "1002"}, {part.string() + ": 1001 1002"}},
        {"both, the last line cut off",
         "1001\n",
         "1001\n1002\n100",
         {"1001", "1002"},
         {list.string() + ": 1001", part.string() + ": 1002", "cut off is passed over: \"100\""}},
    };
    fs::create_directories(jftd_folder());
    for (const Old_Lists_Case& c : cases) {
        SCOPED_TRACE(c.name);
        data_sql("DELETE FROM J_HACHU_MIKAKUNIN;");
        if (c.list) testsupport::write_file(list, *c.list);
        testsupport::write_file(part, c.part);
        ASSERT_TRUE(platform::log::open(log));
        DB_Upgrade();
        platform::log::close();
        EXPECT_FALSE(fs::exists(list));
        EXPECT_FALSE(fs::exists(part));
        EXPECT_EQ(recorded(), c.recorded);
        const std::string logged = testsupport::read_file(log);
        for (const std::string& line : c.logged) EXPECT_NE(logged.find(line), std::string::npos) << line;
        fs::remove(log);
    }
}

TEST_F(HachuSend, ResultsThatCannotBeStoredLeaveEverySlipSentForTheQuestion) {
    // The site takes both slips, but the slips refuse the write.
    data_sql("CREATE TRIGGER held BEFORE UPDATE ON T_URIAGE BEGIN SELECT RAISE(ABORT, 'held'); END;");
    start_site({"ok"});
    const auto shown = send();
    EXPECT_EQ(last_message(shown), shown_as(Relay_Message_Not_Stored));
    EXPECT_EQ(slips(), unsent_slips());
    EXPECT_EQ(recorded(), (std::vector<std::string>{"1001", "1002"}));
}

}  // namespace
}  // namespace relay_test
