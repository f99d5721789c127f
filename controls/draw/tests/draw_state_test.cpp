// Every output member in every output state the control can be put in:
// the result, the output kind afterwards and whether a document stays open.
#include <filesystem>
#include <fstream>

#include "controls/draw/tests/draw_test_support.h"
#include "platform/gdi/dc_handles.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/image_surface.h"

namespace fv::testing {
namespace {

// Each state is reached from a fresh control by the setup calls in the loop: DocumentWritten by
// StartDocument, DocumentAborted by StartDocument then AbortDocument, DocumentRead by
// OpenDocumentNotDraw of stored.cid, PrinterJob by StartPrinter, and HostDC by SetOutputDC.
enum class State { Idle, DocumentWritten, DocumentAborted, DocumentRead, PrinterJob, HostDC };

// The result of ending a job without pages is the server's affair.
constexpr std::int32_t kAnyResult = 1000;

// One row holds the state built first, the member called by name, its expected answer, the Output
// value read right after, and whether DocumentOpen() is then true.
struct Case {
    State from;
    const char* call;
    std::int32_t result;
    std::int32_t output_after;
    bool document_open_after;
};

// Initialize during an open document or job answers the matching already-open error, yet it still
// leaves Output none and no document open; reading a stored document leaves the output kind as it
// was.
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
    {State::Idle, "OpenDocumentNotDraw", folNoError, folOutputNone, true},
    {State::Idle, "CloseDocumentNotDraw", folErrNotOpenDocument, folOutputNone, false},
    {State::DocumentWritten, "OpenDocumentNotDraw", folErrAlreadyOpenDocument, folOutputDocument, true},
    {State::DocumentWritten, "CloseDocumentNotDraw", folNoError, folOutputDocument, false},
    {State::DocumentAborted, "OpenDocumentNotDraw", folNoError, folOutputDocument, true},
    {State::DocumentAborted, "CloseDocumentNotDraw", folErrNotOpenDocument, folOutputDocument, false},
    // A stored document opened for reading is never written nor deleted.
    {State::DocumentRead, "StartDocument", folErrAlreadyOpenDocument, folOutputNone, true},
    {State::DocumentRead, "EndDocument", folNoError, folOutputNone, false},
    {State::DocumentRead, "AbortDocument", folNoError, folOutputNone, false},
    {State::DocumentRead, "Initialize", folErrAlreadyOpenDocument, folOutputNone, false},
    {State::DocumentRead, "OpenDocumentNotDraw", folErrAlreadyOpenDocument, folOutputNone, true},
    {State::DocumentRead, "CloseDocumentNotDraw", folNoError, folOutputNone, false},
    {State::DocumentRead, "StartPrinter", folErrAlreadyOpenDocument, folOutputNone, true},
    {State::Idle, "StartPrinter", folNoError, folOutputPrinter, false},
    {State::Idle, "EndPrinter", folErrNotOpenPrinter, folOutputNone, false},
    {State::Idle, "AbortPrinter", folErrNotOpenPrinter, folOutputNone, false},
    {State::DocumentWritten, "StartPrinter", folErrAlreadyOpenDocument, folOutputDocument, true},
    {State::DocumentWritten, "EndPrinter", folErrNotOpenPrinter, folOutputDocument, true},
    {State::DocumentWritten, "AbortPrinter", folErrNotOpenPrinter, folOutputDocument, true},
    {State::PrinterJob, "StartDocument", folErrAlreadyOpenPrinter, folOutputPrinter, false},
    {State::PrinterJob, "EndDocument", folErrNotOpenDocument, folOutputPrinter, false},
    {State::PrinterJob, "AbortDocument", folErrNotOpenDocument, folOutputPrinter, false},
    {State::PrinterJob, "Initialize", folErrAlreadyOpenPrinter, folOutputNone, false},
    {State::PrinterJob, "OpenDocumentNotDraw", folErrAlreadyOpenPrinter, folOutputPrinter, false},
    {State::PrinterJob, "CloseDocumentNotDraw", folErrNotOpenDocument, folOutputPrinter, false},
    {State::PrinterJob, "StartPrinter", folErrAlreadyOpenPrinter, folOutputPrinter, false},
    {State::PrinterJob, "EndPrinter", kAnyResult, folOutputNone, false},
    // An abort leaves the output kind as it was.
    {State::PrinterJob, "AbortPrinter", folNoError, folOutputPrinter, false},
    {State::DocumentWritten, "PrintDocument", folErrAlreadyOpenDocument, folOutputDocument, true},
    {State::DocumentRead, "PrintDocument", folErrAlreadyOpenDocument, folOutputNone, true},
    {State::PrinterJob, "PrintDocument", folErrAlreadyOpenPrinter, folOutputPrinter, false},
    {State::Idle, "SetOutputDC", folNoError, folOutputDC, false},
    {State::DocumentWritten, "SetOutputDC", folErrAlreadyOpenDocument, folOutputDocument, true},
    {State::DocumentAborted, "SetOutputDC", folNoError, folOutputDC, false},
    {State::DocumentRead, "SetOutputDC", folErrAlreadyOpenDocument, folOutputNone, true},
    {State::PrinterJob, "SetOutputDC", folErrAlreadyOpenPrinter, folOutputPrinter, false},
    {State::HostDC, "SetOutputDC", folNoError, folOutputDC, false},
    {State::HostDC, "StartDocument", folNoError, folOutputDocument, true},
    {State::HostDC, "EndDocument", folErrNotOpenDocument, folOutputDC, false},
    {State::HostDC, "OpenDocumentNotDraw", folNoError, folOutputDC, true},
    {State::HostDC, "StartPrinter", folNoError, folOutputPrinter, false},
    {State::HostDC, "EndPrinter", folErrNotOpenPrinter, folOutputDC, false},
    {State::HostDC, "AbortPrinter", folErrNotOpenPrinter, folOutputDC, false},
    {State::HostDC, "Initialize", folNoError, folOutputNone, false},
};

using DrawStateTest = DrawControlTest;

TEST_F(DrawStateTest, EveryOutputCallInEveryState) {
    // The host's device context that SetOutputDC lends the control.
    platform::gdi::ImageSurface surface(100, 100, 96, 96);
    // The surface and its handle live for the whole test, so every row that lends a context lends
    // this same handle.
    platform::gdi::DeviceContext host_dc(surface);
    const platform::gdi::ScopedDCHandle handle(host_dc);
    // The stored document that the reading state opens.
    ASSERT_EQ(Result("StartDocument", {pa::Variant("stored.cid"), pa::Variant("stored")}), 0);
    ASSERT_EQ(Result("EndDocument"), 0);
    // The size is taken once and every row checks it again, showing that no call wrote or deleted
    // the stored document.
    const auto stored_size = std::filesystem::file_size(dir_.path() / "stored.cid");
    // Each row gets its own first document name, for example first3.cid for the third row, so an
    // abort check never sees another row's file.
    int number = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.call) + " from state " + std::to_string(static_cast<int>(c.from)));
        // Each row gets a new control with host_ pointing at it, so no state leaks between rows,
        // and DocumentPath makes the bare names below land in the test folder.
        control_ = pa::make_ref<CFvDrawCtrl>();
        host_ = control_.get();
        host_->put("DocumentPath", pa::Variant(dir_.path().string()));
        const std::string first = "first" + std::to_string(++number) + ".cid";
        if (c.from == State::DocumentWritten || c.from == State::DocumentAborted) {
            ASSERT_EQ(Result("StartDocument", {pa::Variant(first), pa::Variant("d")}), 0);
        }
        if (c.from == State::DocumentAborted) {
            ASSERT_EQ(Result("AbortDocument"), 0);
        }
        if (c.from == State::DocumentRead) {
            ASSERT_EQ(Result("OpenDocumentNotDraw", {pa::Variant("stored.cid")}), 0);
        }
        if (c.from == State::PrinterJob) {
            ASSERT_EQ(Result("StartPrinter", {pa::Variant(""), pa::Variant("job")}), 0);
        }
        if (c.from == State::HostDC) {
            ASSERT_EQ(Result("SetOutputDC", {pa::Variant(handle.Handle())}), 0);
        }

        std::vector<pa::Variant> args;
        // StartDocument writes second.cid, a name distinct from the setup's first document.
        if (std::string(c.call) == "StartDocument") args = {pa::Variant("second.cid"), pa::Variant("d")};
        if (std::string(c.call) == "OpenDocumentNotDraw" || std::string(c.call) == "PrintDocument")
            args = {pa::Variant("stored.cid")};
        if (std::string(c.call) == "StartPrinter") args = {pa::Variant(""), pa::Variant("job")};
        // From HostDC this lends the same handle again, which answers 0.
        if (std::string(c.call) == "SetOutputDC") args = {pa::Variant(handle.Handle())};
        const std::int32_t result = Result(c.call, args);
        if (c.result != kAnyResult) {
            EXPECT_EQ(result, c.result);
        }
        EXPECT_EQ(host_->get("Output").to_i4(), c.output_after);
        EXPECT_EQ(control_->DocumentOpen(), c.document_open_after);
        // The host's context is lent until a printer job or Initialize.
        const bool lent = (c.from == State::HostDC || (std::string(c.call) == "SetOutputDC" && c.result == 0)) &&
                          std::string(c.call) != "Initialize" &&
                          !(std::string(c.call) == "StartPrinter" && c.result == 0);
        // hDC is checked only when no job is open; lent expects the host's handle after a
        // successful SetOutputDC or after any call from HostDC except Initialize and a successful
        // StartPrinter, and expects 0 otherwise.
        if (!control_->PrinterJobOpen()) {
            EXPECT_EQ(host_->get("hDC").to_i4(), lent ? handle.Handle() : 0);
        }
        // A document still open ends cleanly; an aborted one left no file.
        if (control_->DocumentOpen()) {
            // Every document still open, whether written or read, must end with 0.
            EXPECT_EQ(Result("EndDocument"), 0);
        }
        const std::string call = c.call;
        // Initialize ends a job even though it answers folErrAlreadyOpenPrinter, so it counts
        // alongside EndPrinter and AbortPrinter.
        const bool job_ends = call == "Initialize" || call == "EndPrinter" || call == "AbortPrinter";
        const bool job_open =
            (call == "StartPrinter" && c.result == folNoError) || (c.from == State::PrinterJob && !job_ends);
        EXPECT_EQ(control_->PrinterJobOpen(), job_open);
        if (control_->PrinterJobOpen()) {
            // A job still open is aborted before the next row replaces the control.
            EXPECT_EQ(Result("AbortPrinter"), 0);
        }
        EXPECT_EQ(std::filesystem::file_size(dir_.path() / "stored.cid"), stored_size);
        // From DocumentAborted, the aborted first file must be gone whatever the row's call did.
        if (c.from == State::DocumentAborted) { EXPECT_FALSE(std::filesystem::exists(dir_.path() / first));
}
        // second.cid is deleted so the next StartDocument row starts without it.
        std::filesystem::remove(dir_.path() / "second.cid");
    }
}

