// From the running screens to the PDF queue: the single address label at
// position 12 from the customer detail screen, and a promotion label sheet
// of 13 customers, each printed from the print preview and read back from
// the PDF the queue wrote: the words with pdftotext -bbox, every glyph's
// place with PyMuPDF.
#include <gtest/gtest.h>

#include <QRadioButton>
#include <cctype>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

#include "app/core/data/database_paths.h"
#include "app/core/records/customer_records.h"
#include "app/core/records/system_records.h"
#include "app/core/reports/label_sheet.h"
#include "app/core/reports/print_preview.h"
#include "app/core/tests/preview_step.h"
#include "app/core/tests/report_fixture.h"
#include "app/core/values/text_routines.h"
#include "app/masters/b_print_main.h"
#include "app/masters/label_sheet_search.h"
#include "app/masters/masters_menu.h"
#include "app/masters/tests/masters_fixture.h"
#include "app/masters/tests/screen_helpers.h"
#include "app/masters/tokuisaki_ment_open.h"
#include "controls/draw/tests/printed_layout.h"
#include "controls/draw/tests/printed_pdf.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/grid_print_job.h"
#include "testsupport/cups/own_print_jobs.h"
#include "testsupport/reviewed_picture.h"

using namespace orvane;
using namespace masters_test::screen;
namespace fs = std::filesystem;

namespace {

// A word of a printed page with its box in millimetres from the top left.
struct Word {
    std::string text;
    double x0, y0, x1, y1;
};

std::vector<std::vector<Word>> words_of(const fs::path& pdf) {
    const std::string html = testsupport::run({"pdftotext", "-bbox", pdf.string(), "-"}).out;
    const std::regex page_tag("<page ");
    const std::regex word_tag(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<std::vector<Word>> pages;
    std::istringstream lines(html);
    const double mm = 25.4 / 72.0;
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, page_tag)) pages.emplace_back();
        if (std::regex_search(line, m, word_tag) && !pages.empty())
            pages.back().push_back(
                {m[5], std::stod(m[1]) * mm, std::stod(m[2]) * mm, std::stod(m[3]) * mm, std::stod(m[4]) * mm});
    }
    return pages;
}

// Every glyph a printed page draws, by its origin (left end of its
// baseline) in millimetres: PyMuPDF reads it from every font, also from the
// ones that keep no characters.
struct Glyph {
    double x, y;
};

std::vector<std::vector<Glyph>> glyphs_of(const fs::path& pdf) {
    const char* script = R"(
import sys, fitz
mm = 25.4 / 72
for number, page in enumerate(fitz.open(sys.argv[1])):
    print("page")
    for block in page.get_text("rawdict")["blocks"]:
        for line in block.get("lines", []):
            for span in line["spans"]:
                for c in span["chars"]:
                    print(c["origin"][0] * mm, c["origin"][1] * mm)
)";
    std::vector<std::vector<Glyph>> pages;
    std::istringstream lines(testsupport::run_python(script, {pdf.string()}).out);
    for (std::string line; std::getline(lines, line);) {
        if (line == "page") {
            pages.emplace_back();
            continue;
        }
        std::istringstream at(line);
        Glyph g{};
        if (at >> g.x >> g.y && !pages.empty()) pages.back().push_back(g);
    }
    return pages;
}

// Label n of the sheet, in millimetres: 83.8 x 42.3, two columns, six rows.
struct Box {
    double x0, y0, x1, y1;
    bool holds(const Word& w) const { return w.x0 >= x0 && w.x1 <= x1 && w.y0 >= y0 && w.y1 <= y1; }
    bool holds(const Glyph& g) const { return g.x >= x0 && g.x <= x1 && g.y >= y0 && g.y <= y1; }
};
Box label_box(int n) {
    const double left = (n - 1) % 2 == 0 ? 14.1 : 112.0, top = 21.6 + 42.3 * ((n - 1) / 2);
    return {left, top, left + 83.8, top + 42.3};
}

// The first word of `words` that holds `part`; nullptr when none does.
const Word* find_word(const std::vector<Word>& words, std::string_view part) {
    for (const Word& w : words)
        if (w.text.find(part) != std::string::npos) return &w;
    return nullptr;
}

