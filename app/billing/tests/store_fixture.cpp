#include "app/billing/tests/store_fixture.h"

#include <sstream>

#include "app/core/data/database_paths.h"
#include "app/core/records/system_records.h"
#include "app/core/schema/database_files.h"
#include "platform/clock/clock.h"

namespace billing_test {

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
    for (int i = 1; i <= 7; ++i) System_Rec.Logo[static_cast<std::size_t>(i)] = "店" + std::to_string(i);
}

void Store::TearDown() {
    Close_Databases();
    platform::clock::set_now(std::nullopt);
}

std::string Run_Sqlite(const std::string& file, const std::string& script) {
    Close_Databases();
    const testsupport::ProcessResult r = testsupport::run({"sqlite3", "-bail", file}, script);
    EXPECT_EQ(r.exit_code, 0) << script;
    std::string out = r.out;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

std::string Store::data(const std::string& script) { return Run_Sqlite(data_path, script); }
std::string Store::old(const std::string& script) { return Run_Sqlite(old_path, script); }
std::string Store::temp(const std::string& script) { return Run_Sqlite(temp_path, script); }

std::vector<std::string> Store::lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

}  // namespace billing_test
