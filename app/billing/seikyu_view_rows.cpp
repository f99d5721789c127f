/*
 * Reads one committed invoice for the view without writing anything. It looks in DATA.mdb first
 * and then in the attached archive, and reads its slips and, on request, their goods lines from
 * the archive. All queries run in one deferred transaction while the archive is attached.
 */
#include "app/billing/seikyu_view_rows.h"

#include "app/core/data/attached_archive.h"
#include "app/core/data/database_paths.h"
#include "platform/db/database.h"

namespace orvane {
namespace db = platform::db;

namespace {

// `schema` selects the file searched, main or the attached archive; the first row found is used.
std::optional<Seikyu_View_Invoice> read_invoice(db::Database& live, const char* schema, std::int64_t sno) {
    for (const db::Row& r : live.query(std::string("SELECT * FROM ") + schema + ".T_SEIKYU WHERE SNO = ?", {sno})) {
        Seikyu_View_Invoice v;
        v.sno = r.integer("SNO");
        v.tscd = r.integer("TSCD");
        v.smdate = From_Db(r.value("SMDATE"));
        v.cnzip = From_Db(r.value("CNZIP"));
        v.cnaddr = From_Db(r.value("CNADDR"));
        v.cnname = From_Db(r.value("CNNAME"));
        v.skhoho = From_Db(r.value("SKHOHO"));
        v.zenzan = From_Db(r.value("ZENZAN"));
        v.nyukin = From_Db(r.value("NYUKIN"));
        v.kaiage = From_Db(r.value("KAIAGE"));
        v.tax = From_Db(r.value("TAX"));
        v.total = From_Db(r.value("TOTAL"));
        return v;
    }
    return std::nullopt;
}

// The left join keeps a goods line whose unit code has no row in main's M_TANI; its TANINM is then
// null.
std::vector<Seikyu_View_Goods> read_goods(db::Database& live, const Value& dno) {
    std::vector<Seikyu_View_Goods> out;
    for (const db::Row& r : live.query("SELECT g.SHNAME, g.SU, g.TANI, g.TANKA, g.KIN, t.TANINM "
                                       "FROM OldData.T_URIAGES g LEFT JOIN main.M_TANI t ON g.TANI = t.TANI "
                                       "WHERE g.DNO = ? ORDER BY g.EDA",
                                       {To_Db(dno)}))
        out.push_back({From_Db(r.value("SHNAME")), From_Db(r.value("SU")), From_Db(r.value("TANI")),
                       From_Db(r.value("TANINM")), From_Db(r.value("TANKA")), From_Db(r.value("KIN"))});
    return out;
}

}  // namespace

std::optional<Seikyu_View_Invoice> Seikyu_View_Read(std::int64_t sno, bool with_goods) {
    db::Database& live = Data_Db();
    // The archive stays attached only while this function runs, so every archive query must happen
    // before it returns.
    Attached_Archive archive(live);
    db::Transaction tx = live.begin(db::TxMode::Deferred);
    std::optional<Seikyu_View_Invoice> invoice = read_invoice(live, "main", sno);
    if (!invoice) {
        invoice = read_invoice(live, Attached_Archive::Schema, sno);
        // Missing from both files: no slips are read.
        if (!invoice) return std::nullopt;
        // Set only when the row came from the archive.
        invoice->archived = true;
    }
    // Slips are sorted on the whole HTDATE, then DNO.
    for (const db::Row& r : live.query("SELECT HTDATE, DNO, HINMEI, CNNAME, TDNAME, TOTAL, TAX FROM OldData.T_URIAGE "
                                       "WHERE SNO = ? ORDER BY HTDATE, DNO",
                                       {sno})) {
        Seikyu_View_Slip s{From_Db(r.value("HTDATE")), From_Db(r.value("DNO")),
                           From_Db(r.value("HINMEI")), From_Db(r.value("CNNAME")),
                           From_Db(r.value("TDNAME")), From_Db(r.value("TOTAL")),
                           From_Db(r.value("TAX")),    {}};
        // One extra query per slip, run only when goods lines are asked for.
        if (with_goods) s.goods = read_goods(live, s.dno);
        invoice->slips.push_back(std::move(s));
    }
    return invoice;
}

}  // namespace orvane
