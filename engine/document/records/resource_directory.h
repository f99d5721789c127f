#pragma once
// CResourceDirectory: the table of contents of one page of an output
// document, written after the page's values and object lists.
//
// Record: magic kMagicResourceDirectory, version (2), the page's form id, a
// count, per entry the value type (ResourceType), the byte length and the
// position in the data stream, and (from version 2) the size
// 28 × count + 16 (not the record's length, 12 × count + 20). A reader
// checks the magic (CAppException 22006) and the count against the rest of
// the stream.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/model/serial/archive_types.h"

namespace fv {

enum ResourceType : std::int32_t {
    kResourceFormValue = 0,
    kResourcePrinterValue = 1,
    kResourceLayerValue = 2,
    kResourceObjectValue = 3,
    kResourceObjectList = 4,
};

struct CResourceEntry {
    std::int32_t Type = 0;
    std::int32_t Length = 0;
    std::int32_t Position = 0;

    // The fields in stored order.
    std::array<std::int32_t*, 3> Fields() { return {&Type, &Length, &Position}; }
};

class CResourceDirectory {
public:
    static constexpr std::uint32_t kCurrentVersion = 2;

    std::uint32_t GetSize() const { return 28 * static_cast<std::uint32_t>(Entries.size()) + 16; }
    void AddEntry(const CResourceEntry& entry) { Entries.push_back(entry); }
    void Serialize(CArchive& ar);

    std::uint32_t Version = kCurrentVersion;
    std::int32_t FormId = 0;
    std::vector<CResourceEntry> Entries;
};

}  // namespace fv
