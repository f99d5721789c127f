/*
 * Shared fixture for the viewer tests. SetUp creates the application, sets the Japanese texts,
 * registers FvCore and then FvView in the test registry, and creates the control by ProgID.
 * Control() reaches that control as CFvViewCtrl. RaisedBy turns an automation error into its code
 * and description.
 */
#include "controls/view/tests/view_test_support.h"

#include "controls/printers/fv_core_module.h"
#include "controls/view/fv_view_module.h"
#include "controls/view/view_strings.h"
#include "platform/automation/class_factory.h"
#include "platform/forms/application.h"
#include "platform/forms/simulate.h"

namespace fv::testing {

// The program's application object, as the host makes it (it lives until
// the process ends).
QApplication& App() { return platform::forms::ensure_application(); }

// Only AutomationError is caught, and any other exception passes through. A call that raises
// nothing gives a Raised with code 0 and an empty description.
Raised RaisedBy(const std::function<void()>& call) {
    try {
        call();
    } catch (const pa::AutomationError& e) {
        return {static_cast<std::uint32_t>(e.code()), e.description()};
    }
    return {};
}

void ViewTest::SetUp() {
    App();
    SetViewerLanguage(ViewerLanguage::kJapanese);
    ASSERT_EQ(fvcore::RegisterFvCore(), pa::S_OK);
    ASSERT_EQ(RegisterFvView(), pa::S_OK);
    host_ = NewControl();
    // control_ is a raw pointer into the object host_ holds, so it is valid only while host_ is.
    control_ = static_cast<CFvViewCtrl*>(host_.get());
    host_->put("DocumentPath", pa::Variant(dir_.path().string()));
}

// control_ is cleared before host_ releases the object it points into.
void ViewTest::TearDown() {
    control_ = nullptr;
    host_.reset();
    host_window_.reset();
}

void ViewTest::ShowWindow() {
    host_window_ = std::make_unique<QWidget>();
    host_window_->resize(900, 700);
    QWidget* window = Control().create_window(*host_window_, "FvView1");
    window->resize(host_window_->size());
    host_window_->show();
    ASSERT_TRUE(platform::forms::simulate::wait_active(host_window_.get()));
}

pa::Ref<pa::Dispatch> ViewTest::NewControl() { return pa::create_object(kViewProgId); }

}  // namespace fv::testing
