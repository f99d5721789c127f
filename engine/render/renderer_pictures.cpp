// Pictures, picture fields and OLE objects: the box in device pixels, the
// picture drawer, the field's fitting and natural size, and the frame.
//
// OLE objects cannot run on this platform: an object is always drawn from
// its stored picture, with or without its client item.

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/app_exception.h"
#include "engine/base/engine_math.h"
#include "engine/base/engine_strings.h"
#include "engine/model/core/coord_math.h"
#include "engine/model/core/resize_rect.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_form_info.h"
#include "engine/model/objects/fv_box.h"
#include "engine/model/objects/fv_graphic.h"
#include "engine/model/objects/fv_image.h"
#include "engine/model/objects/fv_ole.h"
#include "engine/render/form_renderer.h"

namespace fv {

namespace gdi = platform::gdi;
namespace pic = platform::picture;

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

// The object's rectangle to give back after a drawing that moved it.
struct SavedPlacement {
    FvImage& picture;
    std::int32_t x, y, width, height;
    explicit SavedPlacement(FvImage& p) : picture(p), x(p.StartX), y(p.StartY), width(p.Width), height(p.Height) {}
    void Restore() const {
        picture.StartX = x;
        picture.StartY = y;
        picture.Width = width;
        picture.Height = height;
    }
};

// The corner handle that the fit moves to the box's bottom-right corner,
// the aspect it keeps and which dimension leads, by direction.
struct FitRule {
    Size aspect;
    int handle;
    bool cover;
};

FitRule FitRuleOf(int direction, pic::PictureSize size, const Rect& box) {
    const bool wide = box.Width() > box.Height();
    const Size upright{size.Width, size.Height}, turned{size.Height, size.Width};
    switch (direction) {
    case 2: return wide ? FitRule{turned, 7, true} : FitRule{turned, 5, false};
    case 3: return FitRule{upright, wide ? 7 : 3, true};
    case 4: return wide ? FitRule{turned, 5, false} : FitRule{turned, 3, true};
    default: return FitRule{upright, 5, false};
    }
}

// A rectangle of `w` × `h` laid out from the box's corner of the
// direction: 1 top-left, 2 top-right, 3 bottom-right, 4 bottom-left.
Rect LaidOutFromCorner(const Rect& box, int direction, std::int32_t w, std::int32_t h) {
    switch (direction) {
    case 2: return Rect{box.right - w, box.top, box.right, box.top + h};
    case 3: return Rect{box.right - w, box.bottom - h, box.right, box.bottom};
    case 4: return Rect{box.left, box.bottom - h, box.left + w, box.bottom};
    default: return Rect{box.left, box.top, box.left + w, box.top + h};
    }
}

}  // namespace

Rect CFormRenderer::DeviceBox(const FvObject& object) const {
    Rect rect = object.GetRect(false);
    rect.Normalize();
    return scale_.ToDeviceRect(rect);
}

// Its corner's pixel and as many pixels as its size has: boxes of one size
// on the form are of one size on the device wherever they lie, so that a
// picture painted once in one is drawn again in the others.
Rect CFormRenderer::PictureDeviceBox(const FvObject& object) const {
    Rect rect = object.GetRect(false);
    rect.Normalize();
    const std::int32_t left = scale_.ToDeviceX(rect.left), top = scale_.ToDeviceY(rect.top);
    const std::int32_t width = scale_.ToDeviceX(ClampToLong(std::int64_t{rect.right} - rect.left));
    const std::int32_t height = scale_.ToDeviceY(ClampToLong(std::int64_t{rect.bottom} - rect.top));
    return Rect{left, top, AddCoord(left, width), AddCoord(top, height)};
}

// The page's paper in device pixels as it is drawn, which its pictures'
// bound together grows with; without one in the form, the device's page.
double CFormRenderer::PagePixels() const {
    const FvFormInfo* info = form_ != nullptr ? form_->FormInfo.get() : nullptr;
    if (info != nullptr && info->PaperWidth > 0 && info->PaperLength > 0)
        return std::abs(double(scale_.ToDeviceX(info->PaperWidth)) * scale_.ToDeviceY(info->PaperLength));
    return double(dc_->GetDeviceCaps(gdi::PHYSICALWIDTH)) * dc_->GetDeviceCaps(gdi::PHYSICALHEIGHT);
}

void CFormRenderer::DrawImageObject(FvObject& object) {
    auto* picture = dynamic_cast<FvImage*>(&object);
    if (dc_ == nullptr || picture == nullptr) return;
    images_.PagePictures().SetPagePixels(PagePixels());
    SetBackgroundMode(picture->IsTransparent() ? 1 : 0);
    SetBackgroundColor(picture->BackColor);
    SetTextColor(kWhite);
    Rect box = PictureDeviceBox(*picture);
    if (picture->GetObjectType() == kObjectTypeImageField) {
        DrawPictureField(*picture, box);
    } else if (!picture->FileName.empty()) {
        images_.DrawImage(*picture, *dc_, box);
    }
    if (picture->Frame != 0) {
        DrawObjectFrame(*picture, picture->GetRect(false), picture->LineStyle, picture->LineWidth, picture->LineColor);
    }
}

