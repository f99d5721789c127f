#pragma once
// A scripted user's step on the print preview that opens next.
//
// A print that cannot reach the preview (no printer, a document that did
// not start) shows a message box where the preview was expected. The step
// then fails the test with what the box says and closes it, so that the
// test goes on to fail on what it checks, instead of working a message box
// as if it were the preview.

#include <gtest/gtest.h>

#include <QLabel>
#include <functional>
#include <string>
#include <utility>

#include "app/core/reports/print_preview.h"
#include "platform/forms/dialog_script.h"

namespace report_test {

inline void on_preview(platform::forms::DialogScript& script, std::function<void(orvane::Print_View&)> work) {
    script.act([work = std::move(work)](QWidget& window) {
        if (auto* view = dynamic_cast<orvane::Print_View*>(&window)) {
            work(*view);
            return;
        }
        std::string said;
        for (const QLabel* label : window.findChildren<QLabel*>()) said += label->text().toStdString() + " ";
        ADD_FAILURE() << "the print preview was expected, " << window.metaObject()->className() << " \""
                      << window.windowTitle().toStdString() << "\" opened: " << said;
        window.close();
    });
}

}  // namespace report_test
