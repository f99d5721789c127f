/*
 * Checks a corrected slip rule by rule, stopping at the first failure, and on its way classifies
 * the destination and the orderer against the stored slip and their masters. The stored slip is
 * read by the number in Slip_Save_Rec, and the kind there chooses between the own-shop rules
 * (goods lines) and the relay rules (one goods amount with fee and expenses). The masters are read
 * before any comparison, and each mode is stored just before the required check of its own name,
 * so later failures leave it set.
 */
#include "app/slip_edit/slip_ment_check.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "app/core/accounting/money_range.h"
#include "app/core/data/database_paths.h"
#include "app/core/data/master_lookup.h"
#include "app/core/records/slip_records.h"
#include "app/core/records/system_records.h"
#include "app/core/values/date_routines.h"
#include "app/core/values/value_routines.h"
#include "app/slip_entry/jftd_meibo_name.h"
#include "app/slip_entry/slip_check_rules.h"

namespace orvane {

namespace db = platform::db;

namespace {

using Pairs = Field_Column_Pairs;

// The first master row decides: true when every paired text matches, false otherwise; no row, a
// code the master lacks, gives none, which the callers turn into mode 3 or 4.
std::optional<bool> master_matches(std::string_view sql, std::int64_t code, const Slip_Fields& f, const Pairs& pairs) {
    for (const db::Row& row : Data_Db().query(sql, {code})) return Same_Texts(f, row, pairs);
    return std::nullopt;
}

constexpr Pairs kTodokeStored = {{"In_TDNAME", "TDNAME"},
                                 {"In_TDADDR", "TDADDR"},
                                 {"In_TDTEL1", "TDTEL1"},
                                 {"In_TDTEL2", "TDTEL2"},
                                 {"In_TDTEL3", "TDTEL3"}};
constexpr Pairs kTokuisakiStored = {{"In_CNNAME", "CNNAME"},
                                    {"In_CNADDR", "CNADDR"},
                                    {"In_CNTEL1", "CNTEL1"},
                                    {"In_CNTEL2", "CNTEL2"},
                                    {"In_CNTEL3", "CNTEL3"}};
// The customer master names its columns TS…, so the orderer needs this second set for M_TOKUISAKI.
constexpr Pairs kTokuisakiMaster = {{"In_CNNAME", "TSNAME"},
                                    {"In_CNADDR", "TSADDR"},
                                    {"In_CNTEL1", "TSTEL1"},
                                    {"In_CNTEL2", "TSTEL2"},
                                    {"In_CNTEL3", "TSTEL3"}};

// Example: stored TDCD 12, typed 12 with a changed address gives 2; typed 15 found in M_TODOKE
// with matching texts gives 1; typed 15 missing there gives 3. A null stored code gives 2 before
// the typed code is looked at.
int todoke_mode_of(const Slip_Fields& f) {
    for (const db::Row& stored : Data_Db().query("SELECT * FROM T_URIAGE WHERE DNO = ?", {Slip_Save_Rec.DNO})) {
        if (stored.is_null("TDCD")) return 2;
        const std::int64_t code = To_Long(f.text("In_TDCD"));
        if (code == stored.integer("TDCD")) return Same_Texts(f, stored, kTodokeStored) ? 1 : 2;
        // Reached only when the typed code differs from the stored one, so a blank here means the
        // code was cleared.
        if (Is_Blank(f.text("In_TDCD"))) return 0;
        const std::optional<bool> same =
            master_matches("SELECT * FROM M_TODOKE WHERE TDCD = ?", code, f, kTodokeStored);
        return !same ? 3 : *same ? 1 : 2;
    }
    return 2;
}

int tokuisaki_mode_of(const Slip_Fields& f, bool credit) {
    for (const db::Row& stored : Data_Db().query("SELECT * FROM T_URIAGE WHERE DNO = ?", {Slip_Save_Rec.DNO})) {
        // Tested before everything else: a credit slip with no customer code gives 4 even when the
        // stored slip has one.
        if (Is_Blank(f.text("In_CNCD")) && credit) return 4;
        if (stored.is_null("CNCD")) return 2;
        const std::int64_t code = To_Long(f.text("In_CNCD"));
        if (code == stored.integer("CNCD")) return Same_Texts(f, stored, kTokuisakiStored) ? 1 : 2;
        if (Is_Blank(f.text("In_CNCD"))) return 0;
        const std::optional<bool> same =
            master_matches("SELECT * FROM M_TOKUISAKI WHERE TSCD = ?", code, f, kTokuisakiMaster);
        // On a credit slip an unknown code also leaves no customer to bill.
        if (!same) return credit ? 4 : 3;
        return *same ? 1 : 2;
    }
    return 2;
}

std::optional<Slip_Check_Result> own_shop_rules(const Slip_Fields& f, const Meisai_Array& lines, int top) {
    if (Is_Blank(f.text("In_TOTAL"))) return Check_Fail("金額の無い売上は無効です。", "In_TOTAL");
    if (lines.empty() || Trim_Text(lines[0].SHNAME).empty()) {
        Slip_Check_Result r = Check_Fail("明細１行目の品名がありません。", "In_SHNAME", 0);
        if (top > 0) r.scroll_to = 0;
        return r;
    }
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (auto r = Line_Code_Rules(lines, i, top)) return r;
    // Amounts beyond the money range are never stored.
    for (std::string_view total : {"In_TOTAL", "In_SHOKEI", "In_TAX"})
        if (!Money_Of(f.text(total))) return Check_Fail(Money_Range_Message, "In_TOTAL");
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!Money_In_Range(lines[i].TANKA) || !Money_In_Range(lines[i].KIN))
            return Check_Line_Fail(Money_Range_Message, "In_TANKA", static_cast<std::int64_t>(i), top, lines);
    return std::nullopt;
}

std::optional<Slip_Check_Result> relay_rules(const Slip_Fields& f) {
    if (Is_Blank(f.text("In_TDZIP"))) return Check_Fail("届け先の郵便番号は必須です。", "In_TDZIP");
    if (Is_Blank(f.text("In_JTOTAL"))) return Check_Fail("総額の無い売上は無効です。", "In_JTOTAL");
    if (Is_Blank(f.text("In_TDADDR"))) return Check_Fail("届け先住所は必須です。", "In_TDADDR");
    if (Is_Blank(f.text("In_JTANI"))) return Check_Fail("単位は必須です。", "In_JTANI");
    if (Master_Unknown("TANI", f.text("In_JTANI"))) return Check_Fail("単位がｴﾗｰです。", "In_JTANI");
    if (Is_Blank(f.text("In_JSU"))) return Check_Fail("数量は必須です。", "In_JSU");
    if (Is_Blank(f.text("In_JTANKA"))) return Check_Fail("金額は必須です。", "In_JTANKA");
    // The goods amount is the amount with tax; 3,000 or less is a price typed without it.
    if (To_Currency(f.text("In_JTANKA")) <= 3000) return Check_Fail("金額は税込みで入力します", "In_JTANKA");
    const std::string youcd = f.text("In_Youcd");
    if (!Is_Blank(youcd) && Jftd_Meibo_Name(youcd).empty())
        return Check_Fail("この相手店は登録されていません。", "In_Youcd");
    // Amounts beyond the money range are never stored; the tax comes from
    // the total.
    static constexpr std::string_view amounts[][2] = {{"In_JTANKA", "In_JTANKA"},
                                                      {"In_JTESU", "In_JTESU"},
                                                      {"In_JSHOKEIHI", "In_JSHOKEIHI"},
                                                      {"In_JTOTAL", "In_JTOTAL"},
                                                      {"In_JTAX", "In_JTOTAL"}};
    for (const auto& [field, focus] : amounts)
        if (!Money_Of(f.text(field))) return Check_Fail(Money_Range_Message, std::string(focus));
    // Both amounts may lie in range while their sum does not; write_header stores this sum as
    // SHOKEI.
    if (!Money_In_Range(To_Currency(f.text("In_JTANKA")) + To_Currency(f.text("In_JTESU"))))
        return Check_Fail(Money_Range_Message, "In_JTANKA");
    return std::nullopt;
}

}  // namespace

