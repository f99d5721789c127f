// The drawing-object members with rules of their own beyond a property code
// and a conversion: field values, barcode data, direction, picture files,
// formats, and the members that hand out other objects.

#include <string>

#include "engine/automation/barcode_data.h"
#include "engine/automation/cx_form.h"
#include "engine/automation/cx_layer.h"
#include "engine/automation/cx_list_cell.h"
#include "engine/automation/cx_object.h"
#include "engine/automation/cx_pdf417.h"
#include "engine/automation/cx_qr.h"
#include "engine/automation/object_error.h"
#include "engine/automation/variant_conversions.h"
#include "engine/format/format_mask.h"
#include "engine/model/form/fv_layer.h"
#include "engine/model/objects/fv_data.h"
#include "engine/model/objects/fv_field.h"
#include "engine/model/objects/fv_list.h"
#include "engine/model/objects/fv_text.h"
#include "engine/model/symbols/fv_barcode.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/safe_array.h"
#include "platform/text/cp932.h"

namespace fv {

using platform::automation::Ref;
using platform::automation::Variant;
namespace spec = object_properties;

namespace {

constexpr std::int32_t kAlignEven = 3;            // folAlignEven
constexpr std::int32_t kAlignVerticalCenter = 1;  // folAlignVerticalCenter
// kCodeFileName is the same code as object_properties::kFileName (69); kCodeEmbedFile is written
// only by SetFileName, where it is cleared together with the file name.
constexpr std::uint16_t kCodeFileName = 69;
constexpr std::uint16_t kCodeEmbedFile = 70;
// The one GetText result that SetText reports as a bad length; every other negative result is
// reported as a bad character.
constexpr std::int32_t kBarcodeResultBadLength = -1;
// A fixed upper bound on BarSize's index, checked together with the count that BarSizeCount gives.
constexpr int kMaxBarSizeIndex = 8;

// The object types that SetFormat treats as FvText so it can keep their SavedFormat: fixed text,
// data fields, text fields and lists.
bool IsText(const FvObject& object) {
    const int type = object.GetObjectType();
    return type == kObjectTypeText || type == kObjectTypeData || type == kObjectTypeTextField ||
           type == kObjectTypeList;
}

// Bar sizes a symbology has in its detail table.
int BarSizeCount(std::int32_t barcode_type) {
    // This count sets BarSize's index range. For Code39 the count is 5, so indices 0 to 4 pass. A
    // symbology that is not listed gets 0, so every index is refused.
    switch (barcode_type) {
    case kBarcodeNw7:
    case kBarcodeCode39:
    case kBarcodeCode39FullAscii: return 5;
    case kBarcodeJan13:
    case kBarcodeJan8:
    case kBarcodeCode128:
    case kBarcodeUpcE:
    case kBarcodeUpcA:
    case kBarcodeEan128: return 8;
    case kBarcodeItf:
    case kBarcodeCustomer: return 4;
    default: return 0;
    }
}

// The text of a field or a fixed text, as code page 932 prints it.
std::string FieldText(const Variant& value) { return VariantToText(value, false); }

// A value that its field's format cannot show is refused (message 20046).
void CheckFormattable(const FvData& field, const std::string& text, bool null_blank) {
    // Only the outcome is used. The formatted string is thrown away, so a value that passes is
    // stored as given, not as formatted.
    std::string formatted;
    if (field.ApplyFormatMask(formatted, text, null_blank) < 0) RaiseObjectError(kErrInvalidValue, kMsgText);
}

}  // namespace

// After the member and property checks, the value comes from the model object itself rather than a
// property read. Data and text fields give Value and fixed text gives Text. A barcode gives its
// Data either as a byte array (the bytes data kind) or converted from code page 932 to a host
// string. Any other type that has the property yields an empty Variant.
Variant CXObject::Text() {
    CheckMember(spec::kText.validity);
    if (!object_->HasProperty(spec::kText.code)) RaiseObjectError(kErrNoProperty, kMsgNoProperty);
    switch (object_->GetObjectType()) {
    case kObjectTypeData:
    case kObjectTypeTextField: return Variant(static_cast<FvField&>(*object_).Value);
    case kObjectTypeText: return Variant(static_cast<FvText&>(*object_).Text);
    case kObjectTypeBarcode: {
        const auto& barcode = static_cast<FvBarcode&>(*object_);
        if (barcode.DataKind == FvBarcode::kDataKindBytes)
            return Variant::bytes({reinterpret_cast<const std::uint8_t*>(barcode.Data.data()), barcode.Data.size()});
        return Variant(platform::text::from_cp932(barcode.Data));
    }
    default: return Variant();
    }
}

// Each object type takes its own path. A data field's value is checked against its format before
// SetFieldValue, so a refused value never reaches the field; a text field gets no format check. A
// barcode's value is converted for its symbology, its data kind is recorded and the data is
// written, and then GetText on Data picks which refusal message, if any, is raised. Other types
// store the text as a string under kText's code (35).
void CXObject::SetText(const Variant& value) {
    CheckMember(spec::kText.validity);
    switch (object_->GetObjectType()) {
    case kObjectTypeData: {
        const std::string text = FieldText(value);
        CheckFormattable(static_cast<FvData&>(*object_), text, NullBlank());
        SetFieldValue(text);
        break;
    }
    case kObjectTypeTextField: SetFieldValue(FieldText(value)); break;
    case kObjectTypeBarcode: {
        auto& barcode = static_cast<FvBarcode&>(*object_);
        std::int32_t kind = 0;
        const std::string bytes = BarcodeDataOfVariant(value, barcode.BarcodeType, kind);
        barcode.DataKind = kind;
        WriteProperty(FvBarcode::kPropCodeData, CPropertyMap(FvBarcode::kPropCodeData, CByteBuffer(bytes)));
        std::string shown;
        const int result = barcode.GetText(shown, barcode.Data);
        if (result == kBarcodeResultBadLength) RaiseObjectError(kErrInvalidValue, kMsgBarcodeLength);
        if (result < 0) RaiseObjectError(kErrInvalidValue, kMsgBarcodeCharacter);
        break;
    }
    default: WriteProperty(spec::kText.code, CPropertyMap(spec::kText.code, FieldText(value))); break;
    }
}

std::int32_t CXObject::FillColor() { return GetLong(spec::kFillColor); }

// A barcode is refused here because kBarcodeColor uses the same code, 7; a barcode's colour is set
// through SetBarcodeColor instead.
void CXObject::SetFillColor(std::int32_t value) {
    CheckMember(spec::kFillColor.validity);
    if (object_->GetObjectType() == kObjectTypeBarcode) RaiseObjectError(kErrNoProperty, kMsgNoProperty);
    Put(spec::kFillColor, Variant(value));
}

// Only barcodes, PDF417 and QR symbols have this member; other types raise the no-property error
// before any read.
std::int32_t CXObject::BarcodeColor() {
    CheckMember(spec::kBarcodeColor.validity);
    const int type = object_->GetObjectType();
    if (type != kObjectTypeBarcode && type != kObjectTypePdf417 && type != kObjectTypeQR)
        RaiseObjectError(kErrNoProperty, kMsgNoProperty);
    return GetLong(spec::kBarcodeColor);
}

void CXObject::SetBarcodeColor(std::int32_t value) {
    BarcodeColor();  // the same checks
    Put(spec::kBarcodeColor, Variant(value));
}

// The QR row keeps kWidth's validity id and signed-length conversion but carries the height code
// (14), so Width on a QR changes its height.
void CXObject::SetWidth(std::int32_t value) {
    CheckMember(spec::kWidth.validity);
    // A QR symbol is square and sized by its height.
    if (object_->GetObjectType() == kObjectTypeQR)
        Put(PropertySpec{spec::kWidth.validity, spec::kHeight.code, Conversion::kLengthSigned}, Variant(value));
    else
        Put(spec::kWidth, Variant(value));
}

// Only AP mode allows this, and never for lists, and a value that FolToInternal maps to
// kFolOutside is refused. Width (13), height (14) and the current direction (31) are read before
// anything is written, because GetAnchorPoint needs the old direction to place the anchor for the
// new one. The code then writes the direction, then the new StartX (4) and StartY (5).
void CXObject::SetDirection(std::int32_t value) {
    CheckMember(spec::kDirection.validity);
    if (!InApMode() || object_->GetObjectType() == kObjectTypeList) RaiseObjectError(kErrSetNotSupported, 0);
    const std::int32_t direction = FolToInternal(FolEnum::kDirection, value);
    if (direction == kFolOutside) RaiseObjectError(kErrInvalidValue, kMsgDirection);
    const std::int32_t width = ReadLong(13);
    const std::int32_t height = ReadLong(14);
    const std::int32_t current = ReadLong(31);
    const Point anchor = object_->GetAnchorPoint(direction, current, width, height);
    WriteProperty(31, CPropertyMap(31, direction));
    WriteProperty(4, CPropertyMap(4, anchor.x));
    WriteProperty(5, CPropertyMap(5, anchor.y));
}

// An empty name clears both the file name and the embedded file in one write. Any other name first
// goes through the host's ResolveImagePath and is then stored alone, which leaves the embed-file
// code unchanged.
void CXObject::SetFileName(const std::string& value) {
    CheckMember(spec::kFileName.validity);
    if (!object_->HasProperty(kCodeFileName)) RaiseObjectError(kErrNoProperty, kMsgNoProperty);
    if (value.empty()) {
        CPropertyMap changes(kCodeFileName, std::string());
        changes.SetValue(kCodeEmbedFile, std::string());
        WriteProperty(kCodeFileName, changes);
        return;
    }
    WriteProperty(kCodeFileName, CPropertyMap(kCodeFileName, Form()->Host()->ResolveImagePath(value)));
}

void CXObject::SetAlignment(std::int32_t value) {
    CheckMember(spec::kAlignment.validity);
    if (value == kAlignEven && !InApMode()) RaiseObjectError(kErrInvalidValue, kMsgAlignment);
    Put(spec::kAlignment, Variant(value));
}

void CXObject::SetVerticalAlignment(std::int32_t value) {
    CheckMember(spec::kVerticalAlignment.validity);
    if (value == kAlignVerticalCenter && !InApMode()) RaiseObjectError(kErrInvalidValue, kMsgVerticalAlignment);
    Put(spec::kVerticalAlignment, Variant(value));
}

// The mask is parsed before the property check, so an empty or unparsable mask is reported as a
// bad mask even on an object with no format. SavedFormat is filled only while it is empty, so
// after several changes it still holds the first format.
void CXObject::SetFormat(const std::string& value) {
    CheckMember(spec::kFormat.validity);
    CFormatMask mask;
    if (value.empty() || mask.Parse(value) == CFormatMask::kInvalidMask)
        RaiseObjectError(kErrInvalidValue, kMsgFormatMask);
    if (!object_->HasProperty(spec::kFormat.code)) RaiseObjectError(kErrNoProperty, kMsgNoProperty);
    // The format the form was designed with comes back when the fields are cleared.
    if (IsText(*object_)) {
        auto& text = static_cast<FvText&>(*object_);
        if (text.SavedFormat.empty()) text.SavedFormat = text.Format;
    }
    Put(spec::kFormat, Variant(value));
}

// The character must convert to code page 932 as at most one byte that is not a lead byte. A
// failed conversion, two bytes or a lone lead byte all raise the same message. An empty string
// converts to no bytes and passes. Put receives the host string, not the converted bytes.
void CXObject::SetReplaceCharacter(const std::string& value) {
    CheckMember(spec::kReplaceCharacter.validity);
    if (!object_->HasProperty(spec::kReplaceCharacter.code)) RaiseObjectError(kErrNoProperty, kMsgNoProperty);
    std::string bytes;
    try {
        bytes = platform::text::to_cp932(value);
    } catch (const std::exception&) {
        RaiseObjectError(kErrInvalidValue, kMsgReplaceCharacter);
    }
    if (bytes.size() > 1 || (bytes.size() == 1 && platform::text::is_lead_byte(static_cast<unsigned char>(bytes[0]))))
        RaiseObjectError(kErrInvalidValue, kMsgReplaceCharacter);
    Put(spec::kReplaceCharacter, Variant(value));
}

std::int32_t CXObject::CharacterRatio() {
    CheckMember(spec::kCharacterRatio.validity);
    // Any stored value other than 1, such as 2 or -1, reads as 0.
    return ReadLong(spec::kCharacterRatio.code) == 1 ? 1 : 0;
}

void CXObject::SetCharacterRatio(std::int32_t value) {
    CheckMember(spec::kCharacterRatio.validity);
    // Only 0 and 1 pass, and the value is written unconverted under code 91.
    if (value != 0 && value != 1) RaiseObjectError(kErrInvalidValue, kMsgCharacterRatio);
    WriteProperty(spec::kCharacterRatio.code, CPropertyMap(spec::kCharacterRatio.code, value));
}

Ref<platform::automation::Dispatch> CXObject::OleObject() {
    CheckMember(spec::kOleObject.validity);
    if (object_->GetObjectType() != kObjectTypeOle) RaiseObjectError(kErrNoProperty, kMsgNoProperty);
    return nullptr;  // no embedded item of this platform is a live automation server
}

void CXObject::SetBarWidth(std::int32_t value) {
    CheckMember(spec::kBarWidth.validity);
    // Zero and negative widths are refused; the kRaw row passes a positive value through as given.
    if (value <= 0) RaiseObjectError(kErrInvalidValue, kMsgBarWidth);
    Put(spec::kBarWidth, Variant(value));
}

std::int32_t CXObject::BarSize(std::int32_t index) {
    CheckMember(spec::kBarSize.validity);
    if (object_->GetObjectType() != kObjectTypeBarcode) RaiseObjectError(kErrNoProperty, kMsgNoProperty);
    const int count = BarSizeCount(static_cast<FvBarcode&>(*object_).BarcodeType);
    if (index < 0 || index > kMaxBarSizeIndex || index >= count) RaiseObjectError(kErrIndexRange, kMsgIndexRange);
    // Bar sizes sit at consecutive codes starting from kBarSize's 109, so index 2 reads code 111.
    return ReadLong(static_cast<std::uint16_t>(spec::kBarSize.code + index));
}

void CXObject::SetBarSize(std::int32_t index, std::int32_t value) {
    // Calling the getter repeats every check at the cost of one discarded read, so a bad index is
    // refused before the write.
    BarSize(index);  // the same checks
    const auto code = static_cast<std::uint16_t>(spec::kBarSize.code + index);
    WriteProperty(code, CPropertyMap(code, value));
}

// Both indices are 0-based, so in a list of 3 columns, column 3 is refused.
void CXObject::CheckListIndex(std::int32_t column, std::int32_t row) {
    const auto& list = static_cast<FvList&>(*object_);
    if (column < 0 || column >= list.ListColumns || row < 0 || row >= list.ListRows)
        RaiseObjectError(kErrIndexRange, kMsgIndexRange);
}

std::string CXObject::ListText(std::int32_t column, std::int32_t row) {
    CheckMember(spec::kListText.validity);
    CheckListIndex(column, row);
    const FvData* cell = static_cast<FvList&>(*object_).GetCell(column, row);
    // A position for which the list holds no cell reads as an empty string rather than raising an
    // error.
    return cell ? cell->Value : std::string();
}

void CXObject::SetListText(std::int32_t column, std::int32_t row, const Variant& value) {
    CheckMember(spec::kListText.validity);
    CheckListIndex(column, row);
    const std::string text = FieldText(value);
    // The format check runs only when the cell exists; SetCellText is called with the text either
    // way.
    if (const FvData* cell = static_cast<FvList&>(*object_).GetCell(column, row))
        CheckFormattable(*cell, text, NullBlank());
    SetCellText(column, row, text);
}

Ref<CXListCell> CXObject::FvListCell(std::int32_t column, std::int32_t row) {
    CheckMember(spec::kFvListCell.validity);
    CheckListIndex(column, row);
    auto& list = static_cast<FvList&>(*object_);
    // The wrappers are built on the first call, column by column, for every cell the list holds.
    // Later calls reuse them, so a host gets the same CXListCell for a position each time.
    if (cells_.empty()) {
        for (int c = 0; c < list.ListColumns; ++c)
            for (int r = 0; r < list.ListRows; ++r)
                if (FvData* cell = list.GetCell(c, r))
                    cells_.push_back(platform::automation::make_ref<CXListCell>(this, cell, c, r));
    }
    for (const auto& cell : cells_)
        if (cell->Column() == column && cell->Row() == row) return cell;
    // A position whose cell the form file does not hold (a damaged file) is
    // refused as one beyond the list: a host is never handed nothing to
    // call a member on.
    RaiseObjectError(kErrIndexRange, kMsgIndexRange);
}

Ref<CXPdf417> CXObject::FvPdf417() {
    CheckMember(spec::kFvPdf417.validity);
    // Hands out the wrapper this object already holds; no new wrapper is made per call.
    return pdf417_;
}

Ref<CXQr> CXObject::FvQR() {
    CheckMember(spec::kFvQR.validity);
    return qr_;
}

}  // namespace fv
