#pragma once
// A plain copy of a database file compacted into another file (VACUUM
// INTO), in a bounded memory (SQLite's page cache of `cache_kb` for each
// of the two), the fingerprint of each page taken as SQLite writes it
// (prints_as_written.h). Nothing is synced: the caller syncs what it keeps.
// Internal to the data layer.

#include <filesystem>

#include "platform/db/page_prints.h"

namespace platform::db {

// `plain` compacted into `into` (which must be empty or missing), its
// pages' fingerprints into `prints` (whose page size is the plain copy's).
// A failure is a DbError: bytes that are no database name `source` (the
// plain copy holds its bytes), a lack of memory names no file, any other
// failure names `place` (the disk the copies are on).
void compact_copy(const std::filesystem::path& plain, const std::filesystem::path& into, PagePrints& prints,
                  int cache_kb, const std::filesystem::path& source, const std::filesystem::path& place);

}  // namespace platform::db
