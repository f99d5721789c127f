/*
 * Creates and sizes the control's own window and the viewer frame inside it. create_window makes
 * the window once, sizes it from the stored extent and then builds the frame through
 * CreateViewerWindow. Afterwards the window's resize and SetExtent keep the frame filling the
 * window.
 */
#include "controls/view/view_window.h"

#include <QResizeEvent>

#include "controls/view/fv_view_ctrl.h"
#include "controls/view/view_doc.h"
#include "controls/view/view_frame.h"
#include "controls/view/view_view.h"

namespace fv {

CFvViewCtrlWindow::CFvViewCtrlWindow(CFvViewCtrl* control, QWidget* parent) : QWidget(parent), control_(control) {
    setObjectName(QStringLiteral("FvView"));
}

CFvViewCtrlWindow::~CFvViewCtrlWindow() = default;

void CFvViewCtrlWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Frame() can answer null before the viewer window exists; a resize then only changes the
    // control's own window.
    if (CFvViewFrame* frame = control_->Frame()) frame->setGeometry(0, 0, width(), height());
}

QWidget* CFvViewCtrl::create_window(QWidget& parent, const std::string& name) {
    // A second call returns the existing window unchanged and ignores the new parent and name.
    if (window_) return window_;
    auto* window = new CFvViewCtrlWindow(this, &parent);
    window->setObjectName(QString::fromStdString(name));
    window->setEnabled(props_.Enabled != 0);
    window_ = window;
    // Extents count in 1/2540 inch, so adding 1270 rounds to the nearest pixel: 5000 at 96 dpi
    // gives 481270 / 2540 = 189.
    if (props_.ExtentX > 0 && props_.ExtentY > 0)
        window->resize((window->logicalDpiX() * props_.ExtentX + 1270) / 2540,
                       (window->logicalDpiY() * props_.ExtentY + 1270) / 2540);
    window_created_ = CreateViewerWindow(window);
    return window;
}

bool CFvViewCtrl::CreateViewerWindow(QWidget* parent) {
    // An existing frame is only resized, and only before the first creation has succeeded.
    if (CFvViewFrame* frame = Frame()) {
        if (!window_created_ && parent) frame->setGeometry(0, 0, parent->width(), parent->height());
        return true;
    }
    // Without a parent the stored window hosts the new frame; the document object is made only
    // once and kept for later frames.
    QWidget* host = parent ? parent : window_.data();
    if (host == nullptr) return false;
    if (!view_doc_) view_doc_ = std::make_unique<CFvViewDoc>(this);
    auto* frame = new CFvViewFrame(this, view_doc_.get(), host);
    frame->setGeometry(0, 0, host->width(), host->height());
    frame->show();
    // The page view, not the zoom box at the head of the bars, takes the
    // keys when the host's window becomes active (a zoom box losing the
    // focus applies its value).
    frame->View()->setFocus();
    frame->View()->OnInitialUpdate();
    return true;
}

void CFvViewCtrl::SetExtent(int cx, int cy) {
    props_.ExtentX = cx;
    props_.ExtentY = cy;
    if (CFvViewFrame* frame = Frame()) frame->ResizeToExtent(cx, cy);
    if (window_)
        window_->resize((window_->logicalDpiX() * cx + 1270) / 2540, (window_->logicalDpiY() * cy + 1270) / 2540);
    if (view_doc_) view_doc_->NotifyViewsChanged();
}

}  // namespace fv