bool near(const Word& w, const Box& label, double dx, double dy) {
    return std::abs(w.x0 - (label.x0 + dx)) <= 1.5 && std::abs(w.y0 - (label.y0 + dy)) <= 1.5;
}

// Whether the word holding `part` starts where a field of the label does
// (millimetres right of and below the label's top-left corner).
void expect_at(const std::vector<Word>& words, std::string_view part, const Box& label, double dx, double dy) {
    const Word* w = find_word(words, part);
    ASSERT_NE(w, nullptr) << part;
    EXPECT_TRUE(near(*w, label, dx, dy)) << part << " at " << w->x0 << "," << w->y0 << " mm";
}

// A field of a label: where it starts from the label's top-left corner, and
// its height (mm), as the sheet's form has them.
struct Field_Start {
    const char* field;
    double dx, dy, height;
};
constexpr Field_Start Field_Starts[] = {
    {"YUBIN", 5, 4, 5},       {"CD", 56, 4, 4.5},    {"JYUSHO1_", 5, 10, 5},
    {"JYUSHO2_", 5, 15.5, 5}, {"SIMEI1_", 5, 23, 6}, {"SIMEI2_", 5, 29.5, 6},
};

// Whether a glyph stands at the start of the field: at its left edge, on a
// baseline within its height.
bool text_starts_at(const std::vector<Glyph>& glyphs, const Box& label, const Field_Start& f) {
    const double left = label.x0 + f.dx, top = label.y0 + f.dy;
    return std::any_of(glyphs.begin(), glyphs.end(), [&](const Glyph& g) {
        return std::abs(g.x - left) <= 1.0 && g.y > top && g.y <= top + f.height;
    });
}

// What a box of each label shows on each page of a printed sheet, read by
// PyMuPDF: the characters whose centre lies in the box (the fields' width,
// from `top` to `bottom` mm below the label's top), in reading order
// without spaces, line by line, how many of them reach beyond the fields'
// width (by more than 0.3 mm), cut by it, and the smallest font size among
// them (points).
struct Label_Shown {
    std::string text;
    std::vector<std::string> lines;
    int beyond = 0;
    double smallest = 0;
};
std::vector<std::map<int, Label_Shown>> shown_of(const fs::path& pdf, double top, double bottom) {
    const char* script = R"(
import sys, fitz
mm = 25.4 / 72
boxes = [line.split() for line in sys.stdin.read().splitlines()]
for page in fitz.open(sys.argv[1]):
    print("page")
    chars = []
    for block in page.get_text("rawdict")["blocks"]:
        for line in block.get("lines", []):
            for span in line["spans"]:
                for c in span["chars"]:
                    if not c["c"].isspace():
                        x0, y0, x1, y1 = (v * mm for v in c["bbox"])
                        chars.append((c["c"], x0, y0, x1, y1, round(c["origin"][1] * mm, 1), span["size"]))
    for label, *edges in boxes:
        left, top, right, bottom = map(float, edges)
        mine = sorted((c for c in chars if left <= (c[1] + c[3]) / 2 <= right and top <= (c[2] + c[4]) / 2 <= bottom),
                      key=lambda c: (c[5], c[1]))
        beyond = sum(1 for c in mine if c[1] < left - 0.3 or c[3] > right + 0.3)
        smallest = min((c[6] for c in mine), default=0)
        lines = ["".join(c[0] for c in mine if c[5] == y) for y in sorted({c[5] for c in mine})]
        print(label, beyond, "%.2f" % smallest, "\x1f".join(lines))
)";
    std::string boxes;
    for (int n = 1; n <= 12; ++n) {
        const Box label = label_box(n);
        boxes += std::to_string(n) + " " + std::to_string(label.x0 + 5) + " " + std::to_string(label.y0 + top) + " " +
                 std::to_string(label.x0 + 5 + 74) + " " + std::to_string(label.y0 + bottom) + "\n";
    }
    std::vector<std::map<int, Label_Shown>> pages;
    std::istringstream lines(testsupport::run_python(script, {pdf.string()}, boxes).out);
    for (std::string line; std::getline(lines, line);) {
        if (line == "page") {
            pages.emplace_back();
            continue;
        }
        std::istringstream fields(line);
        int n = 0;
        Label_Shown shown;
        fields >> n >> shown.beyond >> shown.smallest;
        std::string joined;
        std::getline(fields >> std::ws, joined);
        std::istringstream parts(joined);
        for (std::string part; std::getline(parts, part, '\x1f');) {
            shown.lines.push_back(part);
            shown.text += part;
        }
        if (!pages.empty()) pages.back()[n] = shown;
    }
    return pages;
}
// Both lines of a label's address, and of its name, as one box each (the
// text reads on across them): from half a millimetre above the first line
// to the second's foot.
std::vector<std::map<int, Label_Shown>> addresses_of(const fs::path& pdf) { return shown_of(pdf, 9.5, 21); }
std::vector<std::map<int, Label_Shown>> names_of(const fs::path& pdf) { return shown_of(pdf, 22.5, 35.5); }

