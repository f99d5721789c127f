// Slips printed for real: the written document printed on the local PDF
// queue with the drawing control's PrintDocument, and the PDF read back
// with independent tools: pdfinfo for the paper, pdftotext for the text of
// each page, pdftoppm and Pillow for the colours of the title bands,
// PyMuPDF for what each field's box shows and for texts drawn over others.
#include <cctype>
#include <regex>
#include <set>
#include <sstream>

#include "app/core/data/database_paths.h"
#include "app/core/records/print_records.h"
#include "app/core/records/slip_records.h"
#include "app/core/records/system_records.h"
#include "app/core/reports/printer_presets.h"
#include "app/core/reports/report_draw.h"
#include "app/slip_print/card_lines.h"
#include "app/slip_print/goods_names.h"
#include "app/slip_print/order_sheet.h"
#include "app/slip_print/party_lines.h"
#include "app/slip_print/print_copy.h"
#include "app/slip_print/remarks_lines.h"
#include "app/slip_print/shoguchi_fill.h"
#include "app/slip_print/slip_document.h"
#include "app/slip_print/slip_main.h"
#include "controls/draw/tests/printed_layout.h"
#include "controls/draw/tests/printed_pdf.h"
#include "print_fixture.h"
#include "testsupport/cups/own_print_jobs.h"
#include "testsupport/reviewed_picture.h"

