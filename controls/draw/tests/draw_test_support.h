#pragma once
// A drawing control as a host gets it: FvCore registered in a test
// registry (or not), the control driven only through its dispatch interface.
#include <gtest/gtest.h>

#include "controls/draw/fv_draw_ctrl.h"
#include "controls/printers/fv_core_module.h"
#include "engine/automation/tests/fixture_support.h"
#include "testsupport/testsupport.h"

namespace fv::testing {

namespace pa = platform::automation;

class DrawControlTest : public ::testing::Test {
protected:
    void SetUp() override {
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
    testsupport::ScopedRegistry registry_;
    testsupport::TempDir dir_{"fvdraw"};
    pa::Ref<CFvDrawCtrl> control_;
    pa::Dispatch* host_ = nullptr;
};

}  // namespace fv::testing
