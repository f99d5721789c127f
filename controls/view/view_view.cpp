/*
 * Shows one page of the control's document in a scroll area and links that display to the frame's
 * tool bars, status bar and commands. OnInitialUpdate takes the control from the document and must
 * run before the other handlers, which return early or guard while control_ is null. RecalcLayout
 * gets the page's setup, settles the fit scale and the scroll bars together and centres the page;
 * paintEvent then draws the exposed part of that layout into an image. Key presses, tool-bar
 * notifications and commands go to the control for page moves, zoom and printing, and
 * UpdateCommand turns the control's state into enabled and checked actions.
 */
#include "controls/view/view_view.h"

#include <QAction>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "controls/printers/printers_client.h"
#include "controls/view/fol_view_enums.h"
#include "controls/view/fv_view_ctrl.h"
#include "controls/view/page_tool_bar.h"
#include "controls/view/scale_tool_bar.h"
#include "controls/view/view_doc.h"
#include "controls/view/view_frame.h"
#include "controls/view/view_ids.h"
#include "controls/view/view_strings.h"
#include "controls/view/x_document.h"
#include "engine/base/engine_strings.h"
#include "engine/docprint/document_printer.h"
#include "engine/document/page/document_page.h"
#include "platform/automation/ole_color.h"
#include "platform/forms/message_box.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/image_surface.h"

