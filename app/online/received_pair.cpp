#include "app/online/received_pair.h"

#include <optional>
#include <string>
#include <vector>

#include "app/online/local_files.h"
#include "app/online/received_databases.h"
#include "app/online/sound_files.h"
#include "platform/db/database.h"
#include "platform/db/file_lock.h"
#include "platform/log/log.h"

namespace orvane {

namespace fs = std::filesystem;

namespace {

constexpr const char* Area = "online";

// One kind of row that moves between the files: what the shop calls it,
// what goes before the rows' names, and the rows of DATA.mdb ("main") the
// archive ("Archive") holds too, each named in the column "named".
struct Moved_Kind {
    const char* what;
    const char* label;
    const char* sql;
};

const Moved_Kind Moved_Kinds[] = {
    {"伝票", "伝票番号 ",
     "SELECT DNO AS named FROM main.T_URIAGE WHERE DNO IN (SELECT DNO FROM Archive.T_URIAGE) "
     "ORDER BY DNO"},
    {"請求書", "請求書番号 ",
     "SELECT SNO AS named FROM main.T_SEIKYU WHERE SNO IN (SELECT SNO FROM Archive.T_SEIKYU) "
     "ORDER BY SNO"},
    // An archived payment's invoice that DATA.mdb knows: the customer's
    // invoice there, or one archived with a closing date not after it.
    {"入金", "",
     "SELECT '得意先コード ' || d.TSCD || ' の ' || IFNULL(replace(substr(d.NYDATE, 1, 10), '-', '/'), '日付なし') || "
     "' の入金 ' || printf('%,d', d.KIN) || '円（入金番号 ' || d.NNO || '）' AS named FROM main.T_NYUKIN d "
     "WHERE EXISTS (SELECT 1 FROM Archive.T_NYUKIN a WHERE a.TSCD IS d.TSCD AND a.NYDATE IS d.NYDATE "
     "AND a.NYHOHO IS d.NYHOHO AND a.KIN IS d.KIN AND a.NEBIKI IS d.NEBIKI AND a.BIKO IS d.BIKO "
     "AND NOT EXISTS (SELECT 1 FROM main.T_SEIKYU s WHERE s.TSCD IS a.TSCD AND (s.SNO = a.SNO "
     "OR EXISTS (SELECT 1 FROM Archive.T_SEIKYU o WHERE o.SNO = a.SNO AND o.TSCD IS a.TSCD "
     "AND IFNULL(o.SMDATE <= s.SMDATE, 1))))) "
     "ORDER BY d.NNO"},
    {"月の売掛残高", "",
     "SELECT '得意先コード ' || d.TSCD || ' の ' || CAST(substr(d.GTDATE, 1, 4) AS INTEGER) || '年' || "
     "CAST(substr(d.GTDATE, 6, 2) AS INTEGER) || '月分' AS named FROM main.T_URIKAKE d "
     "WHERE EXISTS (SELECT 1 FROM Archive.T_URIKAKE a WHERE a.TSCD IS d.TSCD "
     "AND substr(a.GTDATE, 1, 7) = substr(d.GTDATE, 1, 7)) ORDER BY d.TSCD, d.GTDATE"},
};

// The rows of one kind both files hold: the first few, and how many.
std::optional<std::string> held_twice(platform::db::Database& pair, const Moved_Kind& kind) {
    std::vector<std::string> named;
    std::int64_t count = 0;
    for (const platform::db::Row& row : pair.query(kind.sql))
        if (++count <= 5) named.push_back(row.text("named"));
    if (count == 0) return std::nullopt;
    return "同じ" + std::string(kind.what) + "があります（" + kind.label + Names_Listed(named) +
           (count > 5 ? " ほか、全 " + std::to_string(count) + " 件" : "") + "）。";
}

}  // namespace

void Require_Received_Pair(const fs::path& live_data, const fs::path& live_archive) {
    const fs::path data = Received_Name(live_data), archive = Received_Name(live_archive);
    std::vector<std::string> found;
    {
        platform::db::Database pair(data, platform::db::OpenMode::ReadOnly);
        pair.attach(archive, "Archive");
        for (const Moved_Kind& kind : Moved_Kinds)
            if (std::optional<std::string> twice = held_twice(pair, kind)) found.push_back(*twice);
        pair.detach("Archive");
    }
    for (const fs::path& read : {data, archive}) Remove_Quietly(platform::db::lock_path_for(read), Area);
    if (found.empty()) return;
    std::string told =
        "受信した " + live_data.filename().string() + " と " + live_archive.filename().string() + " の両方に";
    for (std::size_t i = 0; i < found.size(); ++i) told += (i == 0 ? "" : "両方に") + found[i];
    platform::log::write(Area, "refused: rows in both received files: " + told);
    Local_Failure(told + "\r\n別々の時点のファイルのため、受信したデータには入れ替えませんでした。" +
                  "開発元に、同じ時点の2つのファイルを送り直すよう連絡して下さい。");
}

}  // namespace orvane
