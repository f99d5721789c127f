/*
 * Implements the fixed picture: its versioned record, its box derived from Direction, Width and
 * Height, property changes with their follow-up work, the legacy-format filter, and copying.
 * Embed, DocumentFlag, the object type and FileName together decide, through CarriesItsFile and
 * StoresEmbeddedData, whether the picture's bytes are stored. Those bytes live in the work file
 * named by EmbedFile, which is created through the shared TempFileList, and CopyFrom duplicates
 * that file so that each object holds its own.
 */
#include "engine/model/objects/fv_image.h"

#include <utility>

#include "engine/model/core/coord_math.h"
#include "engine/model/core/file_copy.h"
#include "engine/model/core/resize_rect.h"
#include "engine/model/core/temp_file_list.h"
#include "engine/model/form/turn_keeping_anchor.h"
#include "engine/model/objects/image_file_type.h"
#include "engine/model/properties/change_operations.h"
#include "engine/model/serial/record_fields.h"
#include "engine/model/serial/save_mode.h"
#include "platform/archive/file.h"

namespace fv {
namespace {

constexpr std::uint32_t kImageRecordVersion = 22;
// Written instead of 22 when storing in the legacy save mode.
constexpr std::uint32_t kImageLegacyRecordVersion = 11;
constexpr std::int32_t kImageClassNumber = 12;

}  // namespace

FV_IMPLEMENT_SERIAL(FvImage, FvObject, 20)

FvImage::FvImage() : FvImage(kImageClassNumber) {}

// Lets a subclass put its own class number into SeqNo; CarriesItsFile also checks GetObjectType,
// so a subclass that reports another object type never carries its file.
FvImage::FvImage(std::int32_t class_number) { SeqNo = class_number; }

FvImage::~FvImage() = default;

void FvImage::Serialize(CArchive& ar) {
    SerializeBasePart<FvObject>(*this, ar);
    const bool legacy_store = ar.is_storing() && IsLegacySave();
    const std::uint32_t version = SerializeRecordVersion(
        ar, legacy_store ? kImageLegacyRecordVersion : kImageRecordVersion, kLegacyRecordVersion);
    // Always written, but read only from a version above the legacy one: a loaded version 11 has
    // DocumentFlag, while version 10 keeps the member as it was.
    if (ar.is_storing() || version > kLegacyRecordVersion) SerializeField(ar, DocumentFlag);
    SerializeFields(ar, Width, Height, Extra66, Extra67, FileName, Extra68, Frame, LineStyle, LineWidth, LineColor);

    // A fixed picture asked to carry its file is stored as embedded; one
    // whose file was never found has nothing to carry.
    std::int32_t embed = CarriesItsFile() ? 1 : Embed;
    SerializeField(ar, embed);
    if (ar.is_loading()) Embed = embed;
    SerializeFields(ar, BitmapWidth, BitmapHeight, KeepRatio, BitmapType);
    SerializeEmbeddedData(ar);
    // The legacy record ends here; Direction, ImageAdjust and ImageDpi are not written.
    if (legacy_store) return;

    // A loaded record of version 20 or lower has no Direction, so the object keeps its current
    // one, which is upright on a new object.
    if (ar.is_storing() || version > 20) SerializeField(ar, Direction);
    if (ar.is_storing() || version >= 22) SerializeFields(ar, ImageAdjust, ImageDpi);
}

void FvImage::SerializeTagged(CArchive& ar) { SerializeTaggedAs<FvImage>(*this, ar); }

bool FvImage::CarriesItsFile() const {
    return DocumentFlag != 0 && GetObjectType() == kObjectTypeImage && !FileName.empty();
}

bool FvImage::StoresEmbeddedData() const { return Embed != 0 || CarriesItsFile(); }

void FvImage::SerializeEmbeddedData(CArchive& ar) {
    if (ar.is_storing()) {
        if (StoresEmbeddedData()) StoreEmbeddedData(ar);
        return;
    }
    // Embed was just set from the record, so this tests the loaded flag; an unembedded record also
    // clears DataSize and EmbedFile, so no work file from before the load stays named.
    if (Embed != 0) {
        LoadEmbeddedData(ar);
    } else {
        DataSize = 0;
        EmbedFile.clear();
    }
}

Rect FvImage::GetRect(bool with_pen) const {
    const Rect rect = GetDirectedRect(Direction, Width, Height);
    // The pen half reaches out on every side: LineWidth 15000 gives (15000 + 3) / 2 = 7501.
    // Without the pen, or when unframed, the directed box is returned as it is.
    return with_pen && Frame != 0 ? InflatedRect(rect, (std::int64_t{LineWidth} + 3) / 2) : rect;
}

void FvImage::SetRect(const Rect& rect) { SetDirectedRect(Width, Height, Direction, rect); }

void FvImage::ApplyChanges(const CPropertyMap& changes, CChangeDataList* records) {
    FvObject::ApplyChanges(changes, records);
    // Both flags gather over the whole change set, so the follow-up below runs once, after every
    // code has been applied.
    bool embed_changed = false;
    bool file_changed = false;
    for (const auto& [code, value] : changes) {
        switch (code) {
        case kPropCodeLineWidth: ApplyLongChange(records, code, LineWidth, value); break;
        case kPropCodeLineStyle: ApplyShortChange(records, code, LineStyle, value); break;
        case kPropCodeLineColor: ApplyLongChange(records, code, LineColor, value); break;
        case kPropCodeFrame: ApplyLongChange(records, code, Frame, value); break;
        case kPropCodeWidth: ApplyLongChange(records, code, Width, value); break;
        case kPropCodeHeight: ApplyLongChange(records, code, Height, value); break;
        case kPropCodeDirection: ApplyLongChange(records, code, Direction, value); break;
        case kPropCodeBitmapType: ApplyLongChange(records, code, BitmapType, value); break;
        case kPropCodeBitmapHeight: ApplyLongChange(records, code, BitmapHeight, value); break;
        case kPropCodeBitmapWidth: ApplyLongChange(records, code, BitmapWidth, value); break;
        case kPropCodeDataSize: ApplyLongChange(records, code, DataSize, value); break;
        case kPropCodeExtra66: ApplyLongChange(records, code, Extra66, value); break;
        case kPropCodeExtra67: ApplyLongChange(records, code, Extra67, value); break;
        case kPropCodeExtra68: ApplyLongChange(records, code, Extra68, value); break;
        case kPropCodeImageAdjust: ApplyLongChange(records, code, ImageAdjust, value); break;
        case kPropCodeImageDpi: ApplyLongChange(records, code, ImageDpi, value); break;
        case kPropCodeEmbedFile: ApplyStringChange(records, code, EmbedFile, value); break;
        case kPropCodeEmbed: {
            const std::int32_t before = Embed;
            ApplyLongChange(records, code, Embed, value);
            embed_changed = Embed != before;
            break;
        }
        case kPropCodeKeepRatio:
            ApplyLongChange(records, code, KeepRatio, value);
            // The refit uses BitmapWidth and BitmapHeight as they stand at this point of the loop.
            if (KeepRatio != 0 && GetObjectType() == kObjectTypeImage) RefitToPicture(records);
            break;
        case kPropCodeFileName: {
            const std::string before = FileName;
            ApplyStringChange(records, code, FileName, value);
            file_changed = file_changed || FileName != before;
            break;
        }
        case kPropCodeTurnKeepingAnchor: ApplyTurnKeepingAnchor(*this, Direction, Width, Height, value, records); break;
        default: break;
        }
    }
    // The work file no longer holds what the picture shows.
    if ((embed_changed && Embed == 0) || (file_changed && Embed != 0 && !embed_changed))
        ApplyStringChange(records, kPropCodeEmbedFile, EmbedFile, std::string());
    if (file_changed) {
        // A new file has no known type yet, and the decoded copy of the old picture is dropped so
        // that the renderer decodes the new one.
        ApplyLongChange(records, kPropCodeBitmapType, BitmapType, std::int32_t{kImageNoPath});
        FreeDecodedPicture();
    }
}

void FvImage::RefitToPicture(CChangeDataList* records) {
    Rect rect = GetRect(false);
    Point corner{rect.right, rect.bottom};
    const bool turned = Direction == kDirectionQuarter || Direction == kDirectionThreeQuarter;
    const auto bitmap_width = static_cast<std::int32_t>(BitmapWidth);
    const auto bitmap_height = static_cast<std::int32_t>(BitmapHeight);
    // The box is measured turned, so at a quarter or three-quarter turn the picture's sides change
    // places: a 400 × 300 picture gives an aspect of 300 × 400.
    Size aspect = turned ? Size{bitmap_height, bitmap_width} : Size{bitmap_width, bitmap_height};
    int handle = 5;  // bottom-right
    ResizeRectByHandle(rect, corner, aspect, true, handle);
    // Differences are taken in 64 bits and clamped, so a box spanning more than the 32-bit range
    // still gives a valid length.
    std::int32_t width = ClampToLong(std::int64_t{rect.right} - rect.left);
    std::int32_t height = ClampToLong(std::int64_t{rect.bottom} - rect.top);
    // Width and Height are kept before turning, so a turned result is swapped back.
    if (turned) std::swap(width, height);
    ApplyLongChange(records, kPropCodeWidth, Width, width);
    ApplyLongChange(records, kPropCodeHeight, Height, height);
}

void FvImage::AssignDefaultName(FvFedObject& form) { MakeUniqueName(form, "Picture"); }

std::unique_ptr<FvObject> FvImage::Clone() const {
    auto copy = std::make_unique<FvImage>();
    copy->CopyFrom(*this);
    return copy;
}

bool FvImage::HasProperty(std::uint16_t code) const {
    // Only these codes are offered: 2-6, the pen and Frame (9-12), the size (13, 14), Direction
    // 31, KeepRatio 61, 66, 67, the adjustment pair 215 and 216, and Visible.
    switch (code) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 31:
    case 61:
    case 66:
    case 67:
    case 215:
    case 216:
    case kPropCodeVisible: return true;
    default: return false;
    }
}

