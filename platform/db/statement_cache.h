#pragma once
// Prepared statements kept by their SQL text, so a statement the program runs
// again and again is compiled once.
//
// The cache holds only idle statements: taking one removes it, and it comes
// back when its user is done. A statement that a live result set is still
// stepping is therefore never handed out twice nor reset under its reader;
// a second user of the same text gets a freshly prepared statement, and both
// are kept afterwards.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3_stmt;

namespace platform::db {

class StatementCache {
public:
    explicit StatementCache(std::size_t capacity = 256) : capacity_(capacity) {}
    ~StatementCache() { clear(); }
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // An idle statement for `sql`, or null when there is none.
    sqlite3_stmt* take(std::string_view sql);
    // Keeps an idle (already reset) statement; the least recently used text
    // is finalized when the cache grows past its capacity.
    void give_back(std::string_view sql, sqlite3_stmt* stmt);
    // Finalizes every idle statement.
    void clear();
    std::size_t idle_count() const { return idle_; }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Entry {
        std::vector<sqlite3_stmt*> statements;
        std::uint64_t last_use = 0;
    };
    using Map = std::unordered_map<std::string, Entry, Hash, std::equal_to<>>;
    Map::value_type* find(std::string_view sql);
    void evict_least_recent();

    Map entries_;
    // The entry used last (elements keep their address when the map grows):
    // a loop running one statement skips hashing its text, which for a long
    // INSERT costs more than comparing it.
    Map::value_type* last_ = nullptr;
    std::size_t capacity_;
    std::size_t idle_ = 0;
    std::uint64_t clock_ = 0;
};

}  // namespace platform::db
