/*
 * Rewrites a PDF through qpdf so that chosen image streams carry JPEG bytes. Each image of the
 * given width and a height of 1 has its decoded pixel bytes passed to the caller's lookup. When
 * the lookup answers, the stream data is swapped for the JPEG and its dictionary describes the
 * JPEG instead, and the document is written out with all other streams unchanged.
 */
#include "platform/gdi/pdf_dct_images.h"

#include <qpdf/Buffer.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

namespace platform::gdi {
namespace {

bool IsInteger(QPDFObjectHandle object, int value) { return object.isInteger() && object.getIntValue() == value; }

void MakeDct(QPDFObjectHandle object, const DctImage& jpeg) {
    QPDFObjectHandle dict = object.getDict();
    object.replaceStreamData(
        [bytes = jpeg.bytes](Pipeline* out) {
            // The lambda holds only a view of the JPEG bytes and runs when qpdf needs the stream
            // data, so those bytes must outlive the write.
            out->write(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
            out->finish();
        },
        QPDFObjectHandle::newName("/DCTDecode"), QPDFObjectHandle::newNull());
    dict.replaceKey("/Width", QPDFObjectHandle::newInteger(jpeg.width));
    dict.replaceKey("/Height", QPDFObjectHandle::newInteger(jpeg.height));
    dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName(jpeg.grey ? "/DeviceGray" : "/DeviceRGB"));
    dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    for (const char* key : {"/SMask", "/Mask", "/Decode", "/ImageMask", "/Interpolate"}) dict.removeKey(key);
}

}  // namespace

std::string PdfWithDctImages(std::string_view pdf, int width,
                             const std::function<const DctImage*(std::string_view pixels)>& jpeg_for) {
    QPDF document;
    document.setSuppressWarnings(true);
    // Throws when the bytes are not a readable PDF.
    document.processMemoryFile("document", pdf.data(), pdf.size());
    for (QPDFObjectHandle object : document.getAllObjects()) {
        if (!object.isStream()) continue;
        QPDFObjectHandle dict = object.getDict();
        if (!dict.getKey("/Subtype").isNameAndEquals("/Image") || !IsInteger(dict.getKey("/Width"), width) ||
            !IsInteger(dict.getKey("/Height"), 1))
            continue;
        // Decoded through the general filters, so the lookup sees raw pixel bytes.
        const std::shared_ptr<Buffer> pixels = object.getStreamData(qpdf_dl_generalized);
        const DctImage* jpeg =
            jpeg_for({reinterpret_cast<const char*>(pixels->getBuffer()), pixels->getSize()});
        if (jpeg) MakeDct(object, *jpeg);
    }
    QPDFWriter writer(document);
    writer.setOutputMemory();
    // Every other stream goes on as the painting library wrote it.
    writer.setCompressStreams(false);
    // No decoding or recompression on output: untouched streams keep their bytes.
    writer.setDecodeLevel(qpdf_dl_none);
    writer.write();
    const std::shared_ptr<Buffer> written = writer.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(written->getBuffer()), written->getSize());
}

}  // namespace platform::gdi
