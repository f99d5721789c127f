// The page update commands: printer, form, layer and object values of the
// page, and objects the page adds to a layer. Each child becomes one change
// merged into a value map of the page (a later value for the same key and
// property replaces an earlier one).

#include <span>
#include <utility>

#include "engine/document/page/document_page.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_layer.h"
#include "engine/model/objects/fv_list.h"
#include "engine/model/serial/class_tags.h"
#include "engine/xmldoc/change_value.h"
#include "engine/xmldoc/interchange_xml_reader.h"
#include "engine/xmldoc/property_code_of.h"
#include "engine/xmldoc/xml_values.h"

namespace fv {
namespace {

using CodeEntry = std::pair<std::string_view, std::uint16_t>;
using CodeTable = std::span<const CodeEntry>;

std::uint16_t CodeIn(CodeTable table, std::string_view name) {
    for (const auto& [entry, code] : table)
        if (entry == name) return code;
    return 0;
}

constexpr CodeEntry kPrinterCodes[] = {{"Orientation", 1500},  {"PaperSize", 1501},     {"PaperLength", 1502},
                                       {"PaperWidth", 1503},   {"PrintScale", 1504},    {"Copies", 1505},
                                       {"PrintQuality", 1506}, {"Color", 1507},         {"Duplex", 1508},
                                       {"YResolution", 1509},  {"TTOption", 1510},      {"Collate", 1511},
                                       {"PaperName", 1512},    {"DefaultSource", 1513}, {"DirectPrint", 1514}};

constexpr CodeEntry kFormCodes[] = {
    {"Name", 500},      {"FormNo", 501},         {"FormSizeX", 502},    {"FormSizeY", 503},   {"MarginLeft", 504},
    {"MarginTop", 505}, {"MarginRight", 506},    {"MarginBottom", 507}, {"Orientation", 510}, {"Author", 511},
    {"Contents", 512},  {"UpdateRevision", 515}, {"FormVersion", 516},  {"Kinsoku", 517},     {"ColorMode", 520},
    {"PaperUnit", 521}, {"ObjectUnit", 522},     {"OffsetX", 523},      {"OffsetY", 524}};

constexpr CodeEntry kLayerCodes[] = {{"DrawSeq", 71},
                                     {"VisibleAtDesign", 73},
                                     {"VisibleAtPrint", 74},
                                     {"TransparentAtDesign", 75},
                                     {"TransparentAtPrint", 76},
                                     {"BackColor", 2},
                                     {"GridCPI", 77},
                                     {"GridLPI", 78},
                                     {"PrintDpiX", 79},
                                     {"PrintDpiY", 80},
                                     {"LayerMode", 81},
                                     {"GridColor", 83},
                                     {"GridType", 84},
                                     {"GridAttach", 85},
                                     {"GridUnit", 102},
                                     {"MoveTop", 1003},
                                     {"MoveBottom", 1004},
                                     {"OffsetX", 1515},
                                     {"OffsetY", 1516}};

// The font properties of "UpdateObject" by the side its "Font" chose.
std::string_view FontPropertyName(std::string_view name, int font_side) {
    const bool zen = font_side == 1;
    if (name == "No") return zen ? "ZenNo" : "HanNo";
    if (name == "FontWidth") return zen ? "ZenFontWidth" : "HanFontWidth";
    if (name == "FontHeight") return zen ? "ZenFontHeight" : "HanFontHeight";
    if (name == "CharacterPitch") return zen ? "ZenCharacterPitch" : "HanCharacterPitch";
    return {};
}

// The fetch mode of an "UpdateObject" "URL" by the target's class (0: the
// class takes no URL data).
int UpdateUrlMode(std::uint32_t class_tag) {
    switch (class_tag) {
    case kTagFvData: return kUrlDataFieldValue;
    case kTagFvList: return kUrlListValue;
    case kTagFvBarcode: return kUrlBarcodeValue;
    case kTagFvPdf417: return kUrlPdf417Value;
    case kTagFvQR: return kUrlQrValue;
    case kTagFvTextField: return kUrlTextFieldValue;
    case kTagFvImageField: return kUrlPictureFieldValue;
    case kTagFvMacroPdf: return kUrlMacroPdfValue;
    default: return 0;
    }
}

std::unique_ptr<CChangeData> MakeChange(std::uint16_t code, std::string_view name, std::string_view text,
                                        std::string_view collected, std::uint32_t class_tag) {
    auto change = std::make_unique<CChangeData>();
    change->code = code;
    // A type the format builds no value for (the polygon's "Point", the
    // child lists) would arrive as an empty value, which reading back
    // applies as nothing: such changes are not kept at all.
    if (BuildChangeValue({name, text, collected, class_tag}, *change) != 0) return nullptr;
    return change;
}

}  // namespace

void CInterchangeXmlReader::StoreChange(CPageValueMap& map, std::int32_t key, std::unique_ptr<CChangeData> change) {
    if (!change) return;
    CObjectChanges changes;
    changes.ObjectId = key;
    changes.Changes.AddTail(std::move(change));
    map.AddChanges(changes);
}

FvLayer* CInterchangeXmlReader::FindLayer(std::string_view name) const {
    if (current_form_ == nullptr) return nullptr;
    for (const auto& layer : current_form_->Layers)
        if (layer->Name == name) return layer.get();
    return nullptr;
}

void CInterchangeXmlReader::SetPrinterChange(std::string_view name, const std::string& text) {
    if (const std::uint16_t code = CodeIn(kPrinterCodes, name))
        StoreChange(page_->PrinterValues, 0, MakeChange(code, name, text, {}, 0));
}

void CInterchangeXmlReader::SetFormChange(std::string_view name, const std::string& text) {
    if (const std::uint16_t code = CodeIn(kFormCodes, name))
        StoreChange(page_->FormValues, 0, MakeChange(code, name, text, {}, 0));
}

// A name no layer has stands for the form's last layer.
void CInterchangeXmlReader::BeginUpdateLayer(const XmlAttributes& attributes) {
    update_layer_found_ = false;
    if (current_form_ == nullptr || current_form_->Layers.empty()) return;
    const std::string* name = FindXmlAttribute(attributes, "Name");
    FvLayer* layer = name != nullptr ? FindLayer(*name) : nullptr;
    if (layer == nullptr) layer = current_form_->Layers.back().get();
    update_layer_key_ = layer->DrawSeq;
    update_layer_found_ = true;
}

void CInterchangeXmlReader::SetLayerChange(std::string_view name, const std::string& text) {
    if (!update_layer_found_) return;
    if (const std::uint16_t code = CodeIn(kLayerCodes, name))
        StoreChange(page_->LayerValues, update_layer_key_, MakeChange(code, name, text, {}, 0));
}

// The first object of that name in the form's layers; with "Row" or
// "Column" the cell of a list there.
void CInterchangeXmlReader::BeginUpdateObject(const XmlAttributes& attributes) {
    update_target_ = nullptr;
    update_collected_.clear();
    const std::string* name = FindXmlAttribute(attributes, "Name");
    if (current_form_ == nullptr || name == nullptr) return;
    FvObject* found = nullptr;
    for (const auto& layer : current_form_->Layers) {
        for (const auto& object : layer->Objects)
            if (object->Name == *name) {
                found = object.get();
                break;
            }
        if (found != nullptr) break;
    }
    if (found == nullptr) return;
    const std::string* row = FindXmlAttribute(attributes, "Row");
    const std::string* column = FindXmlAttribute(attributes, "Column");
    if (row != nullptr || column != nullptr) {
        auto* list = dynamic_cast<FvList*>(found);
        found = list != nullptr ? list->GetCell(column ? XmlShort(*column) : 0, row ? XmlShort(*row) : 0) : nullptr;
        if (found == nullptr) return;
    }
    update_target_ = found;
    update_key_ = found->SeqNo;
    update_class_tag_ = found->GetClassTag();
}

// "Image" always collects its character data; "Text" for labels, fields
// and barcodes; "Data" for the two-dimensional codes.
bool CInterchangeXmlReader::CollectsForUpdate(std::string_view name) const {
    if (name == "Image") return true;
    if (name == "Text")
        return update_class_tag_ == kTagFvText || update_class_tag_ == kTagFvData ||
               update_class_tag_ == kTagFvBarcode || update_class_tag_ == kTagFvTextField;
    if (name == "Data")
        return update_class_tag_ == kTagFvPdf417 || update_class_tag_ == kTagFvQR ||
               update_class_tag_ == kTagFvMacroPdf;
    return false;
}

void CInterchangeXmlReader::SetObjectChange(std::string_view name, const std::string& text) {
    if (update_target_ == nullptr) return;
    if (CollectsForUpdate(name)) update_collected_ += text;
    std::uint16_t code = 0;
    if (const std::string_view font_name = FontPropertyName(name, object_context_.font_side); !font_name.empty())
        code = PropertyCodeOf(update_class_tag_, font_name);
    else if (name == "MoveTop")
        code = kPageCodeObjectToEnd;
    else if (name == "MoveBottom")
        code = kPageCodeObjectToFront;
    else if (name == "URL") {
        if (const int mode = UpdateUrlMode(update_class_tag_)) LoadUrlData(text, mode, *update_target_);
        return;
    } else
        code = PropertyCodeOf(update_class_tag_, name);
    if (code != 0)
        StoreChange(page_->ObjectValues, update_key_,
                    MakeChange(code, name, text, update_collected_, update_class_tag_));
    // Collected text belongs to the one child it came with.
    update_collected_.clear();
}

void CInterchangeXmlReader::BeginAddObjects(const XmlAttributes& attributes) {
    added_objects_.clear();
    add_layer_ = -1;
    if (const std::string* name = FindXmlAttribute(attributes, "LayerName"))
        if (const FvLayer* layer = FindLayer(*name)) add_layer_ = layer->DrawSeq;
}

// A second "AddObjects" for the same layer replaces the first one's list.
void CInterchangeXmlReader::EndAddObjects() {
    page_->AdoptObjectList(add_layer_, std::move(added_objects_));
    added_objects_.clear();
}

}  // namespace fv
