// What the start tells of opening balances a close took over a second time:
// the shop once, in one message; the log each customer's month and amount,
// in a bounded number of lines; a later start that finds the same, one line
// and no message; one that finds none forgets, so that a later finding is
// told again.

#include "app/core/program/opening_balances_taken_again.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/dialog_script.h"
#include "platform/log/log.h"
#include "testsupport/sqlite_cli.h"
#include "testsupport/testsupport.h"

namespace {

using namespace orvane;
namespace pf = platform::forms;

class TakenAgainTold : public ::testing::Test {
protected:
    static void SetUpTestSuite() { pf::ensure_application(); }
    void SetUp() override { ASSERT_TRUE(platform::log::open(log_)); }
    void TearDown() override { platform::log::close(); }

    // What one start tells: the messages' texts, and the log lines it wrote.
    struct Told {
        std::vector<std::string> messages;
        std::vector<std::string> lines;
    };
    Told tell(const std::vector<schema::Taken_Again>& found) {
        const std::size_t before = testsupport::output_lines(testsupport::read_file(log_)).size();
        pf::DialogScript script;
        script.answer(pf::MsgResult::Ok);
        Opening_Balances_Taken_Again_Tell(Taken_Again_Found{"DATA.mdb|2026-12-01", found});
        Told told;
        for (const pf::ShownDialog& d : script.shown()) told.messages.push_back(d.text);
        const std::vector<std::string> all = testsupport::output_lines(testsupport::read_file(log_));
        told.lines.assign(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
        return told;
    }

    testsupport::TempDir dir_;
    std::filesystem::path log_ = dir_ / "Orvane.log";
    testsupport::ScopedRegistry registry_;
};

// Customer and amount as a log line names them after its month.
std::map<std::int64_t, std::string> named_in(const std::vector<std::string>& lines) {
    std::map<std::int64_t, std::string> named;
    for (const std::string& line : lines) {
        const std::size_t lead = line.find("taken over again in ");
        const std::size_t list = line.find("): ");
        if (lead == std::string::npos || list == std::string::npos) continue;
        const std::string month = line.substr(lead + 20, 6);
        std::istringstream items(line.substr(list + 3));
        for (std::string item; std::getline(items, item, ',');) {
            std::istringstream code_amount(item);
            std::int64_t code = 0, amount = 0;
            code_amount >> code >> amount;
            named[code] += month + ":" + std::to_string(amount) + " ";
        }
    }
    return named;
}

// A shop of the size the log names whole and some more: every customer
// the log can hold is named once with its month and amount, a hundred to a
// line, and the rest counted.
TEST_F(TakenAgainTold, TheShopIsToldOnceAndTheLogNamesEachCustomerWithinItsBound) {
    std::vector<schema::Taken_Again> many;
    for (std::int64_t c = 1; c <= 5120; ++c) many.push_back({c, c <= 4950 ? "202611" : "202612", 1000 + c});

    const Told first = tell(many);
    ASSERT_EQ(first.messages.size(), 1u);
    std::string text = Opening_Balances_Taken_Again_Text(many);
    std::erase(text, '\r');  // the box breaks its lines at LF
    EXPECT_EQ(first.messages[0], text);
    EXPECT_NE(first.messages[0].find("得意先 5120 件の導入時残"), std::string::npos) << first.messages[0];
    EXPECT_NE(first.messages[0].find("（得意先コード 1、2、3、4、5 ほか）"), std::string::npos) << first.messages[0];
    EXPECT_NE(first.messages[0].find("2026年11月分から合わせて 18,229,760円多く"), std::string::npos)
        << first.messages[0];
    EXPECT_NE(first.messages[0].find("月締めを取り消して 2026年10月分に戻し"), std::string::npos) << first.messages[0];
    ASSERT_EQ(first.lines.size(), 53u);
    EXPECT_NE(first.lines[0].find("the opening balances of 5120 customers were taken over a second time by an "
                                  "earlier version's close, 18229760 brought forward too much and 0 too little in all"),
              std::string::npos)
        << first.lines[0];
    const std::map<std::int64_t, std::string> named = named_in(first.lines);
    ASSERT_EQ(named.size(), 5000u);
    for (const auto& [code, what] : named) {
        ASSERT_EQ(what, (code <= 4950 ? "202611:" : "202612:") + std::to_string(1000 + code) + " ") << code;
    }
    EXPECT_NE(first.lines[52].find("and 120 more customers"), std::string::npos) << first.lines[52];

    const Told again = tell(many);
    EXPECT_TRUE(again.messages.empty());
    ASSERT_EQ(again.lines.size(), 1u);
    EXPECT_NE(again.lines[0].find("still taken over a second time (told before)"), std::string::npos);

    // Another finding is told; none forgets, and the same one is told anew.
    std::vector<schema::Taken_Again> one{{7, "202701", 500}};
    EXPECT_EQ(tell(one).messages.size(), 1u);
    const Told none = tell({});
    EXPECT_TRUE(none.messages.empty() && none.lines.empty());
    EXPECT_EQ(tell(one).messages.size(), 1u);
}

// What the message says the balance list shows: amounts brought forward
// that were owed (higher) and ones the shop owed (lower), each side on its
// own with its count where both are, never a sum of both.
TEST(TakenAgainText, TellsTheBalancesMadeHigherAndLowerApart) {
    const struct {
        std::vector<schema::Taken_Again> found;
        const char* says;
    } cases[] = {
        {{{5, "202611", 3000}, {6, "202611", 20000}}, "2026年11月分から合わせて 23,000円多くなっています。"},
        {{{5, "202611", 3000}, {6, "202611", -3000}},
         "2026年11月分から得意先 1 件で合わせて 3,000円多く、得意先 1 件で合わせて 3,000円少なくなっています。"},
        {{{5, "202610", -5000}, {6, "202611", 3000}, {7, "202611", 1000}},
         "2026年10月分から得意先 2 件で合わせて 4,000円多く、得意先 1 件で合わせて 5,000円少なくなっています。"},
        {{{5, "202611", -2000}}, "2026年11月分から合わせて 2,000円少なくなっています。"},
    };
    for (const auto& c : cases) {
        const std::string text = Opening_Balances_Taken_Again_Text(c.found);
        EXPECT_NE(text.find(std::string("残高一覧表の残高が、") + c.says), std::string::npos) << text;
        EXPECT_EQ(text.find("-"), std::string::npos) << text;
    }
}

}  // namespace
