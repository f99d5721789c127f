/*
 * Reads what the invoice forms print into plain structs. The run's invoices and slips come from
 * the work tables of Temp_Db. A stored invoice is looked up in Data_Db and then in OldData_Db,
 * while billed slips and goods lines come from OldData_Db. Seikyu_Goods_Reader loads the unit
 * names of Data_Db once and matches each goods line's unit code against them in memory.
 */
#include "app/billing/seikyu_print_sources.h"

#include <algorithm>

#include "app/core/data/database_paths.h"
#include "app/core/values/value_routines.h"
#include "platform/db/database.h"

namespace orvane {
namespace db = platform::db;

namespace {

// Every field goes through From_Db, so a NULL column arrives as a null Value rather than failing
// here.
Value column(const db::Row& r, const char* name) { return From_Db(r.value(name)); }

// The customer columns are named differently in the work table and the stored table, so the caller
// passes their names: TSNAME, TSZIP and TSADDR for the run, CNNAME, CNZIP and CNADDR for a stored
// invoice.
Seikyu_Invoice invoice_of(const db::Row& r, const char* name, const char* zip, const char* address) {
    Seikyu_Invoice inv;
    inv.sno = column(r, "SNO");
    // Kept as an integer because the run print passes it as the key of Seikyu_Run_Slips.
    inv.tscd = To_Long(column(r, "TSCD"));
    inv.smdate = column(r, "SMDATE");
    inv.name = column(r, name);
    inv.zip = column(r, zip);
    inv.address = column(r, address);
    inv.skhoho = column(r, "SKHOHO");
    inv.zenzan = column(r, "ZENZAN");
    inv.nyukin = column(r, "NYUKIN");
    inv.kaiage = column(r, "KAIAGE");
    inv.tax = column(r, "TAX");
    inv.total = column(r, "TOTAL");
    return inv;
}

}  // namespace

std::vector<Seikyu_Invoice> Seikyu_Run_Invoices() {
    std::vector<Seikyu_Invoice> out;
    for (const db::Row& r :
         Temp_Db().query("SELECT * FROM W_SEIKYU WHERE SIMEFLG <> 0 AND PRINTFLG <> 0 ORDER BY SNO, rowid")) {
        Seikyu_Invoice inv = invoice_of(r, "TSNAME", "TSZIP", "TSADDR");
        // Fills indices 1 to 7 from LOGO1 to LOGO7; index 0 is left as default-constructed.
        for (int i = 1; i <= 7; ++i)
            inv.logo[static_cast<std::size_t>(i)] = column(r, ("LOGO" + std::to_string(i)).c_str());
        out.push_back(std::move(inv));
    }
    return out;
}

std::vector<Seikyu_Slip> Seikyu_Run_Slips(std::int64_t tscd) {
    std::vector<Seikyu_Slip> out;
    // The run's slips carry their amount in KIN; the stored slips below use TOTAL.
    for (const db::Row& r : Temp_Db().query("SELECT * FROM W_SEIKYUS WHERE TSCD = ? ORDER BY TSCD, EDA", {tscd}))
        out.push_back({column(r, "HIDUKE"), column(r, "DNO"), column(r, "HINMEI"), column(r, "TDNAME"),
                       column(r, "KIN"), column(r, "TAX")});
    return out;
}

std::optional<Seikyu_Invoice> Seikyu_Stored_Invoice(std::int64_t sno) {
    // The customer's latest invoice lies in DATA.mdb, the earlier ones in the archive.
    for (db::Database* file : {&Data_Db(), &OldData_Db()})
        for (const db::Row& r : file->query("SELECT * FROM T_SEIKYU WHERE SNO = ?", {sno}))
            return invoice_of(r, "CNNAME", "CNZIP", "CNADDR");
    return std::nullopt;
}

std::vector<Seikyu_Slip> Seikyu_Billed_Slips(std::int64_t sno) {
    std::vector<Seikyu_Slip> out;
    for (const db::Row& r :
         OldData_Db().query("SELECT * FROM T_URIAGE WHERE SNO = ? ORDER BY substr(HTDATE, 1, 10), DNO", {sno}))
        out.push_back({column(r, "HTDATE"), column(r, "DNO"), column(r, "HINMEI"), column(r, "TDNAME"),
                       column(r, "TOTAL"), column(r, "TAX")});
    return out;
}

Seikyu_Goods_Reader::Seikyu_Goods_Reader() {
    // Loaded once per reader, and each goods line is then looked up in this vector.
    for (const db::Row& r : Data_Db().query("SELECT TANI, TANINM FROM M_TANI"))
        units_.emplace_back(r.integer("TANI"), r.text("TANINM"));
}

std::vector<Seikyu_Goods> Seikyu_Goods_Reader::lines_of(const Value& dno) {
    std::vector<Seikyu_Goods> out;
    for (const db::Row& r : OldData_Db().query("SELECT * FROM T_URIAGES WHERE DNO = ? ORDER BY EDA", {To_Db(dno)})) {
        // taninm starts null and stays null when the line has no unit code or no unit has that
        // code.
        Seikyu_Goods g{column(r, "SHNAME"), column(r, "SU"), column(r, "TANI"), Null{},
                       column(r, "TANKA"),  column(r, "KIN")};
        // A unit code without a row of M_TANI has no name (the left join of the units).
        if (!Is_Null(g.tani)) {
            const std::int64_t tani = To_Long(g.tani);
            // When codes repeat in M_TANI, the first one read wins.
            const auto unit =
                std::find_if(units_.begin(), units_.end(), [&](const auto& u) { return u.first == tani; });
            if (unit != units_.end()) g.taninm = unit->second;
        }
        out.push_back(std::move(g));
    }
    return out;
}

bool Seikyu_Balance_Forward(const Seikyu_Invoice& invoice) {
    // Blank is tested before Is_Numeric and To_Long. "0" gives true, while "", "1" and non-numeric
    // text give false.
    return !Is_Blank(invoice.skhoho) && Is_Numeric(invoice.skhoho) && To_Long(invoice.skhoho) == 0;
}

}  // namespace orvane
