/*
 * Stores and loads the form and page indexes through one template. The template relies on each
 * index having Version, Entries and GetSize, and on each entry's Fields giving pointers in stored
 * order. Find on the form index scans the entries in order. Find on the page index first tries the
 * slot at number - 1, then scans from the nearer end.
 */
#include "engine/document/records/document_indexes.h"

#include <array>

#include "engine/base/app_exception.h"
#include "engine/base/engine_strings.h"
#include "engine/document/records/document_string.h"
#include "engine/document/records/record_magic.h"
#include "engine/model/serial/tagged_chunk.h"

namespace fv {
namespace {

// Magic, version, the entries and the trailing size of either index;
// `size_of` is the size formula of the index.
template <class Index>
void SerializeIndex(CArchive& ar, std::uint32_t magic, Index& index) {
    if (ar.is_storing()) {
        ar.write_u32(magic);
        ar.write_u32(index.Version);
        ar.write_u32(static_cast<std::uint32_t>(index.Entries.size()));
        for (auto& entry : index.Entries)
            for (const std::int32_t* field : entry.Fields()) ar.write_i32(*field);
        // The trailing size is written only from version 2, taken from the index's own formula.
        if (index.Version >= 2) ar.write_u32(index.GetSize());
        return;
    }
    if (ar.read_u32() != magic) ThrowAppException(kMsgDocumentFormat);
    index.Version = ar.read_u32();
    // 12 is the byte width of one entry (three 4-byte fields), so the count can be checked against
    // the rest of the stream.
    const std::uint32_t count = ReadElementCount(ar, 12);
    // Replaces any entries held before loading.
    index.Entries.assign(count, {});
    for (auto& entry : index.Entries)
        for (std::int32_t* field : entry.Fields()) *field = ar.read_i32();
    if (index.Version >= 2) SkipRecordSurplus(ar, ar.read_u32(), index.GetSize());
}

}  // namespace

const CFormIndexEntry* CFormIndex::Find(std::int32_t form_id) const {
    for (const CFormIndexEntry& entry : Entries)
        if (entry.FormId == form_id) return &entry;
    return nullptr;
}

void CFormIndex::Serialize(CArchive& ar) { SerializeIndex(ar, kMagicFormIndex, *this); }

const CPageIndexEntry* CPageIndex::Find(std::int32_t page_number) const {
    const auto count = static_cast<std::int64_t>(Entries.size());
    // Computed in 64 bits so that number - 1 cannot overflow and compares cleanly with the count.
    // With pages 1 to 5 in order, Find(3) hits Entries[2] at once.
    const std::int64_t guess = std::int64_t{page_number} - 1;
    if (guess >= 0 && guess < count && Entries[guess].PageNumber == page_number) return &Entries[guess];
    // With 10 entries, a missed number 4 is scanned forward and number 7 backward; the first match
    // from that direction is returned.
    if (page_number <= count / 2) {
        for (const CPageIndexEntry& entry : Entries)
            if (entry.PageNumber == page_number) return &entry;
    } else {
        for (auto it = Entries.rbegin(); it != Entries.rend(); ++it)
            if (it->PageNumber == page_number) return &*it;
    }
    return nullptr;
}

void CPageIndex::Serialize(CArchive& ar) { SerializeIndex(ar, kMagicPageIndex, *this); }

}  // namespace fv
