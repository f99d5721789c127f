#include "controls/view/tests/view_test_support.h"

#include <map>

#include "controls/draw/fv_draw_ctrl.h"
#include "controls/printers/fv_core_module.h"
#include "controls/view/fv_view_module.h"
#include "controls/view/view_strings.h"
#include "platform/automation/class_factory.h"
#include "platform/printing/printers.h"

namespace fv::testing {

QApplication& App() {
    static int argc = 1;
    static char name[] = "fvview_test";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

DocumentSpec Pages(int count) {
    DocumentSpec spec;
    for (int page = 1; page <= count; ++page) spec.pages.push_back(PageSpec{.number = std::to_string(page)});
    return spec;
}

std::string WriteDocument(const std::filesystem::path& dir, const std::string& file, const DocumentSpec& spec) {
    auto draw = pa::make_ref<CFvDrawCtrl>();
    draw->put("FormPath", pa::Variant(std::string(FVVIEW_FORMS_DIR)));
    draw->put("DocumentPath", pa::Variant(dir.string()));
    draw->put("Unit", pa::Variant(std::int32_t{0}));  // millimetres
    if (!spec.password.empty()) {
        draw->put("Password", pa::Variant(spec.password));
        draw->put("Flags", pa::Variant(std::int32_t{64 | (spec.no_print ? 128 : 0)}));
    }
    EXPECT_EQ(draw->call("StartDocument", {pa::Variant(file), pa::Variant(spec.title)}).to_i4(), 0);
    std::map<std::string, pa::Ref<pa::Dispatch>> forms;
    pa::Ref<pa::Dispatch> printer;
    const std::string printer_name = platform::printing::DefaultPrinterName();
    if (!printer_name.empty())
        printer = draw->get("FvPrinters").to_dispatch()->get("Item", {pa::Variant(printer_name)}).to_dispatch();
    for (const PageSpec& page : spec.pages) {
        auto& form = forms[page.form];
        if (!form) form = draw->call("OpenForm", {pa::Variant(page.form)}).to_dispatch();
        form->call("ClearAllFields");
        form->get("FvObjects")
            .to_dispatch()
            ->get("Item", {pa::Variant("頁")})
            .to_dispatch()
            ->put("Text", pa::Variant(page.number));
        form->put("OffsetX", pa::Variant(page.offset_x_mm));
        form->put("OffsetY", pa::Variant(page.offset_y_mm));
        if (printer && page.paper_size != 0) {
            printer->put("PaperSize", pa::Variant(page.paper_size));
            printer->put("Orientation", pa::Variant(page.orientation));
        }
        EXPECT_EQ(form->call("PrintOut").to_i4(), 0);
    }
    for (auto& [name, form] : forms) form->call("Close");
    EXPECT_EQ(draw->call("EndDocument").to_i4(), 0);
    return (dir / file).string();
}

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
