#pragma once
// CObjectIdMap: the form's map from object identifier (SeqNo) to drawing
// object or list cell. Besides lookups it answers the smallest identifier
// from 0 upward that is free, in time that stays linear over a whole
// renumbering.

#include <cstdint>
#include <unordered_map>

namespace fv {

class FvObject;

class CObjectIdMap {
public:
    FvObject* Lookup(std::int32_t id) const;
    bool IsFree(std::int32_t id) const { return map_.find(id) == map_.end(); }
    // Maps the identifier to the object, replacing an earlier one.
    void SetAt(std::int32_t id, FvObject* object) { map_[id] = object; }
    bool RemoveKey(std::int32_t id);
    void RemoveAll();
    std::size_t GetCount() const { return map_.size(); }
    bool IsEmpty() const { return map_.empty(); }
    std::int32_t SmallestFreeId();

private:
    std::unordered_map<std::int32_t, FvObject*> map_;
    std::int32_t free_below_ = 0;  // every identifier from 0 up to below this one is taken
};

}  // namespace fv
