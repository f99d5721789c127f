/*
 * Keeps entries in 17 vectors picked by BucketOf, so each lookup searches one bucket, while count_
 * totals all of them. The iterator walks the buckets upwards and each bucket from its back, so the
 * newest entry comes first, and it stops at bucket 17, index 0, which equals end().
 */
#include "engine/model/properties/property_map.h"

#include <algorithm>

namespace fv {

CPropertyMap::const_iterator::const_iterator(const Buckets* buckets, std::size_t bucket)
    : buckets_(buckets), bucket_(bucket) {
    if (bucket_ < buckets_->size()) {
        // Starting at the size makes the first settle step land on the bucket's last, newest
        // entry.
        index_ = (*buckets_)[bucket_].size();
        SettleOnEntry();
    }
}

// Moves to the next entry at or after the position (index_ counts the entries
// still ahead in the current bucket, one past the entry to show).
void CPropertyMap::const_iterator::SettleOnEntry() {
    // Empty or used-up buckets are passed over; past bucket 16, index 0 makes the iterator equal
    // end().
    while (bucket_ < buckets_->size() && index_ == 0) {
        ++bucket_;
        index_ = bucket_ < buckets_->size() ? (*buckets_)[bucket_].size() : 0;
    }
    if (bucket_ < buckets_->size())
        --index_;
    else
        index_ = 0;
}

CPropertyMap::const_iterator& CPropertyMap::const_iterator::operator++() {
    SettleOnEntry();
    return *this;
}

void CPropertyMap::SetValue(std::uint16_t code, PropertyValue value) {
    auto& bucket = buckets_[BucketOf(code)];
    auto it = std::find_if(bucket.begin(), bucket.end(), [code](const Entry& e) { return e.first == code; });
    if (it != bucket.end()) {
        it->second = std::move(value);
        return;
    }
    // A new code goes at the back, so iteration yields it first within its bucket.
    bucket.emplace_back(code, std::move(value));
    ++count_;
}

const PropertyValue* CPropertyMap::Lookup(std::uint16_t code) const {
    const auto& bucket = buckets_[BucketOf(code)];
    auto it = std::find_if(bucket.begin(), bucket.end(), [code](const Entry& e) { return e.first == code; });
    return it == bucket.end() ? nullptr : &it->second;
}

bool CPropertyMap::RemoveKey(std::uint16_t code) {
    auto& bucket = buckets_[BucketOf(code)];
    auto it = std::find_if(bucket.begin(), bucket.end(), [code](const Entry& e) { return e.first == code; });
    if (it == bucket.end()) return false;
    bucket.erase(it);
    --count_;
    return true;
}

void CPropertyMap::RemoveAllValues() {
    for (auto& bucket : buckets_) bucket.clear();
    count_ = 0;
}

// Example: with codes 35 (bucket 2) and 3000 (bucket 0), 3000 comes first.
std::uint16_t CPropertyMap::GetFirstCode() const { return IsEmpty() ? 0 : begin()->first; }

}  // namespace fv
