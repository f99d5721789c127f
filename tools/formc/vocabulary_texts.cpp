// Texts, data fields, text fields and lists (whose cells are data fields).

#include "engine/model/objects/fv_data.h"
#include "engine/model/objects/fv_list.h"
#include "engine/model/objects/fv_text.h"
#include "engine/model/objects/fv_text_field.h"
#include "tools/formc/vocabulary_parts.h"

namespace formc {
namespace {

using namespace fv;

// Texts start with flat pen ends and mitred joins.
constexpr std::int32_t kTextEndCap = 512;
constexpr std::int32_t kTextJoin = 8192;

// Every stored member of FvText, in the order of its record.
template <class C>
void AddTextAttributes(KindBuilder<C>& k) {
    // The common object attributes come first, given the text defaults for pen ends and joins; the
    // entries below follow them.
    AddObjectAttributes(k, kTextEndCap, kTextJoin);
    // The member pointers name FvText, yet the same calls also serve the FvData, FvTextField and
    // FvList builders through AddFieldAttributes and ListKind. Each Bit entry maps one attribute
    // to its own mask within the single TextFlags word.
    k.Int("Width", &FvText::Width, 0)
        .Int("Height", &FvText::Height, 0)
        .Int("Extra87", &FvText::Extra87, 0)
        .Int("Extra88", &FvText::Extra88, 0)
        .Int("Extra89", &FvText::Extra89, 0)
        .Int("Extra90", &FvText::Extra90, 0)
        .Int("Direction", &FvText::Direction, 1)
        .Int("Angle", &FvText::Angle, 0)
        .Int("Alignment", &FvText::Alignment, 1)
        .Int("LinePitch", &FvText::LinePitch, 0)
        .Bit("Wordwrap", &FvText::TextFlags, FvText::kTextWordwrap, false)
        .Bit("Kinsoku", &FvText::TextFlags, FvText::kTextKinsoku, false)
        .Text("Format", &FvText::Format)
        .Text("ReplaceCharacter", &FvText::ReplaceCharacter)
        .Int("HanFontNo", &FvText::HanFontNo, 0)
        .Int("HanFontWidth", &FvText::HanFontWidth, 0)
        .Int("HanFontHeight", &FvText::HanFontHeight, 0)
        .Int("HanCharacterPitch", &FvText::HanCharacterPitch, 0)
        .Int("ZenFontNo", &FvText::ZenFontNo, 0)
        .Int("ZenFontWidth", &FvText::ZenFontWidth, 0)
        .Int("ZenFontHeight", &FvText::ZenFontHeight, 0)
        .Int("ZenCharacterPitch", &FvText::ZenCharacterPitch, 0)
        .Int("CharacterRatio", &FvText::CharacterRatio, 0)
        .Bit("Bold", &FvText::TextFlags, FvText::kTextBold, false)
        .Bit("Italic", &FvText::TextFlags, FvText::kTextItalic, false)
        .Color("TextColor", &FvText::TextColor, 0)
        .Int("UnderLine", &FvText::UnderLine, 0)
        .Color("UnderLineColor", &FvText::UnderLineColor, 0)
        .Int("DeleteLine", &FvText::DeleteLine, 0)
        .Color("DeleteLineColor", &FvText::DeleteLineColor, 0)
        .Int("FillPattern", &FvText::FillPattern, 0)
        .Color("FillColor", &FvText::FillColor, 0)
        .Int("LineStyle", &FvText::LineStyle, 1)
        .Int("LineWidth", &FvText::LineWidth, 15000)
        .Color("LineColor", &FvText::LineColor, 0)
        .Bit("Frame", &FvText::TextFlags, FvText::kTextFrame, false)
        .Int("MarginLeft", &FvText::MarginLeft, 0)
        .Int("MarginTop", &FvText::MarginTop, 0)
        .Text("Text", &FvText::Text)
        .Text("AuxText", &FvText::AuxText)
        .Bit("DefaultPitch", &FvText::TextFlags, FvText::kTextDefaultPitch, true)
        .Bit("Reverse", &FvText::TextFlags, FvText::kTextReverse, false)
        .Bit("AutoLineFeed", &FvText::TextFlags, FvText::kTextAutoLineFeed, true)
        .Int("MarginRight", &FvText::MarginRight, 0)
        .Int("MarginBottom", &FvText::MarginBottom, 0)
        .Int("VerticalAlignment", &FvText::VerticalAlignment, 1)
        .Text("BeforeString", &FvText::BeforeString)
        .Text("AfterString", &FvText::AfterString)
        .Bit("Comma", &FvText::TextFlags, FvText::kTextComma, false)
        .Int("TextEffects", &FvText::TextEffects, 0)
        .Int("ShrinkToFit", &FvText::ShrinkToFit, 0);
}

// The field part: FieldNumber, URL, Expire (Value is never stored).
template <class C>
void AddFieldAttributes(KindBuilder<C>& k) {
    // A field element carries every text attribute first, then FieldNumber, URL and Expire.
    AddTextAttributes(k);
    // These are FvField's members; ListKind repeats the same three with FvList's members instead
    // of calling this helper.
    k.Int("FieldNumber", &FvField::FieldNumber, 0).Text("URL", &FvField::URL).Int("Expire", &FvField::Expire, 0);
}

// Each kind function builds a new ElementKind on every call.
ElementKind TextKind() {
    KindBuilder<FvText> k("FvText");
    AddTextAttributes(k);
    return k.Build();
}

// FvData and FvTextField get the same attribute list and differ only in kind name and the object
// type the builder makes.
ElementKind DataKind() {
    KindBuilder<FvData> k("FvData");
    AddFieldAttributes(k);
    return k.Build();
}

ElementKind TextFieldKind() {
    KindBuilder<FvTextField> k("FvTextField");
    AddFieldAttributes(k);
    return k.Build();
}

// The cells of the grid (the positions the record stores), each as
// <Cell Column="…" Row="…"> with the attributes of a data field.
ChildContent ListCells() {
    // Built once, on the first call, by copying the data field kind and renaming it, so a cell has
    // exactly a data field's attributes under the element name Cell; the static local's
    // initialisation runs once even if several threads arrive together.
    static const ElementKind cell_kind = [] {
        ElementKind kind = DataKind();
        kind.name = "Cell";
        return kind;
    }();
    // The content pairs the child element name with a writer lambda and a reader lambda.
    return ChildContent{"Cell",
                        [](const FvObjectBase& o, XmlWriter&, const WriteContext& context) {
                            const auto& list = static_cast<const FvList&>(o);
                            // Rows form the outer loop, so cells are written in row-major order:
                            // in a 2-column, 2-row list the Column:Row pairs come out as 0:0, 1:0,
                            // 0:1, 1:1. Grid positions for which GetCell gives null are skipped.
                            for (int row = 0; row < list.ListRows; ++row)
                                for (int column = 0; column < list.ListColumns; ++column)
                                    if (const FvData* cell = list.GetCell(column, row))
                                        context.write_part(
                                            cell_kind, *cell,
                                            {{"Column", IntegerText(column)}, {"Row", IntegerText(row)}});
                        },
                        [](FvObjectBase& o, const std::vector<const XmlElement*>& found, const ReadContext& context) {
                            auto& list = static_cast<FvList&>(o);
                            for (const XmlElement* element : found) {
                                const std::string* column = element->FindAttribute("Column");
                                const std::string* row = element->FindAttribute("Row");
                                // Both attributes must be present; the position cannot be inferred
                                // from the order of the cells.
                                if (column == nullptr || row == nullptr)
                                    throw FormError("a <Cell> needs Column and Row");
                                // The bounds come from the list's ListColumns and ListRows, so
                                // those must already hold their values when cells are read: with 3
                                // columns, Column may be 0, 1 or 2.
                                const auto c = static_cast<int>(ParseInteger(*column, 0, list.ListColumns - 1));
                                const auto r = static_cast<int>(ParseInteger(*row, 0, list.ListRows - 1));
                                // The same key serves the duplicate check and the insertion.
                                const std::uint32_t key = ListCellMap::MakeKey(c, r);
                                // A second <Cell> at an occupied position is refused, e.g. "the
                                // cell 1:0 is given twice".
                                if (list.Cells.Lookup(key) != nullptr)
                                    throw FormError("the cell " + *column + ":" + *row + " is given twice");
                                auto cell = std::make_unique<FvData>();
                                // Column and Row are passed to the cell reader as names it is told
                                // about, since the data field kind has no such attributes.
                                context.read_part(cell_kind, *cell, *element, {"Column", "Row"});
                                // The list's cell map takes ownership of the new cell.
                                list.Cells.SetAt(key, std::move(cell));
                            }
                        }};
}

ElementKind ListKind() {
    KindBuilder<FvList> k("FvList");
    AddTextAttributes(k);
    // The list's own attributes follow the text attributes, with FieldNumber, URL and Expire in
    // the same order AddFieldAttributes uses.
    k.Int("ListColumns", &FvList::ListColumns, 0)
        .Int("ListRows", &FvList::ListRows, 0)
        .Int("FieldNumber", &FvList::FieldNumber, 0)
        .Text("URL", &FvList::URL)
        .Int("Expire", &FvList::Expire, 0)
        .Content(ListCells());
    return k.Build();
}

}  // namespace

void AddTextKinds(std::vector<ElementKind>& kinds) {
    kinds.push_back(TextKind());
    kinds.push_back(DataKind());
    kinds.push_back(TextFieldKind());
    kinds.push_back(ListKind());
}

}  // namespace formc
