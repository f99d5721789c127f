// The postal-code lookups on a synthetic dictionary of 125,000 rows with
// the real table's shape (47 prefectures, about 40 cities each, about 66
// town areas per city): postal code to address, address to postal code
// with and without the prefecture, the first address search after the
// dictionary changed (the city list read again), and the browser's town
// list of a city.
//
// Run: bench/zip_lookup_bench (offscreen by default).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/core/data/database_paths.h"
#include "app/core/schema/database_files.h"
#include "app/masters/tokuisaki_list_query.h"
#include "app/masters/zip_cities.h"
#include "app/masters/zip_list_buttons.h"
#include "app/masters/zip_list_query.h"
#include "app/masters/zip_lookup.h"
#include "platform/db/database.h"
#include "platform/forms/application.h"
#include "testsupport/testsupport.h"

namespace fs = std::filesystem;
namespace db = platform::db;
using namespace orvane;

namespace {

constexpr int kRows = 125000;
constexpr int kCitiesPerPrefecture = 40;

// Name parts; a name is a few of them picked by the digits of a number, so
// that names are many, of varied length and repeatable.
constexpr std::array<const char*, 16> kParts = {"山", "川", "田", "中", "大", "小", "本", "新",
                                                "北", "南", "東", "西", "高", "松", "岡", "島"};
constexpr std::array<const char*, 4> kCitySuffix = {"市", "区", "町", "村"};

std::string name_of(int number, int length) {
    std::string name;
    for (int i = 0; i < length; ++i) {
        name += kParts[static_cast<std::size_t>(number % 16)];
        number /= 16;
    }
    return name;
}

struct Address {
    std::string zip;
    std::string ken;
    std::string shi;
    std::string machi;
};

// Every city name spells its own number, so that it is the country's only
// city of that name; town names of a city are of one length, so that none
// begins another, and end in "丁", which no city name does.
std::vector<Address> build_dictionary(const fs::path& file) {
    schema::create_database_file(schema::DatabaseFile::Zip, file);
    db::Database d(file);
    std::vector<Address> samples;
    std::mt19937 rng(11);
    auto tx = d.begin();
    int rows = 0;
    for (int p = 1; p <= Prefecture_Count && rows < kRows; ++p) {
        const std::string ken(Prefecture_Button_At(p).name);
        for (int c = 0; c < kCitiesPerPrefecture && rows < kRows; ++c) {
            const int city_number = p * 64 + c;
            const std::string shi = name_of(city_number, 3 + c % 3) + kCitySuffix[static_cast<std::size_t>(c % 4)];
            const std::string s = "ｼ" + std::to_string(city_number);
            // What is left of the rows, spread over the cities still to come.
            const int cities_left = (Prefecture_Count - p) * kCitiesPerPrefecture + (kCitiesPerPrefecture - c);
            const int towns = (kRows - rows) / cities_left;
            for (int t = 0; t < towns; ++t) {
                const std::string machi = name_of(t, 3) + "丁";
                char zip[16];
                // One row per code, so that no lookup asks the user to choose.
                std::snprintf(zip, sizeof zip, "%03d-%04d", 100 + rows / 10000, rows % 10000);
                d.execute("INSERT INTO M_ZIP (ZIP, KEN, SHI, MACHI, ADDR, S, M, K) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                          {std::string(zip), ken, shi, machi, ken + shi + machi, s, "ﾏ" + std::to_string(t),
                           std::string("ﾏ")});
                if (rng() % 500 == 0) samples.push_back({zip, ken, shi, machi});
                ++rows;
            }
        }
    }
    for (int i = 0; i < 2000; ++i) {
        char zip[16];
        std::snprintf(zip, sizeof zip, "%03d-%04d", 900 + i % 100, 8000 + i);
        d.execute("INSERT INTO M_JIGYOSHO (ZIP, ADDR, NAME) VALUES (?, ?, ?)",
                  {std::string(zip), std::string("東京都千代田区丸の内1"), "事業所" + std::to_string(i)});
    }
    tx.commit();
    return samples;
}

struct Dictionary {
    testsupport::TempDir folder{"bench-zip"};
    std::vector<Address> samples;

    Dictionary() {
        Zip_Mdb_Path = (folder / "Zip.mdb").string();
        Ado_Conn_Zip = Zip_Mdb_Path;
        samples = build_dictionary(Zip_Mdb_Path);
    }
    ~Dictionary() { Close_Databases(); }
};

Dictionary* dictionary = nullptr;

const Address& sample(std::size_t i) { return dictionary->samples[i % dictionary->samples.size()]; }

void BM_Zip_To_Addr(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        const Address& a = sample(i++);
        const std::string found = Zip_To_Addr(a.zip, "");
        if (found.empty()) state.SkipWithError("not found");
        benchmark::DoNotOptimize(found);
    }
}

void BM_Zip_To_Addr_Large_Office(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Zip_To_Addr(std::string("905-8005"), ""));
}

void address_to_zip(benchmark::State& state, bool with_prefecture) {
    std::size_t i = 0;
    Addr_To_Zip(std::string("東京都"), "");  // the city list is read once, as by the first search of a run
    for (auto _ : state) {
        const Address& a = sample(i++);
        const std::string address = (with_prefecture ? a.ken : std::string()) + a.shi + a.machi + "1-2-3";
        const std::string zip = Addr_To_Zip(address, "");
        if (zip != a.zip) state.SkipWithError(("wrong code for " + address).c_str());
    }
}

void BM_Addr_To_Zip_With_Prefecture(benchmark::State& s) { address_to_zip(s, true); }
void BM_Addr_To_Zip_Without_Prefecture(benchmark::State& s) { address_to_zip(s, false); }

// The first search after the dictionary changed: the cities read again.
void BM_Addr_To_Zip_First_After_Change(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        Zip_Cities_Forget();
        const Address& a = sample(i++);
        benchmark::DoNotOptimize(Addr_To_Zip(a.ken + a.shi + a.machi, ""));
    }
}

void BM_Browser_Town_List_Of_A_City(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        const Address& a = sample(i++);
        const List_Query q = Zip_Town_List_Query(a.ken, a.shi, "");
        int n = 0;
        for (const db::Row& r : Zip_Db().query(q.sql, q.params)) n += !r.is_null("ZIP");
        benchmark::DoNotOptimize(n);
    }
}

}  // namespace

BENCHMARK(BM_Zip_To_Addr)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Zip_To_Addr_Large_Office)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Addr_To_Zip_With_Prefecture)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Addr_To_Zip_Without_Prefecture)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Addr_To_Zip_First_After_Change)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Browser_Town_List_Of_A_City)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    platform::forms::init_runtime();
    benchmark::Initialize(&argc, argv);
    Dictionary here;
    dictionary = &here;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    dictionary = nullptr;
    return 0;
}