TEST_F(DrawStateTest, InitializeResetsThePageAndFormsButKeepsNamesAndPaths) {
    // FormPath points at the fixture form's folder so that OpenForm finds Fixture.FVF.
    host_->put("FormPath", pa::Variant(std::filesystem::path(FixtureFormPath()).parent_path().string()));
    host_->put("DocumentName", pa::Variant("納品書"));
    host_->put("Password", pa::Variant("secret"));
    ASSERT_EQ(Result("StartDocument", {pa::Variant("x.cid"), pa::Variant("納品書")}), 0);
    Call("OpenForm", {pa::Variant("Fixture.FVF")});
    // StartDocument followed by OpenForm leaves Page at 1.
    EXPECT_EQ(host_->get("Page").to_i4(), 1);
    // Initialize answers folErrAlreadyOpenDocument and still resets everything checked below.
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

TEST_F(DrawStateTest, OpenDocumentNotDrawReadsTheHeaderAndRefusesBadFiles) {
    // With DocumentPath empty, the names passed are full paths.
    host_->put("DocumentPath", pa::Variant(""));
    EXPECT_EQ(Result("OpenDocumentNotDraw", {pa::Variant((dir_.path() / "none.cid").string())}), folErrOpenDocument);
    const auto junk = dir_.path() / "junk.cid";
    // The temporary stream is flushed and closed at the end of this statement, before the open is
    // tried.
    std::ofstream(junk) << "no document";
    EXPECT_EQ(Result("OpenDocumentNotDraw", {pa::Variant(junk.string())}), folErrOpenDocument);
    // Neither failure leaves a document open.
    EXPECT_FALSE(control_->DocumentOpen());
    host_->put("DocumentPath", pa::Variant(dir_.path().string()));
    ASSERT_EQ(Result("StartDocument", {pa::Variant("titled.cid"), pa::Variant("請求書")}), 0);
    ASSERT_EQ(Result("EndDocument"), 0);
    // DocumentName is changed so the read below must take the stored title 請求書 from the document's
    // header.
    host_->put("DocumentName", pa::Variant("other"));
    ASSERT_EQ(Result("OpenDocumentNotDraw", {pa::Variant("titled.cid")}), 0);
    EXPECT_EQ(host_->get("DocumentName").to_string(), "請求書");
    EXPECT_EQ(Result("CloseDocumentNotDraw"), 0);
}

// This test runs without the fixture, on a fresh control where HasPrinters() is false: every
// printer member answers folErrNoPrinter and Printer is no object, while FvPrinters is still an
// object and documents are written as usual.
TEST(DrawWithoutFvCoreTest, DocumentsWorkAndPrinterMembersAnswerNoPrinter) {
    testsupport::ScopedRegistry registry;
    testsupport::TempDir dir("fvdraw-nocore");
    auto control = pa::make_ref<CFvDrawCtrl>();
    EXPECT_FALSE(control->HasPrinters());
    EXPECT_EQ(control->call("Initialize").to_i4(), folErrNoPrinter);
    EXPECT_EQ(control->call("ShowPrinterSetup", {pa::Variant("")}).to_i4(), folErrNoPrinter);
    EXPECT_EQ(control->call("ShowPrintDialogInternal", {pa::Variant("")}).to_i4(), folErrNoPrinter);
    EXPECT_EQ(control->call("StartPrinter", {pa::Variant(""), pa::Variant("x")}).to_i4(), folErrNoPrinter);
    EXPECT_EQ(control->call("PrintDocument", {pa::Variant("a.cid")}).to_i4(), folErrNoPrinter);
    EXPECT_FALSE(control->get("Printer").to_dispatch());
    EXPECT_EQ(control->get("FvPrinters").type(), pa::VT_DISPATCH);
    control->put("DocumentPath", pa::Variant(dir.path().string()));
    EXPECT_EQ(control->call("StartDocument", {pa::Variant("a.cid"), pa::Variant("a")}).to_i4(), 0);
    EXPECT_EQ(control->call("EndDocument").to_i4(), 0);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "a.cid"));
}

}  // namespace
}  // namespace fv::testing

