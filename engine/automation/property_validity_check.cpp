/*
 * Decides whether a property id may be used on an object. A constant table gives each id its name
 * and the layer modes, AP, LP or both, it holds in. A lookup array built once from the table finds
 * entries by id. KindAllowed then limits some ids to certain object types, and
 * CheckPropertyValidity raises the no-property error when IsPropertyValid refuses.
 */
#include "engine/automation/property_validity_check.h"

#include <array>

#include "engine/automation/object_error.h"
#include "engine/model/form/fv_object.h"

namespace fv {

namespace {

constexpr std::uint32_t AP = kValidityModeAP;
constexpr std::uint32_t LP = kValidityModeLP;
constexpr std::uint32_t BOTH = AP | LP;

// Every id must lie within 0 to kMaxId, because ById writes each entry at its id unchecked. Ids 83
// to 85 and 97 have no entry, so they are always refused.
constexpr PropertyValidity kTable[] = {
    {0, "Name", BOTH},
    {1, "Text", BOTH},
    {2, "ObjectType", BOTH},
    {3, "Visible", BOTH},
    {4, "Transparent", BOTH},
    {5, "BackColor", BOTH},
    {6, "FillPattern", BOTH},
    {7, "FillColor", BOTH},
    {8, "LineStyle", BOTH},
    {9, "LineWidth", BOTH},
    {10, "LineColor", BOTH},
    {11, "StartX", AP},
    {12, "StartY", AP},
    {13, "EndX", AP},
    {14, "EndY", AP},
    {15, "Width", AP},
    {16, "Height", AP},
    {17, "RoundSize", AP},
    {18, "Frame", BOTH},
    {19, "CenterX", AP},
    {20, "CenterY", AP},
    {21, "RadiusX", AP},
    {22, "RadiusY", AP},
    {23, "ArcType", AP},
    {24, "StartAngle", AP},
    {25, "EndAngle", AP},
    {26, "PolyType", AP},
    {27, "PolyCount", AP},
    {28, "BarcodeType", AP},
    {29, "CheckDigit", AP},
    {30, "Direction", BOTH},
    {31, "Embed", AP},
    {32, "FileName", AP},
    {33, "Angle", AP},
    {34, "Alignment", BOTH},
    {35, "Wordwrap", AP},  // also named Wordlap
    {36, "Kinsoku", AP},
    {37, "Format", BOTH},
    {38, "ReplaceCharacter", BOTH},
    {39, "ZenFontName", BOTH},
    {40, "ZenFontHeight", AP},
    {41, "ZenFontWidth", AP},
    {42, "ZenCharacterPitch", AP},
    {43, "HanFontName", BOTH},
    {44, "HanFontHeight", AP},
    {45, "HanFontWidth", AP},
    {46, "HanCharacterPitch", AP},
    {47, "Bold", BOTH},
    {48, "Italic", BOTH},
    {49, "DefaultPitch", AP},
    {50, "LinePitch", AP},
    {51, "TextColor", BOTH},
    {52, "Column", LP},
    {53, "Row", LP},
    {54, "ColumnWidth", LP},
    {55, "RowHeight", LP},
    {56, "MarginTop", AP},
    {57, "MarginBottom", AP},
    {58, "MarginLeft", AP},
    {59, "MarginRight", AP},
    {60, "AutoLineFeed", AP},
    {61, "Reverse", BOTH},
    {62, "CharacterRatio", LP},
    {63, "OleObject", AP},
    {64, "FieldNumber", BOTH},
    {65, "AfterString", BOTH},
    {66, "BeforeString", BOTH},
    {67, "Comma", BOTH},
    {68, "UnderLine", BOTH},
    {69, "UnderLineColor", BOTH},
    {70, "DeleteLine", BOTH},
    {71, "DeleteLineColor", BOTH},
    {72, "BarcodeColor", AP},
    {73, "AdjustType", AP},
    {74, "BarWidth", AP},
    {75, "BarAdjust", AP},
    {76, "StandardSize", AP},
    {77, "BarSize", AP},
    {78, "ListText", BOTH},
    {79, "ListColumns", BOTH},
    {80, "ListRows", BOTH},
    {81, "EndColumn", LP},
    {82, "EndRow", LP},
    {86, "FvPdf417", AP},
    {87, "VerticalAlignment", BOTH},
    {88, "FvQR", AP},
    {89, "FvListCell", BOTH},
    {90, "StartArrowType", BOTH},
    {91, "EndArrowType", BOTH},
    {92, "StartArrowExtent", BOTH},
    {93, "EndArrowExtent", BOTH},
    {94, "StartArrowLength", BOTH},
    {95, "EndArrowLength", BOTH},
    {96, "TextEffects", BOTH},
    {98, "URL", BOTH},
};

// This must be at least the largest id in kTable.
constexpr int kMaxId = 98;

// The lookup by id, made once: a later entry of an id replaces an earlier one.
const std::array<const PropertyValidity*, kMaxId + 1>& ById() {
    // As a function-local static, the array is built on the first call, once, even under
    // concurrent calls. Slots of ids without an entry stay null from the value-initialised array.
    static const auto map = [] {
        std::array<const PropertyValidity*, kMaxId + 1> by_id{};
        for (const PropertyValidity& entry : kTable) by_id[static_cast<std::size_t>(entry.id)] = &entry;
        return by_id;
    }();
    return map;
}

bool KindAllowed(int id, int object_type) {
    switch (id) {
    // Type limits by the table's names: TextColor (51) is refused on lines and boxes. ListText and
    // FvListCell hold only on lists, and EndColumn and EndRow only on lines. FvPdf417 and FvQR
    // hold only on their own symbol types.
    case 51: return object_type != kObjectTypeLine && object_type != kObjectTypeBox;
    case 78:
    case 89: return object_type == kObjectTypeList;
    case 81:
    case 82: return object_type == kObjectTypeLine;
    case 86: return object_type == kObjectTypePdf417;
    case 88: return object_type == kObjectTypeQR;
    default: return true;
    }
}

}  // namespace

const PropertyValidity* FindPropertyValidity(int id) {
    // Ids out of range give null before the array is indexed.
    if (id < 0 || id > kMaxId) return nullptr;
    return ById()[static_cast<std::size_t>(id)];
}

bool IsPropertyValid(int layer_mode, int object_type, int id) {
    const PropertyValidity* entry = FindPropertyValidity(id);
    if (entry == nullptr) return false;
    // layer_mode 1 selects the AP bit, and every other value selects LP. Example: EndColumn (81)
    // on a line is refused with layer_mode 1, since its entry holds LP only, and allowed with any
    // other mode.
    const std::uint32_t mode = layer_mode == 1 ? kValidityModeAP : kValidityModeLP;
    return (entry->modes & mode) != 0 && KindAllowed(id, object_type);
}

void CheckPropertyValidity(int layer_mode, int object_type, int id) {
    if (!IsPropertyValid(layer_mode, object_type, id)) RaiseObjectError(kErrNoProperty, kMsgNoProperty);
}

}  // namespace fv
