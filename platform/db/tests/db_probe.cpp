// A second process for the data-layer tests.
//
//   db_probe in_use <file>    exit 0 when the file is in use, 1 when not
//   db_probe hold <file>      opens the file, prints "open", holds it until
//                             its standard input ends; exit 3 when it cannot open
//   db_probe write <file>     opens the file and commits without a pause, one
//                             immediate transaction after the other, each
//                             adding a numbered pair of rows to table T (G, V);
//                             prints "writing" after the first commit, and the
//                             number of commits when its standard input ends;
//                             exit 3 with the message when a commit fails
//   db_probe write_logged <file>  the same in write-ahead logging (it turns
//                             the file to it), a checkpoint tried after
//                             every fifth commit, of each kind in turn
//                             (passive, restart, truncate) and never waited
//                             for, besides SQLite's own
//   db_probe save_logged <file> <changing|growing>  turns the file to
//                             write-ahead logging, with no checkpoint, and
//                             commits 750 saves into table T (ID, V), each
//                             its own transaction: `changing` sets V of
//                             rows 1 to 750 to 'saved <ID>' (pages changed
//                             in the log), `growing` adds rows 1000001 to
//                             1000750 of 1000 random bytes (pages beyond
//                             the file's end); prints "saved", then holds
//                             the file open until its standard input ends
//   db_probe move <file> <other>  attaches <other> and moves rows of table
//                             T (ID, V) between the two without a pause, 50
//                             in each immediate transaction, to <other>
//                             until <file> has none left, then back; prints
//                             "moving" after the first move and the number
//                             of moves when its standard input ends

#include <poll.h>
#include <sqlite3.h>

#include <iostream>
#include <string>

#include "platform/db/database.h"

using platform::db::Database;
using platform::db::DbError;

namespace {

// Whether standard input has ended, without waiting for it.
bool input_ended() {
    pollfd in{0, POLLIN, 0};
    return ::poll(&in, 1, 0) > 0 && (in.revents & (POLLIN | POLLHUP)) != 0;
}

int write_until_told(const std::filesystem::path& file) {
    Database db(file);
    long commits = 0;
    do {
        auto tx = db.begin(platform::db::TxMode::Immediate);
        for (int row = 0; row < 2; ++row) db.execute("INSERT INTO T (G, V) VALUES (?, randomblob(200))", {commits});
        tx.commit();
        if (++commits == 1) std::cout << "writing" << std::endl;
    } while (!input_ended());
    std::cout << commits << std::endl;
    return 0;
}

// Commits without a pause in write-ahead logging; a second connection of
// its own tries a checkpoint of each kind in turn, which gives up at once
// where a reader or a writer is in its way.
int write_logged_until_told(const std::filesystem::path& file) {
    Database db(file);
    db.scalar("PRAGMA journal_mode = WAL");
    sqlite3* checkpoints = nullptr;
    if (sqlite3_open_v2(file.c_str(), &checkpoints, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::cerr << "cannot open for checkpoints\n";
        return 3;
    }
    const int kinds[] = {SQLITE_CHECKPOINT_PASSIVE, SQLITE_CHECKPOINT_RESTART, SQLITE_CHECKPOINT_TRUNCATE};
    long commits = 0;
    do {
        auto tx = db.begin(platform::db::TxMode::Immediate);
        for (int row = 0; row < 2; ++row) db.execute("INSERT INTO T (G, V) VALUES (?, randomblob(200))", {commits});
        tx.commit();
        if (++commits == 1) std::cout << "writing" << std::endl;
        if (commits % 5 == 0) {
            const int rc = sqlite3_wal_checkpoint_v2(checkpoints, nullptr, kinds[commits / 5 % 3], nullptr, nullptr);
            if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
                std::cerr << "checkpoint: " << sqlite3_errmsg(checkpoints) << "\n";
                return 3;
            }
        }
    } while (!input_ended());
    sqlite3_close(checkpoints);
    std::cout << commits << std::endl;
    return 0;
}

int save_logged_and_hold(const std::filesystem::path& file, const std::string& kind) {
    Database db(file);
    db.scalar("PRAGMA journal_mode = WAL");
    db.scalar("PRAGMA wal_autocheckpoint = 0");
    for (std::int64_t id = 1; id <= 750; ++id) {
        auto tx = db.begin(platform::db::TxMode::Immediate);
        if (kind == "changing")
            db.execute("UPDATE T SET V = 'saved ' || ID WHERE ID = ?", {id});
        else
            db.execute("INSERT INTO T (ID, V) VALUES (?, randomblob(1000))", {1000000 + id});
        tx.commit();
    }
    std::cout << "saved" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {}
    return 0;
}

void move_rows(Database& db, const std::string& from, const std::string& to) {
    const std::string chosen = "SELECT ID FROM " + from + ".T ORDER BY ID LIMIT 50";
    db.execute("INSERT INTO " + to + ".T (ID, V) SELECT ID, V FROM " + from + ".T WHERE ID IN (" + chosen + ")");
    db.execute("DELETE FROM " + from + ".T WHERE ID IN (" + chosen + ")");
}

int move_until_told(const std::filesystem::path& file, const std::filesystem::path& other) {
    Database db(file);
    db.attach(other, "other");
    long moves = 0;
    bool to_other = true;
    do {
        const std::string from = to_other ? "main" : "other", to = to_other ? "other" : "main";
        auto tx = db.begin(platform::db::TxMode::Immediate);
        move_rows(db, from, to);
        tx.commit();
        if (++moves == 1) std::cout << "moving" << std::endl;
        if (std::get<std::int64_t>(*db.scalar("SELECT count(*) FROM " + from + ".T")) == 0) to_other = !to_other;
    } while (!input_ended());
    std::cout << moves << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool two = argc == 4 && (std::string(argv[1]) == "move" || std::string(argv[1]) == "save_logged");
    if (argc != 3 && !two) {
        std::cerr << "usage: db_probe in_use|hold|write|write_logged <file> | move <file> <other>"
                     " | save_logged <file> changing|growing\n";
        return 2;
    }
    const std::string command = argv[1];
    const std::filesystem::path file = argv[2];
    try {
        if (command == "move") return move_until_told(file, argv[3]);
        if (command == "in_use") return Database::in_use(file) ? 0 : 1;
        if (command == "write") return write_until_told(file);
        if (command == "write_logged") return write_logged_until_told(file);
        if (command == "save_logged") return save_logged_and_hold(file, argv[3]);
        if (command == "hold") {
            Database db(file);
            std::cout << "open" << std::endl;
            std::string line;
            while (std::getline(std::cin, line)) {}
            return 0;
        }
    } catch (const DbError& e) {
        std::cerr << e.what() << "\n";
        return 3;
    }
    std::cerr << "unknown command " << command << "\n";
    return 2;
}