namespace fv::testing {
namespace {

TEST_F(DrawStateTest, PrinterJobsByNameAndTheirJobId) {
    // An unknown name answers folErrPrinterNotExists and opens nothing.
    EXPECT_EQ(Result("StartPrinter", {pa::Variant("no such printer"), pa::Variant("x")}), folErrPrinterNotExists);
    EXPECT_FALSE(control_->PrinterJobOpen());
    EXPECT_EQ(host_->get("Output").to_i4(), folOutputNone);
    // An empty name starts a job whose title becomes DocumentName and whose first page is 1.
    ASSERT_EQ(Result("StartPrinter", {pa::Variant(""), pa::Variant("出荷伝票")}), 0);
    const std::int32_t job = host_->get("JobID").to_i4();
    EXPECT_GT(job, 0);
    EXPECT_EQ(host_->get("DocumentName").to_string(), "出荷伝票");
    EXPECT_EQ(host_->get("Page").to_i4(), 1);
    // AbortPrinter keeps the job number, and only Initialize puts it back to 0.
    EXPECT_EQ(Result("AbortPrinter"), 0);
    EXPECT_EQ(host_->get("JobID").to_i4(), job);
    EXPECT_EQ(Result("Initialize"), 0);
    EXPECT_EQ(host_->get("JobID").to_i4(), 0);
}

}  // namespace
}  // namespace fv::testing
