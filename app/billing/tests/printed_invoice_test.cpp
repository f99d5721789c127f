// Invoices printed for real: the document a run print wrote, shown in the
// print preview and printed from it on the local PDF queue, read back
// with independent tools (pdfinfo for the paper, pdftotext for the text of
// each page), and one page of every form against the picture reviewed when
// the form was made.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QString>

#include <cctype>
#include <regex>

#include "app/billing/seikyu_print.h"
#include "app/billing/tests/print_fixture.h"
#include "app/core/print_preview.h"
#include "app/core/print_records.h"
#include "app/core/printer_presets.h"
#include "app/core/report_draw.h"
#include "app/core/system_records.h"
#include "controls/draw/tests/printed_layout.h"
#include "controls/draw/tests/printed_pdf.h"
#include "platform/forms/dialog_script.h"
#include "testsupport/reviewed_picture.h"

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
        last_job_ = job;
        const auto pdf = testsupport::take_printed_pdf(job, dir.path(), submitted);
        EXPECT_TRUE(pdf) << "job " << job << " printed nothing";
        return pdf.value_or(fs::path());
    }
    int count_ = 0;
    int last_job_ = 0;  // the spooler's job of the last print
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
        const std::string answer = testsupport::compare_page_with_reviewed(pdf, 1, 50, rendered, reference);
        const bool same =
            !answer.empty() && std::isdigit(static_cast<unsigned char>(answer[0])) && std::stod(answer) < 0.01;
        EXPECT_TRUE(same) << answer << ": look at " << rendered;
        if (!same && !kept) {
            dir.keep();
            kept = true;
        }
    }
}

// ---- The longest values each invoice prints

// `count` characters of `pattern`, repeated.
std::string repeated(const std::string& pattern, int count) {
    const QString p = QString::fromStdString(pattern);
    QString out;
    while (out.size() < count) out += p;
    return out.left(count).toStdString();
}

// A page's text in the order it was drawn, without blanks: the lines a
// field wraps onto follow each other.
std::string drawn_text(const fs::path& pdf, int page) {
    const std::string n = std::to_string(page + 1);
    const std::string raw = testsupport::run({"pdftotext", "-raw", "-f", n, "-l", n, pdf.string(), "-"}).out;
    return std::regex_replace(raw, std::regex("\\s+"), "");
}

// Whether `number` stands whole on one line of `text`.
bool whole(const std::string& text, const std::string& number) {
    std::string quoted;
    for (char c : number) quoted += c == '-' ? std::string("\\-") : std::string(1, c);
    return std::regex_search(text, std::regex("(^|[^0-9,])" + quoted + "($|[^0-9,])", std::regex::multiline));
}

// The shop's seven lines of 60 characters (the settings screen's longest,
// one all full-width, the others ending in a telephone number), a customer
// name and address of two full lines, slips to a recipient of 120
// full-width characters, goods names of 40 (the slip screen's longest), and
// every amount and number at the edge of its range: all printed whole,
// nothing over anything else or across a row's line.
TEST_F(Printed_Test, EachFormPrintsTheLongestValuesWhole) {
    if (testsupport::run({"lpstat", "-p", "Orvane_PDF"}).exit_code != 0)
        GTEST_SKIP() << "no PDF queue: run scripts/test-services first";
    const std::string shop_all_wide = repeated("東京都千代田区丸の内一丁目", 60);
    const std::string shop_line = repeated("花の店オルヴァーネ本店", 50) + "0312345678";
    const std::string recipient = repeated("株式会社山田商事総務部御中", 120);
    const std::string goods = repeated("胡蝶蘭特大鉢植え五本立て", 40);
    for (const Printed_Form& f : kForms) {
        SCOPED_TRACE(f.picture);
        temp("DELETE FROM W_SEIKYU; DELETE FROM W_SEIKYUS;");
        old("DELETE FROM T_URIAGE; DELETE FROM T_URIAGES;");
        data("DELETE FROM T_SEIKYU;");
        Invoice v;
        v.tscd = 2147483;  // slip numbers of ten digits: 2147483001 ...
        v.sno = 2147483647;
        v.name = repeated("花山商店", 20);
        v.address = repeated("東京都千代田区丸の内", 40);
        v.zenzan = -2147483647, v.nyukin = 2147483647, v.kaiage = 2147483647, v.tax = 2147483647;
        v.total = -2147483647;
        v.slips = f.slips;
        v.goods = f.goods;
        Store_Invoice(v);
        // The shop's lines come from the settings on a run's print.
        System_Rec.Logo[1] = shop_all_wide;
        for (std::size_t i = 2; i <= 7; ++i) System_Rec.Logo[i] = shop_line;
        temp("UPDATE W_SEIKYU SET LOGO1 = '" + shop_all_wide + "', LOGO2 = '" + shop_line + "', LOGO3 = '" + shop_line +
             "', LOGO4 = '" + shop_line + "', LOGO5 = '" + shop_line + "', LOGO6 = '" + shop_line + "', LOGO7 = '" +
             shop_line +
             "';"
             "UPDATE W_SEIKYUS SET KIN = -2147483647, TAX = -2147483647, HINMEI = '" +
             goods + "', TDNAME = '" + recipient + "';");
        old("UPDATE T_URIAGE SET TOTAL = -2147483647, TAX = -2147483647, TDNAME = '" + recipient +
            "'; UPDATE T_URIAGES SET SHNAME = '" + goods +
            "', SU = -2147483647, TANKA = -2147483647, KIN = -2147483647;");
        Print(f.run, f.preset);
        ASSERT_TRUE(testsupport::wait_for([&] { return testsupport::print_job_finished(last_job_); }));
        const fs::path document = dir.path() / ("handed-" + std::to_string(last_job_) + ".pdf");
        ASSERT_TRUE(fv::testing::SaveHandedPdf(last_job_, document)) << "the spooler kept no document of " << last_job_;

        const std::string laid_out =
            testsupport::run({"pdftotext", "-layout", "-f", "1", "-l", "1", document.string(), "-"}).out;
        for (const char* number : {"2147483647", "2147483", "2147483001", "-2,147,483,647", "2,147,483,647"})
            EXPECT_TRUE(whole(laid_out, number)) << number << "\n" << laid_out;
        const std::string drawn = drawn_text(document, 0);
        for (const std::string& text : {shop_all_wide, shop_line, goods})
            EXPECT_NE(drawn.find(text), std::string::npos) << text << "\n" << drawn;
        // The F1 run print gives a slip's goods on its line, the others the recipient.
        if (std::string(f.picture) != "F1Seikyusho") {
            EXPECT_NE(drawn.find(recipient + "様"), std::string::npos) << drawn;
        }
        EXPECT_EQ(fv::testing::TextLayoutFaults(document, 0), "");
        const fs::path png =
            fs::path(ORVANE_BIN_DIR).parent_path() / "test-output" / "boundary" / (std::string(f.picture) + ".png");
        EXPECT_TRUE(fv::testing::SavePagePicture(document, 0, png)) << png;
    }
}

}  // namespace
}  // namespace billing_test
