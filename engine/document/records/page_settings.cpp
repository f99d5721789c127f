/*
 * Loads, stores and copies the printer-settings record. ShortSettings lists the eleven 16-bit
 * members in record order, so storing, loading and copying share one order. Loading uses Owner,
 * the already-read file header, to choose UTF-16 strings and the extra field of a version-3
 * record. Without Owner, strings are code page 932 and a version-3 record reads neither field.
 * Surplus bytes are then skipped using the size field plus the string correction.
 */
#include "engine/document/records/page_settings.h"

#include "engine/base/app_exception.h"
#include "engine/base/engine_strings.h"
#include "engine/document/records/doc_file_header.h"
#include "engine/document/records/document_string.h"
#include "engine/document/records/record_magic.h"

namespace fv {
namespace {

// The eleven 2-byte settings in the order of the record.
template <class Settings>
auto ShortSettings(Settings& s) {
    // A template so the same list yields const pointers for a copy source and writable ones for
    // the target.
    return std::array{&s.PaperLength, &s.PaperWidth,  &s.PrintScale,  &s.Copies,   &s.PrintQuality, &s.Color,
                      &s.Duplex,      &s.XResolution, &s.YResolution, &s.TTOption, &s.Collate};
}

}  // namespace

std::uint32_t CPageSettings::GetSize() const {
    // 98 is the fixed part of the formula; the three string lengths are code page bytes.
    return 98 + DocumentStringLength(PrinterName) + DocumentStringLength(DeviceName) + DocumentStringLength(PaperName);
}

void CPageSettings::Serialize(CArchive& ar) {
    if (ar.is_storing()) {
        ar.write_u32(kMagicPageSettings);
        ar.write_u32(Version);
        // Size is written as held, not recomputed, so callers must set it before storing.
        ar.write_u32(Size);
        WriteDocumentString(ar, PrinterName);
        WriteDocumentString(ar, DeviceName);
        ar.write_u32(Orientation);
        ar.write_u32(PaperSize);
        for (const std::int16_t* value : ShortSettings(*this)) ar.write_i16(*value);
        WriteDocumentString(ar, PaperName);
        if (Version >= 2) ar.write_i16(DefaultSource);
        if (Version >= 4) {
            ar.write_u32(ChangeFlag);
            ar.write_u32(DirectPrint);
        }
        return;
    }
    if (ar.read_u32() != kMagicPageSettings) ThrowAppException(kMsgDocumentFormat);
    Version = ar.read_u32();
    Size = ar.read_u32();
    // Without an owner, strings are read as code page 932.
    const bool utf16 = Owner && Owner->IsUtf16();
    SizeCorrection correction;
    PrinterName = ReadDocumentString(ar, utf16, correction);
    DeviceName = ReadDocumentString(ar, utf16, correction);
    Orientation = ar.read_u32();
    PaperSize = ar.read_u32();
    for (std::int16_t* value : ShortSettings(*this)) *value = ar.read_i16();
    PaperName = ReadDocumentString(ar, utf16, correction);
    // Records older than version 2 leave DefaultSource at 0.
    DefaultSource = Version >= 2 ? ar.read_i16() : 0;
    // For a version-3 record the header version decides the field. Any header version other than 2
    // or 3 reads neither field, leaving both as held.
    if (Version == 3) {
        const std::uint32_t header_version = Owner ? Owner->Version : 0;
        if (header_version == 3) DirectPrint = ar.read_u32();
        if (header_version == 2) ChangeFlag = ar.read_u32();
    } else if (Version >= 4) {
        ChangeFlag = ar.read_u32();
        DirectPrint = ar.read_u32();
    }
    // Adding the correction lets a UTF-16 document's size field be compared with the code-page
    // formula.
    SkipRecordSurplus(ar, std::int64_t{Size} + correction.bytes, GetSize());
}

void CPageSettings::CopyFrom(const CPageSettings& source) {
    Version = source.Version;
    Size = source.Size;
    PrinterName = source.PrinterName;
    DeviceName = source.DeviceName;
    Orientation = source.Orientation;
    PaperSize = source.PaperSize;
    // Copied through the two pointer arrays, which list the members in the same order.
    const auto from = ShortSettings(source);
    const auto to = ShortSettings(*this);
    for (std::size_t i = 0; i < to.size(); ++i) *to[i] = *from[i];
    PaperName = source.PaperName;
    // FieldMask is copied even though it is never stored.
    FieldMask = source.FieldMask;
    ChangeFlag = source.ChangeFlag;
    DefaultSource = source.DefaultSource;
    DirectPrint = source.DirectPrint;
    FurtherNames = source.FurtherNames;
}

std::unique_ptr<CPageSettings> CPageSettings::Clone() const {
    // The fresh copy's Owner stays null, since CopyFrom does not copy it.
    auto copy = std::make_unique<CPageSettings>();
    copy->CopyFrom(*this);
    return copy;
}

}  // namespace fv