// A text without its blanks and line breaks, as the boxes read it.
std::string unbroken(std::string text) {
    std::string out;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) out += c;
    for (std::size_t at; (at = out.find("　")) != std::string::npos;) out.erase(at, std::string("　").size());
    return out;
}

// `count` times the character `c`.
std::string repeated(const char* c, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += c;
    return text;
}

class LabelPrintingTest : public masters_test::MastersTest {
protected:
    void SetUp() override {
        MastersTest::SetUp();
        report_test::use_engine(pf / "Folivra" / "Format", host_);
        ASSERT_TRUE(Report_Draw);
        Masters_Menu_Install();
        System_Rec.NOHINSHO = -1;
        if (pf::default_printer_name().empty()) GTEST_SKIP() << "no default printer: run scripts/test-services first";
    }
    void TearDown() override {
        report_test::drop_engine();
        for (int i = 0; i < Menu_Count; ++i) Set_Menu_Opener(i, {});
        Tokuisaki_Rec_Clear();
        MastersTest::TearDown();
    }

    // The PDF the program handed to the spooler for the test's latest job:
    // every glyph with its character.
    fs::path handed(const std::string& name) {
        const int job = jobs_.last();
        EXPECT_GT(job, 0);
        const fs::path pdf = root.path() / name;
        EXPECT_TRUE(fv::testing::SaveHandedPdf(job, pdf)) << "job " << job;
        testsupport::take_printed_pdf(job, root.path(), began_);  // the queue's copy, out of its folder
        return pdf;
    }

    // The PDF the queue wrote for the test's latest job.
    fs::path printed(fs::file_time_type submitted) {
        const int job = jobs_.last();
        EXPECT_GT(job, 0);
        if (job <= 0) return {};
        const auto pdf = testsupport::take_printed_pdf(job, root.path(), submitted);
        EXPECT_TRUE(pdf) << "job " << job << " printed nothing";
        return pdf.value_or(fs::path());
    }

    // The promotion-label screen over the slips `inserts` writes, its list
    // shown (B1); nothing when it does not open.
    B_Print_Main* sheet_of_slips(const std::string& inserts) {
        data_sql(inserts);
        Close_Databases();
        B_Print_Main_Show();
        auto* sheet = dynamic_cast<B_Print_Main*>(pf::Screen::find_screen("B_Print_Main"));
        if (!sheet || !sim::wait_active(sheet)) return nullptr;
        sim::mouse_click(sheet->control("B1"));
        return sheet;
    }

    // The single label of the customer on `detail` (B3) at label `position`
    // (the picker's own choice when 0), looked at in the preview and
    // printed: the preview's pages.
    int print_single_label(pf::Screen& detail, int position = 0) {
        int pages = 0;
        pf::DialogScript script;
        script.act([position](QWidget& picker) {
            if (position > 0) sim::mouse_click(static_cast<pf::Screen&>(picker).control("Ichi", position - 1));
            pf::click_control(picker, "Okbtn");
            pf::click_control(picker, "CancelBtn");
        });
        report_test::on_preview(script, [&](Print_View& view) {
            pages = preview_pages(view);
            pf::click_control(view, "B1");
        });
        sim::mouse_click(detail.control("B3"));
        EXPECT_EQ(script.unanswered(), 0u);
        return pages;
    }

    // The sheet's marked labels (B2) in the preview, left by `button` (B1
    // prints, B2 closes): the preview's pages.
    int preview_sheet(B_Print_Main& sheet, const char* button) {
        int pages = 0;
        pf::DialogScript script;
        report_test::on_preview(script, [&](Print_View& view) {
            pages = preview_pages(view);
            pf::click_control(view, button);
        });
        sim::mouse_click(sheet.control("B2"));
        EXPECT_EQ(script.unanswered(), 0u);
        return pages;
    }

