/*
 * Tells whether a master's code is still used by any slip, product or payment row, in DATA.mdb and
 * in the attached archive. Each master has a list of uses, each naming a table, column and
 * description. first_use searches them in order and returns the description of the first hit.
 * Code_In_Use attaches the archive for one call, and Code_In_Use_Attached is for callers that
 * already have it attached.
 */
#include "app/settings/code_in_use.h"

#include <string_view>

#include "app/core/data/attached_archive.h"
#include "app/core/data/database_paths.h"
#include "platform/db/database.h"

namespace orvane {

namespace {

// A table and column that hold the code, and the description returned when a row matches.
struct Use {
    std::string_view table;  // in both files unless `live_only`
    std::string_view column;
    std::string_view what;
    bool live_only = false;
};

constexpr Use kSlipKind[] = {{"T_URIAGE", "HINSHU", "売上伝票"}};
constexpr Use kSlipPurpose[] = {{"T_URIAGE", "YOTO", "売上伝票"}};
// Slips come first, so a unit used both in slips and by a product is reported as 売上伝票. Products
// are looked up in the live file only.
constexpr Use kUnit[] = {{"T_URIAGES", "TANI", "売上伝票"}, {"M_SHOHIN", "TANI", "商品ﾏｽﾀ", true}};
constexpr Use kProduct[] = {{"T_URIAGES", "SHCD", "売上伝票"}};
constexpr Use kPaymentMethod[] = {{"T_NYUKIN", "NYHOHO", "入金ﾃﾞｰﾀ"}};

template <std::size_t N>
std::optional<std::string> first_use(platform::db::Database& live, const Use (&uses)[N], std::int64_t code) {
    for (const Use& use : uses) {
        // The live file is searched before the archive for each use. SQL is built only from these
        // constants, and the code is bound as a parameter.
        for (std::string_view schema : {std::string_view("main"), std::string_view(Attached_Archive::Schema)}) {
            if (use.live_only && schema != "main") continue;
            const std::string sql = "SELECT 1 FROM " + std::string(schema) + "." + std::string(use.table) + " WHERE " +
                                    std::string(use.column) + " = ? LIMIT 1";
            // LIMIT 1 stops at the first matching row; the row's own content does not matter.
            if (live.scalar(sql, {code})) return std::string(use.what);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> Code_In_Use_Attached(platform::db::Database& live, Code_Master master, std::int64_t code) {
    switch (master) {
    case Code_Master::Hinshu: return first_use(live, kSlipKind, code);
    case Code_Master::Yoto: return first_use(live, kSlipPurpose, code);
    case Code_Master::Tani: return first_use(live, kUnit, code);
    case Code_Master::Shohin: return first_use(live, kProduct, code);
    case Code_Master::Nyhoho: return first_use(live, kPaymentMethod, code);
    // Closing days have no uses listed, so they always read as unused.
    case Code_Master::Sime: break;
    }
    return std::nullopt;
}

std::optional<std::string> Code_In_Use(Code_Master master, std::int64_t code) {
    platform::db::Database& live = Data_Db();
    // Attached for the lifetime of this call only, and detached when archive goes out of scope
    // after the search.
    Attached_Archive archive(live);
    return Code_In_Use_Attached(live, master, code);
}

}  // namespace orvane
