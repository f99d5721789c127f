/*
 * Decides on DATA.mdb through Data_Db() whether a customer may be deleted. Tokuisaki_Delete_Check
 * tries, in order, the customer row, its stored balance, a live credit slip and a payment, and
 * returns the first that blocks. Tokuisaki_Delete_Guard_Text turns that reason into the shop's
 * message.
 */
#include "app/masters/tokuisaki_delete_check.h"

#include "app/core/data/database_paths.h"
#include "app/core/values/value_routines.h"

namespace orvane {

bool Tokuisaki_Has_Live_Credit_Slips(std::int64_t code) {
    // LIMIT 1 with has_value: true once a single matching row exists, false when there is none.
    return Data_Db().scalar("SELECT 1 FROM T_URIAGE WHERE KSHOHO = 1 AND CNCD = ? LIMIT 1", {code}).has_value();
}

Tokuisaki_Delete_Guard Tokuisaki_Delete_Check(std::int64_t code) {
    platform::db::Database& d = Data_Db();
    platform::db::Rows customer = d.query("SELECT ZAN FROM M_TOKUISAKI WHERE TSCD = ?", {code});
    if (!customer.next()) return Tokuisaki_Delete_Guard::Missing;
    const Currency balance = To_Currency(From_Db(customer.row().value("ZAN")));
    // A customer with a balance of 0 but a credit slip still present gives Open_Sales, not Free.
    if (balance != 0) return Tokuisaki_Delete_Guard::Balance;
    if (Tokuisaki_Has_Live_Credit_Slips(code)) return Tokuisaki_Delete_Guard::Open_Sales;
    if (d.scalar("SELECT 1 FROM T_NYUKIN WHERE TSCD = ? LIMIT 1", {code})) return Tokuisaki_Delete_Guard::Open_Payments;
    return Tokuisaki_Delete_Guard::Free;
}

const char* Tokuisaki_Delete_Guard_Text(Tokuisaki_Delete_Guard guard) {
    switch (guard) {
    case Tokuisaki_Delete_Guard::Balance:
        return "売掛残があるため削除できません。\r\n売掛残高分の入金処理を行ってから削除して下さい。";
    case Tokuisaki_Delete_Guard::Open_Sales:
        return "未請求の売上があるため削除できません。\r\n売上を削除してから行って下さい。";
    case Tokuisaki_Delete_Guard::Open_Payments:
        return "未処理の入金があるため削除できません。\r\n入金を削除してから行って下さい。";
    case Tokuisaki_Delete_Guard::Free:
    case Tokuisaki_Delete_Guard::Missing: break;
    }
    // Free and Missing have no message and give "".
    return "";
}

}  // namespace orvane
