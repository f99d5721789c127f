#include "platform/gdi/painted_pictures.h"

#include <algorithm>

namespace platform::gdi {

std::optional<PaintedPictures::Entry> PaintedPictures::Find(const std::string& key) {
    const auto found = entries_.find(key);
    if (found == entries_.end()) return std::nullopt;
    found->second.used = ++clock_;
    return found->second.entry;
}

void PaintedPictures::Keep(const std::string& key, Entry entry) {
    const std::size_t bytes = BytesOf(entry);
    if (bytes > most_bytes_) return;
    if (const auto found = entries_.find(key); found != entries_.end()) {
        bytes_ -= BytesOf(found->second.entry);
        entries_.erase(found);
    }
    bytes_ += bytes;
    entries_.emplace(key, Kept{std::move(entry), ++clock_});
    LetGo();
}

void PaintedPictures::LetGo() {
    while (bytes_ > most_bytes_) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->second.entry.painted && (oldest == entries_.end() || it->second.used < oldest->second.used))
                oldest = it;
        if (oldest == entries_.end()) return;
        bytes_ -= BytesOf(oldest->second.entry);
        entries_.erase(oldest);
    }
}

void PaintedPictures::Clear() {
    entries_.clear();
    bytes_ = 0;
}

}  // namespace platform::gdi
