/*
 * Loads one slip into a Stored_Slip. The header row becomes a map keyed by upper-cased column
 * name, and the line rows, in EDA order, become Stored_Line records. Both public readers share one
 * reader and differ only in their SQL: the joined form adds master names, while the plain form
 * reads just the slip's own tables. Lines are queried only after a header row came back.
 */
#include "app/slip_edit/stored_slip.h"

#include <cctype>

#include "platform/db/database.h"

namespace orvane {

namespace db = platform::db;

namespace {

// Every join is LEFT, so a code missing from its master still returns the slip, with a Null name.
// The customer's terms join on the orderer's code CNCD. M_SIME.BIKO comes back as SIMENM.
constexpr const char* kHeaderSql =
    "SELECT T_URIAGE.*, M_URKBN.URKBNNM, M_KSHOHO.KSHOHONM, M_HINSHU.HINSHUNM, M_YOTO.YOTONM, "
    "M_TOKUISAKI.SKHOHO, M_TOKUISAKI.KZHOHO, M_TOKUISAKI.SIME, M_SKHOHO.SKHOHONM, M_KZHOHO.KZHOHONM, "
    "M_SIME.BIKO AS SIMENM "
    "FROM T_URIAGE "
    "LEFT JOIN M_HINSHU ON T_URIAGE.HINSHU = M_HINSHU.HINSHU "
    "LEFT JOIN M_YOTO ON T_URIAGE.YOTO = M_YOTO.YOTO "
    "LEFT JOIN M_URKBN ON T_URIAGE.URKBN = M_URKBN.URKBN "
    "LEFT JOIN M_KSHOHO ON T_URIAGE.KSHOHO = M_KSHOHO.KSHOHO "
    "LEFT JOIN M_TOKUISAKI ON T_URIAGE.CNCD = M_TOKUISAKI.TSCD "
    "LEFT JOIN M_SKHOHO ON M_TOKUISAKI.SKHOHO = M_SKHOHO.SKHOHO "
    "LEFT JOIN M_KZHOHO ON M_TOKUISAKI.KZHOHO = M_KZHOHO.KZHOHO "
    "LEFT JOIN M_SIME ON M_TOKUISAKI.SIME = M_SIME.SIME "
    "WHERE T_URIAGE.DNO = ?";

constexpr const char* kLinesSql =
    "SELECT T_URIAGES.*, M_KZKBN.KZKBNNM, M_TANI.TANINM "
    "FROM T_URIAGES "
    "LEFT JOIN M_KZKBN ON T_URIAGES.KZKBN = M_KZKBN.KZKBN "
    "LEFT JOIN M_TANI ON T_URIAGES.TANI = M_TANI.TANI "
    "WHERE T_URIAGES.DNO = ? ORDER BY T_URIAGES.EDA";

// Keys are upper-cased so lookups match whatever case the driver reports. The cast to unsigned
// char keeps std::toupper defined for bytes above 127.
std::string upper(std::string name) {
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace

// A missing column answers one shared static Null, so callers may read any name unchecked and keep
// the reference.
const Value& Stored_Slip::operator[](std::string_view column) const {
    static const Value none = Null{};
    const auto it = header.find(column);
    return it == header.end() ? none : it->second;
}

namespace {

std::optional<Stored_Slip> read(db::Database& file, std::int64_t dno, const char* header_sql, const char* lines_sql) {
    std::optional<Stored_Slip> slip;
    for (const db::Row& row : file.query(header_sql, {dno})) {
        // Each header row found replaces the slip with a fresh one.
        slip.emplace();
        // The first of two columns of one name is the slip's own.
        for (int i = 0; i < row.column_count(); ++i)
            slip->header.emplace(upper(row.column_name(i)), From_Db(row.value(i)));
    }
    if (!slip) return slip;
    for (const db::Row& row : file.query(lines_sql, {dno})) {
        // Lines are looked up by column name, not position, so the joined and plain queries fill
        // the same fields. A column the plain query lacks, such as TANINM or KZKBNNM, comes back
        // Null.
        const auto v = [&row](const char* column) {
            for (int i = 0; i < row.column_count(); ++i)
                if (upper(row.column_name(i)) == column) return From_Db(row.value(i));
            return Value(Null{});
        };
        slip->lines.push_back({v("EDA"), v("SHCD"), v("SHNAME"), v("SU"), v("TANI"), v("TANINM"), v("TANKA"), v("KIN"),
                               v("KZKBN"), v("KZKBNNM")});
    }
    return slip;
}

}  // namespace

std::optional<Stored_Slip> Stored_Slip_Read(db::Database& data, std::int64_t dno) {
    return read(data, dno, kHeaderSql, kLinesSql);
}

std::optional<Stored_Slip> Stored_Slip_Read_Plain(db::Database& file, std::int64_t dno) {
    return read(file, dno, "SELECT * FROM T_URIAGE WHERE DNO = ?",
                "SELECT * FROM T_URIAGES WHERE DNO = ? ORDER BY EDA");
}

}  // namespace orvane
