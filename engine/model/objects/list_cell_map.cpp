/*
 * Keeps each cell twice: the owning entry in its bucket vector, which fixes the iteration order,
 * and a raw pointer in index_ for lookup. SetAt keeps both in step.
 */
#include "engine/model/objects/list_cell_map.h"

#include <algorithm>

namespace fv {

FvData* ListCellMap::Lookup(std::uint32_t key) const {
    const auto it = index_.find(key);
    return it == index_.end() ? nullptr : it->second;
}

void ListCellMap::SetAt(std::uint32_t key, std::unique_ptr<FvData> cell) {
    if (!cell) return;  // the map never holds a null cell
    auto& bucket = buckets_[BucketOf(key)];
    const bool replacing = index_.contains(key);
    index_[key] = cell.get();
    if (!replacing) {
        bucket.push_back({key, std::move(cell)});
        return;
    }
    // The key was in index_, so the entry exists; replacing it in place keeps its order and
    // deletes the old cell.
    const auto it = std::find_if(bucket.begin(), bucket.end(), [key](const Entry& e) { return e.key == key; });
    it->cell = std::move(cell);
}

void ListCellMap::RemoveAll() {
    for (auto& bucket : buckets_) bucket.clear();
    index_.clear();
}

}  // namespace fv
