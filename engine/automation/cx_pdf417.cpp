/*
 * Implements the host-facing PDF417 accessors on top of CXSymbolParams. Getters read stored
 * properties through the owner. Setters either check a value inline or pass it to the PDF417
 * module, and only then store it with WriteLong or WriteString. A scoped PdfModuleUse holds the
 * module only for the span of each check. Macro members go through RequireMacro, and the data
 * members go through CheckChild first, while group changes use the shared base routines with the
 * rules from PdfGroup.
 */
#include "engine/automation/cx_pdf417.h"

#include <utility>

#include "engine/automation/cx_form.h"
#include "engine/automation/cx_object.h"
#include "engine/automation/object_error.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/properties/property_map.h"
#include "engine/model/symbols/barcode_modules_pdf.h"
#include "engine/model/symbols/fv_macro_pdf.h"
#include "engine/model/symbols/fv_pdf417.h"
#include "platform/text/cp932.h"

namespace fv {

using platform::automation::Variant;

namespace {

// These are host values for AdjustType, and the stored property is one higher: host 0 is stored as
// 1 and host 3 as 4.
constexpr std::int32_t kBarAdjustDefault = 0;    // folBarAdjustDefault
constexpr std::int32_t kBarAdjustOutputDpi = 3;  // folBarAdjustOutputDpi
// This DataDivide value marks a group head that splits the data itself; CheckChild and SetData
// both branch on it.
constexpr std::int32_t kDataDivideAuto = 0;

// One use of the PDF417 module: loaded for the time of the check (error
// 1003, message 21000, without it).
class PdfModuleUse {
public:
    // Each construction calls Load and then confirms the module is present before any check uses
    // it.
    PdfModuleUse() {
        CFvBarPdfModule::Load();
        if (!CFvBarPdfModule::IsLoaded()) RaiseObjectError(kErrModuleMissing, kMsgModuleMissing);
    }
    // Unload runs when the enclosing scope ends, so the module is held no longer than the check
    // that needs it.
    ~PdfModuleUse() { CFvBarPdfModule::Unload(); }
    PdfModuleUse(const PdfModuleUse&) = delete;
    PdfModuleUse& operator=(const PdfModuleUse&) = delete;
    // Gives callers const access to the module object for CheckParameter and CheckMacroData.
    const CFvBarPdfModule& operator*() const { return module_; }

private:
    CFvBarPdfModule module_;
};

// This is the child predicate for AddChild: only a PDF417 that is not itself a macro PDF417 may
// join a group.
bool IsPlainPdf417(const FvObject& object) {
    return object.GetObjectType() == kObjectTypePdf417 && !static_cast<const FvPdf417&>(object).IsMacroPdf();
}

}  // namespace

// Symbol() does the detach and membership checks first; the cast assumes the owner's object is an
// FvPdf417.
FvPdf417& CXPdf417::Pdf() const { return static_cast<FvPdf417&>(Symbol()); }

void CXPdf417::RequireMacro() const { RequireMember(Pdf().IsMacroPdf()); }

// Pdf() is called only for its checks, so a detached owner fails before the module is loaded. A
// CheckParameter result of 0 means rejection, and the message passed in is the one reported.
void CXPdf417::WriteChecked(std::uint16_t code, std::int32_t value, std::uint32_t message) {
    Pdf();
    {
        // The inner block releases the module before the value is stored.
        PdfModuleUse module;
        if ((*module).CheckParameter(code, value) == 0) RaiseObjectError(kErrInvalidValue, message);
    }
    WriteLong(code, value);
}

// Text members are macro-only. The module judges the length in CP932 bytes rather than characters,
// but the original string is what gets stored. For example, three double-byte characters are
// checked as length 6. A string that cannot be converted is reported with the member's own
// message.
void CXPdf417::WriteCheckedText(std::uint16_t code, const std::string& value, std::uint32_t message) {
    RequireMacro();
    std::string bytes;
    try {
        bytes = platform::text::to_cp932(value);
    } catch (const std::exception&) {
        RaiseObjectError(kErrInvalidValue, message);
    }
    {
        PdfModuleUse module;
        if ((*module).CheckParameter(code, static_cast<int>(bytes.size())) == 0)
            RaiseObjectError(kErrInvalidValue, message);
    }
    WriteString(code, value);
}

// Only a symbol that names a parent is affected. The data members are refused when that parent is
// not on the form, or when it is a macro PDF417 whose DataDivide is automatic. A parent of another
// type, or a plain PDF417, leaves them open.
void CXPdf417::CheckChild() const {
    const FvPdf417& pdf = Pdf();
    if (pdf.ParentMacroPdf.empty()) return;
    const FvObject* parent = FindSymbol(pdf.ParentMacroPdf);
    const bool parent_divides = parent != nullptr && parent->GetObjectType() == kObjectTypePdf417 &&
                                static_cast<const FvPdf417*>(parent)->IsMacroPdf() &&
                                static_cast<const FvMacroPdf*>(parent)->DataDivide == kDataDivideAuto;
    if (parent == nullptr || parent_divides) RaiseObjectError(kErrNoProperty, kMsgNoProperty);
}

std::int32_t CXPdf417::EccSelect() { return ReadLong(kPropCodePdfEccSelect); }
void CXPdf417::SetEccSelect(std::int32_t value) {
    Pdf();
    // This check runs here without the module, and only 1 and 2 are accepted.
    if (value != 1 && value != 2) RaiseObjectError(kErrInvalidValue, kMsgEccSelect);
    WriteLong(kPropCodePdfEccSelect, value);
}
std::int32_t CXPdf417::EccLevel() { return ReadLong(kPropCodePdfEccLevel); }
void CXPdf417::SetEccLevel(std::int32_t value) { WriteChecked(kPropCodePdfEccLevel, value, kMsgEccLevel); }
std::int32_t CXPdf417::EccPercent() { return ReadLong(kPropCodePdfEccPercent); }
void CXPdf417::SetEccPercent(std::int32_t value) { WriteChecked(kPropCodePdfEccPercent, value, kMsgEccLevel); }
std::int32_t CXPdf417::Flip() { return ReadLong(kPropCodePdfFlip); }
void CXPdf417::SetFlip(std::int32_t value) { WriteChecked(kPropCodePdfFlip, value, kMsgFlip); }
bool CXPdf417::Invert() { return ReadLong(kPropCodePdfInvert) != 0; }
bool CXPdf417::Truncate() { return ReadLong(kPropCodePdfTruncate) != 0; }
std::int32_t CXPdf417::ModuleColumns() { return ReadLong(kPropCodePdfModuleColumns); }
void CXPdf417::SetModuleColumns(std::int32_t value) {
    WriteChecked(kPropCodePdfModuleColumns, value, kMsgModuleColumns);
}
std::int32_t CXPdf417::ModuleRows() { return ReadLong(kPropCodePdfModuleRows); }
void CXPdf417::SetModuleRows(std::int32_t value) { WriteChecked(kPropCodePdfModuleRows, value, kMsgModuleRows); }
// ModuleAspect has always read and written the aspect height; the symbol's
// separate aspect value (3008) is no property a host reaches.
std::int32_t CXPdf417::ModuleAspect() { return ReadLong(kPropCodePdfAspectHeight); }
void CXPdf417::SetModuleAspect(std::int32_t value) { WriteChecked(kPropCodePdfAspectHeight, value, kMsgModuleAspect); }
bool CXPdf417::FixedModule() { return ReadLong(kPropCodePdfFixedModule) != 0; }
// Reading undoes the offset of one: a stored 4 reads as 3 (kBarAdjustOutputDpi), and a stored 1
// reads as 0.
std::int32_t CXPdf417::AdjustType() { return ReadLong(kPropCodePdfAdjustType) - 1; }
void CXPdf417::SetAdjustType(std::int32_t value) {
    Pdf();
    if (value != kBarAdjustDefault && value != kBarAdjustOutputDpi)
        RaiseObjectError(kErrInvalidValue, kMsgPdfAdjustType);
    // Only the two host values pass the check above, and they are stored plus one, so 0 becomes 1
    // and 3 becomes 4.
    WriteLong(kPropCodePdfAdjustType, value + 1);
}
bool CXPdf417::FixedElement() { return ReadLong(kPropCodePdfFixedElement) != 0; }
std::int32_t CXPdf417::ElementWidth() { return ReadLong(kPropCodePdfElementWidth); }
void CXPdf417::SetElementWidth(std::int32_t value) {
    Pdf();
    // Zero or negative sizes are refused here without consulting the module; the same rule applies
    // to ElementHeight.
    if (value <= 0) RaiseObjectError(kErrInvalidValue, kMsgElementWidth);
    WriteLong(kPropCodePdfElementWidth, value);
}
std::int32_t CXPdf417::ElementHeight() { return ReadLong(kPropCodePdfElementHeight); }
void CXPdf417::SetElementHeight(std::int32_t value) {
    Pdf();
    if (value <= 0) RaiseObjectError(kErrInvalidValue, kMsgElementHeight);
    WriteLong(kPropCodePdfElementHeight, value);
}
std::int32_t CXPdf417::AspectWidth() { return ReadLong(kPropCodePdfAspectWidth); }
void CXPdf417::SetAspectWidth(std::int32_t value) { WriteChecked(kPropCodePdfAspectWidth, value, kMsgAspectWidth); }
std::int32_t CXPdf417::AspectHeight() { return ReadLong(kPropCodePdfAspectHeight); }
void CXPdf417::SetAspectHeight(std::int32_t value) { WriteChecked(kPropCodePdfAspectHeight, value, kMsgAspectHeight); }
std::int32_t CXPdf417::CorrectWidth() { return ReadLong(kPropCodePdfCorrectWidth); }
void CXPdf417::SetCorrectWidth(std::int32_t value) { WriteChecked(kPropCodePdfCorrectWidth, value, kMsgCorrectWidth); }
std::int32_t CXPdf417::CorrectHeight() { return ReadLong(kPropCodePdfCorrectHeight); }
void CXPdf417::SetCorrectHeight(std::int32_t value) {
    WriteChecked(kPropCodePdfCorrectHeight, value, kMsgCorrectHeight);
}

// This is refused on a child whose group head divides the data itself; see CheckChild.
std::int32_t CXPdf417::DataType() {
    CheckChild();
    return ReadLong(kPropCodePdfDataType);
}

void CXPdf417::SetDataType(std::int32_t value) {
    CheckChild();
    WriteChecked(kPropCodePdfDataType, value, kMsgDataType);
}

Variant CXPdf417::Data() {
    CheckChild();
    return DataVariant(Pdf().Data);
}

// DataBytes converts the host value and also fixes the form in which Data later returns it. When
// DataType is file, the bytes hold a file name and the length judged is the file's size; otherwise
// it is the byte count.
void CXPdf417::SetData(const Variant& value) {
    CheckChild();
    FvPdf417& pdf = Pdf();
    CByteBuffer bytes = DataBytes(value);
    const bool from_file = pdf.DataType == kPdfDataFile;
    const std::uint32_t length = from_file ? DataFileLength(bytes) : bytes.GetSize();
    const bool divides_auto = pdf.IsMacroPdf() && static_cast<FvMacroPdf&>(pdf).DataDivide == kDataDivideAuto;
    // Outside automatic division, the module checks only the total length.
    if (!divides_auto) {
        PdfModuleUse module;
        if ((*module).CheckParameter(kPropCodePdfDataLength, static_cast<int>(length)) == 0)
            RaiseObjectError(kErrInvalidValue, from_file ? kMsgDataFile : kMsgData);
    } else {
        PdfModuleUse module;
        // The module judges the group with the new data in place.
        std::swap(pdf.Data, bytes);
        // CheckMacroData receives a copy, so anything it does to its buffer does not reach
        // pdf.Data.
        CByteBuffer trial(pdf.Data);
        const bool accepted = (*module).CheckMacroData(static_cast<FvMacroPdf&>(pdf), *Owner()->Form()->Root(), trial);
        // Swapping back restores the stored data before any error is raised, so a rejected value
        // leaves the symbol unchanged, and bytes again holds the new value for the write below.
        std::swap(pdf.Data, bytes);
        if (!accepted) RaiseObjectError(kErrCannotDivide, kMsgCannotDivide);
    }
    // The new data, or the file name, is stored first. For file data, ReadDataFile is then called
    // and its contents are written in one property map together with a switch of DataType to
    // bytes. Afterwards the symbol holds the file's bytes, not its name.
    Write(kPropCodePdfData, CPropertyMap(kPropCodePdfData, bytes));
    if (!from_file) return;
    CByteBuffer content;
    // A read failure at this point raises the data-file error after the name has already been
    // stored.
    if (!pdf.ReadDataFile(content)) RaiseObjectError(kErrInvalidValue, kMsgDataFile);
    CPropertyMap changes(kPropCodePdfData, content);
    changes.SetValue(kPropCodePdfDataType, std::int32_t{kPdfDataBytes});
    Write(kPropCodePdfData, changes);
}

std::string CXPdf417::ParentMacroPdf() {
    // Only a plain PDF417 exposes its parent's name; a macro PDF417 gets the no-property error.
    RequireMember(!Pdf().IsMacroPdf());
    return ReadString(kPropCodePdfParentMacroPdf);
}

std::string CXPdf417::FileID() {
    RequireMacro();
    return ReadString(kPropCodeMacroFileID);
}
void CXPdf417::SetFileID(const std::string& value) { WriteCheckedText(kPropCodeMacroFileID, value, kMsgFileID); }
std::string CXPdf417::FileName() {
    RequireMacro();
    return ReadString(kPropCodeMacroFileName);
}
void CXPdf417::SetFileName(const std::string& value) { WriteCheckedText(kPropCodeMacroFileName, value, kMsgFileName); }
// The macro flags are stored as 0 or 1 and read as true for any nonzero value.
bool CXPdf417::FileSize() {
    RequireMacro();
    return ReadLong(kPropCodeMacroFileSize) != 0;
}
void CXPdf417::SetFileSize(bool value) {
    RequireMacro();
    WriteLong(kPropCodeMacroFileSize, value ? 1 : 0);
}
bool CXPdf417::Timestamp() {
    RequireMacro();
    return ReadLong(kPropCodeMacroTimestamp) != 0;
}
void CXPdf417::SetTimestamp(bool value) {
    RequireMacro();
    WriteLong(kPropCodeMacroTimestamp, value ? 1 : 0);
}
std::string CXPdf417::SenderID() {
    RequireMacro();
    return ReadString(kPropCodeMacroSenderID);
}
void CXPdf417::SetSenderID(const std::string& value) { WriteCheckedText(kPropCodeMacroSenderID, value, kMsgSenderID); }
std::string CXPdf417::AddressID() {
    RequireMacro();
    return ReadString(kPropCodeMacroAddressID);
}
void CXPdf417::SetAddressID(const std::string& value) {
    WriteCheckedText(kPropCodeMacroAddressID, value, kMsgAddressID);
}
bool CXPdf417::Checksum() {
    RequireMacro();
    return ReadLong(kPropCodeMacroChecksum) != 0;
}
void CXPdf417::SetChecksum(bool value) {
    RequireMacro();
    WriteLong(kPropCodeMacroChecksum, value ? 1 : 0);
}
std::int32_t CXPdf417::ChildCount() {
    RequireMacro();
    // The count comes straight from the model's child list rather than through a property read.
    return static_cast<std::int32_t>(static_cast<FvMacroPdf&>(Pdf()).ChildList.size());
}
// This is open on both kinds of symbol, so a host can test which members apply.
bool CXPdf417::MacroPDF() { return Pdf().IsMacroPdf(); }
bool CXPdf417::BlockCount() {
    RequireMacro();
    return ReadLong(kPropCodeMacroBlockCount) != 0;
}
void CXPdf417::SetBlockCount(bool value) {
    RequireMacro();
    WriteLong(kPropCodeMacroBlockCount, value ? 1 : 0);
}

namespace {

// The rules are built once. They name the property that holds the head's list of child names, the
// property that holds each child's parent name, and the messages for failed adds and removes.
const CXSymbolParams::GroupRules& PdfGroup() {
    static const CXSymbolParams::GroupRules rules{kPropCodeMacroChildList, kPropCodePdfParentMacroPdf, kMsgPdfCannotAdd,
                                                  kMsgPdfCannotRemove};
    return rules;
}

}  // namespace

void CXPdf417::AddChild(const std::string& name) {
    // Unlike the macro-only properties, these methods report method-not-usable on a plain symbol.
    if (!Pdf().IsMacroPdf()) RaiseObjectError(kErrMethodNotUsable, kMsgMethodNotUsable);
    // A limit of size_t(-1) leaves a PDF417 group without any practical size bound.
    CXSymbolParams::AddChild(name, PdfGroup(), IsPlainPdf417, static_cast<std::size_t>(-1));
}

void CXPdf417::RemoveChild(const std::string& name) {
    if (!Pdf().IsMacroPdf()) RaiseObjectError(kErrMethodNotUsable, kMsgMethodNotUsable);
    CXSymbolParams::RemoveChild(name, PdfGroup());
}

void CXPdf417::RemoveAllChild() {
    if (!Pdf().IsMacroPdf()) RaiseObjectError(kErrMethodNotUsable, kMsgMethodNotUsable);
    CXSymbolParams::RemoveAllChild(PdfGroup());
}

std::string CXPdf417::ChildName(std::int32_t index) {
    RequireMacro();
    const auto& children = static_cast<FvMacroPdf&>(Pdf()).ChildList;
    // Valid indexes run from 0 to size-1. With two children, index 2 or -1 raises the index-range
    // error.
    if (index < 0 || static_cast<std::size_t>(index) >= children.size())
        RaiseObjectError(kErrIndexRange, kMsgIndexRange);
    return children[static_cast<std::size_t>(index)];
}

std::int32_t CXPdf417::DataDivide() {
    RequireMacro();
    return ReadLong(kPropCodeMacroDataDivide);
}
void CXPdf417::SetDataDivide(std::int32_t value) {
    RequireMacro();
    WriteChecked(kPropCodeMacroDataDivide, value, kMsgDataType);
}
bool CXPdf417::DummyCalcSize() { return ReadLong(kPropCodePdfDummyCalcSize) != 0; }
std::int32_t CXPdf417::DummyLength() { return ReadLong(kPropCodePdfDummyLength); }
void CXPdf417::SetDummyLength(std::int32_t value) {
    Pdf();
    // The value is stored without any range check.
    WriteLong(kPropCodePdfDummyLength, value);
}
std::int32_t CXPdf417::RatioWidth() { return ReadLong(kPropCodePdfRatioWidth); }
void CXPdf417::SetRatioWidth(std::int32_t value) { WriteChecked(kPropCodePdfRatioWidth, value, kMsgRatioWidth); }
std::int32_t CXPdf417::RatioHeight() { return ReadLong(kPropCodePdfRatioHeight); }
void CXPdf417::SetRatioHeight(std::int32_t value) { WriteChecked(kPropCodePdfRatioHeight, value, kMsgRatioHeight); }

}  // namespace fv
