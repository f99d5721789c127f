// Another program's lock waited for once per user action: inside a
// OneBusyWait scope a file whose read outlasted one wait fails a read at
// once while the lock stays, other files and the file itself after the lock
// has gone run as ever, a lock taken after it (by another program, by one
// whose process id is the same, or by the same one again) is waited for,
// and a write always waits; outside a scope every statement waits. Waits
// are counted, not timed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <optional>

#include "platform/db/busy_wait.h"
#include "platform/db/database.h"
#include "test_support.h"
#include "testsupport/process_namespace.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::db;
using dbtest::Child;
using testsupport::TempDir;

// The sqlite3 shell holding `file` with an exclusive lock until released.
class ShellLock {
public:
    explicit ShellLock(const fs::path& file) : shell_({"sqlite3", file.string()}) {
        shell_.write_line("BEGIN EXCLUSIVE; INSERT INTO T VALUES (9);");
        shell_.write_line(".print locked");
        EXPECT_EQ(shell_.read_line(), "locked");
    }
    ~ShellLock() { release(); }
    void release() {
        if (released_) return;
        released_ = true;
        shell_.write_line("ROLLBACK;");
        shell_.close_input();
        EXPECT_EQ(shell_.wait(), 0);
    }

private:
    Child shell_;
    bool released_ = false;
};

// Whether the statement met the lock, and how many waits it gave up.
struct Attempt {
    bool busy = false;
    std::uint64_t waits = 0;
};

Attempt attempt(Database& db, const char* sql) {
    const std::uint64_t before = busy_waits_given_up();
    Attempt a;
    try {
        db.execute(sql);
    } catch (const DbError& e) {
        EXPECT_TRUE(e.busy()) << e.what();
        a.busy = true;
    }
    a.waits = busy_waits_given_up() - before;
    return a;
}

class BusyWait : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"DATA.mdb", "JFTD.mdb"})
            Database(dir / name, OpenMode::Create).execute("CREATE TABLE T (X)");
    }
    TempDir dir;
};

TEST_F(BusyWait, OutsideAnActionEveryStatementWaits) {
    Database data(dir / "DATA.mdb");
    ShellLock other(dir / "DATA.mdb");
    for (int i = 0; i < 2; ++i) {
        const Attempt a = attempt(data, "SELECT count(*) FROM T");
        EXPECT_TRUE(a.busy);
        EXPECT_EQ(a.waits, 1u);
    }
}

TEST_F(BusyWait, OneActionWaitsOnceForAFile) {
    Database data(dir / "DATA.mdb");
    Database jftd(dir / "JFTD.mdb");
    Database data_again(dir / "." / "DATA.mdb");  // another connection, spelled otherwise
    ShellLock other(dir / "DATA.mdb");
    {
        OneBusyWait action;
        EXPECT_EQ(attempt(data, "SELECT count(*) FROM T").waits, 1u);
        const Attempt read = attempt(data, "SELECT count(*) FROM T");
        EXPECT_TRUE(read.busy);
        EXPECT_EQ(read.waits, 0u) << "failed at once";
        {
            OneBusyWait nested;  // a handler run inside the action
            const Attempt read_again = attempt(data_again, "SELECT count(*) FROM T");
            EXPECT_TRUE(read_again.busy);
            EXPECT_EQ(read_again.waits, 0u);
        }
        const Attempt write = attempt(data_again, "INSERT INTO T VALUES (1)");
        EXPECT_TRUE(write.busy);
        EXPECT_EQ(write.waits, 1u) << "a write waits its full time";
        EXPECT_EQ(attempt(data, "SELECT count(*) FROM T").waits, 0u) << "still the same action";
        const Attempt free = attempt(jftd, "INSERT INTO T VALUES (1)");
        EXPECT_FALSE(free.busy) << "another file is not held";

        other.release();
        EXPECT_FALSE(attempt(data, "INSERT INTO T VALUES (2)").busy) << "the lock has gone";
    }
    EXPECT_EQ(data.scalar("SELECT count(*) FROM T"), Value(std::int64_t{1}));
}

// The action gave up on a long lock; once it has gone, another clerk's
// ordinary write (200 ms) is waited for and the action's own write is saved.
TEST_F(BusyWait, AShortWriteAfterTheLockWaitedForHasGoneIsWaitedFor) {
    const fs::path file = dir / "DATA.mdb";
    Database data(file);
    OneBusyWait action;
    {
        ShellLock long_lock(file);
        EXPECT_EQ(attempt(data, "INSERT INTO T VALUES (1)").waits, 1u);
    }

    Child other({"sqlite3", file.string()});
    other.write_line("BEGIN IMMEDIATE; INSERT INTO T VALUES (8);");
    other.write_line(".print locked");
    ASSERT_EQ(other.read_line(), "locked");
    other.write_line(".shell sleep 0.2");
    other.write_line("COMMIT;");
    other.close_input();
    const Attempt save = attempt(data, "INSERT INTO T VALUES (2)");
    EXPECT_FALSE(save.busy) << "a new lock, not the one given up on";
    EXPECT_EQ(save.waits, 0u);
    EXPECT_EQ(other.wait(), 0);
    EXPECT_EQ(dbtest::sqlite_cli(file, "SELECT group_concat(X) FROM (SELECT X FROM T ORDER BY X);"), "2,8\n");
}

