/*
 * Keeps idle prepared statements grouped by SQL text, and stamps each group with a rising counter
 * on every take and give_back. When give_back pushes the idle total past capacity, the whole group
 * with the oldest stamp is finalized. find remembers the entry it last hit, so repeated use of one
 * text skips hashing.
 */
#include "platform/db/statement_cache.h"

#include <sqlite3.h>

namespace platform::db {

StatementCache::Map::value_type* StatementCache::find(std::string_view sql) {
    if (last_ && last_->first == sql) return last_;
    auto it = entries_.find(sql);
    if (it == entries_.end()) return nullptr;
    last_ = &*it;
    return last_;
}

sqlite3_stmt* StatementCache::take(std::string_view sql) {
    auto* it = find(sql);
    if (!it || it->second.statements.empty()) return nullptr;
    sqlite3_stmt* stmt = it->second.statements.back();
    it->second.statements.pop_back();
    it->second.last_use = ++clock_;
    --idle_;
    return stmt;
}

void StatementCache::give_back(std::string_view sql, sqlite3_stmt* stmt) {
    auto* it = find(sql);
    // A text seen for the first time gets an empty entry, which also becomes last_.
    if (!it) last_ = it = &*entries_.emplace(std::string(sql), Entry{}).first;
    it->second.statements.push_back(stmt);
    it->second.last_use = ++clock_;
    ++idle_;
    while (idle_ > capacity_) evict_least_recent();
}

void StatementCache::evict_least_recent() {
    // A linear scan is fine: it only runs when a program uses more distinct
    // statements than the capacity, and then once per new text.
    auto oldest = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        // Entries emptied by take stay in the map but are never picked, since finalizing them
        // would free nothing.
        if (!it->second.statements.empty() &&
            (oldest == entries_.end() || it->second.last_use < oldest->second.last_use))
            oldest = it;
    }
    if (oldest == entries_.end()) return;
    for (sqlite3_stmt* stmt : oldest->second.statements) sqlite3_finalize(stmt);
    idle_ -= oldest->second.statements.size();
    // last_ would dangle after the erase, so it is cleared first.
    if (&*oldest == last_) last_ = nullptr;
    entries_.erase(oldest);
}

void StatementCache::clear() {
    for (auto& [sql, entry] : entries_) {
        for (sqlite3_stmt* stmt : entry.statements) sqlite3_finalize(stmt);
    }
    entries_.clear();
    last_ = nullptr;
    idle_ = 0;
}

}  // namespace platform::db
