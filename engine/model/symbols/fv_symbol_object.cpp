/*
 * Shared behaviour of symbol objects: the rectangle is derived from Direction, Width and Height
 * and written back into them, symbol property codes are answered here and the rest are passed to
 * FvObject, and ApplySymbolChange handles the changes common to all symbols.
 */
#include "engine/model/symbols/fv_symbol_object.h"

#include "engine/model/form/turn_keeping_anchor.h"
#include "engine/model/properties/change_operations.h"
#include "engine/model/properties/property_types.h"

namespace fv {

Rect FvSymbolObject::GetRect(bool) const { return GetDirectedRect(Direction, Width, Height); }

void FvSymbolObject::SetRect(const Rect& rect) { SetDirectedRect(Width, Height, Direction, rect); }

bool FvSymbolObject::HasProperty(std::uint16_t code) const {
    return (code >= kPropCodeStartX && code <= kPropCodeSymbolColor) || code == kPropCodeSymbolDirection ||
           code == kPropCodeSymbolFieldNumber || code == kPropCodeSymbolURL || code == kPropCodeVisible;
}

bool FvSymbolObject::GetPropertyPtr(std::uint16_t code, const void*& value, int& type) const {
    type = kPropLong;
    switch (code) {
    case kPropCodeSymbolWidth: value = &Width; return true;
    case kPropCodeSymbolHeight: value = &Height; return true;
    case kPropCodeSymbolDirection: value = &Direction; return true;
    case kPropCodeSymbolFieldNumber:
        // With FieldFlag clear, the field number falls through to the shared false return below,
        // so it is reported as absent instead of being passed to FvObject.
        if (FieldFlag == 0) break;
        value = &FieldNumber;
        return true;
    // Only the URL is answered as a string; every other case here keeps the kPropLong type set
    // above.
    case kPropCodeSymbolURL: value = &URL, type = kPropString; return true;
    case kPropCodeBackColor:
    case kPropCodeTransparent: break;  // a symbol has neither
    default: return FvObject::GetPropertyPtr(code, value, type);
    }
    // Reached only by break: the out-parameters are cleared, so a false result never comes with a
    // stale pointer or type.
    value = nullptr;
    type = 0;
    return false;
}

bool FvSymbolObject::ApplySymbolChange(std::uint16_t code, const PropertyValue& value, CChangeDataList* records) {
    switch (code) {
    // Each handled code returns true, so the subclass does not apply the same code a second time.
    case kPropCodeSymbolDirection: ApplyLongChange(records, code, Direction, value); return true;
    case kPropCodeSymbolTurn: ApplyTurnKeepingAnchor(*this, Direction, Width, Height, value, records); return true;
    case kPropCodeSymbolURL: ApplyStringChange(records, code, URL, value); return true;
    default: return false;
    }
}

}  // namespace fv
