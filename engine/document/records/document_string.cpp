/*
 * Converts strings between UTF-8 in memory and a document's stored forms. It also lets record
 * readers skip bytes a size field announces beyond what they read. Writing is always code page
 * 932. Reading handles both encodings and feeds SizeCorrection, so callers can compare size fields
 * with their own formulas.
 */
#include "engine/document/records/document_string.h"

#include "platform/text/cp932.h"
#include "platform/text/utf16.h"

namespace fv {

namespace text = platform::text;

std::uint32_t DocumentStringLength(std::string_view utf8) {
    // Uses the same substitution as WriteDocumentString, so it equals the byte count that function
    // writes.
    return static_cast<std::uint32_t>(text::to_cp932(utf8, text::Unencodable::Substitute).size());
}

void WriteDocumentString(CArchive& ar, std::string_view utf8) {
    const std::string bytes = text::to_cp932(utf8, text::Unencodable::Substitute);
    ar.write_u32(static_cast<std::uint32_t>(bytes.size()));
    ar.write_bytes(bytes.data(), bytes.size());
}

std::string ReadDocumentString(CArchive& ar, bool utf16, SizeCorrection& correction) {
    const std::uint32_t count = ar.read_u32();
    if (!utf16) return text::from_cp932(ar.read_bytes(count));
    // Widened so count * 2 cannot overflow before ensure_available checks it against the stream.
    const std::uint64_t size = std::uint64_t{count} * 2;
    ar.ensure_available(size);
    const std::string ansi = text::to_cp932(text::utf16le_to_utf8(ar.read_bytes(static_cast<std::size_t>(size))),
                                            text::Unencodable::Substitute);
    // Three units that each take two code page bytes add 6 - 3 = +3.
    correction.bytes += static_cast<std::int64_t>(ansi.size()) - count;
    return text::from_cp932(ansi);
}

void SkipRecordSurplus(CArchive& ar, std::int64_t stored, std::int64_t computed) {
    // A negative or zero difference skips nothing.
    if (stored > computed) ar.skip(stored - computed);
}

}  // namespace fv
