#pragma once
// The two indexes of an output document.
//
// Form index: magic kMagicFormIndex, version (2), count, per form its
// position in the data stream, its form id and the byte length of its
// record, and (from version 2) the size 12 × count + 16.
//
// Page index: magic kMagicPageIndex, version (2), count, per page the
// position of its resource directory, its page number (from 1, in writing
// order) and its form id, and (from version 2) the size count + 28 (which
// is what every reader computes, not the record's length).
//
// Form ids are 0, 1, 2 … in the order forms are written. Readers check the
// magic (CAppException 22005), check the count against the rest of the file
// before reading the entries, and discard surplus bytes the size announces.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/model/serial/archive_types.h"

namespace fv {

struct CFormIndexEntry {
    std::int32_t Position = 0;
    std::int32_t FormId = -1;
    std::int32_t Length = 0;  // the form type of the interchange stream

    // The fields in stored order.
    std::array<std::int32_t*, 3> Fields() { return {&Position, &FormId, &Length}; }
};

struct CPageIndexEntry {
    std::int32_t Position = 0;
    std::int32_t PageNumber = -1;
    std::int32_t FormId = -1;

    // The fields in stored order.
    std::array<std::int32_t*, 3> Fields() { return {&Position, &PageNumber, &FormId}; }
};

class CFormIndex {
public:
    static constexpr std::uint32_t kCurrentVersion = 2;

    std::uint32_t GetSize() const { return 12 * static_cast<std::uint32_t>(Entries.size()) + 16; }
    void AddEntry(const CFormIndexEntry& entry) { Entries.push_back(entry); }
    // The entry of a form id, or null.
    const CFormIndexEntry* Find(std::int32_t form_id) const;
    void Serialize(CArchive& ar);

    std::uint32_t Version = kCurrentVersion;
    std::vector<CFormIndexEntry> Entries;
};

class CPageIndex {
public:
    static constexpr std::uint32_t kCurrentVersion = 2;

    std::uint32_t GetSize() const { return static_cast<std::uint32_t>(Entries.size()) + 28; }
    void AddEntry(const CPageIndexEntry& entry) { Entries.push_back(entry); }
    // The entry of a page number: the entry at number - 1 when its number
    // matches; else searched from the first entry for numbers up to half
    // the count, from the last one above. Null when no entry has it.
    const CPageIndexEntry* Find(std::int32_t page_number) const;
    void Serialize(CArchive& ar);

    std::uint32_t Version = kCurrentVersion;
    std::vector<CPageIndexEntry> Entries;
};

}  // namespace fv
