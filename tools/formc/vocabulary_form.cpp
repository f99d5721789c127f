// The form's own parts: the root, the form information, fonts and layers;
// and the lookup of element kinds.

#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_font_desc.h"
#include "engine/model/form/fv_form_info.h"
#include "engine/model/form/fv_layer.h"
#include "platform/text/cp932.h"
#include "tools/formc/vocabulary_parts.h"

namespace formc {

// Linear search where the first attribute with the name wins, so a later duplicate is never found;
// returns nullptr when none matches.
const Attribute* ElementKind::FindAttribute(std::string_view attribute) const {
    for (const Attribute& a : attributes)
        if (a.name == attribute) return &a;
    return nullptr;
}

// Same search over the child contents, keyed by element name.
const ChildContent* ElementKind::FindContent(std::string_view element) const {
    for (const ChildContent& c : contents)
        if (c.element == element) return &c;
    return nullptr;
}

// Empty bytes write no element, and ReadBytes turns no element back into empty bytes. Bytes that
// pass IsPlainText are written as UTF-8 element text; all others get Encoding="hex" and a hex
// block.
void WriteBytes(XmlWriter& out, const char* element, std::string_view bytes) {
    if (bytes.empty()) return;
    out.StartElement(element);
    if (IsPlainText(bytes)) {
        out.Text(platform::text::from_cp932(bytes));
    } else {
        out.Attribute("Encoding", "hex");
        out.HexBlock(bytes);
    }
    out.EndElement();
}

std::string ReadBytes(const std::vector<const XmlElement*>& found) {
    if (found.empty()) return {};
    // The message names the repeated element, taken from the second match.
    if (found.size() > 1) throw FormError("<" + found[1]->name + "> given twice");
    const XmlElement& e = *found.front();
    const std::string* encoding = e.FindAttribute("Encoding");
    // A missing Encoding means text. The text is checked first so that a character with no
    // code-page-932 form raises a FormError with a reason before conversion.
    if (encoding == nullptr || *encoding == "text") {
        CheckStorableText(e.text);
        return platform::text::to_cp932(e.text);
    }
    if (*encoding == "hex") return ParseHex(e.text);
    // Any Encoding value other than text or hex is an error, not a fallback.
    throw FormError("Encoding \"" + *encoding + "\" is neither text nor hex");
}

// Top-level objects are numbered first, layer by layer. next counts from 0 across all layers, and
// place restarts at 1 in each layer. List cells then get the following values of next, with place
// 0. Example: layer A holds two objects and layer B one, giving {0,1}, {1,2} and {2,1}; the first
// list cell found then gets {3,0}.
std::map<const fv::FvObject*, AutoNumbers> AutomaticNumbers(const fv::FvFedObject& form) {
    std::map<const fv::FvObject*, AutoNumbers> numbers;
    std::int32_t next = 0;
    for (const auto& layer : form.Layers) {
        std::int32_t place = 0;
        for (const auto& object : layer->Objects) numbers[object.get()] = AutoNumbers{next++, ++place};
    }
    for (const auto& layer : form.Layers)
        for (const auto& object : layer->Objects)
            object->ForEachListCell([&](fv::FvObject& cell) { numbers[&cell] = AutoNumbers{next++, 0}; });
    return numbers;
}

const ElementKind& RootKind() {
    // A function-local static is built once on first use, so every call returns a reference to the
    // same kind.
    static const ElementKind kind = [] {
        KindBuilder<fv::FvFedObject> k("FvFedObject");
        k.Int("TrailerValue", &fv::FvFedObject::TrailerValue, 0);
        return k.Build();
    }();
    return kind;
}

const ElementKind& FormInfoKind() {
    static const ElementKind kind = [] {
        using fv::FvFormInfo;
        KindBuilder<FvFormInfo> k("FvFormInfo");
        k.Text("Name", &FvFormInfo::Name)
            .Int("PaperSize", &FvFormInfo::PaperSize, 0)
            .Int("PaperWidth", &FvFormInfo::PaperWidth, 0)
            .Int("PaperLength", &FvFormInfo::PaperLength, 0)
            .Int("MarginLeft", &FvFormInfo::MarginLeft, 0)
            .Int("MarginTop", &FvFormInfo::MarginTop, 0)
            .Int("MarginRight", &FvFormInfo::MarginRight, 0)
            .Int("MarginBottom", &FvFormInfo::MarginBottom, 0)
            .Int("Orientation", &FvFormInfo::Orientation, 0)
            .Text("Author", &FvFormInfo::Author)
            .Text("Contents", &FvFormInfo::Contents)
            .Text("CreateTime", &FvFormInfo::CreateTime)
            .Text("UpdateTime", &FvFormInfo::UpdateTime)
            .Int("UpdateRevision", &FvFormInfo::UpdateRevision, 0)
            .Text("EditorVersion", &FvFormInfo::EditorVersion)
            .Text("KinsokuString", &FvFormInfo::KinsokuString)
            .Int("ColorMode", &FvFormInfo::ColorMode, 1)
            .Int("PaperUnit", &FvFormInfo::PaperUnit, 2)
            .Int("ObjectUnit", &FvFormInfo::ObjectUnit, 2);
        return k.Build();
    }();
    return kind;
}

const ElementKind& FontKind() {
    static const ElementKind kind = [] {
        using fv::FvFontDesc;
        KindBuilder<FvFontDesc> k("FvFontDesc");
        k.Int("FontNo", &FvFontDesc::FontNo, 0)
            .Text("FontName", &FvFontDesc::FontName)
            .Int("CharacterSet", &FvFontDesc::CharacterSet, 0)
            .Int("PitchAndFamily", &FvFontDesc::PitchAndFamily, 0)
            .Int("FontType", &FvFontDesc::FontType, 0)
            .Int("ExternFont", &FvFontDesc::ExternFont, 0);
        return k.Build();
    }();
    return kind;
}

const ElementKind& LayerKind() {
    static const ElementKind kind = [] {
        using fv::FvLayer;
        KindBuilder<FvLayer> k("FvLayer");
        k.Text("Name", &FvLayer::Name)
            .Int("DrawSeq", &FvLayer::DrawSeq, 0)
            .Int("VisibleAtDesign", &FvLayer::VisibleAtDesign, 1)
            .Int("VisibleAtPrint", &FvLayer::VisibleAtPrint, 1)
            .Int("TransparentAtDesign", &FvLayer::TransparentAtDesign, 1)
            .Int("TransparentAtPrint", &FvLayer::TransparentAtPrint, 1)
            .Int("GridSpacingX", &FvLayer::GridSpacingX, 144000)
            .Int("GridSpacingY", &FvLayer::GridSpacingY, 240000)
            .Int("PrintDpiX", &FvLayer::PrintDpiX, 600)
            .Int("PrintDpiY", &FvLayer::PrintDpiY, 600)
            .Int("LayerMode", &FvLayer::LayerMode, 1)
            .Int("LayerFlag", &FvLayer::LayerFlag, 1)
            .Color("BackColor", &FvLayer::BackColor, 0xFFFFFF)
            .Color("GridColor", &FvLayer::GridColor, 0xFFC8C8)
            .Int("GridType", &FvLayer::GridType, 1)
            .Int("GridAttach", &FvLayer::GridAttach, 0)
            .Int("GridUnit", &FvLayer::GridUnit, 7);
        return k.Build();
    }();
    return kind;
}

const std::vector<ElementKind>& ObjectKinds() {
    // The vector keeps the order of these calls. It is built on first use and never changes, so
    // the pointers that FindObjectKind returns stay valid.
    static const std::vector<ElementKind> kinds = [] {
        std::vector<ElementKind> all;
        AddLineArtKinds(all);
        AddTextKinds(all);
        AddPictureKinds(all);
        AddSymbolKinds(all);
        AddOleKind(all);
        return all;
    }();
    return kinds;
}

// Returns the first kind with the name, or nullptr for an unknown element so the caller can report
// it.
const ElementKind* FindObjectKind(std::string_view name) {
    for (const ElementKind& kind : ObjectKinds())
        if (kind.name == name) return &kind;
    return nullptr;
}

}  // namespace formc
