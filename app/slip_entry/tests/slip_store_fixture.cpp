/*
 * Gives each slip test new DATA, old-data and JFTD databases in a temporary folder, a fixed clock,
 * the shop's system record with a cleared save record, and one member shop in JFTD. TearDown
 * closes the databases and clears the clock, so no test sees another's state. sql() reads DATA
 * through the sqlite3 shell at data_path. Relay_Slip starts from Own_Shop_Slip and overrides or
 * adds fields.
 */
#include "slip_store_fixture.h"

#include "app/core/database_paths.h"
#include "app/core/slip_records.h"
#include "app/core/system_records.h"
#include "platform/clock/clock.h"
#include "platform/db/database.h"
#include "testsupport/shop/shop_folder.h"
#include "testsupport/sqlite_cli.h"

namespace slip_store {

using namespace orvane;

void Slip_Store::SetUp() {
    using testsupport::DatabaseFile;
    testsupport::use_new_databases(dir.path(), {DatabaseFile::Data, DatabaseFile::OldData, DatabaseFile::Jftd});
    // Taken after use_new_databases, so sql() reads the file behind Data_Mdb_Path.
    data_path = Data_Mdb_Path;
    platform::clock::set_now(platform::clock::DateTime{2010, 3, 15, 10, 0, 0});
    System_Rec = System_Record{};
    System_Rec.Kno = 1;
    // With tax 0.05, the own-shop subtotal of 3,000 gives the 150 tax and the 3,150 total set
    // below.
    System_Rec.Tax = 0.05;
    Slip_Save_Rec_Clear();
    platform::db::Database jftd(Jftd_Mdb_Path);
    // The member code Relay_Slip puts in In_Youcd.
    jftd.execute("INSERT INTO M_JFTD_MEIBO (会員店コード, 会員店名) VALUES ('12345678', '花のアトリエ')");
}

void Slip_Store::TearDown() {
    // TearDown runs before the fixture's members are destroyed, so the databases close before the
    // temporary folder goes.
    Close_Databases();
    platform::clock::set_now(std::nullopt);
}

std::string Slip_Store::sql(const std::string& statement) const {
    // The shell ends its output with a line break; removing it lets a single value compare equal
    // to a plain string.
    return testsupport::without_last_line_break(testsupport::sqlite3(data_path, statement).out);
}

Slip_Fields Slip_Store::Own_Shop_Slip() {
    Slip_Fields f;
    f.set("In_DENKBN", "0");
    f.set("In_HTDATE", 0, "10");
    f.set("In_HTDATE", 1, "3");
    f.set("In_HTDATE", 2, "20");
    f.set("In_TDNAME", "山田花子");
    f.set("In_TDADDR", "札幌市北区1-1");
    f.set("In_CNNAME", "鈴木一郎");
    f.set("In_KSHOHO", "0");
    f.set("In_SKHOHO", "0");
    f.set("In_KZHOHO", "0");
    f.set("In_SIME", "0");
    f.set("In_HINSHU", "1");
    f.set("In_YOTO", "1");
    f.set("In_HINMEI", "アレンジメント");
    f.set("In_SHOKEI", "3,000");
    f.set("In_TAX", "150");
    f.set("In_TOTAL", "3,150");
    return f;
}

Meisai_Array Slip_Store::Own_Shop_Lines() {
    Meisai_Array lines(1);
    lines[0].SHCD = "12";
    lines[0].SHNAME = "花束Ａ";
    lines[0].SU = 1;
    lines[0].TANI = "2";
    lines[0].TANKA = 3000;
    // KIN is SU 1 times TANKA 3000, matching In_SHOKEI.
    lines[0].KIN = 3000;
    lines[0].KZKBN = "2";
    return lines;
}

Slip_Fields Slip_Store::Relay_Slip() {
    Slip_Fields f = Own_Shop_Slip();
    f.set("In_DENKBN", "1");
    f.set("In_TDZIP", "060-0001");
    f.set("In_JSU", "1");
    f.set("In_JTANI", "1");
    f.set("In_JKIN", "5,000");
    f.set("In_JTESU", "525");
    f.set("In_JSHOKEIHI", "");
    // 5,000 plus the 525 fee gives 5,525.
    f.set("In_JSHOKEI", "5,525");
    f.set("In_JTAX", "263");
    f.set("In_JTOTAL", "5,525");
    f.set("In_Youcd", "12345678");
    return f;
}

}  // namespace slip_store