namespace slip_print_test {
namespace {

using namespace orvane;
namespace pa = platform::automation;

class Printed_Slip : public Slip_Print {
protected:
    // The document written, printed, and the PDF the queue made of it.
    // Both PDFs of the job: the one the queue made and the one the program
    // handed to the spooler.
    struct Printed {
        std::filesystem::path queued, handed;
    };
    Printed Print_Job(const std::string& file, const std::string& title, const std::function<std::string()>& pages) {
        EXPECT_EQ(Slip_Document_Write(file, title, pages), "");
        const auto submitted = std::filesystem::file_time_type::clock::now();
        const testsupport::OwnPrintJobs jobs;
        EXPECT_EQ(Draw_Call("PrintDocument", {pa::Variant(Document(file).string())}), 0);
        const int job = jobs.only();
        EXPECT_GT(job, 0);
        const auto pdf = testsupport::take_printed_pdf(job, dir.path(), submitted);
        EXPECT_TRUE(pdf) << "job " << job << " printed nothing";
        Printed printed{pdf.value_or(std::filesystem::path()), dir / ("handed-" + std::to_string(job) + ".pdf")};
        EXPECT_TRUE(fv::testing::SaveHandedPdf(job, printed.handed)) << "job " << job;
        return printed;
    }
    std::filesystem::path Print(const std::string& file, const std::string& title,
                                const std::function<std::string()>& pages) {
        return Print_Job(file, title, pages).queued;
    }
    Printed Print_Slip_Job(std::int64_t dno) {
        Slip_Print_Copy(dno, false);
        return Print_Job("slip.cid", "納品書",
                         [] { return System_Rec.NOHINSHO == 2 ? Print_Slip_Main_F1() : Print_Slip_Main(); });
    }
    std::filesystem::path Print_Slip_Of(std::int64_t dno) { return Print_Slip_Job(dno).queued; }
    static bool Same(const std::string& answer) {
        return !answer.empty() && std::isdigit(static_cast<unsigned char>(answer[0])) && std::stod(answer) < 0.01;
    }
    // Shares of pixels of the page inside a box (mm from the top left):
    // white, and near each of `colours` (0xRRGGBB), as "white share share ...".
    static std::vector<double> Shares(const std::filesystem::path& pdf, int page, double x0, double y0, double x1,
                                      double y1, const std::vector<std::uint32_t>& colours) {
        const char* script = R"(
import sys, subprocess, io
from PIL import Image
pdf, page, x0, y0, x1, y1 = sys.argv[1], sys.argv[2], *map(float, sys.argv[3:7])
colours = [int(c, 16) for c in sys.argv[7:]]
png = subprocess.run(["pdftoppm", "-r", "100", "-f", page, "-l", page, "-png", pdf],
                     check=True, capture_output=True).stdout
img = Image.open(io.BytesIO(png)).convert("RGB")
mm = 100 / 25.4
box = img.crop((round(x0 * mm), round(y0 * mm), round(x1 * mm), round(y1 * mm)))
pixels = list(box.getdata())
near = lambda p, c: all(abs(p[i] - ((c >> (16 - 8 * i)) & 255)) <= 60 for i in range(3))
shares = [sum(1 for p in pixels if near(p, 0xFFFFFF)) / len(pixels)]
shares += [sum(1 for p in pixels if near(p, c)) / len(pixels) for c in colours]
print(" ".join(f"{s:.4f}" for s in shares))
)";
        std::vector<std::string> args{pdf.string(),       std::to_string(page), std::to_string(x0),
                                      std::to_string(y0), std::to_string(x1),   std::to_string(y1)};
        for (std::uint32_t c : colours) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "%06X", c);
            args.push_back(hex);
        }
        std::istringstream out(testsupport::run_python(script, args).out);
        std::vector<double> shares;
        for (double s; out >> s;) shares.push_back(s);
        return shares;
    }
};

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Each page's size as shown (pdfinfo's size turned by the page's rotation),
// in points: a sheet wider than long may be stored upright and turned.
std::vector<std::pair<double, double>> shown_sizes(const std::filesystem::path& pdf) {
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

TEST_F(Printed_Slip, TwelveLinesPrintOnA4WithTheirTextsAndTotalsOnPageOneOnly) {
    Customer(7, 2);  // the installation's six-copy pattern
    Slip slip = Sample_Slip(4321, 12);
    slip.header["CNCD"] = std::int64_t{7};
    Store(slip);
    ASSERT_EQ(Printer_Set_A4(), 0);
    const fv::testing::PrintedPdf pdf = fv::testing::ReadPrintedPdf(Print_Slip_Of(4321));
    ASSERT_EQ(pdf.sizes.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(pdf.sizes[i].x1, 595.3, 1.5);
        EXPECT_NEAR(pdf.sizes[i].y1, 841.9, 1.5);
        const std::string& text = pdf.texts[i];
        EXPECT_TRUE(has(text, "[お届け先]"));
        EXPECT_TRUE(has(text, "[ご依頼主]"));
        EXPECT_TRUE(has(text, "No."));
        EXPECT_TRUE(has(text, "4321"));
        EXPECT_TRUE(has(text, std::to_string(i / 2 + 1) + " 頁"));
        EXPECT_EQ(has(text, "12,600"), i < 2) << text;  // the total, on the sheets of page 1
        EXPECT_TRUE(has(text, "品物" + std::to_string(5 * (i / 2) + 1)));
    }
    EXPECT_TRUE(has(pdf.texts[0], "受領印"));
    EXPECT_TRUE(has(pdf.texts[1], "作業指示書"));
    EXPECT_TRUE(has(pdf.texts[5], "品物12"));
}

// Texts an earlier version stored beyond code page 932 print, each
// character the code page lacks as one stand-in: a JIS X 0213 kanji, an
// emoji, a heart with its selector, a family joined by zero-width joiners;
// a kanji with its variation selector, decomposed kana, no-break spaces and
// en dashes as the code page has them. Read back from the printed PDF.
TEST_F(Printed_Slip, StoredTextsBeyondTheCodePagePrintWithStandIns) {
    Customer(7, 2);  // six copies, the work order's card message among them
    Slip slip = Sample_Slip(4322, 1);
    slip.header["CNCD"] = std::int64_t{7};
    slip.header["TDNAME"] = std::string("\U00020BB7田花子");
    slip.header["TDADDR"] = std::string("東京都葛\U000E0100飾区1\u20132\u00A0青戸");
    slip.header["CNNAME"] = std::string("カ\u3099ーヘ\u3099ラ商店");
    slip.header["FDBUN"] =
        std::string("\u2764\uFE0Fありがとう\U0001F338\U0001F468\u200D\U0001F469\u200D\U0001F467Cafe\u0301");
    Store(slip);
    ASSERT_EQ(Printer_Set_A4(), 0);
    // The PDF the program handed to the spooler, whose text maps every glyph.
    const std::filesystem::path printed_pdf = Print_Slip_Job(4322).handed;
    const std::string text =
        std::regex_replace(testsupport::run({"pdftotext", printed_pdf.string(), "-"}).out, std::regex("\\s+"), "");
    // ― (U+2015) reads back as the look-alike its glyph shares, — (U+2014).
    for (const char* printed : {"?田花子様", "東京都葛飾区1—2青戸", "ガーベラ商店様", "?ありがとう??Caf?"})
        EXPECT_TRUE(has(text, printed)) << printed << " in " << text;
    const std::filesystem::path shots = std::filesystem::path(ORVANE_BIN_DIR).parent_path() / "test-output";
    std::filesystem::create_directories(shots);
    testsupport::run({"pdftoppm", "-r", "80", "-f", "1", "-l", "1", "-singlefile", "-png", printed_pdf.string(),
                      (shots / "slip-stand-ins").string()});
}

// Postal codes and phone numbers pasted from elsewhere with non-breaking
// hyphens print them as the hyphen-minus, not as stand-ins; the code page's
// own hyphen (U+2010) prints as itself. Read back from the printed PDF.
TEST_F(Printed_Slip, NonBreakingHyphensOfPostalCodesAndPhonesPrintAsTheHyphenMinus) {
    Slip slip = Sample_Slip(4323, 1);
    slip.header["TDZIP"] = std::string("812\u20110011");
    // The whole number in one part, which prints alone.
    slip.header["TDTEL1"] = std::string();
    slip.header["TDTEL2"] = std::string();
    slip.header["TDTEL3"] = std::string("092\u2011123\u20114567");
    slip.header["CNZIP"] = std::string("060\u20100001");
    Store(slip);
    ASSERT_EQ(Printer_Set_A4(), 0);
    const std::filesystem::path printed_pdf = Print_Slip_Job(4323).handed;
    const std::string text =
        std::regex_replace(testsupport::run({"pdftotext", printed_pdf.string(), "-"}).out, std::regex("\\s+"), "");
    for (const char* printed : {"〒812-0011", "TEL092-123-4567", "〒060\u20100001"})
        EXPECT_TRUE(has(text, printed)) << printed << " in " << text;
    EXPECT_FALSE(has(text, "?")) << text;
    const std::filesystem::path shots = std::filesystem::path(ORVANE_BIN_DIR).parent_path() / "test-output";
    std::filesystem::create_directories(shots);
    testsupport::run({"pdftoppm", "-r", "80", "-f", "1", "-l", "1", "-singlefile", "-png", printed_pdf.string(),
                      (shots / "slip-hyphens").string()});
}

TEST_F(Printed_Slip, FilledAndOutlinedSchemesShowOnThePaper) {
    Pattern(1, {{1, 1, 1, 1, 11}, {1, 1, 1, 1, 42}, {1, 1, 1, 1, 51}});
    Store(Sample_Slip(12, 2));
    ASSERT_EQ(Printer_Set_A4(), 0);
    const std::filesystem::path pdf = Print_Slip_Of(12);
    // Inside each title band (72-138 mm across, 5.5-12 mm down its section).
    const std::vector<std::uint32_t> colours{0x0000FF, 0xFF8000, 0x000000};
    const std::vector<double> blue = Shares(pdf, 1, 74, 6.5, 136, 11, colours);
    const std::vector<double> orange = Shares(pdf, 1, 74, 99 + 6.5, 136, 99 + 11, colours);
    const std::vector<double> black = Shares(pdf, 1, 74, 198 + 6.5, 136, 198 + 11, colours);
    ASSERT_EQ(blue.size(), 4u);
    ASSERT_EQ(orange.size(), 4u);
    ASSERT_EQ(black.size(), 4u);
    EXPECT_GT(blue[1], 0.6);  // a blue band, with white text on it
    EXPECT_GT(blue[0], 0.02);
    EXPECT_GT(orange[0], 0.6);  // white, with orange text
    EXPECT_GT(orange[2], 0.02);
    EXPECT_LT(orange[1], 0.01);
    EXPECT_GT(black[3], 0.6);
}

TEST_F(Printed_Slip, TheF1NotePrintsOnItsHalfSheet) {
    System_Rec.NOHINSHO = 2;
    Store(Sample_Slip(55, 6));
    ASSERT_EQ(Printer_Set_Half(), 0);
    const std::filesystem::path file = Print_Slip_Of(55);
    const auto sizes = shown_sizes(file);
    const fv::testing::PrintedPdf pdf = fv::testing::ReadPrintedPdf(file);
    ASSERT_EQ(sizes.size(), 2u);
    ASSERT_EQ(pdf.texts.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(sizes[i].first, 648.0, 1.5);   // 228.6 mm across
        EXPECT_NEAR(sizes[i].second, 324.0, 1.5);  // 114.3 mm down
        EXPECT_TRUE(has(pdf.texts[i], "No.55"));
        EXPECT_TRUE(has(pdf.texts[i], "山田花子 様"));
        EXPECT_TRUE(has(pdf.texts[i], "午前中"));
        EXPECT_EQ(has(pdf.texts[i], "6,300"), i == 0);
    }
    EXPECT_TRUE(has(pdf.texts[1], "品物6"));
    EXPECT_FALSE(has(pdf.texts[1], "品物5"));
}

TEST_F(Printed_Slip, TheOrderSheetPrintsItsRowOnA4) {
    Slip slip = Sample_Slip(77, 1);
    slip.lines.push_back({{"DNO", std::int64_t{77}},
                          {"EDA", std::int64_t{2}},
                          {"SHCD", std::int64_t{90996}},
                          {"SHNAME", std::string("手数料")},
                          {"KIN", std::int64_t{525}}});
    Store(slip);
    ASSERT_TRUE(Juhachu_Build(77, false));
    ASSERT_EQ(Printer_Set_A4(), 0);
    const fv::testing::PrintedPdf pdf = fv::testing::ReadPrintedPdf(Print("hachu.cid", "J発注書", Order_Sheet_Pages));
    ASSERT_EQ(pdf.sizes.size(), 1u);
    EXPECT_NEAR(pdf.sizes[0].x1, 595.3, 1.5);
    EXPECT_NEAR(pdf.sizes[0].y1, 841.9, 1.5);
    const std::string& text = pdf.texts[0];
    for (const char* part : {"40123", "福岡市", "山田花子", "092-123-4567", "10年3月20日", "1,525", "525",
                             "お誕生日おめでとう", "玄関前に置く"})
        EXPECT_TRUE(has(text, part)) << part << "\n" << text;
}

// One printed page of every form, rasterised by pdftoppm at 50 dpi, against
// the picture reviewed when the form was made (tests/data/reviewed). A page
// that differs, or a missing picture, keeps the test's folder and names the
// rendered picture, to be looked at and taken as the new reviewed one.
TEST_F(Printed_Slip, EveryFormLooksAsReviewed) {
    Customer(7, 2);
    Slip slip = Sample_Slip(4321, 7);
    slip.header["CNCD"] = std::int64_t{7};
    slip.header["KSHOHO"] = std::int64_t{1};
    slip.header["ONO"] = std::string("A-100");
    Store(slip);
    Slip relay = Sample_Slip(4322, 1);
    relay.lines.push_back({{"DNO", std::int64_t{4322}},
                           {"EDA", std::int64_t{2}},
                           {"SHCD", std::int64_t{90996}},
                           {"KIN", std::int64_t{525}}});
    Store(relay);
    {
        db::Database data(Data_Mdb_Path);
        data.execute("INSERT INTO M_SYSTEM_NOHINSHO DEFAULT VALUES");
    }
    struct Case {
        const char* picture;
        int nohinsho;
    };
    bool kept = false;
    for (const Case& c : {Case{"伝票Color枠", -1}, Case{"伝票Color枠JFTD", 1}, Case{"伝票Color", 0},
                          Case{"F1Nohinsho", 2}, Case{"発注書", -1}}) {
        SCOPED_TRACE(c.picture);
        System_Rec.NOHINSHO = c.nohinsho;
        std::filesystem::path pdf;
        if (std::string(c.picture) == "発注書") {
            ASSERT_EQ(Printer_Set_A4(), 0);
            ASSERT_TRUE(Juhachu_Build(4322, false));
            pdf = Print("hachu.cid", "J発注書", Order_Sheet_Pages);
        } else {
            ASSERT_EQ(c.nohinsho == 2 ? Printer_Set_Half() : Printer_Set_A4(), 0);
            pdf = Print_Slip_Of(4321);
        }
        const std::filesystem::path rendered = dir / (std::string(c.picture) + ".png");
        const std::string reference = std::string(ORVANE_TEST_DATA) + "/data/reviewed/" + c.picture + ".png";
        const std::string answer = testsupport::compare_page_with_reviewed(pdf, 1, 50, rendered, reference);
        const bool same = Same(answer);
        EXPECT_TRUE(same) << answer << ": look at " << rendered;
        if (!same && !kept) {
            dir.keep();
            kept = true;
        }
    }
}

// `count` full-width characters, cycling through a few kanji, the widest
// text a field of that many characters can be given.
std::string full_width(int count) {
    static const char* kanji[] = {"花", "鉢", "束", "贈", "祝", "蘭", "薔", "薇", "椿", "菊"};
    std::string text;
    for (int i = 0; i < count; ++i) text += kanji[i % 10];
    return text;
}

// A shop's texts of Latin and half-width katakana words that wrap on both
// the order sheet and the slips: an orderer, a card message and remarks.
constexpr const char* Latin_Orderer = "ｶﾌﾞｼｷｶﾞｲｼｬ ﾛｰｽﾞ ﾌﾗﾜｰ ｼｮｯﾌﾟ ｱｵﾔﾏ ﾎﾝﾃﾝ ｿｳﾑﾌﾞ ｹｲﾘｶ ﾔﾏﾀﾞ ﾀﾛｳ ｻﾏ ｵﾄﾄﾞｹ";
constexpr const char* Latin_Card =
    "Happy Birthday Hanako! Wishing you a wonderful year full of flowers, sunshine and laughter. "
    "May every morning bring you fresh roses, bright tulips and sweet lilies from our garden. "
    "With warmest regards from everybody at Garden Rose Flower Shop Aoyama.";
constexpr const char* Latin_Remarks =
    "Please deliver before noon. If nobody answers, leave the bouquet with the concierge of the building "
    "and telephone the orderer afterwards. Thanks!";

// An amount with thousands commas, as the forms' masks print it.
std::string commas(std::int64_t v) {
    std::string digits = std::to_string(v < 0 ? -v : v), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return (v < 0 ? "-" : "") + out;
}

// What page `page` of `pdf` shows in each of `boxes` (form units, by
// name), read by PyMuPDF: the characters whose centre lies in the box, in
// reading order and without spaces, line by line, how many of them reach
// beyond the box (by more than 0.3 mm), cut by it, where the rightmost of
// them ends (points from the page's left edge) and the smallest font size
// among them (points).
struct Shown {
    std::string text;
    std::vector<std::string> line_texts;
    int lines = 0;
    int beyond = 0;
    double right = 0;
    double smallest = 0;
};
std::map<std::string, Shown> shown_in_boxes(const std::filesystem::path& pdf, int page,
                                            const std::map<std::string, fv::Rect>& boxes) {
    const char* script = R"(
import sys, fitz
document = fitz.open(sys.argv[1])
page = document[int(sys.argv[2]) - 1]
chars = []
for block in page.get_text("rawdict")["blocks"]:
    for line in block.get("lines", []):
        for span in line["spans"]:
            for c in span["chars"]:
                if not c["c"].isspace():
                    chars.append((c["c"], fitz.Rect(c["bbox"]), round(c["origin"][1], 1), c["origin"][0],
                                  span["size"]))
slack = 0.3 * 72 / 25.4
for request in sys.stdin.read().splitlines():
    name, *edges = request.split()
    box = fitz.Rect(*map(float, edges))
    wide = fitz.Rect(box.x0 - slack, box.y0 - slack, box.x1 + slack, box.y1 + slack)
    mine = sorted((c for c in chars if box.contains(fitz.Point((c[1].x0 + c[1].x1) / 2, (c[1].y0 + c[1].y1) / 2))),
                  key=lambda c: (c[2], c[3]))
    beyond = sum(1 for c in mine if not wide.contains(c[1]))
    right = max((c[1].x1 for c in mine), default=0)
    smallest = min((c[4] for c in mine), default=0)
    lines = ["".join(c[0] for c in mine if c[2] == y) for y in sorted({c[2] for c in mine})]
    print(name, len(lines), beyond, "%.2f" % right, "%.2f" % smallest, "\x1f".join(lines))
)";
    std::string input;
    for (const auto& [name, rect] : boxes) {
        fv::Rect r = rect;
        r.Normalize();
        const double pt = 1.0 / 20000;  // form units are 1/1440000 inch
        input += name + " " + std::to_string(r.left * pt) + " " + std::to_string(r.top * pt) + " " +
                 std::to_string(r.right * pt) + " " + std::to_string(r.bottom * pt) + "\n";
    }
    const auto result = testsupport::run_python(script, {pdf.string(), std::to_string(page)}, input);
    std::map<std::string, Shown> shown;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string name;
        Shown s;
        fields >> name >> s.lines >> s.beyond >> s.right >> s.smallest;
        std::string joined;
        std::getline(fields >> std::ws, joined);
        std::istringstream parts(joined);
        for (std::string part; std::getline(parts, part, '\x1f');) {
            s.line_texts.push_back(part);
            s.text += part;
        }
        shown[name] = s;
    }
    return shown;
}

