// The print request as the slip screens call it when a slip is saved with a
// print choice (their Print_Slip, after Slip_Print_Install), in a program
// folder set up as at start-up: the drawing control and the viewer made by
// their ProgIDs, the installation's forms in Folivra/Format, the document
// shown in the real preview and printed from it on the local PDF queue,
// the PDF read back with pdfinfo and pdftotext.
#include <gtest/gtest.h>

#include <QLabel>
#include <filesystem>
#include <regex>
#include <sstream>

#include "app/core/data/database_paths.h"
#include "app/core/records/slip_records.h"
#include "app/core/records/system_records.h"
#include "app/core/reports/label_sheet.h"
#include "app/core/reports/print_preview.h"
#include "app/core/reports/printer_presets.h"
#include "app/core/reports/report_print.h"
#include "app/core/tests/preview_step.h"
#include "app/core/tests/report_fixture.h"
#include "app/slip_entry/slip_services.h"
#include "app/slip_print/slip_print_install.h"
#include "controls/draw/tests/printed_pdf.h"
#include "platform/automation/class_factory.h"
#include "platform/forms/dialog_script.h"
#include "platform/printing/printers.h"
#include "sample_slip.h"
#include "testsupport/cups/cups_questions.h"
#include "testsupport/cups/own_print_jobs.h"

namespace slip_print_test {
namespace {

namespace fs = std::filesystem;
namespace pf = platform::forms;
using namespace orvane;

constexpr const char* kQueue = "Orvane_PDF";
constexpr const char* kNoQueue = "Orvane_No_Such_Queue";

class Print_Request : public report_test::ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        for (const auto& form : fs::directory_iterator(report_test::built_forms()))
            fs::copy_file(form.path(), pf / "Folivra" / "Format" / form.path().filename(),
                          fs::copy_options::overwrite_existing);
        Slip_Print_Install();
        Store_Slip(Data_Mdb_Path, Sample_Slip(4321, 6));
    }
    void TearDown() override {
        Installed_Slip_Services().Print_Slip = {};
        ReportTest::TearDown();
    }

    // Saves slip 4321 with print choice `kind` as the slip screens do.
    static std::string Save_With_Print(int kind) {
        Slip_Save_Rec_Clear();
        Slip_Save_Rec.DNO = 4321;
        Slip_Save_Rec.Print_Kind = kind;
        return Print_Slip();
    }
};

// Each page's size as shown (pdfinfo's size turned by the page's rotation).
std::vector<std::pair<double, double>> shown_sizes(const fs::path& pdf) {
    const std::string info = testsupport::run({"pdfinfo", "-f", "1", "-l", "1000", pdf.string()}).out;
    const std::regex size(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts)"), rot(R"(Page\s+\d+ rot:\s+(\d+))");
    std::vector<std::pair<double, double>> sizes;
    std::istringstream lines(info);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, size)) sizes.emplace_back(std::stod(m[1]), std::stod(m[2]));
        if (std::regex_search(line, m, rot) && !sizes.empty() && std::stoi(m[1]) % 180 == 90)
            std::swap(sizes.back().first, sizes.back().second);
    }
    return sizes;
}

