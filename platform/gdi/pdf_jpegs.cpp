#include "platform/gdi/pdf_jpegs.h"

#include "platform/gdi/pdf_dct_images.h"

#include <algorithm>
#include <random>

namespace platform::gdi {
namespace {

std::string_view BytesOf(const picture::JpegOriginal& jpeg) {
    return {reinterpret_cast<const char*>(jpeg.Bytes.data()), jpeg.Bytes.size()};
}

}  // namespace

PdfJpegs::PdfJpegs() {
    std::random_device random;
    for (std::uint8_t& b : nonce_) b = static_cast<std::uint8_t>(random());
}

PdfJpegs::Mark PdfJpegs::MarkOf(std::uint32_t index) const {
    Mark mark{};
    std::copy(nonce_.begin(), nonce_.end(), mark.begin());
    for (int i = 0; i < 4; ++i) mark[nonce_.size() + i] = static_cast<std::uint8_t>(index >> (24 - 8 * i));
    return mark;
}

const QImage& PdfJpegs::StandIn(const std::shared_ptr<const picture::JpegOriginal>& jpeg) {
    if (const auto found = given_.find(jpeg.get()); found != given_.end()) return jpegs_[found->second.index].stand_in;
    std::size_t index = jpegs_.size();
    if (const auto same = by_bytes_.find(BytesOf(*jpeg)); same != by_bytes_.end()) {
        index = same->second;
    } else {
        const Mark mark = MarkOf(static_cast<std::uint32_t>(index));
        QImage stand_in(kStandInWidth, 1, QImage::Format_RGB32);
        for (int x = 0; x < kStandInWidth; ++x)
            stand_in.setPixel(x, 0, qRgb(mark[3 * x], mark[3 * x + 1], mark[3 * x + 2]));
        jpegs_.push_back(Entry{jpeg, stand_in, DctImage{BytesOf(*jpeg), jpeg->Width, jpeg->Height, jpeg->Grey}});
        by_bytes_.emplace(BytesOf(*jpeg), index);
    }
    given_.emplace(jpeg.get(), Given{jpeg, index});
    return jpegs_[index].stand_in;
}

QByteArray PdfJpegs::Replaced(const QByteArray& pdf) const {
    const std::string written = PdfWithDctImages(
        {pdf.constData(), static_cast<std::size_t>(pdf.size())}, kStandInWidth,
        [this](std::string_view pixels) -> const DctImage* {
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(pixels.data());
            if (pixels.size() != kMarkBytes || !std::equal(nonce_.begin(), nonce_.end(), bytes)) return nullptr;
            std::uint32_t index = 0;
            for (std::size_t i = nonce_.size(); i < kMarkBytes; ++i) index = index << 8 | bytes[i];
            return index < jpegs_.size() ? &jpegs_[index].dct : nullptr;
        });
    return QByteArray(written.data(), static_cast<qsizetype>(written.size()));
}

}  // namespace platform::gdi