// A field's value as PyMuPDF gives it back: without blanks, half-width or
// full-width.
std::string without_blanks(std::string text) {
    for (std::size_t at; (at = text.find("　")) != std::string::npos;) text.erase(at, std::string("　").size());
    std::string out;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) out += c;
    return out;
}

// A slip form of the test below and what of it is looked at; each form a
// test of its own (each prints through the spooler, which other work on
// the machine may keep busy).
struct Longest_Slip_Form {
    const char* form;
    int nohinsho;
    int pages;           // the pages to look at
    std::size_t fewest;  // values that must be found on them
    int cards;           // work orders among their copies
    const char* name;    // of its test
};

const Longest_Slip_Form kLongestSlipForms[] = {{"伝票Color枠", -1, 2, 200, 1, "ColourFramed"},
                                               {"伝票Color枠JFTD", 1, 2, 200, 1, "ColourFramedRelay"},
                                               {"伝票Color", 0, 1, 80, 0, "Colour"},
                                               {"F1Nohinsho", 2, 1, 45, 0, "F1Note"}};

// Named in a test's parameter by its test's name.
void PrintTo(const Longest_Slip_Form& form, std::ostream* out) { *out << form.name; }

class Printed_Slip_Longest : public Printed_Slip, public ::testing::WithParamInterface<Longest_Slip_Form> {};