bool FvImage::GetPropertyPtr(std::uint16_t code, const void*& value, int& type) const {
    // Preset to long so that each long case sets only the pointer; LineStyle and FileName override
    // it.
    type = kPropLong;
    switch (code) {
    case kPropCodeLineWidth: value = &LineWidth; return true;
    case kPropCodeLineColor: value = &LineColor; return true;
    case kPropCodeFrame: value = &Frame; return true;
    case kPropCodeWidth: value = &Width; return true;
    case kPropCodeHeight: value = &Height; return true;
    case kPropCodeDirection: value = &Direction; return true;
    case kPropCodeEmbed: value = &Embed; return true;
    case kPropCodeKeepRatio: value = &KeepRatio; return true;
    case kPropCodeBitmapType: value = &BitmapType; return true;
    case kPropCodeBitmapHeight: value = &BitmapHeight; return true;
    case kPropCodeBitmapWidth: value = &BitmapWidth; return true;
    case kPropCodeExtra66: value = &Extra66; return true;
    case kPropCodeExtra67: value = &Extra67; return true;
    case kPropCodeExtra68: value = &Extra68; return true;
    case kPropCodeImageAdjust: value = &ImageAdjust; return true;
    case kPropCodeImageDpi: value = &ImageDpi; return true;
    case kPropCodeLineStyle: value = &LineStyle, type = kPropShort; return true;
    case kPropCodeFileName: value = &FileName, type = kPropString; return true;
    default: return FvObject::GetPropertyPtr(code, value, type);
    }
}

