// Invoices printed for real: the document a run print wrote, shown in the
// print preview and printed from it on the local PDF queue, read back
// with independent tools (pdfinfo for the paper, pdftotext for the text of
// each page), and one page of every form against the picture reviewed when
// the form was made.
#include <gtest/gtest.h>

#include <QString>

#include <cctype>
#include <map>
#include <optional>
#include <regex>
#include <sstream>

#include "app/billing/seikyu_page_head.h"
#include "app/billing/seikyu_print.h"
#include "app/billing/seikyu_recipient_text.h"
#include "app/billing/tests/print_fixture.h"
#include "app/core/data/database_paths.h"
#include "app/core/records/print_records.h"
#include "app/core/records/system_records.h"
#include "app/core/reports/print_preview.h"
#include "app/core/reports/printer_presets.h"
#include "app/core/reports/report_draw.h"
#include "app/core/tests/preview_step.h"
#include "controls/draw/tests/printed_layout.h"
#include "controls/draw/tests/printed_pdf.h"
#include "engine/model/objects/fv_data.h"
#include "engine/model/objects/fv_list.h"
#include "platform/db/database.h"
#include "platform/forms/dialog_script.h"
#include "testsupport/cups/own_print_jobs.h"
#include "testsupport/reviewed_picture.h"

