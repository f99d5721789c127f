#include "platform/gdi/pdf_jpegs.h"

#include <qpdf/Buffer.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <random>

namespace platform::gdi {
namespace {

std::string_view BytesOf(const picture::JpegOriginal& jpeg) {
    return {reinterpret_cast<const char*>(jpeg.Bytes.data()), jpeg.Bytes.size()};
}

bool IsInteger(QPDFObjectHandle object, int value) { return object.isInteger() && object.getIntValue() == value; }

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
        jpegs_.push_back(Entry{jpeg, stand_in});
        by_bytes_.emplace(BytesOf(*jpeg), index);
    }
    given_.emplace(jpeg.get(), Given{jpeg, index});
    return jpegs_[index].stand_in;
}

QByteArray PdfJpegs::Replaced(const QByteArray& pdf) const {
    QPDF document;
    document.setSuppressWarnings(true);
    document.processMemoryFile("document", pdf.constData(), static_cast<std::size_t>(pdf.size()));
    for (QPDFObjectHandle object : document.getAllObjects()) {
        if (!object.isStream()) continue;
        QPDFObjectHandle dict = object.getDict();
        if (!dict.getKey("/Subtype").isNameAndEquals("/Image") || !IsInteger(dict.getKey("/Width"), kStandInWidth) ||
            !IsInteger(dict.getKey("/Height"), 1))
            continue;
        const std::shared_ptr<Buffer> pixels = object.getStreamData(qpdf_dl_generalized);
        if (pixels->getSize() != kMarkBytes || !std::equal(nonce_.begin(), nonce_.end(), pixels->getBuffer())) continue;
        std::uint32_t index = 0;
        for (std::size_t i = nonce_.size(); i < kMarkBytes; ++i) index = index << 8 | pixels->getBuffer()[i];
        if (index >= jpegs_.size()) continue;
        const std::shared_ptr<const picture::JpegOriginal> jpeg = jpegs_[index].jpeg;
        object.replaceStreamData(
            [jpeg](Pipeline* out) {
                out->write(jpeg->Bytes.data(), jpeg->Bytes.size());
                out->finish();
            },
            QPDFObjectHandle::newName("/DCTDecode"), QPDFObjectHandle::newNull());
        dict.replaceKey("/Width", QPDFObjectHandle::newInteger(jpeg->Width));
        dict.replaceKey("/Height", QPDFObjectHandle::newInteger(jpeg->Height));
        dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName(jpeg->Grey ? "/DeviceGray" : "/DeviceRGB"));
        dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
        for (const char* key : {"/SMask", "/Mask", "/Decode", "/ImageMask", "/Interpolate"}) dict.removeKey(key);
    }
    QPDFWriter writer(document);
    writer.setOutputMemory();
    // Every other stream goes on as the painting library wrote it.
    writer.setCompressStreams(false);
    writer.setDecodeLevel(qpdf_dl_none);
    writer.write();
    const std::shared_ptr<Buffer> written = writer.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char*>(written->getBuffer()), static_cast<qsizetype>(written->getSize()));
}

}  // namespace platform::gdi