INSTANTIATE_TEST_SUITE_P(EachForm, Printed_Slip_Longest, ::testing::ValuesIn(kLongestSlipForms),
                         [](const auto& info) { return std::string(info.param.name); });

// The longest values the program writes, printed on every slip form: the
// goods names the slip screen takes (40 characters, and the slip's goods
// name of 50 on the first line, where the entry screen copies it), the
// delivery time (13), the special notes (100 each), the remarks (150), the
// card message (255, without a line break), the shop lines (60), the
// purpose, kind and unit names of the masters (50), addresses and names of
// the slip screen's 120 characters typed without a line break (a
// building's room number at the end of the addresses), a name of 117
// characters before a line break, and amounts of the money range. Each is
// read back from the PDF the program handed to the spooler, cropped to its
// field's box: whole, inside the box, on one line unless the field wraps,
// no wrapped line starting with a closing mark, nothing drawn over anything
// else; on the F1 note the amounts keep clear of the frame on their right.
// The two lines of each address and name show the whole text between them,
// room number and honorific included, and the four card lines of the work
// order the whole message, at 5 points or more. Page 1 (and
// page 2, with the work order and the delivery note's fixed sentence) of
// each form looks as reviewed; the pictures are kept in the build's
// artifacts folder to be looked at.
TEST_P(Printed_Slip_Longest, TheLongestValuesPrintWholeInsideTheirBoxes) {
    constexpr std::int64_t kMost = 2147483647;
    Customer(7, 2);  // the installation's six-copy pattern: page 2 holds the delivery note and the work order
    {
        db::Database data(Data_Mdb_Path);
        data.execute("INSERT OR REPLACE INTO M_YOTO (YOTO, YOTONM) VALUES (9, ?)", {"用" + full_width(49)});
        data.execute("INSERT OR REPLACE INTO M_HINSHU (HINSHU, HINSHUNM) VALUES (9, ?)", {"種" + full_width(49)});
        data.execute("INSERT OR REPLACE INTO M_TANI (TANI, TANINM) VALUES (9, ?)", {"単" + full_width(49)});
        data.execute("INSERT INTO M_SYSTEM_NOHINSHO DEFAULT VALUES");  // the pre-printed slip's layout
    }
    Slip slip = Sample_Slip(4330, 5);
    slip.header["CNCD"] = std::int64_t{7};
    slip.header["YOTO"] = std::int64_t{9};
    slip.header["HINSHU"] = std::int64_t{9};
    slip.header["HTTIME"] = "時" + full_width(12);
    slip.header["BIKO"] = "備" + full_width(149);
    const std::string card = "祝" + full_width(254);
    slip.header["FDBUN"] = card;
    // Recipient and orderer differ, so that both blocks print. The
    // orderer's address lines are one line high.
    const std::string room = "四十二階四二〇一号室";
    const std::map<std::string, std::string> parties = {
        {"TDADDR", "福岡県福岡市博多区博多駅前三丁目" + full_width(94) + room},
        {"TDNAME", "名" + full_width(118) + "宛"},
        {"CNADDR", "依" + full_width(109) + room},
        {"CNNAME", "頼" + full_width(116) + "\r\n殿"}};
    for (const auto& [column, text] : parties) slip.header[column] = text;
    for (int i = 1; i <= 3; ++i) slip.header["TOKI" + std::to_string(i)] = std::to_string(i) + full_width(99);
    slip.header["SHOKEI"] = -kMost;
    slip.header["TAX"] = -kMost;
    slip.header["TOTAL"] = -kMost;
    for (std::size_t i = 0; i < slip.lines.size(); ++i) {
        slip.lines[i]["SHNAME"] = i == 0 ? "品" + full_width(49) : std::to_string(i + 1) + full_width(39);
        slip.lines[i]["SU"] = -kMost;
        slip.lines[i]["TANI"] = std::int64_t{9};
        slip.lines[i]["TANKA"] = -kMost;
        slip.lines[i]["KIN"] = -kMost;
    }
    Store(slip);
    for (int i = 1; i <= 7; ++i) System_Rec.Logo[i] = std::to_string(i) + full_width(59);

    const std::filesystem::path pictures = std::filesystem::path(ARTIFACTS_DIR) / "slip_print";
    std::filesystem::create_directories(pictures);
    // The fields of one copy, by their names without a section's prefix.
    std::vector<std::string> fields = {"JIKOKU", "YOTO", "HINSHU", "BIKO", "SHOKEI", "TAX", "TOTAL"};
    for (int i = 1; i <= 7; ++i) fields.push_back("LOGO" + std::to_string(i));
    for (int i = 1; i <= 3; ++i) fields.push_back("TOKI" + std::to_string(i));
    for (int i = 2; i <= 4; ++i) fields.push_back("MOJI" + std::to_string(i));
    for (int i = 1; i <= 4; ++i) fields.push_back("MSG" + std::to_string(i));
    for (const char* base : {"SHNM", "SU", "TANINM", "TANKA", "KIN"})
        for (int i = 1; i <= 5; ++i) fields.push_back(base + std::to_string(i));
    std::set<std::string> wrapped = {"BIKO",  "TOKI1", "TOKI2", "TOKI3", "MOJI2", "MOJI3",
                                     "MOJI4", "MSG1",  "MSG2",  "MSG3",  "MSG4"};
    for (const char* block : {"TDADDR", "TDNAME", "CNADDR", "CNNAME"})
        for (int n = 1; n <= 2; ++n) {
            fields.push_back(block + std::to_string(n));
            wrapped.insert(block + std::to_string(n));
        }
    for (int i = 1; i <= 5; ++i) {
        wrapped.insert("TANINM" + std::to_string(i));
        wrapped.insert("SHNM" + std::to_string(i));
    }
    // Fields the F1 note does not have.
    const auto not_on_f1 = [](const std::string& base) {
        return base == "HINSHU" || base == "JIKOKU" || base.starts_with("TOKI") || base.starts_with("MOJI") ||
               base.starts_with("MSG");
    };
    constexpr double kPointsPerMm = 72 / 25.4;

    const Longest_Slip_Form& c = GetParam();
    bool kept = false;
    const bool f1 = c.nohinsho == 2;
    System_Rec.NOHINSHO = c.nohinsho;
    ASSERT_EQ(f1 ? Printer_Set_Half() : Printer_Set_A4(), 0);
    const Printed printed = Print_Slip_Job(4330);
    const std::vector<Page> pages = Read("slip.cid");
    ASSERT_GE(pages.size(), static_cast<std::size_t>(c.pages));
    std::size_t checked = 0;
    int cards = 0;
    for (int n = 1; n <= c.pages; ++n) {
        const Page& page = pages[static_cast<std::size_t>(n - 1)];
        std::map<std::string, fv::Rect> boxes;
        std::map<std::string, std::string> expected;
        for (const char* prefix : f1 ? std::vector<const char*>{""} : std::vector<const char*>{"S_", "N_", "J_"})
            for (const std::string& base : fields) {
                const std::string name = prefix + base;
                if (f1 && not_on_f1(base)) continue;
                const std::string value = page.Value(name);
                if (value.empty() || !page.Visible(name)) continue;
                boxes[name] = page.Object(name).GetRect(false);
                expected[name] = without_blanks(value[0] == '-' ? commas(std::stoll(value)) : value);
            }
        const std::map<std::string, Shown> shown_boxes = shown_in_boxes(printed.handed, n, boxes);
        // Each address and name whole on its two lines.
        for (const char* prefix : f1 ? std::vector<const char*>{""} : std::vector<const char*>{"S_", "N_", "J_"})
            for (const auto& [column, text] : parties) {
                const std::string block = prefix + column;
                if (!shown_boxes.count(block + "1")) continue;
                SCOPED_TRACE("page " + std::to_string(n) + " " + block);
                const Shown& first = shown_boxes.at(block + "1");
                const Shown& second = shown_boxes.at(block + "2");
                const bool name = column.ends_with("NAME");
                EXPECT_EQ(first.text + second.text, without_blanks(text + (name ? " 様" : "")));
                // 5 points in the printer's whole pixels (41 at 600 dpi).
                EXPECT_GE(std::min(first.smallest, second.smallest), 4.9);
                if (!name) {
                    EXPECT_TRUE(second.text.ends_with(room));
                }
            }
        // The card message whole on the work order's four lines.
        for (const char* prefix : {"S_", "N_", "J_"}) {
            if (f1 || !shown_boxes.count(prefix + std::string("MSG1"))) continue;
            SCOPED_TRACE("page " + std::to_string(n) + " " + prefix + "MSG");
            std::string whole;
            for (int i = 1; i <= 4; ++i) {
                const Shown& line = shown_boxes.at(prefix + std::string("MSG") + std::to_string(i));
                whole += line.text;
                EXPECT_GE(line.smallest, 4.9);
            }
            EXPECT_EQ(whole, card);
            ++cards;
        }
        for (const auto& [name, shown] : shown_boxes) {
            const std::string base = name.substr(f1 ? 0 : 2);
            EXPECT_EQ(shown.text, expected[name]) << "page " << n << " " << name;
            EXPECT_EQ(shown.beyond, 0) << "page " << n << " " << name;
            if (!wrapped.count(base)) {
                EXPECT_EQ(shown.lines, 1) << "page " << n << " " << name;
            }
            for (const std::string& line : shown.line_texts)
                EXPECT_FALSE(line.starts_with("。") || line.starts_with("、"))
                    << "page " << n << " " << name << ": a line starts with a closing mark: " << line;
            if (f1 && (base.starts_with("KIN") || base == "TOTAL")) {
                fv::Rect frame = page.Object(base == "TOTAL" ? "合計枠" : "明細枠").GetRect(false);
                frame.Normalize();
                EXPECT_LT(shown.right, frame.right / 20000.0 - 0.5 * kPointsPerMm)
                    << name << " touches the frame on its right";
            }
            ++checked;
        }
        EXPECT_EQ(fv::testing::TextLayoutFaults(printed.handed, n - 1), "") << "page " << n;
        const std::string picture = std::string(c.form) + "-longest-" + std::to_string(n);
        const std::string answer = testsupport::compare_page_with_reviewed(
            printed.handed, n, 50, pictures / (picture + ".png"),
            std::string(ORVANE_TEST_DATA) + "/data/reviewed/" + picture + ".png");
        EXPECT_TRUE(Same(answer)) << answer << ": look at " << (pictures / (picture + ".png"));
        if (!Same(answer) && !kept) {
            dir.keep();
            kept = true;
        }
    }
    EXPECT_GE(checked, c.fewest);
    EXPECT_EQ(cards, c.cards);
}

