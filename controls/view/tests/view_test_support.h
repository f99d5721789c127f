#pragma once
// The viewer tests' world: FvCore and FvView registered in a test
// registry, output documents written by a real drawing control from the
// forms in tests/forms (one page, many pages, mixed papers, locked), and a
// viewer control reached through its dispatch interface.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "controls/view/fv_view_ctrl.h"
#include "platform/automation/dispatch.h"
#include "testsupport/testsupport.h"

namespace fv::testing {

namespace pa = platform::automation;

QApplication& App();

// One page of a fixture: its form ("ViewPage.FVF" A4 upright or
// "ViewWide.FVF" A5 turned), the printer's paper for it (code and
// orientation; 0 keeps the printer's), its page-number text and its
// offsets in millimetres.
struct PageSpec {
    std::string form = "ViewPage.FVF";
    std::int32_t paper_size = 0;
    std::int32_t orientation = 0;
    std::string number;
    std::int32_t offset_x_mm = 0;
    std::int32_t offset_y_mm = 0;
};

struct DocumentSpec {
    std::string title = "見本";
    std::vector<PageSpec> pages;
    std::string password;  // locked when not empty
    bool no_print = false;
};

// Writes the document with a drawing control driven by name, as a host
// drives it; answers its full path.
std::string WriteDocument(const std::filesystem::path& dir, const std::string& file, const DocumentSpec& spec);
// n upright A4 pages numbered "1".."n".
DocumentSpec Pages(int count);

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

    testsupport::ScopedRegistry registry_;
    testsupport::TempDir dir_{"fvview"};
    pa::Ref<pa::Dispatch> host_;
    CFvViewCtrl* control_ = nullptr;
};

}  // namespace fv::testing
