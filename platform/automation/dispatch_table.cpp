/*
 * Stores each member once in a vector. An index map reaches it by id, and a name map whose hash
 * and comparison both ignore ASCII case reaches it by name, so lookups under any casing agree.
 */
#include "platform/automation/dispatch_table.h"

namespace platform::automation {

namespace {

// Only ASCII letters fold; other bytes, including those of UTF-8 sequences, compare exactly.
unsigned char lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

}  // namespace

std::size_t DispatchTable::NameHash::operator()(std::string_view name) const {
    std::size_t hash = 14695981039346656037ull;
    // Each byte is lowercased before mixing, so names that NameEqual finds equal hash equally.
    for (unsigned char c : name) hash = (hash ^ lower(c)) * 1099511628211ull;
    return hash;
}

bool DispatchTable::NameEqual::operator()(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

void DispatchTable::add(Member member) {
    // The name is repointed even when the id is replaced, and an earlier name of that id still
    // maps to it.
    by_name_[member.name] = member.id;
    if (auto it = by_id_.find(member.id); it != by_id_.end()) {
        members_[it->second] = std::move(member);
        return;
    }
    by_id_[member.id] = members_.size();
    members_.push_back(std::move(member));
}

void DispatchTable::alias(std::string_view name, DispId id) { by_name_[std::string(name)] = id; }

void DispatchTable::set_read_only_error(HRESULT code, std::string description) {
    read_only_code_ = code;
    read_only_text_ = std::move(description);
}

const Member* DispatchTable::find(DispId id) const {
    auto it = by_id_.find(id);
    return it == by_id_.end() ? nullptr : &members_[it->second];
}

std::optional<DispId> DispatchTable::find_name(std::string_view name) const {
    auto it = by_name_.find(name);
    if (it == by_name_.end()) return std::nullopt;
    return it->second;
}

}  // namespace platform::automation
