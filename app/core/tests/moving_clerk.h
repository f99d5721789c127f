#pragma once
// Another terminal moving slips between DATA.mdb and OldDATA.mdb without a
// pause, as the invoice commit and the month-end move do: each move takes
// up to 500 slips with their goods lines from one file to the other in one
// transaction over the attached pair. It goes on until stopped; a move that
// fails ends it with the reason written down. And the slips for it to move,
// and what the sqlite3 program finds wrong in a backup pair of them.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>

#include "app/core/data/attached_archive.h"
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

class Moving_Clerk {
public:
    // Starts moving slips of DATA_Mdb_Path and OldData_Mdb_Path; nothing of
    // this process may have them open (Close_Databases first).
    Moving_Clerk(const std::filesystem::path& data_mdb, std::filesystem::path failure_note)
        : note_(std::move(failure_note)) {
        void* memory = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) throw std::runtime_error("no shared memory for the clerk");
        shared_ = new (memory) Shared;
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("the clerk could not be started");
        if (pid_ == 0) move_slips(data_mdb);
    }
    ~Moving_Clerk() {
        stop();
        ::munmap(shared_, sizeof(Shared));
    }
    Moving_Clerk(const Moving_Clerk&) = delete;
    Moving_Clerk& operator=(const Moving_Clerk&) = delete;

    long moved() const { return shared_->moves.load(); }

    // Waits until it has made `count` moves more than now; false when it
    // ended first.
    bool move_more(long count = 1) {
        const long target = moved() + count;
        testsupport::wait_for([&] { return moved() >= target || ended(); });
        return moved() >= target;
    }

    // Stops it; why it ended early, "" when every move went through.
    std::string stop() {
        if (pid_ <= 0) return result_;
        shared_->stop.store(true);
        if (!testsupport::wait_for([&] { return ended(); })) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status_, 0);
        }
        pid_ = -1;
        if (!WIFEXITED(status_) || WEXITSTATUS(status_) != 0) {
            std::error_code ec;
            result_ = std::filesystem::exists(note_, ec) ? testsupport::read_file(note_) : "ended without a word";
        }
        return result_;
    }

private:
    struct Shared {
        std::atomic<long> moves{0};
        std::atomic<bool> stop{false};
    };

    bool ended() { return ::waitpid(pid_, &status_, WNOHANG) == pid_; }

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
    [[noreturn]] void move_slips(const std::filesystem::path& data_mdb) noexcept {
        int status = 0;
        try {
            platform::db::Database db(data_mdb);
            orvane::Attached_Archive archive(db);
            bool to_archive = true;
            while (!shared_->stop.load()) {
                auto tx = db.begin(platform::db::TxMode::Immediate);
                const std::string from = to_archive ? "main" : orvane::Attached_Archive::Schema;
                const std::string to = to_archive ? orvane::Attached_Archive::Schema : "main";
                move(db, from, to);
                tx.commit();
                shared_->moves.fetch_add(1);
                const std::string left = "SELECT count(*) FROM " + from + ".T_URIAGE WHERE DNO >= " +
                                         std::to_string(First_Moved_Slip);
                if (std::get<std::int64_t>(*db.scalar(left)) == 0) to_archive = !to_archive;
            }
        } catch (const std::exception& e) {
            testsupport::write_file(note_, e.what());
            status = 1;
        }
        ::_exit(status);
    }

    std::filesystem::path note_;
    Shared* shared_ = nullptr;
    pid_t pid_ = -1;
    int status_ = 0;
    std::string result_;
};

}  // namespace program_fixture
