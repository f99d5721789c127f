#pragma once
// The room a copy into the program's own schema (schema_copy.h) takes on
// its disk, foretold from the rows of the file it is made from before
// anything is written, so that a download counts it for what it will be:
// a file whose rows were deleted here and there, or whose indexes grew in
// no order, makes a smaller copy; one without the program's indexes makes
// a larger one.
//
// The copy writes each table's rows in the order of their numbers and then
// makes the program's indexes from sorted keys, so every b-tree of it is
// packed: each leaf takes cells until the next does not fit. Its size is
// therefore read from the rows themselves: the bytes of each row's record
// as the column keeps its value, and of each index key, laid on leaves of
// the page size SQLite gives a new file one after the other, with the
// cells' own overhead, the pages of records too long for one page, the
// pages above the leaves and the schema's own pages. A table's own key
// (made as the rows come, not from sorted keys) fills its leaves less; a
// table the start-up's upgrade writes again (an older installation's,
// lacking a later column) is counted twice, with its rollback journal
// beside it. What SQLite keeps beside the copy while the indexes are made
// is a few pages of its schema.

#include <cstdint>
#include <optional>
#include <vector>

#include "app/core/schema/database_files.h"
#include "app/online/received_file.h"
#include "platform/db/database.h"

namespace orvane {

// The bytes the copy of `file`'s tables of `layout` into `which`'s schema
// takes at the most, its journal included.
std::uintmax_t Own_Copy_Bytes(platform::db::Database& file, const std::vector<Received_Table>& layout,
                              schema::DatabaseFile which);

// The bytes `file` gives tables and indexes beyond `which`'s schema (a
// later version's), as they are now: what its compacted copy (VACUUM INTO,
// which writes every b-tree packed) takes at the most beyond its copy into
// `which`'s schema. Nothing where a table of the schema holds a column of
// another's, whose values the count does not read.
std::optional<std::uintmax_t> Bytes_Beyond_Own_Schema(platform::db::Database& file, schema::DatabaseFile which);

// The tables of `which`'s schema as one of the program's own files holds
// them (a live file): those it has, each with the columns it has, read by
// their row numbers.
std::vector<Received_Table> Own_File_Layout(platform::db::Database& file, schema::DatabaseFile which);

}  // namespace orvane
