#pragma once
// The cells of a list: a map from a cell key, (row << 16) | (column &
// 0xFFFF), to the FvData the list owns. It iterates in the order of the
// class library's hash map of 17 buckets, because the legacy form file
// stores the cells in that order: buckets by (row | column << 6) mod 17 in
// ascending order, and within a bucket the entry added last first.
// Replacing a key's cell keeps its place.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/model/objects/fv_data.h"

namespace fv {

class ListCellMap {
public:
    static constexpr std::size_t kBucketCount = 17;

    static std::uint32_t MakeKey(std::int32_t column, std::int32_t row) {
        return static_cast<std::uint32_t>(row) << 16 | (static_cast<std::uint32_t>(column) & 0xFFFF);
    }
    static std::int16_t ColumnOf(std::uint32_t key) { return static_cast<std::int16_t>(key & 0xFFFF); }
    static std::int16_t RowOf(std::uint32_t key) { return static_cast<std::int16_t>(key >> 16); }
    static std::size_t BucketOf(std::uint32_t key) { return ((key >> 16) | ((key & 0xFFFF) << 6)) % kBucketCount; }

    ListCellMap() = default;
    ListCellMap(const ListCellMap&) = delete;
    ListCellMap& operator=(const ListCellMap&) = delete;

    FvData* Lookup(std::uint32_t key) const;
    // Adds the cell under the key, or replaces (and deletes) the cell there;
    // a null cell is not taken.
    void SetAt(std::uint32_t key, std::unique_ptr<FvData> cell);
    void RemoveAll();
    std::size_t GetCount() const { return index_.size(); }
    bool IsEmpty() const { return index_.empty(); }

    // Every (key, cell) in iteration order.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        for (const auto& bucket : buckets_)
            for (auto it = bucket.rbegin(); it != bucket.rend(); ++it) visit(it->key, *it->cell);
    }

private:
    struct Entry {
        std::uint32_t key;
        std::unique_ptr<FvData> cell;
    };
    std::array<std::vector<Entry>, kBucketCount> buckets_;  // oldest first within a bucket
    std::unordered_map<std::uint32_t, FvData*> index_;      // quick lookup by key
};

}  // namespace fv
