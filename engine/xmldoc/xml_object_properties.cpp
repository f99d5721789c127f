// The property tables of the drawing-object elements and the elements
// themselves. Most children set one member of the object, through
// Assign<member, conversion>; the others have setters of their own.

#include <type_traits>

#include "engine/base/app_exception.h"
#include "engine/base/engine_strings.h"
#include "engine/model/objects/fv_arc.h"
#include "engine/model/objects/fv_box.h"
#include "engine/model/objects/fv_circle.h"
#include "engine/model/objects/fv_data.h"
#include "engine/model/objects/fv_image.h"
#include "engine/model/objects/fv_image_field.h"
#include "engine/model/objects/fv_line.h"
#include "engine/model/objects/fv_list.h"
#include "engine/model/objects/fv_polygon.h"
#include "engine/model/objects/fv_text.h"
#include "engine/model/objects/fv_text_field.h"
#include "engine/model/symbols/fv_barcode.h"
#include "engine/model/symbols/fv_macro_pdf.h"
#include "engine/model/symbols/fv_pdf417.h"
#include "engine/model/symbols/fv_qr.h"
#include "engine/xmldoc/xml_object_elements.h"
#include "engine/xmldoc/xml_values.h"

namespace fv {
namespace {

// ---- conversions and setters -------------------------------------------------

std::int32_t BoolValue(std::string_view text) { return XmlBool(text) ? 1 : 0; }
// Copies the child's text unchanged, for string members.
std::string TextValue(std::string_view text) { return std::string(text); }

// Splits a pointer-to-member type into its class and member type. Only the data-member
// specialisation is defined, so Assign compiles only with pointers to data members.
template <class>
struct MemberTraits;
template <class C, class M>
struct MemberTraits<M C::*> {
    using Class = C;
    using Type = M;
};

// The member of the object's class set from the text.
template <auto Member, auto Convert>
void Assign(ObjectBuild& build, std::string_view text, ObjectContext&) {
    using Traits = MemberTraits<decltype(Member)>;
    // Relies on the element's object being of the member's class or derived from it; a table must
    // only appear in chains of such elements.
    auto& object = static_cast<typename Traits::Class&>(*build.object);
    // The conversion's result is cast to the member's type. For example XmlShort's 16-bit value
    // goes into a short member, and BoolValue gives 0 or 1.
    object.*Member = static_cast<typename Traits::Type>(Convert(text));
}

// A "URL": kept for the fetch at the end tag as well.
template <auto Member>
void AssignUrl(ObjectBuild& build, std::string_view text, ObjectContext& context) {
    // The member keeps the URL, and `build.url` keeps a copy so the end tag knows to fetch it.
    Assign<Member, TextValue>(build, text, context);
    build.url = std::string(text);
}

// Transparency and visibility go through the object's own methods, not a member.
void SetTransparent(ObjectBuild& build, std::string_view text, ObjectContext&) {
    build.object->SetTransparent(XmlBool(text));
}

void SetVisible(ObjectBuild& build, std::string_view text, ObjectContext&) { build.object->SetVisible(XmlBool(text)); }

// One of the nine style bits of a text's flag word.
template <std::uint32_t Flag>
void SetTextFlag(ObjectBuild& build, std::string_view text, ObjectContext&) {
    // Sets or clears one bit from XmlBool, so only "true" in any letter case sets it; " TRUE" or
    // "1" clear it.
    static_cast<FvText&>(*build.object).SetTextFlag(Flag, XmlBool(text));
}

// The full-width font's member when the font side is 1, else the
// half-width font's.
template <std::int32_t FvText::*Zen, std::int32_t FvText::*Han>
void SetFontMember(ObjectBuild& build, std::string_view text, ObjectContext& context) {
    auto& object = static_cast<FvText&>(*build.object);
    // Side 1 writes the full-width member; 0 or 2 write the half-width one. Example: after a
    // "Font" with Type "Zenkaku", a "No" of 5 sets ZenFontNo to 5.
    object.*(context.font_side == 1 ? Zen : Han) = XmlInt(text);
}

// A missing Type, or a Type other than the two known ones, leaves the side as it was.
void ChooseFontSide(ObjectBuild&, const XmlAttributes& attributes, ObjectContext& context) {
    const std::string* type = FindXmlAttribute(attributes, "Type");
    if (type == nullptr) return;
    if (*type == "Zenkaku") context.font_side = 1;
    if (*type == "Hankaku") context.font_side = 2;
}

// Character data may arrive in several pieces, so each piece is appended.
void Collect(ObjectBuild& build, std::string_view text, ObjectContext&) { build.collected += text; }

// Clearing at the start tag keeps a second "Image" from adding to the first one's data.
void StartCollecting(ObjectBuild& build, const XmlAttributes&, ObjectContext&) { build.collected.clear(); }

// A QR or PDF417 "Data": its Length attribute declares the data length.
void StartData(ObjectBuild& build, const XmlAttributes& attributes, ObjectContext&) {
    // The Length attribute and a "Length" child both set `data_length`; whichever is read last
    // wins.
    if (const std::string* length = FindXmlAttribute(attributes, "Length")) build.data_length = XmlInt(*length);
}

void SetDataLength(ObjectBuild& build, std::string_view text, ObjectContext&) { build.data_length = XmlInt(text); }

// The bar-size table holds eight sizes; a ninth is refused, never written
// beyond it.
void AddBarSize(ObjectBuild& build, std::string_view text, ObjectContext&) {
    // Checked before the push, so the table never grows past kBarSizeTableSize entries.
    if (build.bar_sizes.size() >= FvBarcode::kBarSizeTableSize) ThrowAppException(kMsgUnexpectedFileFormat);
    build.bar_sizes.push_back(XmlInt(text));
}

// Polygons: "Count" makes room for that many points, rounded up to a
// multiple of ten; "Px" and "Py" fill the points in order. A point before
// the room is made, or beyond it, is refused.
constexpr std::int32_t kMaxPolygonPoints = 1000000;

// Example: a count of 23 with a step of ten makes (23 + 9) / 10 * 10 = 30 points of room. A count
// of 0 makes no room, so any later point is refused. The range check comes before the arithmetic,
// so count + step - 1 cannot overflow.
void SetPointCount(ObjectBuild& build, std::string_view text, ObjectContext&) {
    auto& polygon = static_cast<FvPolygon&>(*build.object);
    const std::int32_t count = XmlInt(text);
    if (count < 0 || count > kMaxPolygonPoints) ThrowAppException(kMsgUnexpectedFileFormat);
    const std::int32_t step = FvPolygon::kCapacityStep;
    polygon.Vertices.assign(static_cast<std::size_t>((count + step - 1) / step * step), Point{});
    polygon.PolyCount = count;
    // A second "Count" empties the points and restarts filling from the first.
    build.point_index = 0;
}

Point& CurrentPoint(ObjectBuild& build) {
    auto& polygon = static_cast<FvPolygon&>(*build.object);
    // Refuses an index outside the polygon's capacity, which covers a "Px" or "Py" before any
    // "Count".
    if (build.point_index < 0 || build.point_index >= polygon.GetCapacity())
        ThrowAppException(kMsgUnexpectedFileFormat);
    return polygon.Vertices[static_cast<std::size_t>(build.point_index)];
}

// "Px" writes the x of the current point without advancing, so a second "Px" overwrites the first.
void SetPointX(ObjectBuild& build, std::string_view text, ObjectContext&) { CurrentPoint(build).x = XmlInt(text); }

void SetPointY(ObjectBuild& build, std::string_view text, ObjectContext&) {
    CurrentPoint(build).y = XmlInt(text);
    // Only "Py" advances, so each point must give its "Px" before its "Py".
    ++build.point_index;
}

// The QR list to append to is a template argument; each "ChildName" adds one entry, in document
// order.
template <CStringList FvQR::*List>
void AddQrChild(ObjectBuild& build, std::string_view text, ObjectContext&) {
    (static_cast<FvQR&>(*build.object).*List).emplace_back(text);
}

// The same for a MacroPdf, whose child list is its own member.
void AddMacroChild(ObjectBuild& build, std::string_view text, ObjectContext&) {
    static_cast<FvMacroPdf&>(*build.object).ChildList.emplace_back(text);
}

// ---- the tables ----------------------------------------------------------------

constexpr ObjectProperty kCommon[] = {
    {"SeqNo", Assign<&FvObject::SeqNo, XmlInt>},
    {"Various"},
    {"StartX", Assign<&FvObject::StartX, XmlInt>},
    {"StartY", Assign<&FvObject::StartY, XmlInt>},
    {"Transparent", SetTransparent},
    {"BackColor", Assign<&FvObject::BackColor, XmlColor>},
    {"DrawSeq", Assign<&FvObject::DrawSeq, XmlInt>},
    {"Visible", SetVisible},
    {"EndCap", Assign<&FvObject::EndCap, XmlInt>},
    {"Join", Assign<&FvObject::Join, XmlInt>},
};

// Members of FvGraphic, shared by arcs, boxes, circles, lines and polygons. Pattern and style are
// read as shorts, so 70000 becomes 4464.
constexpr ObjectProperty kLineAndFill[] = {
    {"FillPattern", Assign<&FvGraphic::FillPattern, XmlShort>}, {"FillColor", Assign<&FvGraphic::FillColor, XmlColor>},
    {"LineStyle", Assign<&FvGraphic::LineStyle, XmlShort>},     {"LineWidth", Assign<&FvGraphic::LineWidth, XmlInt>},
    {"LineColor", Assign<&FvGraphic::LineColor, XmlColor>},
};

// Listed before kCircle in an Arc's chain, so an arc also takes the radii and its
// "StartX"/"StartY" as the centre.
constexpr ObjectProperty kArc[] = {
    {"ArcType", Assign<&FvArc::ArcType, XmlInt>},
    {"StartAngle", Assign<&FvArc::StartAngle, XmlInt>},
    {"EndAngle", Assign<&FvArc::EndAngle, XmlInt>},
};

// "StartX" and "StartY" of circles and arcs are the centre.
constexpr ObjectProperty kCircle[] = {
    {"RadiusX", Assign<&FvCircle::RadiusX, XmlInt>}, {"RadiusY", Assign<&FvCircle::RadiusY, XmlInt>},
    {"StartX", Assign<&FvCircle::CenterX, XmlInt>},  {"StartY", Assign<&FvCircle::CenterY, XmlInt>},
    {"Frame", Assign<&FvCircle::Frame, BoolValue>},
};

// "Frame" is read as a boolean into 0 or 1.
constexpr ObjectProperty kBox[] = {
    {"Width", Assign<&FvBox::Width, XmlInt>},
    {"Height", Assign<&FvBox::Height, XmlInt>},
    {"RoundSize", Assign<&FvBox::RoundSize, XmlInt>},
    {"Frame", Assign<&FvBox::Frame, BoolValue>},
};

// "EndtArrowStyle" is matched exactly as spelled. The arrow styles go into the members named
// ArrowType.
constexpr ObjectProperty kLine[] = {
    {"EndX", Assign<&FvLine::EndX, XmlInt>},
    {"EndY", Assign<&FvLine::EndY, XmlInt>},
    {"StartArrowStyle", Assign<&FvLine::StartArrowType, XmlInt>},
    {"EndtArrowStyle", Assign<&FvLine::EndArrowType, XmlInt>},
    {"StartArrowExtent", Assign<&FvLine::StartArrowExtent, XmlInt>},
    {"EndArrowExtent", Assign<&FvLine::EndArrowExtent, XmlInt>},
    {"StartArrowLength", Assign<&FvLine::StartArrowLength, XmlInt>},
    {"EndArrowLength", Assign<&FvLine::EndArrowLength, XmlInt>},
};

// "PointList" and "Point" have no setter and are containers, so their children "Count", "Px" and
// "Py" are looked up as properties of this polygon.
constexpr ObjectProperty kPolygon[] = {
    {"PolyType", Assign<&FvPolygon::PolyType, XmlInt>},
    {"Frame", Assign<&FvPolygon::Frame, BoolValue>},
    {"PointList", nullptr, nullptr, true},
    {"Point", nullptr, nullptr, true},
    {"Count", SetPointCount},
    {"Px", SetPointX},
    {"Py", SetPointY},
};

// Shared by labels, data fields, text fields and list fields. The font size and pitch children
// land on the side chosen by the nearest earlier "Font". "Text" is only collected here;
// FinishLabel copies it into a label. Here "FillPattern" is read as a full int, unlike
// kLineAndFill.
constexpr ObjectProperty kText[] = {
    {"Width", Assign<&FvText::Width, XmlInt>},
    {"Height", Assign<&FvText::Height, XmlInt>},
    {"Direction", Assign<&FvText::Direction, XmlInt>},
    {"Angle", Assign<&FvText::Angle, XmlInt>},
    {"Alignment", Assign<&FvText::Alignment, XmlInt>},
    {"LinePitch", Assign<&FvText::LinePitch, XmlInt>},
    {"Wordwrap", SetTextFlag<FvText::kTextWordwrap>},
    {"Kinsoku", SetTextFlag<FvText::kTextKinsoku>},
    {"Format", Assign<&FvText::Format, TextValue>},
    {"ReplaceCharacter", Assign<&FvText::ReplaceCharacter, TextValue>},
    {"CharacterRatio", Assign<&FvText::CharacterRatio, XmlInt>},
    {"Bold", SetTextFlag<FvText::kTextBold>},
    {"Italic", SetTextFlag<FvText::kTextItalic>},
    {"TextColor", Assign<&FvText::TextColor, XmlColor>},
    {"UnderLine", Assign<&FvText::UnderLine, XmlInt>},
    {"UnderLineColor", Assign<&FvText::UnderLineColor, XmlColor>},
    {"DeleteLine", Assign<&FvText::DeleteLine, XmlInt>},
    {"DeleteLineColor", Assign<&FvText::DeleteLineColor, XmlColor>},
    {"FillPattern", Assign<&FvText::FillPattern, XmlInt>},
    {"FillColor", Assign<&FvText::FillColor, XmlColor>},
    {"LineStyle", Assign<&FvText::LineStyle, XmlInt>},
    {"LineWidth", Assign<&FvText::LineWidth, XmlInt>},
    {"LineColor", Assign<&FvText::LineColor, XmlColor>},
    {"Frame", SetTextFlag<FvText::kTextFrame>},
    {"MarginLeft", Assign<&FvText::MarginLeft, XmlInt>},
    {"MarginTop", Assign<&FvText::MarginTop, XmlInt>},
    {"MarginRight", Assign<&FvText::MarginRight, XmlInt>},
    {"MarginBottom", Assign<&FvText::MarginBottom, XmlInt>},
    {"Text", Collect},
    {"DefaultPitch", SetTextFlag<FvText::kTextDefaultPitch>},
    {"Reverse", SetTextFlag<FvText::kTextReverse>},
    {"AutoLineFeed", SetTextFlag<FvText::kTextAutoLineFeed>},
    {"AlignVertical", Assign<&FvText::VerticalAlignment, XmlInt>},
    {"BeforeString", Assign<&FvText::BeforeString, TextValue>},
    {"AfterString", Assign<&FvText::AfterString, TextValue>},
    {"Comma", SetTextFlag<FvText::kTextComma>},
    {"Font", nullptr, ChooseFontSide, true},
    {"No", SetFontMember<&FvText::ZenFontNo, &FvText::HanFontNo>},
    {"FontWidth", SetFontMember<&FvText::ZenFontWidth, &FvText::HanFontWidth>},
    {"FontHeight", SetFontMember<&FvText::ZenFontHeight, &FvText::HanFontHeight>},
    {"CharacterPitch", SetFontMember<&FvText::ZenCharacterPitch, &FvText::HanCharacterPitch>},
    {"CharacterDecoration", Assign<&FvText::TextEffects, XmlInt>},
    {"ShrinkToFit", Assign<&FvText::ShrinkToFit, BoolValue>},
};

// Data fields and text fields. Their "Text" is collected but not kept: a
// field's value comes with the page.
constexpr ObjectProperty kField[] = {
    {"FieldNo", Assign<&FvField::FieldNumber, XmlInt>},
    {"URL", AssignUrl<&FvField::URL>},
    {"Expire", Assign<&FvField::Expire, XmlTimestamp>},
};

// "Columns" and "Rows" are read as shorts; FinishList checks their range and fills the cells.
// "DataMap" has no setter, so its content is skipped. Found before kText, so "FieldNo" sets the
// list's field number.
constexpr ObjectProperty kList[] = {
    {"Columns", Assign<&FvList::ListColumns, XmlShort>},
    {"Rows", Assign<&FvList::ListRows, XmlShort>},
    {"FieldNo", Assign<&FvList::FieldNumber, XmlInt>},
    {"DataMap"},
    {"URL", AssignUrl<&FvList::URL>},
    {"Expire", Assign<&FvList::Expire, XmlTimestamp>},
};

// "Image" clears the collection at its start tag; at its end, SetPictureImage writes the decoded
// bytes to a work file and sets DataSize, replacing a "DataSize" read before it.
constexpr ObjectProperty kPicture[] = {
    {"DocumentFlag", Assign<&FvImage::DocumentFlag, BoolValue>},
    {"Width", Assign<&FvImage::Width, XmlInt>},
    {"Height", Assign<&FvImage::Height, XmlInt>},
    {"FileName", Assign<&FvImage::FileName, TextValue>},
    {"Frame", Assign<&FvImage::Frame, BoolValue>},
    {"LineStyle", Assign<&FvImage::LineStyle, XmlShort>},
    {"LineWidth", Assign<&FvImage::LineWidth, XmlInt>},
    {"LineColor", Assign<&FvImage::LineColor, XmlColor>},
    {"Embed", Assign<&FvImage::Embed, BoolValue>},
    {"BitmapWidth", Assign<&FvImage::BitmapWidth, XmlInt>},
    {"BitmapHeight", Assign<&FvImage::BitmapHeight, XmlInt>},
    {"KeepRatio", Assign<&FvImage::KeepRatio, BoolValue>},
    {"BitmapType", Assign<&FvImage::BitmapType, XmlInt>},
    {"DataSize", Assign<&FvImage::DataSize, XmlInt>},
    {"Image", SetPictureImage, StartCollecting},
    {"Direction", Assign<&FvImage::Direction, XmlInt>},
    {"ImageAdjust", Assign<&FvImage::ImageAdjust, BoolValue>},
    {"ImageDpi", Assign<&FvImage::ImageDpi, XmlInt>},
};

// A picture field's "Image" is collected but not kept: its picture comes
// with the page.
constexpr ObjectProperty kPictureField[] = {
    {"FieldNo", Assign<&FvImageField::FieldNumber, XmlInt>},
    {"URL", AssignUrl<&FvImageField::URL>},
    {"Expire", Assign<&FvImageField::Expire, XmlTimestamp>},
    {"Image", Collect, StartCollecting},
};

// "FillColor" sets BarcodeColor. "Text" is collected and base64-decoded into Data by
// FinishBarcode, and "BarSize" entries are placed into the table at the end tag.
constexpr ObjectProperty kBarcode[] = {
    {"FieldFlag", Assign<&FvBarcode::FieldFlag, BoolValue>},
    {"Width", Assign<&FvBarcode::Width, XmlInt>},
    {"Height", Assign<&FvBarcode::Height, XmlInt>},
    {"BarcodeType", Assign<&FvBarcode::BarcodeType, XmlInt>},
    {"FillColor", Assign<&FvBarcode::BarcodeColor, XmlColor>},
    {"CheckDigit", Assign<&FvBarcode::CheckDigit, BoolValue>},
    {"Direction", Assign<&FvBarcode::Direction, XmlInt>},
    {"AdjustType", Assign<&FvBarcode::AdjustType, XmlInt>},
    {"BarWidth", Assign<&FvBarcode::BarWidth, XmlInt>},
    {"BarAdjust", Assign<&FvBarcode::BarAdjust, XmlInt>},
    {"SupposeLength", Assign<&FvBarcode::SupposeLength, XmlInt>},
    {"BarSizeCount", Assign<&FvBarcode::BarSizeCount, XmlInt>},
    {"BarSize", AddBarSize},
    {"Text", Collect},
    {"DummyData", Assign<&FvBarcode::DummyData, TextValue>},
    {"FieldNo", Assign<&FvBarcode::FieldNumber, XmlInt>},
    {"StandardSize", Assign<&FvBarcode::StandardSize, BoolValue>},
    {"URL", AssignUrl<&FvBarcode::URL>},
    {"Expire", Assign<&FvBarcode::Expire, XmlTimestamp>},
};

// "Data" is collected with its length taken from the start tag or a "Length" child, then placed by
// FinishQr. "QrVersion" sets Version, and "ChildList" is a container for "ChildName" entries.
constexpr ObjectProperty kQr[] = {
    {"FieldFlag", Assign<&FvQR::FieldFlag, BoolValue>},
    {"FieldNo", Assign<&FvQR::FieldNumber, XmlInt>},
    {"Width", Assign<&FvQR::Width, XmlInt>},
    {"Height", Assign<&FvQR::Height, XmlInt>},
    {"FillColor", Assign<&FvQR::FillColor, XmlColor>},
    {"Direction", Assign<&FvQR::Direction, XmlInt>},
    {"Divide", Assign<&FvQR::Divide, BoolValue>},
    {"Model", Assign<&FvQR::Model, XmlInt>},
    {"EccLevel", Assign<&FvQR::EccLevel, XmlInt>},
    {"Mask", Assign<&FvQR::Mask, XmlInt>},
    {"QrVersion", Assign<&FvQR::Version, XmlInt>},
    {"Data", Collect, StartData},
    {"Length", SetDataLength},
    {"DataType", Assign<&FvQR::DataType, XmlInt>},
    {"DummyInput", Assign<&FvQR::DummyInput, BoolValue>},
    {"DummyDataType", Assign<&FvQR::DummyDataType, XmlInt>},
    {"DummyData", Assign<&FvQR::DummyData, TextValue>},
    {"DummyLength", Assign<&FvQR::DummyLength, XmlInt>},
    {"AdjustType", Assign<&FvQR::AdjustType, XmlInt>},
    {"Reserved", Assign<&FvQR::Reserved, XmlInt>},
    {"CellWidth", Assign<&FvQR::CellWidth, XmlInt>},
    {"CellHeight", Assign<&FvQR::CellHeight, XmlInt>},
    {"CorrectWidth", Assign<&FvQR::CorrectWidth, XmlInt>},
    {"CorrectHeight", Assign<&FvQR::CorrectHeight, XmlInt>},
    {"FixedCell", Assign<&FvQR::FixedCell, XmlInt>},
    {"DummyCalcSize", Assign<&FvQR::DummyCalcSize, BoolValue>},
    {"DataDivide", Assign<&FvQR::DataDivide, XmlInt>},
    {"ParentQR", Assign<&FvQR::ParentQR, TextValue>},
    {"ChildList", nullptr, nullptr, true},
    {"ChildName", AddQrChild<&FvQR::ChildList>},
    {"URL", AssignUrl<&FvQR::URL>},
    {"Expire", Assign<&FvQR::Expire, XmlTimestamp>},
};

// Used by Pdf417 and, after kMacroPdf, by MacroPdf. "Rows" and "Cols" set the module counts, and
// "FillColor" sets BarcodeColor.
constexpr ObjectProperty kPdf417[] = {
    {"FieldFlag", Assign<&FvPdf417::FieldFlag, BoolValue>},
    {"FieldNo", Assign<&FvPdf417::FieldNumber, XmlInt>},
    {"Width", Assign<&FvPdf417::Width, XmlInt>},
    {"Height", Assign<&FvPdf417::Height, XmlInt>},
    {"FillColor", Assign<&FvPdf417::BarcodeColor, XmlColor>},
    {"Data", Collect, StartData},
    {"Length", SetDataLength},
    {"DummyInput", Assign<&FvPdf417::DummyInput, BoolValue>},
    {"DummyDataType", Assign<&FvPdf417::DummyDataType, XmlInt>},
    {"DummyData", Assign<&FvPdf417::DummyData, TextValue>},
    {"FixedModule", Assign<&FvPdf417::FixedModule, BoolValue>},
    {"AutoRows", Assign<&FvPdf417::AutoRows, BoolValue>},
    {"Rows", Assign<&FvPdf417::ModuleRows, XmlInt>},
    {"AutoCols", Assign<&FvPdf417::AutoCols, BoolValue>},
    {"Cols", Assign<&FvPdf417::ModuleColumns, XmlInt>},
    {"AdjustType", Assign<&FvPdf417::AdjustType, XmlInt>},
    {"Reserved", Assign<&FvPdf417::Reserved, XmlInt>},
    {"FixedElement", Assign<&FvPdf417::FixedElement, XmlInt>},
    {"ElementWidth", Assign<&FvPdf417::ElementWidth, XmlInt>},
    {"ElementHeight", Assign<&FvPdf417::ElementHeight, XmlInt>},
    {"BarcodeRatioWidth", Assign<&FvPdf417::AspectWidth, XmlInt>},
    {"BarcodeRatioHeight", Assign<&FvPdf417::AspectHeight, XmlInt>},
    {"CorrectWidth", Assign<&FvPdf417::CorrectWidth, XmlInt>},
    {"CorrectHeight", Assign<&FvPdf417::CorrectHeight, XmlInt>},
    {"EccSelect", Assign<&FvPdf417::EccSelect, XmlInt>},
    {"EccLevel", Assign<&FvPdf417::EccLevel, XmlInt>},
    {"EccPercent", Assign<&FvPdf417::EccPercent, XmlInt>},
    {"Flip", Assign<&FvPdf417::Flip, XmlInt>},
    {"Direction", Assign<&FvPdf417::Direction, XmlInt>},
    {"Invert", Assign<&FvPdf417::Invert, BoolValue>},
    {"Truncate", Assign<&FvPdf417::Truncate, BoolValue>},
    {"ElementRatioWidth", Assign<&FvPdf417::RatioWidth, XmlInt>},
    {"ElementRatioHeight", Assign<&FvPdf417::RatioHeight, XmlInt>},
    {"DummyLength", Assign<&FvPdf417::DummyLength, XmlInt>},
    {"ParentMacroPdf", Assign<&FvPdf417::ParentMacroPdf, TextValue>},
    {"DummyCalcSize", Assign<&FvPdf417::DummyCalcSize, BoolValue>},
    {"URL", AssignUrl<&FvPdf417::URL>},
    {"Expire", Assign<&FvPdf417::Expire, XmlTimestamp>},
};

// "FileSize", "TimeStamp", "CheckSum" and "BlockCount" are read as booleans. Searched before
// kPdf417, so its "DataDivide" takes precedence for a MacroPdf.
constexpr ObjectProperty kMacroPdf[] = {
    {"FileID", Assign<&FvMacroPdf::FileID, TextValue>},
    {"FileName", Assign<&FvMacroPdf::FileName, TextValue>},
    {"FileSize", Assign<&FvMacroPdf::FileSize, BoolValue>},
    {"TimeStamp", Assign<&FvMacroPdf::Timestamp, BoolValue>},
    {"SenderId", Assign<&FvMacroPdf::SenderID, TextValue>},
    {"AddressId", Assign<&FvMacroPdf::AddressID, TextValue>},
    {"CheckSum", Assign<&FvMacroPdf::Checksum, BoolValue>},
    {"BlockCount", Assign<&FvMacroPdf::BlockCount, BoolValue>},
    {"DataDivide", Assign<&FvMacroPdf::DataDivide, XmlInt>},
    {"ChildList", nullptr, nullptr, true},
    {"ChildName", AddMacroChild},
};

// One instantiation per object class, so each element's `make` pointer creates that element's
// class.
template <class T>
std::unique_ptr<FvObject> Make() {
    return std::make_unique<T>();
}

// The elements; a data field read as a list cell is the "DataField" entry.
const ObjectElement kElements[] = {
    {"Arc", kTagFvArc, Make<FvArc>, {kArc, kCircle, kLineAndFill, kCommon}, FinishCircle},
    {"Barcode", kTagFvBarcode, Make<FvBarcode>, {kBarcode, kCommon}, FinishBarcode, kUrlBarcodeData},
    {"Box", kTagFvBox, Make<FvBox>, {kBox, kLineAndFill, kCommon}, FinishNothing},
    {"Circle", kTagFvCircle, Make<FvCircle>, {kCircle, kLineAndFill, kCommon}, FinishCircle},
    {"DataField", kTagFvData, Make<FvData>, {kField, kText, kCommon}, FinishNothing, kUrlDataField},
    {"Picture", kTagFvImage, Make<FvImage>, {kPicture, kCommon}, FinishNothing},
    {"ImageField",
     kTagFvImageField,
     Make<FvImageField>,
     {kPictureField, kPicture, kCommon},
     FinishNothing,
     kUrlPictureField},
    {"Line", kTagFvLine, Make<FvLine>, {kLine, kLineAndFill, kCommon}, FinishNothing},
    {"ListField", kTagFvList, Make<FvList>, {kList, kText, kCommon}, FinishList, kUrlList, true},
    {"MacroPdf", kTagFvMacroPdf, Make<FvMacroPdf>, {kMacroPdf, kPdf417, kCommon}, FinishPdf417, kUrlMacroPdf},
    {"Pdf417", kTagFvPdf417, Make<FvPdf417>, {kPdf417, kCommon}, FinishPdf417, kUrlPdf417},
    {"Polygon", kTagFvPolygon, Make<FvPolygon>, {kPolygon, kLineAndFill, kCommon}, FinishNothing},
    {"Qr", kTagFvQR, Make<FvQR>, {kQr, kCommon}, FinishQr, kUrlQr},
    {"Label", kTagFvText, Make<FvText>, {kText, kCommon}, FinishLabel},
    {"TextField", kTagFvTextField, Make<FvTextField>, {kField, kText, kCommon}, FinishNothing, kUrlTextField},
};

}  // namespace

const ObjectElement* FindObjectElement(std::string_view name) {
    // A linear, case-sensitive search returning the first entry whose name matches exactly.
    for (const ObjectElement& element : kElements)
        if (element.name == name) return &element;
    return nullptr;
}

// Dereferences the lookup directly, so it depends on the "DataField" entry staying in kElements.
const ObjectElement& ListCellElement() { return *FindObjectElement("DataField"); }

const ObjectProperty* FindObjectProperty(const ObjectElement& element, std::string_view name) {
    // Tables are searched in chain order, and empty slots have no entries to search. Example: an
    // Arc's "StartX" is found in kCircle and sets CenterX before kCommon's StartX is reached,
    // while its "FillColor" comes from kLineAndFill.
    for (const PropertyTable& table : element.chain)
        for (const ObjectProperty& property : table)
            if (property.name == name) return &property;
    return nullptr;
}

}  // namespace fv
