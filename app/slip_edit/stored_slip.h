#pragma once
// A slip of DATA.mdb as the correction screen loads it: the header row with
// the names of its codes and, for the orderer's customer, the current
// billing terms with their names; and its lines in line order with the
// names of their units and tax classes. Every name comes from a left join,
// so a code missing from its master gives a Null name, never a missing
// slip.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/values/value.h"

namespace platform::db {
class Database;
}

namespace orvane {

struct Stored_Line {
    Value EDA, SHCD, SHNAME, SU, TANI, TANINM, TANKA, KIN, KZKBN, KZKBNNM;
};

struct Stored_Slip {
    // The header's columns by upper-case name: every column of T_URIAGE,
    // URKBNNM, KSHOHONM, HINSHUNM, YOTONM, the customer's SKHOHO, KZHOHO and
    // SIME, SKHOHONM, KZHOHONM and SIMENM (the closing day's label).
    std::map<std::string, Value, std::less<>> header;
    std::vector<Stored_Line> lines;

    // Null for a column the header lacks.
    const Value& operator[](std::string_view column) const;
};

// Slip `dno` of `data`, or nothing when it has no header row. Database
// failures raise platform::db::DbError.
std::optional<Stored_Slip> Stored_Slip_Read(platform::db::Database& data, std::int64_t dno);

// The same without any name: the slip's own columns and lines only, from a
// file that may hold no masters (the archive).
std::optional<Stored_Slip> Stored_Slip_Read_Plain(platform::db::Database& file, std::int64_t dno);

}  // namespace orvane
