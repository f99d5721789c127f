#pragma once
// The value record of a page in the data stream of a document:
//   byte length n (4), object id (4), property code (4, zero-extended),
//   the data (n bytes) by the code's value type:
//     1 a 2-byte integer, 2 and 6 a 4-byte integer, 3 the text in code
//     page 932 with its zero byte (UTF-16 in a UTF-16 document), 4 the four
//     edges, 5 the two coordinates, 7 the whole contents of the file the
//     value names, 10 the bytes, 11 the string list in its own form (whose
//     size, not n, the record's stored size counts); any other type n bytes
//     that a reader passes over.
// A record's stored size is 12 + n (12 + the list's size for type 11).

#include <cstdint>
#include <string>

#include "engine/document/page/field_value.h"
#include "engine/model/serial/archive_types.h"

namespace fv {

// The bytes an embedded file's value carries: those read from a document,
// else the whole file the value names ("" when it cannot be read).
std::string EmbeddedFileBytes(const PropertyValue& value);

// Writes the record; answers its stored size, which is exactly the bytes
// written. An embedded file that cannot be read is written with length 0.
std::uint32_t WriteValueRecord(CArchive& ar, const CFieldValue& value);

// Reads one record into a new change record (the value type from the
// property-type table); `object_id` receives the record's id. Answers the
// stored size. Lengths are checked against the rest of the stream (the
// archive's end-of-file exception).
std::unique_ptr<CChangeData> ReadValueRecord(CArchive& ar, bool utf16, std::int32_t& object_id,
                                             std::uint32_t& stored_size);

}  // namespace fv