    static int preview_pages(Print_View& view) {
        return view.FvView()->get("FvDocument").to_dispatch()->get("AllPages").to_i4();
    }

    QWidget host_;
    const fs::file_time_type began_ = fs::file_time_type::clock::now();
    const testsupport::OwnPrintJobs jobs_;  // the test's own
};

TEST_F(LabelPrintingTest, ALabelAndAPromotionSheetArePrintedFromThePreviewWhereTheSheetHasThem) {
    // The label at position 12 (bottom right), every one of its six fields filled.
    add_customer(123456, "株式会社フラワーショップ花みずき本店営業部", "TSZIP, TSADDR, KSHOHO, SKHOHO, SIME",
                 "' 100-0001', '東京都千代田区丸の内１－１' || char(13, 10) || '丸の内ビル２０階', 1, 1, 99");
    Tokuisaki_Ment_Open(123456, 1);
    pf::Screen* detail = pf::Screen::find_screen("B_Tokuisaki_Ment");
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(sim::wait_active(detail));

    auto submitted = fs::file_time_type::clock::now();
    EXPECT_EQ(print_single_label(*detail, 12), 1);
    EXPECT_EQ(Preview_Rec.Result, -1);
    const fs::path label_pdf = printed(submitted);
    const auto label_words = words_of(label_pdf);
    const auto label_glyphs = glyphs_of(label_pdf);
    ASSERT_EQ(label_words.size(), 1u);
    ASSERT_EQ(label_glyphs.size(), 1u);
    const Box twelve = label_box(12);
    for (const Glyph& g : label_glyphs[0])
        EXPECT_TRUE(twelve.holds(g)) << "a glyph at " << g.x << "," << g.y << " mm lies outside label 12";
    // Each of the six fields starts where the sheet has it. (The PDF queue's
    // conversion leaves some glyphs without their characters, so the text is
    // checked on the words it keeps.)
    for (const Field_Start& f : Field_Starts)
        EXPECT_TRUE(text_starts_at(label_glyphs[0], twelve, f)) << f.field << "12";
    expect_at(label_words[0], "〒", twelve, 5, 4);
    expect_at(label_words[0], "丸の内ビル２０階", twelve, 5, 15.5);
    expect_at(label_words[0], "株式会社フラワーショップ花みずき本店", twelve, 5, 23);
    expect_at(label_words[0], "営業部", twelve, 5, 29.5);
    EXPECT_NE(find_word(label_words[0], "様"), nullptr);
    detail->unload();

    // The promotion sheet: 13 customers give two sheets, the second with one
    // label at position 1.
    std::string slips;
    for (int i = 1; i <= 13; ++i)
        slips += "INSERT INTO T_URIAGE (DNO, CNCD, CNNAME, CNADDR, TOTAL, HTDATE) VALUES (" + std::to_string(i) + ", " +
                 std::to_string(i) + ", '客" + std::to_string(i) + "', '住所" + std::to_string(i) + "', " +
                 std::to_string(1000 * i) + ", '2009-12-01');";
    B_Print_Main* sheet = sheet_of_slips(slips);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->Data1()->RecordCount(), 13);

    // Twelve marked: one sheet (looked at and closed).
    sheet->vaSpread1()->Set_Cell_Checked(1, 13, false);
    emit sheet->vaSpread1()->ButtonClicked(1, 13, false);
    EXPECT_EQ(preview_sheet(*sheet, "B2"), 1);

    // Thirteen marked: two sheets, printed.
    sheet->vaSpread1()->Set_Cell_Checked(1, 13, true);
    emit sheet->vaSpread1()->ButtonClicked(1, 13, true);
    submitted = fs::file_time_type::clock::now();
    EXPECT_EQ(preview_sheet(*sheet, "B1"), 2);
    const auto sheet_glyphs = glyphs_of(printed(submitted));
    ASSERT_EQ(sheet_glyphs.size(), 2u);
    // Twelve labels on the first sheet, one at position 1 on the second:
    // each with its code, address and name lines where the sheet has them.
    for (int n = 1; n <= 12; ++n)
        for (const Field_Start& f : {Field_Starts[1], Field_Starts[2], Field_Starts[4]})
            EXPECT_TRUE(text_starts_at(sheet_glyphs[0], label_box(n), f)) << f.field << n;
    for (const Glyph& g : sheet_glyphs[1]) EXPECT_TRUE(label_box(1).holds(g)) << g.x << "," << g.y;
    for (const Field_Start& f : {Field_Starts[1], Field_Starts[2], Field_Starts[4]})
        EXPECT_TRUE(text_starts_at(sheet_glyphs[1], label_box(1), f)) << f.field << 1;
}

