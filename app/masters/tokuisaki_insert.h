#pragma once
// The registration of a new customer in M_TOKUISAKI: the next free code,
// and the insert of the row. A new customer owes exactly its opening
// balance. Database errors (DbError) go to the caller with nothing written.

#include <cstdint>
#include <string>

#include "app/core/values/value.h"
#include "app/masters/tokuisaki_codes.h"
#include "app/masters/tokuisaki_new_code.h"

namespace orvane {

// One new customer's columns, as the registration screen saves them.
struct Tokuisaki_New {
    std::int64_t TSCD = 0;  // 0: the next free code
    std::string TSNAME;
    std::string TSZIP;
    std::string TSADDR;
    std::string TSTEL1;
    std::string TSTEL2;
    std::string TSTEL3;
    std::int64_t SKHOHO = 0;
    std::int64_t KSHOHO = 0;
    std::int64_t KZHOHO = 0;
    std::int64_t SIME = 0;
    std::string MAIL;
    std::string KOZA;
    Currency INITZAN = 0;  // also the balance ZAN
    std::int64_t PTNNO = 1;
    Value COMMENT = Null{};
    std::int64_t KSITE = 0;
};

// Adds the customer and returns its code. With TSCD 0 the next free code
// (Tokuisaki_Next_Code) is taken within the same write transaction, so that
// no other registration can take it in between. A typed code that exists
// by then (another terminal registered it after the screen's check) is
// refused with nothing written (Master_Refused, Code_Taken_Message), and so
// is one that rows of a former customer still name
// (Tokuisaki_Code_Has_Rows_Message). `checked`,
// when given, holds the row's codes to their masters as they are then
// (Tokuisaki_Codes_Refuse_Gone).
std::int64_t Tokuisaki_Insert(const Tokuisaki_New& customer, const Tokuisaki_Codes_Checked* checked = nullptr);

}  // namespace orvane
