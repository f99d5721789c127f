/*
 * Looks a member code up in M_JFTD_MEIBO of the relay database. On a hit it copies four trimmed
 * columns into the shared Meibo_Rec and returns the name.
 */
#include "app/slip_entry/jftd_meibo_name.h"

#include "app/core/data/database_paths.h"
#include "app/core/records/relay_records.h"
#include "app/core/values/value_routines.h"

namespace orvane {

std::string Jftd_Meibo_Name(std::string_view code) {
    const std::string key = Trim_Text(code);
    if (key.empty()) return {};
    auto rows = Jftd_Db().query("SELECT * FROM M_JFTD_MEIBO WHERE 会員店コード = ?", {key});
    // Only the first matching row is read. When there is none, Meibo_Rec keeps whatever it held,
    // which is why Partner_Shop_Show clears it first.
    if (!rows.next()) return {};
    const platform::db::Row& row = rows.row();
    Meibo_Rec.Younm = Trim_Text(row.text("会員店名"));
    Meibo_Rec.Youaddr = Trim_Text(row.text("所在地住所"));
    Meibo_Rec.Youtel = Trim_Text(row.text("注文配達店向け電話番号"));
    Meibo_Rec.Youfax = Trim_Text(row.text("FAX"));
    return Meibo_Rec.Younm;
}

}  // namespace orvane
