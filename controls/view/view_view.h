#pragma once
// CFvViewView: the page view inside the viewer frame. It shows the
// control's current page at the zoom of ViewScaleMode and ViewScale, with
// the page's background, the printer's unprintable margins and the
// document's paper outline; a page smaller than the window is centred. It
// fills the status bar, turns paging keys and the bars' commands into the
// control's operations, and takes the notifications of the bars.

#include <QAbstractScrollArea>
#include <QPoint>
#include <QSize>
#include <memory>
#include <string>

#include "controls/view/page_print_setup.h"
#include "engine/base/geometry.h"
#include "engine/base/units.h"

class QAction;

namespace platform::gdi {
class DeviceContext;
}

namespace fv {

class CFvViewCtrl;
class CFvViewDoc;
class CFvViewFrame;
class CPageSettings;
class FvFormInfo;

class CFvViewView : public QAbstractScrollArea {
    Q_OBJECT
public:
    CFvViewView(CFvViewDoc* document, CFvViewFrame* frame);
    ~CFvViewView() override;

    void OnInitialUpdate();
    // Hint 0: full update (layout, status bar, page box, repaint); hint 2:
    // repaint without erasing; any other: repaint.
    void OnUpdate(int hint);
    // A notification of a bar: its code and the sender's id.
    void OnNotify(int code, int sender_id, int value);
    // A command of a bar, and its state in the idle update.
    void OnCommand(int id);
    void UpdateCommand(int id, QAction& action);

    // Draws one page on a device context at `scale` percent (the view's
    // zoom times the page's print scale) with the page's set-up; the
    // screen's background, margins and frame are drawn only when the
    // context is not printing, the find hit only on the screen.
    // Answers how many of the page's pictures were drawn as the
    // placeholder (CDocumentPrinter::DrawPageContents).
    int DrawPage(platform::gdi::DeviceContext& dc, std::int32_t page, double scale, const CPagePrintSetup& setup);
    // Decides the page's pictures as its print will draw them, once for the
    // page as it prints (its paper, scale and resolution): a screen
    // follows these verdicts, so that it shows the placeholder where the
    // print will print one and does not play a refused picture again at
    // every repaint (CDocumentPrinter::DecidePictures).
    void DecidePictures(std::int32_t page);
    // A printer's page: drawn from the paper's corner at 100 %.
    void PreparePrintingDC(platform::gdi::DeviceContext& dc);

    void RecalcLayout();
    void UpdateStatusBar();
    void UpdateFitScale(const QSize& client);

    // The page's place and size in the scroll area, in pixels.
    QPoint PageOrigin() const { return origin_; }
    QSize ScrollSize() const { return scroll_size_; }
    QSize PageExtent() const;
    const CPagePrintSetup& PrintSetup() const { return setup_; }
    const CDeviceScale& DeviceScale() const { return scale_; }
    // Scrolls so that the top-left corner of a rectangle of the page (form
    // units) is shown.
    void ScrollToHit(const Rect& rect);
    int ScreenDpiX() const;
    int ScreenDpiY() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool DocumentOpen() const;
    // The background colour of the page: that of the topmost layer that is
    // not transparent at print; none (-1) when every layer is.
    std::int64_t GetPageBackColor(std::int32_t page) const;
    // The page settings of the current page (null when the document has
    // none) and its form, for the page set-up.
    CPageSettings* CurrentPageSettings();
    // The window's print and printer set-up commands, with their messages.
    void OnPrint();
    void OnPrinterSetup();
    // On the first paint the page's settings go to the current printer.
    void ApplyFirstPaintSettings();
    // The find hit of this page for the renderer (nothing when the hit is
    // elsewhere or printing).
    void PassFindHighlight(std::int32_t page, bool printing);
    // The page's contents at `scale` per cent, clipped to its form's
    // printable area: drawn, or with `deciding` only its pictures decided.
    int DrawContents(platform::gdi::DeviceContext& dc, std::int32_t page, double scale, const FvFormInfo& info,
                     bool deciding);
    // Sets the scroll size; the scroll bars shown follow it.
    void SetScrollSize(const QSize& size, bool horizontal_bar, bool vertical_bar);
    QSize AreaSize() const;
    void ScrollTo(int x, int y);

    CFvViewDoc* document_;
    CFvViewFrame* frame_;
    CFvViewCtrl* control_ = nullptr;
    CPagePrintSetup setup_;
    std::unique_ptr<CPageSettings> page_settings_;
    CDeviceScale scale_;
    bool first_paint_ = true;
    QSize scroll_size_{1, 1};
    QPoint origin_;
    // The printer name the print command passes in print mode 4: empty,
    // so the current printer is used.
    std::string printer_name_;
    // The page as it prints when its pictures were last decided.
    struct PicturesBasis {
        std::int32_t page = 0;
        int dpi_x = 0, dpi_y = 0;
        double print_scale = 0;
        int printer_scale = 0;
        std::int32_t paper_width = 0, paper_length = 0;
        std::int32_t margins[4] = {};
        std::int32_t offset_x = 0, offset_y = 0;
        bool operator==(const PicturesBasis&) const = default;
    };
    PicturesBasis PicturesBasisOf(std::int32_t page) const;
    int PrinterZoom() const;
    PicturesBasis pictures_basis_;
};

}  // namespace fv
