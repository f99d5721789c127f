#include "app/masters/tokuisaki_save.h"

#include "app/core/data/database_paths.h"

namespace orvane {

bool Tokuisaki_Save(std::int64_t code, const Tokuisaki_Changes& c) {
    return Data_Db().execute(
               "UPDATE M_TOKUISAKI SET TSNAME = ?, TSZIP = ?, TSADDR = ?, TSTel1 = ?, TSTel2 = ?, TSTel3 = ?, Skhoho = ?, "
               "Kshoho = ?, Kzhoho = ?, Sime = ?, Koza = ?, Mail = ?, InitZan = ?, ZAN = ?, PTNNO = ?, Comment = ?, "
               "Ksite = ? WHERE TSCD = ?",
               {c.TSNAME, c.TSZIP, c.TSADDR, c.TSTEL1, c.TSTEL2, c.TSTEL3, c.SKHOHO, c.KSHOHO, c.KZHOHO, c.SIME, c.KOZA,
                c.MAIL, c.INITZAN, c.ZAN, c.PTNNO, To_Db(c.COMMENT), c.KSITE, code}) > 0;
}

}  // namespace orvane
