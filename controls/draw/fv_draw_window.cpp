#include "controls/draw/fv_draw_window.h"

#include <cmath>

#include "controls/draw/fv_draw_ctrl.h"

namespace fv {

FvDrawWindow::FvDrawWindow(QWidget& parent) : QWidget(&parent) {
    const int side = static_cast<int>(std::lround(kExtentHimetric / 2540.0 * logicalDpiX()));
    setFixedSize(side, side);
    setToolTip(QString::fromUtf8(kToolTip));
    // Invisible at run time: the host sees nothing of it on its form.
    setVisible(false);
}

QWidget* CFvDrawCtrl::create_window(QWidget& parent, const std::string& name) {
    if (window_) return window_;
    window_ = new FvDrawWindow(parent);
    window_->setObjectName(QString::fromStdString(name));
    return window_;
}

QWidget* CFvDrawCtrl::Window() const { return window_; }

}  // namespace fv
