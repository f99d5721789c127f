#include "app/masters/tokuisaki_delete_check.h"

#include "app/core/data/database_paths.h"
#include "app/core/values/value_routines.h"

namespace orvane {

bool Tokuisaki_Has_Live_Credit_Slips(std::int64_t code) {
    return Data_Db().scalar("SELECT 1 FROM T_URIAGE WHERE KSHOHO = 1 AND CNCD = ? LIMIT 1", {code}).has_value();
}

Tokuisaki_Delete_Guard Tokuisaki_Delete_Check(std::int64_t code) {
    platform::db::Database& d = Data_Db();
    platform::db::Rows customer = d.query("SELECT ZAN FROM M_TOKUISAKI WHERE TSCD = ?", {code});
    if (!customer.next()) return Tokuisaki_Delete_Guard::Missing;
    const Currency balance = To_Currency(From_Db(customer.row().value("ZAN")));
    if (balance != 0) return Tokuisaki_Delete_Guard::Balance;
    if (Tokuisaki_Has_Live_Credit_Slips(code)) return Tokuisaki_Delete_Guard::Open_Sales;
    if (d.scalar("SELECT 1 FROM T_NYUKIN WHERE TSCD = ? LIMIT 1", {code})) return Tokuisaki_Delete_Guard::Open_Payments;
    return Tokuisaki_Delete_Guard::Free;
}

}  // namespace orvane
