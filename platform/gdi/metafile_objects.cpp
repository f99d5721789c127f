/*
 * Keeps metafile objects in indexed slots, filled either at the index a record names (EMF) or in
 * the lowest free slot (WMF). A min-heap holds the slots emptied or skipped below the table's end.
 * An entry whose slot has since been refilled by index is discarded when it is popped; for
 * example, StoreAt(3) on an empty table queues 0, 1 and 2.
 */
#include "platform/gdi/metafile_objects.h"

namespace platform::gdi {

void MetafileObjectTable::StoreAt(std::uint32_t index, const MetafileObject& object) {
    if (index >= kSlots) return;
    if (index >= slots_.size()) {
        // The slots skipped are empty: the lowest free ones for a WMF.
        for (std::size_t i = slots_.size(); i < index; ++i) emptied_.push(static_cast<std::uint32_t>(i));
        slots_.resize(std::size_t{index} + 1);
    }
    slots_[index] = object;
}

void MetafileObjectTable::StoreInLowestFree(const MetafileObject& object) {
    while (!emptied_.empty()) {
        const std::uint32_t index = emptied_.top();
        emptied_.pop();
        ++slots_visited_;
        if (!slots_[index]) {
            slots_[index] = object;
            return;
        }
    }
    // With no free slot below the end, the object is appended, unless all 65536 slots are already
    // in use, in which case it is dropped.
    ++slots_visited_;
    if (slots_.size() < kSlots) slots_.push_back(object);
}

const MetafileObject* MetafileObjectTable::Find(std::uint32_t index) const {
    return index < slots_.size() && slots_[index] ? &*slots_[index] : nullptr;
}

void MetafileObjectTable::Delete(std::uint32_t index) {
    if (index >= slots_.size() || !slots_[index]) return;
    slots_[index].reset();
    emptied_.push(index);
}

}  // namespace platform::gdi
