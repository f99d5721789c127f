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

#include "app/core/data/database_paths.h"
#include "app/core/program/app_path.h"
#include "platform/forms/application.h"
#include "platform/forms/dialog_script.h"
#include "platform/log/log.h"
#include "testsupport/kill_cover.h"
#include "testsupport/shop/shop_folder.h"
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

// A start killed at every kind of step it takes between finding a second
// takeover and noting the look (testsupport's cover_steps): where the
// registry does not yet hold the finding as told, the next start tells it;
// where it does, the killed start had shown it, and the next start shows
// nothing. Every run of the start looks at the same files.
TEST_F(TakenAgainTold, AStartKilledBeforeItToldTellsAtTheNextStart) {
    testsupport::make_databases(dir_.path(), {schema::DatabaseFile::Data, schema::DatabaseFile::OldData});
    Data_Mdb_Path = testsupport::database_file(dir_.path(), schema::DatabaseFile::Data).string();
    OldData_Mdb_Path = testsupport::database_file(dir_.path(), schema::DatabaseFile::OldData).string();
    // Customer 5 paid the opening balance the older installation took over
    // in July, and an earlier version's close brought it forward again in
    // November.
    testsupport::sqlite3(Data_Mdb_Path,
                         "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, InitZan, INITZANFLG, INITZANKYU) VALUES "
                         "(5, 'e', 1, 3000, '202611', 3000); INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, TOZAN) "
                         "VALUES (5, '2026-11-01', 3000, 3000);");
    testsupport::sqlite3(OldData_Mdb_Path,
                         "INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, NYUKIN, TOZAN) VALUES "
                         "(5, '2026-07-01', 3000, 0, 3000), (5, '2026-08-01', 3000, 3000, 0);");
    const auto start = [] {
        Opening_Balances_Taken_Again_Tell(Opening_Balances_Taken_Again_Look());
        Close_Databases();
    };
    // The killed start's message box answers at once, unseen.
    pf::DialogScript answering;
    for (int i = 0; i < 64; ++i) answering.answer(pf::MsgResult::Ok);
    const auto forget = [] {
        SetAppPath("", Taken_Again_Looked_Value);
        SetAppPath("", Taken_Again_Told_Value);
    };
    int told_after_kill = 0, told_before_kill = 0;
    const auto next_start = [&](testsupport::StepOutcome) {
        const bool told_before = !GetAppPath(Taken_Again_Told_Value).empty();
        pf::DialogScript script;
        script.answer(pf::MsgResult::Ok);
        start();
        if (told_before) {
            ++told_before_kill;
            EXPECT_TRUE(script.shown().empty()) << "told once";
        } else {
            ++told_after_kill;
            ASSERT_EQ(script.shown().size(), 1u) << "a finding the killed start did not tell is told now";
            EXPECT_NE(script.shown()[0].text.find("得意先 1 件の導入時残がもう一度繰り越されています"),
                      std::string::npos);
        }
        forget();
    };

    forget();  // the registry's folders there, as at any start after the first
    const testsupport::StepCover cover = testsupport::cover_steps(start);
    if (cover.outcome == testsupport::StepOutcome::Unavailable) GTEST_SKIP() << "tracing a child is not allowed here";
    ASSERT_EQ(cover.outcome, testsupport::StepOutcome::Ended);
    forget();
    ASSERT_NO_FATAL_FAILURE(testsupport::kill_at_each(cover, cover.points, start, {}, next_start));
    EXPECT_GT(told_after_kill, 0) << "some kills fell before the message";
    EXPECT_GT(told_before_kill, 0) << "some kills fell after it";
    Data_Mdb_Path.clear();
    OldData_Mdb_Path.clear();
}

}  // namespace
