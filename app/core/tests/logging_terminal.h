#pragma once
// Another terminal working in a DATA.mdb that another program once turned
// to write-ahead logging (a database browser, a support person's sqlite3:
// the mode stays in the file, and every terminal then works in it): a
// forked process that makes 750 saves with no checkpoint, so that all of
// them lie in the log beside the file, and holds the file open, which
// keeps them there, until it is let go. Its saves change slips already
// there (pages changed in the log) or add new ones (pages beyond the
// file's end).

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/db/database.h"
#include "testsupport/sqlite_cli.h"
#include "testsupport/testsupport.h"

namespace program_fixture {

inline constexpr std::int64_t Logged_Saves = 750;

enum class Logged_Saves_Kind { Changing_Slips, New_Slips };

class Logging_Terminal {
public:
    // Turns `data_mdb` to write-ahead logging with the sqlite3 program, as
    // the other program did, puts in the slips the saves change, and starts
    // the terminal. Nothing of this process may have the file open
    // (Close_Databases first). Why it ended early goes to `failure_note`.
    Logging_Terminal(const std::filesystem::path& data_mdb, Logged_Saves_Kind kind, std::filesystem::path failure_note)
        : data_(data_mdb), kind_(kind), note_(std::move(failure_note)) {
        const testsupport::ProcessResult turned = testsupport::sqlite3(
            data_, "PRAGMA journal_mode = WAL;"
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
                   " INSERT OR IGNORE INTO T_URIAGE (DNO, BIKO) SELECT " +
                       std::to_string(Changed_From) + " + i, hex(randomblob(500)) FROM n;");
        if (turned.exit_code != 0 || turned.out != "wal\n") throw std::runtime_error("not turned: " + turned.out);
        int saved[2], go[2];
        if (::pipe(saved) != 0 || ::pipe(go) != 0) throw std::runtime_error("no pipe for the terminal");
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("the terminal could not be started");
        if (pid_ == 0) {
            ::close(saved[0]);
            ::close(go[1]);
            work(saved[1], go[0]);
        }
        ::close(saved[1]);
        ::close(go[0]);
        saved_ = saved[0];
        go_ = go[1];
    }
    ~Logging_Terminal() {
        let_go();
        if (saved_ >= 0) ::close(saved_);
    }
    Logging_Terminal(const Logging_Terminal&) = delete;
    Logging_Terminal& operator=(const Logging_Terminal&) = delete;

    // Waits until its saves are made: "" then, else why it ended first.
    std::string saved() {
        char byte = 0;
        return ::read(saved_, &byte, 1) == 1 ? std::string() : let_go();
    }

    // Lets the file go (its connection closes: the last one carries the
    // log into the file) and waits for its end: "" when all went well.
    std::string let_go() {
        if (pid_ <= 0) return result_;
        ::close(go_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            result_ = std::filesystem::exists(note_) ? testsupport::read_file(note_) : "ended without a word";
        return result_;
    }

    // What the sqlite3 program finds wrong with `file` as a DATA.mdb that
    // holds every save: its integrity check, and the saves; "" when nothing.
    std::string faults(const std::filesystem::path& file) const {
        const testsupport::ProcessResult check = testsupport::sqlite3(file, "PRAGMA integrity_check;");
        if (check.exit_code != 0 || check.out != "ok\n") return "integrity check: " + check.out;
        const std::string saves =
            kind_ == Logged_Saves_Kind::Changing_Slips
                ? "SELECT count(*) FROM T_URIAGE WHERE BIKO = 'saved ' || DNO;"
                : "SELECT count(*) FROM T_URIAGE WHERE DNO > " + std::to_string(New_From) + ";";
        const testsupport::ProcessResult held = testsupport::sqlite3(file, saves);
        if (held.out != std::to_string(Logged_Saves) + "\n") return "saves held: " + held.out;
        return {};
    }

private:
    // The slips the saves change, and those they add.
    static constexpr std::int64_t Changed_From = 6000000, New_From = 7000000;

    [[noreturn]] void work(int saved, int go) noexcept {
        int status = 0;
        try {
            {
                platform::db::Database db(data_);
                db.scalar("PRAGMA wal_autocheckpoint = 0");
                for (std::int64_t i = 1; i <= Logged_Saves; ++i) {
                    auto tx = db.begin(platform::db::TxMode::Immediate);
                    if (kind_ == Logged_Saves_Kind::Changing_Slips)
                        db.execute("UPDATE T_URIAGE SET BIKO = 'saved ' || DNO WHERE DNO = ?", {Changed_From + i});
                    else
                        db.execute("INSERT INTO T_URIAGE (DNO, UCHINO, BIKO) VALUES (?, ?, hex(randomblob(500)))",
                                   {New_From + i, New_From + i});
                    tx.commit();
                }
                if (::write(saved, "s", 1) != 1) throw std::runtime_error("cannot tell the saves were made");
                char byte = 0;
                while (::read(go, &byte, 1) > 0) {}
            }
        } catch (const std::exception& e) {
            testsupport::write_file(note_, e.what());
            status = 1;
        }
        ::_exit(status);
    }

    std::filesystem::path data_;
    Logged_Saves_Kind kind_;
    std::filesystem::path note_;
    pid_t pid_ = -1;
    int saved_ = -1, go_ = -1;
    std::string result_;
};

}  // namespace program_fixture
