#include "app/receivables/tests/store_fixture.h"

#include <sstream>

#include "app/core/data/database_paths.h"
#include "app/core/records/system_records.h"
#include "app/core/schema/database_files.h"
#include "app/core/values/date_routines.h"
#include "platform/clock/clock.h"

namespace receivables_test {

using namespace orvane;

void Store::SetUp() {
    using schema::DatabaseFile;
    data_path = (dir / "DATA.mdb").string();
    old_path = (dir / "OldDATA.mdb").string();
    temp_path = (dir / "Temp.Mdb").string();
    Data_Mdb_Path = data_path;
    OldData_Mdb_Path = old_path;
    Temp_Mdb_Path = temp_path;
    schema::create_database_file(DatabaseFile::Data, data_path);
    schema::create_database_file(DatabaseFile::OldData, old_path);
    schema::create_database_file(DatabaseFile::Temp, temp_path);
    platform::clock::set_now(platform::clock::DateTime{2009, 5, 10, 10, 0, 0});
    System_Rec = System_Record{};
    System_Rec.INSTALL_DATE = Date{std::chrono::year(2008), std::chrono::October, std::chrono::day(1)};
    data("INSERT INTO M_SYSTEM (Kno, INSTALL_DATE, GTDATE) VALUES (1, '2008-10-01', '2008-09-01');");
    set_closed_month("2008-09-01");
}

void Store::TearDown() {
    Close_Databases();
    platform::clock::set_now(std::nullopt);
}

void Store::set_closed_month(const std::string& gtdate) {
    data("UPDATE M_SYSTEM SET GTDATE = '" + gtdate + "';");
    System_Rec.GTDATE = *Date_From_Db_Text(gtdate);
}

namespace {
std::string run_sqlite(const std::string& file, const std::string& script) {
    Close_Databases();
    const testsupport::ProcessResult r = testsupport::run({"sqlite3", "-bail", file}, script);
    EXPECT_EQ(r.exit_code, 0) << script;
    std::string out = r.out;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}
}  // namespace

std::string Store::data(const std::string& script) { return run_sqlite(data_path, script); }
std::string Store::old(const std::string& script) { return run_sqlite(old_path, script); }
std::string Store::temp(const std::string& script) { return run_sqlite(temp_path, script); }

std::string Store::all(const std::string& script) {
    return run_sqlite(data_path, "ATTACH '" + old_path + "' AS old; ATTACH '" + temp_path + "' AS work;\n" + script);
}

std::vector<std::string> Store::lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

}  // namespace receivables_test
