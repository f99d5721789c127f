#pragma once
// A shop slip as the slip screens store it, for the slip printing tests.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/db/database.h"

namespace slip_print_test {

// A slip to store: header columns and lines (each a map of columns).
struct Slip {
    std::map<std::string, platform::db::Value> header;
    std::vector<std::map<std::string, platform::db::Value>> lines;
};

// A shop slip: number `dno`, recipient 山田花子 (not the orderer 鈴木一郎),
// delivery 20 March 2010, `lines` goods lines of 1,000 yen each.
Slip Sample_Slip(std::int64_t dno, int lines);

// Stores `slip` in T_URIAGE and T_URIAGES of the database file `file`.
void Store_Slip(const std::string& file, const Slip& slip);

}  // namespace slip_print_test
