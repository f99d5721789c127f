#pragma once
// Another terminal moving slips between DATA.mdb and OldDATA.mdb without a
// pause, as the invoice commit and the month-end move do: each move takes
// up to 500 slips with their goods lines from one file to the other in one
// transaction over the attached pair. It goes on until stopped; a move that
// fails ends it with the reason written down. And the slips for it to move,
// and what the sqlite3 program finds wrong in a backup pair of them.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/core/data/attached_archive.h"
#include "app/core/tests/forked_clerk.h"
#include "platform/db/database.h"
#include "testsupport/sqlite_cli.h"
#include "testsupport/testsupport.h"

namespace program_fixture {

// Slips numbered from 2000001 on: far from those other tests write.
inline constexpr std::int64_t First_Moved_Slip = 2000001;

// Puts `count` slips with two goods lines each into DATA.mdb.
inline void Add_Slips_To_Move(const std::filesystem::path& data_mdb, std::int64_t count) {
    const std::string script =
        "BEGIN;"
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < " +
        std::to_string(count) +
        ")"
        " INSERT INTO T_URIAGE (DNO, UCHINO, TDNAME, CNNAME, HINMEI, TOTAL, HTDATE)"
        " SELECT " +
        std::to_string(First_Moved_Slip) +
        " + i, i, printf('鈴木 花子%d 様', i), '高橋 次郎', 'アレンジメント（赤系） お祝い', 5500, '2009-12-20'"
        " FROM n;"
        "INSERT INTO T_URIAGES (DNO, EDA, SHNAME, SU, TANKA, KIN) SELECT DNO, 1, 'バラ（赤）', 10, 300, 3000"
        " FROM T_URIAGE WHERE DNO >= " +
        std::to_string(First_Moved_Slip) +
        ";"
        "INSERT INTO T_URIAGES (DNO, EDA, SHNAME, SU, TANKA, KIN) SELECT DNO, 2, 'かすみ草', 1, 2500, 2500"
        " FROM T_URIAGE WHERE DNO >= " +
        std::to_string(First_Moved_Slip) + ";COMMIT;";
    const testsupport::ProcessResult r = testsupport::sqlite3(data_mdb, script);
    ASSERT_EQ(r.exit_code, 0);
}

// What is wrong with a backup pair of the moved slips: a slip or a goods
// line in both files or in neither. "" when each of the `count` slips is in
// exactly one file, with both its lines beside it.
inline std::string Pair_Faults(const std::filesystem::path& data_mdb, const std::filesystem::path& old_data_mdb,
                               std::int64_t count) {
    const std::string from = " >= " + std::to_string(First_Moved_Slip);
    const testsupport::ProcessResult r = testsupport::sqlite3(
        data_mdb,
        "ATTACH '" + old_data_mdb.string() +
            "' AS o;"
            "SELECT count(*), count(DISTINCT DNO) FROM (SELECT DNO FROM main.T_URIAGE WHERE DNO" +
            from + " UNION ALL SELECT DNO FROM o.T_URIAGE WHERE DNO" + from +
            ");"
            "SELECT count(*) FROM main.T_URIAGE u WHERE u.DNO" +
            from +
            " AND (SELECT count(*) FROM main.T_URIAGES s WHERE s.DNO = u.DNO) <> 2;"
            "SELECT count(*) FROM o.T_URIAGE u WHERE u.DNO" +
            from + " AND (SELECT count(*) FROM o.T_URIAGES s WHERE s.DNO = u.DNO) <> 2;");
    const std::string whole = std::to_string(count) + "|" + std::to_string(count) + "\n0\n0\n";
    if (r.exit_code != 0 || r.out != whole)
        return "slips (all|distinct), slips without both lines in each file: " + r.out;
    return {};
}

// Moves slips of DATA_Mdb_Path and OldData_Mdb_Path; nothing of this
// process may have them open (Close_Databases first).
class Moving_Clerk : public Forked_Clerk {
public:
    Moving_Clerk(const std::filesystem::path& data_mdb, std::filesystem::path failure_note)
        : Forked_Clerk(std::move(failure_note), [data_mdb] { return move_slips(data_mdb); }) {}

    long moved() const { return done(); }
    // Waits until it has made `count` moves more than now; false when it
    // ended first.
    bool move_more(long count = 1) { return more(count); }

private:
    // The 500 lowest slips of `from` go to `to`, lines first.
    static void move(platform::db::Database& db, const std::string& from, const std::string& to) {
        const std::string chosen = "SELECT DNO FROM " + from + ".T_URIAGE WHERE DNO >= " +
                                   std::to_string(First_Moved_Slip) + " ORDER BY DNO LIMIT 500";
        db.execute("INSERT INTO " + to + ".T_URIAGES (DNO, EDA, SHNAME, SU, TANKA, KIN) SELECT DNO, EDA, SHNAME, SU,"
                   " TANKA, KIN FROM " + from + ".T_URIAGES WHERE DNO IN (" + chosen + ")");
        db.execute("INSERT INTO " + to + ".T_URIAGE (DNO, UCHINO, TDNAME, CNNAME, HINMEI, TOTAL, HTDATE) SELECT DNO,"
                   " UCHINO, TDNAME, CNNAME, HINMEI, TOTAL, HTDATE FROM " + from + ".T_URIAGE WHERE DNO IN (" +
                   chosen + ")");
        db.execute("DELETE FROM " + from + ".T_URIAGES WHERE DNO IN (" + chosen + ")");
        db.execute("DELETE FROM " + from + ".T_URIAGE WHERE DNO IN (" + chosen + ")");
    }

    // To the archive while DATA.mdb holds some, then back, and so on.
    static Unit move_slips(const std::filesystem::path& data_mdb) {
        struct Mover {
            platform::db::Database db;
            orvane::Attached_Archive archive;
            bool to_archive = true;
            explicit Mover(const std::filesystem::path& path) : db(path), archive(db) {}
        };
        auto mover = std::make_shared<Mover>(data_mdb);
        return [mover] {
            auto tx = mover->db.begin(platform::db::TxMode::Immediate);
            const std::string from = mover->to_archive ? "main" : orvane::Attached_Archive::Schema;
            const std::string to = mover->to_archive ? orvane::Attached_Archive::Schema : "main";
            move(mover->db, from, to);
            tx.commit();
            const std::string left =
                "SELECT count(*) FROM " + from + ".T_URIAGE WHERE DNO >= " + std::to_string(First_Moved_Slip);
            if (std::get<std::int64_t>(*mover->db.scalar(left)) == 0) mover->to_archive = !mover->to_archive;
        };
    }
};

}  // namespace program_fixture
