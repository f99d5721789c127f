// Every output member in every output state the control can be put in:
// the result, the output kind afterwards and whether a document stays open.
#include <filesystem>

#include "controls/draw/tests/draw_test_support.h"

namespace fv::testing {
namespace {

enum class State { Idle, DocumentWritten, DocumentAborted };

struct Case {
    State from;
    const char* call;
    std::int32_t result;
    std::int32_t output_after;
    bool document_open_after;
};

const Case kCases[] = {
    {State::Idle, "StartDocument", folNoError, folOutputDocument, true},
    {State::Idle, "EndDocument", folErrNotOpenDocument, folOutputNone, false},
    {State::Idle, "AbortDocument", folErrNotOpenDocument, folOutputNone, false},
    {State::Idle, "Initialize", folNoError, folOutputNone, false},
    {State::DocumentWritten, "StartDocument", folErrAlreadyOpenDocument, folOutputDocument, true},
    {State::DocumentWritten, "EndDocument", folNoError, folOutputNone, false},
    // An abort leaves the output kind as it was.
    {State::DocumentWritten, "AbortDocument", folNoError, folOutputDocument, false},
    {State::DocumentWritten, "Initialize", folErrAlreadyOpenDocument, folOutputNone, false},
    {State::DocumentAborted, "StartDocument", folNoError, folOutputDocument, true},
    {State::DocumentAborted, "EndDocument", folErrNotOpenDocument, folOutputDocument, false},
    {State::DocumentAborted, "AbortDocument", folErrNotOpenDocument, folOutputDocument, false},
    {State::DocumentAborted, "Initialize", folNoError, folOutputNone, false},
};

using DrawStateTest = DrawControlTest;

TEST_F(DrawStateTest, EveryOutputCallInEveryState) {
    int number = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.call) + " from state " + std::to_string(static_cast<int>(c.from)));
        control_ = pa::make_ref<CFvDrawCtrl>();
        host_ = control_.get();
        host_->put("DocumentPath", pa::Variant(dir_.path().string()));
        const std::string first = "first" + std::to_string(++number) + ".cid";
        if (c.from != State::Idle) ASSERT_EQ(Result("StartDocument", {pa::Variant(first), pa::Variant("d")}), 0);
        if (c.from == State::DocumentAborted) ASSERT_EQ(Result("AbortDocument"), 0);

        std::vector<pa::Variant> args;
        if (std::string(c.call) == "StartDocument") args = {pa::Variant("second.cid"), pa::Variant("d")};
        EXPECT_EQ(Result(c.call, args), c.result);
        EXPECT_EQ(host_->get("Output").to_i4(), c.output_after);
        EXPECT_EQ(control_->DocumentOpen(), c.document_open_after);
        // A document still open ends cleanly; an aborted one left no file.
        if (control_->DocumentOpen()) EXPECT_EQ(Result("EndDocument"), 0);
        if (c.from == State::DocumentAborted) EXPECT_FALSE(std::filesystem::exists(dir_.path() / first));
        std::filesystem::remove(dir_.path() / "second.cid");
    }
}

TEST_F(DrawStateTest, InitializeResetsThePageAndFormsButKeepsNamesAndPaths) {
    host_->put("FormPath", pa::Variant(std::filesystem::path(FixtureFormPath()).parent_path().string()));
    host_->put("DocumentName", pa::Variant("納品書"));
    host_->put("Password", pa::Variant("secret"));
    ASSERT_EQ(Result("StartDocument", {pa::Variant("x.cid"), pa::Variant("納品書")}), 0);
    Call("OpenForm", {pa::Variant("Fixture.FVF")});
    EXPECT_EQ(host_->get("Page").to_i4(), 1);
    EXPECT_EQ(Result("Initialize"), folErrAlreadyOpenDocument);
    EXPECT_EQ(host_->get("Page").to_i4(), 0);
    EXPECT_EQ(host_->get("DocumentFileName").to_string(), "");
    EXPECT_EQ(host_->get("Password").to_string(), "");
    EXPECT_EQ(host_->get("FvForms").to_dispatch()->get("Count").to_i4(), 0);
    EXPECT_EQ(host_->get("DocumentName").to_string(), "納品書");
    EXPECT_EQ(host_->get("DocumentPath").to_string(), dir_.path().string());
    // The abandoned document is gone.
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "x.cid"));
}

TEST(DrawWithoutFvCoreTest, DocumentsWorkAndPrinterMembersAnswerNoPrinter) {
    testsupport::ScopedRegistry registry;
    testsupport::TempDir dir("fvdraw-nocore");
    auto control = pa::make_ref<CFvDrawCtrl>();
    EXPECT_FALSE(control->HasPrinters());
    EXPECT_EQ(control->call("Initialize").to_i4(), folErrNoPrinter);
    EXPECT_EQ(control->get("FvPrinters").type(), pa::VT_DISPATCH);
    control->put("DocumentPath", pa::Variant(dir.path().string()));
    EXPECT_EQ(control->call("StartDocument", {pa::Variant("a.cid"), pa::Variant("a")}).to_i4(), 0);
    EXPECT_EQ(control->call("EndDocument").to_i4(), 0);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "a.cid"));
}

}  // namespace
}  // namespace fv::testing