// Names an earlier version stored beyond code page 932 print on their
// labels with stand-ins: the single label of a customer 𠮷田五郎 from the
// customer detail screen, and a promotion sheet of 13 labels among which
// 𠮷田五郎 and 鈴木🌸花子; read back from the PDFs handed to the spooler.
TEST_F(LabelPrintingTest, NamesBeyondTheCodePagePrintOnTheirLabelsWithStandIns) {
    add_customer(5, "\U00020BB7田五郎", "TSZIP, TSADDR, KSHOHO, SKHOHO, SIME",
                 "'100-0001', '東京都葛\U000E0100飾区', 1, 1, 99");
    pf::Screen* detail = nullptr;
    {
        pf::DialogScript script;
        script.answer(pf::MsgResult::Ok);  // the stand-in told as the screen opens
        Tokuisaki_Ment_Open(5, 1);
        detail = pf::Screen::find_screen("B_Tokuisaki_Ment");
        ASSERT_NE(detail, nullptr);
        ASSERT_TRUE(sim::wait_active(detail));
        settle();
        EXPECT_EQ(script.unanswered(), 0u);
    }
    EXPECT_EQ(print_single_label(*detail), 1);
    const fs::path label = handed("stand-in-label.pdf");
    const std::string label_text = unbroken(testsupport::run({"pdftotext", label.string(), "-"}).out);
    EXPECT_NE(label_text.find("?田五郎様"), std::string::npos) << label_text;
    EXPECT_NE(label_text.find("東京都葛飾区"), std::string::npos) << label_text;
    detail->unload();

    std::string slips;
    for (int i = 1; i <= 13; ++i) {
        const std::string name = i == 4 ? "\U00020BB7田五郎" : i == 9 ? "鈴木\U0001F338花子" : "客" + std::to_string(i);
        slips += "INSERT INTO T_URIAGE (DNO, CNCD, CNNAME, CNADDR, TOTAL, HTDATE) VALUES (" + std::to_string(i) + ", " +
                 std::to_string(100 + i) + ", '" + name + "', '住所" + std::to_string(i) + "', 1000, '2009-12-01');";
    }
    B_Print_Main* sheet = sheet_of_slips(slips);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->Data1()->RecordCount(), 13);
    EXPECT_EQ(preview_sheet(*sheet, "B1"), 2) << "13 labels: twelve on the first sheet, one on the second";
    const fs::path sheet_pdf = handed("stand-in-sheet.pdf");
    const auto names = names_of(sheet_pdf);
    // The first sheet as a picture in the build's test-output folder, for a person to look at.
    const fs::path shots = fs::path(ORVANE_BIN_DIR).parent_path() / "test-output";
    fs::create_directories(shots);
    testsupport::run({"pdftoppm", "-r", "60", "-f", "1", "-l", "1", "-singlefile", "-png", sheet_pdf.string(),
                      (shots / "labels-stand-ins").string()});
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].at(4).text, "?田五郎様");
    EXPECT_EQ(names[0].at(9).text, "鈴木?花子様");
    EXPECT_EQ(names[0].at(12).text, "客１２様");  // widened as the sheet lists it
    EXPECT_EQ(names[1].at(1).text, "客１３様");
}

