// Invoices printed for real: the document a run print wrote, shown in the
// print preview and printed from it on the local PDF queue, read back
// with independent tools (pdfinfo for the paper, pdftotext for the text of
// each page), and one page of every form against the picture reviewed when
// the form was made.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>

#include "app/billing/seikyu_print.h"
#include "app/billing/tests/print_fixture.h"
#include "app/core/print_preview.h"
#include "app/core/print_records.h"
#include "app/core/printer_presets.h"
#include "app/core/report_draw.h"
#include "controls/draw/tests/printed_pdf.h"
#include "platform/forms/dialog_script.h"

namespace billing_test {
namespace {

using namespace orvane;
namespace fs = std::filesystem;

class Printed_Test : public Print_Test {
protected:
    // The invoices of `run` written under a title of this run only and
    // printed; the PDF the queue made of them.
    fs::path Print(Seikyu_Print_Result (*run)(), std::int32_t (*preset)()) {
        const std::string title = "請求書 " + std::to_string(::getpid()) + "-" + std::to_string(++count_);
        EXPECT_TRUE(Write(run, preset, title).ok());
        const auto submitted = fs::file_time_type::clock::now();
        // The user's road: the preview of the document, its print button.
        int pages = 0;
        {
            platform::forms::DialogScript script;
            script.act([&](QWidget& window) {
                auto& view = static_cast<Print_View&>(window);
                pages = view.FvView()->get("FvDocument").to_dispatch()->get("AllPages").to_i4();
                platform::forms::click_control(view, "B1");
            });
            Print_Preview(Document().filename().string(), -1, title, "Orvane_PDF");
            EXPECT_EQ(script.unanswered(), 0u);
        }
        EXPECT_EQ(pages, 2);
        EXPECT_EQ(Preview_Rec.Result, -1) << "printed from the preview";
        const int job = fv::testing::LatestJobTitled(title);
        EXPECT_GT(job, 0);
        const auto pdf = testsupport::take_printed_pdf(job, dir.path(), submitted);
        EXPECT_TRUE(pdf) << "job " << job << " printed nothing";
        return pdf.value_or(fs::path());
    }
    int count_ = 0;
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct Printed_Form {
    const char* picture;
    Seikyu_Print_Result (*run)();
    std::int32_t (*preset)();
    double width_pt, height_pt;
    int slips, goods;  // two pages of each form
};

const Printed_Form kForms[] = {
    {"明細請求書", Seikyu_Print_Meisai, Printer_Set_A4, 595.3, 841.9, 5, 6},
    {"請求書", Seikyu_Print_Standard, Printer_Set_A4, 595.3, 841.9, 11, 1},
    {"F1Seikyusho", Seikyu_Print_F1, Printer_Set_Square, 648.0, 648.0, 5, 6},
};

TEST_F(Printed_Test, EachFormPrintsOnItsPaperWithTheTotalsOnPageOneOnly) {
    const std::string queue = "Orvane_PDF";
    if (testsupport::run({"lpstat", "-p", queue}).exit_code != 0)
        GTEST_SKIP() << "no PDF queue: run scripts/test-services first";
    const char* compare = R"(
import sys, subprocess, io, os
from PIL import Image, ImageChops
pdf, out, reference = sys.argv[1:4]
png = subprocess.run(["pdftoppm", "-r", "50", "-f", "1", "-l", "1", "-png", pdf],
                     check=True, capture_output=True).stdout
page = Image.open(io.BytesIO(png)).convert("RGB")
page.save(out)
if not os.path.exists(reference):
    print("missing")
    sys.exit()
ref = Image.open(reference).convert("RGB")
if ref.size != page.size:
    print("size", page.size, ref.size)
    sys.exit()
diff = ImageChops.difference(page, ref).convert("L").point(lambda v: 255 if v > 64 else 0)
print(f"{sum(1 for v in diff.getdata() if v) / (page.size[0] * page.size[1]):.5f}")
)";
    bool kept = false;
    for (const Printed_Form& f : kForms) {
        SCOPED_TRACE(f.picture);
        temp("DELETE FROM W_SEIKYU; DELETE FROM W_SEIKYUS;");
        old("DELETE FROM T_URIAGE; DELETE FROM T_URIAGES;");
        data("DELETE FROM T_SEIKYU;");
        Invoice v;
        v.slips = f.slips;
        v.goods = f.goods;
        Store_Invoice(v);
        const fs::path pdf = Print(f.run, f.preset);
        const fv::testing::PrintedPdf printed = fv::testing::ReadPrintedPdf(pdf);
        ASSERT_EQ(printed.sizes.size(), 2u);
        for (std::size_t page = 0; page < 2; ++page) {
            EXPECT_NEAR(printed.sizes[page].x1, f.width_pt, 1.5) << page;
            EXPECT_NEAR(printed.sizes[page].y1, f.height_pt, 1.5) << page;
            // The queue draws some first glyphs of a font without a text
            // mapping, so texts that come late on the page are read back.
            const std::string& text = printed.texts[page];
            EXPECT_TRUE(Has(text, "9040001")) << text;
            EXPECT_TRUE(Has(text, "頁")) << text;
            EXPECT_EQ(Has(text, "10,800"), page == 0) << text;
            EXPECT_EQ(Has(text, "******"), page == 1) << text;
        }

        const fs::path rendered = dir / (std::string(f.picture) + ".png");
        const std::string reference = std::string(ORVANE_TEST_DATA) + "/data/reviewed/" + f.picture + ".png";
        std::string answer = testsupport::run_python(compare, {pdf.string(), rendered.string(), reference}).out;
        while (!answer.empty() && answer.back() == '\n') answer.pop_back();
        const bool same =
            !answer.empty() && std::isdigit(static_cast<unsigned char>(answer[0])) && std::stod(answer) < 0.01;
        EXPECT_TRUE(same) << answer << ": look at " << rendered;
        if (!same && !kept) {
            dir.keep();
            kept = true;
        }
    }
}

}  // namespace
}  // namespace billing_test
