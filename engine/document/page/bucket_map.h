#pragma once
// A map that iterates like the class library's hash map of 17 buckets, so
// that the byte order of the page records it is written into does not
// depend on the standard library: buckets in ascending order, and within a
// bucket the key added last first. Replacing a key's value keeps its place.

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace fv {

template <class Key, class Value, class Hash>
class CBucketMap {
public:
    static constexpr std::size_t kBuckets = 17;

    Value* Lookup(const Key& key) {
        for (auto& entry : buckets_[BucketOf(key)])
            if (entry.first == key) return &entry.second;
        return nullptr;
    }
    const Value* Lookup(const Key& key) const { return const_cast<CBucketMap*>(this)->Lookup(key); }

    // Replaces the key's value in its place, or adds the key.
    Value& SetAt(const Key& key, Value value) {
        if (Value* present = Lookup(key)) {
            *present = std::move(value);
            return *present;
        }
        auto& bucket = buckets_[BucketOf(key)];
        bucket.emplace_back(key, std::move(value));
        ++count_;
        return bucket.back().second;
    }

    // Takes the key out; the other entries keep their order. False when the
    // map does not hold it.
    bool RemoveKey(const Key& key) {
        auto& bucket = buckets_[BucketOf(key)];
        for (auto it = bucket.begin(); it != bucket.end(); ++it) {
            if (it->first == key) {
                bucket.erase(it);
                --count_;
                return true;
            }
        }
        return false;
    }

    void RemoveAll() {
        for (auto& bucket : buckets_) bucket.clear();
        count_ = 0;
    }
    std::size_t GetCount() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }

    // `visit(key, value)` for every entry in iteration order.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        for (const auto& bucket : buckets_)
            for (auto it = bucket.rbegin(); it != bucket.rend(); ++it) visit(it->first, it->second);
    }
    template <class Visit>
    void ForEach(Visit&& visit) {
        for (auto& bucket : buckets_)
            for (auto it = bucket.rbegin(); it != bucket.rend(); ++it) visit(it->first, it->second);
    }

    static std::size_t BucketOf(const Key& key) { return Hash{}(key) % kBuckets; }

private:
    std::array<std::vector<std::pair<Key, Value>>, kBuckets> buckets_;  // oldest first within a bucket
    std::size_t count_ = 0;
};

}  // namespace fv
