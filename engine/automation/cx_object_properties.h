/*
 * A table that gives each drawing-object member its row of the property-validity table, the model
 * property code it reads and writes, and how its value converts between host and model.
 * Enumeration rows also name their fol enumeration and the message raised for a value outside it.
 * Member methods pass a row's validity id to CheckMember and the whole row to Put or GetLong, so
 * one row sets a member's check, code and conversion together. The members that hand out other
 * objects carry code 0 and use only their validity id.
 */
#pragma once
// The drawing-object members that read and write one property code: the
// member's validity id (its row of the property-validity table), the code,
// how the value converts between the host and the model, and the message of
// a refused enumeration value.

#include <cstdint>

#include "engine/automation/object_enums.h"
#include "engine/automation/object_error.h"

namespace fv {

// The same stored code can need different conversions. For example, code 4 is a signed length for
// StartX but a grid column (kGridX) for Column.
enum class Conversion {
    kBool,            // 0 or 1
    kColor,           // an OLE colour, stored as RGB
    kRaw,             // a 32-bit value as it is
    kEnum,            // a fol enumeration, stored as its internal value
    kEnum16,          // the same, stored as a 16-bit value
    kLengthSigned,    // a length in the host's unit; negative values allowed
    kLengthUnsigned,  // the same, not negative
    kFontHeight,      // a font size, 1 … 30000 hundredths of a point
    kFontWidth,       // the same, 0 (the default width) allowed
    kFontName,        // a face name, stored as a font id
    kGridX,           // columns of an LP-mode layer's grid
    kGridY,           // rows of it
    kString,
};

// One row of the table: validity is the id that CheckMember takes, code is the property code used
// by HasProperty, ReadLong and WriteProperty, and conversion is the value handling that Put
// receives with the row.
struct PropertySpec {
    int validity;
    std::uint16_t code;
    Conversion conversion;
    // Rows that are not enumerations keep this default and message 0. Among the enumeration rows,
    // only kBarcodeType also leaves its message at 0.
    FolEnum enumeration = FolEnum::kFillPattern;
    std::uint32_t message = 0;
};

namespace object_properties {

using C = Conversion;
using E = FolEnum;

// Validity ids rise with each row and are never repeated, but a row's code is independent of its
// id; kName, for example, has id 0 but code 6.
inline constexpr PropertySpec kName{0, 6, C::kString};
inline constexpr PropertySpec kText{1, 35, C::kString};
inline constexpr PropertySpec kObjectType{2, 0, C::kRaw};
inline constexpr PropertySpec kVisible{3, 1000, C::kBool};
inline constexpr PropertySpec kTransparent{4, 3, C::kBool};
inline constexpr PropertySpec kBackColor{5, 2, C::kColor};
inline constexpr PropertySpec kFillPattern{6, 8, C::kEnum16, E::kFillPattern, kMsgFillPattern};
// Fill colour and barcode colour share code 7, which is why SetFillColor refuses barcodes.
inline constexpr PropertySpec kFillColor{7, 7, C::kColor};
inline constexpr PropertySpec kLineStyle{8, 10, C::kEnum16, E::kLineStyle, kMsgLineStyle};
inline constexpr PropertySpec kLineWidth{9, 9, C::kLengthUnsigned};
inline constexpr PropertySpec kLineColor{10, 11, C::kColor};
inline constexpr PropertySpec kStartX{11, 4, C::kLengthSigned};
inline constexpr PropertySpec kStartY{12, 5, C::kLengthSigned};
inline constexpr PropertySpec kEndX{13, 33, C::kLengthSigned};
inline constexpr PropertySpec kEndY{14, 34, C::kLengthSigned};
// For a QR symbol, SetWidth builds its own row from this row's validity id and kHeight's code.
inline constexpr PropertySpec kWidth{15, 13, C::kLengthSigned};
inline constexpr PropertySpec kHeight{16, 14, C::kLengthSigned};
inline constexpr PropertySpec kRoundSize{17, 15, C::kLengthUnsigned};
inline constexpr PropertySpec kFrame{18, 12, C::kBool};
inline constexpr PropertySpec kCenterX{19, 117, C::kLengthSigned};
inline constexpr PropertySpec kCenterY{20, 118, C::kLengthSigned};
inline constexpr PropertySpec kRadiusX{21, 119, C::kLengthUnsigned};
inline constexpr PropertySpec kRadiusY{22, 120, C::kLengthUnsigned};
inline constexpr PropertySpec kArcType{23, 27, C::kEnum, E::kArcType, kMsgArcType};
inline constexpr PropertySpec kStartAngle{24, 39, C::kRaw};
inline constexpr PropertySpec kEndAngle{25, 40, C::kRaw};
inline constexpr PropertySpec kPolyType{26, 30, C::kEnum, E::kPolyType, kMsgPolyType};
inline constexpr PropertySpec kPolyCount{27, 121, C::kRaw};
inline constexpr PropertySpec kBarcodeType{28, 28, C::kEnum, E::kBarcodeType};
inline constexpr PropertySpec kCheckDigit{29, 29, C::kBool};
// SetDirection writes this code together with the codes of StartX and StartY.
inline constexpr PropertySpec kDirection{30, 31, C::kEnum, E::kDirection, kMsgDirection};
inline constexpr PropertySpec kEmbed{31, 60, C::kBool};
inline constexpr PropertySpec kFileName{32, 69, C::kString};
inline constexpr PropertySpec kAngle{33, 41, C::kEnum, E::kAngle, kMsgAngle};
inline constexpr PropertySpec kAlignment{34, 26, C::kEnum, E::kAlignment, kMsgAlignment};
inline constexpr PropertySpec kWordwrap{35, 42, C::kBool};
inline constexpr PropertySpec kKinsoku{36, 43, C::kBool};
inline constexpr PropertySpec kFormat{37, 38, C::kString};
// Stored as a string, but SetReplaceCharacter limits it to one single-byte code page 932
// character.
inline constexpr PropertySpec kReplaceCharacter{38, 36, C::kString};
inline constexpr PropertySpec kZenFontName{39, 54, C::kFontName};
inline constexpr PropertySpec kZenFontHeight{40, 59, C::kFontHeight};
inline constexpr PropertySpec kZenFontWidth{41, 58, C::kFontWidth};
inline constexpr PropertySpec kZenCharacterPitch{42, 51, C::kLengthUnsigned};
inline constexpr PropertySpec kHanFontName{43, 55, C::kFontName};
inline constexpr PropertySpec kHanFontHeight{44, 57, C::kFontHeight};
inline constexpr PropertySpec kHanFontWidth{45, 56, C::kFontWidth};
inline constexpr PropertySpec kHanCharacterPitch{46, 52, C::kLengthUnsigned};
inline constexpr PropertySpec kBold{47, 20, C::kBool};
inline constexpr PropertySpec kItalic{48, 21, C::kBool};
inline constexpr PropertySpec kDefaultPitch{49, 48, C::kBool};
inline constexpr PropertySpec kLinePitch{50, 53, C::kLengthUnsigned};
inline constexpr PropertySpec kTextColor{51, 1, C::kColor};
// The grid rows reuse the codes of StartX, StartY, Width, Height, EndX and EndY (4, 5, 13, 14, 33,
// 34) and convert them as grid columns and rows.
inline constexpr PropertySpec kColumn{52, 4, C::kGridX};
inline constexpr PropertySpec kRow{53, 5, C::kGridY};
inline constexpr PropertySpec kColumnWidth{54, 13, C::kGridX};
inline constexpr PropertySpec kRowHeight{55, 14, C::kGridY};
inline constexpr PropertySpec kMarginTop{56, 50, C::kLengthUnsigned};
inline constexpr PropertySpec kMarginBottom{57, 99, C::kLengthUnsigned};
inline constexpr PropertySpec kMarginLeft{58, 49, C::kLengthUnsigned};
inline constexpr PropertySpec kMarginRight{59, 98, C::kLengthUnsigned};
inline constexpr PropertySpec kAutoLineFeed{60, 47, C::kBool};
inline constexpr PropertySpec kReverse{61, 46, C::kBool};
// Stored raw, yet CharacterRatio reads any value except 1 as 0, and SetCharacterRatio accepts only
// 0 and 1.
inline constexpr PropertySpec kCharacterRatio{62, 91, C::kRaw};
// In the member methods shown, the code-0 rows OleObject, FvPdf417, FvQR and FvListCell are used
// only for their validity id, never read as properties.
inline constexpr PropertySpec kOleObject{63, 0, C::kRaw};
inline constexpr PropertySpec kFieldNumber{64, 122, C::kRaw};
inline constexpr PropertySpec kAfterString{65, 97, C::kString};
inline constexpr PropertySpec kBeforeString{66, 96, C::kString};
inline constexpr PropertySpec kComma{67, 104, C::kBool};
// UnderLine and DeleteLine share one enumeration and one refusal message.
inline constexpr PropertySpec kUnderLine{68, 23, C::kEnum, E::kDecorateLine, kMsgDecorateLine};
inline constexpr PropertySpec kUnderLineColor{69, 44, C::kColor};
inline constexpr PropertySpec kDeleteLine{70, 22, C::kEnum, E::kDecorateLine, kMsgDecorateLine};
inline constexpr PropertySpec kDeleteLineColor{71, 45, C::kColor};
inline constexpr PropertySpec kBarcodeColor{72, 7, C::kColor};
inline constexpr PropertySpec kAdjustType{73, 92, C::kEnum, E::kBarAdjust, kMsgAdjustType};
inline constexpr PropertySpec kBarWidth{74, 105, C::kRaw};
inline constexpr PropertySpec kBarAdjust{75, 106, C::kRaw};
inline constexpr PropertySpec kStandardSize{76, 107, C::kBool};
// This is the first of up to nine consecutive codes. BarSize adds its index, so index 4 is code
// 113.
inline constexpr PropertySpec kBarSize{77, 109, C::kRaw};
inline constexpr PropertySpec kListText{78, 125, C::kString};
inline constexpr PropertySpec kListColumns{79, 123, C::kRaw};
inline constexpr PropertySpec kListRows{80, 124, C::kRaw};
inline constexpr PropertySpec kEndColumn{81, 33, C::kGridX};
inline constexpr PropertySpec kEndRow{82, 34, C::kGridY};
inline constexpr PropertySpec kFvPdf417{86, 0, C::kRaw};
inline constexpr PropertySpec kVerticalAlignment{87, 100, C::kEnum, E::kVerticalAlignment, kMsgVerticalAlignment};
inline constexpr PropertySpec kFvQR{88, 0, C::kRaw};
inline constexpr PropertySpec kFvListCell{89, 0, C::kRaw};
inline constexpr PropertySpec kStartArrowType{90, 209, C::kEnum, E::kArrowType, kMsgStartArrowType};
inline constexpr PropertySpec kEndArrowType{91, 210, C::kEnum, E::kArrowType, kMsgEndArrowType};
inline constexpr PropertySpec kStartArrowExtent{92, 205, C::kEnum, E::kArrowExtent, kMsgStartArrowExtent};
inline constexpr PropertySpec kEndArrowExtent{93, 206, C::kEnum, E::kArrowExtent, kMsgEndArrowExtent};
// The arrow length rows reuse the arrow extent enumeration, each with a message of its own.
inline constexpr PropertySpec kStartArrowLength{94, 207, C::kEnum, E::kArrowExtent, kMsgStartArrowLength};
inline constexpr PropertySpec kEndArrowLength{95, 208, C::kEnum, E::kArrowExtent, kMsgEndArrowLength};
inline constexpr PropertySpec kTextEffects{96, 128, C::kEnum, E::kTextEffects, kMsgTextEffects};
inline constexpr PropertySpec kURL{98, 200, C::kString};

}  // namespace object_properties

}  // namespace fv
