#pragma once
// The viewer tests' world: FvCore and FvView registered in a test
// registry, the fixture documents (fixture_documents.h), and a viewer
// control reached through its dispatch interface.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/view/fv_view_ctrl.h"
#include "controls/view/tests/fixture_documents.h"
#include "platform/automation/dispatch.h"
#include "testsupport/testsupport.h"

namespace fv::testing {

namespace pa = platform::automation;

QApplication& App();

// What a call raised: its result code and description (0 when nothing).
struct Raised {
    std::uint32_t scode = 0;
    std::string description;
};
Raised RaisedBy(const std::function<void()>& call);

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A new control made through its class factory, as a host makes it.
    pa::Ref<pa::Dispatch> NewControl();
    std::int32_t Result(const std::string& name, std::vector<pa::Variant> args = {}) {
        return host_->call(name, args).to_i4();
    }
    CFvViewCtrl& Control() { return *control_; }
    // The control's window on a host window of 900 x 700 pixels, shown
    // and active, with the viewer window inside it.
    void ShowWindow();

    std::unique_ptr<QWidget> host_window_;

    testsupport::ScopedRegistry registry_;
    testsupport::TempDir dir_{"fvview"};
    pa::Ref<pa::Dispatch> host_;
    CFvViewCtrl* control_ = nullptr;
};

}  // namespace fv::testing
