// A second process for the data-layer tests.
//
//   db_probe in_use <file>    exit 0 when the file is in use, 1 when not
//   db_probe compact <file>   exit 0 on success, 3 with the message on stderr
//   db_probe hold <file>      opens the file, prints "open", holds it until
//                             its standard input ends; exit 3 when it cannot open

#include <iostream>
#include <string>

#include "platform/db/database.h"

using platform::db::Database;
using platform::db::DbError;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: db_probe in_use|compact|hold <file>\n";
        return 2;
    }
    const std::string command = argv[1];
    const std::filesystem::path file = argv[2];
    try {
        if (command == "in_use") return Database::in_use(file) ? 0 : 1;
        if (command == "compact") {
            Database::compact(file);
            return 0;
        }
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
