#pragma once
// A drawing control as a host gets it: FvCore registered in a test
// registry (or not), the control driven only through its dispatch interface.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "controls/draw/fv_draw_ctrl.h"
#include "controls/draw/tests/test_bitmap.h"
#include "controls/printers/fv_core_module.h"
#include "engine/automation/tests/fixture_support.h"
#include "testsupport/testsupport.h"

namespace fv::testing {

namespace pa = platform::automation;

// The control's window and dialogs need an application.
inline QApplication& TestApplication() {
    static int argc = 1;
    static char name[] = "fvdraw_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: a static one is destroyed after the font database, and
    // with fonts registered at run time its destructor read freed memory.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// The forms of these tests (tests/forms), compiled by the build.
inline std::string DrawFormsDir() { return DRAW_FORMS_DIR; }

class DrawControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        ASSERT_EQ(fvcore::RegisterFvCore(), pa::S_OK);
        control_ = pa::make_ref<CFvDrawCtrl>();
        ASSERT_TRUE(control_->HasPrinters());
        host_ = control_.get();
        host_->put("DocumentPath", pa::Variant(dir_.path().string()));
    }
    pa::Variant Call(const std::string& name, std::vector<pa::Variant> args = {}) { return host_->call(name, args); }
    std::int32_t Result(const std::string& name, std::vector<pa::Variant> args = {}) {
        return Call(name, std::move(args)).to_i4();
    }
    static pa::Ref<pa::Dispatch> Object(pa::Dispatch& form, const std::string& name) {
        return form.get("FvObjects").to_dispatch()->get("Item", {pa::Variant(name)}).to_dispatch();
    }
    testsupport::ScopedRegistry registry_;
    testsupport::TempDir dir_{"fvdraw"};
    pa::Ref<CFvDrawCtrl> control_;
    pa::Dispatch* host_ = nullptr;
};

// The slip form (tests/forms/Slip.xml), its picture in the test folder.
class SlipTest : public DrawControlTest {
protected:
    void SetUp() override {
        DrawControlTest::SetUp();
        WriteBmp(dir_.path() / "logo.bmp", 8, 4, kLogoColor);
        host_->put("FormPath", pa::Variant(DrawFormsDir()));
        host_->put("ImagePath", pa::Variant(dir_.path().string()));
    }
    // The value of field `field` (1-20) on page `page`.
    static std::string Value(int page, int field) {
        char text[32];
        std::snprintf(text, sizeof text, "V%02d-P%04d", field, page);
        return text;
    }
    // Fills one page of the slip: its number and the twenty values.
    static void FillSlip(pa::Dispatch& form, int page) {
        form.call("ClearAllFields");
        Object(form, "伝票番号")->put("Text", pa::Variant(std::int32_t{100000 + page}));
        for (int field = 1; field <= 20; ++field) {
            char name[16];
            std::snprintf(name, sizeof name, "値%02d", field);
            Object(form, name)->put("Text", pa::Variant(Value(page, field)));
        }
    }
    static constexpr std::uint32_t kLogoColor = 0x000000FF;  // red
};

}  // namespace fv::testing