// A postal code stored with a non-breaking hyphen (pasted from elsewhere)
// prints on the customer's single label with the hyphen-minus, not a
// stand-in, and the screen opens without a word about it; read back from
// the PDF handed to the spooler.
TEST_F(LabelPrintingTest, APostalCodesNonBreakingHyphenPrintsAsTheHyphenMinus) {
    add_customer(6, "山田六郎", "TSZIP, TSADDR, KSHOHO, SKHOHO, SIME", "'100\u20110001', '東京都千代田区1', 1, 1, 99");
    pf::Screen* detail = nullptr;
    {
        pf::DialogScript script;
        Tokuisaki_Ment_Open(6, 1);
        detail = pf::Screen::find_screen("B_Tokuisaki_Ment");
        ASSERT_NE(detail, nullptr);
        ASSERT_TRUE(sim::wait_active(detail));
        settle();
        EXPECT_TRUE(script.shown().empty());
    }
    EXPECT_EQ(print_single_label(*detail), 1);
    const std::string text = unbroken(testsupport::run({"pdftotext", handed("hyphen-label.pdf").string(), "-"}).out);
    EXPECT_NE(text.find("100-0001"), std::string::npos) << text;
    EXPECT_EQ(text.find('?'), std::string::npos) << text;
    detail->unload();
}

