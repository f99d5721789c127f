#pragma once
// Strings of the records of an output document (header, user headers,
// page settings) and the size fields that count them.
//
// A string is a 4-byte count and that many bytes of code page 932, without
// terminator; in a document whose header says UTF-16 (text encoding 1), a
// 4-byte count of UTF-16 units and twice that many bytes, little-endian.
// In memory every string is UTF-8; one read from UTF-16 is brought to what
// code page 932 can hold, as if it had been stored in that code page.
//
// Size fields count a string by its stored count (bytes, or units in a
// UTF-16 document), while a reader's own size formula counts code-page
// bytes; SizeCorrection carries the difference, so that surplus bytes are
// found alike in both kinds of document.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/model/serial/archive_types.h"

namespace fv {

// What the reader of a record's strings adds to the record's size field.
struct SizeCorrection {
    std::int64_t bytes = 0;
};

// The string's length in code-page-932 bytes (what a size formula counts).
std::uint32_t DocumentStringLength(std::string_view utf8);

void WriteDocumentString(CArchive& ar, std::string_view utf8);
// Reads one string; the count is checked against the rest of the file
// before anything is read (the archive's end-of-file exception).
std::string ReadDocumentString(CArchive& ar, bool utf16, SizeCorrection& correction);

// A record's size field against the size its reader computed: a larger
// stored size has its surplus read and discarded (room for fields of later
// versions); a smaller or equal one discards nothing.
void SkipRecordSurplus(CArchive& ar, std::int64_t stored, std::int64_t computed);

}  // namespace fv
