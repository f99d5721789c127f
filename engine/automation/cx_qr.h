#pragma once
// CXQr: the parameters and data of a QR symbol as a host sets them (IFvQR).
// Values only the QR module can judge are checked by it before they are
// stored, and data are trial-encoded before they are accepted (without the
// module: error 1003, message 21000). The members of a divided set's head
// are refused on other symbols (422, 20003).

#include <cstdint>
#include <string>

#include "engine/automation/cx_symbol_params.h"

namespace fv {

class FvQR;

class CXQr : public CXSymbolParams {
public:
    using Variant = platform::automation::Variant;

    explicit CXQr(CXObject* owner) : CXSymbolParams(owner) {}
    const platform::automation::DispatchTable& dispatch_table() const override;

    std::int32_t AdjustType();
    void SetAdjustType(std::int32_t value);
    std::int32_t ChildCount();
    std::int32_t CorrectHeight();
    void SetCorrectHeight(std::int32_t value);
    std::int32_t CorrectWidth();
    void SetCorrectWidth(std::int32_t value);
    Variant Data();
    void SetData(const Variant& value);
    std::int32_t DataType();
    void SetDataType(std::int32_t value);
    std::int32_t DataDivide();
    void SetDataDivide(std::int32_t value);
    bool DummyCalcSize();
    std::int32_t EccLevel();
    void SetEccLevel(std::int32_t value);
    std::int32_t CellHeight();
    void SetCellHeight(std::int32_t value);
    std::int32_t CellWidth();
    void SetCellWidth(std::int32_t value);
    bool FixedCell();
    bool Divide();
    std::string ParentQR();
    std::int32_t Version();
    std::int32_t Model();
    std::int32_t Mask();
    void AddChild(const std::string& name);
    void RemoveChild(const std::string& name);
    void RemoveAllChild();
    std::string ChildName(std::int32_t index);
    std::int32_t DummyLength();

private:
    FvQR& Qr() const;
    // The symbol may head a divided set (else 422, message 20003).
    void RequireDivided() const;
    void RequireDividedForMethod() const;
    void WriteChecked(std::uint16_t code, std::int32_t value, std::uint32_t message);
    void CheckChild() const;
};

}  // namespace fv