void CFormRenderer::DrawPictureField(FvImage& field, Rect& box) {
    if (field.FileName.empty() || (design_flag_ != 0 && display_mode_ == kDisplayFieldNames)) {
        if (design_flag_ != 0) DrawImageFieldPlaceholder(field, box);
        return;
    }
    const pic::PictureSize size = images_.GetImageSize(field);
    const SavedPlacement saved(field);
    const bool moved = field.KeepRatio != 0 || field.ImageAdjust == 0;
    if (field.KeepRatio != 0) {
        Rect rect = field.GetRect(false);
        rect.Normalize();
        FitRule rule = FitRuleOf(field.Direction, size, rect);
        Point corner{rect.right, rect.bottom};
        ResizeRectByHandle(rect, corner, rule.aspect, rule.cover, rule.handle);
        field.SetRect(rect);
    } else if (field.ImageAdjust == 0) {
        Rect rect = field.GetRect(false);
        rect.Normalize();
        std::int32_t w = PixelsToFormUnits(size.Width, field.ImageDpi);
        std::int32_t h = PixelsToFormUnits(size.Height, field.ImageDpi);
        // A quarter-turned picture lies across the page.
        if (field.Direction == 2 || field.Direction == 4) std::swap(w, h);
        field.SetRect(LaidOutFromCorner(rect, field.Direction, w, h));
    }
    if (moved) box = PictureDeviceBox(field);
    try {
        images_.DrawImage(field, *dc_, box);
    } catch (...) {
        saved.Restore();
        throw;
    }
    if (moved) saved.Restore();
}

void CFormRenderer::DrawImageFieldPlaceholder(FvObject& field, const Rect& device_box) {
    if (dc_ == nullptr) return;
    // The field icon: a picture frame with a mountain and a sun, drawn for
    // the upright field and turned with it.
    static const pic::Dib icon = [] {
        constexpr int w = 15, h = 14;
        pic::Dib dib = pic::Dib::Filled(w, h, 0xFFFFFFFFu);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                std::uint32_t& p = dib.Pixels[static_cast<std::size_t>(y) * w + x];
                if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
                    p = 0xFF000080u;
                else if (y >= 12 - std::min(x, 12 - x) / 2 && x <= 12)
                    p = 0xFF008000u;
                else if ((x - 10) * (x - 10) + (y - 4) * (y - 4) <= 4)
                    p = 0xFFFFC000u;
            }
        }
        return dib;
    }();
    const int direction = dynamic_cast<const FvImage*>(&field) ? dynamic_cast<const FvImage&>(field).Direction : 1;
    dc_->StretchDIBits(gdi::Rect{device_box.left, device_box.top, device_box.right, device_box.bottom},
                       pic::TurnDib(icon, direction));
}

void CFormRenderer::DrawObjectFrame(const FvObject& object, const Rect& rect, std::int16_t line_style,
                                    std::int32_t line_width, std::uint32_t line_color) {
    SetBackgroundMode(object.IsTransparent() ? 1 : 0);
    SetBackgroundColor(object.BackColor);
    SetTextColor(kWhite);
    SelectPen(line_style, scale_.ToDeviceX(line_width), line_color, 0, 0);
    SelectFillBrush(0, 0);
    FvGraphic attributes;
    attributes.SetTransparent(object.IsTransparent());
    attributes.BackColor = object.BackColor;
    attributes.LineStyle = line_style;
    attributes.LineWidth = line_width;
    attributes.LineColor = line_color;
    attributes.FillPattern = kFillNone;
    Rect r = rect;
    r.Normalize();
    FvBox frame(r, 0, true, attributes);
    DrawBox(frame);
}

void CFormRenderer::DrawOleObject(FvObject& object) {
    auto* ole = dynamic_cast<FvOle*>(&object);
    if (dc_ == nullptr || ole == nullptr) return;
    const Rect box = PictureDeviceBox(*ole);
    images_.PagePictures().SetPagePixels(PagePixels());
    // A client item cannot draw itself here: with or without one, the
    // object's stored picture stands for it (outside the designer).
    if (design_flag_ == 0) {
        if (ole->SnapshotFile.empty()) {
            if (rethrow_errors_) ThrowAppException(kMsgDrawImageObject);
        } else {
            FvImage stored;
            stored.FileName = ole->SnapshotFile;
            images_.DrawImage(stored, *dc_, box, ole);
        }
    }
    if (ole->Frame != 0) DrawObjectFrame(*ole, ole->GetRect(false), ole->LineStyle, ole->LineWidth, ole->LineColor);
}

}  // namespace fv
