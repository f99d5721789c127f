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
//   db_probe move <file> <other>  attaches <other> and moves rows of table
//                             T (ID, V) between the two without a pause, 50
//                             in each immediate transaction, to <other>
//                             until <file> has none left, then back; prints
//                             "moving" after the first move and the number
//                             of moves when its standard input ends

#include <poll.h>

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
    if (argc != 3 && !(argc == 4 && std::string(argv[1]) == "move")) {
        std::cerr << "usage: db_probe in_use|hold|write <file> | move <file> <other>\n";
        return 2;
    }
    const std::string command = argv[1];
    const std::filesystem::path file = argv[2];
    try {
        if (command == "move") return move_until_told(file, argv[3]);
        if (command == "in_use") return Database::in_use(file) ? 0 : 1;
        if (command == "write") return write_until_told(file);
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
