/*
 * Describes every FvPdfParam field once, with its documented offset in the current and legacy
 * layouts and its native offset in each struct. That table drives the conversion of records
 * between the two layouts, field by field. The file also gives defaults for a new record, a
 * validity check used before encoding, and a range table for numbered properties. Fields that
 * exist only in the current layout have -1 as legacy offset, and both conversions skip them.
 */
#include "engine/barcode/pdf417/pdf417_param.h"

#include <array>
#include <cstring>

namespace fv {
namespace {

constexpr PdfFieldKind kI32 = PdfFieldKind::kInt32;
constexpr PdfFieldKind kI16 = PdfFieldKind::kInt16;
constexpr PdfFieldKind kPtr = PdfFieldKind::kAddress;

// A field in both layouts, and one only in the current layout.
#define PDF_FIELD(name, kind, offset, legacy) \
    PdfParamField { #name, kind, offset, legacy, offsetof(FvPdfParam, name), offsetof(FvPdfParamLegacy, name) }
// A current-only field gets legacy offset -1 and native legacy offset 0, which the conversions
// here never read.
#define PDF_CURRENT_FIELD(name, kind, offset) \
    PdfParamField { #name, kind, offset, -1, offsetof(FvPdfParam, name), 0 }

// Documented offsets step by 4 for 32-bit and address fields and by 2 for 16-bit ones; legacy
// offsets of fields after the current-only ones are smaller, FixedModule being at 80 and 72.
constexpr std::array kFields = {
    PDF_FIELD(Size, kI32, 0, 0),
    PDF_FIELD(Dc, kPtr, 4, 4),
    PDF_FIELD(DpiX, kI32, 8, 8),
    PDF_FIELD(DpiY, kI32, 12, 12),
    PDF_FIELD(Color, kI32, 16, 16),
    PDF_FIELD(Scale, kI32, 20, 20),
    PDF_FIELD(Left, kI32, 24, 24),
    PDF_FIELD(Top, kI32, 28, 28),
    PDF_FIELD(Width, kI32, 32, 32),
    PDF_FIELD(Height, kI32, 36, 36),
    PDF_FIELD(SymbolWidth, kI32, 40, 40),
    PDF_FIELD(SymbolHeight, kI32, 44, 44),
    PDF_FIELD(Data, kPtr, 48, 48),
    PDF_FIELD(DataLength, kI32, 52, 52),
    PDF_FIELD(DummyPattern, kI32, 56, 56),
    PDF_FIELD(DummyKind, kI32, 60, 60),
    PDF_FIELD(DummyLength, kI32, 64, 64),
    PDF_FIELD(DummyBuffer, kPtr, 68, 68),
    PDF_CURRENT_FIELD(DummyText, kPtr, 72),
    PDF_CURRENT_FIELD(DummyCalcSize, kI32, 76),
    PDF_FIELD(FixedModule, kI32, 80, 72),
    PDF_FIELD(ModuleRows, kI32, 84, 76),
    PDF_FIELD(ModuleColumns, kI32, 88, 80),
    PDF_FIELD(ModuleAspect, kI32, 92, 84),
    PDF_FIELD(AdjustType, kI32, 96, 88),
    PDF_FIELD(ElementMode, kI32, 100, 92),
    PDF_FIELD(ElementWidth, kI32, 104, 96),
    PDF_FIELD(ElementHeight, kI32, 108, 100),
    PDF_FIELD(AspectWidth, kI32, 112, 104),
    PDF_FIELD(AspectHeight, kI32, 116, 108),
    PDF_FIELD(CorrectWidth, kI32, 120, 112),
    PDF_FIELD(CorrectHeight, kI32, 124, 116),
    PDF_FIELD(EccSelect, kI32, 128, 120),
    PDF_FIELD(EccLevel, kI32, 132, 124),
    PDF_FIELD(EccPercent, kI32, 136, 128),
    PDF_FIELD(Flip, kI32, 140, 132),
    PDF_FIELD(Rotation, kI32, 144, 136),
    PDF_FIELD(Invert, kI32, 148, 140),
    PDF_FIELD(Truncate, kI32, 152, 144),
    PDF_FIELD(Macro, kI32, 156, 148),
    PDF_FIELD(AutoRows, kI32, 160, 152),
    PDF_FIELD(AutoColumns, kI32, 164, 156),
    PDF_CURRENT_FIELD(BlockCount, kI32, 168),
    PDF_CURRENT_FIELD(TimestampValue, kI32, 172),
    PDF_CURRENT_FIELD(Timestamp, kI32, 176),
    PDF_CURRENT_FIELD(SenderID, kPtr, 180),
    PDF_CURRENT_FIELD(AddressID, kPtr, 184),
    PDF_CURRENT_FIELD(FileSize, kI32, 188),
    PDF_CURRENT_FIELD(Checksum, kI32, 192),
    PDF_CURRENT_FIELD(FileID, kPtr, 196),
    PDF_CURRENT_FIELD(FileName, kPtr, 200),
    PDF_CURRENT_FIELD(ChildCount, kI32, 204),
    PDF_CURRENT_FIELD(Children, kPtr, 208),
    PDF_CURRENT_FIELD(MacroPattern, kPtr, 212),
    PDF_CURRENT_FIELD(MacroModules, kI32, 216),
    PDF_CURRENT_FIELD(MacroRows, kI32, 220),
    PDF_CURRENT_FIELD(MacroRowChars, kI32, 224),
    PDF_CURRENT_FIELD(DivideAuto, kI32, 228),
    PDF_FIELD(InfoRows, kI16, 232, 192),
    PDF_FIELD(InfoColumns, kI16, 234, 194),
    PDF_FIELD(InfoPixelWidth, kI16, 236, 196),
    PDF_FIELD(InfoPixelHeight, kI16, 238, 198),
    PDF_FIELD(InfoKind, kI32, 240, 200),
    PDF_FIELD(InfoEccLevel, kI16, 244, 204),
    PDF_FIELD(InfoPadCodewords, kI16, 246, 206),
    PDF_FIELD(InfoMacroCodewords, kI16, 248, 208),
    PDF_FIELD(InfoDataCodewords, kI16, 250, 210),
    PDF_FIELD(InfoEccCodewords, kI16, 252, 212),
    PDF_FIELD(Reserved254, kI16, 254, 214),
    PDF_FIELD(InfoPatternSize, kI32, 256, 216),
    PDF_FIELD(RatioWidth, kI32, 260, 220),
    PDF_FIELD(RatioHeight, kI32, 264, 224),
};

#undef PDF_FIELD
#undef PDF_CURRENT_FIELD

// Bytes copied per field: the native width, so an address takes the platform pointer size, not the
// documented 4.
std::size_t NativeSize(PdfFieldKind kind) {
    switch (kind) {
    case PdfFieldKind::kInt16: return sizeof(std::uint16_t);
    case PdfFieldKind::kAddress: return sizeof(void*);
    default: return sizeof(std::int32_t);
    }
}

bool InRange(std::int32_t value, std::int32_t low, std::int32_t high) { return value >= low && value <= high; }

}  // namespace

std::span<const PdfParamField> PdfParamFields() { return kFields; }

// Width in the documented layouts: 2 for 16-bit fields, 4 for the rest, addresses included.
std::int32_t DocumentedFieldSize(PdfFieldKind kind) { return kind == PdfFieldKind::kInt16 ? 2 : 4; }

void LegacyToCurrent(const FvPdfParamLegacy& legacy, FvPdfParam& current) {
    // Starting from a value-initialized record, fields the legacy layout lacks keep that value;
    // Size is copied, so it holds the legacy record's value.
    current = FvPdfParam{};
    const auto* from = reinterpret_cast<const unsigned char*>(&legacy);
    auto* to = reinterpret_cast<unsigned char*>(&current);
    for (const PdfParamField& field : kFields) {
        if (field.legacyOffset < 0) continue;
        std::memcpy(to + field.native, from + field.nativeLegacy, NativeSize(field.kind));
    }
    // The legacy layout has neither field; these values match SetPdfParamDefaults.
    current.DummyText = nullptr;
    current.DummyCalcSize = 1;
}

void CurrentToLegacy(const FvPdfParam& current, FvPdfParamLegacy& legacy) {
    // legacy is not cleared first: only its own fields are written, its other bytes keep their
    // contents, and current-only fields are dropped.
    const auto* from = reinterpret_cast<const unsigned char*>(&current);
    auto* to = reinterpret_cast<unsigned char*>(&legacy);
    for (const PdfParamField& field : kFields) {
        if (field.legacyOffset < 0) continue;
        std::memcpy(to + field.nativeLegacy, from + field.native, NativeSize(field.kind));
    }
}

// Fields not named here, such as Width, Height, SymbolWidth, SymbolHeight, TimestampValue and the
// Info results, keep whatever they held.
void SetPdfParamDefaults(FvPdfParam& p) {
    // Size is the native struct size, which marks a current-layout record.
    p.Size = static_cast<std::int32_t>(sizeof(FvPdfParam));
    p.Dc = nullptr;
    p.DpiX = 300;
    p.DpiY = 300;
    p.Color = 0;
    p.Scale = 100;
    p.Left = 0;
    p.Top = 0;
    p.Data = nullptr;
    p.DataLength = 0;
    p.DummyPattern = 1;
    p.DummyKind = 1;
    p.DummyLength = 300;
    p.DummyBuffer = nullptr;
    p.DummyText = nullptr;
    p.DummyCalcSize = 1;
    p.FixedModule = 1;
    p.ModuleRows = 58;
    p.ModuleColumns = 16;
    p.ModuleAspect = 0;
    p.AdjustType = 1;
    p.ElementMode = 2;
    p.ElementWidth = 5;
    p.ElementHeight = 10;
    p.AspectWidth = 2;
    p.AspectHeight = 1;
    p.CorrectWidth = 0;
    p.CorrectHeight = 0;
    p.EccSelect = 1;
    p.EccLevel = 3;
    p.EccPercent = 10;
    p.Flip = 0;
    p.Rotation = 0;
    p.Invert = 0;
    p.Truncate = 0;
    p.Macro = 0;
    p.AutoRows = 1;
    p.AutoColumns = 1;
    p.BlockCount = 0;
    p.Timestamp = 0;
    p.SenderID = nullptr;
    p.AddressID = nullptr;
    p.FileSize = 0;
    p.Checksum = 0;
    p.FileID = nullptr;
    p.FileName = nullptr;
    p.ChildCount = 0;
    p.Children = nullptr;
    p.MacroPattern = nullptr;
    p.MacroModules = 0;
    p.MacroRows = 0;
    p.MacroRowChars = 0;
    // Automatic division is on by default, so a macro set splits the first record's data by each
    // record's DummyLength.
    p.DivideAuto = 1;
    p.RatioWidth = 1;
    p.RatioHeight = 2;
}

int CheckPdfParam(const FvPdfParam& p, bool laterSegment) {
    if (p.Scale < 1) return -1;
    // A later segment may carry no data; the first record needs at least one byte.
    if (laterSegment ? p.DataLength < 0 : p.DataLength < 1) return -1;
    // Data the record names must be there to be read.
    if (p.DataLength > 0 && p.Data == nullptr) return -1;
    // ElementWidth, ElementHeight, Flip and Invert are not checked here.
    if (!InRange(p.ModuleRows, 3, 90) || !InRange(p.ModuleColumns, 1, 30)) return -1;
    if (!InRange(p.RatioWidth, 1, 25) || !InRange(p.RatioHeight, 1, 25)) return -1;
    if (p.ElementMode != 1 && p.ElementMode != 2) return -1;
    if (p.CorrectWidth < 0 || p.CorrectHeight < 0) return -1;
    // EccSelect 2 needs EccLevel 0 to 8; EccSelect 1 accepts any level; any other selection fails.
    if (p.EccSelect == 2 ? !InRange(p.EccLevel, 0, 8) : p.EccSelect != 1) return -1;
    // Only the four rotations that the painter turns into axes are accepted.
    if (p.Rotation != 0 && p.Rotation != 256 && p.Rotation != 512 && p.Rotation != 768) return -1;
    return 0;
}

// 1 when the code is listed and the value lies in its inclusive range, otherwise 0, also for an
// unlisted code: 3007 accepts 3 to 90, so value 2 gives 0.
int CheckPdfPropertyValue(int code, int value) {
    struct Limit {
        int code, low, high;
    };
    static constexpr Limit kLimits[] = {
        {3000, 1, 2},  {3001, 0, 8},  {3002, 0, 400}, {3003, 0, 3},   {3006, 1, 30},  {3007, 3, 90},   {3012, 1, 99},
        {3013, 1, 10}, {3014, 1, 99}, {3015, 1, 10},  {3016, 0, 99},  {3017, 0, 99},  {3018, 1, 2710}, {3020, 0, 1},
        {3034, 1, 25}, {3035, 1, 25}, {3038, 0, 50},  {3039, 0, 200}, {3042, 0, 200}, {3043, 0, 200},  {3049, 0, 1},
    };
    for (const Limit& limit : kLimits) {
        if (limit.code == code) return InRange(value, limit.low, limit.high) ? 1 : 0;
    }
    return 0;
}

}  // namespace fv