// A text of `bytes` bytes, full-width but for one half-width character
// where the number is odd, repeated `count` times.
std::string repeated_line(int bytes, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (bytes % 2 ? "A" : "") + full_width(bytes / 2);
    return text;
}

// The relay order sheet with the longest texts the slip screens and the
// masters take (and the shop's own name the settings take), with the
// shop's own line breaks, and with texts that fill each field to the most it
// shows at 6 points. Read back with PyMuPDF from the PDF the program handed
// to the spooler: each field shows what it was given, inside its box, at 6
// points or more, on one line (the shop's name and the goods name on the
// lines their field holds), and its fields together show the whole text (the
// room number at the end of the address included); Latin words each on one
// line, but where the goods kind's and purpose's pieces stand side by side.
// The first two sheets look as reviewed.
TEST_F(Printed_Slip, TheOrderSheetPrintsTheLongestTextsWhole) {
    const std::string room = "四十二階四二〇一号室AB-1";
    // The fields of each text, by its column of W_JUHACHU.
    const std::map<std::string, std::pair<std::string, int>> fields = {
        {"TDADDR", {"TD_JYUSYO", 2}}, {"TDNAME", {"TD_NAME", 2}}, {"CNADDR", {"CYU_JYUSYO", 2}},
        {"CNNAME", {"CYU_NAME", 2}},  {"HINSHU", {"HINSYU", 4}},  {"YOTO", {"YOTO", 4}},
        {"FDBUN", {"BIKO", 11}},      {"BIKO", {"BIKO", 8}},      {"HTENMEI", {"TENMEI", 1}},
        {"HINMEI", {"HINMEI", 1}}};
    struct Case {
        const char* what;
        std::map<std::string, std::string> texts;  // the goods kind and purpose as their masters' names
        const char* picture;                       // "" for none
        bool words = false;                        // every word on one line, but for the pieces side by side
    } const cases[] = {
        {"the longest the screens and masters take",
         {// 120 characters, 236 bytes.
          {"TDADDR", "福岡県福岡市博多区博多駅前三丁目２５－２１" + full_width(85) + room},
          // 86 bytes: two lines of 42 at the design size would have lost "B-1".
          {"CNADDR", "福岡県福岡市博多区博多駅前三丁目２５－２１博多駅前ビルディング" + room},
          {"TDNAME", "名" + full_width(119)},
          {"CNNAME", "頼" + full_width(118) + "様"},
          // The masters take 50 characters; 40 full-width ones are the most
          // the four pieces show at 6 points (a longer name is told).
          {"HINSHU", "種" + full_width(39)},
          {"YOTO", "用" + full_width(39)},
          {"FDBUN", "祝" + full_width(254)},
          {"BIKO", "備" + full_width(149)},
          {"HTENMEI", "店" + full_width(39)},
          {"HINMEI", "品" + full_width(49)}},
         "発注書-longest-1"},
        {"the shop's line breaks",
         {{"TDADDR", "東京都千代田区丸の内一丁目１－１\r\n丸の内ビルディング２０階"},
          {"CNADDR", "札幌市中央区北一条西2-3"},
          {"TDNAME", "株式会社フラワーアレンジメント東京\r\n総務部　山田花子"},
          {"CNNAME", "鈴木一郎\r\n（代理　鈴木花子）"},
          {"HINSHU", "アレンジメント"},
          {"YOTO", "お誕生日"},
          {"FDBUN",
           "お誕生日おめでとうございます。\r\nこれからも素敵な一年になりますように。\r\n\r\n心をこめて\r\n花子より"},
          {"BIKO", "午前中必着\r\n不在の場合は隣の花屋さんにお預け下さい。"}},
         "発注書-lines-1"},
        {"as much as each field shows at 6 points",
         {{"TDADDR", repeated_line(Order_Sheet_Line_Most, 2)},
          {"CNADDR", std::string(2 * Order_Sheet_Line_Most, 'x')},
          {"TDNAME", repeated_line(Order_Sheet_Line_Most, 2)},
          {"CNNAME", std::string(2 * Order_Sheet_Line_Most, 'x')},
          {"HINSHU", repeated_line(Order_Sheet_Piece_Most, 4)},
          {"YOTO", std::string(4 * Order_Sheet_Piece_Most, 'x')},
          {"FDBUN", repeated_line(Order_Sheet_Card_Most, 11)},
          {"BIKO", repeated_line(Order_Sheet_Remarks_Most, 8)},
          {"HTENMEI", repeated_line(Order_Sheet_Shop_Name_Most, 1)},
          {"HINMEI", std::string(Order_Sheet_Goods_Name_Most, 'x')}},
         ""},
        {"Latin words",
         {{"TDADDR",
           "Flat 4201 Aoyama Garden Rose Building 3-25-21 Minami-Aoyama Minato-ku Tokyo 107-0062 Japan Reception"},
          {"CNADDR", "Omotesando Hills West Wing 4-12-10 Jingumae Shibuya-ku Tokyo 150-0001"},
          {"TDNAME", full_width(75) + " Garden Rose Flower Shop Aoyama Branch Office"},
          {"CNNAME", Latin_Orderer},
          {"HINSHU", "Rose Arrangement"},
          {"YOTO", "Birthday"},
          {"FDBUN", Latin_Card},
          {"BIKO", Latin_Remarks},
          // Each more than a line of its field.
          {"HTENMEI", full_width(16) + " Garden Rose Flower Shop"},
          {"HINMEI", full_width(24) + " Garden Rose Deluxe Ribbon"}},
         "",
         true},
    };
    const std::filesystem::path pictures = std::filesystem::path(ARTIFACTS_DIR) / "slip_print";
    std::filesystem::create_directories(pictures);
    std::int64_t dno = 77;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            db::Database data(Data_Mdb_Path);
            data.execute("INSERT OR REPLACE INTO M_HINSHU (HINSHU, HINSHUNM) VALUES (9, ?)", {c.texts.at("HINSHU")});
            data.execute("INSERT OR REPLACE INTO M_YOTO (YOTO, YOTONM) VALUES (9, ?)", {c.texts.at("YOTO")});
        }
        Slip slip = Sample_Slip(++dno, 1);
        // The shop's own name comes from the settings, the others from the slip.
        for (const auto& [column, text] : c.texts) {
            if (column == "HTENMEI")
                System_Rec.JName = text;
            else
                slip.header[column] = text;
        }
        slip.header["HINSHU"] = std::int64_t{9};
        slip.header["YOTO"] = std::int64_t{9};
        Store(slip);
        ASSERT_TRUE(Juhachu_Build(dno, false));
        ASSERT_EQ(Order_Sheet_Check(), "");
        ASSERT_EQ(Printer_Set_A4(), 0);
        const Printed printed = Print_Job("hachu.cid", "J発注書", Order_Sheet_Pages);
        const std::vector<Page> pages = Read("hachu.cid");
        ASSERT_EQ(pages.size(), 1u);
        const Page& page = pages[0];
        for (const auto& [column, text] : c.texts) {
            SCOPED_TRACE(column);
            const auto& [object, count] = fields.at(column);
            const int first = column == "BIKO" ? 12 : 1;
            // A text of one field of some lines: the field is named without a number.
            const bool one_field = column == "HTENMEI" || column == "HINMEI";
            std::map<std::string, fv::Rect> boxes;
            std::vector<std::string> names;
            for (int i = 0; i < count; ++i) {
                names.push_back(one_field ? object : object + std::to_string(first + i));
                boxes[names.back()] = page.Object(names.back()).GetRect(false);
            }
            std::map<std::string, Shown> shown = shown_in_boxes(printed.handed, 1, boxes);
            std::string whole;
            std::vector<std::string> lines;
            for (const std::string& name : names) {
                const Shown& s = shown[name];
                SCOPED_TRACE(name);
                EXPECT_EQ(s.text, without_blanks(page.Value(name)));
                if (one_field)
                    EXPECT_LE(s.lines, 3);  // as many as its 7 mm hold at 6 points
                else
                    EXPECT_EQ(s.lines, s.text.empty() ? 0 : 1);
                EXPECT_EQ(s.beyond, 0);
                if (!s.text.empty()) {
                    EXPECT_GE(s.smallest, 5.95);
                }
                whole += s.text;
                lines.insert(lines.end(), s.line_texts.begin(), s.line_texts.end());
            }
            EXPECT_EQ(whole, without_blanks(text));
            if (c.words && column != "HINSHU" && column != "YOTO") {
                EXPECT_EQ(fv::testing::WordsCut(text, lines), "") << testing::PrintToString(lines);
            }
        }
        if (std::string(c.picture).empty()) continue;
        const std::filesystem::path rendered = pictures / (std::string(c.picture) + ".png");
        const std::string answer = testsupport::compare_page_with_reviewed(
            printed.handed, 1, 50, rendered, std::string(ORVANE_TEST_DATA) + "/data/reviewed/" + c.picture + ".png");
        EXPECT_TRUE(Same(answer)) << answer << ": look at " << rendered;
        if (!Same(answer)) dir.keep();
    }
}

