#include "platform/gdi/pdf_stand_ins.h"

#include <qpdf/Buffer.hh>
#include <qpdf/ClosedFileInputSource.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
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
        [file = jpeg.file](Pipeline* out) {
            const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
            if (!in) throw std::runtime_error("a photograph's bytes cannot be read: " + file);
            std::vector<unsigned char> block(std::size_t{1} << 16);
            for (std::size_t got; (got = std::fread(block.data(), 1, block.size(), in.get())) > 0;)
                out->write(block.data(), got);
            if (std::ferror(in.get())) throw std::runtime_error("a photograph's bytes cannot be read: " + file);
            out->finish();
        },
        QPDFObjectHandle::newName("/DCTDecode"), QPDFObjectHandle::newNull());
    dict.replaceKey("/Width", QPDFObjectHandle::newInteger(jpeg.width));
    dict.replaceKey("/Height", QPDFObjectHandle::newInteger(jpeg.height));
    dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName(jpeg.grey ? "/DeviceGray" : "/DeviceRGB"));
    dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    for (const char* key : {"/SMask", "/Mask", "/Decode", "/ImageMask", "/Interpolate"}) dict.removeKey(key);
}

// A document qpdf had to mend while reading it was not written whole (a
// file cut short on a full disk): what it mended would be written as if
// it were the document.
void ThrowIfDamaged(QPDF& document) {
    if (document.anyWarnings())
        throw std::runtime_error(std::string("a document cannot be read whole: ") +
                                 document.getWarnings().front().what());
}

QPDFObjectHandle Numbers(std::initializer_list<double> values) {
    QPDFObjectHandle array = QPDFObjectHandle::newArray();
    for (double v : values) array.appendItem(QPDFObjectHandle::newReal(v, 10));
    return array;
}

// A painted document, read from its file, which is open only while it is
// read: a document may place more paintings than a process may open files.
struct Source {
    std::shared_ptr<ClosedFileInputSource> input;
    std::unique_ptr<QPDF> document;
};

// The painted page's drawing as the page holds it, read when the form is
// written.
void TakeContent(QPDFObjectHandle form, QPDFObjectHandle contents) {
    if (contents.isStream()) {
        // Direct objects of the painted document, made anew in this one.
        const QPDFObjectHandle filter = QPDFObjectHandle::parse(contents.getDict().getKey("/Filter").unparseResolved());
        const QPDFObjectHandle parameters =
            QPDFObjectHandle::parse(contents.getDict().getKey("/DecodeParms").unparseResolved());
        form.replaceStreamData(
            [contents](Pipeline* out) mutable {
                bool filtered = false;
                if (!contents.pipeStreamData(out, &filtered, 0, qpdf_dl_none))
                    throw std::runtime_error("a painted picture's drawing cannot be read");
            },
            filter, parameters);
        return;
    }
    form.replaceStreamData(
        [parts = contents.getArrayAsVector()](Pipeline* out) {
            for (QPDFObjectHandle part : parts) {
                const std::shared_ptr<Buffer> data = part.getStreamData(qpdf_dl_generalized);
                out->write(data->getBuffer(), data->getSize());
                out->write(reinterpret_cast<const unsigned char*>("\n"), 1);
            }
            out->finish();
        },
        QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
}

// The stand-in becomes a form of the painted page's drawing: its content
// as the page holds it, its resources copied into the document, and the
// box at the page's top-left corner mapped onto the unit square where the
// stand-in was drawn. `sources` keeps the painted documents read, whose
// streams the document copies when it is written.
void MakeForm(QPDF& document, QPDFObjectHandle object, const FormPage& form, std::vector<Source>& sources) {
    Source source{std::make_shared<ClosedFileInputSource>(form.file.c_str()), std::make_unique<QPDF>()};
    source.input->stayOpen(true);
    source.document->setSuppressWarnings(true);
    source.document->processInputSource(source.input);
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(*source.document).getAllPages();
    if (pages.empty() || !(form.width > 0) || !(form.height > 0))
        throw std::runtime_error("a painted picture without its page");
    QPDFPageObjectHelper& page = pages.front();
    const QPDFObjectHandle::Rectangle media = page.getMediaBox().getArrayAsRectangle();

    TakeContent(object, page.getObjectHandle().getKey("/Contents"));
    QPDFObjectHandle resources = page.getAttribute("/Resources", false);
    if (!resources.isIndirect()) resources = source.document->makeIndirectObject(resources);
    QPDFObjectHandle dict = object.getDict();
    RemoveImageKeys(dict);
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    dict.replaceKey("/FormType", QPDFObjectHandle::newInteger(1));
    const double bottom = media.ury - form.height;
    dict.replaceKey("/BBox", Numbers({media.llx, bottom, media.llx + form.width, media.ury}));
    dict.replaceKey("/Matrix",
                    Numbers({1 / form.width, 0, 0, 1 / form.height, -media.llx / form.width, -bottom / form.height}));
    dict.replaceKey("/Resources", document.copyForeignObject(resources));
    ThrowIfDamaged(*source.document);
    source.input->stayOpen(false);
    sources.push_back(std::move(source));
}

// The bytes QPDFWriter writes, handed on as they come.
class SinkPipeline final : public Pipeline {
public:
    explicit SinkPipeline(const PdfSink& sink) : Pipeline("document written again", nullptr), sink_(sink) {}
    void write(unsigned char const* data, size_t length) override {
        if (length > 0) sink_(reinterpret_cast<const char*>(data), length);
    }
    void finish() override {}

private:
    const PdfSink& sink_;
};

}  // namespace

void WritePdfWithStandIns(const PdfSource& pdf, const StandIns& stand_ins, const PdfSink& out) {
    QPDF document;
    document.setSuppressWarnings(true);
    if (pdf.file.empty()) {
        document.processMemoryFile("document", pdf.bytes.data(), pdf.bytes.size());
    } else {
        document.processFile(pdf.file.c_str());
    }
    std::vector<Source> sources;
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
    ThrowIfDamaged(document);
    SinkPipeline sink(out);
    QPDFWriter writer(document);
    writer.setOutputPipeline(&sink);
    // Every other stream goes on as the painting library wrote it.
    writer.setCompressStreams(false);
    writer.setDecodeLevel(qpdf_dl_none);
    writer.write();
    ThrowIfDamaged(document);
    for (const Source& source : sources) ThrowIfDamaged(*source.document);
}

}  // namespace platform::gdi
