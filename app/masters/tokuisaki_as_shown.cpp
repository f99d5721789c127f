#include "app/masters/tokuisaki_as_shown.h"

#include <utility>
#include <vector>

#include "platform/db/database.h"

namespace orvane {

namespace db = platform::db;

namespace {

constexpr const char* Customer_Sql =
    "SELECT TSNAME, TSZIP, TSADDR, TSTEL1, TSTEL2, TSTEL3, SKHOHO, KSHOHO, KZHOHO, SIME, KOZA, MAIL, INITZAN, "
    "PTNNO, COMMENT, KSITE FROM M_TOKUISAKI WHERE TSCD = ?";
constexpr const char* Slips_Sql = "SELECT DNO FROM T_URIAGE WHERE CNCD = ? ORDER BY DNO";

}  // namespace

Tokuisaki_As_Shown Tokuisaki_As_Shown_Read(db::Database& data, std::int64_t code) {
    std::vector<db::Value> key(1, db::Value(code));
    Tokuisaki_As_Shown shown;
    // A slip saved for the customer writes its name, postcode, address and
    // phones back tidied: that alone is no change of the customer.
    shown.customer =
        Shown_Rows::Read(data, Customer_Sql, key, {"TSNAME", "TSZIP", "TSADDR", "TSTEL1", "TSTEL2", "TSTEL3"});
    shown.slips = Shown_Rows::Read(data, Slips_Sql, std::move(key));
    return shown;
}

}  // namespace orvane