// The program that held the lock given up on commits and at once saves
// again, once or several times back to back (another clerk entering slips
// one after another): each of its later locks is waited for in the same
// action, and the action's write is stored.
TEST_F(BusyWait, TheSameProgramsSavesRightAfterTheLockGivenUpOnAreWaitedFor) {
    const fs::path file = dir / "DATA.mdb";
    for (const int saves : {1, 3}) {
        SCOPED_TRACE(saves);
        dbtest::sqlite_cli(file, "DELETE FROM T;");
        Database data(file);
        OneBusyWait action;
        Child other({"sqlite3", file.string()});
        other.write_line(".timeout 60000");  // its own saves wait for the action's
        other.write_line("BEGIN IMMEDIATE; INSERT INTO T VALUES (9);");
        other.write_line(".print locked");
        ASSERT_EQ(other.read_line(), "locked");
        EXPECT_EQ(attempt(data, "INSERT INTO T VALUES (1)").waits, 1u);

        // Each commit is followed at once by the next save's lock.
        const std::string next = "COMMIT; BEGIN IMMEDIATE; INSERT INTO T VALUES (8);";
        other.write_line(next);
        other.write_line(".print saving");
        for (int s = 1; s < saves; ++s) {
            other.write_line(".shell sleep 0.2");
            other.write_line(next);
        }
        other.write_line(".shell sleep 0.2");
        other.write_line("COMMIT;");
        other.close_input();
        ASSERT_EQ(other.read_line(), "saving");
        const Attempt save = attempt(data, "INSERT INTO T VALUES (2)");
        EXPECT_FALSE(save.busy) << "a later lock, not the one given up on";
        EXPECT_EQ(save.waits, 0u);
        EXPECT_EQ(other.wait(), 0);
        EXPECT_EQ(dbtest::sqlite_cli(file,
                                     "SELECT count(*) FILTER (WHERE X = 8), group_concat(X) FILTER (WHERE X <> 8) "
                                     "FROM (SELECT X FROM T ORDER BY X);"),
                  std::to_string(saves) + "|2,9\n");
    }
}

TEST_F(BusyWait, TheNextActionWaitsAgain) {
    Database data(dir / "DATA.mdb");
    ShellLock other(dir / "DATA.mdb");
    for (int action = 0; action < 2; ++action) {
        OneBusyWait scope;
        EXPECT_EQ(attempt(data, "SELECT count(*) FROM T").waits, 1u) << action;
        EXPECT_EQ(attempt(data, "SELECT count(*) FROM T").waits, 0u) << action;
    }
}

// A write is never refused at once: in one action the clerk's save after a
// given-up wait waits in full again, a second BEGIN IMMEDIATE as well as a
// commit kept out by another program's read.
TEST_F(BusyWait, AWriteAlwaysWaitsItsFullTime) {
    const fs::path file = dir / "DATA.mdb";
    Database data(file);
    {
        ShellLock other(file);
        OneBusyWait action;
        for (int i = 0; i < 2; ++i) EXPECT_EQ(attempt(data, "BEGIN IMMEDIATE").waits, 1u) << i;
    }
    Child reader({"sqlite3", file.string()});
    reader.write_line("BEGIN; SELECT count(*) FROM T;");
    ASSERT_EQ(reader.read_line(), "0");
    OneBusyWait action;
    data.execute("BEGIN");
    data.execute("INSERT INTO T VALUES (1)");
    for (int i = 0; i < 2; ++i) EXPECT_EQ(attempt(data, "COMMIT").waits, 1u) << "commit " << i;
    data.execute("ROLLBACK");
    reader.close_input();
    EXPECT_EQ(reader.wait(), 0);
}

// Another program holding a file: it takes the lock and, on the word, lets
// go after a moment, or lets go and takes it again without writing.
class Holder {
public:
    Holder(const fs::path& file, const char* begin) : begin_(begin), shell_({"sqlite3", file.string()}) {
        take("locked");
    }
    pid_t pid() const { return shell_.pid(); }
    // Lets go in 0.3 s; the caller goes on at once.
    void let_go_soon() {
        shell_.write_line(".shell sleep 0.3");
        shell_.write_line("ROLLBACK;");
        shell_.close_input();
    }
    // Lets go for a moment (50 ms) between.
    void take_again_and_let_go_soon() {
        shell_.write_line("ROLLBACK;");
        shell_.write_line(".shell sleep 0.05");
        take("again");
        let_go_soon();
    }
    void let_go() {
        shell_.write_line("ROLLBACK;");
        shell_.close_input();
        shell_.wait();
    }

private:
    void take(const char* said) {
        shell_.write_line(std::string(begin_) + " INSERT INTO T VALUES (9);");
        shell_.write_line(std::string(".print ") + said);
        if (shell_.read_line() != said) throw std::runtime_error("the holder could not take the lock");
    }
    const char* begin_;
    Child shell_;
};

