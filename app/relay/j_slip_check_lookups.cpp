/*
 * Answers the relay entry check's lookups from the program's databases. Two yes/no queries go to
 * the data database, code names come from the master lookup and member names from the member
 * directory. All of them are bundled with the caller's question callback.
 */
#include "app/relay/j_slip_check_lookups.h"

#include "app/core/data/database_paths.h"
#include "app/core/data/master_lookup.h"
#include "app/slip_entry/jftd_meibo_name.h"

namespace orvane::relay {

bool J_Relay_Slip_Exists(std::int64_t dno) {
    // LIMIT 1 with next() turns the query into a yes/no test: true when a matching row exists,
    // false when none does.
    return Data_Db().query("SELECT DNO FROM T_URIAGE WHERE DNO = ? AND URKBN = 1 LIMIT 1", {dno}).next();
}

bool J_Relay_Unit_Usable(std::int64_t tani) {
    // An unknown unit and a unit whose JFLG is 0 both give false.
    return Data_Db().query("SELECT TANI FROM M_TANI WHERE JFLG <> 0 AND TANI = ? LIMIT 1", {tani}).next();
}

J_Slip_Lookups J_Slip_Db_Lookups(std::function<bool(const std::string& question)> ask) {
    return {J_Relay_Slip_Exists, [](const char* kind, const std::string& code) { return Master_Get(kind, code); },
            J_Relay_Unit_Usable, [](const std::string& code) { return Jftd_Meibo_Name(code); }, std::move(ask)};
}

}  // namespace orvane::relay