// Addresses and names that fill each of their two lines to the most it
// shows at 5 points, on the colour slip and on the F1 note, full-width
// characters and half-width ones: read back from the PDF the program
// handed to the spooler, each whole on its two lines, inside their boxes,
// at 5 points or more.
TEST_F(Printed_Slip, AddressAndNameLinesHoldWhatTheyShowAtFivePoints) {
    struct Form {
        int nohinsho;
        Party_Fields recipient, orderer;
    };
    std::int64_t dno = 4340;
    for (const Form& f :
         {Form{-1, Colour_Recipient_Fields, Colour_Orderer_Fields}, Form{2, F1_Recipient_Fields, F1_Orderer_Fields}}) {
        SCOPED_TRACE(f.nohinsho);
        auto most = [](const Shrink_Field& field) { return Shrink_Field_Most(field, Party_Line_Points); };
        // A name fills its lines together with its " 様".
        auto name = [&](const Shrink_Field& field) {
            return repeated_line(most(field), 1) + repeated_line(most(field) - 3, 1);
        };
        const std::map<std::string, std::string> texts = {{"TDADDR", repeated_line(most(f.recipient.address), 2)},
                                                          {"TDNAME", name(f.recipient.name)},
                                                          {"CNADDR", std::string(2 * most(f.orderer.address), 'x')},
                                                          {"CNNAME", std::string(2 * most(f.orderer.name) - 3, 'x')}};
        Slip slip = Sample_Slip(++dno, 1);
        for (const auto& [column, text] : texts) slip.header[column] = text;
        Store(slip);
        System_Rec.NOHINSHO = f.nohinsho;
        ASSERT_EQ(f.nohinsho == 2 ? Printer_Set_Half() : Printer_Set_A4(), 0);
        const Printed printed = Print_Slip_Job(dno);
        const std::vector<Page> pages = Read("slip.cid");
        ASSERT_FALSE(pages.empty());
        const std::string prefix = f.nohinsho == 2 ? "" : "S_";
        std::map<std::string, fv::Rect> boxes;
        for (const auto& [column, text] : texts)
            for (const char* n : {"1", "2"})
                boxes[prefix + column + n] = pages[0].Object(prefix + column + n).GetRect(false);
        const std::map<std::string, Shown> shown = shown_in_boxes(printed.handed, 1, boxes);
        for (const auto& [column, text] : texts) {
            SCOPED_TRACE(column);
            const Shown& first = shown.at(prefix + column + "1");
            const Shown& second = shown.at(prefix + column + "2");
            EXPECT_EQ(first.text + second.text, without_blanks(text + (column.ends_with("NAME") ? " 様" : "")));
            EXPECT_EQ(first.beyond + second.beyond, 0);
            EXPECT_GE(std::min(first.smallest, second.smallest), 4.9);
        }
    }
}