int FvImage::PrepareForLegacyFormat(int mode) {
    // Any other save mode keeps the picture as it is.
    if (mode != kSaveModeLegacy) return kLegacyKeep;
    switch (BitmapType) {
    case kImageJpeg:
    case kImageWmf:
    case 7:  // never made by the picture test; older editors may have stored it
    case kImagePng: return kLegacyRemove;
    default: return FileName == "ScanData" ? kLegacyRemove : kLegacyKeep;
    }
}

void FvImage::CopyFrom(const FvImage& source) {
    FvObject::CopyFrom(source);
    Embed = source.Embed;
    KeepRatio = source.KeepRatio;
    Frame = source.Frame;
    LineColor = source.LineColor;
    BitmapType = source.BitmapType;
    BitmapHeight = source.BitmapHeight;
    BitmapWidth = source.BitmapWidth;
    Extra66 = source.Extra66;
    Extra67 = source.Extra67;
    Height = source.Height;
    LineWidth = source.LineWidth;
    Extra68 = source.Extra68;
    Width = source.Width;
    LineStyle = source.LineStyle;
    FileName = source.FileName;
    DataSize = source.DataSize;
    // The list pointer is shared, not owned, so both objects create their work files in the same
    // list.
    TempFileList = source.TempFileList;
    // The copy gets a work file of its own: the two objects may be closed
    // or changed independently.
    EmbedFile.clear();
    if (!source.EmbedFile.empty()) {
        using platform::archive::FileException;
        std::string copy;
        // With no list, or no new work file, the copy throws; Direction, ImageAdjust and ImageDpi
        // have then not yet been copied.
        if (TempFileList == nullptr || !TempFileList->CreateTempFile(copy))
            throw FileException(FileException::Cause::generic, 0, source.EmbedFile,
                                "no work file for the copy of an embedded picture");
        CopyFileContents(copy, source.EmbedFile);
        EmbedFile = copy;
    }
    Direction = source.Direction;
    ImageAdjust = source.ImageAdjust;
    ImageDpi = source.ImageDpi;
}

}  // namespace fv
