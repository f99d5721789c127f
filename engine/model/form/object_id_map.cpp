/*
 * Keeps free_below_ as a low-water mark below which every identifier is taken. Removing a key can
 * only lower it, SmallestFreeId scans upward from it, and RemoveAll resets it to 0.
 */
#include "engine/model/form/object_id_map.h"

namespace fv {

FvObject* CObjectIdMap::Lookup(std::int32_t id) const {
    const auto it = map_.find(id);
    return it == map_.end() ? nullptr : it->second;
}

bool CObjectIdMap::RemoveKey(std::int32_t id) {
    if (map_.erase(id) == 0) return false;
    // Negative identifiers never move the mark.
    if (id >= 0 && id < free_below_) free_below_ = id;
    return true;
}

void CObjectIdMap::RemoveAll() {
    map_.clear();
    free_below_ = 0;
}

std::int32_t CObjectIdMap::SmallestFreeId() {
    while (!IsFree(free_below_)) ++free_below_;
    return free_below_;
}

}  // namespace fv