// The clerk's second try in one action after its first was given up, with
// `between` run between the two: 0 done, 1 refused at once, 2 refused after
// a wait, 3 the first try was not given up.
int second_try(Database& db, const char* sql, const std::function<void()>& between) {
    OneBusyWait action;
    for (int t = 0; t < 2; ++t) {
        if (t == 1) between();
        const std::uint64_t before = busy_waits_given_up();
        try {
            db.execute(sql);
            return t == 0 ? 3 : 0;
        } catch (const DbError& e) {
            if (!e.busy()) return 3;
        }
        if (t == 1) return busy_waits_given_up() == before ? 1 : 2;
    }
    return 3;
}

// Runs `work` in a forked process of a PID namespace of its own; its exit
// code, or No_Namespace.
int in_own_pid_namespace(const std::function<int()>& work) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(testsupport::run_in_own_pid_namespace(work));
    return testsupport::exit_code_of(child);
}

// After the lock an action gave up on, another lock comes and goes within
// the wait: the action's save (or read) waits for it and is done, whoever
// holds it. The holder the kernel cannot name (another computer's, shown
// as process 0 here), one whose process id is the one given up on, and the
// same holder taking the lock again without writing all looked like the
// lock given up on, and the save was refused at once.
TEST_F(BusyWait, ALockTakenAfterTheOneGivenUpOnIsWaitedFor) {
    const fs::path file = dir / "DATA.mdb";
    struct Kind {
        const char* what;
        const char* begin;
        const char* sql;
    };
    const Kind kinds[] = {{"a save", "BEGIN IMMEDIATE;", "INSERT INTO T VALUES (1)"},
                          {"a read", "BEGIN EXCLUSIVE;", "SELECT count(*) FROM T"}};
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        {
            Database db(file);  // opened before the lock: a read lock keeps opening out
            Holder other(file, kind.begin);
            EXPECT_EQ(second_try(db, kind.sql, [&] { other.take_again_and_let_go_soon(); }), 0)
                << "the same holder taking the lock again";
        }
        // Process ids of this namespace: the next holder gets the id of the
        // one given up on.
        const int reused = in_own_pid_namespace([&] {
            Database db(file);
            Holder first(file, kind.begin);
            const pid_t id = first.pid();
            std::optional<Holder> next;
            const int result = second_try(db, kind.sql, [&] {
                first.let_go();
                if (std::FILE* last = std::fopen("/proc/sys/kernel/ns_last_pid", "w")) {
                    std::fprintf(last, "%d", id - 1);
                    std::fclose(last);
                }
                next.emplace(file, kind.begin);
                next->let_go_soon();
            });
            return next && next->pid() == id ? result : testsupport::No_Namespace;
        });
        if (reused == testsupport::No_Namespace) GTEST_SKIP() << "no PID namespace of its own";
        EXPECT_EQ(reused, 0) << "a holder with the process id of the one given up on";

        // Holders of another namespace: their process ids are 0 to the clerk.
        // The clerk is forked before them, so that it keeps none of their
        // pipes open.
        int start[2], gave_up[2], go[2];
        ASSERT_EQ(::pipe2(start, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(gave_up, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(go, O_CLOEXEC), 0);
        const pid_t clerk = ::fork();
        if (clerk == 0)
            ::_exit(testsupport::run_in_own_pid_namespace([&] {
                Database db(file);
                char byte = 'o';
                if (::write(gave_up[1], &byte, 1) != 1 || ::read(start[0], &byte, 1) != 1) return 5;
                return second_try(db, kind.sql, [&] {
                    if (::write(gave_up[1], &byte, 1) != 1 || ::read(go[0], &byte, 1) != 1) ::_exit(5);
                });
            }));
        for (int fd : {start[0], gave_up[1], go[0]}) ::close(fd);  // the clerk's ends
        char byte = 0;
        if (::read(gave_up[0], &byte, 1) == 1) {  // the clerk has opened the file
            std::optional<Holder> other(std::in_place, file, kind.begin);
            EXPECT_EQ(::write(start[1], &byte, 1), 1);
            if (::read(gave_up[0], &byte, 1) == 1) {
                other->let_go();
                other.emplace(file, kind.begin);
                other->let_go_soon();
                EXPECT_EQ(::write(go[1], &byte, 1), 1);
            }
        }
        for (int fd : {start[1], gave_up[0], go[1]}) ::close(fd);
        EXPECT_EQ(testsupport::exit_code_of(clerk), 0) << "a holder another namespace's (process 0)";
    }
}

}  // namespace