// The colour slip, the F1 note and the order sheet, each from the preview
// to the queue of its own printer setting (the other one names no queue).
// The layout pattern a previous print left does not carry over to a slip
// without a known customer.
TEST_F(Print_Request, ASavedSlipIsPreviewedAndPrintedOnThePaperOfItsForm) {
    struct Case {
        const char* what;
        int kind, nohinsho;
        const char *document, *title;
        std::array<const char*, 2> printers;  // PRINTER1, PRINTER4
        int pages;
        double width, height;            // points, as shown
        std::vector<std::string> texts;  // on every page
    };
    const Case cases[] = {
        {"colour slip",
         0,
         -1,
         "slip.cid",
         "納品書",
         {kQueue, kNoQueue},
         2,
         595.3,
         841.9,
         {"[お届け先]", "山田花子", "No.", "4321"}},
        {"F1 note", 0, 2, "slip.cid", "納品書", {kQueue, kNoQueue}, 2, 648.0, 324.0, {"No.4321", "山田花子 様"}},
        {"order sheet",
         1,
         -1,
         "hachu.cid",
         "J発注書",
         {kNoQueue, kQueue},
         1,
         595.3,
         841.9,
         {"山田花子", "092-123-4567", "お誕生日おめでとう"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        System_Rec.NOHINSHO = c.nohinsho;
        Printer_Names = {"", c.printers[0], kNoQueue, kNoQueue, c.printers[1]};
        Layout_Ptnno = 77;  // left by an earlier slip; the installation has no pattern 77
        std::string caption, printer_caption, shown;
        int pages = 0;
        pf::DialogScript script;
        report_test::on_preview(script, [&](Print_View& view) {
            caption = view.windowTitle().toStdString();
            printer_caption = view.findChild<QLabel*>(QStringLiteral("Print_Cap"))->text().toStdString();
            shown = view.FvView()->get("DocumentFileName").to_string();
            pages = view.FvView()->get("FvDocument").to_dispatch()->get("AllPages").to_i4();
            pf::click_control(view, "B1");
        });
        const auto submitted = fs::file_time_type::clock::now();
        const testsupport::OwnPrintJobs jobs;
        EXPECT_EQ(Save_With_Print(c.kind), "");
        EXPECT_EQ(script.unanswered(), 0u);
        EXPECT_EQ(caption, std::string(" 印刷ﾌﾟﾚﾋﾞｭｰ -- ") + c.title + " --");
        EXPECT_EQ(printer_caption, std::string("印刷先ﾌﾟﾘﾝﾀは ") + kQueue + "です。");
        EXPECT_EQ(shown, c.document);
        EXPECT_EQ(pages, c.pages);
        EXPECT_EQ(Preview_Rec.Result, -1);

        const int job = jobs.only();
        ASSERT_GT(job, 0);
        EXPECT_EQ(fv::testing::JobTitle(job), c.title);
        const auto pdf = testsupport::take_printed_pdf(job, root.path(), submitted);
        ASSERT_TRUE(pdf) << "job " << job << " printed nothing";
        const auto sizes = shown_sizes(*pdf);
        const fv::testing::PrintedPdf printed = fv::testing::ReadPrintedPdf(*pdf);
        ASSERT_EQ(sizes.size(), static_cast<std::size_t>(c.pages));
        ASSERT_EQ(printed.texts.size(), sizes.size());
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            EXPECT_NEAR(sizes[i].first, c.width, 1.5) << i;
            EXPECT_NEAR(sizes[i].second, c.height, 1.5) << i;
            for (const std::string& text : c.texts)
                EXPECT_NE(printed.texts[i].find(text), std::string::npos) << text << " on page " << i + 1;
        }
    }
}

// What is not printed: no print choice, and a document that fails (here the
// order sheet's form is missing) is told and never previewed; the control
// prints the next slip afterwards.
TEST_F(Print_Request, AFailedDocumentIsToldWithoutPreviewAndNothingElseIsPrinted) {
    pf::DialogScript script;
    EXPECT_EQ(Save_With_Print(2), "");
    fs::remove(pf / "Folivra" / "Format" / "発注書.FVF");
    EXPECT_EQ(Save_With_Print(1), "帳票「発注書.FVF」を開けません。（ﾌｫｰﾑﾌｧｲﾙが見つかりません。）");
    EXPECT_TRUE(script.shown().empty());
    EXPECT_FALSE(fs::exists(data_folder() / "hachu.cid"));

    script.act([](QWidget& window) { pf::click_control(window, "B2"); });
    System_Rec.NOHINSHO = -1;
    EXPECT_EQ(Save_With_Print(0), "");
    EXPECT_EQ(script.unanswered(), 0u);
    EXPECT_EQ(Preview_Rec.Result, 0);
    EXPECT_TRUE(fs::exists(data_folder() / "slip.cid"));
}

// A viewer the installation cannot make (its library not registered): the
// slip's or order sheet's document is written and kept, and the shop reads
// in its own words why it is not shown, never the automation layer's
// English.
TEST_F(Print_Request, APreviewThatCannotBeMadeIsToldInTheShopsWords) {
    platform::automation::unregister_class(Report_View_Prog_Id);
    System_Rec.NOHINSHO = -1;
    Printer_Names = {"", kQueue, kNoQueue, kNoQueue, kQueue};
    const std::pair<int, const char*> kinds[] = {{0, "slip.cid"}, {1, "hachu.cid"}};
    for (const auto& [kind, document] : kinds) {
        SCOPED_TRACE(document);
        pf::DialogScript script;
        EXPECT_EQ(Save_With_Print(kind), "印刷中にエラーが発生しました。");
        EXPECT_TRUE(script.shown().empty());
        EXPECT_TRUE(fs::exists(data_folder() / document));
    }
}

// What asking the default queue, the list of queues and the queue's
// destination once each costs.
testsupport::CupsQuestions each_question_asked_once() {
    testsupport::reset_cups_questions();
    EXPECT_EQ(platform::printing::DefaultPrinterName(), kQueue);
    EXPECT_TRUE(platform::printing::EnumeratePrinters());
    EXPECT_TRUE(platform::printing::GetPrinterInfo(kQueue));
    return testsupport::cups_questions();
}

void expect_asked_as_often(const testsupport::CupsQuestions& asked, const testsupport::CupsQuestions& once) {
    EXPECT_EQ(asked.named_dest, once.named_dest);
    EXPECT_EQ(asked.dest_list, once.dest_list);
    EXPECT_EQ(asked.dest_info, once.dest_info);
    EXPECT_EQ(asked.default_name, once.default_name);
    EXPECT_EQ(asked.ipp_requests, once.ipp_requests);
}

// The request asks the CUPS server each of its questions once, however many
// steps need the answer (the drawing control, the document, the preview, the
// print from it).
TEST_F(Print_Request, ASlipPrintAsksTheServerEachQuestionOnce) {
    const testsupport::CupsQuestions once = each_question_asked_once();

    System_Rec.NOHINSHO = -1;
    Printer_Names = {"", kQueue, kNoQueue, kNoQueue, kNoQueue};
    pf::DialogScript script;
    script.act([](QWidget& window) { pf::click_control(window, "B1"); });
    const auto submitted = fs::file_time_type::clock::now();
    const testsupport::OwnPrintJobs jobs;
    testsupport::reset_cups_questions();
    ASSERT_EQ(Save_With_Print(0), "");
    expect_asked_as_often(testsupport::cups_questions(), once);

    const int job = jobs.only();
    ASSERT_GT(job, 0);
    EXPECT_EQ(fv::testing::JobTitle(job), "納品書");
    EXPECT_TRUE(testsupport::take_printed_pdf(job, root.path(), submitted)) << "job " << job << " printed nothing";
}

// The shared report print (labels, the balance and collection lists) asks
// the same once: the preset, the document, the preview and the print from it.
TEST_F(Print_Request, AReportPrintAsksTheServerEachQuestionOnce) {
    const testsupport::CupsQuestions once = each_question_asked_once();

    pf::DialogScript script;
    script.act([](QWidget& window) { pf::click_control(window, "B1"); });
    const auto submitted = fs::file_time_type::clock::now();
    const testsupport::OwnPrintJobs jobs;
    testsupport::reset_cups_questions();
    const Report_Job job{Printer_Set_A4, "labelsheet.cid", "ラベルシート", Label_Sheet_Form, kQueue};
    ASSERT_TRUE(Report_Print(job, nullptr, [](Report_Pages&) {}));
    expect_asked_as_often(testsupport::cups_questions(), once);

    const int printed = jobs.only();
    ASSERT_GT(printed, 0);
    EXPECT_EQ(fv::testing::JobTitle(printed), "ラベルシート");
    EXPECT_TRUE(testsupport::take_printed_pdf(printed, root.path(), submitted))
        << "job " << printed << " printed nothing";
}

}  // namespace
}  // namespace slip_print_test
