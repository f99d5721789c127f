#pragma once
// CXPdf417: the parameters and data of a PDF417 or macro PDF417 symbol as a
// host sets them (IFvPdf417). Values only the PDF417 module can judge are
// checked by it before they are stored (without the module: error 1003,
// message 21000); data are trial-checked before they are accepted. The
// members of a macro PDF417 are refused on a plain symbol (422, 20003).

#include <cstdint>
#include <string>

#include "engine/automation/cx_symbol_params.h"

namespace fv {

class FvPdf417;

class CXPdf417 : public CXSymbolParams {
public:
    using Variant = platform::automation::Variant;

    explicit CXPdf417(CXObject* owner) : CXSymbolParams(owner) {}
    const platform::automation::DispatchTable& dispatch_table() const override;

    std::int32_t EccSelect();
    void SetEccSelect(std::int32_t value);
    std::int32_t EccLevel();
    void SetEccLevel(std::int32_t value);
    std::int32_t EccPercent();
    void SetEccPercent(std::int32_t value);
    std::int32_t Flip();
    void SetFlip(std::int32_t value);
    bool Invert();
    bool Truncate();
    std::int32_t ModuleColumns();
    void SetModuleColumns(std::int32_t value);
    std::int32_t ModuleRows();
    void SetModuleRows(std::int32_t value);
    std::int32_t ModuleAspect();
    void SetModuleAspect(std::int32_t value);
    bool FixedModule();
    std::int32_t AdjustType();
    void SetAdjustType(std::int32_t value);
    bool FixedElement();
    std::int32_t ElementWidth();
    void SetElementWidth(std::int32_t value);
    std::int32_t ElementHeight();
    void SetElementHeight(std::int32_t value);
    std::int32_t AspectWidth();
    void SetAspectWidth(std::int32_t value);
    std::int32_t AspectHeight();
    void SetAspectHeight(std::int32_t value);
    std::int32_t CorrectWidth();
    void SetCorrectWidth(std::int32_t value);
    std::int32_t CorrectHeight();
    void SetCorrectHeight(std::int32_t value);
    std::int32_t DataType();
    void SetDataType(std::int32_t value);
    Variant Data();
    void SetData(const Variant& value);
    std::string ParentMacroPdf();
    std::string FileID();
    void SetFileID(const std::string& value);
    std::string FileName();
    void SetFileName(const std::string& value);
    bool FileSize();
    void SetFileSize(bool value);
    bool Timestamp();
    void SetTimestamp(bool value);
    std::string SenderID();
    void SetSenderID(const std::string& value);
    std::string AddressID();
    void SetAddressID(const std::string& value);
    bool Checksum();
    void SetChecksum(bool value);
    std::int32_t ChildCount();
    bool MacroPDF();
    bool BlockCount();
    void SetBlockCount(bool value);
    void AddChild(const std::string& name);
    void RemoveChild(const std::string& name);
    void RemoveAllChild();
    std::string ChildName(std::int32_t index);
    std::int32_t DataDivide();
    void SetDataDivide(std::int32_t value);
    bool DummyCalcSize();
    std::int32_t DummyLength();
    void SetDummyLength(std::int32_t value);
    std::int32_t RatioWidth();
    void SetRatioWidth(std::int32_t value);
    std::int32_t RatioHeight();
    void SetRatioHeight(std::int32_t value);

private:
    FvPdf417& Pdf() const;
    // The symbol is a macro PDF417, else 422 (message 20003).
    void RequireMacro() const;
    // Validates the value with the module, then stores it.
    void WriteChecked(std::uint16_t code, std::int32_t value, std::uint32_t message);
    void WriteCheckedText(std::uint16_t code, const std::string& value, std::uint32_t message);
    // The data of a symbol in a group belong to the group's head when it
    // divides them itself: 422 (message 20003).
    void CheckChild() const;
};

}  // namespace fv
