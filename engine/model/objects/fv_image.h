#pragma once
// FvImage: a fixed picture of a form. A picture file is drawn into a box of
// Width × Height (before turning), optionally turned by quarter turns,
// kept at its aspect ratio, framed, and optionally embedded: then the
// picture's bytes travel inside the form or document file and live, while
// the form is open, in a temporary file of the control's CTempFileList
// (EmbedFile).
//
// Record: the FvObject part (a nested chunk when tagged), a version (22, or
// 11 in the legacy save mode; absent below object schema 10, then 10),
// DocumentFlag (from version 11 on), Width, Height, Extra66, Extra67,
// FileName, Extra68, Frame, LineStyle (16 bits), LineWidth, LineColor, the
// embed flag, BitmapWidth, BitmapHeight, KeepRatio, BitmapType, then when
// embedded DataSize and that many bytes. The legacy record ends there;
// otherwise Direction (version 21 on), ImageAdjust and ImageDpi (version 22
// on) follow.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/model/form/fv_object.h"

namespace platform::picture {
struct Dib;
}

namespace fv {

class FvImage : public FvObject {
    FV_DECLARE_SERIAL(FvImage)
public:
    // The property codes of pictures (class-scoped: other objects give some
    // of these numbers other names).
    enum PropertyCode : std::uint16_t {
        kPropCodeLineWidth = 9,
        kPropCodeLineStyle = 10,
        kPropCodeLineColor = 11,
        kPropCodeFrame = 12,
        kPropCodeWidth = 13,
        kPropCodeHeight = 14,
        kPropCodeDirection = 31,
        kPropCodeEmbed = 60,
        kPropCodeKeepRatio = 61,
        kPropCodeBitmapType = 62,
        kPropCodeBitmapHeight = 63,
        kPropCodeBitmapWidth = 64,
        kPropCodeDataSize = 65,
        kPropCodeExtra66 = 66,
        kPropCodeExtra67 = 67,
        kPropCodeExtra68 = 68,
        kPropCodeFileName = 69,
        kPropCodeEmbedFile = 70,
        kPropCodeTurnKeepingAnchor = 93,  // a new Direction; the rectangle keeps its top-left corner
        kPropCodeImageAdjust = 215,
        kPropCodeImageDpi = 216,
    };

    // The renderer's decoded copy of a TIFF, JPEG or PNG picture, kept so
    // that later drawings do not decode again: reduced to the size it was
    // drawn at and turned by the direction it was drawn in. Other objects
    // of a page naming the same file share it; it is never changed.
    struct DecodedPicture {
        std::shared_ptr<const platform::picture::Dib> Bitmap;
        std::int32_t Direction = 0;
    };

    FvImage();
    ~FvImage() override;

    void Serialize(CArchive& ar) override;
    void SerializeTagged(CArchive& ar) override;
    std::uint32_t GetClassTag() const override { return kTagFvImage; }
    // The directed box; with the pen and Frame inflated by (LineWidth + 3) / 2.
    Rect GetRect(bool with_pen) const override;
    Rect GetUpdateRect(bool with_pen) const override { return GetRect(with_pen); }
    void SetRect(const Rect& rect) override;
    int GetObjectType() const override { return kObjectTypeImage; }
    void ApplyChanges(const CPropertyMap& changes, CChangeDataList* records) override;
    void AssignDefaultName(FvFedObject& form) override;
    int GetEditFlags() const override { return 56; }
    std::uint32_t GetForeColor() const override { return LineColor; }
    std::unique_ptr<FvObject> Clone() const override;
    bool HasProperty(std::uint16_t code) const override;
    bool GetPropertyPtr(std::uint16_t code, const void*& value, int& type) const override;
    // Fixed pictures carry their file's bytes into the next store.
    void SetEmbedData(bool embed) override { DocumentFlag = embed ? 1 : 0; }
    // Legacy mode: JPEG, WMF and PNG pictures and scanned data cannot be kept.
    int PrepareForLegacyFormat(int mode) override;
    void SetTempFileList(CTempFileList* list) override { TempFileList = list; }

    // Every stored member but DocumentFlag; an embedded picture gets a copy
    // of its temporary file in the list (a failure raises FileException).
    void CopyFrom(const FvImage& source);
    void FreeDecodedPicture() { Decoded = DecodedPicture{}; }
    // Whether the next store carries the picture's bytes.
    bool StoresEmbeddedData() const;
    // A fixed picture asked to carry the bytes of its (named) file.
    bool CarriesItsFile() const;

    std::int32_t Width = 0;    // 13, before turning
    std::int32_t Height = 0;   // 14
    std::int32_t Extra66 = 0;  // stored, copied and reported only
    std::int32_t Extra67 = 0;
    std::string FileName;  // 69, resolved by the renderer against the picture paths
    std::int32_t Extra68 = 0;
    std::int32_t Frame = 0;                      // 12
    std::int16_t LineStyle = 1;                  // 10, codes of the line art
    std::int32_t LineWidth = 15000;              // 9
    std::uint32_t LineColor = 0;                 // 11, 0x00BBGGRR
    std::int32_t Embed = 0;                      // 60: EmbedFile holds the picture's bytes
    std::int32_t BitmapType = -1;                // 62, GetImageFileType's code; -1 not yet known
    std::uint32_t BitmapWidth = 0;               // 64, pixels
    std::uint32_t BitmapHeight = 0;              // 63
    std::int32_t KeepRatio = 0;                  // 61
    std::uint32_t DataSize = 0;                  // 65, embedded bytes
    std::string EmbedFile;                       // 70, the temporary file holding them
    std::int32_t DocumentFlag = 0;               // embed FileName's bytes when stored
    std::int32_t Direction = kDirectionUpright;  // 31
    std::int32_t ImageAdjust = 1;                // 215: fitted to the box; 0 natural size at ImageDpi
    std::int32_t ImageDpi = 600;                 // 216
    DecodedPicture Decoded;
    CTempFileList* TempFileList = nullptr;  // not owned

protected:
    // The class number put into SeqNo by the constructor.
    explicit FvImage(std::int32_t class_number);

private:
    void SerializeEmbeddedData(CArchive& ar);
    void StoreEmbeddedData(CArchive& ar);
    void LoadEmbeddedData(CArchive& ar);
    // KeepRatio on a fixed picture: the box takes the picture's proportions.
    void RefitToPicture(CChangeDataList* records);
};

}  // namespace fv