// The card message, the goods name of a relay slip's line and the remarks,
// with the shop's line breaks and filling each field to the most it shows:
// printed on the colour slip (a work order in every copy) and the F1 note,
// and read back from the PDF the program handed to the spooler. Each text
// shows whole on its fields, inside their boxes, the card lines and the
// goods names at 5 points or more, the remarks on the rows of their box,
// the shop's breaks where the rows hold them.
TEST_F(Printed_Slip, CardMessageGoodsNameAndRemarksPrintWholeOnTheirFields) {
    const std::string crlf = "\r\n";
    // `count` lines of `characters` full-width characters each, with the
    // shop's line breaks between them.
    auto shop_lines = [&](int count, int characters) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += (i == 0 ? "" : crlf) + std::to_string(i + 1) + full_width(characters - 1);
        return text;
    };
    auto most = [](const Shrink_Field& field) { return Shrink_Field_Most(field, Party_Line_Points); };
    struct Case {
        const char* what;
        int nohinsho;
        std::string card, goods_name, remarks;
        std::vector<std::string> remarks_rows;  // as the box shows them, without blanks; none: not looked at
    };
    const Case cases[] = {
        {"the shop's lines",
         -1,
         "お誕生日おめでとう！" + crlf + crlf + shop_lines(3, 50),
         "品" + full_width(49),
         "午前中必着" + crlf + crlf + "不在の場合は隣の花屋さんにお預け下さい。",
         {"午前中必着", "不在の場合は隣の花屋さんにお預け下さい。"}},
        {"more lines than the fields have", -1, shop_lines(8, 30), "品" + full_width(49), shop_lines(2, 74), {}},
        {"as much as each field shows at 5 points", -1, repeated_line(most(Card_Line_Field), 4),
         repeated_line(most(Colour_Goods_Name_Field), 1),
         std::string(Colour_Remarks_Field.rows * Colour_Remarks_Field.row_bytes, 'x'),
         std::vector<std::string>(5, std::string(62, 'x'))},
        {"the F1 note's shop lines", 2, "", "品" + full_width(49), shop_lines(6, 20), {}},
        {"as much as the F1 note's fields show",
         2,
         "",
         std::string(most(F1_Goods_Name_Field), 'x'),
         repeated_line(F1_Remarks_Field.row_bytes, F1_Remarks_Field.rows),
         {}},
    };
    Pattern(1, {{6, 1, 1, 1, 11}, {6, 1, 1, 1, 21}, {6, 1, 1, 1, 41}});
    std::int64_t dno = 4360;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Slip slip = Sample_Slip(++dno, 1);
        slip.header["URKBN"] = std::int64_t{1};
        slip.header["FDBUN"] = c.card;
        slip.header["HINMEI"] = c.goods_name;
        slip.header["BIKO"] = c.remarks;
        slip.lines[0]["SHNAME"] = c.goods_name;
        Store(slip);
        System_Rec.NOHINSHO = c.nohinsho;
        const bool f1 = c.nohinsho == 2;
        ASSERT_EQ(f1 ? Printer_Set_Half() : Printer_Set_A4(), 0);
        const Printed printed = Print_Slip_Job(dno);
        const std::vector<Page> pages = Read("slip.cid");
        ASSERT_EQ(pages.size(), 1u);
        const std::string prefix = f1 ? "" : "S_";
        std::vector<std::string> names = {prefix + "SHNM1", prefix + "BIKO"};
        if (!f1)
            for (int i = 1; i <= Card_Line_Count; ++i) names.push_back(prefix + "MSG" + std::to_string(i));
        std::map<std::string, fv::Rect> boxes;
        for (const std::string& name : names) boxes[name] = pages[0].Object(name).GetRect(false);
        const std::map<std::string, Shown> shown = shown_in_boxes(printed.handed, 1, boxes);
        for (const auto& [name, s] : shown) {
            SCOPED_TRACE(name);
            EXPECT_EQ(s.beyond, 0);
            EXPECT_GE(s.smallest, name.ends_with("BIKO") ? 4.75 : 4.9);
        }
        EXPECT_EQ(shown.at(prefix + "SHNM1").text, without_blanks(c.goods_name));
        EXPECT_LE(shown.at(prefix + "SHNM1").lines, 2);
        const Shown& remarks = shown.at(prefix + "BIKO");
        EXPECT_EQ(remarks.text, without_blanks(c.remarks));
        EXPECT_LE(remarks.lines, 5);
        if (!c.remarks_rows.empty()) {
            EXPECT_EQ(remarks.line_texts, c.remarks_rows);
        }
        if (f1) continue;
        std::string card;
        for (int i = 1; i <= Card_Line_Count; ++i) {
            const Shown& line = shown.at(prefix + "MSG" + std::to_string(i));
            EXPECT_LE(line.lines, 2) << i;
            card += line.text;
        }
        EXPECT_EQ(card, without_blanks(c.card));
    }
}

