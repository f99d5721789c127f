#pragma once
// Another terminal saving slips without a pause, for tests of what is taken
// from DATA.mdb while the shop works: a forked process with a connection of
// its own (its in-use mark held all along, as a running program holds it)
// saves one slip after the other, each in one immediate transaction: the
// next slip number, the slip, its two goods lines. It goes on until it is
// stopped; a save that fails (a lock waited for in vain included) ends it
// with the reason written down. And a DATA.mdb of a busy shop's size for it
// to work on, made in one transaction by the sqlite3 program.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/core/accounting/numbering.h"
#include "app/core/tests/forked_clerk.h"
#include "platform/db/database.h"
#include "testsupport/sqlite_cli.h"
#include "testsupport/testsupport.h"

namespace program_fixture {

// How many slips the sqlite3 program puts in, numbered from 1000001 on:
// far from the numbers the clerk's month gives and those tests write.
inline constexpr std::int64_t Old_Slips = 62000;

// The name on every slip the clerk saves.
inline constexpr const char* Clerk_Slip_Name = "佐藤 一郎 様";

// Fills DATA.mdb with Old_Slips slips of the year before, two goods lines
// each, realistic names and addresses: some 50 MB.
inline void Fill_With_Old_Slips(const std::filesystem::path& data_mdb) {
    const std::string script =
        "BEGIN;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(Old_Slips) +
        ")"
        " INSERT INTO T_URIAGE (DNO, NEN, URKBN, TDCD, TDNAME, TDKANA, TDZIP, TDADDR, TDTEL1, CNCD, CNNAME, CNKANA,"
        "  CNZIP, CNADDR, CNTEL1, KSHOHO, HINMEI, SHOKEI, TAX, TOTAL, JCDATE, HTDATE, HTTIME, BIKO, TOKI1, TOKI2,"
        "  UCHINO, SORT1)"
        " SELECT 1000000 + i, 2009, 1, i % 5000, printf('鈴木 花子%d 様', i % 5000), 'ｽｽﾞｷ ﾊﾅｺ', printf('%03d-%04d', i % 1000, i),"
        "  printf('東京都千代田区丸の内%d丁目%d番%d号 フラワービル%d階', i % 9 + 1, i % 30 + 1, i % 20 + 1, i % 12 + 1),"
        "  printf('03-%04d-%04d', i % 10000, i * 7 % 10000), i % 3000, printf('山田 太郎%d', i % 3000), 'ﾔﾏﾀﾞ ﾀﾛｳ',"
        "  printf('%03d-%04d', i * 3 % 1000, i), printf('大阪府大阪市北区梅田%d丁目%d番 梅田ハイツ%d号', i % 5 + 1,"
        "  i % 40 + 1, i % 900 + 100), printf('06-%04d-%04d', i * 3 % 10000, i % 10000), i % 4,"
        "  printf('アレンジメント（%s系） お祝い', substr('赤白黄桃紫', i % 5 + 1, 1)), 5000 + i % 50 * 100, 400,"
        "  5400 + i % 50 * 100, printf('2009-%02d-%02d', i % 12 + 1, i % 28 + 1),"
        "  printf('2009-%02d-%02d', i % 12 + 1, i % 28 + 1), '午前中', printf('ご注文ありがとうございます。（%d）', i),"
        "  'お誕生日おめでとうございます', '心ばかりのお祝いです', i, i FROM n;"
        "INSERT INTO T_URIAGES (DNO, EDA, SHCD, SHNAME, SU, TANI, TANKA, KIN)"
        " SELECT DNO, 1, 10, 'バラ（赤） スプレー咲き', 10, 1, 300, 3000 FROM T_URIAGE;"
        "INSERT INTO T_URIAGES (DNO, EDA, SHCD, SHNAME, SU, TANI, TANKA, KIN)"
        " SELECT DNO, 2, 20, 'かすみ草 ラッピング込み', 1, 1, 2000, 2000 FROM T_URIAGE;"
        "COMMIT;";
    const testsupport::ProcessResult r = testsupport::sqlite3(data_mdb, script);
    ASSERT_EQ(r.exit_code, 0);
}

// What the sqlite3 program finds wrong in a copy of DATA.mdb the clerk
// worked on: its integrity check, then whether it holds a state the clerk
// committed (every slip with both its lines, as many slips as numbers
// taken). "" when nothing.
inline std::string Copy_Faults(const std::filesystem::path& copy) {
    const testsupport::ProcessResult check = testsupport::sqlite3(copy, "PRAGMA integrity_check;");
    if (check.exit_code != 0 || check.out != "ok\n") return "integrity check: " + check.out;
    const std::string clerks = std::string(" FROM T_URIAGE WHERE TDNAME = '") + Clerk_Slip_Name + "'";
    const testsupport::ProcessResult state = testsupport::sqlite3(
        copy, "SELECT count(*)" + clerks + " AND (SELECT count(*) FROM T_URIAGES s WHERE s.DNO = T_URIAGE.DNO) <> 2;" +
                  "SELECT (SELECT count(*)" + clerks + ") - (SELECT coalesce(sum(NO), 0) FROM S_DNO);");
    if (state.exit_code != 0 || state.out != "0\n0\n") return "not a committed state: " + state.out;
    return {};
}

// Saves one slip after the other on `data_mdb`; nothing of this process
// may have the file open (Close_Databases first). Why it ended early goes to
// `failure_note`.
class Saving_Clerk : public Forked_Clerk {
public:
    Saving_Clerk(const std::filesystem::path& data_mdb, std::filesystem::path failure_note)
        : Forked_Clerk(std::move(failure_note), [data_mdb] { return save_slip(data_mdb); }) {}

    long saved() const { return done(); }
    // Waits until it has saved `count` slips more than now; false when it
    // ended first.
    bool save_more(long count = 1) { return more(count); }

private:
    static Unit save_slip(const std::filesystem::path& data_mdb) {
        auto db = std::make_shared<platform::db::Database>(data_mdb);
        return [db] {
            auto tx = db->begin(platform::db::TxMode::Immediate);
            const std::int64_t dno = orvane::Dno_Next(*db);
            db->execute(
                "INSERT INTO T_URIAGE (DNO, UCHINO, TDNAME, CNNAME, HINMEI, TOTAL, HTDATE)"
                " VALUES (?, ?, ?, '高橋 次郎', '花束（ピンク系）', 5500, '2010-01-15')",
                {dno, dno, std::string(Clerk_Slip_Name)});
            for (std::int64_t eda = 1; eda <= 2; ++eda)
                db->execute(
                    "INSERT INTO T_URIAGES (DNO, EDA, SHNAME, SU, TANKA, KIN)"
                    " VALUES (?, ?, 'ガーベラ', 5, 550, 2750)",
                    {dno, eda});
            tx.commit();
        };
    }
};

}  // namespace program_fixture
