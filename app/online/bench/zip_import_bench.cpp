// The postal dictionary rebuilt from a KEN_ALL.CSV of 125,000 records in the
// file's real layout (code page 932, CR LF, 15 fields, towns with remarks in
// parentheses, readings longer than 20 characters), and, in the same run,
// the sqlite3 program's ".import" of the same rows into the M_ZIP of a
// shipped Zip.mdb. Each is timed on a fresh copy of the shipped file, five
// times; the medians are printed.
//
// Run: bench/zip_import_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/core/schema/database_files.h"
#include "app/online/ken_all_record.h"
#include "app/online/zip_csv_convert.h"
#include "platform/db/database.h"
#include "platform/text/cp932.h"
#include "testsupport/testsupport.h"

namespace fs = std::filesystem;
using namespace orvane;

namespace {

// The count of records written, and also the row count each sqlite3 import is checked against
// after its run.
constexpr int kRecords = 125000;
constexpr int kRuns = 5;

// The three tables each hold eight entries: records pick a prefecture by city % 8 and a town part
// and its reading by the same i % 8, so a town and its reading stay paired.
const char* const kPrefectures[] = {"北海道", "青森県", "東京都", "神奈川県", "京都府", "大阪府", "福岡県", "沖縄県"};
const char* const kTownParts[] = {"本町", "旭ケ丘", "大通西", "中央", "新町", "栄町", "緑ケ丘", "南"};
const char* const kReadings[] = {"ﾎﾝﾁｮｳ", "ｱｻﾋｶﾞｵｶ", "ｵｵﾄﾞｵﾘﾆｼ", "ﾁｭｳｵｳ", "ｼﾝﾏﾁ", "ｻｶｴﾏﾁ", "ﾐﾄﾞﾘｶﾞｵｶ", "ﾐﾅﾐ"};

// Left-pads with zeros and never cuts: digits(7, 3) is "007", digits(1234, 3) stays "1234".
std::string digits(int n, int width) {
    std::string s = std::to_string(n);
    return std::string(static_cast<std::size_t>(std::max(0, width - static_cast<int>(s.size()))), '0') + s;
}

// Each full-width digit is three UTF-8 bytes, so digit d is the three bytes at d * 3: 12 gives
// "１２".
std::string full_width_number(int n) {
    std::string out;
    for (char c : std::to_string(n))
        out += std::string("０１２３４５６７８９").substr(static_cast<std::size_t>(c - '0') * 3, 3);
    return out;
}

// One record a line, as Japan Post writes them.
std::string ken_all_text() {
    std::string text;
    text.reserve(static_cast<std::size_t>(kRecords) * 150);
    // Sixty records share a city. For i = 125: city 2 (東京都), part 5 gives "栄町５", and 125 % 5 == 0
    // adds the parenthesised remark and lengthens the reading.
    for (int i = 0; i < kRecords; ++i) {
        const int city = i / 60;
        const std::string ken = kPrefectures[city % 8];
        const std::string shi = "第" + full_width_number(city) + "市";
        const int part = i % 8;
        std::string town = kTownParts[part] + full_width_number(i % 60);
        std::string reading = std::string(kReadings[part]) + std::to_string(i % 60);
        if (i % 5 == 0) {
            town += "（１～１９丁目）";
            reading += "(1-19ﾁｮｳﾒ)ｲﾁﾊﾞﾝﾁ";
        }
        // The first record of every city is replaced whole, so it carries no remark even though i
        // % 5 is also 0.
        if (i % 60 == 0) {
            town = "以下に掲載がない場合";
            reading = "ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ";
        }
        // Fifteen fields: city code, old code padded with two spaces, seven-digit code, three
        // readings, three names and six zero flags, each line ending in CR LF.
        text += digits(city, 5) + ",\"" + digits(i % 1000, 3) + "  \",\"" + digits(i, 7) + "\",\"ｹﾝ\",\"ﾀﾞｲ" +
                std::to_string(city) + "ｼ\",\"" + reading + "\",\"" + ken + "\",\"" + shi + "\",\"" + town +
                "\",0,0,0,0,0,0\r\n";
    }
    return text;
}

// Takes a copy to sort; with the five runs here it returns the third smallest.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double seconds_of(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A sqlite3 CSV field: quoted, quotes doubled.
std::string csv_field(const std::string& s) {
    std::string out = "\"";
    // Every character, quotes included, goes inside the quotes, so commas in a field need no other
    // handling.
    for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

}  // namespace

int main() {
    testsupport::TempDir dir("bench-zip-import");
    const fs::path shipped = dir / "shipped.mdb";
    schema::create_database_file(schema::DatabaseFile::Zip, shipped);

    // The text is built in UTF-8 once: the CSV gets its code page 932 form, and the sqlite3 rows
    // are derived from the same text, so both sides load the same records.
    const std::string utf8 = ken_all_text();
    const fs::path csv = dir / "KEN_ALL.CSV";
    testsupport::write_file(csv, platform::text::to_cp932(utf8));

    // The same rows for the sqlite3 program: M_ZIP's columns, UTF-8 CSV.
    const fs::path rows = dir / "rows.csv";
    {
        std::string out;
        int id = 0;
        // Relies on every line ending in CR LF, which ken_all_text guarantees; the last line's end
        // is the text's end.
        for (std::size_t start = 0; start < utf8.size();) {
            const std::size_t end = utf8.find("\r\n", start);
            const Zip_Row r = Ken_All_Row(Csv_Line_Fields(std::string_view(utf8).substr(start, end - start)));
            start = end + 2;
            // Ids are numbered from 1 in line order and written as M_ZIP's first column.
            out += std::to_string(++id) + "," + csv_field(r.ZIP) + "," + csv_field(r.KEN) + "," + csv_field(r.SHI) +
                   "," + csv_field(r.MACHI) + "," + csv_field(r.ADDR) + "," + csv_field(r.S) + "," + csv_field(r.M) +
                   "," + csv_field(r.K) + "\n";
        }
        testsupport::write_file(rows, out);
    }

    std::vector<double> convert, convert_compact, cli;
    for (int run = 0; run < kRuns; ++run) {
        // Each run works on its own fresh copy of the shipped file, so no run sees rows left by an
        // earlier one.
        const fs::path work = dir / ("work" + std::to_string(run) + ".mdb");
        fs::copy_file(shipped, work);
        convert.push_back(seconds_of([&] { Zip_Csv_Convert(work, csv, {2024, 5, 31, 0, 0, 0}); }));
        // Adds the compaction time of the same run to its conversion time rather than timing
        // compaction alone.
        convert_compact.push_back(convert.back() + seconds_of([&] { platform::db::Database::compact(work); }));

        const fs::path target = dir / ("cli" + std::to_string(run) + ".mdb");
        fs::copy_file(shipped, target);
        // The timed work includes starting the sqlite3 process, which reads the import command
        // from standard input.
        cli.push_back(seconds_of([&] {
            const auto r =
                testsupport::run({"sqlite3", target.string()}, ".import --csv " + rows.string() + " M_ZIP\n");
            if (r.exit_code != 0) std::fprintf(stderr, "sqlite3 failed: %s\n", r.out.c_str());
        }));
        platform::db::Database check(target, platform::db::OpenMode::ReadOnly);
        if (std::get<std::int64_t>(*check.scalar("SELECT count(*) FROM M_ZIP")) != kRecords)
            std::fprintf(stderr, "sqlite3 imported a different number of rows\n");
    }
    std::printf("records                                  %d\n", kRecords);
    std::printf("Zip_Csv_Convert (read, convert, insert)  %.3f s\n", median(convert));
    std::printf("  and the compaction before install      %.3f s\n", median(convert_compact));
    std::printf("sqlite3 .import of the same rows         %.3f s\n", median(cli));
    // A ratio of the two medians, not a median of per-run ratios.
    std::printf("ratio (convert / sqlite3 .import)        %.2f\n", median(convert) / median(cli));
    return 0;
}
