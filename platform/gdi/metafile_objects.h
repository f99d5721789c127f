#pragma once
// The object table of a metafile being played: the pens, brushes and fonts
// its records create, by index. An EMF record names the slot of its object;
// a WMF object takes the lowest free slot. Records name slots in 16 bits,
// so no slot beyond those is ever filled: nothing could select or delete
// what was stored there.
//
// A record costs the same however many objects the table holds: the free
// slots below the table's end are kept in order, so a file of a hundred
// thousand objects created and never deleted is played in linear time.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <queue>
#include <vector>

#include "platform/gdi/brush.h"
#include "platform/gdi/font.h"
#include "platform/gdi/pen.h"

namespace platform::gdi {

struct MetafileObject {
    enum Kind { kPen, kBrush, kFont, kOther } kind = kOther;
    LogPen pen;  // width in metafile units
    LogBrush brush;
    LogFont font;  // height and width in metafile units
};

class MetafileObjectTable {
public:
    static constexpr std::size_t kSlots = 65536;

    // EMF: the object in the slot its record names.
    void StoreAt(std::uint32_t index, const MetafileObject& object);
    // WMF: the object in the lowest free slot.
    void StoreInLowestFree(const MetafileObject& object);
    // The object in a slot, or null for an empty slot.
    const MetafileObject* Find(std::uint32_t index) const;
    void Delete(std::uint32_t index);

    // The slots looked at so far to find free ones: the table's work, a
    // slot or two for each object stored.
    std::size_t SlotsVisited() const { return slots_visited_; }

private:
    std::vector<std::optional<MetafileObject>> slots_;
    // Slots emptied below the table's end, lowest first; one filled again
    // since by its index is passed over when it comes up.
    std::priority_queue<std::uint32_t, std::vector<std::uint32_t>, std::greater<>> emptied_;
    std::size_t slots_visited_ = 0;
};

}  // namespace platform::gdi