// Latin words in every text a slip wraps: the addresses and names over the
// two lines of their blocks, the card message over the work order's four
// lines, an item's goods name and unit name, the remarks over their rows.
// Printed on the colour slip (a work order in every copy) and the F1 note
// and read back from the PDF the program handed to the spooler: each text
// whole on its fields, every word on one line, inside the boxes, the
// addresses, names, card lines and goods name at 5 points or more. Texts
// that mix full-width characters with Latin words and half-width katakana
// words, and the screens' longest (120, 255, 50, 150 characters), among
// them.
TEST_F(Printed_Slip, LatinWordsPrintWholeOnTheirLines) {
    const std::map<std::string, std::string> header = {
        {"TDADDR",
         "Flat 4201 Aoyama Garden Rose Building 3-25-21 Minami-Aoyama Minato-ku Tokyo 107-0062 Japan Reception Desk"},
        {"TDNAME", full_width(75) + " Garden Rose Flower Shop Aoyama Branch Office"},
        {"CNADDR", "Omotesando Hills West Wing 4-12-10 Jingumae Shibuya-ku Tokyo"},
        {"CNNAME", Latin_Orderer},
        {"FDBUN", Latin_Card},
        {"BIKO", Latin_Remarks},
    };
    // 50 characters, 74 bytes: more than a line of the goods name's box.
    const std::string goods = full_width(24) + " Garden Rose Deluxe Ribbon";
    const std::string unit = "Large Gift Box with Handle and Bow Decoration Set";
    {
        db::Database data(Data_Mdb_Path);
        data.execute("INSERT OR REPLACE INTO M_TANI (TANI, TANINM) VALUES (9, ?)", {unit});
    }
    Pattern(1, {{6, 1, 1, 1, 11}, {6, 1, 1, 1, 21}, {6, 1, 1, 1, 41}});
    std::int64_t dno = 4380;
    for (int nohinsho : {-1, 2}) {
        SCOPED_TRACE(nohinsho);
        const bool f1 = nohinsho == 2;
        Slip slip = Sample_Slip(++dno, 1);
        for (const auto& [column, text] : header) slip.header[column] = text;
        slip.lines[0]["SHNAME"] = goods;
        slip.lines[0]["TANI"] = std::int64_t{9};
        Store(slip);
        System_Rec.NOHINSHO = nohinsho;
        ASSERT_EQ(f1 ? Printer_Set_Half() : Printer_Set_A4(), 0);
        const Printed printed = Print_Slip_Job(dno);
        const std::vector<Page> pages = Read("slip.cid");
        ASSERT_EQ(pages.size(), 1u);
        const std::string prefix = f1 ? "" : "S_";
        struct Block {
            std::string typed;
            std::vector<std::string> fields;
            double smallest;  // points
        };
        std::vector<Block> blocks = {{header.at("TDADDR"), {"TDADDR1", "TDADDR2"}, 4.9},
                                     {header.at("TDNAME") + " 様", {"TDNAME1", "TDNAME2"}, 4.9},
                                     {header.at("CNADDR"), {"CNADDR1", "CNADDR2"}, 4.9},
                                     {header.at("CNNAME") + " 様", {"CNNAME1", "CNNAME2"}, 4.9},
                                     {goods, {"SHNM1"}, 4.9},
                                     {unit, {"TANINM1"}, 0},
                                     {header.at("BIKO"), {"BIKO"}, 4.75}};
        if (!f1) blocks.push_back({header.at("FDBUN"), {"MSG1", "MSG2", "MSG3", "MSG4"}, 4.9});
        std::map<std::string, fv::Rect> boxes;
        for (const Block& b : blocks)
            for (const std::string& field : b.fields)
                boxes[prefix + field] = pages[0].Object(prefix + field).GetRect(false);
        const std::map<std::string, Shown> shown = shown_in_boxes(printed.handed, 1, boxes);
        for (const Block& b : blocks) {
            SCOPED_TRACE(b.fields[0]);
            std::string text;
            std::vector<std::string> lines;
            for (const std::string& field : b.fields) {
                const Shown& s = shown.at(prefix + field);
                text += s.text;
                lines.insert(lines.end(), s.line_texts.begin(), s.line_texts.end());
                EXPECT_EQ(s.beyond, 0) << field;
                EXPECT_GE(s.smallest, b.smallest) << field;
            }
            EXPECT_EQ(text, without_blanks(b.typed));
            EXPECT_EQ(fv::testing::WordsCut(b.typed, lines), "") << testing::PrintToString(lines);
        }
        EXPECT_EQ(fv::testing::TextLayoutFaults(printed.handed, 0), "");
        const std::filesystem::path png = std::filesystem::path(ARTIFACTS_DIR) / "slip_print" /
                                          (std::string(f1 ? "F1Nohinsho" : "伝票Color枠") + "-latin-words.png");
        EXPECT_TRUE(fv::testing::SavePagePicture(printed.handed, 0, png, 200)) << png;
    }
}

// Letterhead lines with the shop's line breaks (the settings screen takes
// them): three lines stand on the lowest of their boxes, at 3.5 mm, and keep
// their breaks; a line of more prints on one line, its breaks as spaces.
// Read back from the PDF the program handed to the spooler, on the colour
// slip and the F1 note: each whole inside its box, on as many lines.
TEST_F(Printed_Slip, LetterheadLinesWithLineBreaksPrintWhole) {
    const std::string crlf = "\r\n";
    const std::map<int, std::pair<std::string, int>> logos = {
        {2, {"花のアトリエ" + crlf + "オルヴァーネ" + crlf + "博多駅前本店", 3}},
        {5, {"口座" + crlf + "福岡銀行博多支店" + crlf + "普通１２３４５６７", 3}},
        {6, {"1" + crlf + "2" + crlf + "3" + crlf + "4" + crlf + "5" + crlf + "6", 1}},
    };
    for (const auto& [i, logo] : logos) System_Rec.Logo[static_cast<std::size_t>(i)] = logo.first;
    Pattern(1, {{4, 1, 1, 1, 11}, {4, 1, 1, 1, 21}, {4, 1, 1, 1, 41}});
    std::int64_t dno = 4370;
    for (int nohinsho : {-1, 2}) {
        SCOPED_TRACE(nohinsho);
        Store(Sample_Slip(++dno, 1));
        System_Rec.NOHINSHO = nohinsho;
        ASSERT_EQ(nohinsho == 2 ? Printer_Set_Half() : Printer_Set_A4(), 0);
        const Printed printed = Print_Slip_Job(dno);
        const std::vector<Page> pages = Read("slip.cid");
        ASSERT_EQ(pages.size(), 1u);
        const std::string prefix = nohinsho == 2 ? "" : "S_";
        std::map<std::string, fv::Rect> boxes;
        for (const auto& [i, logo] : logos) {
            const std::string name = prefix + "LOGO" + std::to_string(i);
            boxes[name] = pages[0].Object(name).GetRect(false);
        }
        const std::map<std::string, Shown> shown = shown_in_boxes(printed.handed, 1, boxes);
        for (const auto& [i, logo] : logos) {
            SCOPED_TRACE(i);
            const Shown& s = shown.at(prefix + "LOGO" + std::to_string(i));
            EXPECT_EQ(s.text, without_blanks(logo.first));
            EXPECT_EQ(s.lines, logo.second);
            EXPECT_EQ(s.beyond, 0);
        }
    }
}

}  // namespace
}  // namespace slip_print_test
