#pragma once
// FvSymbolObject: what the barcode-like fields of a form share (FvBarcode,
// FvPdf417 with FvMacroPdf, FvQR). Each is a box of Width × Height turned
// by Direction about its anchor and never widened by a pen, a field whose
// number is answered only while FieldFlag is set, and may carry the URL of
// fetched data with its expiry; none has a background of its own.
//
// The class adds no record and no class tag: each symbol stores these
// members in its own record, in the places its record has always had them.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/model/form/fv_object.h"
#include "engine/model/properties/property_value.h"

namespace fv {

// The property codes every symbol gives the same meaning.
enum SymbolPropertyCode : std::uint16_t {
    kPropCodeSymbolColor = 7,  // each class names its own member
    kPropCodeSymbolWidth = 13,
    kPropCodeSymbolHeight = 14,
    kPropCodeSymbolDirection = 31,
    kPropCodeSymbolTurn = 93,  // a new Direction; the rectangle keeps its top-left corner
    kPropCodeSymbolFieldNumber = 122,
    kPropCodeSymbolURL = 200,
};

class FvSymbolObject : public FvObject {
public:
    // GetDirectedRect with Direction, Width and Height; the pen changes nothing.
    Rect GetRect(bool with_pen) const override;
    Rect GetUpdateRect(bool with_pen) const override { return GetRect(with_pen); }
    void SetRect(const Rect& rect) override;
    std::int32_t GetFieldNumber() const override { return FieldNumber; }
    void SetFieldNumber(std::int32_t number) override { FieldNumber = number; }
    bool IsField() const override { return true; }
    // The codes every symbol offers: the anchor, the name, the colour,
    // Direction, the field number, the URL and Visible.
    bool HasProperty(std::uint16_t code) const override;
    // Width, Height, Direction, the field number (only while FieldFlag is
    // set) and the URL; no background colour or transparency; every other
    // code as FvObject answers it.
    bool GetPropertyPtr(std::uint16_t code, const void*& value, int& type) const override;

    std::int32_t FieldFlag = 1;                  // the data come from a field; 122 answers only while set
    std::int32_t FieldNumber = 0;                // 122
    std::int32_t Width = 0;                      // 13, along the symbol before turning
    std::int32_t Height = 0;                     // 14
    std::int32_t Direction = kDirectionUpright;  // 31
    std::string URL;                             // 200
    std::int64_t Expire = 0;                     // expiry of fetched data, ms since 1970-01-01

protected:
    FvSymbolObject() = default;

    // The changes every symbol applies alike: Direction, a turn keeping the
    // anchor and the URL. False for any other code, which the class applies
    // itself; so a map's changes stay in the order of their codes.
    bool ApplySymbolChange(std::uint16_t code, const PropertyValue& value, CChangeDataList* records);

    // A new object of the symbol's class made by its CopyFrom.
    template <class Symbol>
    static std::unique_ptr<FvObject> CloneSymbol(const Symbol& source) {
        auto copy = std::make_unique<Symbol>();
        copy->CopyFrom(source);
        return copy;
    }
};

}  // namespace fv
