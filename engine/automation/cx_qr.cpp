/*
 * Implements the host-facing QR accessors in the same pattern as the PDF417 ones. Stored
 * properties are read and written through CXSymbolParams, and values only the QR module can judge
 * pass through a scoped QRModuleUse first. A QR symbol heads a divided set when Divide is nonzero.
 * The set members and methods check this through RequireDivided or RequireDividedForMethod, Data
 * and DataType go through CheckChild, and group changes reuse the base routines with QrGroup and a
 * cap of FvQR::kMaxChildren.
 */
#include "engine/automation/cx_qr.h"

#include "engine/automation/cx_form.h"
#include "engine/automation/cx_object.h"
#include "engine/automation/object_error.h"
#include "engine/model/properties/property_map.h"
#include "engine/model/symbols/barcode_modules_qr.h"
#include "engine/model/symbols/fv_qr.h"

namespace fv {

using platform::automation::Variant;

namespace {

// Host values for AdjustType are stored one higher, as in the PDF417 setter.
constexpr std::int32_t kBarAdjustDefault = 0;    // folBarAdjustDefault
constexpr std::int32_t kBarAdjustOutputDpi = 3;  // folBarAdjustOutputDpi

// One use of the QR module (error 1003, message 21000, without it).
class QRModuleUse {
public:
    // The constructor loads the module and raises if it is still absent; the destructor unloads it
    // when the scope ends.
    QRModuleUse() {
        CFvBarQRModule::Load();
        if (!CFvBarQRModule::IsLoaded()) RaiseObjectError(kErrModuleMissing, kMsgModuleMissing);
    }
    ~QRModuleUse() { CFvBarQRModule::Unload(); }
    QRModuleUse(const QRModuleUse&) = delete;
    QRModuleUse& operator=(const QRModuleUse&) = delete;
    const CFvBarQRModule& operator*() const { return module_; }

private:
    CFvBarQRModule module_;
};

// A child of a divided set: a QR symbol that heads no set of its own.
bool IsQrChildKind(const FvObject& object) {
    return object.GetObjectType() == kObjectTypeQR && static_cast<const FvQR&>(object).Divide == 0;
}

// Names the child-list and parent-name properties and the add and remove messages used by the base
// group routines.
const CXSymbolParams::GroupRules& QrGroup() {
    static const CXSymbolParams::GroupRules rules{kPropCodeQRChildList, kPropCodeQRParentQR, kMsgQRCannotAdd,
                                                  kMsgQRCannotRemove};
    return rules;
}

}  // namespace

FvQR& CXQr::Qr() const { return static_cast<FvQR&>(Symbol()); }

void CXQr::RequireDivided() const { RequireMember(Qr().Divide != 0); }

// Properties refused on a non-head report no-property through RequireDivided; methods get the
// method-not-usable error from this one instead.
void CXQr::RequireDividedForMethod() const {
    if (Qr().Divide == 0) RaiseObjectError(kErrMethodNotUsable, kMsgMethodNotUsable);
}

// As in the PDF417 version, the block scopes the module to the check, so it is released before the
// store.
void CXQr::WriteChecked(std::uint16_t code, std::int32_t value, std::uint32_t message) {
    Qr();
    {
        QRModuleUse module;
        if ((*module).CheckParameter(code, value) == 0) RaiseObjectError(kErrInvalidValue, message);
    }
    WriteLong(code, value);
}

// This check is stricter than the PDF417 one. The data members are refused when the named parent
// is missing, is not a QR symbol, or divides data automatically.
void CXQr::CheckChild() const {
    const FvQR& qr = Qr();
    if (qr.ParentQR.empty()) return;
    const FvObject* parent = FindSymbol(qr.ParentQR);
    if (parent == nullptr || parent->GetObjectType() != kObjectTypeQR ||
        static_cast<const FvQR*>(parent)->DataDivide == kQRDivideAuto)
        RaiseObjectError(kErrNoProperty, kMsgNoProperty);
}

// The stored value is the host value plus one, so a stored 4 reads as 3.
std::int32_t CXQr::AdjustType() { return ReadLong(kPropCodeQRAdjustType) - 1; }
void CXQr::SetAdjustType(std::int32_t value) {
    Qr();
    if (value != kBarAdjustDefault && value != kBarAdjustOutputDpi)
        RaiseObjectError(kErrInvalidValue, kMsgPdfAdjustType);
    // Setting shares kMsgPdfAdjustType with the PDF417 setter and stores the host value plus one.
    WriteLong(kPropCodeQRAdjustType, value + 1);
}
std::int32_t CXQr::ChildCount() {
    RequireDivided();
    return static_cast<std::int32_t>(Qr().ChildList.size());
}
std::int32_t CXQr::CorrectHeight() { return ReadLong(kPropCodeQRCorrectHeight); }
void CXQr::SetCorrectHeight(std::int32_t value) { WriteChecked(kPropCodeQRCorrectHeight, value, kMsgCorrectHeight); }
std::int32_t CXQr::CorrectWidth() { return ReadLong(kPropCodeQRCorrectWidth); }
void CXQr::SetCorrectWidth(std::int32_t value) { WriteChecked(kPropCodeQRCorrectWidth, value, kMsgCorrectWidth); }

Variant CXQr::Data() {
    CheckChild();
    return DataVariant(Qr().Data);
}

// Unlike the PDF417 setter, this one keeps the module loaded for the whole call, including the
// writes.
void CXQr::SetData(const Variant& value) {
    CheckChild();
    FvQR& qr = Qr();
    CByteBuffer bytes = DataBytes(value);
    QRModuleUse module;
    const bool from_file = qr.DataType == kQRDataFile;
    // For file data, the bytes are a file name. DataFileLength is called here for its checks, so a
    // missing name or an unreadable file raises before anything is stored.
    if (from_file) DataFileLength(bytes);
    // Empty data bypasses the module entirely and is stored as given.
    if (bytes.GetSize() > 0) {
        // A head that divides automatically is judged as a whole set against the form root. Any
        // other symbol has its own data trial-encoded on a copy, with the file flag passed along.
        if (qr.IsDividedParent() && qr.DataDivide == kQRDivideAuto) {
            CByteBuffer trial(bytes);
            if (!(*module).CheckDividedData(qr, trial, *Owner()->Form()->Root()))
                RaiseObjectError(kErrCannotDivide, kMsgCannotDivide);
        } else {
            CByteBuffer trial(bytes);
            if (!(*module).CheckObjectData(qr, trial, from_file)) {
                // A failing head reports cannot-divide, and any other symbol reports invalid data.
                if (qr.IsDividedParent()) RaiseObjectError(kErrCannotDivide, kMsgCannotDivide);
                RaiseObjectError(kErrInvalidValue, kMsgData);
            }
        }
    }
    // Then, as for PDF417, file data are replaced by the file's contents, and DataType switches to
    // bytes in the same write.
    Write(kPropCodeQRData, CPropertyMap(kPropCodeQRData, bytes));
    if (!from_file) return;
    CByteBuffer content;
    if (!qr.ReadDataFile(content)) RaiseObjectError(kErrInvalidValue, kMsgDataFile);
    CPropertyMap changes(kPropCodeQRData, content);
    changes.SetValue(kPropCodeQRDataType, std::int32_t{kQRDataBytes});
    Write(kPropCodeQRData, changes);
}

std::int32_t CXQr::DataType() {
    CheckChild();
    return ReadLong(kPropCodeQRDataType);
}
void CXQr::SetDataType(std::int32_t value) {
    CheckChild();
    WriteChecked(kPropCodeQRDataType, value, kMsgDataType);
}
std::int32_t CXQr::DataDivide() {
    RequireDivided();
    return ReadLong(kPropCodeQRDataDivide);
}
void CXQr::SetDataDivide(std::int32_t value) {
    RequireDivided();
    WriteChecked(kPropCodeQRDataDivide, value, kMsgDataType);
}
bool CXQr::DummyCalcSize() { return ReadLong(kPropCodeQRDummyCalcSize) != 0; }
std::int32_t CXQr::EccLevel() { return ReadLong(kPropCodeQREccLevel); }
void CXQr::SetEccLevel(std::int32_t value) { WriteChecked(kPropCodeQREccLevel, value, kMsgEccLevel); }
std::int32_t CXQr::CellHeight() { return ReadLong(kPropCodeQRCellHeight); }
void CXQr::SetCellHeight(std::int32_t value) {
    Qr();
    if (value <= 0) RaiseObjectError(kErrInvalidValue, kMsgCellHeight);
    WriteLong(kPropCodeQRCellHeight, value);
}
std::int32_t CXQr::CellWidth() { return ReadLong(kPropCodeQRCellWidth); }
void CXQr::SetCellWidth(std::int32_t value) {
    Qr();
    if (value <= 0) RaiseObjectError(kErrInvalidValue, kMsgCellWidth);
    WriteLong(kPropCodeQRCellWidth, value);
}
// Only a stored 1 reads as true; any other value, 2 included, reads as false.
bool CXQr::FixedCell() { return ReadLong(kPropCodeQRFixedCell) == 1; }
bool CXQr::Divide() { return Qr().Divide != 0; }
// Only a symbol that heads no set exposes its parent's name.
std::string CXQr::ParentQR() {
    RequireMember(Qr().Divide == 0);
    return ReadString(kPropCodeQRParentQR);
}
std::int32_t CXQr::Version() { return ReadLong(kPropCodeQRVersion); }
std::int32_t CXQr::Model() { return ReadLong(kPropCodeQRModel); }
// The stored value is offset by one, so a stored 0 reads as 1.
std::int32_t CXQr::Mask() { return ReadLong(kPropCodeQRMask) + 1; }

void CXQr::AddChild(const std::string& name) {
    RequireDividedForMethod();
    // kMaxChildren caps the set: once the list holds that many names, a further add raises.
    CXSymbolParams::AddChild(name, QrGroup(), IsQrChildKind, FvQR::kMaxChildren);
}

void CXQr::RemoveChild(const std::string& name) {
    RequireDividedForMethod();
    CXSymbolParams::RemoveChild(name, QrGroup());
}

void CXQr::RemoveAllChild() {
    RequireDividedForMethod();
    CXSymbolParams::RemoveAllChild(QrGroup());
}

std::string CXQr::ChildName(std::int32_t index) {
    RequireDivided();
    const auto& children = Qr().ChildList;
    // Valid indexes run from 0 to size-1; anything outside that raises the index-range error.
    if (index < 0 || static_cast<std::size_t>(index) >= children.size())
        RaiseObjectError(kErrIndexRange, kMsgIndexRange);
    return children[static_cast<std::size_t>(index)];
}

std::int32_t CXQr::DummyLength() { return ReadLong(kPropCodeQRDummyLength); }

}  // namespace fv
