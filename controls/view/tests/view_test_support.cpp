#include "controls/view/tests/view_test_support.h"

#include "controls/printers/fv_core_module.h"
#include "controls/view/fv_view_module.h"
#include "controls/view/view_strings.h"
#include "platform/automation/class_factory.h"
#include "platform/forms/application.h"

namespace fv::testing {

// The program's application object, as the host makes it (it lives until
// the process ends).
QApplication& App() { return platform::forms::ensure_application(); }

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
    control_ = static_cast<CFvViewCtrl*>(host_.get());
    host_->put("DocumentPath", pa::Variant(dir_.path().string()));
}

void ViewTest::TearDown() {
    control_ = nullptr;
    host_.reset();
}

pa::Ref<pa::Dispatch> ViewTest::NewControl() { return pa::create_object(kViewProgId); }

}  // namespace fv::testing
