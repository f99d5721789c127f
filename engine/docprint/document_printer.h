#pragma once
// CDocumentPrinter: a stored output document drawn page by page, on a
// printer's pages (the drawing control's PrintDocument) or on a screen (the
// viewer). Each page is its form with the page's values applied, drawn
// layer by layer by the page renderer with the document's fonts, its
// external-character glyphs and its NullBlank mode.
//
// Only the page asked for last is kept: asking for it again costs nothing,
// asking for another reads that one and lets the kept one go. On a screen
// only the objects that reach into the device context's clip box are
// drawn; a printing device context draws every visible object.
//
// Use: SetHeaderKind (the document's user-header kind), SetTempFileList
// and the printer's names and driver version, then Open; then GetPage,
// GetPageSettings and DrawPage in any order. Reading errors are
// CAppException (and the archive's exceptions) and pass to the caller.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/base/geometry.h"
#include "engine/base/units.h"
#include "engine/document/file/document_file.h"
#include "engine/render/picture_verdicts.h"
#include "platform/gdi/painted_pictures.h"

namespace platform::gdi {
class DeviceContext;
}

namespace fv {

class CDocumentPage;
class CImageRenderer;
class CPageSettings;
class FvObject;
class CTempFileList;

class CDocumentPrinter {
public:
    CDocumentPrinter();
    virtual ~CDocumentPrinter();
    CDocumentPrinter(const CDocumentPrinter&) = delete;
    CDocumentPrinter& operator=(const CDocumentPrinter&) = delete;

    // The current printer's identification, written into a spool-manager
    // form's "PrinterDeviceName" field before each page is drawn.
    void SetDriverVersion(std::uint16_t version) { driver_version_ = version; }
    void SetDriverName(const std::string& name) { driver_name_ = name; }
    void SetDriverConfigName(const std::string& name) { driver_config_name_ = name; }
    // The document's user-header kind (0 normal, 1 spool manager); before Open.
    void SetHeaderKind(std::int32_t kind) { document_.SetHeaderKind(kind); }
    // The list through which the document and its pages make and delete
    // their work files (not owned); before Open.
    void SetTempFileList(CTempFileList* list) { document_.SetTempFileList(list); }

    // Opens the document for reading, takes its page count and gives every
    // page a copy of the document's page settings. Raises what
    // CDocumentFile::Open raises.
    void Open(const std::string& path);

    // Page n (1-based) with its values applied to its form: the kept page
    // when it is n, else read now and kept. Raises the document's errors
    // (22003 for a page the document does not have); nothing is kept then.
    CDocumentPage& GetPage(std::int32_t page_number);
    // The page settings of page n, null when the map has none (the
    // control hands them to the printer before the page starts).
    CPageSettings* GetPageSettings(std::int32_t page_number) const;

    // The device scale of the device context at `scale_percent`, then the
    // page's contents (below).
    int DrawPage(platform::gdi::DeviceContext& dc, std::int32_t page_number, const Point& offset, int scale_percent);
    // Draws page n at the current scale: its form's page offset plus
    // `offset` (form units) becomes the viewport origin, the mapping mode
    // and window origin are the caller's. The device context's state is
    // saved first and restored afterwards, also when an exception passes.
    // Answers how many of the page's pictures were drawn as the
    // placeholder (unreadable, or too dear to paint), which the caller
    // tells the user of: the rest of the page is drawn all the same.
    int DrawPageContents(platform::gdi::DeviceContext& dc, std::int32_t page_number, const Point& offset);

    // Decides what the print of page n does with its metafile pictures, as
    // DrawPageContents would draw them on `dc` (a device context of the
    // printer's resolution and page) but painting nothing: which it draws
    // and within what, which it refuses. Until another page is read, the
    // page drawn on a device context that is not printing follows these
    // verdicts (picture_verdicts.h): a screen shows what the print will
    // print and pays a refused picture once. Answers how many of the
    // pictures the print will draw as the placeholder.
    int DecidePictures(platform::gdi::DeviceContext& dc, std::int32_t page_number, const Point& offset);
    // How many times drawing and deciding pages played a metafile, since
    // the printer was made.
    int GetMetafilesPlayed() const { return metafiles_played_; }
    // What the kept page drawn on a context that is not printing painted of
    // its metafiles, drawn again at its next drawing without playing them,
    // until another page is read, its pictures are decided again, or it is
    // drawn at another zoom or resolution (at most
    // PaintedPictures::kMostBytes of paintings).
    const platform::gdi::PaintedPictures& ScreenPaintings() const { return screen_paintings_; }
    // Whether page n is kept with its pictures decided.
    bool PicturesDecided(std::int32_t page_number) const {
        return cached_page_ && cached_page_number_ == page_number && pictures_decided_;
    }

    // The viewer's search hit, drawn inverted by the renderer: bytes
    // [first, first + count) of the code-page-932 text `object` shows (an
    // object of the kept page, or one of its list cells); null draws none.
    void SetHighlight(const FvObject* object, std::size_t first, std::size_t count) {
        highlight_object_ = object;
        highlight_first_ = first;
        highlight_count_ = count;
    }

    const std::string& GetPath() const { return path_; }
    std::int32_t GetPageCount() const { return page_count_; }
    // The number of the page kept, 0 when none.
    std::int32_t GetCachedPageNumber() const { return cached_page_ ? cached_page_number_ : 0; }
    CDocumentFile& GetDocument() { return document_; }
    // Set by DrawPage; a caller may set an exact zoom before DrawPageContents.
    CDeviceScale& GetDeviceScale() { return scale_; }

private:
    enum class PicturesUse { kDrawn, kDecided };
    int DrawPageObjects(platform::gdi::DeviceContext& dc, std::int32_t page_number, const Point& offset,
                        PicturesUse pictures);
    void KeepScreenPaintings(CImageRenderer& images);

    std::uint16_t driver_version_ = 0;
    std::string driver_config_name_;
    std::string driver_name_;
    std::string path_;
    CDocumentFile document_;
    std::map<std::int32_t, std::unique_ptr<CPageSettings>> page_settings_;
    std::int32_t page_count_ = 0;
    CDeviceScale scale_{0, 0, 100};
    std::unique_ptr<CDocumentPage> cached_page_;
    std::int32_t cached_page_number_ = 0;
    bool fonts_read_ = false;
    const FvObject* highlight_object_ = nullptr;
    std::size_t highlight_first_ = 0;
    std::size_t highlight_count_ = 0;
    // The verdicts of the kept page's pictures, when they were decided.
    CPictureVerdicts picture_verdicts_;
    bool pictures_decided_ = false;
    // The screen's paintings of the kept page, and the zoom they serve.
    struct ScreenScale {
        int resolution_x = 0, resolution_y = 0;
        double scale = 0;
        bool operator==(const ScreenScale&) const = default;
    };
    platform::gdi::PaintedPictures screen_paintings_;
    ScreenScale screen_scale_;
    int metafiles_played_ = 0;
};

}  // namespace fv
