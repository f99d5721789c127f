#pragma once
// The PDF417 parameter record in its two layouts, the table that maps their
// fields, the defaults and the record check.
//
// Both layouts come from a 32-bit interface with addresses in 32-bit fields.
// Here every address is a native pointer, so the records are native structs
// (FvPdfParam, FvPdfParamLegacy) in the same field order; the documented
// byte offsets of the 32-bit records live on in PdfParamFields(), which
// names every field with its offset in both layouts and where it sits in
// the native structs. The conversion between the layouts copies field by
// field through that table, so what the tests check of the offsets is what
// the conversion does.

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/barcode/barcode_modules_blocks.h"

namespace fv {

// The older public layout: FvPdfParam without DummyText, DummyCalcSize and
// the macro fields. Unused160 stands for the 32 bytes (documented offsets
// 160-191) that are neither read nor written.
struct FvPdfParamLegacy {
    std::int32_t Size;
    void* Dc;
    std::int32_t DpiX;
    std::int32_t DpiY;
    std::uint32_t Color;
    std::int32_t Scale;
    std::int32_t Left;
    std::int32_t Top;
    std::int32_t Width;
    std::int32_t Height;
    std::int32_t SymbolWidth;
    std::int32_t SymbolHeight;
    const std::uint8_t* Data;
    std::int32_t DataLength;
    std::int32_t DummyPattern;
    std::int32_t DummyKind;
    std::int32_t DummyLength;
    char* DummyBuffer;
    std::int32_t FixedModule;
    std::int32_t ModuleRows;
    std::int32_t ModuleColumns;
    std::int32_t ModuleAspect;
    std::int32_t AdjustType;
    std::int32_t ElementMode;
    std::int32_t ElementWidth;
    std::int32_t ElementHeight;
    std::int32_t AspectWidth;
    std::int32_t AspectHeight;
    std::int32_t CorrectWidth;
    std::int32_t CorrectHeight;
    std::int32_t EccSelect;
    std::int32_t EccLevel;
    std::int32_t EccPercent;
    std::int32_t Flip;
    std::int32_t Rotation;
    std::int32_t Invert;
    std::int32_t Truncate;
    std::int32_t Macro;
    std::int32_t AutoRows;
    std::int32_t AutoColumns;
    std::uint8_t Unused160[32];
    std::uint16_t InfoRows;
    std::uint16_t InfoColumns;
    std::uint16_t InfoPixelWidth;
    std::uint16_t InfoPixelHeight;
    std::int32_t InfoKind;
    std::uint16_t InfoEccLevel;
    std::uint16_t InfoPadCodewords;
    std::uint16_t InfoMacroCodewords;
    std::uint16_t InfoDataCodewords;
    std::uint16_t InfoEccCodewords;
    std::uint16_t Reserved254;
    std::int32_t InfoPatternSize;
    std::int32_t RatioWidth;
    std::int32_t RatioHeight;
};

// Sizes of the two documented 32-bit records.
inline constexpr std::int32_t kPdfParamDocumentedSize = 268;
inline constexpr std::int32_t kPdfParamLegacyDocumentedSize = 228;

enum class PdfFieldKind : std::uint8_t { kInt32, kInt16, kAddress };

// One field of the record: its documented offsets and its native place.
struct PdfParamField {
    const char* name;
    PdfFieldKind kind;
    std::int32_t offset;        // in the 268-byte record
    std::int32_t legacyOffset;  // in the 228-byte record; -1 when the field is not in it
    std::size_t native;         // offsetof(FvPdfParam, field)
    std::size_t nativeLegacy;   // offsetof(FvPdfParamLegacy, field); unused when legacyOffset is -1
};

// Every documented field, in offset order.
std::span<const PdfParamField> PdfParamFields();

// Bytes a field of that kind takes in the documented 32-bit records.
std::int32_t DocumentedFieldSize(PdfFieldKind kind);

// The caller's legacy record into a zero-filled current one (DummyText 0,
// DummyCalcSize 1), and back; Unused160 is never touched.
void LegacyToCurrent(const FvPdfParamLegacy& legacy, FvPdfParam& current);
void CurrentToLegacy(const FvPdfParam& current, FvPdfParamLegacy& legacy);

// What FvPdfInitialize writes. Width, Height, SymbolWidth, SymbolHeight, the
// Info fields and TimestampValue are left as they are.
void SetPdfParamDefaults(FvPdfParam& param);

// The check before every encoding: 0, or -1 for the first rule the record
// breaks. `laterSegment`: the record is the second or a later segment of a
// macro PDF417 (it may bring no data).
int CheckPdfParam(const FvPdfParam& param, bool laterSegment);

// FvPdfCheckParameter: 1 when `value` is valid for the property, 0 when not
// or when the code is not one the encoder checks.
int CheckPdfPropertyValue(int code, int value);

}  // namespace fv
