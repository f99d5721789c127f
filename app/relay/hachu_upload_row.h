#pragma once
// One relay slip in the forms the relay site takes (codes with leading
// zeros, joined telephone numbers, postal codes without hyphen, full-width
// texts, amounts net of tax): the row of the upload work table W_JFTD_UPLOAD
// that the batch send shows, and the source of the order the send posts,
// made from the slip as it is at the moment of sending.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/database.h"

namespace orvane {

// Every column of the row by name, the columns the send reads and the
// slip's relay number and day sent as they are (CDNO, SSDATE).
using Hachu_Upload_Row = std::vector<std::pair<std::string, platform::db::Value>>;

// The slips with their purpose's name, for a condition to follow ("WHERE ...").
inline constexpr const char* Hachu_Slip_Select =
    "SELECT T_URIAGE.*, M_YOTO.YOTONM FROM T_URIAGE LEFT JOIN M_YOTO ON T_URIAGE.YOTO = M_YOTO.YOTO ";

// The row of a slip read with Hachu_Slip_Select from `data`, with its goods
// and expenses lines, built on `today` (yyyy-mm-dd).
Hachu_Upload_Row Hachu_Upload_Row_Of(platform::db::Database& data, const platform::db::Row& slip,
                                     const std::string& today);

// Slip `dno` as it is now in `data`: not found when it is gone; an own-shop
// slip (URKBN 0) is found but no relay slip, and has no row.
struct Hachu_Slip_Now {
    bool found = false;
    bool relay = false;
    Hachu_Upload_Row row;  // when it is a relay slip, built on `today`
};
Hachu_Slip_Now Hachu_Slip_Now_Read(platform::db::Database& data, std::int64_t dno, const std::string& today);

// A column's value; Null for a column the row lacks.
const platform::db::Value& Hachu_Upload_Value(const Hachu_Upload_Row& row, std::string_view column);

}  // namespace orvane