// Whole addresses and names on the labels' lines, which shrink to fit and
// wrap inside their boxes, at 6 points or more, or told before anything is
// printed. On the single label: an address and a name of the screen's 120
// characters, the longest a label shows at 6 points (272 and 271 bytes, the
// name with its honorific), a name with the shop's line break, a name whose break
// gives way, a name at the limit with a break it would not have room for;
// an address and a name longer than that (stored by an earlier version)
// are told. On a promotion sheet: thirty ordinary addresses of 72 bytes as
// typed, whose half-width digits and hyphens double when they are widened,
// every other one with a name at the 6-point limit, some of those with a
// line break after any of their 35th to 66th characters; a name and then
// an address too long are told with the name's beginning, and once their
// rows are unmarked the others print. Each is read back from the PDF
// handed to the spooler, whole and inside its fields, at 6 points or more;
// the first sheet looks as reviewed.
TEST_F(LabelPrintingTest, EveryAddressAndNameStandsWholeOnItsLabelsLinesOrIsTold) {
    const std::string address = "東京都千代田区丸の内一丁目一番一号";
    std::string longest = "北海道札幌市中央区北一条西二丁目";
    while (longest.size() < 3 * 111) longest += "花";
    longest += "1234-5678";  // 111 + 9 = 120 characters
    struct Single {
        const char* what;
        std::string address, name;
        const char* told;  // what is too long; nullptr when it prints
    };
    const Single singles[] = {
        {"the longest address and name the screen takes", longest, "山田" + repeated("花", 118), nullptr},
        {"the longest address and name a label shows", "北海道" + repeated("棟", 133), "山田" + repeated("花", 132),
         nullptr},
        {"the shop's line break", address, "株式会社フラワーショップ花みずき\r\n営業部　山田花子", nullptr},
        // Kept, the break would leave 37 characters on the first line, more
        // than twice the design size's 36 bytes: it gives way, and the name
        // prints.
        {"a line break that cannot be kept", address, "山田" + repeated("花", 35) + "\r\n子", nullptr},
        // Shared out, the name has no room for a space in place of the break:
        // the characters after it would straddle the middle.
        {"a line break in a name at the limit", address, "山田" + repeated("花", 38) + "\r\n" + repeated("花", 94),
         nullptr},
        {"an address longer than a label shows", "北海道" + repeated("棟", 134), "山田花子", "住所"},
        {"a name longer than a label shows", address, "山田" + repeated("花", 133), "氏名"},
    };
    std::int64_t code = 6;
    for (const Single& c : singles) {
        SCOPED_TRACE(c.what);
        add_customer(++code, c.name, "TSADDR, KSHOHO, SKHOHO, SIME", masters_test::quoted(c.address) + ", 1, 1, 99");
        Tokuisaki_Ment_Open(code, 1);
        pf::Screen* detail = pf::Screen::find_screen("B_Tokuisaki_Ment");
        ASSERT_NE(detail, nullptr);
        ASSERT_TRUE(sim::wait_active(detail));
        const fs::path document = fs::path(Report_Data_Folder) / "labelsheet.cid";
        fs::remove(document);
        std::string told;
        {
            pf::DialogScript script;
            script.act([](QWidget& picker) {
                pf::click_control(picker, "Okbtn");
                pf::click_control(picker, "CancelBtn");
            });
            if (c.told)
                balloon(script, &told);
            else
                report_test::on_preview(script, [](Print_View& view) { pf::click_control(view, "B1"); });
            sim::mouse_click(detail->control("B3"));
            EXPECT_EQ(script.unanswered(), 0u);
        }
        detail->unload();
        if (c.told) {
            EXPECT_EQ(unbroken(told), std::string(c.told) + "が長すぎてラベルに読める大きさで印刷できません。" +
                                          c.told + "を短くしてから印刷して下さい。");
            EXPECT_FALSE(fs::exists(document));
            continue;
        }
        const fs::path pdf = handed("single-" + std::to_string(code) + ".pdf");
        const auto shown_address = addresses_of(pdf), name = names_of(pdf);
        ASSERT_EQ(shown_address.size(), 1u);
        ASSERT_EQ(name.size(), 1u);
        EXPECT_EQ(shown_address[0].at(1).text, c.address);
        EXPECT_EQ(shown_address[0].at(1).beyond, 0);
        EXPECT_GE(shown_address[0].at(1).smallest, 5.95);
        EXPECT_EQ(name[0].at(1).text, unbroken(c.name) + "様");
        EXPECT_EQ(name[0].at(1).beyond, 0);
        EXPECT_GE(name[0].at(1).smallest, 5.95);
    }

    // 30 slips to print, one whose orderer's name is too long and one whose
    // address is.
    std::vector<std::string> typed, names;
    std::string slips;
    for (int i = 1; i <= 32; ++i) {
        std::string address = "東京都世田谷区玉川台二丁目" + std::to_string(i) + "-" + std::to_string(7 * i) + "-" +
                              std::to_string(100 + i) + "サンハイツ玉川台";
        while (LenB_Text(address) < 71) address += "棟";
        if (LenB_Text(address) < 72) address += "F";
        if (i == 32) address = "東京都" + repeated("棟", 134);
        // 134 characters once widened, at the limit; 140 for the 31st.
        const std::string number = "客" + std::to_string(i);
        const int more = (i == 31 ? 139 : 133) - static_cast<int>(std::to_string(i).size());
        std::string name = i % 2 == 0 ? number : number + repeated("花", more);
        // Some names at the limit break after one of their 35th to 66th
        // characters (the 35th for the 1st, the 66th for the 29th).
        if (i % 4 == 1 && i < 31) {
            const int after = 35 + (i - 1) * 31 / 28 - 1 - static_cast<int>(std::to_string(i).size());
            name = number + repeated("花", after) + "\r\n" + repeated("花", more - after);
        }
        typed.push_back(address);
        names.push_back(name);
        slips += "INSERT INTO T_URIAGE (DNO, CNCD, CNNAME, CNADDR, TOTAL, HTDATE) VALUES (" + std::to_string(i) + ", " +
                 std::to_string(i) + ", " + masters_test::quoted(name) + ", " + masters_test::quoted(address) +
                 ", 1000, '2009-12-01');";
    }
    B_Print_Main* sheet = sheet_of_slips(slips);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->Data1()->RecordCount(), 32);
    const fs::path document = fs::path(Report_Data_Folder) / "Hansoku.cid";
    fs::remove(document);
    // Told with the beginning of the name, which finds the row.
    const std::pair<int, std::string> told_rows[] = {{31, "「客３１花花花花花花花…」の氏名"}, {32, "「客３２」の住所"}};
    for (const auto& [row, which] : told_rows) {
        SCOPED_TRACE(row);
        pf::DialogScript script;
        std::string told;
        balloon(script, &told);
        sim::mouse_click(sheet->control("B2"));
        EXPECT_EQ(script.unanswered(), 0u);
        EXPECT_EQ(unbroken(told), which +
                                      "が長すぎてラベルに読める大きさで印刷できません。"
                                      "その行の印刷の印を外してから印刷して下さい。");
        EXPECT_FALSE(fs::exists(document));
        sheet->vaSpread1()->Set_Cell_Checked(1, row, false);
        emit sheet->vaSpread1()->ButtonClicked(1, row, false);
    }
    preview_sheet(*sheet, "B1");
    const fs::path pdf = handed("sheet.pdf");
    const auto addresses = addresses_of(pdf), shown_names = names_of(pdf);
    ASSERT_EQ(addresses.size(), 3u);
    ASSERT_EQ(shown_names.size(), 3u);
    for (std::size_t i = 0; i < 30; ++i) {
        SCOPED_TRACE(names[i]);
        const Label_Shown& address = addresses[i / 12].at(static_cast<int>(i % 12) + 1);
        EXPECT_EQ(address.text, Wide_Text(typed[i]));
        EXPECT_EQ(address.beyond, 0);
        EXPECT_GE(address.smallest, 5.95);
        const Label_Shown& name = shown_names[i / 12].at(static_cast<int>(i % 12) + 1);
        EXPECT_EQ(name.text, unbroken(Wide_Text(names[i])) + "様");
        EXPECT_EQ(name.beyond, 0);
        EXPECT_GE(name.smallest, 5.95);
    }

    const fs::path rendered = fs::path(ARTIFACTS_DIR) / "masters" / "LabelSheet-longest-1.png";
    fs::create_directories(rendered.parent_path());
    const std::string answer = testsupport::compare_page_with_reviewed(
        pdf, 1, 50, rendered, std::string(ORVANE_TEST_DATA) + "/data/reviewed/LabelSheet-longest-1.png");
    const bool same =
        !answer.empty() && std::isdigit(static_cast<unsigned char>(answer[0])) && std::stod(answer) < 0.01;
    EXPECT_TRUE(same) << answer << ": look at " << rendered << " and " << pdf;
    if (!same) root.keep();
}