namespace fv {
namespace {

namespace gdi = platform::gdi;

// The grey around the page: the system's application-workspace colour.
QColor WorkspaceColor() {
    // The grey used if the call leaves the value unchanged.
    std::uint32_t rgb = 0x808080;
    platform::automation::system_color_rgb(12, rgb);
    // The value keeps red in the low byte and blue in the third.
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// Pixels for one arrow key or one scroll-bar line step.
constexpr int kLineStep = 10;

}  // namespace

CFvViewView::CFvViewView(CFvViewDoc* document, CFvViewFrame* frame)
    : QAbstractScrollArea(frame), document_(document), frame_(frame) {
    setObjectName(QStringLiteral("FvViewView"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // The scroll bars are switched on only by SetScrollSize once a layout needs them.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    // Every paint fills its whole exposed rectangle, so Qt need not clear the viewport first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

int CFvViewView::ScreenDpiX() const { return viewport()->logicalDpiX(); }
int CFvViewView::ScreenDpiY() const { return viewport()->logicalDpiY(); }

// Open for display only when the control exists and the document is open, has at least one page
// and has a printer object; every drawing and layout step depends on this.
bool CFvViewView::DocumentOpen() const {
    return control_ != nullptr && control_->Document().IsOpen() && control_->Document().PageCount() > 0 &&
           control_->Document().Printer() != nullptr;
}

void CFvViewView::OnInitialUpdate() {
    // Must come first: each later step and every other handler reads control_.
    control_ = document_->Control();
    scale_ = CDeviceScale(ScreenDpiX(), ScreenDpiY(), control_->GetViewScale());
    SetScrollSize(AreaSize(), false, false);
    CXDocument& document = control_->Document();
    document.OpenPersisted();
    // A document still downloading leaves the ready state at interactive; otherwise it is
    // complete.
    frame_->SetReadyStatePending(document.State() == CXDocument::kDownloading ? CFvViewCtrl::kReadyStateInteractive
                                                                              : CFvViewCtrl::kReadyStateComplete);
    if (DocumentOpen())
        OnUpdate(kHintFull);
    else
        UpdateStatusBar();
}

void CFvViewView::OnUpdate(int hint) {
    if (control_ == nullptr) return;
    // Only the full hint redoes the layout, status panes and page box; any other hint just
    // repaints.
    if (hint == kHintFull) {
        RecalcLayout();
        UpdateStatusBar();
        frame_->PageBar()->SetPage(control_->GetPage());
    }
    viewport()->update();
}

QSize CFvViewView::AreaSize() const { return contentsRect().size(); }

// The page with the view's margins around it, which are always 0.
QSize CFvViewView::PageExtent() const {
    // The paper size in form units turned into device pixels at the current scale.
    return QSize(scale_.ToDeviceX(setup_.PaperWidth), scale_.ToDeviceY(setup_.PaperLength));
}

void CFvViewView::RecalcLayout() {
    if (!DocumentOpen()) {
        // With nothing to show, the scroll area shrinks to one pixel with no bars and the page
        // origin goes back to the corner.
        SetScrollSize(QSize(1, 1), false, false);
        origin_ = QPoint();
        return;
    }
    CPageSettings* settings = CurrentPageSettings();
    const FvFedObject* form = nullptr;
    try {
        // The page's form, or null when reading the page throws; setup_.Prepare is then given no
        // form.
        form = control_->Document().Printer()->GetPage(control_->GetPage()).PageForm.get();
    } catch (const std::exception&) {
        // A page that cannot be read keeps the document's paper; drawing
        // it reports the failure.
    }
    setup_.Prepare(settings, *control_, form);

    // Scroll bars take room from the client area, which a fit mode then
    // fills anew: the layout is worked out again until the bars it needs
    // are the bars it assumed (twice at most).
    const QSize area = AreaSize();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    bool horizontal = false, vertical = false;
    QSize client, scroll, extent;
    // Pass 0 assumes no bars. For example, area 800x600, bar 17, page 700x900: pass 0 gives scroll
    // 800x902 and needs a vertical bar; pass 1 gives client 783x600 and scroll 783x902, needs the
    // same bars and stops.
    for (int pass = 0; pass < 3; ++pass) {
        client = QSize(std::max(1, area.width() - (vertical ? bar : 0)),
                       std::max(1, area.height() - (horizontal ? bar : 0)));
        UpdateFitScale(client);
        extent = PageExtent();
        // The page plus a two-pixel border, never smaller than the client area, so a page that
        // fits gives no bars.
        scroll = client.expandedTo(extent + QSize(2, 2));
        const bool need_h = scroll.width() > client.width();
        const bool need_v = scroll.height() > client.height();
        if (need_h == horizontal && need_v == vertical) break;
        horizontal = need_h;
        vertical = need_v;
    }
    SetScrollSize(scroll, horizontal, vertical);
    // A page smaller than the window is centred in it.
    origin_ = QPoint();
    // With the example above, the width origin is (783 - 700) / 2 = 41; a page taller than the
    // window still gets (902 - 900) / 2 = 1 from the border.
    if (scroll.width() > extent.width()) origin_.rx() += (scroll.width() - extent.width()) / 2;
    if (scroll.height() > extent.height()) origin_.ry() += (scroll.height() - extent.height()) / 2;
}

// The client size is worked out here again from the bar flags, since the bars' new policy may not
// yet have changed the viewport.
void CFvViewView::SetScrollSize(const QSize& size, bool horizontal_bar, bool vertical_bar) {
    setHorizontalScrollBarPolicy(horizontal_bar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vertical_bar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const QSize area = AreaSize();
    const QSize client(std::max(1, area.width() - (vertical_bar ? bar : 0)),
                       std::max(1, area.height() - (horizontal_bar ? bar : 0)));
    scroll_size_ = size;
    // The range is the part that does not fit: a scroll height of 902 in a client 600 high gives 0
    // to 302.
    horizontalScrollBar()->setRange(0, std::max(0, size.width() - client.width()));
    horizontalScrollBar()->setPageStep(client.width());
    horizontalScrollBar()->setSingleStep(kLineStep);
    verticalScrollBar()->setRange(0, std::max(0, size.height() - client.height()));
    verticalScrollBar()->setPageStep(client.height());
    verticalScrollBar()->setSingleStep(kLineStep);
}

void CFvViewView::UpdateFitScale(const QSize& client) {
    const std::int32_t mode = control_->GetViewScaleMode();
    // In any fit mode the scale is worked out from the client area; the value mode keeps the
    // stored scale as it is.
    if (mode != folViewScaleValue && setup_.PaperWidth > 0 && setup_.PaperLength > 0) {
        const CDeviceScale natural(ScreenDpiX(), ScreenDpiY(), 100);
        const double width = natural.ToFormUnitsX(client.width());
        const double height = natural.ToFormUnitsY(client.height());
        // For example, a client 20000 form units wide on paper 21000 wide gives 95.2, stored as
        // 95.
        const double fit_width = width / setup_.PaperWidth * 100;
        const double fit_height = height / setup_.PaperLength * 100;
        const double fit = mode == folViewScaleWidth    ? fit_width
                           : mode == folViewScaleHeight ? fit_height
                                                        : std::min(fit_width, fit_height);
        // Truncated to whole percent and never below 10; there is no upper bound here.
        control_->StoreFitScale(std::max(10, static_cast<int>(fit)));
    }
    // Rebuilt in every mode, so the scale used for the extent matches the control's current scale.
    scale_ = CDeviceScale(ScreenDpiX(), ScreenDpiY(), control_->GetViewScale());
    frame_->ScaleBar()->ZoomBox()->SelectScale(control_->GetViewScale());
}

void CFvViewView::UpdateStatusBar() {
    if (control_ == nullptr) return;
    if (DocumentOpen()) {
        // An Orientation of 1 shows the portrait text; any other value shows the landscape text.
        const std::string orientation = LoadViewString(setup_.Orientation == 1 ? kStrPortrait : kStrLandscape);
        frame_->SetPaneText(0, QString());
        frame_->SetPaneText(1, QString::fromStdString(setup_.PaperNameText + "：" + orientation));
        // Fills the page-of-pages text with the current page and the page count.
        frame_->SetPaneText(2, QString::fromStdString(FormatViewString(kStrPageOfPages, control_->GetPage(),
                                                                       control_->Document().PageCount())));
    } else {
        // Without a page to show, the first pane carries the document's state text instead.
        frame_->SetPaneText(0, QString::fromStdString(control_->Document().GetStateText()));
        frame_->SetPaneText(1, QString());
        frame_->SetPaneText(2, QString());
    }
}

void CFvViewView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Only an open document has a layout to redo; otherwise the one-pixel scroll size stands.
    if (control_ != nullptr && DocumentOpen()) RecalcLayout();
}

// The window origin in paintEvent is taken from the bar values, so a repaint is all a scroll
// needs.
void CFvViewView::scrollContentsBy(int, int) { viewport()->update(); }

void CFvViewView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect exposed = event->rect();
    if (!DocumentOpen()) {
        painter.fillRect(exposed, WorkspaceColor());
        return;
    }
    // The pictures are shown as the page prints them.
    DecidePictures(control_->GetPage());
    // The image covers only the exposed rectangle, so a small update draws a small part of the
    // page.
    gdi::ImageSurface surface(exposed.width(), exposed.height(), ScreenDpiX(), ScreenDpiY());
    surface.Image().fill(WorkspaceColor());
    {
        gdi::DeviceContext dc(surface);
        // The page's corner is the logical origin. The scroll position and
        // the centring move the window origin, since drawing the page's
        // contents sets the viewport origin to the page's own offset.
        dc.SetMapMode(gdi::MM_TEXT);
        dc.SetViewportOrg(gdi::Point{0, 0});
        // Moving the window origin by scroll value minus centring offset plus the exposed corner
        // puts the page's corner at the right pixel of this image; for example, scroll 0, origin
        // 41 and exposed left 0 give −41.
        dc.SetWindowOrg(gdi::Point{horizontalScrollBar()->value() - origin_.x() + exposed.left(),
                                   verticalScrollBar()->value() - origin_.y() + exposed.top()});
        const int placeholders =
            DrawPage(dc, control_->GetPage(), control_->GetViewScale() * setup_.PrintScale / 100.0, setup_);
        dc.EndDoc();
        // The user learns that a picture shown is not the picture; the
        // next page's full update clears the pane.
        if (placeholders > 0) {
            const std::string_view text = LoadEngineString(kMsgDrawImageObject);
            frame_->SetPaneText(0, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        }
    }
    painter.drawImage(exposed.topLeft(), surface.Image());
    // Runs once, after the first successful draw; a paint with no open document returns before
    // this and leaves the flag set.
    if (first_paint_) ApplyFirstPaintSettings();
    first_paint_ = false;
}

void CFvViewView::ApplyFirstPaintSettings() {
    // Without page settings there is nothing to apply, and the printer stays as it is.
    if (!page_settings_) return;
    control_->ApplyPageSettingsToPrinter(*page_settings_);
    // The current printer is changed to the one the settings name only in the print mode that
    // reflects settings, and only when the printers client finds it.
    if (control_->GetPrintMode() != folPrintAllReflectSetting) return;
    fvcore::CXPrinter* named = nullptr;
    if (fvcore::CPrintersClient* client = control_->PrintersClient();
        client != nullptr && client->FindPrinter(&named, page_settings_->PrinterName) == 0 && named != nullptr)
        control_->SetCurrentPrinter(named);
}

std::int64_t CFvViewView::GetPageBackColor(std::int32_t page) const {
    const FvFedObject* form = control_->Document().Printer()->GetPage(page).PageForm.get();
    if (form == nullptr) return -1;
    // Layers are searched from the last to the first: the last layer that is not transparent at
    // print gives the colour; none such, or no form, gives -1.
    for (auto layer = form->Layers.rbegin(); layer != form->Layers.rend(); ++layer)
        if (!(*layer)->TransparentAtPrint) return (*layer)->BackColor;
    return -1;
}

void CFvViewView::keyPressEvent(QKeyEvent* event) {
    // Ctrl+Shift with Page Up or Page Down goes to the first or last page; Left and Right move one
    // page. The scroll keys below are still handled after any of these.
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const int key = event->key();
    if (control_ != nullptr) {
        if (ctrl && shift && key == Qt::Key_PageUp) control_->FirstPage();
        if (ctrl && shift && key == Qt::Key_PageDown) control_->LastPage();
        if (key == Qt::Key_Left) control_->PreviousPage();
        if (key == Qt::Key_Right) control_->NextPage();
    }
    QScrollBar& bar = *verticalScrollBar();
    const int y = bar.value();
    // Page keys scroll by a viewport height, arrow keys by a line step.
    const int step = key == Qt::Key_PageUp || key == Qt::Key_PageDown ? viewport()->height() : kLineStep;
    if (key == Qt::Key_PageUp || key == Qt::Key_Up) {
        if (y != 0) {
            ScrollTo(horizontalScrollBar()->value(), y - step);
        } else if (control_ != nullptr && control_->GetPage() != 1 && control_->PreviousPage() == 0) {
            ScrollTo(horizontalScrollBar()->value(), bar.maximum());
        }
        return;
    }
    if (key == Qt::Key_PageDown || key == Qt::Key_Down) {
        const bool last = control_ == nullptr || control_->GetPage() >= control_->Document().PageCount();
        // At the bottom of a page that is not the last, a move to the next page that answers 0
        // shows its top; otherwise the view scrolls down, and the scroll bar keeps the value
        // within its range.
        if (y >= bar.maximum() && !last && control_->NextPage() == 0)
            ScrollTo(horizontalScrollBar()->value(), 0);
        else
            ScrollTo(horizontalScrollBar()->value(), y + step);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void CFvViewView::ScrollToHit(const Rect& rect) {
    // Taking the smaller corner on each axis accepts a rectangle whose sides are stored in either
    // order.
    ScrollTo(scale_.ToDeviceX(std::min(rect.left, rect.right)), scale_.ToDeviceY(std::min(rect.top, rect.bottom)));
}

void CFvViewView::ScrollTo(int x, int y) {
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(y);
}

// A click takes away the highlight of the last find hit.
void CFvViewView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && control_ != nullptr && control_->FindState().HitLength > 0) {
        control_->ClearFindHit();
        control_->UpdateAllViews(kHintFull);
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void CFvViewView::OnNotify(int code, int sender_id, int value) {
    if (control_ == nullptr) return;
    if (sender_id == kMainBarId && code == kNotifyFullUpdate) OnUpdate(kHintFull);
    if (sender_id == kMainBarId && code == kNotifyStatusRefresh) UpdateStatusBar();
    if (sender_id == kScaleBarId && code == kNotifyZoomChosen) {
        // The value mode is stored first, so UpdateFitScale keeps the chosen zoom instead of
        // replacing it with a fit.
        control_->StoreViewScaleMode(folViewScaleValue);
        control_->SetViewScale(value);
    }
    // Return in the zoom box gives the keyboard focus back to the page.
    if (sender_id == kScaleBarId && code == kNotifyReturn) setFocus();
}

void CFvViewView::OnCommand(int id) {
    if (control_ == nullptr) return;
    switch (id) {
    case kCmdFirstPage: control_->FirstPage(); break;
    case kCmdPreviousPage: control_->PreviousPage(); break;
    case kCmdNextPage: control_->NextPage(); break;
    case kCmdLastPage: control_->LastPage(); break;
    case kCmdFitWidth: control_->SetViewScaleMode(folViewScaleWidth); break;
    case kCmdFitHeight: control_->SetViewScaleMode(folViewScaleHeight); break;
    case kCmdFitWindow: control_->SetViewScaleMode(folViewScaleWindow); break;
    case kCmdPrint: OnPrint(); break;
    case kCmdPrinterSetup: OnPrinterSetup(); break;
    case kCmdFind: control_->ShowFind(true, false); break;
    case kCmdFindNext: control_->ShowFind(false, false); break;
    case kCmdFindPrevious: control_->ShowFind(false, true); break;
    default: break;
    }
}

void CFvViewView::OnPrint() {
    // Printing is refused silently when the control does not permit it.
    if (!control_->PrintPermitted()) return;
    const std::int32_t result = control_->PrintOut(printer_name_, control_->GetDocumentTitle(), 2);
    // Success and a user cancel show nothing; each known error has its own message, and any other
    // result gives the general print error.
    if (result == folViewNoError || result == folViewErrUserCancel) return;
    const std::uint32_t message = result == folViewErrNoPrintPages       ? kStrNoPrintablePage
                                  : result == folViewErrPrinterNotExists ? kStrInvalidPrinter
                                  : result == folViewErrNoPrinter        ? kStrNoPrinterInstalled
                                                                         : kStrPrintError;
    platform::forms::message_box(LoadViewString(message));
}

void CFvViewView::OnPrinterSetup() {
    // The page settings are applied to the printer first, so the dialog starts from them.
    if (page_settings_) control_->ApplyPageSettingsToPrinter(*page_settings_);
    std::string name;
    // The printer named by the page settings is offered only in the reflect-settings print mode,
    // and only if the user has not yet chosen a printer.
    if (control_->GetPrintMode() == folPrintAllReflectSetting && !control_->PrinterChosen() && page_settings_)
        name = page_settings_->PrinterName;
    std::int32_t result = control_->ShowPrinterSetup(name);
    // A named printer that does not exist is retried once with no name, so the dialog still opens;
    // the messages then report the second result.
    if (result == folViewErrPrinterNotExists && !name.empty()) result = control_->ShowPrinterSetup("");
    if (result == folViewErrPrinterControl || result == folViewErrNoPrinter)
        platform::forms::message_box(LoadViewString(kStrNoPrinterInstalled));
    else if (result == folViewErrPrinterNotExists)
        platform::forms::message_box(LoadViewString(kStrInvalidPrinter));
    if (DocumentOpen()) OnUpdate(kHintFull);
}

// The commands' states, as the idle update sets them.
void CFvViewView::UpdateCommand(int id, QAction& action) {
    if (control_ == nullptr) return;
    // Page moves ask the control; the fit, printer-setup and find commands only need an open
    // document, and the fit commands are checked when they are the current mode.
    const bool open = control_->Document().IsOpen();
    const std::int32_t mode = control_->GetViewScaleMode();
    switch (id) {
    case kCmdFirstPage: action.setEnabled(control_->CanMovePage(CFvViewCtrl::kFirst)); break;
    case kCmdPreviousPage: action.setEnabled(control_->CanMovePage(CFvViewCtrl::kPrevious)); break;
    case kCmdNextPage: action.setEnabled(control_->CanMovePage(CFvViewCtrl::kNext)); break;
    case kCmdLastPage: action.setEnabled(control_->CanMovePage(CFvViewCtrl::kLast)); break;
    case kCmdFitWidth:
        action.setEnabled(open);
        action.setChecked(mode == folViewScaleWidth);
        break;
    case kCmdFitHeight:
        action.setEnabled(open);
        action.setChecked(mode == folViewScaleHeight);
        break;
    case kCmdFitWindow:
        action.setEnabled(open);
        action.setChecked(mode == folViewScaleWindow);
        break;
    case kCmdPrint:
        // Print needs the state to be kOpen, not only IsOpen, and print permission as well.
        action.setEnabled(control_->Document().State() == CXDocument::kOpen && control_->PrintPermitted());
        break;
    case kCmdPrinterSetup:
    case kCmdFind:
    case kCmdFindNext:
    case kCmdFindPrevious: action.setEnabled(open); break;
    // Any id not handled here is disabled.
    default: action.setEnabled(false); break;
    }
}

}  // namespace fv
