#include "app/masters/zip_cities.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <variant>
#include <vector>

#include "app/masters/zip_address_text.h"
#include "platform/db/database.h"
#include "platform/text/width.h"

namespace orvane {

namespace db = platform::db;

namespace {

// What identifies one state of the dictionary: the file (another file at
// the path has another size or time) and the writes seen by the connection
// (data_version moves with other connections' commits, total_changes with
// its own).
struct Dictionary_State {
    std::string path;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written{};
    std::int64_t data_version = 0;
    std::int64_t total_changes = 0;
    bool operator==(const Dictionary_State&) const = default;
};

std::int64_t number(const std::optional<db::Value>& v) {
    if (v)
        if (const auto* n = std::get_if<std::int64_t>(&*v)) return *n;
    return 0;
}

Dictionary_State state_of(db::Database& d) {
    Dictionary_State s;
    s.path = d.file().string();
    std::error_code ec;
    s.size = std::filesystem::file_size(d.file(), ec);
    s.written = std::filesystem::last_write_time(d.file(), ec);
    s.data_version = number(d.scalar("PRAGMA data_version"));
    s.total_changes = number(d.scalar("SELECT total_changes()"));
    return s;
}

struct Entry {
    Zip_City city;
    std::string match;   // SHI in the compared form
    std::size_t length;  // of SHI, in characters
};

struct Kept_List {
    std::optional<Dictionary_State> state;
    std::vector<Entry> entries;  // longest city name first
};

Kept_List& kept() {
    static Kept_List list;
    return list;
}

std::vector<Entry> read_cities(db::Database& d) {
    std::vector<Entry> entries;
    for (const db::Row& r : d.query("SELECT KEN, SHI FROM M_ZIP GROUP BY KEN, SHI")) {
        Entry e{{r.text("KEN"), r.text("SHI")}, {}, 0};
        e.match = Zip_Match_Form(e.city.SHI);
        e.length = Char_Length(e.city.SHI);
        entries.push_back(std::move(e));
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.length > b.length; });
    return entries;
}

const std::vector<Entry>& cities_of(db::Database& d) {
    Kept_List& list = kept();
    Dictionary_State now = state_of(d);
    if (list.state != now) {
        list.state.reset();
        list.entries = read_cities(d);
        list.state = std::move(now);
    }
    return list.entries;
}

}  // namespace

std::string Zip_Match_Form(std::string_view text) { return platform::text::to_narrow(text); }

std::vector<Zip_City> Zip_City_Find(db::Database& zip_db, std::string_view text, std::string_view prefecture) {
    const std::string typed = Zip_Match_Form(text);
    std::vector<Zip_City> found;
    const Entry* first = nullptr;
    for (const Entry& e : cities_of(zip_db)) {
        if (!prefecture.empty() && e.city.KEN != prefecture) continue;
        // A city without a name would occur in every text.
        if (e.length == 0) continue;
        if (!first) {
            if (typed.find(e.match) == std::string::npos) continue;
            first = &e;
            found.push_back(e.city);
            if (!prefecture.empty()) break;  // one prefecture has a name once
            continue;
        }
        // The namesakes of other prefectures are among the names of equal length.
        if (e.length != first->length) break;
        if (e.city.SHI == first->city.SHI) found.push_back(e.city);
    }
    return found;
}

void Zip_Cities_Forget() { kept() = Kept_List{}; }

}  // namespace orvane
