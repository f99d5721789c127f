/*
 * Draws a stored output document's pages. Open reads the page count and gives each page its own
 * copy of the document's page settings. GetPage keeps one page read, with its values applied.
 * DrawPage, DrawPageContents and DecidePictures all pass through DrawPageObjects, which draws the
 * page's form with a form renderer. They differ only in whether pictures are drawn or decided and
 * in which objects pass the filter. Reading another page drops the highlight, the picture verdicts
 * and the screen paintings of the page before. The font table is read once after each Open, at the
 * first drawing.
 */
#include "engine/docprint/document_printer.h"

#include <vector>

#include "engine/docprint/printer_device_name.h"
#include "engine/document/page/document_page.h"
#include "engine/document/records/page_settings.h"
#include "engine/model/core/coord_math.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_layer.h"
#include "engine/model/form/fv_object.h"
#include "engine/render/form_renderer.h"
#include "engine/render/page_protocol.h"
#include "engine/xmldoc/xml_document_reader.h"
#include "platform/gdi/device_context.h"

namespace fv {
namespace {

namespace gdi = platform::gdi;

// What screens leave out: objects drawn only where they reach into the
// visible area, with some room for pens and rounding.
constexpr std::int32_t kClipMarginPixels = 2;
// In form units, added around each object's update rectangle before it is tested against the clip
// area. kClipMarginPixels, by contrast, is added in device pixels before conversion.
constexpr std::int32_t kObjectMargin = 5;

// The objects whose drawing plays a picture file.
bool ShowsPicture(const FvObject& object) {
    // Only image, image-field and OLE objects count: deciding keeps just these, both in the filter
    // and in each layer's page objects.
    const int type = object.GetObjectType();
    return type == kObjectTypeImage || type == kObjectTypeImageField || type == kObjectTypeOle;
}

// The device context's state from before the page, taken back however the
// page ends.
class SavedDeviceState {
public:
    // The SaveDC level is taken on construction and restored on destruction, so the device context
    // gets its old state back even when drawing throws. Copying is deleted so that the level is
    // restored exactly once.
    explicit SavedDeviceState(gdi::DeviceContext& dc) : dc_(dc), level_(dc.SaveDC()) {}
    ~SavedDeviceState() { dc_.RestoreDC(level_); }
    SavedDeviceState(const SavedDeviceState&) = delete;
    SavedDeviceState& operator=(const SavedDeviceState&) = delete;

private:
    gdi::DeviceContext& dc_;
    int level_;
};

}  // namespace

CDocumentPrinter::CDocumentPrinter() = default;

CDocumentPrinter::~CDocumentPrinter() = default;

void CDocumentPrinter::Open(const std::string& path) {
    // The kept page is dropped first and fonts_read_ is cleared, so the new document's pages and
    // fonts are read afresh at the next drawing.
    cached_page_.reset();
    cached_page_number_ = 0;
    fonts_read_ = false;
    path_ = path;
    // Stored documents include XML interchange documents.
    document_.SetXmlReader(ReadInterchangeXml);
    document_.Open(path);
    page_count_ = document_.GetPageCount();
    page_settings_.clear();
    // Each page gets a separate clone, so changing one page's settings leaves the others
    // untouched. With a page count of 0 the map stays empty and GetPageSettings answers null.
    for (std::int32_t n = 1; n <= page_count_; ++n) page_settings_[n] = document_.PageSettings().Clone();
}

CDocumentPage& CDocumentPrinter::GetPage(std::int32_t page_number) {
    // Same page number: the kept page is returned without rereading, and its verdicts and screen
    // paintings stay.
    if (cached_page_ && cached_page_number_ == page_number) return *cached_page_;
    // The highlighted object and the pictures' verdicts go with the page
    // they belong to.
    highlight_object_ = nullptr;
    picture_verdicts_.Clear();
    pictures_decided_ = false;
    screen_paintings_.Clear();
    // The kept page is let go before reading. If ReadPage or ApplyValues throws, no page is kept
    // and GetCachedPageNumber answers 0.
    cached_page_.reset();
    cached_page_number_ = 0;
    // The page makes its work files through the document's temp-file list.
    auto page = std::make_unique<CDocumentPage>(document_.GetTempFileList());
    document_.ReadPage(*page, page_number);
    page->ApplyValues();
    // Kept only once both reading and applying values have succeeded.
    cached_page_ = std::move(page);
    cached_page_number_ = page_number;
    return *cached_page_;
}

// The screen's paintings of the kept page serve its drawings at one zoom.
void CDocumentPrinter::KeepScreenPaintings(CImageRenderer& images) {
    // The zoom key is the scale's X and Y resolution plus its scale. Going, for example, from 100%
    // to 200% gives a different key, so the paintings made at 100% are cleared.
    const ScreenScale scale{scale_.ResolutionX(), scale_.ResolutionY(), scale_.Scale()};
    if (scale != screen_scale_) screen_paintings_.Clear();
    screen_scale_ = scale;
    // The member outlives this call's renderer, so what it paints is still there for the next
    // drawing at the same zoom.
    images.KeepPaintedIn(&screen_paintings_);
}

CPageSettings* CDocumentPrinter::GetPageSettings(std::int32_t page_number) const {
    // A lookup only: an unknown page number adds no entry and answers null.
    const auto it = page_settings_.find(page_number);
    return it == page_settings_.end() ? nullptr : it->second.get();
}

int CDocumentPrinter::DrawPage(gdi::DeviceContext& dc, std::int32_t page_number, const Point& offset,
                               int scale_percent) {
    // Attaching sets scale_, which every drawing reads. DrawPageContents and DecidePictures called
    // on their own use whatever scale_ already holds.
    scale_.AttachDC(dc, scale_percent);
    return DrawPageContents(dc, page_number, offset);
}

int CDocumentPrinter::DrawPageContents(gdi::DeviceContext& dc, std::int32_t page_number, const Point& offset) {
    return DrawPageObjects(dc, page_number, offset, PicturesUse::kDrawn);
}

int CDocumentPrinter::DecidePictures(gdi::DeviceContext& dc, std::int32_t page_number, const Point& offset) {
    const int refused = DrawPageObjects(dc, page_number, offset, PicturesUse::kDecided);
    // Set only after deciding returns, so an exception while deciding leaves the page marked as
    // not decided.
    pictures_decided_ = true;
    return refused;
}

int CDocumentPrinter::DrawPageObjects(gdi::DeviceContext& dc, std::int32_t page_number, const Point& offset,
                                      PicturesUse pictures) {
    // Declared first, so the state is restored after all that follows, including when GetPage
    // throws.
    SavedDeviceState saved(dc);
    CDocumentPage& page = GetPage(page_number);
    // A page without a form draws nothing and reports no placeholders.
    if (!page.PageForm) return 0;
    FvFedObject& form = *page.PageForm;
    // Written before every drawing, so the field always shows the current printer's names. Only
    // spool-manager forms are changed.
    SetPrinterDeviceNameField(form, document_.GetKind(), driver_version_, driver_name_, driver_config_name_);

    // Read lazily, at the first drawing after Open rather than during Open.
    if (!fonts_read_) {
        document_.ReadFontTable();
        fonts_read_ = true;
    }
    CFormRenderer renderer(0, false, false);
    // The renderer takes the zoom as a whole percentage: a scale of 1.5 is passed as 150.
    renderer.Begin(dc, kDisplayValues, &form, static_cast<int>(scale_.Scale() * 100), 0);
    // Replaces the renderer's own device scale with the printer's, so it draws at exactly the
    // scale that was attached or set.
    renderer.GetDeviceScale() = scale_;
    renderer.SetAddedFonts(&document_.Fonts());
    const Point page_offset = form.FormInfo ? Point{form.FormInfo->OffsetX, form.FormInfo->OffsetY} : Point{};
    // Adds the form's page offset to the caller's offset. A form offset of (100, 200) with an
    // offset of (10, -20) gives a viewport origin of (110, 180).
    renderer.SetViewportOffset(Point{AddCoord(page_offset.x, offset.x), AddCoord(page_offset.y, offset.y)});
    renderer.SetNullBlank(document_.Header().BlankNulls != 0 ? 1 : 0);
    // One map serves as both glyph sources. A document without a map sets no glyph source.
    if (CExtCharMap* glyphs = document_.GetExtCharMap()) renderer.SetGlyphSource(glyphs, glyphs);
    renderer.SetHighlight(highlight_object_, highlight_first_, highlight_count_);

    const bool deciding = pictures == PicturesUse::kDecided;
    if (deciding) {
        // Decided anew, as the page now prints: what the screen painted
        // under the last verdicts goes with them.
        picture_verdicts_.Clear();
        screen_paintings_.Clear();
        renderer.GetImageRenderer().DecidePictures(&picture_verdicts_);
    } else if (!dc.IsPrinting()) {
        if (PicturesDecided(page_number)) renderer.GetImageRenderer().FollowPictures(&picture_verdicts_);
        KeepScreenPaintings(renderer.GetImageRenderer());
    }
    // When printing, the filter stays empty, and every visible object is drawn as the class
    // promises.
    ObjectFilter only;
    if (deciding) {
        only = [](const FvLayer&, const FvObject& object) { return ShowsPicture(object); };
    } else if (!dc.IsPrinting()) {
        gdi::Rect clip;
        dc.GetClipBox(&clip);
        // The clip box is widened on every side and then turned into form units. A clip of
        // (0,0)-(100,50) becomes (-2,-2)-(102,52) pixels before conversion.
        Rect area = scale_.ToFormUnitsRect(Rect{clip.left - kClipMarginPixels, clip.top - kClipMarginPixels,
                                                clip.right + kClipMarginPixels, clip.bottom + kClipMarginPixels});
        // Normalized so that left <= right and top <= bottom, whatever order the conversion left.
        area.Normalize();
        only = [area](const FvLayer& layer, const FvObject& object) {
            // Shifted by minus the layer's offset into the layer's own coordinates, where the
            // objects' rectangles are. Widening to int64 keeps the negation of the smallest int32
            // offset from overflowing.
            const Rect shifted{AddCoord(area.left, -std::int64_t{layer.OffsetX}),
                               AddCoord(area.top, -std::int64_t{layer.OffsetY}),
                               AddCoord(area.right, -std::int64_t{layer.OffsetX}),
                               AddCoord(area.bottom, -std::int64_t{layer.OffsetY})};
            return RectsIntersect(InflatedRect(NormalizedRect(object.GetUpdateRect(true)), kObjectMargin), shifted);
        };
    }
    // Gives each layer the page's objects stored under its DrawSeq; a layer without a list gets
    // none. When deciding, only non-null picture objects remain, matching the filter.
    const LayerExtras page_objects = [&page, deciding](const FvLayer& layer) {
        const CPageObjectList* list = page.ObjectLists.Lookup(layer.DrawSeq);
        // Copied, so the filtering below leaves the page's own list untouched.
        std::vector<FvObject*> objects = list != nullptr ? list->Objects : std::vector<FvObject*>{};
        if (deciding) std::erase_if(objects, [](const FvObject* o) { return o == nullptr || !ShowsPicture(*o); });
        return objects;
    };
    DrawFormLayers(renderer, form, page_objects, only);
    // Runs across every drawing and deciding since the printer was made.
    metafiles_played_ += renderer.GetImageRenderer().GetMetafilesPlayed();
    // The placeholder count of this drawing only, taken from this call's renderer.
    return renderer.GetImageRenderer().GetPlaceholdersDrawn();
}

}  // namespace fv
