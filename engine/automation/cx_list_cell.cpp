/*
 * Gives one cell of a list object to automation. Each property reads or writes one property of the
 * cell's model object, named by a code, after the list has approved the member by its validity id.
 * Reads go through ReadLong or ReadString, which take the value by its stored type. Lengths and
 * font sizes are then converted into the list's host unit, and enumerated values are mapped from
 * internal to public numbers. Writes check first, then convert or map the value, and hand a
 * one-entry property map to the form's object-change path. Text is the exception: data and
 * text-field cells store it through the list by column and row.
 */
#include "engine/automation/cx_list_cell.h"

#include "engine/automation/cx_form.h"
#include "engine/automation/cx_layer.h"
#include "engine/automation/cx_object.h"
#include "engine/automation/fol_enums.h"
#include "engine/automation/host_units.h"
#include "engine/automation/object_enums.h"
#include "engine/automation/object_error.h"
#include "engine/automation/variant_conversions.h"
#include "engine/format/format_mask.h"
#include "engine/model/form/fv_layer.h"
#include "engine/model/objects/fv_data.h"
#include "engine/model/properties/property_map.h"
#include "engine/model/properties/property_types.h"
#include "platform/automation/dispatch_binding.h"
#include "platform/automation/ole_color.h"
#include "platform/text/cp932.h"

