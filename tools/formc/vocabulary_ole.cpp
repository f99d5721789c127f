// OLE objects: the frame and size, and the client item's bytes as the
// form file holds them.

#include "engine/model/objects/fv_ole.h"
#include "tools/formc/vocabulary_parts.h"

namespace formc {
namespace {

using namespace fv;

// Prints a size as "cx,cy", so {100,-5} gives "100,-5".
std::string PairText(const Size& size) { return IntegerText(size.cx) + "," + IntegerText(size.cy); }

// Splits at the first comma and range-checks each half as a signed 32-bit value. Any further comma
// stays in the cy text, so "1,2,3" fails to parse.
Size ParsePair(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) throw FormError("\"" + std::string(text) + "\" is not a pair \"cx,cy\"");
    return {static_cast<std::int32_t>(ParseInteger(text.substr(0, comma), INT32_MIN, INT32_MAX)),
            static_cast<std::int32_t>(ParseInteger(text.substr(comma + 1), INT32_MIN, INT32_MAX))};
}

// The item as <Item> holding its bytes in hexadecimal; no element, no item.
ChildContent OleItem() {
    return ChildContent{"Item",
                        [](const FvObjectBase& o, XmlWriter& out, const WriteContext&) {
                            const FvOleItem* item = static_cast<const FvOle&>(o).GetItem();
                            // With no item, no element is written, and the reader then clears the
                            // item.
                            if (item == nullptr) return;
                            out.StartElement("Item");
                            // An item with no record data still writes an empty <Item>, so reading
                            // it back recreates an empty item.
                            if (!item->RecordData.empty()) out.HexBlock(item->RecordData);
                            out.EndElement();
                        },
                        [](FvObjectBase& o, const std::vector<const XmlElement*>& found, const ReadContext&) {
                            auto& ole = static_cast<FvOle&>(o);
                            // A missing element clears the item.
                            if (found.empty()) return ole.SetItem(nullptr);
                            if (found.size() > 1) throw FormError("<Item> given twice");
                            auto item = std::make_unique<FvOleItem>();
                            item->RecordData = ParseHex(found.front()->text);
                            ole.SetItem(std::move(item));
                        }};
}

}  // namespace

void AddOleKind(std::vector<ElementKind>& kinds) {
    KindBuilder<FvOle> k("FvOle");
    AddObjectAttributes(k);
    k.Int("Width", &FvOle::Width, 0)
        .Int("Height", &FvOle::Height, 0)
        .Add(
            "ItemExtent", "0,0", [](const FvOle& o) { return PairText(o.ItemExtent); },
            [](FvOle& o, std::string_view text) { o.ItemExtent = ParsePair(text); })
        .Int("KeepRatio", &FvOle::KeepRatio, 1)
        .Int("Frame", &FvOle::Frame, 0)
        .Int("LineStyle", &FvOle::LineStyle, 1)
        .Int("LineWidth", &FvOle::LineWidth, 15000)
        .Color("LineColor", &FvOle::LineColor, 0)
        .Int("OmitItem", &FvOle::OmitItem, 0)
        .Content(OleItem());
    kinds.push_back(k.Build());
}

}  // namespace formc
