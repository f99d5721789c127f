// The reader's event machine (which element goes where), the document
// level (header, printer settings, fonts, pages) and ParseFile with the
// wrapped form.

#include "engine/xmldoc/interchange_xml_reader.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "engine/base/app_exception.h"
#include "engine/base/engine_strings.h"
#include "engine/document/codec/huffman_codec.h"
#include "engine/document/file/document_file.h"
#include "engine/document/page/document_page.h"
#include "engine/model/core/temp_file_list.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_font_desc.h"
#include "engine/model/form/fv_layer.h"
#include "engine/xmldoc/xml_values.h"
#include "platform/archive/disk_file.h"
#include "platform/log/log.h"

namespace fv {
namespace {

using platform::archive::DiskFile;
using platform::archive::File;

// Only a top-level element of this name begins the document; any other top-level element is
// skipped with its whole subtree.
constexpr std::string_view kRootName = "QuintavellgardDocument";
// The character data held at once (a picture's base64 text is the largest),
// and the elements open at once (the format nests a dozen deep).
constexpr std::size_t kMaxHeldText = 64 * 1024 * 1024;
// Checked in StartElement before the new frame is pushed, so opening the 257th nested element
// refuses the document.
constexpr std::size_t kMaxDepth = 256;
// Bytes per read when the compressed body of a wrapped document is copied out.
constexpr std::size_t kCopyBlock = 1000000;

// Every message from the reader is logged under this one category.
void Log(std::string_view text) { platform::log::write("XML document", text); }

// A linear search, which is enough because each list holds at most nineteen names.
template <std::size_t N>
bool IsOneOf(std::string_view name, const std::array<std::string_view, N>& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Children accepted as values under each parent. A child named in none of these lists is skipped,
// so unknown settings are ignored rather than refused.
constexpr std::array<std::string_view, 4> kHeaderChildren = {"Name", "CreateTime", "Flag", "TotalPage"};
constexpr std::array<std::string_view, 19> kPrinterChildren = {
    "PrinterName", "DeviceName",   "Orientation",   "PaperSize",  "PaperLength", "PaperWidth",  "PrintScale",
    "Copies",      "PrintQuality", "Color",         "Duplex",     "XResolution", "YResolution", "TTOption",
    "Collate",     "PaperName",    "DefaultSource", "ChangeFlag", "DirectPrint"};
constexpr std::array<std::string_view, 6> kFontChildren = {"FontNo",       "FontName",       "ExternFont",
                                                           "CharacterSet", "PitchAndFamily", "FontType"};
constexpr std::array<std::string_view, 19> kInformationChildren = {
    "Name",           "FormNo",       "FormSizeX", "FormSizeY",  "Orientation", "MarginLeft", "MarginTop",
    "MarginRight",    "MarginBottom", "Kinsoku",   "Author",     "Contents",    "CreateTime", "UpdateTime",
    "UpdateRevision", "FormVersion",  "PaperUnit", "ObjectUnit", "Flag"};
// Besides these, a Layer also accepts Objects and object elements directly, as RouteStart shows.
constexpr std::array<std::string_view, 15> kLayerChildren = {
    "LayerNo",   "VisibleAtDesign", "VisibleAtPrint", "TransparentAtDesign", "TransparentAtPrint", "GridUnit",
    "GridCPI",   "GridLPI",         "PrintDpiX",      "PrintDpiY",           "LayerMode",          "BackColor",
    "GridColor", "GridType",        "GridAttach"};

// The rest of the source after the header, copied into a file.
void CopyRest(File& source, const std::string& path) {
    DiskFile target(path, DiskFile::Mode::create);
    std::string block(kCopyBlock, '\0');
    // Starting at a full block makes the loop run at least once. It continues only while each read
    // fills the whole block, so the last, shorter read is written and then ends the copy.
    for (std::size_t got = kCopyBlock; got == kCopyBlock;) {
        got = source.read(block.data(), block.size());
        target.write(block.data(), got);
    }
}

// The most a compressed body may expand to: a code of one value alone costs
// no bit per byte, so its length is bounded here, as the document file
// bounds its data stream (the body's bits at one byte each, and room).
std::uint64_t ExpansionLimit(const std::string& compressed) {
    // The slack keeps a tiny body usable: 1,000 compressed bytes allow 8,000 + 1,048,576 =
    // 1,056,576 expanded bytes.
    constexpr std::uint64_t kSlack = 1 << 20;
    std::error_code error;
    const std::uint64_t size = std::filesystem::file_size(compressed, error);
    // A size that cannot be read gives 0, and larger bounds are capped at the codec's kNoLimit.
    return error ? 0 : std::min<std::uint64_t>(8 * size + kSlack, CHuffmanCodec::kNoLimit);
}

}  // namespace

CInterchangeXmlReader::CInterchangeXmlReader() = default;
CInterchangeXmlReader::~CInterchangeXmlReader() = default;

// The reader, the object context and the stream share one list. ParseFile returns at once until
// this has been called.
void CInterchangeXmlReader::SetTempFileList(CTempFileList* list) {
    temp_files_ = list;
    object_context_.temp_files = list;
    stream_.SetTempFileList(list);
}

// ---- parsing -------------------------------------------------------------------

void CInterchangeXmlReader::ParseFile(File& source) {
    // Cleared first, so a document that fails leaves no path or error text from an earlier parse.
    result_path_.clear();
    error_text_.clear();
    if (temp_files_ == nullptr) return;
    try {
        source.seek(0, File::Origin::begin);
        std::string head(kWrappedXmlHeader.size(), '\0');
        // Shrunk to the bytes actually read, so a file shorter than the header compares unequal
        // and is parsed as plain XML.
        head.resize(source.read(head.data(), head.size()));
        if (head != kWrappedXmlHeader) {
            // Plain XML is parsed from its first byte, including the bytes just compared.
            source.seek(0, File::Origin::begin);
            Parse(source, source.name());
        } else if (const std::string plain = ExpandWrapped(source); !plain.empty()) {
            {
                // Scoped so that the expanded file is closed before it is removed.
                DiskFile xml(plain, DiskFile::Mode::read);
                Parse(xml, source.name());
            }
            temp_files_->RemoveTempFile(plain);
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory goes to the caller; any other standard exception is logged, and
        // the parse ends with no result.
        throw;
    } catch (const std::exception& e) {
        Log(source.name() + ": " + e.what());
    }
    // root_begun_ is set when the root starts and result_path_ only when it finishes, so this
    // catches input that is truncated or refused partway.
    if (result_path_.empty() && root_begun_) Log(source.name() + ": the document ended before its root element");
}

// After the header: a length (not used; the compressed data hold their
// own), then the compressed XML, expanded into a work file whose path is
// answered ("" when it does not expand).
std::string CInterchangeXmlReader::ExpandWrapped(File& source) {
    char length[4];
    // The four length bytes are skipped, and a file that ends before them is not expanded.
    if (source.read(length, sizeof length) != sizeof length) return {};
    std::string compressed, plain;
    if (!temp_files_->CreateTempFile(compressed) || !temp_files_->CreateTempFile(plain)) return {};
    // The codec works from file to file, so the body is copied out first, and the size of that
    // copy then bounds the expansion.
    CopyRest(source, compressed);
    const bool expanded =
        CHuffmanCodec().ExpandFile(plain, compressed, true, ExpansionLimit(compressed)) == CHuffmanCodec::kDone;
    // The compressed copy is removed whether or not it expanded; on success the plain file is left
    // for ParseFile to remove after parsing.
    temp_files_->RemoveTempFile(compressed);
    if (expanded) return plain;
    Log("the compressed body of " + source.name() + " does not expand");
    temp_files_->RemoveTempFile(plain);
    return {};
}

void CInterchangeXmlReader::Parse(File& xml, const std::string& name) {
    std::string refusal;
    // ParseXml drives the callbacks below. Its refusal text and result are only logged here, since
    // success is judged by result_path_.
    const XmlParseResult parsed = ParseXml(xml, *this, &refusal);
    if (!refusal.empty()) Log(name + ": refused before it was parsed: " + refusal);
    if (parsed == XmlParseResult::kExternalDeclaration)
        Log(name + ": an external subset or an external or parameter entity is refused");
    if (parsed == XmlParseResult::kEntityExpansion) Log(name + ": its entities expand beyond the bound");
    if (parsed == XmlParseResult::kAttributeDefault) Log(name + ": an attribute default is refused");
    if (parsed == XmlParseResult::kMalformed) Log(name + ": not well-formed XML");
}

void CInterchangeXmlReader::StartElement(std::string_view name, const XmlAttributes& attributes) {
    if (frames_.size() >= kMaxDepth) ThrowAppException(kMsgUnexpectedFileFormat);
    const Frame* parent = frames_.empty() ? nullptr : &frames_.back();
    Frame frame;
    frame.name = std::string(name);
    // Under a skipped element every child is skipped without routing, so no Begin step runs inside
    // an ignored subtree.
    frame.role = parent != nullptr && parent->role == Role::kSkipped ? Role::kSkipped
                                                                     : RouteStart(parent, name, attributes, frame);
    frames_.push_back(std::move(frame));
}

void CInterchangeXmlReader::Characters(std::string_view text) {
    // Text outside the root or inside skipped elements is neither held nor counted against the
    // bound.
    if (frames_.empty() || frames_.back().role == Role::kSkipped) return;
    // text_bytes_ sums the text held by all open frames, so the 64 MB bound covers nested elements
    // together rather than each one alone.
    if (text_bytes_ + text.size() > kMaxHeldText) ThrowAppException(kMsgUnexpectedFileFormat);
    Frame& frame = frames_.back();
    frame.text += text;
    // Marks that character data arrived. Values under headers, printer settings, fonts,
    // information, layers and objects are applied only when it is set, while update changes are
    // applied either way.
    frame.has_text = true;
    text_bytes_ += text.size();
}

void CInterchangeXmlReader::EndElement(std::string_view) {
    if (frames_.empty()) return;
    // The frame leaves the stack before it is finished, so the parent passed on is the element
    // enclosing it, and its text is released from the count.
    Frame frame = std::move(frames_.back());
    frames_.pop_back();
    text_bytes_ -= frame.text.size();
    if (frame.role != Role::kSkipped) FinishElement(frame, frames_.empty() ? nullptr : &frames_.back());
}

CInterchangeXmlReader::Role CInterchangeXmlReader::RouteStart(const Frame* parent, std::string_view name,
                                                              const XmlAttributes& attributes, Frame& frame) {
    if (parent == nullptr) {
        if (name != kRootName) return Role::kSkipped;
        BeginDocument();
        return Role::kRoot;
    }
    switch (parent->role) {
    case Role::kRoot:
        if (name == "Document-Header") return Role::kDocumentHeader;
        if (name == "PrinterHeader") return Role::kPrinterHeader;
        if (name == "Fonts") return Role::kDocumentFonts;
        if (name == "Page") {
            // Each Page resets the per-page state before any of its children are routed.
            BeginPage();
            return Role::kPage;
        }
        return Role::kSkipped;
    case Role::kDocumentHeader: return IsOneOf(name, kHeaderChildren) ? Role::kValue : Role::kSkipped;
    case Role::kPrinterHeader: return IsOneOf(name, kPrinterChildren) ? Role::kValue : Role::kSkipped;
    case Role::kDocumentFonts:
    case Role::kFormFonts:
        if (name != "Font") return Role::kSkipped;
        // Each Font element gets a fresh font, whether it sits under the document's Fonts or a
        // form's Fonts; FinishElement decides where the font goes.
        font_target_ = std::make_unique<FvFontDesc>();
        return Role::kFont;
    case Role::kFont: return IsOneOf(name, kFontChildren) ? Role::kValue : Role::kSkipped;
    case Role::kPage:
        if (name == "Form") {
            BeginForm(attributes);
            return Role::kForm;
        }
        if (name == "UpdatePrinter") return Role::kUpdatePrinter;
        if (name == "UpdateForm") return Role::kUpdateForm;
        if (name == "UpdateLayer") {
            BeginUpdateLayer(attributes);
            return Role::kUpdateLayer;
        }
        if (name == "UpdateObject") {
            BeginUpdateObject(attributes);
            return Role::kUpdateObject;
        }
        if (name == "AddObjects") {
            BeginAddObjects(attributes);
            return Role::kAddObjects;
        }
        return Role::kSkipped;
    case Role::kForm:
        if (name == "URL") return Role::kFormUrl;
        if (name == "QuintavellgardForm") {
            BeginFormRoot();
            return Role::kFormRoot;
        }
        return Role::kSkipped;
    case Role::kFormRoot:
        if (name == "Information") {
            // Each Information element gives the current form a new, empty form info, which the
            // following values fill.
            current_form_->SetFormInfo(std::make_unique<FvFormInfo>());
            return Role::kInformation;
        }
        if (name == "Fonts") return Role::kFormFonts;
        if (name == "Layers") return Role::kLayers;
        return Role::kSkipped;
    case Role::kInformation: return IsOneOf(name, kInformationChildren) ? Role::kValue : Role::kSkipped;
    case Role::kLayers:
        if (name != "Layer") return Role::kSkipped;
        BeginLayer(attributes);
        return Role::kLayer;
    case Role::kLayer:
        if (IsOneOf(name, kLayerChildren)) return Role::kValue;
        if (name == "Objects") return Role::kObjects;
        // Any other child of a Layer is looked up as an object element, just as under Objects or
        // AddObjects.
        [[fallthrough]];
    case Role::kObjects:
    case Role::kAddObjects:
        if (const ObjectElement* element = FindObjectElement(name)) {
            BeginObject(*element, attributes);
            return Role::kObject;
        }
        return Role::kSkipped;
    case Role::kObject:
    // Children of objects are routed by the object code, which may record a property in the frame
    // for FinishElement to use.
    case Role::kObjectPart: return RouteObjectChild(name, attributes, frame);
    case Role::kUpdateObject:
        if (name == "Font") {
            const std::string* type = FindXmlAttribute(attributes, "Type");
            // The Type attribute picks the side that the following font changes apply to: 1 for
            // Zenkaku, 2 for Hankaku, and unchanged otherwise. It returns to 0 when the Font
            // element ends.
            if (type != nullptr && *type == "Zenkaku") object_context_.font_side = 1;
            if (type != nullptr && *type == "Hankaku") object_context_.font_side = 2;
            return Role::kUpdateFont;
        }
        // Any other child of an UpdateObject is a change named by its element.
        return Role::kValue;
    case Role::kUpdatePrinter:
    case Role::kUpdateForm:
    case Role::kUpdateLayer:
    case Role::kUpdateFont: return Role::kValue;
    default: return Role::kSkipped;  // values and URLs hold text only
    }
}

void CInterchangeXmlReader::FinishElement(Frame& frame, const Frame* parent) {
    const std::string& text = frame.text;
    switch (frame.role) {
    case Role::kRoot: FinishDocument(); return;
    case Role::kFont:
        // A Font's parent is always the document's or a form's Fonts. Form fonts that arrive with
        // no current form are dropped by the reset below.
        if (parent->role == Role::kDocumentFonts)
            document_fonts_.push_back(std::move(font_target_));
        else if (current_form_ != nullptr)
            current_form_->AppendFont(std::move(font_target_));
        font_target_.reset();
        return;
    case Role::kPage: EndPage(); return;
    case Role::kForm:
        // A Form element's own text is the number of the form to use.
        if (frame.has_text) SetFormNumber(text);
        return;
    case Role::kFormUrl:
        if (frame.has_text) FetchForm(text);
        return;
    case Role::kFormRoot: FinishForm(); return;
    case Role::kLayer: EndLayer(); return;
    // EndObject is told whether the object came under AddObjects rather than under a layer.
    case Role::kObject: EndObject(parent->role == Role::kAddObjects); return;
    case Role::kUpdateObject:
        // The target and the collected text of an UpdateObject last only until that element
        // closes.
        update_target_ = nullptr;
        update_collected_.clear();
        return;
    case Role::kUpdateFont: object_context_.font_side = 0; return;
    case Role::kAddObjects: EndAddObjects(); return;
    case Role::kValue: break;
    default: return;
    }
    // A value: set by the element it belongs to.
    switch (parent->role) {
    case Role::kDocumentHeader:
        if (frame.has_text) SetHeaderValue(frame.name, text);
        return;
    case Role::kPrinterHeader:
        if (frame.has_text) SetPrinterValue(frame.name, text);
        return;
    case Role::kFont:
        if (frame.has_text && font_target_) SetFontValue(frame.name, text);
        return;
    case Role::kInformation:
        if (frame.has_text) SetInformationValue(frame.name, text);
        return;
    case Role::kLayer:
        if (frame.has_text) SetLayerValue(frame.name, text);
        return;
    case Role::kObject:
    case Role::kObjectPart:
        // Object properties without a setter are read and ignored; builds_.back() is the innermost
        // object being built.
        if (frame.has_text && frame.property->set != nullptr)
            frame.property->set(builds_.back(), text, object_context_);
        return;
    // Change values are applied even when the element has no text.
    case Role::kUpdatePrinter: SetPrinterChange(frame.name, text); return;
    case Role::kUpdateForm: SetFormChange(frame.name, text); return;
    case Role::kUpdateLayer: SetLayerChange(frame.name, text); return;
    case Role::kUpdateObject:
    case Role::kUpdateFont: SetObjectChange(frame.name, text); return;
    default: return;
    }
}

// ---- the document ----------------------------------------------------------------

void CInterchangeXmlReader::BeginDocument() {
    // Each root element starts a fresh document file, which collects page and font data as the
    // elements arrive.
    document_ = std::make_unique<CDocumentFile>();
    document_->SetTempFileList(temp_files_);
    document_->BeginInterchangeData();
    root_begun_ = true;
}

void CInterchangeXmlReader::FinishDocument() {
    CDocFileHeader& header = document_->Header();
    // The page count comes from the Page elements seen, not from TotalPage.
    header.PageCount = static_cast<std::uint32_t>(page_count_);
    // The font table follows the last page in the data stream, written as a count and then each
    // document-level font.
    header.FontTablePosition = document_->AppendPosition();
    CArchive& data = document_->DataArchive();
    CInterchangeStream::WriteLong(data, static_cast<std::int32_t>(document_fonts_.size()));
    for (const auto& font : document_fonts_) stream_.WriteFontDesc(data, *font);
    document_->EndDataArchive();
    std::string path;
    // The finished document is written to its own temporary file, and result_path_ is set only
    // after that file is closed.
    if (!temp_files_->CreateTempFile(path)) ThrowAppException(kMsgUnexpectedFileFormat);
    DiskFile output(path, DiskFile::Mode::create);
    CArchive ar(output, CArchive::Mode::store);
    stream_.WriteDocument(ar, *document_);
    ar.close();
    output.close();
    result_path_ = path;
}

void CInterchangeXmlReader::SetHeaderValue(std::string_view name, const std::string& text) {
    CDocFileHeader& header = document_->Header();
    if (name == "Name") header.Title = text;
    if (name == "CreateTime") header.CreationDate = static_cast<double>(XmlTimestamp(text));
    if (name == "Flag") {
        // Bits 24 to 26 of the Flag value give the three header switches.
        header.Compressed = XmlFlagBit(text, 24) ? 1 : 0;
        header.ReservedFlag = XmlFlagBit(text, 25) ? 1 : 0;
        header.BlankNulls = XmlFlagBit(text, 26) ? 1 : 0;
    }
    // "TotalPage" is read and not used: the pages are counted.
}

void CInterchangeXmlReader::SetPrinterValue(std::string_view name, const std::string& text) {
    CPageSettings& s = document_->PageSettings();
    // Parsed for every name. The sixteen-bit fields take this value, while the text, wider and
    // boolean fields parse their own.
    const std::int16_t number = XmlShort(text);
    if (name == "PrinterName") s.PrinterName = text;
    if (name == "DeviceName") s.DeviceName = text;
    if (name == "Orientation") s.Orientation = static_cast<std::uint32_t>(XmlInt(text));
    if (name == "PaperSize") s.PaperSize = static_cast<std::uint32_t>(XmlInt(text));
    if (name == "PaperLength") s.PaperLength = number;
    if (name == "PaperWidth") s.PaperWidth = number;
    if (name == "PrintScale") s.PrintScale = number;
    if (name == "Copies") s.Copies = number;
    if (name == "PrintQuality") s.PrintQuality = number;
    if (name == "Color") s.Color = number;
    if (name == "Duplex") s.Duplex = number;
    if (name == "XResolution") s.XResolution = number;
    if (name == "YResolution") s.YResolution = number;
    if (name == "TTOption") s.TTOption = number;
    if (name == "Collate") s.Collate = number;
    if (name == "PaperName") s.PaperName = text;
    if (name == "DefaultSource") s.DefaultSource = number;
    if (name == "ChangeFlag") s.ChangeFlag = static_cast<std::uint32_t>(XmlInt(text));
    if (name == "DirectPrint") s.DirectPrint = XmlBool(text) ? 1 : 0;
}

void CInterchangeXmlReader::SetFontValue(std::string_view name, const std::string& text) {
    FvFontDesc& font = *font_target_;
    if (name == "FontNo") font.FontNo = XmlInt(text);
    if (name == "FontName") font.FontName = text;
    if (name == "ExternFont") font.ExternFont = XmlBool(text) ? 1 : 0;
    if (name == "CharacterSet") font.CharacterSet = XmlByte(text);
    if (name == "PitchAndFamily") font.PitchAndFamily = XmlByte(text);
    if (name == "FontType") font.FontType = XmlInt(text);
}

void CInterchangeXmlReader::BeginPage() {
    // A page's form is chosen by its own Form element, so the previous page's form and form number
    // are cleared.
    page_ = std::make_unique<CDocumentPage>(temp_files_);
    current_form_ = nullptr;
    current_form_number_ = 0;
    ++page_count_;
}

void CInterchangeXmlReader::EndPage() {
    document_->AppendPosition();
    // Each page is written as it ends and then dropped, so only one page is held at a time.
    stream_.WritePageData(document_->DataArchive(), *page_, *document_);
    document_->EndDataArchive();
    current_form_ = nullptr;
    page_.reset();
}

}  // namespace fv
