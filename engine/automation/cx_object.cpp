/*
 * Wraps one drawing object for automation and routes every property through a single checked read
 * and write path. CheckMember runs the attachment, open and validity checks in that order.
 * ReadProperty fetches the model's typed pointer for a property code, and ReadLong or ReadString
 * narrow it to a plain value. Get and Put convert between that stored value and the host's value
 * as the property's PropertySpec conversion says, and Put hands the result to the form's change
 * path. The macros at the end build most accessors from a spec, a getter type and Put.
 */
#include "engine/automation/cx_object.h"

#include "engine/automation/cx_form.h"
#include "engine/automation/cx_layer.h"
#include "engine/automation/cx_list_cell.h"
#include "engine/automation/cx_object_properties.h"
#include "engine/automation/cx_pdf417.h"
#include "engine/automation/cx_qr.h"
#include "engine/automation/form_changes.h"
#include "engine/automation/host_units.h"
#include "engine/automation/object_enums.h"
#include "engine/automation/object_error.h"
#include "engine/automation/property_validity_check.h"
#include "engine/model/form/fv_layer.h"
#include "engine/model/form/fv_object.h"
#include "engine/model/objects/fv_list.h"
#include "platform/automation/ole_color.h"

namespace fv {

using platform::automation::Variant;
namespace spec = object_properties;

// The PDF417 and QR parameter objects are made only for objects of those kinds, once, with this
// wrapper passed to them.
CXObject::CXObject(FvObject* object, CXLayer* layer) : object_(object), layer_(layer) {
    if (object_ && object_->GetObjectType() == kObjectTypePdf417)
        pdf417_ = platform::automation::make_ref<CXPdf417>(this);
    if (object_ && object_->GetObjectType() == kObjectTypeQR) qr_ = platform::automation::make_ref<CXQr>(this);
}

// The parameter objects and list cells a host may still hold must not
// reach this wrapper once it is gone.
CXObject::~CXObject() { Detach(); }

// Detaching the parameter objects and each handed-out cell makes them raise message 20017 on later
// use instead of reaching this wrapper's pointers.
void CXObject::Detach() {
    object_ = nullptr;
    layer_ = nullptr;
    if (pdf417_) pdf417_->Detach();
    if (qr_) qr_->Detach();
    for (const auto& cell : cells_) cell->Detach();
}

// Null once the layer is dropped, so callers that dereference it must have passed CheckAttached
// first.
CXForm* CXObject::Form() const { return layer_ ? layer_->Form() : nullptr; }

// False when the layer wrapper or its model layer is gone, as well as for any mode other than 1.
bool CXObject::InApMode() const { return layer_ && layer_->Layer() && layer_->Layer()->LayerMode == 1; }

// Dereferences the form and its host without checks, so it needs CheckAttached to have passed. The
// host flags are tested as a bit mask.
bool CXObject::NullBlank() const {
    constexpr std::int32_t kFlagsNullBlank = 16;
    return (Form()->Host()->HostFlags() & kFlagsNullBlank) != 0;
}

int CXObject::HostUnit() const { return Form()->Host()->HostUnit(); }

// Form() is taken first because it already tolerates a null layer. The model, both layer links,
// the form and the host must all be present, or the detached error is raised.
void CXObject::CheckAttached() const {
    const CXForm* form = Form();
    if (object_ == nullptr || layer_ == nullptr || layer_->Layer() == nullptr || form == nullptr ||
        form->Host() == nullptr)
        RaiseObjectError(kErrDetached, kMsgDetached);
}

// The form's model is gone once the form is closed: the open check comes
// before anything reads it.
void CXObject::CheckMember(int validity_id) const {
    // Must come first: the open and validity checks below dereference the form and the layer.
    CheckAttached();
    Form()->CheckOpen(true);
    if (validity_id >= 0) CheckPropertyValidity(layer_->Layer()->LayerMode, object_->GetObjectType(), validity_id);
}

// The type is reset to 0 so a caller never sees a stale type. A missing property or a null value
// pointer raises the no-property error rather than returning null.
const void* CXObject::ReadProperty(std::uint16_t code, int& type) const {
    const void* value = nullptr;
    type = 0;
    if (!object_->GetPropertyPtr(code, value, type) || value == nullptr)
        RaiseObjectError(kErrNoProperty, kMsgNoProperty);
    return value;
}

std::int32_t CXObject::ReadLong(std::uint16_t code) const {
    int type = 0;
    const void* value = ReadProperty(code, type);
    // A short is sign-extended, for example a stored -5 reads as -5. Long and DataSize are read as
    // 32 bits. Any other type, such as a string, gives 0 without raising.
    switch (type) {
    case kPropShort: return *static_cast<const std::int16_t*>(value);
    case kPropLong:
    case kPropDataSize: return *static_cast<const std::int32_t*>(value);
    default: return 0;
    }
}

std::string CXObject::ReadString(std::uint16_t code) const {
    int type = 0;
    const void* value = ReadProperty(code, type);
    // Only string and file-path types hold a std::string. Any other type gives an empty string.
    if (type == kPropString || type == kPropFilePath) return *static_cast<const std::string*>(value);
    return {};
}

// The form applies the map to the model and records it for the page. This wrapper keeps no copy of
// the value.
void CXObject::WriteProperty(std::uint16_t code, const CPropertyMap& changes) {
    Form()->ApplyObjectChange(code, *object_, changes);
}

// The checks run before any read, so a closed form or an invalid property raises before the model
// is touched. Colour and raw values are returned as stored. Bool is any nonzero value, so a stored
// 2 reads as true.
Variant CXObject::Get(const PropertySpec& p) {
    CheckMember(p.validity);
    switch (p.conversion) {
    case Conversion::kBool: return Variant(ReadLong(p.code) != 0);
    case Conversion::kColor:
    case Conversion::kRaw: return Variant(ReadLong(p.code));
    case Conversion::kEnum:
    case Conversion::kEnum16: return Variant(InternalToFol(p.enumeration, ReadLong(p.code)));
    case Conversion::kLengthSigned:
    case Conversion::kLengthUnsigned: return Variant(FormUnitsToHost(ReadLong(p.code), HostUnit()));
    case Conversion::kFontHeight:
    case Conversion::kFontWidth: return Variant(FontSizeToHost(ReadLong(p.code), HostUnit()));
    case Conversion::kFontName: return Variant(Form()->FontNameOfId(ReadLong(p.code)));
    case Conversion::kGridX:
    case Conversion::kGridY:
        // Grid positions depend on the object's own layer, which is passed along with the axis
        // flag.
        return Variant(FormUnitsToGrid(ReadLong(p.code), *layer_->Layer(), p.conversion == Conversion::kGridX));
    case Conversion::kString: return Variant(ReadString(p.code));
    }
    // Reached only if the conversion is none of the listed cases, giving an empty Variant.
    return Variant();
}

// All checks and conversions finish before WriteProperty, so a rejected value leaves the model
// unchanged. A true bool is stored as 1 and a false one as 0.
void CXObject::Put(const PropertySpec& p, const Variant& value) {
    CheckMember(p.validity);
    PropertyValue stored;
    switch (p.conversion) {
    case Conversion::kBool: stored = std::int32_t{value.to_bool() ? 1 : 0}; break;
    case Conversion::kColor:
        stored =
            static_cast<std::int32_t>(platform::automation::translate_color(static_cast<std::uint32_t>(value.to_i4())));
        break;
    case Conversion::kRaw: stored = value.to_i4(); break;
    case Conversion::kEnum:
    case Conversion::kEnum16: {
        const std::int32_t internal = FolToInternal(p.enumeration, value.to_i4());
        // An enumeration value with no internal counterpart raises the invalid-value error,
        // carrying the spec's own message.
        if (internal == kFolOutside) RaiseObjectError(kErrInvalidValue, p.message);
        if (p.conversion == Conversion::kEnum16)
            stored = static_cast<std::int16_t>(internal);
        else
            stored = internal;
        break;
    }
    case Conversion::kLengthSigned:
    case Conversion::kLengthUnsigned:
        // The signed flag lets only kLengthSigned values keep a negative sign through the unit
        // conversion.
        stored = HostToFormUnits(value.to_r8(), HostUnit(), p.conversion == Conversion::kLengthSigned);
        break;
    case Conversion::kFontHeight:
    case Conversion::kFontWidth:
        stored = HostToFontSize(value.to_r8(), HostUnit(), p.conversion == Conversion::kFontWidth);
        break;
    case Conversion::kFontName: stored = Form()->FontIdOfName(value.to_string()); break;
    case Conversion::kGridX:
    case Conversion::kGridY:
        stored = GridToFormUnits(value.to_i4(), *layer_->Layer(), p.conversion == Conversion::kGridX);
        break;
    case Conversion::kString: stored = value.to_string(); break;
    }
    // Each write is a one-entry change map keyed by the spec's code.
    WriteProperty(p.code, CPropertyMap(p.code, std::move(stored)));
}

std::string CXObject::Name() {
    CheckMember(spec::kName.validity);
    return object_->Name;
}

std::int32_t CXObject::ObjectType() {
    CheckMember(spec::kObjectType.validity);
    return FolObjectTypeOf(object_->GetObjectType());
}

void CXObject::SetFieldValue(const std::string& text) {
    // Only the attachment check runs here. Neither the open check nor a validity check is made
    // before the field value is set.
    CheckAttached();
    fv::SetFieldValue(Form()->Page(), *object_, text);
}

void CXObject::SetCellText(std::int32_t column, std::int32_t row, const std::string& text) {
    CheckAttached();
    // The kind is tested before the static_cast, so the cast only ever sees a list object.
    if (object_->GetObjectType() != kObjectTypeList) RaiseObjectError(kErrNoProperty, kMsgNoProperty);
    fv::SetCellText(Form()->Page(), static_cast<FvList&>(*object_), column, row, text);
}

void CXObject::MoveTop() {
    // -1 skips the validity check, leaving only the attachment and open checks.
    CheckMember(-1);
    Form()->MoveObject(*this, 1005);
}

void CXObject::MoveBottom() {
    CheckMember(-1);
    Form()->MoveObject(*this, 1006);
}

// The members that are a property code and a conversion, nothing more.
#define FV_GET(Type, Member, Getter) \
    Type CXObject::Member() { return Getter(spec::k##Member); }
// For example, FV_GET_PUT(bool, Visible, GetBool) gives Visible(), which returns
// GetBool(spec::kVisible), and SetVisible(bool), which calls Put(spec::kVisible, Variant(value)).
#define FV_GET_PUT(Type, Member, Getter) \
    FV_GET(Type, Member, Getter)         \
    void CXObject::Set##Member(Type value) { Put(spec::k##Member, Variant(value)); }

// The getter named in each entry sets the returned type. GetBool turns Get's Variant into an
// integer and tests it for nonzero, so a kBool read of true gives 1 and then true.
FV_GET_PUT(bool, Visible, GetBool)
FV_GET_PUT(bool, Transparent, GetBool)
FV_GET_PUT(std::int32_t, BackColor, GetLong)
FV_GET_PUT(std::int32_t, FillPattern, GetLong)
FV_GET_PUT(std::int32_t, LineStyle, GetLong)
FV_GET_PUT(std::int32_t, LineWidth, GetLong)
FV_GET_PUT(std::int32_t, LineColor, GetLong)
FV_GET_PUT(std::int32_t, StartX, GetLong)
FV_GET_PUT(std::int32_t, StartY, GetLong)
FV_GET_PUT(std::int32_t, EndX, GetLong)
FV_GET_PUT(std::int32_t, EndY, GetLong)
FV_GET(std::int32_t, Width, GetLong)
FV_GET_PUT(std::int32_t, Height, GetLong)
FV_GET_PUT(std::int32_t, RoundSize, GetLong)
FV_GET_PUT(bool, Frame, GetBool)
FV_GET_PUT(std::int32_t, CenterX, GetLong)
FV_GET_PUT(std::int32_t, CenterY, GetLong)
FV_GET_PUT(std::int32_t, RadiusX, GetLong)
FV_GET_PUT(std::int32_t, RadiusY, GetLong)
FV_GET_PUT(std::int32_t, ArcType, GetLong)
FV_GET_PUT(std::int32_t, StartAngle, GetLong)
FV_GET_PUT(std::int32_t, EndAngle, GetLong)
FV_GET_PUT(std::int32_t, PolyType, GetLong)
FV_GET(std::int32_t, PolyCount, GetLong)
FV_GET(std::int32_t, BarcodeType, GetLong)
FV_GET(bool, CheckDigit, GetBool)
FV_GET(std::int32_t, Direction, GetLong)
FV_GET(bool, Embed, GetBool)
FV_GET(std::string, FileName, GetString)
FV_GET_PUT(std::int32_t, Angle, GetLong)
FV_GET(std::int32_t, Alignment, GetLong)
FV_GET_PUT(bool, Wordwrap, GetBool)
FV_GET_PUT(bool, Kinsoku, GetBool)
FV_GET(std::string, Format, GetString)
FV_GET(std::string, ReplaceCharacter, GetString)
FV_GET_PUT(std::string, ZenFontName, GetString)
FV_GET_PUT(std::int32_t, ZenFontHeight, GetLong)
FV_GET_PUT(std::int32_t, ZenFontWidth, GetLong)
FV_GET_PUT(std::int32_t, ZenCharacterPitch, GetLong)
FV_GET_PUT(std::string, HanFontName, GetString)
FV_GET_PUT(std::int32_t, HanFontHeight, GetLong)
FV_GET_PUT(std::int32_t, HanFontWidth, GetLong)
FV_GET_PUT(std::int32_t, HanCharacterPitch, GetLong)
FV_GET_PUT(bool, Bold, GetBool)
FV_GET_PUT(bool, Italic, GetBool)
FV_GET_PUT(bool, DefaultPitch, GetBool)
FV_GET_PUT(std::int32_t, LinePitch, GetLong)
FV_GET_PUT(std::int32_t, TextColor, GetLong)
FV_GET_PUT(std::int32_t, Column, GetLong)
FV_GET_PUT(std::int32_t, Row, GetLong)
FV_GET_PUT(std::int32_t, ColumnWidth, GetLong)
FV_GET_PUT(std::int32_t, RowHeight, GetLong)
FV_GET_PUT(std::int32_t, MarginTop, GetLong)
FV_GET_PUT(std::int32_t, MarginBottom, GetLong)
FV_GET_PUT(std::int32_t, MarginLeft, GetLong)
FV_GET_PUT(std::int32_t, MarginRight, GetLong)
FV_GET_PUT(bool, AutoLineFeed, GetBool)
FV_GET_PUT(bool, Reverse, GetBool)
FV_GET(std::int32_t, FieldNumber, GetLong)
FV_GET_PUT(std::string, AfterString, GetString)
FV_GET_PUT(std::string, BeforeString, GetString)
FV_GET(bool, Comma, GetBool)
FV_GET_PUT(std::int32_t, UnderLine, GetLong)
FV_GET_PUT(std::int32_t, UnderLineColor, GetLong)
FV_GET_PUT(std::int32_t, DeleteLine, GetLong)
FV_GET_PUT(std::int32_t, DeleteLineColor, GetLong)
FV_GET_PUT(std::int32_t, AdjustType, GetLong)
FV_GET(std::int32_t, BarWidth, GetLong)
FV_GET_PUT(std::int32_t, BarAdjust, GetLong)
FV_GET_PUT(bool, StandardSize, GetBool)
FV_GET(std::int32_t, ListColumns, GetLong)
FV_GET(std::int32_t, ListRows, GetLong)
FV_GET_PUT(std::int32_t, EndColumn, GetLong)
FV_GET_PUT(std::int32_t, EndRow, GetLong)
FV_GET(std::int32_t, VerticalAlignment, GetLong)
FV_GET_PUT(std::int32_t, StartArrowType, GetLong)
FV_GET_PUT(std::int32_t, EndArrowType, GetLong)
FV_GET_PUT(std::int32_t, StartArrowExtent, GetLong)
FV_GET_PUT(std::int32_t, EndArrowExtent, GetLong)
FV_GET_PUT(std::int32_t, StartArrowLength, GetLong)
FV_GET_PUT(std::int32_t, EndArrowLength, GetLong)
FV_GET_PUT(std::int32_t, TextEffects, GetLong)
FV_GET_PUT(std::string, URL, GetString)

#undef FV_GET_PUT
#undef FV_GET

}  // namespace fv
