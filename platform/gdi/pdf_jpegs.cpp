#include "platform/gdi/pdf_jpegs.h"

#include <QByteArray>
#include <QFile>
#include <functional>

namespace platform::gdi {
namespace {

std::string_view BytesOf(const picture::JpegOriginal& jpeg) {
    return {reinterpret_cast<const char*>(jpeg.Bytes.data()), jpeg.Bytes.size()};
}

}  // namespace

const QImage& PdfJpegs::StandIn(const std::shared_ptr<const picture::JpegOriginal>& jpeg) {
    if (const auto found = given_.find(jpeg.get()); found != given_.end()) {
        if (!found->second.jpeg.expired()) return jpegs_[found->second.index].stand_in;
        given_.erase(found);
    }
    const std::string_view bytes = BytesOf(*jpeg);
    const std::size_t hash = std::hash<std::string_view>{}(bytes);
    std::size_t index = jpegs_.size();
    if (const std::optional<std::size_t> same = SameBytes(bytes, hash)) {
        index = *same;
    } else {
        jpegs_.push_back(Entry{marks_.ImageOf(static_cast<std::uint32_t>(index)),
                               DctImage{files_.Write(bytes, "a photograph"), jpeg->Width, jpeg->Height, jpeg->Grey},
                               bytes.size()});
        // A multimap, since different bytes can share a hash.
        by_hash_.emplace(hash, index);
    }
    // Later calls for this same object then skip hashing and the file comparison.
    given_.emplace(jpeg.get(), Given{jpeg, index});
    return jpegs_[index].stand_in;
}

// Read back from its file: the bytes are kept nowhere else.
std::optional<std::size_t> PdfJpegs::SameBytes(std::string_view bytes, std::size_t hash) const {
    const auto [first, last] = by_hash_.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        const Entry& entry = jpegs_[it->second];
        // Comparing sizes first avoids reading files that cannot match.
        if (entry.size != bytes.size()) continue;
        QFile file(QString::fromStdString(entry.dct.file));
        // A file that cannot be read back counts as no match, so the JPEG gets an entry of its
        // own.
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QByteArray held = file.readAll();
        if (std::string_view(held.constData(), static_cast<std::size_t>(held.size())) == bytes) return it->second;
    }
    return std::nullopt;
}

const DctImage* PdfJpegs::DctOf(std::string_view pixels) const {
    const std::optional<std::uint32_t> index = marks_.IndexOf(pixels);
    // Out-of-range indexes and other images' pixels give null, leaving those images as they are.
    return index && *index < jpegs_.size() ? &jpegs_[*index].dct : nullptr;
}

void PdfJpegs::Release() {
    given_.clear();
    by_hash_.clear();
    jpegs_.clear();
}

}  // namespace platform::gdi
