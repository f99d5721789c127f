// Pages printed in a printer job through the local PDF queue, driven only
// through the dispatch interface, and the PDF the queue wrote read back
// with pdfinfo, pdftotext and PyMuPDF.
#include <chrono>

#include "controls/draw/tests/draw_test_support.h"
#include "controls/draw/tests/printed_pdf.h"
#include "testsupport/cups/own_print_jobs.h"

namespace fv::testing {
namespace {

// Each test sends pages to the local PDF queue, finds the PDF a job produced by its job number and
// the time in submitted_, and reads it back as per-page sizes, texts, drawings and images.
class DrawPrintTest : public SlipTest {
protected:
    // Ends the job and takes the PDF the queue wrote for it.
    PrintedPdf EndAndRead() {
        // The job number is read while the job is still open, and it is the key used to collect
        // the PDF once EndPrinter has sent the job.
        const int job = host_->get("JobID").to_i4();
        EXPECT_EQ(Result("EndPrinter"), 0);
        // Tests that never call BeforePrint pass the time the fixture was built here.
        const auto pdf = testsupport::take_printed_pdf(job, dir_.path(), submitted_);
        EXPECT_TRUE(pdf) << "job " << job << " printed nothing";
        // When no PDF is found, an empty PrintedPdf comes back, so the caller's ASSERT on the page
        // count fails instead of indexing pages that are not there.
        return pdf ? ReadPrintedPdf(*pdf) : PrintedPdf{};
    }
    // Marks the moment before a print, whose job is then the one made since.
    void BeforePrint() {
        submitted_ = std::filesystem::file_time_type::clock::now();
        // This snapshot of print jobs lets jobs_.only() later name the one job a PrintDocument
        // call made.
        jobs_ = testsupport::OwnPrintJobs();
    }
    std::filesystem::file_time_type submitted_ = std::filesystem::file_time_type::clock::now();
    testsupport::OwnPrintJobs jobs_;
};

TEST_F(DrawPrintTest, TheHostSequenceInAPrinterJobPrintsEveryValueWhereTheFormHasIt) {
    // Initialize's answer is not checked here; the test only wants a reset control before the job
    // starts.
    Result("Initialize");
    ASSERT_EQ(Result("StartPrinter", {pa::Variant("Orvane_PDF"), pa::Variant("納品書")}), 0);
    auto form = Call("OpenForm", {pa::Variant("Slip.FVF")}).to_dispatch();
    for (int page = 1; page <= 3; ++page) {
        FillSlip(*form, page);
        EXPECT_EQ(form->call("PrintOut").to_i4(), 0);
        // StartPrinter leaves Page at 1 and each PrintOut moves it on by one, so after page 3 it
        // reads 4.
        EXPECT_EQ(host_->get("Page").to_i4(), page + 1);
    }
    form->call("Close");
    const PrintedPdf pdf = EndAndRead();
    ASSERT_EQ(pdf.sizes.size(), 3u);
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const std::size_t i = static_cast<std::size_t>(page - 1);
        // A4 in points: 210 mm × 72 / 25.4 ≈ 595.3, and 297 mm gives ≈ 841.9; 1.5 pt of slack is
        // allowed.
        EXPECT_NEAR(pdf.sizes[i].x1, 595.3, 1.5);
        EXPECT_NEAR(pdf.sizes[i].y1, 841.9, 1.5);
        EXPECT_NE(pdf.texts[i].find("納品書"), std::string::npos);
        // Each page must carry 100000 plus its page number, for example 100002 on page 2.
        EXPECT_NE(pdf.texts[i].find(std::to_string(100000 + page)), std::string::npos);
        for (int field = 1; field <= 20; ++field)
            EXPECT_NE(pdf.texts[i].find(Value(page, field)), std::string::npos) << Value(page, field);
        // Page 1 is checked for page 2's first value and every later page for page 1's first
        // value, which shows any field text kept from an earlier page.
        EXPECT_EQ(pdf.texts[i].find(Value(page == 1 ? 2 : 1, 1)), std::string::npos) << "cleared between pages";
        // The frame, the dividing line (0.5 mm thick) and the picture.
        EXPECT_TRUE(PrintedPdf::Has(pdf.drawings[i], PtBox(15, 40, 195, 190), 2.5));
        // The dividing line at 60 mm is 0.5 mm thick, so it spans 59.75 to 60.25.
        EXPECT_TRUE(PrintedPdf::Has(pdf.drawings[i], PtBox(15, 59.75, 195, 60.25), 2.5));
        // The picture is matched among the page's images, not its drawings, with a tighter slack
        // of 2.0.
        EXPECT_TRUE(PrintedPdf::Has(pdf.images[i], PtBox(150, 15, 180, 30), 2.0));
    }
}

TEST_F(DrawPrintTest, OverlappedFormsShareOnePageUntilAPageBreak) {
    ASSERT_EQ(Result("StartPrinter", {pa::Variant(""), pa::Variant("重ね刷り")}), 0);
    auto form = Call("OpenForm", {pa::Variant("Slip.FVF")}).to_dispatch();
    for (int part = 0; part < 3; ++part) {
        form->call("ClearAllFields");
        Object(*form, "値01")->put("Text", pa::Variant(Value(1, part + 1)));
        form->put("OffsetY", pa::Variant(part * 1000));  // 10 mm lower each time
        // Only the third call passes true: the first two answer 0 and keep Page at 1, and the
        // third moves Page to 2, so the job holds a single page.
        EXPECT_EQ(form->call("OverlappedPrintOut", {pa::Variant(part == 2)}).to_i4(), 0);
        EXPECT_EQ(host_->get("Page").to_i4(), part == 2 ? 2 : 1);
    }
    const PrintedPdf pdf = EndAndRead();
    ASSERT_EQ(pdf.sizes.size(), 1u);
    for (int part = 0; part < 3; ++part) EXPECT_NE(pdf.texts[0].find(Value(1, part + 1)), std::string::npos);
    // OffsetY values of 0, 1000 and 2000 put the frame's top at 40, 50 and 60, each copy 10 lower
    // than the one before.
    for (int part = 0; part < 3; ++part)
        EXPECT_TRUE(PrintedPdf::Has(pdf.drawings[0], PtBox(15, 40 + 10 * part, 195, 190 + 10 * part), 2.5));
}

TEST_F(DrawPrintTest, PrintDocumentPrintsTheHostsDocumentPlainOrLocked) {
    struct Case {
        const char* title;
        bool locked;
    };
    for (const Case& c : {Case{"FvDraw plain slips", false}, Case{"FvDraw locked slips", true}}) {
        SCOPED_TRACE(c.title);
        // Initialize between cases resets the control, so the first case's Password and forms do
        // not reach the second case.
        Result("Initialize");
        // Flags is set in every case before StartDocument, 0 for plain and bit 6 (64) for locked,
        // so the document is written with that value.
        host_->put("Flags", pa::Variant(c.locked ? 1 << 6 : 0));
        if (c.locked) host_->put("Password", pa::Variant("hana2026"));
        ASSERT_EQ(Result("StartDocument", {pa::Variant("slips.cid"), pa::Variant(c.title)}), 0);
        auto form = Call("OpenForm", {pa::Variant("Slip.FVF")}).to_dispatch();
        for (int page = 1; page <= 3; ++page) {
            FillSlip(*form, page);
            ASSERT_EQ(form->call("PrintOut").to_i4(), 0);
        }
        form->call("Close");
        ASSERT_EQ(Result("EndDocument"), 0);

        if (c.locked) {
            // A wrong password is refused with folErrNotPassword, and then the right one is put
            // back for the real print.
            host_->put("Password", pa::Variant("wrong-one"));
            EXPECT_EQ(Result("PrintDocument", {pa::Variant("slips.cid")}), folErrNotPassword);
            host_->put("Password", pa::Variant("hana2026"));
        }
        BeforePrint();
        ASSERT_EQ(Result("PrintDocument", {pa::Variant("slips.cid")}), 0);
        // After PrintDocument the output kind reads none.
        EXPECT_EQ(host_->get("Output").to_i4(), folOutputNone);
        const int job = jobs_.only();
        ASSERT_GT(job, 0);
        const auto file = testsupport::take_printed_pdf(job, dir_.path(), submitted_);
        ASSERT_TRUE(file);
        const PrintedPdf pdf = ReadPrintedPdf(*file);
        std::filesystem::remove(*file);
        ASSERT_EQ(pdf.sizes.size(), 3u);
        for (int page = 1; page <= 3; ++page) {
            SCOPED_TRACE(page);
            const std::size_t i = static_cast<std::size_t>(page - 1);
            EXPECT_NEAR(pdf.sizes[i].y1, 841.9, 1.5);
            for (int field = 1; field <= 20; ++field)
                EXPECT_NE(pdf.texts[i].find(Value(page, field)), std::string::npos) << Value(page, field);
            EXPECT_TRUE(PrintedPdf::Has(pdf.drawings[i], PtBox(15, 40, 195, 190), 2.5));
            EXPECT_TRUE(PrintedPdf::Has(pdf.drawings[i], PtBox(15, 59.75, 195, 60.25), 2.5));
            EXPECT_TRUE(PrintedPdf::Has(pdf.images[i], PtBox(150, 15, 180, 30), 2.0));
        }
    }
}

TEST_F(DrawPrintTest, PrintDocumentKeepsThePapersOfTheDocument) {
    // Written for A5; the printer is back on A4 when the document prints.
    auto printer = host_->get("Printer").to_dispatch();
    // The paper is set before StartDocument and changed after EndDocument, so only the document
    // can carry the first paper into the print.
    printer->put("PaperSize", pa::Variant(11));
    ASSERT_EQ(Result("StartDocument", {pa::Variant("a5.cid"), pa::Variant("FvDraw A5")}), 0);
    auto form = Call("OpenForm", {pa::Variant("Slip.FVF")}).to_dispatch();
    FillSlip(*form, 1);
    ASSERT_EQ(form->call("PrintOut").to_i4(), 0);
    ASSERT_EQ(Result("EndDocument"), 0);
    printer->put("PaperSize", pa::Variant(9));
    BeforePrint();
    ASSERT_EQ(Result("PrintDocument", {pa::Variant("a5.cid")}), 0);
    const auto file = testsupport::take_printed_pdf(jobs_.only(), dir_.path(), submitted_);
    ASSERT_TRUE(file);
    const PrintedPdf pdf = ReadPrintedPdf(*file);
    ASSERT_EQ(pdf.sizes.size(), 1u);
    // 148 mm × 72 / 25.4 ≈ 419.5 and 210 mm gives ≈ 595.3, the document's paper rather than the
    // printer's current one.
    EXPECT_NEAR(pdf.sizes[0].x1, 419.5, 1.5);
    EXPECT_NEAR(pdf.sizes[0].y1, 595.3, 1.5);
    EXPECT_NE(pdf.texts[0].find(Value(1, 1)), std::string::npos);
}

// A picture the document's page can only draw as its placeholder (its file
// cut short here, or its painting too dear): the page prints with the
// placeholder in the picture's box, and the print answers that an object
// could not be drawn, as a page drawn from the form does.
TEST_F(DrawPrintTest, PrintDocumentTellsOfAPictureDrawnAsThePlaceholder) {
    const std::filesystem::path broken = dir_.path() / "broken.bmp";
    // Two header letters followed by 60 zero bytes make a picture file too short to draw.
    testsupport::write_file(broken, std::string("BM") + std::string(60, '\0'));
    ASSERT_EQ(Result("StartDocument", {pa::Variant("pictured.cid"), pa::Variant("FvDraw placeholder")}), 0);
    auto form = Call("OpenForm", {pa::Variant("Slip.FVF")}).to_dispatch();
    FillSlip(*form, 1);
    form->call("DrawFvImage", {pa::Variant(1000), pa::Variant(2000), pa::Variant(3000), pa::Variant(2000),
                               pa::Variant(broken.string())});
    // Writing the page into the document answers 0; the placeholder is reported only when the
    // document is printed.
    ASSERT_EQ(form->call("PrintOut").to_i4(), 0);
    form->call("Close");
    ASSERT_EQ(Result("EndDocument"), 0);
    BeforePrint();
    // The print still produces its page, which is checked below, while answering folErrObjectDraw.
    EXPECT_EQ(Result("PrintDocument", {pa::Variant("pictured.cid")}), folErrObjectDraw);
    const auto file = testsupport::take_printed_pdf(jobs_.only(), dir_.path(), submitted_);
    ASSERT_TRUE(file) << "the page is printed";
    const PrintedPdf pdf = ReadPrintedPdf(*file);
    ASSERT_EQ(pdf.sizes.size(), 1u);
    EXPECT_NE(pdf.texts[0].find(Value(1, 1)), std::string::npos);
}

TEST_F(DrawPrintTest, PrintDocumentRefusesWhatItCannotPrint) {
    // Written locked and not to be printed.
    host_->put("Flags", pa::Variant((1 << 6) | (1 << 7)));
    host_->put("Password", pa::Variant("hana2026"));
    ASSERT_EQ(Result("StartDocument", {pa::Variant("noprint.cid"), pa::Variant("x")}), 0);
    auto form = Call("OpenForm", {pa::Variant("Slip.FVF")}).to_dispatch();
    // An unfilled page is written too, and it answers 0.
    ASSERT_EQ(form->call("PrintOut").to_i4(), 0);
    // PrintDocument is refused while this control's own document is still open, even for that same
    // file.
    EXPECT_EQ(Result("PrintDocument", {pa::Variant("noprint.cid")}), folErrAlreadyOpenDocument);
    ASSERT_EQ(Result("EndDocument"), 0);
    testsupport::write_file(dir_.path() / "junk.cid", "no document at all");
    struct Case {
        const char* file;
        std::int32_t result;
    };
    // The not-printable document is refused even though the right Password is still set; a missing
    // file and a file that is no document both answer folErrOpenDocument.
    for (const Case& c : {Case{"noprint.cid", folErrPrintNotPermitted}, Case{"missing.cid", folErrOpenDocument},
                          Case{"junk.cid", folErrOpenDocument}}) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(Result("PrintDocument", {pa::Variant(c.file)}), c.result);
        // Each refusal leaves neither a printer job nor a document open.
        EXPECT_FALSE(control_->PrinterJobOpen());
        EXPECT_FALSE(control_->DocumentOpen());
    }
}

TEST_F(DrawPrintTest, APrinterTheJobCannotFindStartsNothing) {
    // An unknown queue name opens nothing: there is no job, no context in hDC, and Output stays
    // none, so PrintOut then answers folErrOutputNone.
    EXPECT_EQ(Result("StartPrinter", {pa::Variant("Orvane_Gone"), pa::Variant("x")}), folErrPrinterNotExists);
    EXPECT_FALSE(control_->PrinterJobOpen());
    EXPECT_EQ(host_->get("hDC").to_i4(), 0);
    auto form = Call("OpenForm", {pa::Variant("Slip.FVF")}).to_dispatch();
    EXPECT_EQ(form->call("PrintOut").to_i4(), folErrOutputNone);
}

}  // namespace
}  // namespace fv::testing
