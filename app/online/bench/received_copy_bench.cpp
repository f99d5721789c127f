// A postal dictionary from the update server copied into the program's own
// schema, as the live update installs it: 120,000 rows of M_ZIP, once as
// served and once with a postal code of ten megabytes among them (row
// 60,000), which every later row's insert beside the huge key in the ZIP
// index used to read whole. Each is timed three times on the same served
// file; the medians are printed with how each ended.
//
// Run: bench/received_copy_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/core/schema/database_files.h"
#include "app/online/schema_copy.h"
#include "platform/db/database.h"
#include "platform/net/ftp.h"
#include "testsupport/testsupport.h"

namespace fs = std::filesystem;
using namespace orvane;

namespace {

constexpr int kRows = 120000;
constexpr int kRuns = 3;

void make_served_dictionary(const fs::path& file, bool huge_code) {
    schema::create_database_file(schema::DatabaseFile::Zip, file);
    platform::db::Database d(file);
    auto tx = d.begin(platform::db::TxMode::Immediate);
    d.execute("UPDATE VER SET Version = '2009-11-11 00:00:00'");
    for (int i = 1; i <= kRows; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "%03d-%04d", i / 10000, i % 10000);
        d.execute(
            "INSERT INTO M_ZIP (Id, ZIP, KEN, SHI, MACHI, ADDR, S, M, K) VALUES (?, ?, '東京都', '千代田区', ?, ?, "
            "'ﾁﾖﾀﾞｸ', 'ﾏﾁ', 'ﾏ')",
            {std::int64_t{i}, std::string(code), "町" + std::to_string(i), "東京都千代田区町" + std::to_string(i)});
    }
    // Put in afterwards, so that making the file does not itself read it at every insert.
    if (huge_code)
        d.execute("UPDATE M_ZIP SET ZIP = ? WHERE Id = ?", {std::string(10'000'000, '1'), std::int64_t{kRows / 2}});
    tx.commit();
}

struct Outcome {
    double ms;
    std::string ended;
};

Outcome copy_once(const fs::path& served, const fs::path& copy) {
    const auto start = std::chrono::steady_clock::now();
    std::string ended = "copied";
    try {
        Copy_Into_Own_Schema(served, "Zip.mdb", schema::DatabaseFile::Zip, copy);
    } catch (const platform::net::FtpError& e) {
        ended = std::string("refused: ") + e.what();
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    return {took.count(), ended};
}

void run(const char* what, bool huge_code, const fs::path& folder) {
    const fs::path served = folder / (std::string(huge_code ? "huge" : "plain") + "-Zip.mdb");
    make_served_dictionary(served, huge_code);
    std::vector<double> times;
    std::string ended;
    for (int run = 0; run < kRuns; ++run) {
        const Outcome o = copy_once(served, folder / "Zip.mdb-copy");
        times.push_back(o.ms);
        ended = o.ended;
    }
    std::sort(times.begin(), times.end());
    std::printf("%-40s median %9.1f ms  (%s)\n", what, times[times.size() / 2], ended.c_str());
}

}  // namespace

int main() {
    testsupport::TempDir folder{"received-copy-bench"};
    run("120,000 rows as served", false, folder.path());
    run("120,000 rows, one code of 10 MB", true, folder.path());
    return 0;
}
