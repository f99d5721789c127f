#pragma once
// CPropertyMap: property changes travelling as a map from code to new value,
// which each model class applies in ApplyChanges.
//
// The map iterates in the order of the class library's word-keyed hash map
// of 17 buckets, because ApplyChanges records its changes in that order and
// the records are stored in output documents: buckets by (code ÷ 16) mod 17
// in ascending order, and within a bucket the code added last first.
// Replacing a code's value keeps its place.

#include <array>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/model/properties/property_value.h"

namespace fv {

class CPropertyMap {
public:
    using Entry = std::pair<std::uint16_t, PropertyValue>;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = const Entry*;
        using reference = const Entry&;

        const_iterator() = default;
        reference operator*() const { return (*buckets_)[bucket_][index_]; }
        pointer operator->() const { return &**this; }
        const_iterator& operator++();
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const const_iterator& o) const { return bucket_ == o.bucket_ && index_ == o.index_; }

    private:
        friend class CPropertyMap;
        using Buckets = std::array<std::vector<Entry>, 17>;
        const_iterator(const Buckets* buckets, std::size_t bucket);
        void SettleOnEntry();

        const Buckets* buckets_ = nullptr;
        std::size_t bucket_ = 17;
        std::size_t index_ = 0;  // counts down: the newest entry of a bucket is its last
    };

    CPropertyMap() = default;
    CPropertyMap(std::uint16_t code, PropertyValue value) { SetValue(code, std::move(value)); }

    // Replaces the code's value (keeping its place) or adds the code.
    void SetValue(std::uint16_t code, PropertyValue value);
    const PropertyValue* Lookup(std::uint16_t code) const;
    bool RemoveKey(std::uint16_t code);
    void RemoveAllValues();

    std::size_t GetCount() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }
    // The code of the first entry in iteration order; 0 for an empty map.
    std::uint16_t GetFirstCode() const;

    const_iterator begin() const { return const_iterator(&buckets_, 0); }
    const_iterator end() const { return const_iterator(&buckets_, buckets_.size()); }

    static std::size_t BucketOf(std::uint16_t code) { return (code >> 4) % 17; }

private:
    std::array<std::vector<Entry>, 17> buckets_;  // oldest first within a bucket
    std::size_t count_ = 0;
};

}  // namespace fv
