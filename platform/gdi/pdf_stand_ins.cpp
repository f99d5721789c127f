#include "platform/gdi/pdf_stand_ins.h"

#include <qpdf/Buffer.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <memory>
#include <stdexcept>
#include <vector>

namespace platform::gdi {
namespace {

bool IsInteger(QPDFObjectHandle object, int value) { return object.isInteger() && object.getIntValue() == value; }

// The keys an image has and a form has not.
void RemoveImageKeys(QPDFObjectHandle dict) {
    for (const char* key : {"/Width", "/Height", "/ColorSpace", "/BitsPerComponent", "/SMask", "/Mask", "/Decode",
                            "/ImageMask", "/Interpolate", "/Intent", "/Name"})
        dict.removeKey(key);
}

void MakeDct(QPDFObjectHandle object, const DctImage& jpeg) {
    QPDFObjectHandle dict = object.getDict();
    object.replaceStreamData(
        [bytes = jpeg.bytes](Pipeline* out) {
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

QPDFObjectHandle Numbers(std::initializer_list<double> values) {
    QPDFObjectHandle array = QPDFObjectHandle::newArray();
    for (double v : values) array.appendItem(QPDFObjectHandle::newReal(v, 10));
    return array;
}

// The stand-in becomes a form of the painted page's drawing: its content
// as the page holds it, its resources copied into the document, and the
// box at the page's top-left corner mapped onto the unit square where the
// stand-in was drawn. `sources` keeps the painted documents read, whose
// streams the document copies when it is written.
void MakeForm(QPDF& document, QPDFObjectHandle object, const FormPage& form,
              std::vector<std::unique_ptr<QPDF>>& sources) {
    auto source = std::make_unique<QPDF>();
    source->setSuppressWarnings(true);
    source->processMemoryFile("painted picture", form.pdf.data(), form.pdf.size());
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(*source).getAllPages();
    if (pages.empty() || !(form.width > 0) || !(form.height > 0))
        throw std::runtime_error("a painted picture without its page");
    QPDFPageObjectHelper& page = pages.front();
    const QPDFObjectHandle::Rectangle media = page.getMediaBox().getArrayAsRectangle();

    std::string content;
    QPDFObjectHandle filter = QPDFObjectHandle::newNull(), parameters = QPDFObjectHandle::newNull();
    QPDFObjectHandle contents = page.getObjectHandle().getKey("/Contents");
    if (contents.isStream()) {
        const std::shared_ptr<Buffer> raw = contents.getRawStreamData();
        content.assign(reinterpret_cast<const char*>(raw->getBuffer()), raw->getSize());
        // Direct objects of the painted document, made anew in this one.
        filter = QPDFObjectHandle::parse(contents.getDict().getKey("/Filter").unparseResolved());
        parameters = QPDFObjectHandle::parse(contents.getDict().getKey("/DecodeParms").unparseResolved());
    } else {
        for (QPDFObjectHandle part : contents.getArrayAsVector()) {
            const std::shared_ptr<Buffer> data = part.getStreamData(qpdf_dl_generalized);
            content.append(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
            content += '\n';
        }
    }
    QPDFObjectHandle resources = page.getAttribute("/Resources", false);
    if (!resources.isIndirect()) resources = source->makeIndirectObject(resources);

    object.replaceStreamData(content, filter, parameters);
    QPDFObjectHandle dict = object.getDict();
    RemoveImageKeys(dict);
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    dict.replaceKey("/FormType", QPDFObjectHandle::newInteger(1));
    const double bottom = media.ury - form.height;
    dict.replaceKey("/BBox", Numbers({media.llx, bottom, media.llx + form.width, media.ury}));
    dict.replaceKey("/Matrix",
                    Numbers({1 / form.width, 0, 0, 1 / form.height, -media.llx / form.width, -bottom / form.height}));
    dict.replaceKey("/Resources", document.copyForeignObject(resources));
    sources.push_back(std::move(source));
}

}  // namespace

std::string PdfWithStandIns(std::string_view pdf, const StandIns& stand_ins) {
    QPDF document;
    document.setSuppressWarnings(true);
    document.processMemoryFile("document", pdf.data(), pdf.size());
    std::vector<std::unique_ptr<QPDF>> sources;
    for (QPDFObjectHandle object : document.getAllObjects()) {
        if (!object.isStream()) continue;
        QPDFObjectHandle dict = object.getDict();
        if (!dict.getKey("/Subtype").isNameAndEquals("/Image") || !IsInteger(dict.getKey("/Height"), 1)) continue;
        const bool jpeg = stand_ins.jpeg_for && IsInteger(dict.getKey("/Width"), stand_ins.jpeg_width);
        const bool form = stand_ins.form_for && IsInteger(dict.getKey("/Width"), stand_ins.form_width);
        if (!jpeg && !form) continue;
        const std::shared_ptr<Buffer> data = object.getStreamData(qpdf_dl_generalized);
        const std::string_view pixels(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
        if (jpeg) {
            if (const DctImage* image = stand_ins.jpeg_for(pixels)) MakeDct(object, *image);
        } else if (const FormPage* page = stand_ins.form_for(pixels)) {
            MakeForm(document, object, *page, sources);
        }
    }
    QPDFWriter writer(document);
    writer.setOutputMemory();
    // Every other stream goes on as the painting library wrote it.
    writer.setCompressStreams(false);
    writer.setDecodeLevel(qpdf_dl_none);
    writer.write();
    const std::shared_ptr<Buffer> written = writer.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(written->getBuffer()), written->getSize());
}

}  // namespace platform::gdi
