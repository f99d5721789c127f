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
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace platform::gdi {
namespace {

bool IsInteger(QPDFObjectHandle object, int value) { return object.isInteger() && object.getIntValue() == value; }

// The files the stand-ins' pictures are read from, each let go once every
// stream read from it is written. All are known before the writer reads
// the first.
class FileReads {
public:
    explicit FileReads(std::function<void(const std::string& file)> let_go) : let_go_(std::move(let_go)) {}
    // One more stream is read from `file`.
    void Expect(const std::string& file) { ++pending_[file]; }
    // One stream of `file` is written whole.
    void Read(const std::string& file) {
        const auto found = pending_.find(file);
        if (found != pending_.end() && --found->second == 0 && let_go_) let_go_(file);
    }

private:
    std::function<void(const std::string& file)> let_go_;
    std::map<std::string, int> pending_;
};
using Reads = std::shared_ptr<FileReads>;

// The keys an image has and a form has not.
void RemoveImageKeys(QPDFObjectHandle dict) {
    for (const char* key : {"/Width", "/Height", "/ColorSpace", "/BitsPerComponent", "/SMask", "/Mask", "/Decode",
                            "/ImageMask", "/Interpolate", "/Intent", "/Name"})
        dict.removeKey(key);
}

void MakeDct(QPDFObjectHandle object, const DctImage& jpeg, const Reads& reads) {
    QPDFObjectHandle dict = object.getDict();
    reads->Expect(jpeg.file);
    object.replaceStreamData(
        [file = jpeg.file, reads](Pipeline* out) {
            const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
            if (!in) throw std::runtime_error("a photograph's bytes cannot be read: " + file);
            std::vector<unsigned char> block(std::size_t{1} << 16);
            for (std::size_t got; (got = std::fread(block.data(), 1, block.size(), in.get())) > 0;)
                out->write(block.data(), got);
            if (std::ferror(in.get())) throw std::runtime_error("a photograph's bytes cannot be read: " + file);
            out->finish();
            reads->Read(file);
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

// The bytes of the painted document's `stream` as it holds them, for a
// stream of the document written again; `reads` is told of the painted
// document's `file` once they went whole.
std::function<void(Pipeline*)> BytesOf(QPDFObjectHandle stream, const char* what, const std::string& file,
                                       const Reads& reads) {
    return [stream, what, file, reads](Pipeline* out) mutable {
        bool filtered = false;
        if (!stream.pipeStreamData(out, &filtered, 0, qpdf_dl_none))
            throw std::runtime_error(std::string(what) + " cannot be read");
        reads->Read(file);
    };
}

// The painted page's drawing as the page holds it, read from the painted
// document `file` when the form is written.
void TakeContent(QPDFObjectHandle form, QPDFObjectHandle contents, const std::string& file, const Reads& reads) {
    reads->Expect(file);
    if (contents.isStream()) {
        // Direct objects of the painted document, made anew in this one.
        const QPDFObjectHandle filter = QPDFObjectHandle::parse(contents.getDict().getKey("/Filter").unparseResolved());
        const QPDFObjectHandle parameters =
            QPDFObjectHandle::parse(contents.getDict().getKey("/DecodeParms").unparseResolved());
        form.replaceStreamData(BytesOf(contents, "a painted picture's drawing", file, reads), filter, parameters);
        return;
    }
    form.replaceStreamData(
        [parts = contents.getArrayAsVector(), file, reads](Pipeline* out) {
            for (QPDFObjectHandle part : parts) {
                const std::shared_ptr<Buffer> data = part.getStreamData(qpdf_dl_generalized);
                out->write(data->getBuffer(), data->getSize());
                out->write(reinterpret_cast<const unsigned char*>("\n"), 1);
            }
            out->finish();
            reads->Read(file);
        },
        QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
}

// Each stream of `copied`, the document's copy of the painted document's
// `foreign`, read through `reads` when it is written, so that the painted
// document's file is let go once the last of them is. The copy has the
// shape of what it copies.
void ReadThrough(QPDFObjectHandle foreign, QPDFObjectHandle copied, const std::string& file, const Reads& reads,
                 std::set<QPDFObjGen>& seen) {
    if (foreign.isIndirect() && !seen.insert(foreign.getObjGen()).second) return;
    if (foreign.isStream() && copied.isStream()) {
        QPDFObjectHandle dict = copied.getDict();
        reads->Expect(file);
        copied.replaceStreamData(BytesOf(foreign, "a painted picture's resource", file, reads), dict.getKey("/Filter"),
                                 dict.getKey("/DecodeParms"));
        ReadThrough(foreign.getDict(), dict, file, reads, seen);
    } else if (foreign.isDictionary() && copied.isDictionary()) {
        for (const std::string& key : foreign.getKeys())
            ReadThrough(foreign.getKey(key), copied.getKey(key), file, reads, seen);
    } else if (foreign.isArray() && copied.isArray() && foreign.getArrayNItems() == copied.getArrayNItems()) {
        for (int i = 0; i < foreign.getArrayNItems(); ++i)
            ReadThrough(foreign.getArrayItem(i), copied.getArrayItem(i), file, reads, seen);
    }
}

// The stand-in becomes a form of the painted page's drawing: its content
// as the page holds it, its resources copied into the document, and the
// box at the page's top-left corner mapped onto the unit square where the
// stand-in was drawn. `sources` keeps the painted documents read, whose
// streams the document copies when it is written.
void MakeForm(QPDF& document, QPDFObjectHandle object, const FormPage& form, std::vector<Source>& sources,
              const Reads& reads) {
    Source source{std::make_shared<ClosedFileInputSource>(form.file.c_str()), std::make_unique<QPDF>()};
    source.input->stayOpen(true);
    source.document->setSuppressWarnings(true);
    source.document->processInputSource(source.input);
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(*source.document).getAllPages();
    if (pages.empty() || !(form.width > 0) || !(form.height > 0))
        throw std::runtime_error("a painted picture without its page");
    QPDFPageObjectHelper& page = pages.front();
    const QPDFObjectHandle::Rectangle media = page.getMediaBox().getArrayAsRectangle();

    TakeContent(object, page.getObjectHandle().getKey("/Contents"), form.file, reads);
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
    const QPDFObjectHandle copied = document.copyForeignObject(resources);
    dict.replaceKey("/Resources", copied);
    std::set<QPDFObjGen> seen;
    ReadThrough(resources, copied, form.file, reads, seen);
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
    const Reads reads = std::make_shared<FileReads>(stand_ins.let_go);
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
            if (const DctImage* image = stand_ins.jpeg_for(pixels)) MakeDct(object, *image, reads);
        } else if (const FormPage* page = stand_ins.form_for(pixels)) {
            MakeForm(document, object, *page, sources, reads);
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
