#pragma once
// A viewer control made by its ProgID as a host makes it, shown in a
// window of its own of `width` × `height` pixels, for the benchmarks.
// FvCore and FvView must be registered first.

#include <QApplication>
#include <QWidget>

#include "controls/view/fv_view_ctrl.h"
#include "controls/view/fv_view_module.h"
#include "platform/automation/class_factory.h"

namespace fv::testing {

struct ViewerWindow {
    ViewerWindow(int width, int height)
        : host(platform::automation::create_object(kViewProgId)), control(static_cast<CFvViewCtrl&>(*host)) {
        window.resize(width, height);
        control.create_window(window, "FvView1")->resize(window.size());
        window.show();
        QApplication::processEvents();
    }

    platform::automation::Ref<platform::automation::Dispatch> host;
    CFvViewCtrl& control;
    QWidget window;  // goes before the control
};

}  // namespace fv::testing
