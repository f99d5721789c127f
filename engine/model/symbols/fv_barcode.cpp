/*
 * Reads and writes a one-dimensional barcode's record, applies property changes to its members,
 * answers property queries, and builds the encoder block that both drawing and GetText start from.
 * Serialize writes the base part, then the fixed fields, then the bar-size table through
 * SerializeBarSizes, then the later fields by schema and record version; reading follows the same
 * order, so a new field must sit in the same place on both sides. The bar-size count is clamped to
 * the eight-entry table wherever it comes in: on load, on store and through code 108.
 */
#include "engine/model/symbols/fv_barcode.h"

#include <algorithm>
#include <utility>

#include "engine/model/core/byte_buffer.h"
#include "engine/model/properties/change_operations.h"
#include "engine/model/serial/record_fields.h"
#include "engine/model/serial/save_mode.h"
#include "engine/model/serial/tagged_chunk.h"

namespace fv {
namespace {

// The version written outside the legacy save mode; on reading, the data come from 21 on and URL
// and Expire from 22 on.
constexpr std::uint32_t kBarcodeRecordVersion = 22;
constexpr std::int32_t kBarcodeClassNumber = 19;
constexpr std::int32_t kTextDpi = 300;

// A bar-size count that fits the table: a larger one (from a form file or
// code 108) has no storage behind it.
std::int32_t ClampBarSizeCount(std::int64_t count) {
    // The parameter is 64-bit so that a stored unsigned count above the int32 range still clamps
    // to 8 instead of turning negative; for example 10 gives 8, -3 from code 108 gives 0, and 5
    // stays 5.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(count, 0, FvBarcode::kBarSizeTableSize));
}

}  // namespace

FV_IMPLEMENT_SERIAL(FvBarcode, FvObject, 20)

FvBarcode::FvBarcode() {
    // SeqNo takes the class number 19. SetType then puts the Code 39 width count in place of
    // BarSizeCount's member default and zeroes the table, while BarcodeType keeps its Code 39
    // default.
    SeqNo = kBarcodeClassNumber;
    SetType(kBarcodeCode39);
}

FvBarcode::~FvBarcode() = default;

void FvBarcode::SetType(std::int32_t type) {
    // A value that is no encoder type leaves BarSizeCount as it was, but the table is zeroed in
    // every case.
    if (IsBarcodeEncoderType(type)) BarSizeCount = BarcodeWidthCount(type);
    BarSize.fill(0);
}

bool FvBarcode::IsValidWidthIndex(std::int32_t index) const {
    return IsBarcodeEncoderType(BarcodeType) && index >= 0 && index < BarcodeWidthCount(BarcodeType);
}

void FvBarcode::Serialize(CArchive& ar) {
    SerializeBasePart<FvObject>(*this, ar);
    const std::uint32_t schema = ar.object_schema();
    const std::uint32_t version = SerializeOwnVersion(ar, kBarcodeRecordVersion, kLegacyRecordVersion);
    SerializeFields(ar, FieldFlag, Width, Height, BarcodeType, BarcodeColor, CheckDigit, Direction, AdjustType,
                    BarWidth, BarAdjust, SupposeLength);
    SerializeBarSizes(ar);
    // A reader of schema 10 or later reads both fields. An older one reads FieldNumber from schema
    // 1 on and StandardSize from schema 2 on, in that order, and defaults them to 0 and 1.
    if (ar.is_storing() || schema >= 10) {
        SerializeFields(ar, FieldNumber, StandardSize);
    } else {
        // Records of the first schemas lack the later fields.
        FieldNumber = schema >= 1 ? ar.read_i32() : 0;
        StandardSize = schema >= 2 ? ar.read_i32() : 1;
    }
    // In the legacy save mode the version written is 10, so the data, URL and Expire are left out
    // of the record, and a reader of that record gets none of them.
    if (version >= 21) SerializeData(ar);
    if (version >= 22) {
        SerializeField(ar, URL);
        SerializeField(ar, Expire);
    }
}

// The table has eight entries. A stored count above that (an older writer
// took any count from code 108) keeps the first eight sizes; the surplus
// sizes are skipped so that the fields after them are read where they are.
void FvBarcode::SerializeBarSizes(CArchive& ar) {
    if (ar.is_storing()) {
        // The count written is clamped too, so a record never announces more sizes than follow it
        // from the table.
        std::int32_t count = ClampBarSizeCount(BarSizeCount);
        SerializeField(ar, count);
        for (std::int32_t i = 0; i < count; ++i) SerializeField(ar, BarSize[i]);
        return;
    }
    const std::uint32_t stored = ReadElementCount(ar, 4);
    BarSizeCount = ClampBarSizeCount(stored);
    BarSize.fill(0);
    for (std::int32_t i = 0; i < BarSizeCount; ++i) SerializeField(ar, BarSize[i]);
    // For example, a stored count of 11 reads 8 sizes and skips 3 × 4 = 12 bytes, while a count of
    // 5 skips nothing. The subtraction cannot wrap, because the clamped count is never above the
    // stored one.
    ar.skip(std::int64_t{stored - static_cast<std::uint32_t>(BarSizeCount)} * 4);  // counted against the rest above
}

void FvBarcode::SerializeData(CArchive& ar) {
    if (ar.is_storing()) {
        ar.write_u32(GetDataLength());
        ar.write_bytes(Data.data(), Data.size());
        return;
    }
    const std::uint32_t length = ar.read_u32();
    ar.ensure_available(length);
    Data = ar.read_bytes(length);
}

void FvBarcode::SerializeTagged(CArchive& ar) { SerializeTaggedAs<FvBarcode>(*this, ar); }

void FvBarcode::ApplyChanges(const CPropertyMap& changes, CChangeDataList* records) {
    // The base applies its own codes first. Every code is then offered again here, and those that
    // are neither barcode codes nor bar sizes go to ApplySymbolChange.
    FvObject::ApplyChanges(changes, records);
    for (const auto& [code, value] : changes) {
        if (code >= kPropCodeBarSizeFirst && code <= kPropCodeBarSizeLast) {
            // Codes 109-116 index the table directly, whatever BarSizeCount is; for example, 111
            // writes BarSize[2].
            ApplyLongChange(records, code, BarSize[code - kPropCodeBarSizeFirst], value);
            continue;
        }
        switch (code) {
        case kPropCodeBarcodeColor: ApplyLongChange(records, code, BarcodeColor, value); break;
        case kPropCodeWidth: ApplyLongChange(records, code, Width, value); break;
        case kPropCodeHeight: ApplyLongChange(records, code, Height, value); break;
        // The type alone: the detail widths stay as they are.
        case kPropCodeBarcodeType: ApplyLongChange(records, code, BarcodeType, value); break;
        case kPropCodeCheckDigit: ApplyLongChange(records, code, CheckDigit, value); break;
        case kPropCodeAdjustType: ApplyLongChange(records, code, AdjustType, value); break;
        case kPropCodeSupposeLength: ApplyLongChange(records, code, SupposeLength, value); break;
        case kPropCodeBarWidth: ApplyLongChange(records, code, BarWidth, value); break;
        case kPropCodeBarAdjust: ApplyLongChange(records, code, BarAdjust, value); break;
        case kPropCodeStandardSize: ApplyLongChange(records, code, StandardSize, value); break;
        case kPropCodeBarSizeCount: {
            // The value is clamped before it is applied, so 12 sets 8 and a negative count sets 0.
            const std::int32_t count = ClampBarSizeCount(PropertyValueAs<std::int32_t>(value, code));
            ApplyLongChange(records, code, BarSizeCount, count);
            break;
        }
        case kPropCodeFieldNumber: ApplyLongChange(records, code, FieldNumber, value); break;
        case kPropCodeData: ApplyDataChange(value, records); break;
        default: ApplySymbolChange(code, value, records); break;
        }
    }
}

void FvBarcode::ApplyDataChange(const PropertyValue& value, CChangeDataList* records) {
    // Data is copied into a buffer for ApplyBufferChange and the result is copied back, so Data
    // changes only through that one call.
    CByteBuffer current(Data);
    ApplyBufferChange(records, kPropCodeData, current, value);
    Data.assign(current.View());
}

void FvBarcode::AssignDefaultName(FvFedObject& form) { MakeUniqueName(form, "Barcode"); }

std::unique_ptr<FvObject> FvBarcode::Clone() const { return CloneSymbol(*this); }

bool FvBarcode::HasProperty(std::uint16_t code) const {
    // Besides the base's codes and the bar sizes, the list names width, height, type, check digit,
    // adjust type, the easy widths, standard size, URL option and data, plus 35 and 1001.
    if (FvSymbolObject::HasProperty(code)) return true;
    if (code >= kPropCodeBarSizeFirst && code <= kPropCodeBarSizeLast) return true;
    switch (code) {
    case 13:
    case 14:
    case 28:
    case 29:
    case 35:
    case 92:
    case 105:
    case 106:
    case 107:
    case 201:
    case 1001:
    case 3050: return true;
    default: return false;
    }
}

bool FvBarcode::GetPropertyPtr(std::uint16_t code, const void*& value, int& type) const {
    type = kPropLong;
    if (code >= kPropCodeBarSizeFirst && code <= kPropCodeBarSizeLast) {
        value = &BarSize[code - kPropCodeBarSizeFirst];
        return true;
    }
    switch (code) {
    case kPropCodeBarcodeColor: value = &BarcodeColor; return true;
    case kPropCodeBarcodeType: value = &BarcodeType; return true;
    case kPropCodeCheckDigit: value = &CheckDigit; return true;
    case kPropCodeAdjustType: value = &AdjustType; return true;
    case kPropCodeSupposeLength: value = &SupposeLength; return true;
    case kPropCodeBarWidth: value = &BarWidth; return true;
    case kPropCodeBarAdjust: value = &BarAdjust; return true;
    case kPropCodeStandardSize: value = &StandardSize; return true;
    case kPropCodeBarSizeCount: value = &BarSizeCount; return true;
    default: return FvSymbolObject::GetPropertyPtr(code, value, type);
    }
}

int FvBarcode::PrepareForLegacyFormat(int mode) {
    if (mode != kSaveModeLegacy) return kLegacyKeep;
    switch (BarcodeType) {
    case kBarcodeCode128:
    case kBarcodeUpcE:
    case kBarcodeUpcA:
    case kBarcodeEan128:
    case kBarcodeCode39FullAscii: return kLegacyRemove;
    default: return kLegacyKeep;
    }
}

void FvBarcode::CopyFrom(const FvBarcode& source) {
    FieldFlag = source.FieldFlag;
    Width = source.Width;
    Height = source.Height;
    BarcodeType = source.BarcodeType;
    BarcodeColor = source.BarcodeColor;
    CheckDigit = source.CheckDigit;
    Direction = source.Direction;
    AdjustType = source.AdjustType;
    BarWidth = source.BarWidth;
    BarAdjust = source.BarAdjust;
    SupposeLength = source.SupposeLength;
    BarSizeCount = source.BarSizeCount;
    BarSize = source.BarSize;
    FieldNumber = source.FieldNumber;
    StandardSize = source.StandardSize;
    Data = source.Data;
    URL = source.URL;
    FvObject::CopyFrom(source);
}

void FvBarcode::GetEncodeParams(BarcodeEncodeBlock& block, std::int32_t dpi_x, std::int32_t dpi_y) {
    // The standard height is written into the object's own Height, not only into the block, so it
    // stays after the call and is saved with the object.
    if (BarcodeType == kBarcodeCustomer && StandardSize != 0) Height = kStandardCustomerHeight;
    block = BarcodeEncodeBlock{};
    block.x = StartX;
    block.y = StartY;
    block.width = Width;
    block.height = Height;
    block.direction = Direction;
    block.dpiX = dpi_x;
    block.dpiY = dpi_y;
    block.encoderType = BarcodeType;
    block.checkDigit = CheckDigit;
    block.adjustMode = AdjustType;
    // The width list gets BarAdjust ahead of BarWidth (the first and second easy-width values),
    // together with the detail table and its count.
    block.widths = MakeBarcodeWidthList(AdjustType, BarAdjust, BarWidth, BarSizeCount, BarSize);
}

// The data carries its own length, so the encoders never read past the
// bytes they were given, whichever data the caller passes.
int FvBarcode::GetText(std::string& text, std::string_view data) {
    BarcodeEncodeBlock block;
    GetEncodeParams(block, kTextDpi, kTextDpi);
    block.data.assign(data);
    const BarcodeResult result = DrawBarcode1D(block);
    text = std::move(block.text);
    return result.ok() ? 0 : BarcodeResultCode(result);
}

}  // namespace fv
