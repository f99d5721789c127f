/*
 * Checks a relay order entry rule by rule in a fixed order and stops at the first failure,
 * returning its message and the field to focus. Small helpers return an empty Step when a rule
 * holds or a Fail when it does not, and J_Slip_Rules turns the first Fail into an outcome. A
 * lookup or question runs only when its rule is reached, so an earlier failure skips it. The entry
 * can change along the way: a quantity below 1 becomes "1", and an empty to-date takes the
 * from-date's text.
 */
#include "app/relay/j_slip_rules.h"

#include <optional>

#include "app/core/values/text_routines.h"
#include "app/core/values/value_routines.h"
#include "app/relay/j_wish_date.h"

namespace orvane::relay {

namespace {

// A failing rule's message and the control name that should get the focus.
struct Fail {
    std::string message, focus;
};

using Step = std::optional<Fail>;

// Each helper wraps the text in a Value so that the shared value routines can judge it.
bool blank(const std::string& t) { return Is_Blank(Value{t}); }
bool numeric(const std::string& t) { return Is_Numeric(Value{t}); }
std::int64_t number(const std::string& t) { return To_Long(Value{t}); }
Currency amount(const std::string& t) { return To_Currency(Value{t}); }

const char* const kNotNumber = "数字で指定して下さい。";
const char* const kNotRegistered = "このｺｰﾄﾞは登録されていません。";

// Checks in order blank, numeric, then registered under `kind`, so the registry lookup only ever
// sees numeric text.
Step master_code(const J_Slip_Entry& e, const J_Slip_Lookups& l, const std::string& field, const char* kind,
                 const char* missing) {
    const std::string t = e.get(field);
    if (blank(t)) return Fail{missing, field};
    if (!numeric(t)) return Fail{kNotNumber, field};
    if (!l.registered(kind, t)) return Fail{kNotRegistered, field};
    return std::nullopt;
}

// Checks sex (1 to 4) when sex_only is set, otherwise the age band (1 to 6, or 999; 7 fails).
// Callers call it twice, so a bad sex is reported before a bad age.
Step person(const J_Slip_Entry& e, const std::string& sex, const std::string& old, bool sex_only) {
    if (sex_only) {
        const auto s = number(e.get(sex));
        if (s < 1 || s > 4) return Fail{"性別に誤りがあります。", sex};
        return std::nullopt;
    }
    const auto a = number(e.get(old));
    if (!((a >= 1 && a <= 6) || a == 999)) return Fail{"年代に誤りがあります。", old};
    return std::nullopt;
}

Step goods_line(const J_Slip_Entry& e, const J_Slip_Lookups& l, int i) {
    const std::string n = "(" + std::to_string(i) + ")";
    const std::string kind = "In_Hinshu" + n, other = "In_HinshuOther" + n;
    if (i > 0 && blank(e.get(kind)) && blank(e.get(other)) && blank(e.get("In_Hinmei" + n)) &&
        blank(e.get("In_Sgaido" + n)))
        return std::nullopt;
    if (auto f = master_code(e, l, kind, "HINSHU", "品種が必要です。")) return f;
    // Kind code 60 requires a name in In_HinshuOther, and every other code forbids one.
    const bool other_kind = number(e.get(kind)) == 60;
    if (other_kind && blank(e.get(other))) return Fail{"品種名が必要です。", other};
    if (!other_kind && !blank(e.get(other))) return Fail{"品種がその他以外の場合は品種名は指定できません。", other};
    return std::nullopt;
}

}  // namespace

J_Slip_Outcome J_Slip_Rules(J_Slip_Entry& e, const J_Slip_Lookups& l, const Date& today) {
    // Turns a Fail into a failed outcome.
    auto fail = [](const Fail& f) { return J_Slip_Outcome{false, f.message, f.focus}; };
    auto need = [&](const std::string& field, const char* message) -> Step {
        if (blank(e.get(field))) return Fail{message, field};
        return std::nullopt;
    };
    // A blank reading passes; only a non-blank one must pass Kana_Check.
    auto kana = [&](const std::string& field, const char* message) -> Step {
        const std::string t = e.get(field);
        if (!blank(t) && !Kana_Check(t)) return Fail{message, field};
        return std::nullopt;
    };
    // 1: the parent of an addition to a one-case group.
    if (e.Ckeitai == 2) {
        // Only order form 2 needs a parent slip, and its existence is looked up only once the
        // number is present.
        if (auto f = need("In_UCHINO", "親伝票番号が必要です。")) return fail(*f);
        if (!l.relay_slip_exists(number(e.get("In_UCHINO"))))
            return fail({"親伝票番号に該当するﾃﾞｰﾀがありません。", "In_UCHINO"});
    }
    // 2 to 12: destination and orderer.
    for (const Step& s : {need("In_TDZIP", "届け先の郵便番号が必要です。"),
                          need("In_TDADDR", "届け先の住所が必要です。"), need("In_TDNAME", "届け先の氏名が必要です。")})
        if (s) return fail(*s);
    if (auto f = kana("In_TDKANA", "届け先のフリガナにはカタカナしか使用できません。")) return fail(*f);
    if (auto f = person(e, "In_TDSEX", "In_TDOLD", true)) return fail(*f);
    if (auto f = person(e, "In_TDSEX", "In_TDOLD", false)) return fail(*f);
    if (auto f = need("In_CNNAME", "注文主の氏名が必要です。")) return fail(*f);
    if (auto f = kana("In_CNKANA", "注文主のフリガナにはカタカナしか使用できません。")) return fail(*f);
    // Order of checks: empty fails, "0" without an address fails, then anything other than "0" or
    // "1" fails.
    const std::string mail = Trim_Text(e.get("In_Cmail"));
    if (mail.empty()) return fail({"完了ﾒｰﾙが必要です。", "In_Cmail"});
    if (mail == "0" && blank(e.get("In_MAIL"))) return fail({"メールアドレスが必要です。", "In_MAIL"});
    if (mail != "0" && mail != "1") return fail({"完了ﾒｰﾙに誤りがあります。", "In_Cmail"});
    if (auto f = person(e, "In_CNSEX", "In_CNOLD", true)) return fail(*f);
    if (auto f = person(e, "In_CNSEX", "In_CNOLD", false)) return fail(*f);
    // 13 to 15: collection method, goods lines, purpose.
    if (auto f = master_code(e, l, "In_KSHOHO", "KSHOHO", "回収方法が必要です。")) return fail(*f);
    for (int i = 0; i < 3; ++i)
        if (auto f = goods_line(e, l, i)) return fail(*f);
    if (auto f = master_code(e, l, "In_YOTO", "YOTO", "用途が必要です。")) return fail(*f);
    // As with goods kinds, use code 60 needs its name.
    if (number(e.get("In_YOTO")) == 60 && blank(e.get("In_Yotonm"))) return fail({"用途名が必要です。", "In_Yotonm"});
    // 16 to 21: quantity, unit, amounts, message, delivering shop.
    if (amount(e.get("In_JSU")) < 1) e.text["In_JSU"] = "1";
    // The quantity rule above never fails: any amount below 1 is rewritten to "1" in the entry.
    const std::string tani = e.get("In_JTANI");
    if (blank(tani)) return fail({"単位が必要です。", "In_JTANI"});
    if (!numeric(tani)) return fail({kNotNumber, "In_JTANI"});
    if (!l.relay_unit(number(tani))) return fail({"この単位は使用できません。", "In_JTANI"});
    // 2999 fails; 3000 passes.
    if (amount(e.get("In_JKIN")) < 3000) return fail({"金額は３０００円以上を指定して下さい。", "In_JKIN"});
    // Answering no ends the run with an empty message and the focus on the fee.
    if (amount(e.get("In_JHAITATU")) >= 1900 && !l.ask("注文店負担配達料が１９００円以上ですが宜しいですか。"))
        return {false, "", "In_JHAITATU"};
    const auto msg = number(e.get("In_Msgcd"));
    if (!((msg >= 1 && msg <= 5) || msg == 999)) return fail({kNotRegistered, "In_Msgcd"});
    const std::string shop = e.get("In_Youcd");
    // The shop code is optional; a blank one skips the lookup.
    if (!blank(shop) && l.member_name(shop).empty()) return fail({"この配達店は登録されていません。", "In_Youcd"});
    // 22 to 26: wished dates.
    const std::string from_text = e.get("In_HTDATEF");
    if (blank(from_text)) return fail({"希望日は必須です。", "In_HTDATEF"});
    const auto from = J_Date_Read(from_text);
    if (!from) return fail({"日付がｴﾗｰです。", "In_HTDATEF"});
    // The raw from-text is copied, and the run ends unpassed with no message or focus, so the
    // past-date question, the range check and the receipt rule are not reached on this run.
    if (blank(e.get("In_HTDATET"))) {
        e.text["In_HTDATET"] = from_text;
        return {false, "", ""};
    }
    const auto to = J_Date_Read(e.get("In_HTDATET"));
    if (!to) return fail({"日付がｴﾗｰです。", "In_HTDATET"});
    // Asks when the from-date is on or before the same day one month ago. For example, today 31
    // March 2024 gives 29 February 2024, so a from-date of 29 February asks.
    if (*from <= J_Month_Back(today) && !l.ask("希望日が１ヶ月以上過去ですが、このまま登録して宜しいですか"))
        return {false, "", "In_HTDATEF"};
    // Equal dates pass; only a to-date before the from-date fails.
    if (*to < *from) return fail({"日付の範囲が不正です。", "In_HTDATET"});
    // 27: receipt return.
    const auto juryo = number(e.get("In_JURYO"));
    // The only return that passes.
    if (juryo == 1 || juryo == 2 || juryo == 999) return {true, "", ""};
    return fail({"受領票返送に誤りがあります。", "In_JURYO"});
}

}  // namespace orvane::relay