namespace billing_test {
namespace {

using namespace orvane;
namespace fs = std::filesystem;

class Printed_Test : public Print_Test {
protected:
    // The invoices of `run` written and printed; the PDF the queue made of
    // them.
    fs::path Print(Seikyu_Print_Result (*run)(), std::int32_t (*preset)(), int expected_pages = 2) {
        const std::string title = "請求書";
        EXPECT_TRUE(Write(run, preset, title).ok());
        const auto submitted = fs::file_time_type::clock::now();
        const testsupport::OwnPrintJobs jobs;
        // The user's road: the preview of the document, its print button.
        int pages = 0;
        {
            platform::forms::DialogScript script;
            report_test::on_preview(script, [&](Print_View& view) {
                pages = view.FvView()->get("FvDocument").to_dispatch()->get("AllPages").to_i4();
                platform::forms::click_control(view, "B1");
            });
            Print_Preview(Document().filename().string(), -1, title, "Orvane_PDF");
            EXPECT_EQ(script.unanswered(), 0u);
        }
        EXPECT_EQ(pages, expected_pages);
        EXPECT_EQ(Preview_Rec.Result, -1) << "printed from the preview";
        const int job = jobs.only();
        EXPECT_GT(job, 0);
        last_job_ = job;
        const auto pdf = testsupport::take_printed_pdf(job, dir.path(), submitted);
        EXPECT_TRUE(pdf) << "job " << job << " printed nothing";
        return pdf.value_or(fs::path());
    }
    // No invoice stored, neither as candidates nor as committed.
    void No_Invoices() {
        temp("DELETE FROM W_SEIKYU; DELETE FROM W_SEIKYUS;");
        old("DELETE FROM T_URIAGE; DELETE FROM T_URIAGES;");
        data("DELETE FROM T_SEIKYU;");
    }
    // The PDF the program handed to the spooler for the last print, once
    // the spooler is done with it; empty when the spooler kept none.
    fs::path Handed_Pdf() {
        if (!testsupport::wait_for([&] { return testsupport::print_job_finished(last_job_); })) return {};
        const fs::path document = dir.path() / ("handed-" + std::to_string(last_job_) + ".pdf");
        return fv::testing::SaveHandedPdf(last_job_, document) ? document : fs::path();
    }
    int last_job_ = 0;  // the spooler's job of the last print
};

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct Printed_Form {
    const char* picture;
    Seikyu_Print_Result (*run)();
    Seikyu_Print_Result (*reissue)();
    std::int32_t (*preset)();
    double width_pt, height_pt;
    int slips, goods;  // two pages of each form
    const char* name;  // of its test
};

const Printed_Form kForms[] = {
    {"明細請求書", Seikyu_Print_Meisai, Seikyu_Reissue_Meisai, Printer_Set_A4, 595.3, 841.9, 5, 6, "Detailed"},
    {"請求書", Seikyu_Print_Standard, Seikyu_Reissue_Standard, Printer_Set_A4, 595.3, 841.9, 11, 1, "Standard"},
    {"F1Seikyusho", Seikyu_Print_F1, Seikyu_Reissue_F1, Printer_Set_Square, 648.0, 648.0, 5, 6, "F1"},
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
            EXPECT_TRUE(has(text, "9040001")) << text;
            EXPECT_TRUE(has(text, "頁")) << text;
            EXPECT_EQ(has(text, "10,800"), page == 0) << text;
            EXPECT_EQ(has(text, "******"), page == 1) << text;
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

// A run of three invoices whose middle customer's name an earlier version
// stored beyond code page 932: every invoice prints, that name with a
// stand-in, as the printed PDF's text shows.
TEST_F(Printed_Test, ARunWithANameBeyondTheCodePagePrintsEveryInvoice) {
    if (testsupport::run({"lpstat", "-p", "Orvane_PDF"}).exit_code != 0)
        GTEST_SKIP() << "no PDF queue: run scripts/test-services first";
    const std::pair<std::int64_t, const char*> customers[] = {
        {1, "一番商店"}, {2, "\U00020BB7田商店"}, {3, "三番商店"}};
    for (const auto& [tscd, name] : customers) {
        Invoice v;
        v.tscd = tscd;
        v.sno = 9040000 + tscd;
        v.name = name;
        Store_Invoice(v);
    }
    const fs::path pdf = Print(Seikyu_Print_Meisai, Printer_Set_A4, 3);
    const fv::testing::PrintedPdf printed = fv::testing::ReadPrintedPdf(pdf);
    ASSERT_EQ(printed.texts.size(), 3u);
    const char* shown[] = {"一番商店", "?田商店", "三番商店"};
    for (std::size_t page = 0; page < 3; ++page) {
        EXPECT_TRUE(has(printed.texts[page], shown[page])) << printed.texts[page];
        EXPECT_TRUE(has(printed.texts[page], "904000" + std::to_string(page + 1))) << printed.texts[page];
    }
    // The middle page as a picture in the build's test-output folder, for a person to look at.
    const fs::path shots = fs::path(ORVANE_BIN_DIR).parent_path() / "test-output";
    fs::create_directories(shots);
    testsupport::run({"pdftoppm", "-r", "80", "-f", "2", "-l", "2", "-singlefile", "-png", pdf.string(),
                      (shots / "invoice-stand-in").string()});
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

// The characters of page `page` of `pdf` that stand in a cell of the list
// `list` of `form` (the written page) but reach beyond the cell's inner box
// (inside its margins, where the renderer clips the text), read with
// PyMuPDF: one line a character, "" when none does.
std::string cut_in_cells(const fs::path& pdf, int page, const Page& form, const std::string& list) {
    const auto* frame = dynamic_cast<const fv::FvList*>(form.Find(list));
    if (frame == nullptr) return "no list " + list;
    std::string boxes;
    const double pt = 1.0 / 20000;  // form units are 1/1440000 inch
    for (int row = 0; row < frame->ListRows; ++row)
        for (int column = 0; column < frame->ListColumns; ++column) {
            const fv::FvData* cell = frame->GetCell(column, row);
            fv::Rect r = cell->GetRect(false);
            r.Normalize();
            boxes += std::to_string(column) + "," + std::to_string(row) + " " + std::to_string(r.left * pt) + " " +
                     std::to_string(r.top * pt) + " " + std::to_string(r.right * pt) + " " +
                     std::to_string(r.bottom * pt) + " " + std::to_string((r.left + cell->MarginLeft) * pt) + " " +
                     std::to_string((r.right - cell->MarginRight) * pt) + "\n";
        }
    const char* script = R"(
import sys, fitz
document = fitz.open(sys.argv[1])
page = document[int(sys.argv[2])]
chars = [(c["c"], fitz.Rect(c["bbox"])) for b in page.get_text("rawdict")["blocks"] for l in b.get("lines", [])
         for s in l["spans"] for c in s["chars"] if c["c"].strip()]
slack = 0.05 * 72 / 25.4
for request in sys.stdin.read().splitlines():
    name, x0, y0, x1, y1, inner0, inner1 = request.split()
    x0, y0, x1, y1, inner0, inner1 = map(float, (x0, y0, x1, y1, inner0, inner1))
    cell = fitz.Rect(x0, y0, x1, y1)
    for ch, r in chars:
        if cell.contains(fitz.Point((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2)) and \
                (r.x0 < inner0 - slack or r.x1 > inner1 + slack):
            print("cell %s: %s at %.2f-%.2f beyond %.2f-%.2f" % (name, ch, r.x0, r.x1, inner0, inner1))
)";
    const auto r = testsupport::run_python(script, {pdf.string(), std::to_string(page)}, boxes);
    return r.exit_code == 0 ? r.out : "the check failed (exit " + std::to_string(r.exit_code) + ")";
}

// The box of each field of `names` on the written page `form`, in points,
// a line each ("name left top right bottom"), as the PyMuPDF checks read
// them; nothing when a field is missing.
std::optional<std::string> field_boxes(const Page& form, const std::vector<std::string>& names) {
    std::string boxes;
    const double pt = 1.0 / 20000;  // form units are 1/1440000 inch
    for (const std::string& name : names) {
        const fv::FvObject* field = form.Find(name);
        if (field == nullptr) return std::nullopt;
        fv::Rect r = field->GetRect(false);
        r.Normalize();
        boxes += name + " " + std::to_string(r.left * pt) + " " + std::to_string(r.top * pt) + " " +
                 std::to_string(r.right * pt) + " " + std::to_string(r.bottom * pt) + "\n";
    }
    return boxes;
}

// The smallest font size, in points, of the characters that page `page`
// of `pdf` shows inside the box of each field of `names` on the written
// page `form`, read with PyMuPDF; 0 for a box that shows none.
std::map<std::string, double> smallest_in(const fs::path& pdf, int page, const Page& form,
                                          const std::vector<std::string>& names) {
    const std::optional<std::string> boxes = field_boxes(form, names);
    if (!boxes) return {};
    const char* script = R"(
import sys, fitz
document = fitz.open(sys.argv[1])
page = document[int(sys.argv[2])]
chars = [(fitz.Rect(c["bbox"]), s["size"]) for b in page.get_text("rawdict")["blocks"] for l in b.get("lines", [])
         for s in l["spans"] for c in s["chars"] if c["c"].strip()]
for request in sys.stdin.read().splitlines():
    name, *edges = request.split()
    box = fitz.Rect(*map(float, edges))
    sizes = [size for r, size in chars if box.contains(fitz.Point((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2))]
    print(name, min(sizes, default=0))
)";
    std::map<std::string, double> smallest;
    std::istringstream lines(testsupport::run_python(script, {pdf.string(), std::to_string(page)}, *boxes).out);
    std::string name;
    for (double size; lines >> name >> size;) smallest[name] = size;
    return smallest;
}

// Each form a test of its own: each prints its run and its reissue
// through the spooler, which other work on the machine may keep busy.
// Named in a test's parameter by its test's name.
void PrintTo(const Printed_Form& form, std::ostream* out) { *out << form.name; }

class Printed_Longest : public Printed_Test, public ::testing::WithParamInterface<Printed_Form> {};

INSTANTIATE_TEST_SUITE_P(EachForm, Printed_Longest, ::testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });

// The shop's seven lines of 60 characters (the settings screen's longest,
// one all full-width, the others ending in a telephone number), a customer
// name and address of the customer screen's 120 full-width characters
// without a line break (a room number at the end of the address), each
// whole on its two lines at 6 points or more, slips to a recipient of 120
// full-width characters, goods names of 40 (the slip screen's longest), a
// unit name of 50 (the code master's longest), every amount and number at
// the edge of its range, and totals beyond it: the balance carried forward
// of two amounts at the edge (-999,999,999,999 less 999,999,999,999) and a
// total as low as a sum can go. All printed whole, signed, in the run print
// and in the reissue, nothing over anything else or across a row's line.
TEST_P(Printed_Longest, PrintsTheLongestValuesWhole) {
    if (testsupport::run({"lpstat", "-p", "Orvane_PDF"}).exit_code != 0)
        GTEST_SKIP() << "no PDF queue: run scripts/test-services first";
    const std::string shop_all_wide = repeated("東京都千代田区丸の内一丁目", 60);
    const std::string shop_line = repeated("花の店オルヴァーネ本店", 50) + "0312345678";
    const std::string recipient = repeated("株式会社山田商事総務部御中", 120);
    const std::string goods = repeated("胡蝶蘭特大鉢植え五本立て", 40);
    const std::string unit = repeated("単位ケース入り大箱", 50);
    const std::string room = "四十二階四二〇一号室";
    data("INSERT OR REPLACE INTO M_TANI (TANI, TANINM) VALUES (7, '" + unit + "');");
    const Printed_Form& f = GetParam();
    for (const bool run : {true, false}) {
        SCOPED_TRACE(std::string(f.picture) + (run ? " run" : " reissue"));
        temp("DELETE FROM W_SEIKYU; DELETE FROM W_SEIKYUS;");
        old("DELETE FROM T_URIAGE; DELETE FROM T_URIAGES;");
        data("DELETE FROM T_SEIKYU;");
        Invoice v;
        v.tscd = 2147483;  // slip numbers of ten digits: 2147483001 ...
        v.sno = 2147483647;
        v.name = repeated("花山商店", 120);
        v.address = repeated("東京都千代田区丸の内", 110) + room;
        v.zenzan = -999999999999, v.nyukin = 999999999999, v.kaiage = 2147483647, v.tax = 2147483647;
        v.total = -9223372036854775807;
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
        old("UPDATE T_URIAGE SET TOTAL = -2147483647, TAX = -2147483647, HINMEI = '" + goods + "', TDNAME = '" +
            recipient + "'; UPDATE T_URIAGES SET SHNAME = '" + goods +
            "', SU = -2147483647, TANI = 7, TANKA = -2147483647, KIN = -2147483647;");
        Seikyu_View_Sno = v.sno;
        Print(run ? f.run : f.reissue, f.preset);
        ASSERT_TRUE(testsupport::wait_for([&] { return testsupport::print_job_finished(last_job_); }));
        const fs::path document = dir.path() / ("handed-" + std::to_string(last_job_) + ".pdf");
        ASSERT_TRUE(fv::testing::SaveHandedPdf(last_job_, document)) << "the spooler kept no document of " << last_job_;

        const std::string laid_out =
            testsupport::run({"pdftotext", "-layout", "-f", "1", "-l", "1", document.string(), "-"}).out;
        for (const char* number :
             {"2147483647", "2147483", "2147483001", "-2,147,483,647", "2,147,483,647", "-999,999,999,999",
              "999,999,999,999", "-1,999,999,999,998", "-9,223,372,036,854,775,807"})
            EXPECT_TRUE(whole(laid_out, number)) << number << "\n" << laid_out;
        const std::string drawn = drawn_text(document, 0);
        for (const std::string& text : {shop_all_wide, shop_line, goods, v.address, v.name + "様"})
            EXPECT_NE(drawn.find(text), std::string::npos) << text << "\n" << drawn;
        // The standard form shows no goods lines; the F1 run print gives a
        // slip's goods on its line, the others the recipient.
        if (std::string(f.picture) != "請求書") {
            EXPECT_NE(drawn.find(unit), std::string::npos) << drawn;
        }
        if (std::string(f.picture) != "F1Seikyusho" || !run) {
            EXPECT_NE(drawn.find(recipient + "様"), std::string::npos) << drawn;
        }
        EXPECT_EQ(fv::testing::TextLayoutFaults(document, 0), "");
        const std::vector<Page> pages = Read();
        ASSERT_FALSE(pages.empty());
        if (std::string(f.picture) != "請求書") {
            EXPECT_EQ(cut_in_cells(document, 0, pages[0], "List1"), "");
        }
        const std::vector<std::string> head = {"M_ADDRESS_1", "M_ADDRESS_2", "M_NAME_1", "M_NAME_2"};
        const std::map<std::string, double> smallest = smallest_in(document, 0, pages[0], head);
        for (const std::string& name : head) {
            ASSERT_TRUE(smallest.count(name)) << name;
            EXPECT_GE(smallest.at(name), 5.95) << name;
        }
        const fs::path png = fs::path(ORVANE_BIN_DIR).parent_path() / "test-output" / "boundary" /
                             (std::string(f.picture) + (run ? "" : "-reissue") + ".png");
        EXPECT_TRUE(fv::testing::SavePagePicture(document, 0, png)) << png;
    }
}

// What page `page` of `pdf` shows inside the box of each field of `names`
// on the written page `form`, read with PyMuPDF: the characters, without
// blanks, and the lines they stand on, each line's characters.
struct Shown_In_Box {
    std::string text;
    int lines = 0;
    std::vector<std::string> line_texts;
};
std::map<std::string, Shown_In_Box> shown_in(const fs::path& pdf, int page, const Page& form,
                                             const std::vector<std::string>& names) {
    const std::optional<std::string> boxes = field_boxes(form, names);
    if (!boxes) return {};
    const char* script = R"(
import sys, fitz
document = fitz.open(sys.argv[1])
page = document[int(sys.argv[2])]
chars = [(c["c"], fitz.Rect(c["bbox"]), round(c["origin"][1], 1), c["origin"][0])
         for b in page.get_text("rawdict")["blocks"] for l in b.get("lines", [])
         for s in l["spans"] for c in s["chars"] if c["c"].strip()]
for request in sys.stdin.read().splitlines():
    name, *edges = request.split()
    box = fitz.Rect(*map(float, edges))
    mine = sorted((c for c in chars if box.contains(fitz.Point((c[1].x0 + c[1].x1) / 2, (c[1].y0 + c[1].y1) / 2))),
                  key=lambda c: (c[2], c[3]))
    lines = ["".join(c[0] for c in mine if c[2] == y) for y in sorted({c[2] for c in mine})]
    print(name, len(lines), "\x1f".join(lines))
)";
    std::map<std::string, Shown_In_Box> shown;
    std::istringstream lines(testsupport::run_python(script, {pdf.string(), std::to_string(page)}, *boxes).out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string name, joined;
        Shown_In_Box s;
        fields >> name >> s.lines >> joined;
        std::istringstream parts(joined);
        for (std::string part; std::getline(parts, part, '\x1f');) {
            s.line_texts.push_back(part);
            s.text += part;
        }
        shown[name] = s;
    }
    return shown;
}

// Letterhead lines with the shop's line breaks (the settings screen takes
// them): three lines stand on the lowest of their boxes and keep their
// breaks; a line of more prints on one line, its breaks as spaces. Read
// back from the PDF the program handed to the spooler, each whole inside
// its box, on as many lines, in the run print and the reissue.
TEST_F(Printed_Test, LetterheadLinesWithLineBreaksPrintWhole) {
    if (testsupport::run({"lpstat", "-p", "Orvane_PDF"}).exit_code != 0)
        GTEST_SKIP() << "no PDF queue: run scripts/test-services first";
    const std::string crlf = "\r\n";
    struct Logo {
        int number;
        const char* field;
        std::string text, shown;
        int lines;
    };
    const Logo logos[] = {
        {2, "M_SHOP_2", "花のアトリエ" + crlf + "オルヴァーネ" + crlf + "博多駅前本店",
         "花のアトリエオルヴァーネ博多駅前本店", 3},
        {5, "M_BIKOU_1", "口座" + crlf + "福岡銀行博多支店" + crlf + "普通１２３４５６７",
         "口座福岡銀行博多支店普通１２３４５６７", 3},
        {6, "M_BIKOU_2", "1" + crlf + "2" + crlf + "3" + crlf + "4" + crlf + "5" + crlf + "6", "123456", 1},
    };
    for (const bool run : {true, false}) {
        SCOPED_TRACE(run ? "run" : "reissue");
        temp("DELETE FROM W_SEIKYU; DELETE FROM W_SEIKYUS;");
        old("DELETE FROM T_URIAGE; DELETE FROM T_URIAGES;");
        data("DELETE FROM T_SEIKYU;");
        Invoice v;
        v.slips = 1;
        v.goods = 1;
        Store_Invoice(v);
        // A run prints the lines kept with its candidate, a reissue the
        // settings'. Bound, as the sqlite3 program drops a CR at a line's end.
        Close_Databases();
        {
            platform::db::Database candidates(temp_path);
            for (const Logo& logo : logos) {
                System_Rec.Logo[static_cast<std::size_t>(logo.number)] = logo.text;
                candidates.execute("UPDATE W_SEIKYU SET LOGO" + std::to_string(logo.number) + " = ?", {logo.text});
            }
        }
        Seikyu_View_Sno = v.sno;
        Print(run ? Seikyu_Print_Meisai : Seikyu_Reissue_Meisai, Printer_Set_A4, 1);
        ASSERT_TRUE(testsupport::wait_for([&] { return testsupport::print_job_finished(last_job_); }));
        const fs::path document = dir.path() / ("handed-" + std::to_string(last_job_) + ".pdf");
        ASSERT_TRUE(fv::testing::SaveHandedPdf(last_job_, document)) << "the spooler kept no document of " << last_job_;
        const std::vector<Page> pages = Read();
        ASSERT_FALSE(pages.empty());
        std::vector<std::string> names;
        for (const Logo& logo : logos) names.push_back(logo.field);
        const std::map<std::string, Shown_In_Box> shown = shown_in(document, 0, pages[0], names);
        for (const Logo& logo : logos) {
            SCOPED_TRACE(logo.field);
            ASSERT_TRUE(shown.count(logo.field));
            EXPECT_EQ(shown.at(logo.field).text, logo.shown);
            EXPECT_EQ(shown.at(logo.field).lines, logo.lines);
        }
    }
}

// Recipients typed with line breaks (the slip screens take them, 120
// characters with the breaks) on the standard invoice's recipient column,
// one field that shrinks to fit: each name flows on as one line, its
// breaks made spaces, whole inside its box of each part, at 6 points or
// more while its bytes allow (they shrank to 4.9 points with three lines,
// 3.5 with four, and six lines or more were cut), at
// Seikyu_Recipient_Points or more for fifteen lines. Read back from the PDF
// handed to the spooler, in the run print and the reissue.
TEST_F(Printed_Test, AStandardInvoicesRecipientTypedWithLineBreaksPrintsWholeInItsBox) {
    if (testsupport::run({"lpstat", "-p", "Orvane_PDF"}).exit_code != 0)
        GTEST_SKIP() << "no PDF queue: run scripts/test-services first";
    // 「花山第1課」 to 「花山第15課」: 109 characters with the breaks.
    std::string fifteen;
    for (int i = 1; i <= 15; ++i) fifteen += (i > 1 ? "\r\n" : "") + ("花山第" + std::to_string(i)) + "課";
    struct Recipient {
        std::string typed;
        double smallest;  // points
    };
    const Recipient recipients[] = {
        {"株式会社花山商事\r\n山田太郎", 6},
        {"株式会社花山\r\n総務部\r\n山田太郎", 6},
        {"花山ビル\r\n三階\r\n総務部\r\n山田太郎", 6},
        {"東京本社\r\n花山ビル\n三階\r\n総務部\r\n営業課\r\n山田太郎", 6},
        {fifteen, Seikyu_Recipient_Points},
    };
    const int count = static_cast<int>(std::size(recipients));
    for (const bool run : {true, false}) {
        SCOPED_TRACE(run ? "run" : "reissue");
        No_Invoices();
        Invoice v;
        v.slips = count;
        Store_Invoice(v);
        // Bound, as the sqlite3 program drops a CR at a line's end.
        Close_Databases();
        {
            platform::db::Database candidates(temp_path), archive(old_path);
            for (int i = 0; i < count; ++i) {
                const std::string& typed = recipients[i].typed;
                candidates.execute("UPDATE W_SEIKYUS SET TDNAME = ? WHERE EDA = ?", {typed, std::int64_t{i + 1}});
                archive.execute("UPDATE T_URIAGE SET TDNAME = ? WHERE DNO = ?", {typed, v.tscd * 1000 + i + 1});
            }
        }
        std::vector<std::string> names;
        for (const char* part : {"M_", "S_"})
            for (int i = 1; i <= count; ++i) names.push_back(std::string(part) + "TODOKESAKI_0" + std::to_string(i));
        Seikyu_View_Sno = v.sno;
        Print(run ? Seikyu_Print_Standard : Seikyu_Reissue_Standard, Printer_Set_A4, 1);
        const fs::path document = Handed_Pdf();
        ASSERT_FALSE(document.empty()) << "the spooler kept no document of " << last_job_;
        const std::vector<Page> pages = Read();
        ASSERT_FALSE(pages.empty());
        const std::map<std::string, Shown_In_Box> shown = shown_in(document, 0, pages[0], names);
        const std::map<std::string, double> smallest = smallest_in(document, 0, pages[0], names);
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            const Recipient& r = recipients[name.back() - '1'];
            std::string whole = r.typed;
            for (const char* gap : {"\r", "\n"}) std::erase(whole, *gap);
            ASSERT_TRUE(shown.count(name) && smallest.count(name));
            EXPECT_EQ(shown.at(name).text, whole + "様");
            EXPECT_GE(smallest.at(name), r.smallest - 0.05);
        }
        EXPECT_EQ(fv::testing::TextLayoutFaults(document, 0), "");
        const fs::path png = fs::path(ORVANE_BIN_DIR).parent_path() / "test-output" / "recipients" /
                             (std::string(run ? "run" : "reissue") + ".png");
        EXPECT_TRUE(fv::testing::SavePagePicture(document, 0, png, 200)) << png;
    }
}

// Latin words of a recipient (the issue's 「…Rose Flo」「wer Shop…」 and
// 「…Garden R」「ose Flower…」), of the customer's name and of the address
// on the standard invoice: each recipient on its field of each part, which
// shrinks and wraps, and the name and address over their two lines each,
// which the program shares out and each of which wraps. Every word stands
// whole on one line, the whole text is shown, a recipient at
// Seikyu_Recipient_Points or more and the head at 6 points or more.
// Japanese text, half-width katakana words and the longest recipient the
// slip screens take (120 characters) among them. Read back from the PDF
// handed to the spooler, in the run print and the reissue.
TEST_F(Printed_Test, LatinWordsOnTheStandardInvoicePrintWholeOnTheirLines) {
    if (testsupport::run({"lpstat", "-p", "Orvane_PDF"}).exit_code != 0)
        GTEST_SKIP() << "no PDF queue: run scripts/test-services first";
    const std::string recipients[] = {
        "Aoyama Garden Rose Flower Shop Minami Branch Office",
        "Tokyo Midtown Garden Rose Flower Shop and Cafe Roppongi",
        "株式会社花山商事 Garden Rose Flower Shop 青山本店 総務部 御中",
        "ｶﾌﾞｼｷｶﾞｲｼｬ ﾛｰｽﾞ ﾌﾗﾜｰ ｼｮｯﾌﾟ ｱｵﾔﾏ ﾎﾝﾃﾝ ｿｳﾑﾌﾞ ﾔﾏﾀﾞ ﾀﾛｳ",
        // 120 characters: 96 full-width, then Latin words.
        repeated("株式会社花山商事総務部御中", 96) + " Garden Rose Flower Shop",
        "Omotesando Hills Flower Atelier Lumiere Bouquet Studio Jingumae Shibuya Tokyo Japan Reception Desk Yamada",
    };
    const int count = static_cast<int>(std::size(recipients));
    for (const bool run : {true, false}) {
        SCOPED_TRACE(run ? "run" : "reissue");
        No_Invoices();
        Invoice v;
        v.slips = count;
        v.name = "Aoyama Garden Rose Flower Shop Company Limited Minami Head Office Accounts Section";
        v.address = "Flat 4201 Aoyama Garden Rose Building 3-25-21 Minami-Aoyama Minato-ku Tokyo Japan";
        Store_Invoice(v);
        Close_Databases();
        {
            platform::db::Database candidates(temp_path), archive(old_path);
            for (int i = 0; i < count; ++i) {
                candidates.execute("UPDATE W_SEIKYUS SET TDNAME = ? WHERE EDA = ?",
                                   {recipients[i], std::int64_t{i + 1}});
                archive.execute("UPDATE T_URIAGE SET TDNAME = ? WHERE DNO = ?", {recipients[i], v.tscd * 1000 + i + 1});
            }
        }
        struct Block {
            std::string typed;
            std::vector<std::string> fields;
            double smallest;  // points
        };
        std::vector<Block> blocks = {{v.name + " 様", {"M_NAME_1", "M_NAME_2"}, Seikyu_Head_Line_Points},
                                     {v.address, {"M_ADDRESS_1", "M_ADDRESS_2"}, Seikyu_Head_Line_Points}};
        for (const char* part : {"M_", "S_"})
            for (int i = 1; i <= count; ++i)
                blocks.push_back({recipients[i - 1] + " 様",
                                  {std::string(part) + "TODOKESAKI_0" + std::to_string(i)},
                                  Seikyu_Recipient_Points});
        std::vector<std::string> names;
        for (const Block& b : blocks) names.insert(names.end(), b.fields.begin(), b.fields.end());
        Seikyu_View_Sno = v.sno;
        Print(run ? Seikyu_Print_Standard : Seikyu_Reissue_Standard, Printer_Set_A4, 1);
        const fs::path document = Handed_Pdf();
        ASSERT_FALSE(document.empty()) << "the spooler kept no document of " << last_job_;
        const std::vector<Page> pages = Read();
        ASSERT_FALSE(pages.empty());
        const std::map<std::string, Shown_In_Box> shown = shown_in(document, 0, pages[0], names);
        const std::map<std::string, double> smallest = smallest_in(document, 0, pages[0], names);
        for (const Block& b : blocks) {
            SCOPED_TRACE(b.fields[0]);
            std::string text;
            std::vector<std::string> lines;
            for (const std::string& field : b.fields) {
                ASSERT_TRUE(shown.count(field) && smallest.count(field)) << field;
                text += shown.at(field).text;
                lines.insert(lines.end(), shown.at(field).line_texts.begin(), shown.at(field).line_texts.end());
                EXPECT_GE(smallest.at(field), b.smallest - 0.05) << field;
            }
            std::string whole = b.typed;
            std::erase(whole, ' ');
            EXPECT_EQ(text, whole);
            EXPECT_EQ(fv::testing::WordsCut(b.typed, lines), "") << testing::PrintToString(lines);
        }
        EXPECT_EQ(fv::testing::TextLayoutFaults(document, 0), "");
        const fs::path png = fs::path(ORVANE_BIN_DIR).parent_path() / "test-output" / "latin-words" /
                             (std::string(run ? "run" : "reissue") + ".png");
        EXPECT_TRUE(fv::testing::SavePagePicture(document, 0, png, 200)) << png;
    }
}

// Goods names of Latin words in the list of the detailed and the F1
// invoice, whose text column wraps a long text onto the lines of its row:
// every word stands on one line of the page (pdftotext -raw, a line of the
// page a line), in the run print and the reissue.
TEST_F(Printed_Test, LatinWordsOfGoodsStandWholeInTheListsCells) {
    if (testsupport::run({"lpstat", "-p", "Orvane_PDF"}).exit_code != 0)
        GTEST_SKIP() << "no PDF queue: run scripts/test-services first";
    const std::string goods = "Premium Garden Rose Arrangement Deluxe with Ribbon";
    for (const Printed_Form& f : {kForms[0], kForms[2]}) {
        for (const bool run : {true, false}) {
            SCOPED_TRACE(std::string(f.picture) + (run ? " run" : " reissue"));
            No_Invoices();
            Invoice v;
            Store_Invoice(v);
            old("UPDATE T_URIAGES SET SHNAME = '" + goods + "';");
            temp("UPDATE W_SEIKYUS SET HINMEI = '" + goods + "';");
            Seikyu_View_Sno = v.sno;
            Print(run ? f.run : f.reissue, f.preset, 1);
            const fs::path document = Handed_Pdf();
            ASSERT_FALSE(document.empty()) << "the spooler kept no document of " << last_job_;
            const std::string raw =
                testsupport::run({"pdftotext", "-raw", "-f", "1", "-l", "1", document.string(), "-"}).out;
            std::vector<std::string> lines;
            std::istringstream text(raw);
            for (std::string line; std::getline(text, line);) lines.push_back(line);
            EXPECT_EQ(fv::testing::WordsCut(goods, lines), "") << raw;
            EXPECT_NE(drawn_text(document, 0).find("PremiumGardenRoseArrangementDeluxewithRibbon"), std::string::npos)
                << raw;
            EXPECT_EQ(fv::testing::TextLayoutFaults(document, 0), "");
        }
    }
}

// A recipient's name stored decomposed (か and a combining voiced mark, as
// some input methods and pasted text bring it) prints composed where a
// slip's line names its recipient: on the detailed form's run print and
// reissue and on the F1 form's reissue, "届が先 様", never a full-width
// base beside a half-width mark ("届かﾞ先 様"). Read back from the PDF
// handed to the spooler.
TEST_F(Printed_Test, ARecipientStoredDecomposedPrintsComposed) {
    if (testsupport::run({"lpstat", "-p", "Orvane_PDF"}).exit_code != 0)
        GTEST_SKIP() << "no PDF queue: run scripts/test-services first";
    Invoice v;
    Store_Invoice(v);
    temp("UPDATE W_SEIKYUS SET TDNAME = '届か\u3099先';");
    old("UPDATE T_URIAGE SET TDNAME = '届か\u3099先';");
    Seikyu_View_Sno = v.sno;
    struct Road {
        const char* what;
        Seikyu_Print_Result (*print)();
        std::int32_t (*preset)();
    };
    const Road roads[] = {
        {"detailed run", Seikyu_Print_Meisai, Printer_Set_A4},
        {"detailed reissue", Seikyu_Reissue_Meisai, Printer_Set_A4},
        {"F1 reissue", Seikyu_Reissue_F1, Printer_Set_Square},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        Print(road.print, road.preset, 1);
        ASSERT_TRUE(testsupport::wait_for([&] { return testsupport::print_job_finished(last_job_); }));
        const fs::path document = dir.path() / ("handed-" + std::to_string(last_job_) + ".pdf");
        ASSERT_TRUE(fv::testing::SaveHandedPdf(last_job_, document)) << "the spooler kept no document of " << last_job_;
        const std::string drawn = drawn_text(document, 0);
        EXPECT_NE(drawn.find("届が先様"), std::string::npos) << drawn;
        EXPECT_EQ(drawn.find("ﾞ"), std::string::npos) << drawn;
        const fs::path png =
            fs::path(ORVANE_BIN_DIR).parent_path() / "test-output" / "decomposed" / (std::string(road.what) + ".png");
        EXPECT_TRUE(fv::testing::SavePagePicture(document, 0, png)) << png;
    }
}

}  // namespace
}  // namespace billing_test
