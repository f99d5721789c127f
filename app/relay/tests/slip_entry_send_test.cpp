// A relay slip saved on the sales-slip entry screen with the choice to send
// goes to the relay site at once: the real screen, the real save, the real
// peer over TLS; the stored slip read back with the sqlite3 program.
#include <gtest/gtest.h>

#include "app/relay/hachu_send.h"
#include "app/relay/relay_menu.h"
#include "app/relay/relay_messages.h"
#include "app/relay/tests/relay_fixture.h"
#include "app/slip_entry/b_slip_main.h"
#include "platform/forms/control_text.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/simulate.h"

namespace relay_test {
namespace {

namespace pf = platform::forms;
using namespace orvane;

class SlipEntrySend : public RelayTest {};

TEST_F(SlipEntrySend, ASavedRelaySlipIsSentAndReceivesTheSitesNumber) {
    start_site({"ok"});
    B_Slip_Main& slip = relay_slip_typed("1");

    pf::DialogScript script;
    // The save options offer sending for a relay slip; confirmed as offered.
    script.act([](QWidget& options) { pf::click_control(options, "B1"); });
    answer_card(script);
    script.answer(pf::MsgResult::Ok);
    pf::click_control(slip, "B1");
    settle();
    ASSERT_EQ(script.shown().size(), 3u);
    EXPECT_EQ(script.shown()[1].text, "F_JFTD_Ansho");
    EXPECT_EQ(script.shown()[2].title, "正常終了");
    EXPECT_EQ(script.unanswered(), 0u);

    const std::string dno = lines_of(data_sql("SELECT DNO FROM T_URIAGE;")).at(0);
    const auto sent = site_record(0);
    EXPECT_EQ(sent.at("orders.count"), "1");
    EXPECT_EQ(sent.at("order.0.orderNum"), dno);
    EXPECT_EQ(sent.at("order.0.receiverNameKanji"), "山田花子");
    EXPECT_EQ(sent.at("order.0.money"), "5000");
    EXPECT_EQ(lines_of(data_sql("SELECT URKBN, CDNO, SSDATE FROM T_URIAGE;")),
              std::vector<std::string>{"1|J-" + dno + "|2010-01-15"});
}

// A one-case group goes on on this terminal while another terminal sends
// the group's parent. When this screen ends the group with a send, the
// parent, which the site now holds, is sent again only when the shop, asked
// and told the site's number, says so; the new slip goes either way.
TEST_F(SlipEntrySend, AGroupsSlipSentMeanwhileOnAnotherTerminalGoesAgainOnlyWhenTheShopSaysSo) {
    start_site({"forever"});
    B_Slip_Main& slip = relay_slip_typed("2");
    const auto confirm = [](pf::DialogScript& script) {
        script.act([](QWidget& options) { pf::click_control(options, "B1"); });
    };
    {
        pf::DialogScript script;
        confirm(script);  // the group goes on, nothing sent yet
        pf::click_control(slip, "B1");
        settle();
    }
    const std::string parent = lines_of(data_sql("SELECT MAX(DNO) FROM T_URIAGE;")).at(0);
    ASSERT_EQ(other_terminal_sends(std::stoll(parent)), static_cast<int>(Hachu_Outcome::Answered));
    const std::string sent = data_sql("SELECT CDNO, SSDATE FROM T_URIAGE WHERE DNO = " + parent + ";");

    Shop shop;
    {
        pf::DialogScript script;
        confirm(script);  // the child ends the group and sends it
        shop.at(script);
        pf::click_control(slip, "B1");
        settle();
    }
    EXPECT_EQ(shop.questions,
              std::vector<std::string>{"次の伝票は、画面に表示した後に送信され、JFTDの結果が記録されています。\n"
                                       "伝票番号: " +
                                       parent + "（JFTD伝票番号 J-" + parent +
                                       "）\nもう一度送信すると、JFTDで二重の注文になります。\n"
                                       "送信済ですが宜しいですか？\n［いいえ］これらの伝票を除いて送信します。"});
    EXPECT_EQ(site_record(0).at("order.0.orderNum"), parent);
    const std::string child = lines_of(data_sql("SELECT MAX(DNO) FROM T_URIAGE;")).at(0);
    ASSERT_TRUE(site_got(1));
    EXPECT_EQ(site_record(1).at("orders.count"), "1") << "the parent posted a second time";
    EXPECT_EQ(site_record(1).at("order.0.orderNum"), child);
    EXPECT_EQ(data_sql("SELECT CDNO, SSDATE FROM T_URIAGE WHERE DNO = " + parent + ";"), sent);
}

}  // namespace
}  // namespace relay_test