Slip_Check_Result Slip_Ment_Check_Run(const Slip_Fields& f, const Meisai_Array& lines, int scroll_top) {
    // 4 is told as a missing date and every other value but 1 as a wrong one.
    const int date = Date_Check(f.text("In_HTDATE", 0), f.text("In_HTDATE", 1), f.text("In_HTDATE", 2));
    if (date == 4) return Check_Fail("配達日は必須です。", "In_HTDATE", 0);
    if (date != 1) return Check_Fail("日付がｴﾗｰです。", "In_HTDATE", 0);

    // Worked out before KSHOHO is validated, so tokuisaki_mode_of already uses it for a method
    // that fails a few rules later.
    const bool credit = To_Long(f.text("In_KSHOHO")) == 1;
    // Read before the comparisons: a change between the two counts as made
    // after the check, and the save refuses it.
    const Slip_Masters_Checked masters = Slip_Masters_Read(Data_Db(), f);
    Slip_Save_Rec.Todoke_Mode = todoke_mode_of(f);
    if (Is_Blank(f.text("In_TDNAME"))) return Check_Fail("届け先名は必須です。", "In_TDNAME");
    Slip_Save_Rec.Tokuisaki_Mode = tokuisaki_mode_of(f, credit);
    if (Is_Blank(f.text("In_CNNAME"))) return Check_Fail("注文主名は必須です。", "In_CNNAME");
    if (Is_Blank(f.text("In_KSHOHO"))) return Check_Fail("回収方法は必須です。", "In_KSHOHO");
    if (Master_Unknown("KSHOHO", f.text("In_KSHOHO"))) return Check_Fail("回収方法がｴﾗｰです。", "In_KSHOHO");
    if (credit)
        if (auto r = Credit_Rules(f)) return *r;
    if (Is_Blank(f.text("In_HINSHU"))) return Check_Fail("品種は必須です。", "In_HINSHU");
    if (Master_Unknown("HINSHU", f.text("In_HINSHU"))) return Check_Fail("品種がｴﾗｰです。", "In_HINSHU");
    if (Is_Blank(f.text("In_YOTO"))) return Check_Fail("用途は必須です。", "In_YOTO");
    if (Master_Unknown("YOTO", f.text("In_YOTO"))) return Check_Fail("用途がｴﾗｰです。", "In_YOTO");
    if (Is_Blank(f.text("In_HINMEI"))) return Check_Fail("品名は必須です。", "In_HINMEI");

    // Kind 0 is an own-shop slip; every other kind takes the relay rules.
    const std::optional<Slip_Check_Result> r =
        Slip_Save_Rec.URKBN == 0 ? own_shop_rules(f, lines, scroll_top) : relay_rules(f);
    if (r) return *r;
    // Only a passing result carries the masters read at the start, for the save to compare with.
    Slip_Check_Result passed;
    passed.masters = masters;
    return passed;
}

}  // namespace orvane
