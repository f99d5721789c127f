/*
 * Maps an element name to the numeric property code of a drawing-object class. Each class tag has
 * a chain of up to four name tables, searched in order, and the first table holding the name
 * decides the code. A name therefore means different codes in different classes: for a list "Text"
 * is found in the data-field table as 1001 before the text table's 35, and for an arc "StartX" is
 * found in the circle table as 117 before the common table's 4. Class tags absent from the chains,
 * and names in none of a class's tables, give 0.
 */
#include "engine/xmldoc/property_code_of.h"

#include <array>
#include <span>
#include <utility>

#include "engine/model/serial/class_tags.h"

namespace fv {
namespace {

using NameTable = std::span<const std::pair<std::string_view, std::uint16_t>>;
using Entry = std::pair<std::string_view, std::uint16_t>;

// Names every class shares; each chain ends with this table, so a class's own tables can override
// any of these names.
constexpr Entry kCommon[] = {{"BackColor", 2}, {"Transparent", 3}, {"StartX", 4}, {"StartY", 5},
                             {"Name", 6},      {"EndCap", 129},    {"Join", 130}, {"Visible", 1000}};

// Line and fill names. The text, picture and barcode chains skip this table and list the names
// they use in their own tables.
constexpr Entry kLineAndFill[] = {
    {"FillColor", 7}, {"FillPattern", 8}, {"LineWidth", 9}, {"LineStyle", 10}, {"LineColor", 11}};

// Used only by the line chain.
constexpr Entry kLineEnds[] = {{"EndX", 33},
                               {"EndY", 34},
                               {"StartArrowExtent", 205},
                               {"EndArrowExtent", 206},
                               {"StartArrowLength", 207},
                               {"EndArrowLength", 208},
                               {"StartArrowStyle", 209},
                               {"EndtArrowStyle", 210}};

// "Frame" is 12 here and also in the circle, polygon, text and picture tables.
constexpr Entry kBox[] = {{"Frame", 12}, {"Width", 13}, {"Height", 14}, {"RoundSize", 15}};

// For circles and arcs "StartX" and "StartY" name the centre.
constexpr Entry kCircle[] = {{"Frame", 12}, {"StartX", 117}, {"StartY", 118}, {"RadiusX", 119}, {"RadiusY", 120}};

// Searched before the circle table, so an arc also takes the circle's centre, radius and frame
// names.
constexpr Entry kArc[] = {{"ArcType", 27}, {"StartAngle", 39}, {"EndAngle", 40}};

// The polygon chain puts this table first, ahead of the line/fill and common names.
constexpr Entry kPolygon[] = {{"PolyType", 30}, {"Frame", 12}, {"Point", 180}, {"Count", 181}};

// Carries its own copies of the line and fill codes (7 to 11), since the text-based chains do not
// include the line/fill table.
constexpr Entry kText[] = {{"TextColor", 1},
                           {"FillColor", 7},
                           {"FillPattern", 8},
                           {"LineWidth", 9},
                           {"LineStyle", 10},
                           {"LineColor", 11},
                           {"Frame", 12},
                           {"Width", 13},
                           {"Height", 14},
                           {"Bold", 20},
                           {"Italic", 21},
                           {"DeleteLine", 22},
                           {"UnderLine", 23},
                           {"Alignment", 26},
                           {"Direction", 31},
                           {"Text", 35},
                           {"Angle", 41},
                           {"Wordwrap", 42},
                           {"Kinsoku", 43},
                           {"UnderLineColor", 44},
                           {"DeleteLineColor", 45},
                           {"Reverse", 46},
                           {"AutoLineFeed", 47},
                           {"DefaultPitch", 48},
                           {"MarginLeft", 49},
                           {"MarginTop", 50},
                           {"ZenCharacterPitch", 51},
                           {"HanCharacterPitch", 52},
                           {"LinePitch", 53},
                           {"ZenNo", 54},
                           {"HanNo", 55},
                           {"HanFontWidth", 56},
                           {"HanFontHeight", 57},
                           {"ZenFontWidth", 58},
                           {"ZenFontHeight", 59},
                           {"CharacterRatio", 91},
                           {"MarginRight", 98},
                           {"MarginBottom", 99},
                           {"AlignVertical", 100},
                           {"CharacterDecoration", 128}};

// Comes first in the data-field, text-field and list chains, so its "Text" (1001) overrides the
// text table's "Text" (35) in all three.
constexpr Entry kDataField[] = {{"ReplaceCharacter", 36}, {"Format", 38},   {"BeforeString", 96}, {"AfterString", 97},
                                {"Comma", 104},           {"FieldNo", 122}, {"URL", 200},         {"Text", 1001}};

// Only "Columns" and "Rows" are list-specific; every other list name comes from the data-field,
// text and common tables behind it.
constexpr Entry kList[] = {{"Columns", 123}, {"Rows", 124}};

// Shared by the picture and picture-field chains; it repeats the frame, size, direction and line
// codes itself.
constexpr Entry kPicture[] = {{"Embed", 60},       {"KeepRatio", 61}, {"BitmapType", 62}, {"BitmapHeight", 63},
                              {"BitmapWidth", 64}, {"DataSize", 65},  {"Image", 69},      {"Frame", 12},
                              {"Width", 13},       {"Height", 14},    {"Direction", 31},  {"LineWidth", 9},
                              {"LineStyle", 10},   {"LineColor", 11}};

// Put ahead of the picture table, so a picture field adds only a field number and a URL.
constexpr Entry kPictureField[] = {{"FieldNo", 122}, {"URL", 200}};

// "Text" here is 3050, unlike the 35 and 1001 of the text and data-field tables.
constexpr Entry kBarcode[] = {{"FillColor", 7},   {"Width", 13},         {"Height", 14},        {"CheckDigit", 29},
                              {"Direction", 31},  {"AdjustType", 92},    {"SupposeLength", 94}, {"BarWidth", 105},
                              {"BarAdjust", 106}, {"StandardSize", 107}, {"BarSizeCount", 108}, {"FieldNo", 122},
                              {"URL", 200},       {"Text", 3050}};

// Also the second table of the Macro PDF chain, so a Macro PDF object accepts every name here too.
constexpr Entry kPdf417[] = {{"FillColor", 7},
                             {"Width", 13},
                             {"Height", 14},
                             {"Direction", 31},
                             {"EccSelect", 3000},
                             {"EccLevel", 3001},
                             {"EccPercent", 3002},
                             {"Flip", 3003},
                             {"Invert", 3004},
                             {"Truncate", 3005},
                             {"Cols", 3006},
                             {"Rows", 3007},
                             {"FixedModule", 3009},
                             {"AdjustType", 3010},
                             {"FixedElement", 3011},
                             {"ElementWidth", 3012},
                             {"ElementHeight", 3013},
                             {"BarcodeRatioWidth", 3014},
                             {"BarcodeRatioHeight", 3015},
                             {"CorrectWidth", 3016},
                             {"CorrectHeight", 3017},
                             {"Data", 3019},
                             {"DataType", 3020},
                             {"DummyInput", 3021},
                             {"AutoRows", 3022},
                             {"AutoCols", 3023},
                             {"DummyLength", 3031},
                             {"DummyData", 3032},
                             {"DummyDataType", 3033},
                             {"ElementRatioWidth", 3034},
                             {"ElementRatioHeight", 3035},
                             {"ParentMacroPdf", 3036},
                             {"DummyCalcSize", 3037}};

// Searched before the PDF417 table; none of its names occur in that table, so order matters only
// against the common names.
constexpr Entry kMacroPdf[] = {{"FileID", 3038},    {"FileName", 3039},  {"FileSize", 3040},  {"TimeStamp", 3041},
                               {"SenderId", 3042},  {"AddressId", 3043}, {"CheckSum", 3044},  {"BlockCount", 3045},
                               {"ChildList", 3046}, {"ChildName", 3048}, {"DataDivide", 3049}};

// The QR chain has no other table but the common one.
constexpr Entry kQr[] = {
    {"FillColor", 7},        {"Width", 13},        {"Height", 14},          {"Direction", 31},
    {"Model", 3100},         {"EccLevel", 3101},   {"Mask", 3102},          {"QrVersion", 3103},
    {"DataType", 3105},      {"Data", 3106},       {"DummyDataType", 3107}, {"DummyData", 3108},
    {"DummyInput", 3109},    {"CellWidth", 3110},  {"CellHeight", 3111},    {"CorrectWidth", 3112},
    {"CorrectHeight", 3113}, {"AdjustType", 3114}, {"FixedCell", 3115},     {"DummyCalcSize", 3117},
    {"ParentQR", 3118},      {"DataDivide", 3119}, {"ChildList", 3120},     {"ChildName", 3122},
    {"DummyLength", 3123}};

// A class's tables in the order they are searched; unused places empty.
struct ClassChain {
    // Compared with the caller's class tag; each tag appears in exactly one chain.
    std::uint32_t tag;
    // Unused slots are empty spans, so the search loops pass over them.
    std::array<NameTable, 4> tables;
};

// The data-field names, and through them the text names, serve the list,
// the data field and the text field.
constexpr ClassChain kChains[] = {
    {kTagFvGraphic, {{kLineAndFill, kCommon}}},
    {kTagFvLine, {{kLineEnds, kLineAndFill, kCommon}}},
    {kTagFvBox, {{kBox, kLineAndFill, kCommon}}},
    {kTagFvCircle, {{kCircle, kLineAndFill, kCommon}}},
    {kTagFvArc, {{kArc, kCircle, kLineAndFill, kCommon}}},
    {kTagFvPolygon, {{kPolygon, kLineAndFill, kCommon}}},
    {kTagFvText, {{kText, kCommon}}},
    {kTagFvData, {{kDataField, kText, kCommon}}},
    {kTagFvList, {{kList, kDataField, kText, kCommon}}},
    {kTagFvTextField, {{kDataField, kText, kCommon}}},
    {kTagFvImage, {{kPicture, kCommon}}},
    {kTagFvImageField, {{kPictureField, kPicture, kCommon}}},
    {kTagFvBarcode, {{kBarcode, kCommon}}},
    {kTagFvPdf417, {{kPdf417, kCommon}}},
    {kTagFvMacroPdf, {{kMacroPdf, kPdf417, kCommon}}},
    {kTagFvQR, {{kQr, kCommon}}},
};

}  // namespace

// A linear scan: the class's chain is found first, then its tables are searched in order, with the
// first matching name winning.
std::uint16_t PropertyCodeOf(std::uint32_t class_tag, std::string_view element_name) {
    for (const ClassChain& chain : kChains) {
        // Skips chains of other classes until the matching tag is found.
        if (chain.tag != class_tag) continue;
        // Table order is the override order, the class's own names before the shared ones.
        for (const NameTable& table : chain.tables)
            for (const auto& [name, code] : table)
                if (name == element_name) return code;
        // The class was found but none of its tables has the name. The scan stops here instead of
        // trying later chains.
        return 0;
    }
    // No chain has this tag, as for classes without names.
    return 0;
}

}  // namespace fv
