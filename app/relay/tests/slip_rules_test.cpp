// Every rule of the relay order entry check, in order: a valid entry with
// one change per case, the message, the focus and the result.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "app/relay/j_slip_rules.h"

namespace {

using namespace std::chrono;
using orvane::relay::J_Slip_Entry;
using orvane::relay::J_Slip_Lookups;
using orvane::relay::J_Slip_Outcome;
using orvane::relay::J_Slip_Rules;

// A fixed today keeps the month-back question stable: one month back from 31 May is 30 April, so
// valid_entry's from-date of 24/05/01 lies one day inside that limit and asks nothing.
const orvane::Date kToday = 2024y / May / 31;

// Builds an entry that passes every rule without asking anything, so each case below differs from
// a passing entry only in the fields it changes. Several values sit on an edge: the amount 3000 is
// the lowest allowed (2,999 fails), the fee 1899 is one under the 1900 that raises the fee
// question, the empty In_CNKANA passes, and In_Cmail passes with spaces around its 1.
J_Slip_Entry valid_entry() {
    J_Slip_Entry e;
    e.text = {{"In_TDZIP", "100-0001"},
              {"In_TDADDR", "東京都千代田区"},
              {"In_TDNAME", "青木"},
              {"In_TDKANA", "アオキ　ー"},
              {"In_TDSEX", "4"},
              {"In_TDOLD", "999"},
              {"In_CNNAME", "馬場"},
              {"In_CNKANA", ""},
              {"In_Cmail", " 1 "},
              {"In_CNSEX", "1"},
              {"In_CNOLD", "3"},
              {"In_KSHOHO", "0"},
              {"In_Hinshu(0)", "10"},
              {"In_YOTO", "1"},
              {"In_JSU", "2"},
              {"In_JTANI", "1"},
              {"In_JKIN", "3000"},
              {"In_JHAITATU", "1899"},
              {"In_Msgcd", "999"},
              {"In_Youcd", ""},
              {"In_HTDATEF", "24/05/01"},
              {"In_HTDATET", "24/05/01"},
              {"In_JURYO", "999"}};
    return e;
}

// Supplies the lookups J_Slip_Rules consults and records each question it asks, answering every
// one with answer.
struct Probe {
    // Questions in the order asked; EveryRuleInOrder expects none, and Questions expects exactly
    // one.
    std::vector<std::string> asked;
    bool answer = true;
    // Hands over five callables in the order J_Slip_Lookups takes them: whether a parent slip
    // exists, whether a code of a kind is registered, whether a unit may be used, a shop's name by
    // code (empty when unknown) and the question asker. The last one captures this, so the Probe
    // must outlive the J_Slip_Rules call, as each test's local Probe does.
    J_Slip_Lookups lookups() {
        // Only parent slip 24050001 exists, so case 1.2's 24050002 is not found.
        return {[](std::int64_t dno) { return dno == 24050001; },
                [](const char* kind, const std::string& code) {
                    // std::stol throws on text that starts with no digits, so the lone minus and
                    // letter cases can reach their numeric messages only if the rules reject them
                    // before calling this lookup.
                    const long c = std::stol(code);
                    // KSHOHO codes 0 and 1 exist; case 13.3's 5 does not.
                    if (std::string(kind) == "KSHOHO") return c == 0 || c == 1;
                    // Kind 10 is registered, 60 is registered but makes In_HinshuOther(0) required
                    // (case 14.4), and 7 is unknown (case 14.3).
                    if (std::string(kind) == "HINSHU") return c == 10 || c == 60;
                    // Any other kind, used here for the purpose, knows 1 and 60; 60 makes
                    // In_Yotonm required (case 15.4) and 9 is unknown.
                    return c == 1 || c == 60;  // YOTO
                },
                [](std::int64_t tani) { return tani == 1; },  // 2 exists without the relay flag
                [](const std::string& code) { return code == "12345678" ? std::string("花店") : std::string(); },
                [this](const std::string& q) {
                    asked.push_back(q);
                    return answer;
                }};
    }
};

// One rule case: the fields to overwrite or add on the valid entry, the Ckeitai to set, and the
// expected outcome; message and focus are empty when the entry passes.
struct Case {
    const char* name;
    std::map<std::string, std::string> change;
    // 2 makes the parent slip number In_UCHINO required and looked up; with 0, even an unknown
    // number such as 1 is not checked.
    int ckeitai;
    bool passed;
    const char* message;
    const char* focus;
};

TEST(SlipRules, EveryRuleInOrder) {
    const Case cases[] = {
        {"valid entry", {}, 0, true, "", ""},
        {"1.1 parent blank", {}, 2, false, "親伝票番号が必要です。", "In_UCHINO"},
        {"1.2 parent unknown",
         {{"In_UCHINO", "24050002"}},
         2,
         false,
         "親伝票番号に該当するﾃﾞｰﾀがありません。",
         "In_UCHINO"},
        {"1 parent found", {{"In_UCHINO", "24050001"}}, 2, true, "", ""},
        {"1 not looked up for 通常", {{"In_UCHINO", "1"}}, 0, true, "", ""},
        {"2", {{"In_TDZIP", " "}}, 0, false, "届け先の郵便番号が必要です。", "In_TDZIP"},
        {"3", {{"In_TDADDR", ""}}, 0, false, "届け先の住所が必要です。", "In_TDADDR"},
        {"4", {{"In_TDNAME", ""}}, 0, false, "届け先の氏名が必要です。", "In_TDNAME"},
        {"5 half-width kana",
         {{"In_TDKANA", "ｱｵｷ"}},
         0,
         false,
         "届け先のフリガナにはカタカナしか使用できません。",
         "In_TDKANA"},
        {"6 kind 0", {{"In_TDSEX", "0"}}, 0, false, "性別に誤りがあります。", "In_TDSEX"},
        {"6 kind 5", {{"In_TDSEX", "5"}}, 0, false, "性別に誤りがあります。", "In_TDSEX"},
        {"7 age 7", {{"In_TDOLD", "7"}}, 0, false, "年代に誤りがあります。", "In_TDOLD"},
        {"8", {{"In_CNNAME", ""}}, 0, false, "注文主の氏名が必要です。", "In_CNNAME"},
        {"9", {{"In_CNKANA", "baba"}}, 0, false, "注文主のフリガナにはカタカナしか使用できません。", "In_CNKANA"},
        {"10.1", {{"In_Cmail", " "}}, 0, false, "完了ﾒｰﾙが必要です。", "In_Cmail"},
        {"10.2", {{"In_Cmail", "0"}}, 0, false, "メールアドレスが必要です。", "In_MAIL"},
        {"10 mail given", {{"In_Cmail", "0"}, {"In_MAIL", "a@b.jp"}}, 0, true, "", ""},
        {"10.3", {{"In_Cmail", "2"}}, 0, false, "完了ﾒｰﾙに誤りがあります。", "In_Cmail"},
        {"11", {{"In_CNSEX", ""}}, 0, false, "性別に誤りがあります。", "In_CNSEX"},
        {"12", {{"In_CNOLD", "20"}}, 0, false, "年代に誤りがあります。", "In_CNOLD"},
        {"13.1", {{"In_KSHOHO", ""}}, 0, false, "回収方法が必要です。", "In_KSHOHO"},
        {"13.2 lone minus", {{"In_KSHOHO", "-"}}, 0, false, "数字で指定して下さい。", "In_KSHOHO"},
        {"13.3", {{"In_KSHOHO", "5"}}, 0, false, "このｺｰﾄﾞは登録されていません。", "In_KSHOHO"},
        {"14.1 line 0 empty", {{"In_Hinshu(0)", ""}}, 0, false, "品種が必要です。", "In_Hinshu(0)"},
        {"14.1 line 1 name only", {{"In_Hinmei(1)", "バラ"}}, 0, false, "品種が必要です。", "In_Hinshu(1)"},
        {"14.2", {{"In_Hinshu(2)", "x"}}, 0, false, "数字で指定して下さい。", "In_Hinshu(2)"},
        {"14.3", {{"In_Hinshu(0)", "7"}}, 0, false, "このｺｰﾄﾞは登録されていません。", "In_Hinshu(0)"},
        {"14.4", {{"In_Hinshu(0)", "60"}}, 0, false, "品種名が必要です。", "In_HinshuOther(0)"},
        {"14.5",
         {{"In_HinshuOther(0)", "枝物"}},
         0,
         false,
         "品種がその他以外の場合は品種名は指定できません。",
         "In_HinshuOther(0)"},
        {"15.1", {{"In_YOTO", ""}}, 0, false, "用途が必要です。", "In_YOTO"},
        {"15.2", {{"In_YOTO", "a"}}, 0, false, "数字で指定して下さい。", "In_YOTO"},
        {"15.3", {{"In_YOTO", "9"}}, 0, false, "このｺｰﾄﾞは登録されていません。", "In_YOTO"},
        {"15.4", {{"In_YOTO", "60"}}, 0, false, "用途名が必要です。", "In_Yotonm"},
        {"15 name beside another purpose", {{"In_Yotonm", "x"}}, 0, true, "", ""},
        {"17.1", {{"In_JTANI", ""}}, 0, false, "単位が必要です。", "In_JTANI"},
        {"17.2", {{"In_JTANI", "a"}}, 0, false, "数字で指定して下さい。", "In_JTANI"},
        {"17.3 no relay flag", {{"In_JTANI", "2"}}, 0, false, "この単位は使用できません。", "In_JTANI"},
        {"18", {{"In_JKIN", "2,999"}}, 0, false, "金額は３０００円以上を指定して下さい。", "In_JKIN"},
        {"20", {{"In_Msgcd", "6"}}, 0, false, "このｺｰﾄﾞは登録されていません。", "In_Msgcd"},
        {"21 unknown shop", {{"In_Youcd", "1"}}, 0, false, "この配達店は登録されていません。", "In_Youcd"},
        {"21 known shop", {{"In_Youcd", "12345678"}}, 0, true, "", ""},
        {"22.1", {{"In_HTDATEF", ""}}, 0, false, "希望日は必須です。", "In_HTDATEF"},
        {"22.2", {{"In_HTDATEF", "24/02/30"}}, 0, false, "日付がｴﾗｰです。", "In_HTDATEF"},
        {"23 to-date filled", {{"In_HTDATET", ""}}, 0, false, "", ""},
        {"24", {{"In_HTDATET", "x"}}, 0, false, "日付がｴﾗｰです。", "In_HTDATET"},
        {"26 earlier", {{"In_HTDATET", "2024/4/30"}}, 0, false, "日付の範囲が不正です。", "In_HTDATET"},
        {"27 receipt 0", {{"In_JURYO", "0"}}, 0, false, "受領票返送に誤りがあります。", "In_JURYO"},
        {"27 receipt 3", {{"In_JURYO", "3"}}, 0, false, "受領票返送に誤りがあります。", "In_JURYO"},
        {"27 receipt 2", {{"In_JURYO", "2"}}, 0, true, "", ""},
    };
    for (const Case& c : cases) {
        J_Slip_Entry e = valid_entry();
        // Overwrites a field the valid entry has, or adds one it lacks, such as In_UCHINO or
        // In_MAIL.
        for (const auto& [field, text] : c.change) e.text[field] = text;
        e.Ckeitai = c.ckeitai;
        // A fresh Probe for each case keeps asked empty from one case to the next.
        Probe probe;
        const J_Slip_Outcome got = J_Slip_Rules(e, probe.lookups(), kToday);
        EXPECT_EQ(got.passed, c.passed) << c.name;
        EXPECT_EQ(got.message, c.message) << c.name;
        EXPECT_EQ(got.focus, c.focus) << c.name;
        // No case here leaves a fee of 1900 or more together with a from-date a month back, so a
        // question here would mean a rule asked when it should not.
        EXPECT_TRUE(probe.asked.empty()) << c.name;
    }
}

// An empty, zero or negative quantity is set to 1 in the entry and the entry still passes, so
// J_Slip_Rules writes back into the entry it is given.
TEST(SlipRules, QuietAdjustments) {
    for (const char* quantity : {"", "0", "-3"}) {
        J_Slip_Entry e = valid_entry();
        e.text["In_JSU"] = quantity;
        Probe probe;
        EXPECT_TRUE(J_Slip_Rules(e, probe.lookups(), kToday).passed) << quantity;
        EXPECT_EQ(e.get("In_JSU"), "1") << quantity;
    }
    // An empty to-date takes the from-date and ends the first run; the
    // second run goes on with it.
    J_Slip_Entry e = valid_entry();
    e.text["In_HTDATET"] = "";
    Probe probe;
    // On the first run the from-date is copied into the empty to-date, and the run ends as not
    // passed.
    EXPECT_FALSE(J_Slip_Rules(e, probe.lookups(), kToday).passed);
    EXPECT_EQ(e.get("In_HTDATET"), "24/05/01");
    // A second run on the same entry passes with the filled to-date.
    EXPECT_TRUE(J_Slip_Rules(e, probe.lookups(), kToday).passed);
}

// Each question is asked once and leaves the message empty; a no answer fails with the focus on
// the field the question is about, and a yes lets the entry pass.
TEST(SlipRules, Questions) {
    const char* const kFee = "注文店負担配達料が１９００円以上ですが宜しいですか。";
    const char* const kPast = "希望日が１ヶ月以上過去ですが、このまま登録して宜しいですか";
    // The fee written as 1,900 asks too, so a grouping comma is read past; 1900 is the lowest fee
    // that asks, since valid_entry's 1899 does not.
    const struct {
        const char* name;
        std::map<std::string, std::string> change;
        bool answer;
        bool passed;
        const char* asked;
        const char* focus;
    } cases[] = {
        {"fee 1900 はい", {{"In_JHAITATU", "1900"}}, true, true, kFee, ""},
        {"fee 1900 いいえ", {{"In_JHAITATU", "1,900"}}, false, false, kFee, "In_JHAITATU"},
        // Today 31 May: one month back is 30 April.
        {"from a month back はい", {{"In_HTDATEF", "24/04/30"}, {"In_HTDATET", "24/05/01"}}, true, true, kPast, ""},
        {"from a month back いいえ",
         {{"In_HTDATEF", "24/04/30"}, {"In_HTDATET", "24/05/01"}},
         false,
         false,
         kPast,
         "In_HTDATEF"},
    };
    for (const auto& c : cases) {
        J_Slip_Entry e = valid_entry();
        for (const auto& [field, text] : c.change) e.text[field] = text;
        Probe probe;
        // Set before lookups() is called; the asker reads it through this when the question comes.
        probe.answer = c.answer;
        const J_Slip_Outcome got = J_Slip_Rules(e, probe.lookups(), kToday);
        EXPECT_EQ(got.passed, c.passed) << c.name;
        EXPECT_EQ(got.message, "") << c.name;
        EXPECT_EQ(got.focus, c.focus) << c.name;
        // Exactly one question, and it is the expected one.
        EXPECT_EQ(probe.asked, std::vector<std::string>{c.asked}) << c.name;
    }
    // One day later than a month back asks nothing.
    J_Slip_Entry e = valid_entry();
    // 24/05/01 is one day after 30 April, the month-back day from kToday, so no question is asked.
    e.text["In_HTDATEF"] = "24/05/01";
    Probe probe;
    EXPECT_TRUE(J_Slip_Rules(e, probe.lookups(), kToday).passed);
    EXPECT_TRUE(probe.asked.empty());
}

}  // namespace