namespace fv {

using platform::automation::Variant;

namespace {

// Validity ids and property codes of the cell's members.
struct Member {
    // Passed to the list's CheckMember, which decides whether the member may be used on this cell;
    // getter and setter of one property pass the same id.
    int validity;
    // The property code is used both to read the cell's model property and as the key of the
    // change map a setter sends to the form.
    std::uint16_t code;
};
constexpr Member kText{1, 35};
constexpr std::uint16_t kCellTextCode = 125;
constexpr Member kTransparent{4, 3};
constexpr Member kBackColor{5, 2};
constexpr Member kFillPattern{6, 8};
constexpr Member kFillColor{7, 7};
constexpr Member kAngle{33, 41};
constexpr Member kAlignment{34, 26};
constexpr Member kFormat{37, 38};
constexpr Member kReplaceCharacter{38, 36};
constexpr Member kZenFontName{39, 54};
constexpr Member kZenFontHeight{40, 59};
constexpr Member kZenFontWidth{41, 58};
constexpr Member kZenCharacterPitch{42, 51};
constexpr Member kHanFontName{43, 55};
constexpr Member kHanFontHeight{44, 57};
constexpr Member kHanFontWidth{45, 56};
constexpr Member kHanCharacterPitch{46, 52};
constexpr Member kBold{47, 20};
constexpr Member kItalic{48, 21};
constexpr Member kDefaultPitch{49, 48};
constexpr Member kTextColor{51, 1};
constexpr Member kMarginTop{56, 50};
constexpr Member kMarginBottom{57, 99};
constexpr Member kMarginLeft{58, 49};
constexpr Member kMarginRight{59, 98};
constexpr Member kReverse{61, 46};
constexpr Member kAfterString{65, 97};
constexpr Member kBeforeString{66, 96};
constexpr Member kComma{67, 104};
constexpr Member kUnderLine{68, 23};
constexpr Member kUnderLineColor{69, 44};
constexpr Member kDeleteLine{70, 22};
constexpr Member kDeleteLineColor{71, 45};
constexpr Member kVerticalAlignment{87, 100};
// Position and size members have getters only in the dispatch table.
constexpr Member kStartX{11, 4};
constexpr Member kStartY{12, 5};
constexpr Member kWidth{15, 13};
constexpr Member kHeight{16, 14};
constexpr Member kTextEffects{96, 128};

// Maps a public enumerated value to its internal one. A value outside the map comes back as
// kFolOutside and raises invalid-value with the caller's message, so nothing is written. Setters
// call it after Checked, so a refused member raises its own error first.
std::int32_t MapOrRaise(FolEnum enumeration, std::int32_t value, std::uint32_t message) {
    const std::int32_t internal = FolToInternal(enumeration, value);
    if (internal == kFolOutside) RaiseObjectError(kErrInvalidValue, message);
    return internal;
}

}  // namespace

// The constructor takes column before row; the default destructor frees neither pointer.
CXListCell::CXListCell(CXObject* list, FvObject* cell, std::int32_t column, std::int32_t row)
    : list_(list), cell_(cell), row_(row), column_(column) {}

CXListCell::~CXListCell() = default;

const platform::automation::DispatchTable& CXListCell::dispatch_table() const {
    using C = CXListCell;
    static const platform::automation::DispatchTable table =
        platform::automation::TableBuilder<C>()
            .property(1, "Column", &C::Column)
            .property(2, "Row", &C::Row)
            .property(3, "Text", &C::Text, &C::SetText)
            .property(4, "Transparent", &C::Transparent, &C::SetTransparent)
            .property(5, "BackColor", &C::BackColor, &C::SetBackColor)
            .property(6, "FillPattern", &C::FillPattern, &C::SetFillPattern)
            .property(7, "FillColor", &C::FillColor, &C::SetFillColor)
            .property(8, "Angle", &C::Angle, &C::SetAngle)
            .property(9, "Alignment", &C::Alignment, &C::SetAlignment)
            .property(10, "Format", &C::Format, &C::SetFormat)
            .property(11, "ReplaceCharacter", &C::ReplaceCharacter, &C::SetReplaceCharacter)
            .property(12, "ZenFontName", &C::ZenFontName, &C::SetZenFontName)
            .property(13, "ZenFontHeight", &C::ZenFontHeight, &C::SetZenFontHeight)
            .property(14, "ZenFontWidth", &C::ZenFontWidth, &C::SetZenFontWidth)
            .property(15, "ZenCharacterPitch", &C::ZenCharacterPitch, &C::SetZenCharacterPitch)
            .property(16, "HanFontName", &C::HanFontName, &C::SetHanFontName)
            .property(17, "HanFontHeight", &C::HanFontHeight, &C::SetHanFontHeight)
            .property(18, "HanFontWidth", &C::HanFontWidth, &C::SetHanFontWidth)
            .property(19, "HanCharacterPitch", &C::HanCharacterPitch, &C::SetHanCharacterPitch)
            .property(20, "Bold", &C::Bold, &C::SetBold)
            .property(21, "Italic", &C::Italic, &C::SetItalic)
            .property(22, "DefaultPitch", &C::DefaultPitch, &C::SetDefaultPitch)
            .property(23, "TextColor", &C::TextColor, &C::SetTextColor)
            .property(24, "MarginTop", &C::MarginTop, &C::SetMarginTop)
            .property(25, "MarginBottom", &C::MarginBottom, &C::SetMarginBottom)
            .property(26, "MarginLeft", &C::MarginLeft, &C::SetMarginLeft)
            .property(27, "MarginRight", &C::MarginRight, &C::SetMarginRight)
            .property(28, "Reverse", &C::Reverse, &C::SetReverse)
            .property(29, "AfterString", &C::AfterString, &C::SetAfterString)
            .property(30, "BeforeString", &C::BeforeString, &C::SetBeforeString)
            .property(31, "Comma", &C::Comma)
            .property(32, "UnderLine", &C::UnderLine, &C::SetUnderLine)
            .property(33, "UnderLineColor", &C::UnderLineColor, &C::SetUnderLineColor)
            .property(34, "DeleteLine", &C::DeleteLine, &C::SetDeleteLine)
            .property(35, "DeleteLineColor", &C::DeleteLineColor, &C::SetDeleteLineColor)
            .property(36, "VerticalAlignment", &C::VerticalAlignment, &C::SetVerticalAlignment)
            .property(37, "StartX", &C::StartX)
            .property(38, "StartY", &C::StartY)
            .property(39, "Width", &C::Width)
            .property(40, "Height", &C::Height)
            .property(41, "TextEffects", &C::TextEffects, &C::SetTextEffects)
            .build();
    return table;
}

// The list is tested first, then asked to approve the member, and only then is the cell tested. So
// a detached list reports detached, and a refused member raises before a missing cell is noticed.
FvObject& CXListCell::Checked(int validity_id) const {
    if (list_ == nullptr) RaiseObjectError(kErrDetached, kMsgDetached);
    list_->CheckMember(validity_id);
    if (cell_ == nullptr) RaiseObjectError(kErrDetached, kMsgDetached);
    return *cell_;
}

// True only when the list has a layer wrapper that still holds its model and that layer's
// LayerMode is 1; a list with no layer counts as outside that mode.
bool CXListCell::InApMode() const {
    const CXLayer* layer = list_->Layer();
    return layer && layer->Layer() && layer->Layer()->LayerMode == 1;
}

// Cell lengths and font sizes use the list's host unit, so the cell converts exactly as its list
// does.
int CXListCell::HostUnit() const { return list_->HostUnit(); }

// Reads the property through a raw pointer and its type tag, and a missing property or null
// pointer raises no-property. Short values are widened with their sign, so a stored -1 reads as
// -1. Long and data-size values are read as 32 bits. Any other type reads as 0 rather than
// raising.
std::int32_t CXListCell::ReadLong(int validity_id, std::uint16_t code) const {
    const FvObject& cell = Checked(validity_id);
    const void* value = nullptr;
    int type = 0;
    if (!cell.GetPropertyPtr(code, value, type) || value == nullptr) RaiseObjectError(kErrNoProperty, kMsgNoProperty);
    switch (type) {
    case kPropShort: return *static_cast<const std::int16_t*>(value);
    case kPropLong:
    case kPropDataSize: return *static_cast<const std::int32_t*>(value);
    default: return 0;
    }
}

// String and file-path properties come back as stored; a property of another type reads as an
// empty string, while a missing one raises no-property.
std::string CXListCell::ReadString(int validity_id, std::uint16_t code) const {
    const FvObject& cell = Checked(validity_id);
    const void* value = nullptr;
    int type = 0;
    if (!cell.GetPropertyPtr(code, value, type) || value == nullptr) RaiseObjectError(kErrNoProperty, kMsgNoProperty);
    if (type == kPropString || type == kPropFilePath) return *static_cast<const std::string*>(value);
    return {};
}

// The writes come after every check of their member.
void CXListCell::Write(std::uint16_t code, std::int32_t value) {
    // The list's form is used without a test of its own, so every caller runs Checked for the
    // member first; the code is given twice, as the change's code and as the map's single key.
    list_->Form()->ApplyObjectChange(code, *cell_, CPropertyMap(code, value));
}

// Same path as Write, with the value kept as 16 bits; the fill pattern goes this way.
void CXListCell::Write16(std::uint16_t code, std::int16_t value) {
    list_->Form()->ApplyObjectChange(code, *cell_, CPropertyMap(code, value));
}

void CXListCell::WriteString(std::uint16_t code, const std::string& value) {
    list_->Form()->ApplyObjectChange(code, *cell_, CPropertyMap(code, value));
}

// Stored lengths are in form units; the result is in the list's host unit.
std::int32_t CXListCell::GetLength(int validity_id, std::uint16_t code) const {
    return FormUnitsToHost(ReadLong(validity_id, code), HostUnit());
}

// Checks, then converts the host-unit value to form units and writes it; an error from the
// conversion leaves the cell as it was, since the write comes last.
void CXListCell::SetLength(int validity_id, std::uint16_t code, double value) {
    Checked(validity_id);
    Write(code, HostToFormUnits(value, HostUnit(), false));
}

// Font sizes have their own conversion, separate from lengths.
std::int32_t CXListCell::GetFontSize(int validity_id, std::uint16_t code) const {
    return FontSizeToHost(ReadLong(validity_id, code), HostUnit());
}

// Heights pass allow_zero as false and widths as true; the check runs before the conversion, so a
// refused member raises before the size is looked at.
void CXListCell::SetFontSize(int validity_id, std::uint16_t code, double value, bool allow_zero) {
    Checked(validity_id);
    Write(code, HostToFontSize(value, HostUnit(), allow_zero));
}

// The automation colour is translated to the stored form before writing; the colour getters return
// the stored value untranslated.
void CXListCell::SetColor(int validity_id, std::uint16_t code, std::int32_t value) {
    Checked(validity_id);
    Write(code, static_cast<std::int32_t>(platform::automation::translate_color(static_cast<std::uint32_t>(value))));
}

// Booleans are stored as 1 or 0; the getters treat any non-zero value as true.
void CXListCell::SetBool(int validity_id, std::uint16_t code, bool value) {
    Checked(validity_id);
    Write(code, value ? 1 : 0);
}

// The cell stores a font id, and the form turns it into a face name; the id is read with the
// member checks, so the form is only reached after them.
std::string CXListCell::GetFontName(int validity_id, std::uint16_t code) const {
    const std::int32_t id = ReadLong(validity_id, code);
    return list_->Form()->FontNameOfId(id);
}

// The form turns the face name into an id, and the id is what gets stored.
void CXListCell::SetFontName(int validity_id, std::uint16_t code, const std::string& face) {
    Checked(validity_id);
    Write(code, list_->Form()->FontIdOfName(face));
}

// Only data and text-field cells return a value; another cell that has the text property reads as
// an empty variant, and one without it raises no-property.
Variant CXListCell::Text() {
    FvObject& cell = Checked(kText.validity);
    if (!cell.HasProperty(kText.code)) RaiseObjectError(kErrNoProperty, kMsgNoProperty);
    const int type = cell.GetObjectType();
    // Both cell types are read as FvField, and Value is returned as stored, without the format
    // mask.
    if (type == kObjectTypeData || type == kObjectTypeTextField) return Variant(static_cast<FvField&>(cell).Value);
    return Variant();
}

// A data cell refuses a value its format cannot show (message 20046) before
// anything changes; field cells record their text under the list.
void CXListCell::SetText(const Variant& value) {
    FvObject& cell = Checked(kText.validity);
    // The variant is turned into text before the cell type decides where it goes.
    const std::string text = VariantToText(value, false);
    switch (cell.GetObjectType()) {
    case kObjectTypeData: {
        std::string formatted;
        // The mask is applied only to test the text: a negative result raises with the text
        // message, the formatted string is dropped, and the raw text is what the list stores.
        if (static_cast<FvData&>(cell).ApplyFormatMask(formatted, text, list_->NullBlank()) < 0) {
            RaiseObjectError(kErrInvalidValue, kMsgText);
        }
        // Data and text-field cells keep their text in the list by column and row, not as a
        // property change of the cell.
        list_->SetCellText(column_, row_, text);
        break;
    }
    case kObjectTypeTextField: list_->SetCellText(column_, row_, text); break;
    // Any other cell type takes the text as a plain property write under the text code.
    default: WriteString(kText.code, text); break;
    }
}

bool CXListCell::Transparent() { return ReadLong(kTransparent.validity, kTransparent.code) != 0; }
void CXListCell::SetTransparent(bool value) { SetBool(kTransparent.validity, kTransparent.code, value); }
std::int32_t CXListCell::BackColor() { return ReadLong(kBackColor.validity, kBackColor.code); }
void CXListCell::SetBackColor(std::int32_t value) { SetColor(kBackColor.validity, kBackColor.code, value); }

std::int32_t CXListCell::FillPattern() {
    // Internal fill-pattern numbers are mapped to public ones on the way out, the reverse of
    // MapOrRaise on the way in.
    return InternalToFol(FolEnum::kFillPattern, ReadLong(kFillPattern.validity, kFillPattern.code));
}
void CXListCell::SetFillPattern(std::int32_t value) {
    Checked(kFillPattern.validity);
    // The mapped value is narrowed to 16 bits and written with Write16; an unmapped value raises
    // before any write.
    Write16(kFillPattern.code, static_cast<std::int16_t>(MapOrRaise(FolEnum::kFillPattern, value, kMsgFillPattern)));
}

std::int32_t CXListCell::FillColor() {
    // Barcode cells raise no-property for the fill colour even when the list approved the member.
    if (Checked(kFillColor.validity).GetObjectType() == kObjectTypeBarcode) {
        RaiseObjectError(kErrNoProperty, kMsgNoProperty);
    }
    return ReadLong(kFillColor.validity, kFillColor.code);
}
void CXListCell::SetFillColor(std::int32_t value) {
    if (Checked(kFillColor.validity).GetObjectType() == kObjectTypeBarcode) {
        RaiseObjectError(kErrNoProperty, kMsgNoProperty);
    }
    SetColor(kFillColor.validity, kFillColor.code, value);
}

std::int32_t CXListCell::Angle() { return InternalToFol(FolEnum::kAngle, ReadLong(kAngle.validity, kAngle.code)); }
void CXListCell::SetAngle(std::int32_t value) {
    Checked(kAngle.validity);
    // Mapped like the fill pattern but written as 32 bits.
    Write(kAngle.code, MapOrRaise(FolEnum::kAngle, value, kMsgAngle));
}

std::int32_t CXListCell::Alignment() {
    return InternalToFol(FolEnum::kAlignment, ReadLong(kAlignment.validity, kAlignment.code));
}
void CXListCell::SetAlignment(std::int32_t value) {
    Checked(kAlignment.validity);
    // folAlignEven is accepted only when the list's layer is in mode 1; in any other case it
    // raises with the alignment message before mapping.
    if (value == folAlignEven && !InApMode()) RaiseObjectError(kErrInvalidValue, kMsgAlignment);
    Write(kAlignment.code, MapOrRaise(FolEnum::kAlignment, value, kMsgAlignment));
}

std::string CXListCell::Format() { return ReadString(kFormat.validity, kFormat.code); }

// As the list's own Format: the mask must parse; the cell keeps the format
// it was designed with, which clearing the fields brings back.
void CXListCell::SetFormat(const std::string& value) {
    FvObject& cell = Checked(kFormat.validity);
    CFormatMask mask;
    // An empty mask or one the parser reports invalid raises before the property test, so a bad
    // mask raises invalid-value even on a cell without a format.
    if (value.empty() || mask.Parse(value) == CFormatMask::kInvalidMask) {
        RaiseObjectError(kErrInvalidValue, kMsgFormatMask);
    }
    if (!cell.HasProperty(kFormat.code)) RaiseObjectError(kErrNoProperty, kMsgNoProperty);
    // A cell with the format property is read as FvText for its two format fields.
    auto& text = static_cast<FvText&>(cell);
    // The designed format is saved on the first change only: with format A changed to B and then
    // to C, SavedFormat stays A.
    if (text.SavedFormat.empty()) text.SavedFormat = text.Format;
    WriteString(kFormat.code, value);
}

std::string CXListCell::ReplaceCharacter() { return ReadString(kReplaceCharacter.validity, kReplaceCharacter.code); }

// One single-byte character of code page 932, or none.
void CXListCell::SetReplaceCharacter(const std::string& value) {
    FvObject& cell = Checked(kReplaceCharacter.validity);
    if (!cell.HasProperty(kReplaceCharacter.code)) RaiseObjectError(kErrNoProperty, kMsgNoProperty);
    std::string bytes;
    try {
        // A string that cannot be converted to code page 932 raises with the replace-character
        // message.
        bytes = platform::text::to_cp932(value);
    } catch (const std::exception&) {
        RaiseObjectError(kErrInvalidValue, kMsgReplaceCharacter);
    }
    // An empty string passes, and so does one byte that is not a lead byte. A two-byte character
    // or any longer string raises.
    if (bytes.size() > 1 || (bytes.size() == 1 && platform::text::is_lead_byte(static_cast<unsigned char>(bytes[0])))) {
        RaiseObjectError(kErrInvalidValue, kMsgReplaceCharacter);
    }
    // The given string is stored, not its converted bytes.
    WriteString(kReplaceCharacter.code, value);
}

std::string CXListCell::ZenFontName() { return GetFontName(kZenFontName.validity, kZenFontName.code); }
void CXListCell::SetZenFontName(const std::string& value) {
    SetFontName(kZenFontName.validity, kZenFontName.code, value);
}
std::int32_t CXListCell::ZenFontHeight() { return GetFontSize(kZenFontHeight.validity, kZenFontHeight.code); }
void CXListCell::SetZenFontHeight(double value) {
    // The height setters pass allow_zero as false; the width setters below pass true.
    SetFontSize(kZenFontHeight.validity, kZenFontHeight.code, value, false);
}
std::int32_t CXListCell::ZenFontWidth() { return GetFontSize(kZenFontWidth.validity, kZenFontWidth.code); }
void CXListCell::SetZenFontWidth(double value) { SetFontSize(kZenFontWidth.validity, kZenFontWidth.code, value, true); }
std::int32_t CXListCell::ZenCharacterPitch() { return GetLength(kZenCharacterPitch.validity, kZenCharacterPitch.code); }
void CXListCell::SetZenCharacterPitch(double value) {
    SetLength(kZenCharacterPitch.validity, kZenCharacterPitch.code, value);
}
std::string CXListCell::HanFontName() { return GetFontName(kHanFontName.validity, kHanFontName.code); }
void CXListCell::SetHanFontName(const std::string& value) {
    SetFontName(kHanFontName.validity, kHanFontName.code, value);
}
std::int32_t CXListCell::HanFontHeight() { return GetFontSize(kHanFontHeight.validity, kHanFontHeight.code); }
void CXListCell::SetHanFontHeight(double value) {
    SetFontSize(kHanFontHeight.validity, kHanFontHeight.code, value, false);
}
std::int32_t CXListCell::HanFontWidth() { return GetFontSize(kHanFontWidth.validity, kHanFontWidth.code); }
void CXListCell::SetHanFontWidth(double value) { SetFontSize(kHanFontWidth.validity, kHanFontWidth.code, value, true); }
std::int32_t CXListCell::HanCharacterPitch() { return GetLength(kHanCharacterPitch.validity, kHanCharacterPitch.code); }
void CXListCell::SetHanCharacterPitch(double value) {
    SetLength(kHanCharacterPitch.validity, kHanCharacterPitch.code, value);
}

bool CXListCell::Bold() { return ReadLong(kBold.validity, kBold.code) != 0; }
void CXListCell::SetBold(bool value) { SetBool(kBold.validity, kBold.code, value); }
bool CXListCell::Italic() { return ReadLong(kItalic.validity, kItalic.code) != 0; }
void CXListCell::SetItalic(bool value) { SetBool(kItalic.validity, kItalic.code, value); }
bool CXListCell::DefaultPitch() { return ReadLong(kDefaultPitch.validity, kDefaultPitch.code) != 0; }
void CXListCell::SetDefaultPitch(bool value) { SetBool(kDefaultPitch.validity, kDefaultPitch.code, value); }
std::int32_t CXListCell::TextColor() { return ReadLong(kTextColor.validity, kTextColor.code); }
void CXListCell::SetTextColor(std::int32_t value) { SetColor(kTextColor.validity, kTextColor.code, value); }

std::int32_t CXListCell::MarginTop() { return GetLength(kMarginTop.validity, kMarginTop.code); }
void CXListCell::SetMarginTop(double value) { SetLength(kMarginTop.validity, kMarginTop.code, value); }
std::int32_t CXListCell::MarginBottom() { return GetLength(kMarginBottom.validity, kMarginBottom.code); }
void CXListCell::SetMarginBottom(double value) { SetLength(kMarginBottom.validity, kMarginBottom.code, value); }
std::int32_t CXListCell::MarginLeft() { return GetLength(kMarginLeft.validity, kMarginLeft.code); }
void CXListCell::SetMarginLeft(double value) { SetLength(kMarginLeft.validity, kMarginLeft.code, value); }
std::int32_t CXListCell::MarginRight() { return GetLength(kMarginRight.validity, kMarginRight.code); }
void CXListCell::SetMarginRight(double value) { SetLength(kMarginRight.validity, kMarginRight.code, value); }

bool CXListCell::Reverse() { return ReadLong(kReverse.validity, kReverse.code) != 0; }
void CXListCell::SetReverse(bool value) { SetBool(kReverse.validity, kReverse.code, value); }

std::string CXListCell::AfterString() { return ReadString(kAfterString.validity, kAfterString.code); }
void CXListCell::SetAfterString(const std::string& value) {
    // Before and after strings are stored as given, with no check of length or characters.
    Checked(kAfterString.validity);
    WriteString(kAfterString.code, value);
}
std::string CXListCell::BeforeString() { return ReadString(kBeforeString.validity, kBeforeString.code); }
void CXListCell::SetBeforeString(const std::string& value) {
    Checked(kBeforeString.validity);
    WriteString(kBeforeString.code, value);
}
// Comma has no setter in the dispatch table.
bool CXListCell::Comma() { return ReadLong(kComma.validity, kComma.code) != 0; }

std::int32_t CXListCell::UnderLine() {
    return InternalToFol(FolEnum::kDecorateLine, ReadLong(kUnderLine.validity, kUnderLine.code));
}
void CXListCell::SetUnderLine(std::int32_t value) {
    Checked(kUnderLine.validity);
    // Underline and strike lines share one enumeration and one error message.
    Write(kUnderLine.code, MapOrRaise(FolEnum::kDecorateLine, value, kMsgDecorateLine));
}
std::int32_t CXListCell::UnderLineColor() { return ReadLong(kUnderLineColor.validity, kUnderLineColor.code); }
void CXListCell::SetUnderLineColor(std::int32_t value) {
    SetColor(kUnderLineColor.validity, kUnderLineColor.code, value);
}
std::int32_t CXListCell::DeleteLine() {
    return InternalToFol(FolEnum::kDecorateLine, ReadLong(kDeleteLine.validity, kDeleteLine.code));
}
void CXListCell::SetDeleteLine(std::int32_t value) {
    Checked(kDeleteLine.validity);
    Write(kDeleteLine.code, MapOrRaise(FolEnum::kDecorateLine, value, kMsgDecorateLine));
}
std::int32_t CXListCell::DeleteLineColor() { return ReadLong(kDeleteLineColor.validity, kDeleteLineColor.code); }
void CXListCell::SetDeleteLineColor(std::int32_t value) {
    SetColor(kDeleteLineColor.validity, kDeleteLineColor.code, value);
}

std::int32_t CXListCell::VerticalAlignment() {
    return InternalToFol(FolEnum::kVerticalAlignment, ReadLong(kVerticalAlignment.validity, kVerticalAlignment.code));
}
void CXListCell::SetVerticalAlignment(std::int32_t value) {
    Checked(kVerticalAlignment.validity);
    // folAlignVerticalCenter, like folAlignEven for Alignment, is refused unless the list's layer
    // is in mode 1.
    if (value == folAlignVerticalCenter && !InApMode()) RaiseObjectError(kErrInvalidValue, kMsgVerticalAlignment);
    Write(kVerticalAlignment.code, MapOrRaise(FolEnum::kVerticalAlignment, value, kMsgVerticalAlignment));
}

// Read-only, converted from form units to the host's unit like the margins.
std::int32_t CXListCell::StartX() { return GetLength(kStartX.validity, kStartX.code); }
std::int32_t CXListCell::StartY() { return GetLength(kStartY.validity, kStartY.code); }
std::int32_t CXListCell::Width() { return GetLength(kWidth.validity, kWidth.code); }
std::int32_t CXListCell::Height() { return GetLength(kHeight.validity, kHeight.code); }

std::int32_t CXListCell::TextEffects() {
    return InternalToFol(FolEnum::kTextEffects, ReadLong(kTextEffects.validity, kTextEffects.code));
}
void CXListCell::SetTextEffects(std::int32_t value) {
    Checked(kTextEffects.validity);
    // Text effects are mapped through their own enumeration; an unmapped value raises with the
    // text-effects message and leaves the cell unchanged.
    Write(kTextEffects.code, MapOrRaise(FolEnum::kTextEffects, value, kMsgTextEffects));
}

}  // namespace fv