// Latin words of a customer's address and name on the single label, whose
// two address lines and two name lines the program shares each text over
// and each of which wraps inside its box: every word stands on one line,
// the text whole, inside the fields, at 6 points or more. Among them the
// screen's longest (120 characters) and one that mixes full-width
// characters and half-width katakana words with Latin ones. Read back from
// the PDF handed to the spooler.
TEST_F(LabelPrintingTest, LatinWordsOfAnAddressAndANameStandWholeOnTheLabelsLines) {
    struct Single {
        std::string address, name;
    };
    const Single singles[] = {
        {"Flat 4201 Aoyama Garden Rose Building 3-25-21 Minami-Aoyama Minato-ku Tokyo 107-0062 Japan Reception Desk",
         "Aoyama Garden Rose Flower Shop Company Limited Minami Head Office Accounts Section Yamada"},
        {"東京都港区南青山三丁目 Aoyama Garden Rose Building Flat 4201 Reception",
         repeated("花", 60) + " ｶﾌﾞｼｷｶﾞｲｼｬ ﾛｰｽﾞ ﾌﾗﾜｰ ｼｮｯﾌﾟ Garden Rose Flower Shop Aoyama"},
    };
    std::int64_t code = 40;
    for (const Single& c : singles) {
        SCOPED_TRACE(c.name);
        add_customer(++code, c.name, "TSADDR, KSHOHO, SKHOHO, SIME", masters_test::quoted(c.address) + ", 1, 1, 99");
        Tokuisaki_Ment_Open(code, 1);
        pf::Screen* detail = pf::Screen::find_screen("B_Tokuisaki_Ment");
        ASSERT_NE(detail, nullptr);
        ASSERT_TRUE(sim::wait_active(detail));
        EXPECT_EQ(print_single_label(*detail), 1);
        detail->unload();
        const fs::path pdf = handed("latin-" + std::to_string(code) + ".pdf");
        const auto address = addresses_of(pdf), name = names_of(pdf);
        ASSERT_EQ(address.size(), 1u);
        ASSERT_EQ(name.size(), 1u);
        const std::pair<const Label_Shown&, std::string> shown[] = {{address[0].at(1), c.address},
                                                                    {name[0].at(1), c.name + " 様"}};
        for (const auto& [s, typed] : shown) {
            EXPECT_EQ(s.text, unbroken(typed));
            EXPECT_EQ(fv::testing::WordsCut(typed, s.lines), "") << testing::PrintToString(s.lines);
            EXPECT_EQ(s.beyond, 0);
            EXPECT_GE(s.smallest, 5.95);
        }
        const fs::path png =
            fs::path(ARTIFACTS_DIR) / "masters" / ("LabelSheet-latin-" + std::to_string(code) + ".png");
        EXPECT_TRUE(fv::testing::SavePagePicture(pdf, 0, png, 200)) << png;
    }
}

}  // namespace
