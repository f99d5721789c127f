/*
 * Creates and serializes the user header records. Make picks the class by kind. Both classes share
 * SerializeFrame for the size, version and kind words. On loading, each class compares the stored
 * size with its own GetSize and skips what was not read. The spool-manager record adds flags and
 * five strings after the frame, always as code page 932.
 */
#include "engine/document/records/doc_user_header.h"

#include "engine/document/records/document_string.h"

namespace fv {

std::unique_ptr<CDocUserHeader> CDocUserHeader::Make(std::int32_t kind) {
    if (kind == kDocumentHeaderNormal) return std::make_unique<CDocUserHeader>();
    if (kind == kDocumentHeaderSpoolManager) return std::make_unique<CSpoolDocUserHeader>();
    // The null result is what lets SetKind reject a kind.
    return nullptr;
}

std::uint32_t CDocUserHeader::SerializeFrame(CArchive& ar) {
    if (ar.is_storing()) {
        ar.write_u32(GetSize());
        ar.write_u32(Version);
        ar.write_i32(GetKind());
        // When storing, the computed size is returned; Serialize ignores it.
        return GetSize();
    }
    const std::uint32_t stored = ar.read_u32();
    Version = ar.read_u32();
    // The stored kind is consumed only to keep the stream in step.
    ar.read_i32();  // the kind; the header's magic has chosen the record
    return stored;
}

void CDocUserHeader::Serialize(CArchive& ar) {
    const std::uint32_t stored = SerializeFrame(ar);
    // Surplus is skipped only when loading; storing writes exactly the formula.
    if (ar.is_loading()) SkipRecordSurplus(ar, stored, GetSize());
}

std::uint32_t CSpoolDocUserHeader::GetSize() const {
    // 16 covers the size, version, kind and flags words.
    std::uint32_t size = 16;
    for (const std::string* text : {&Customer, &CustomerKana, &DocumentNameKana, &Notes})
        size += 4 + DocumentStringLength(*text);
    return size;
}

void CSpoolDocUserHeader::Serialize(CArchive& ar) {
    const std::uint32_t stored = SerializeFrame(ar);
    std::string* const texts[] = {&Customer, &CustomerKana, &DocumentID, &DocumentNameKana, &Notes};
    if (ar.is_storing()) {
        ar.write_u32(Flags);
        for (const std::string* text : texts) WriteDocumentString(ar, *text);
        return;
    }
    Flags = ar.read_u32();
    SizeCorrection ansi_only;
    // Always read as code page 932; the correction stays local because a code page read never
    // changes it.
    for (std::string* text : texts) *text = ReadDocumentString(ar, false, ansi_only);
    // Computed after the strings are read, since GetSize depends on their lengths.
    SkipRecordSurplus(ar, stored, GetSize());
}

}  // namespace fv
