#include "platform/gdi/pdf_jpegs.h"

namespace platform::gdi {
namespace {

std::string_view BytesOf(const picture::JpegOriginal& jpeg) {
    return {reinterpret_cast<const char*>(jpeg.Bytes.data()), jpeg.Bytes.size()};
}

}  // namespace

const QImage& PdfJpegs::StandIn(const std::shared_ptr<const picture::JpegOriginal>& jpeg) {
    if (const auto found = given_.find(jpeg.get()); found != given_.end()) return jpegs_[found->second.index].stand_in;
    std::size_t index = jpegs_.size();
    if (const auto same = by_bytes_.find(BytesOf(*jpeg)); same != by_bytes_.end()) {
        index = same->second;
    } else {
        jpegs_.push_back(Entry{jpeg, marks_.ImageOf(static_cast<std::uint32_t>(index)),
                               DctImage{BytesOf(*jpeg), jpeg->Width, jpeg->Height, jpeg->Grey}});
        by_bytes_.emplace(BytesOf(*jpeg), index);
    }
    given_.emplace(jpeg.get(), Given{jpeg, index});
    return jpegs_[index].stand_in;
}

const DctImage* PdfJpegs::DctOf(std::string_view pixels) const {
    const std::optional<std::uint32_t> index = marks_.IndexOf(pixels);
    return index && *index < jpegs_.size() ? &jpegs_[*index].dct : nullptr;
}

}  // namespace platform::gdi
