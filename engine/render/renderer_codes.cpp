// One-dimensional barcodes, PDF417 and QR symbols: the resolution each is
// built for, the bars scaled to the device, and the placeholders drawn
// while no layer resolution is known.

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/barcode/oned/barcode1d.h"
#include "engine/barcode/qr/qr_painter.h"
#include "engine/model/core/byte_buffer.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_font_desc.h"
#include "engine/model/objects/fv_graphic.h"
#include "engine/model/objects/fv_text.h"
#include "engine/model/symbols/barcode_modules_pdf.h"
#include "engine/model/symbols/barcode_modules_qr.h"
#include "engine/model/symbols/fv_barcode.h"
#include "engine/model/symbols/fv_macro_pdf.h"
#include "engine/model/symbols/fv_pdf417.h"
#include "engine/model/symbols/fv_qr.h"
#include "engine/model/symbols/fv_qr_set.h"
#include "engine/render/dc_symbol_sinks.h"
#include "engine/render/device_points.h"
#include "engine/render/form_renderer.h"

namespace fv {

namespace gdi = platform::gdi;

namespace {

// The resolution the sample bars of a placeholder are encoded at.
constexpr std::int32_t kPlaceholderDpi = 3600;

// Rounds halves away from zero: 2.5 gives 3 and −2.5 gives −3, so the two signs round
// symmetrically.
std::int32_t RoundHalfAway(double v) {
    return static_cast<std::int32_t>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

gdi::Rect ToGdiRect(const Rect& r) { return gdi::Rect{r.left, r.top, r.right, r.bottom}; }

// The bars of a symbol counted and fitted to the requested width.
struct CollectedBars final : BarSink {
    // Bars in the order and coordinates DrawBarcode1D emits them.
    std::vector<Rect> bars;
    void FillBar(const Rect& bar) override { bars.push_back(bar); }
};

// A failed result or a zero count gives no bars, so callers draw nothing rather than part of a
// symbol.
std::vector<Rect> EncodeBars(BarcodeEncodeBlock& block) {
    CollectedBars sink;
    const BarcodeResult result = DrawBarcode1D(block, sink);
    if (!result.ok() || result.count() <= 0) return {};
    return std::move(sink.bars);
}

}  // namespace

// Sets background mode 1 for a transparent object, and a width-1 pen and solid brush in the symbol
// colour, for both real symbols and placeholders.
void CFormRenderer::SelectSymbolColours(const FvObject& object, std::uint32_t color) {
    SetBackgroundMode(object.IsTransparent() ? 1 : 0);
    SetBackgroundColor(object.BackColor);
    SetTextColor(color);
    SelectPen(kLineSolid, 1, color, 0, 0);
    SelectFillBrush(kFillSolid, color);
}

// Draws the text through a temporary FvText over the object's normalized rectangle, using the
// ordinary text path in DrawObject. It also changes the form itself, because a missing face is
// appended to the form's font table and stays there.
void CFormRenderer::DrawPlaceholderText(const FvObject& object, std::int32_t direction, const char* text, bool bold,
                                        bool italic, std::uint32_t color) {
    static constexpr char kGothic[] = "ＭＳ ゴシック";
    if (form_ == nullptr) return;
    // The face joins the form's font table when it is not there yet; its
    // number is its place in the table.
    std::int32_t font_no = -1;
    // The last entry with this name wins.
    for (const auto& font : form_->Fonts) {
        if (font && font->FontName == kGothic) font_no = font->FontNo;
    }
    if (font_no < 0) {
        auto font = std::make_unique<FvFontDesc>();
        font->FontNo = static_cast<std::int32_t>(form_->Fonts.size());
        font->FontName = kGothic;
        font->CharacterSet = 128;
        font->PitchAndFamily = 17;
        font->FontType = 4;
        font_no = font->FontNo;
        form_->AppendFont(std::move(font));
    }
    FvText label;
    label.Direction = direction;
    Rect box = object.GetRect(false);
    box.Normalize();
    label.SetRect(box);
    label.Text = text;
    label.HanFontNo = label.ZenFontNo = font_no;
    // Fixed height in form units. A width of 0 leaves the width to the font.
    label.HanFontHeight = label.ZenFontHeight = 1400;
    label.HanFontWidth = label.ZenFontWidth = 0;
    // The XOR flips the colour's lowest 8 bits, so the label differs from the symbol beneath it.
    label.TextColor = color ^ 0xFF;
    label.SetTextFlag(FvText::kTextDefaultPitch, true);
    label.SetTextFlag(FvText::kTextBold, bold);
    label.SetTextFlag(FvText::kTextItalic, italic);
    DrawObject(label);
}

void CFormRenderer::DrawBars(const std::vector<Rect>& bars, Size dpi, bool as_is, const Rect* only_inside,
                             std::uint32_t color) {
    // Scale is device dpi over symbol dpi times the view scale, and a zero dpi gives 1. Example:
    // 600 dpi bars on a 96 dpi screen at scale 1 give 0.16. A bar spanning 0–10 becomes 0–2 after
    // rounding 1.6, while a bar 3 wide becomes 0 wide and is then widened to 1.
    const double sx = dpi.cx != 0 ? device_dpi_x_ / static_cast<double>(dpi.cx) * scale_.Scale() : 1.0;
    const double sy = dpi.cy != 0 ? device_dpi_y_ / static_cast<double>(dpi.cy) * scale_.Scale() : 1.0;
    const gdi::LogBrush brush = gdi::LogBrush::Solid(color);
    for (const Rect& bar : bars) {
        Rect d = bar;
        if (!as_is) {
            d = Rect{RoundHalfAway(bar.left * sx), RoundHalfAway(bar.top * sy), RoundHalfAway(bar.right * sx),
                     RoundHalfAway(bar.bottom * sy)};
            // No bar vanishes however small the page is drawn.
            if (d.right == d.left) d.right = d.left + 1;
            if (d.bottom == d.top) d.bottom = d.top + 1;
        }
        if (only_inside != nullptr) {
            // Midpoints are summed in 64 bits. A bar is kept only if its centre lies in the
            // half-open box [left, right) × [top, bottom).
            const std::int64_t cx = (std::int64_t{d.left} + d.right) / 2, cy = (std::int64_t{d.top} + d.bottom) / 2;
            if (cx < only_inside->left || cx >= only_inside->right || cy < only_inside->top ||
                cy >= only_inside->bottom)
                continue;
            // A bar whose centre is inside stays inside too.
            d = Rect{std::max(d.left, only_inside->left), std::max(d.top, only_inside->top),
                     std::min(d.right, only_inside->right), std::min(d.bottom, only_inside->bottom)};
        }
        // Bars are filled one by one with one solid brush, regardless of the pen selected earlier.
        dc_->FillRect(ToGdiRect(d), brush);
    }
}

void CFormRenderer::DrawBarcode(FvObject& object) {
    auto* barcode = dynamic_cast<FvBarcode*>(&object);
    if (dc_ == nullptr || barcode == nullptr) return;
    // Colours are selected before the placeholder branch so that the placeholder uses them too.
    SelectSymbolColours(*barcode, barcode->BarcodeColor);
    if (placeholder_) {
        DrawBarcodePlaceholder(*barcode);
        return;
    }
    if (barcode->Data.empty()) return;
    // Built at the layer's print resolution, or at the printer's own when
    // the barcode asks for it on a printer's page.
    const bool printing = dc_->IsPrinting();
    Size r{layer_dpi_x_, layer_dpi_y_};
    // AdjustResolution only takes effect on a printer's page; on a screen the layer resolution is
    // kept.
    if (printing && barcode->AdjustType == kBarcodeAdjustResolution) r = Size{device_dpi_x_, device_dpi_y_};
    BarcodeEncodeBlock block;
    barcode->GetEncodeParams(block, r.cx, r.cy);
    block.data = barcode->Data;
    const std::vector<Rect> bars = EncodeBars(block);
    if (bars.empty()) return;
    // Bars built for the device's own dots are drawn as they are; any
    // other resolution is scaled to the device.
    const bool device_dots = printing && r.cx == device_dpi_x_ && r.cy == device_dpi_y_;
    // When as_is is true, DrawBars skips scale_ as well as the dpi ratio, because the bars are
    // already device dots.
    DrawBars(bars, r, device_dots, nullptr, barcode->BarcodeColor);
}

void CFormRenderer::DrawBarcodePlaceholder(FvObject& object) {
    auto* barcode = dynamic_cast<FvBarcode*>(&object);
    if (dc_ == nullptr || barcode == nullptr) return;
    const Rect box = DeviceBox(*barcode);
    const gdi::LogBrush brush = gdi::LogBrush::Solid(barcode->BarcodeColor);
    // The customer code draws a fixed pattern sized from the device box, not from any encoding.
    if (barcode->BarcodeType == kBarcodeCustomer) {
        // A fixed run of the four bar kinds: 1 full, 2 upper two thirds,
        // 3 lower two thirds, 4 the middle third.
        static constexpr int kFirst[] = {1, 3, 2};
        static constexpr int kCycle[] = {3, 2, 4, 2, 1, 3, 3, 4, 2, 1, 2, 3, 3, 4, 2, 2, 3, 1};
        const int direction = barcode->Direction;
        const bool along_x = direction == 1 || direction == 3;
        const std::int32_t extent = along_x ? box.Height() : box.Width();
        const std::int32_t length = along_x ? box.Width() : box.Height();
        // Example: extent 60 gives pitch 20 and bar 10, so bars start at 0, 20, 40 and onward
        // while at + 10 fits in the length. Both values are at least 1, so the loop always
        // advances.
        const std::int32_t pitch = std::max(1, extent / 3), bar = std::max(1, extent / 6);
        for (std::int32_t i = 0, at = 0; at + bar <= length; ++i, at += pitch) {
            // The first three bars come from kFirst, then kCycle repeats every 18 bars.
            int kind = i < 3 ? kFirst[i] : kCycle[(i - 3) % std::size(kCycle)];
            // Directions 2 and 3 turn the symbol over, which swaps upper (2) and lower (3) bars.
            if ((direction == 2 || direction == 3) && (kind == 2 || kind == 3)) kind = 5 - kind;
            // Across the extent, kind 1 spans 0 to extent, kind 2 spans 0 to 2/3, kind 3 spans 1/3
            // to extent, and kind 4 spans 1/3 to 2/3.
            const std::int32_t from = kind == 3 ? extent / 3 : kind == 4 ? extent / 3 : 0;
            const std::int32_t to = kind == 2 ? extent * 2 / 3 : kind == 4 ? extent * 2 / 3 : extent;
            // The bars follow the reading direction from its start.
            const bool reversed = direction == 3 || direction == 4;
            // Example: length 100 with at = 0 and bar = 10 puts the first bar at 90 when reversed.
            const std::int32_t a = reversed ? length - at - bar : at;
            const Rect r = along_x ? Rect{box.left + a, box.top + from, box.left + a + bar, box.top + to}
                                   : Rect{box.left + from, box.top + a, box.left + to, box.top + a + bar};
            dc_->FillRect(ToGdiRect(r), brush);
        }
        return;
    }
    // Any other symbology: sample digits encoded very finely, the bars
    // that fall inside the box.
    std::unique_ptr<FvObject> copy_object = barcode->Clone();
    auto* copy = dynamic_cast<FvBarcode*>(copy_object.get());
    if (copy == nullptr) return;
    copy->AdjustType = kBarcodeAdjustResolution;
    std::string digits;
    // Sample digits cycle 0–9 up to SupposeLength, capped at 4096.
    for (std::int32_t i = 0; i < copy->SupposeLength && i < 4096; ++i)
        digits.push_back(static_cast<char>('0' + i % 10));
    BarcodeEncodeBlock block;
    copy->GetEncodeParams(block, kPlaceholderDpi, kPlaceholderDpi);
    block.data = digits;
    const std::vector<Rect> bars = EncodeBars(block);
    // The bars are scaled from kPlaceholderDpi, kept only if their centres lie in the device box,
    // and clipped to it.
    DrawBars(bars, Size{kPlaceholderDpi, kPlaceholderDpi}, false, &box, barcode->BarcodeColor);
}

void CFormRenderer::DrawPdf417(FvObject& object) {
    auto* pdf = dynamic_cast<FvPdf417*>(&object);
    if (dc_ == nullptr || pdf == nullptr) return;
    SelectSymbolColours(*pdf, pdf->BarcodeColor);
    if (placeholder_) {
        DrawPdf417Placeholder(*pdf);
        return;
    }
    // Without the loaded module nothing is drawn, not even a placeholder.
    if (!CFvBarPdfModule::IsLoaded()) return;
    const CFvBarPdfModule module;
    DcRectSink sink(*dc_);
    const Size device_dpi{device_dpi_x_, device_dpi_y_};
    // This is a standalone symbol, neither a group nor a member of one.
    if (!pdf->IsMacroPdf() && pdf->ParentMacroPdf.empty()) {
        PdfParamBlock& block = pdf->ModuleWork.Block;
        CByteBuffer buffer;
        if (module.FillBlockWithData(*pdf, block, buffer)) {
            module.FillDrawBlock(block, &sink, scale_percent_, device_dpi);
            module.Draw(&block);
        }
        // Release depends only on Initialized, so it also runs after FillBlockWithData fails if
        // the block was set up.
        if (pdf->ModuleWork.Initialized) module.Release(&block);
        pdf->ModuleWork.Initialized = false;
        return;
    }
    // A group's own object is its parent. A member looks up its parent by name, which needs the
    // form.
    FvMacroPdf* parent = pdf->IsMacroPdf()  ? static_cast<FvMacroPdf*>(pdf)
                         : form_ != nullptr ? dynamic_cast<FvMacroPdf*>(FindObjectByName(pdf->ParentMacroPdf, *form_))
                                            : nullptr;
    if (parent == nullptr || form_ == nullptr) return;
    // Encoded is set before the work, so an early return at a failed step still stops later
    // members from retrying. Those members then stop at the Initialized check.
    if (!parent->Encoded) {
        // The group is encoded once per page, whichever symbol comes first.
        parent->Encoded = true;
        macro_drawn_[parent] = 0;
        CByteBuffer buffer;
        if (!module.FillBlockWithData(*parent, parent->ModuleWork.Block, buffer)) return;
        module.FillDrawBlock(parent->ModuleWork.Block, &sink, scale_percent_, device_dpi);
        if (!module.PrepareMacroChildren(*parent, *form_, &sink, scale_percent_)) return;
        module.MacroEncode(&parent->ModuleWork.Block);
    }
    if (!parent->ModuleWork.Initialized) return;
    // The sink is local to this call, so it is attached only for this draw and detached
    // afterwards.
    pdf->ModuleWork.Block.Dc = &sink;
    module.MacroDraw(&pdf->ModuleWork.Block);
    pdf->ModuleWork.Block.Dc = nullptr;
    // Released when every symbol of the group has been drawn.
    if (++macro_drawn_[parent] == 1 + parent->ChildList.size()) {
        module.Release(&parent->ModuleWork.Block);
        parent->ModuleWork.Initialized = false;
        module.FreeMacroChildren(*parent, *form_);
        macro_drawn_.erase(parent);
    }
}

void CFormRenderer::DrawPdf417Placeholder(FvObject& object) {
    auto* pdf = dynamic_cast<FvPdf417*>(&object);
    if (dc_ == nullptr || pdf == nullptr) return;
    // In form units along the symbol's rows: 1 mm = 56,693 form units.
    constexpr std::int32_t mm = 56693, half = mm / 2;
    static constexpr int kRowPatterns[] = {6, 2, 6, 5, 20, 22, 2, 6, 3, 2, 22, 8, 7, 20, 6, 18, 21, 4, 5};
    Rect rect = pdf->GetRect(false);
    rect.Normalize();
    // Directions 2 and 4 run the rows down the page; all others run them across.
    const bool along_x = pdf->Direction != 2 && pdf->Direction != 4;
    const std::int32_t length = along_x ? rect.Width() : rect.Height();
    const std::int32_t across = along_x ? rect.Height() : rect.Width();
    const gdi::LogBrush brush = gdi::LogBrush::Solid(pdf->BarcodeColor);
    // A stripe from `a` to `b` along the rows and `c` to `d` across them.
    auto fill = [&](std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
        const Rect r = along_x ? Rect{rect.left + a, rect.top + c, rect.left + b, rect.top + d}
                               : Rect{rect.left + c, rect.top + a, rect.left + d, rect.top + b};
        dc_->FillRect(ToGdiRect(scale_.ToDeviceRect(r)), brush);
    };
    // A symbol shorter than 5 mm gets no stripes, only the label if it has one.
    if (length >= 5 * mm) {
        fill(0, mm, 0, across);
        fill(mm + half, 2 * mm, 0, across);
        fill(length - 2 * mm, length - mm, 0, across);
        fill(length - half, length, 0, across);
        // The data area runs from 2.5 mm to 2.5 mm before the end, in modules of half a
        // millimetre. Each row is 1 mm across, and only whole rows are drawn.
        const std::int32_t start = 5 * half, end = length - 5 * half;
        for (std::int32_t row = 0; (row + 1) * mm <= across; ++row) {
            const int pattern = kRowPatterns[row % std::size(kRowPatterns)];
            for (std::int32_t i = 0; start + (i + 1) * half <= end; ++i) {
                // Module i is filled when it shares a bit with the row pattern. Example: pattern 6
                // leaves modules 0, 1 and 8 empty and fills modules 2–7.
                if ((i & pattern) != 0) fill(start + i * half, start + (i + 1) * half, row * mm, (row + 1) * mm);
            }
        }
    }
    if (pdf->IsMacroPdf()) DrawPlaceholderText(*pdf, pdf->Direction, "MACRO", false, true, pdf->BarcodeColor);
}

void CFormRenderer::DrawQR(FvObject& object) {
    auto* qr = dynamic_cast<FvQR*>(&object);
    if (dc_ == nullptr || qr == nullptr) return;
    SelectSymbolColours(*qr, qr->FillColor);
    if (placeholder_) {
        DrawQRPlaceholder(*qr);
        return;
    }
    if (!CFvBarQRModule::IsLoaded()) return;
    const CFvBarQRModule module;
    if (!qr->IsInDividedSet()) {
        // A plain symbol takes its data afresh for every drawing.
        qr->DrawData = CByteBuffer{};
        if (qr->DataType == kQRDataFile) {
            qr->ReadDataFile(qr->DrawData);
        } else {
            qr->DrawData = qr->Data;
        }
    } else {
        FvQR* parent = qr->IsDividedParent() ? qr
                       : form_ != nullptr    ? dynamic_cast<FvQR*>(FindObjectByName(qr->ParentQR, *form_))
                                             : nullptr;
        if (parent == nullptr || form_ == nullptr) return;
        // Division runs once per parent, for the first symbol of the set drawn, and fills each
        // member's DrawData.
        if (!parent->DataDivided) {
            if (parent->DataDivide == kQRDivideOneByOne) {
                module.DivideDataOneByOne(*parent, *form_);
            } else {
                module.DivideDataAuto(*parent, *form_);
            }
            parent->DataDivided = true;
        }
    }
    // Empty data draws nothing.
    if (qr->DrawData.GetSize() == 0) return;
    DcQRSink sink(*dc_);
    const bool printing = dc_->IsPrinting();
    // Printing builds at the layer's resolution, while a screen builds at the device's own.
    module.Draw(*qr, &sink, printing ? layer_dpi_x_ : device_dpi_x_, printing ? layer_dpi_y_ : device_dpi_y_,
                scale_percent_);
}

void CFormRenderer::DrawQRPlaceholder(FvObject& object) {
    auto* qr = dynamic_cast<FvQR*>(&object);
    if (dc_ == nullptr || qr == nullptr) return;
    // The sample symbol over the box, in the object's direction and colour.
    Rect rect = qr->GetRect(false);
    rect.Normalize();
    DcQRSink sink(*dc_);
    // The sample is given form-unit coordinates with the view scale percent, not a device
    // rectangle.
    CQRSample(rect, qr->Direction, scale_percent_, qr->FillColor).Draw(&sink);
    if (qr->IsDividedParent()) DrawPlaceholderText(*qr, qr->Direction, "分割", true, false, qr->FillColor);
}

}  // namespace fv
