// Every kind of mask a data field prints its value through — zero
// suppression, digits kept, blanks, check protection, thousands commas
// (written into the mask or by the comma flag), signs, decimals, texts
// around the number (currency), replacement, parts of dates and character
// masks — printed through the local PDF queue twice: from an XML
// interchange document (PrintDocument) and from the control's own fields
// (PrintOut). Each value is read back with pdftotext from its field's place
// on the printed page.
#include <cctype>
#include <cmath>

#include "controls/draw/tests/draw_test_support.h"
#include "controls/draw/tests/printed_pdf.h"
#include "testsupport/cups/own_print_jobs.h"

namespace fv::testing {
namespace {

struct MaskCase {
    const char* mask;
    const char* value;
    const char* printed;
    bool comma = false;  // the field's comma flag (set in a form, not at run time)
    const char* before = "";
    const char* after = "";
    const char* replace = "";
};

const std::vector<MaskCase>& MaskCases() {
    static const std::vector<MaskCase> cases = {
        {"ZZZZZZ9", "1234567", "1234567"},
        {"ZZZ9", "0", "0"},
        {"9999999", "1234567", "1234567"},
        {"9999", "12", "0012"},
        {"BBBB9", "12", "12"},
        {"******", "1234", "**1234"},
        {"ZZZ,ZZ9", "1080", "1,080"},
        {"ZZZ,ZZZ,ZZ9", "1234567", "1,234,567"},
        {"ZZZ,ZZ9", "-1234", "-1,234"},
        {"ZZZZZZZZ9", "1234567", "1,234,567", true},
        {"ZZZ9", "-12", "-12"},
        {"ZZ9.99", "3.14159", "3.14"},
        {"Z,ZZ9.99", "1234.5", "1,234.50"},
        // The font has one glyph for both yen signs; the PDF names it U+00A5.
        {"ZZZ,ZZ9", "1080", "¥1,080円", false, "￥", "円"},
        {"ZZZZZ9", "5000", "5000円", false, "", "円"},
        {"ZZ9", "1234", "***", false, "", "", "*"},
        {"XXXXXXXXXX", "2025/04/03", "2025/04/03"},  // a date as the slips print it
        {"9999", "2025", "2025"},                    // the parts of a date
        {"99", "4", "04"},
        {"XXXXXXXXXX", "1234567", "1234567"},
        {"NNNN", "花屋さん", "花屋さん"},
        {"ＫＫＫ", "あいう", "あいう"},
        {"AAAAAA", "ﾊﾅﾔ花", "ﾊﾅﾔ花"},
        {"XXXX", "花屋さん", "花屋"},  // four half-width places hold two full-width characters
    };
    return cases;
}

std::string Describe(const MaskCase& c) {
    return std::string("mask ") + c.mask + (c.comma ? " with the comma flag" : "") + " value " + c.value;
}

// Millimetres in form units (the forms here are laid out in 1/1000 twip).
std::int64_t Units(double mm) { return std::llround(mm / 25.4 * 1440000.0); }

// The place of a field on the paper, in points, a millimetre wider all round.
PdfBox AroundField(double x_mm, double y_mm, double width_mm, double height_mm) {
    return PtBox(x_mm - 1, y_mm - 1, x_mm + width_mm + 1, y_mm + height_mm + 1);
}

class DrawMaskPrintTest : public SlipTest {
protected:
    // The PDF the control handed to the spooler for the job, once the queue
    // printed it: the queue's own copy, drawn again, loses the text of some
    // full-width glyphs ("円").
    std::filesystem::path TakePrinted(int job) {
        EXPECT_TRUE(testsupport::take_printed_pdf(job, dir_.path(), submitted_)) << "job " << job << " printed nothing";
        const auto handed = dir_.path() / ("handed-" + std::to_string(job) + ".pdf");
        EXPECT_TRUE(SaveHandedPdf(job, handed)) << "the spooler kept no document of job " << job;
        return handed;
    }
    // Prints the document of the test folder and answers the PDF of its job.
    std::filesystem::path PrintDocument(const std::string& file) {
        submitted_ = std::filesystem::file_time_type::clock::now();
        const testsupport::OwnPrintJobs jobs;
        EXPECT_EQ(Result("PrintDocument", {pa::Variant(file)}), 0);
        return TakePrinted(jobs.only());
    }
    std::filesystem::file_time_type submitted_ = std::filesystem::file_time_type::clock::now();
};

// Rows of the interchange document's one column of fields.
constexpr double kRowTop = 20, kRowStep = 9, kFieldX = 20, kFieldWidth = 80, kFieldHeight = 7;

std::string FieldElement(const MaskCase& c, std::size_t i) {
    const auto number = std::to_string(i + 1);
    std::string xml = "<DataField Name=\"欄" + number + "\"><SeqNo>" + number + "</SeqNo>";
    xml += "<StartX>" + std::to_string(Units(kFieldX)) + "</StartX>";
    xml += "<StartY>" + std::to_string(Units(kRowTop + kRowStep * static_cast<double>(i))) + "</StartY>";
    xml += "<Width>" + std::to_string(Units(kFieldWidth)) + "</Width>";
    xml += "<Height>" + std::to_string(Units(kFieldHeight)) + "</Height>";
    xml += std::string("<Format>") + c.mask + "</Format>";
    if (c.comma) xml += "<Comma>TRUE</Comma>";
    if (*c.before) xml += std::string("<BeforeString>") + c.before + "</BeforeString>";
    if (*c.after) xml += std::string("<AfterString>") + c.after + "</AfterString>";
    if (*c.replace) xml += std::string("<ReplaceCharacter>") + c.replace + "</ReplaceCharacter>";
    for (const char* side : {"Hankaku", "Zenkaku"})
        xml += std::string("<Font Type=\"") + side + "\"><No>0</No><FontHeight>1000</FontHeight></Font>";
    return xml + "</DataField>";
}

// One page: a form with a field for each case, and each field's value.
std::string MaskDocument(const std::string& title) {
    std::string fields, values;
    for (std::size_t i = 0; i < MaskCases().size(); ++i) {
        fields += FieldElement(MaskCases()[i], i);
        values += "<UpdateObject Name=\"欄" + std::to_string(i + 1) + "\"><Text>" + MaskCases()[i].value +
                  "</Text></UpdateObject>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><QuintavellgardDocument><Document-Header><Name>" + title +
           "</Name></Document-Header><Page><Form No=\"1\"><QuintavellgardForm><Information><Name>書式</Name>"
           "<FormSizeX>11905512</FormSizeX><FormSizeY>16837795</FormSizeY></Information>"
           "<Fonts><Font><FontNo>0</FontNo><FontName>ＭＳ ゴシック</FontName><CharacterSet>128</CharacterSet>"
           "<PitchAndFamily>49</PitchAndFamily></Font></Fonts>"
           "<Layers><Layer Name=\"本文\">" +
           fields + "</Layer></Layers></QuintavellgardForm></Form>" + values + "</Page></QuintavellgardDocument>";
}

TEST_F(DrawMaskPrintTest, AnInterchangeDocumentPrintsEveryMaskedValue) {
    testsupport::write_file(dir_.path() / "masks.xml", MaskDocument("書式見本"));
    const auto pdf = PrintDocument("masks.xml");
    ASSERT_FALSE(pdf.empty());
    for (std::size_t i = 0; i < MaskCases().size(); ++i) {
        const MaskCase& c = MaskCases()[i];
        const PdfBox place =
            AroundField(kFieldX, kRowTop + kRowStep * static_cast<double>(i), kFieldWidth, kFieldHeight);
        EXPECT_EQ(PrintedTextIn(pdf, 1, place), c.printed) << Describe(c);
    }
}

// The project's own fixture: its third page's amount is formatted ZZZ,ZZ9.
// Its field is narrower than the amount, which goes on over two lines.
TEST_F(DrawMaskPrintTest, TheEveryElementFixturePrintsItsAmount) {
    std::filesystem::copy_file(
        std::filesystem::path(ORVANE_SOURCE_DIR) / "engine/xmldoc/tests/fixtures/every_element.xml",
        dir_.path() / "every_element.xml");
    const auto pdf = PrintDocument("every_element.xml");
    ASSERT_FALSE(pdf.empty());
    const PrintedPdf printed = ReadPrintedPdf(pdf);
    ASSERT_EQ(printed.texts.size(), 3u);
    std::string third = printed.texts[2];
    std::erase_if(third, [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
    EXPECT_EQ(third, "様1,080");
}

// The slip's twenty fields take the masks at run time, twenty cases a page;
// the comma flag is a setting of the form, which the cases above cover.
TEST_F(DrawMaskPrintTest, TheControlsFieldsPrintEveryMaskedValue) {
    std::vector<MaskCase> cases;
    for (const MaskCase& c : MaskCases())
        if (!c.comma) cases.push_back(c);
    ASSERT_EQ(Result("StartPrinter", {pa::Variant("Orvane_PDF"), pa::Variant("書式")}), 0);
    auto form = Call("OpenForm", {pa::Variant("Slip.FVF")}).to_dispatch();
    const std::size_t pages = (cases.size() + 19) / 20;
    for (std::size_t page = 0; page < pages; ++page) {
        form->call("ClearAllFields");
        for (std::size_t k = 0; k < 20 && page * 20 + k < cases.size(); ++k) {
            const MaskCase& c = cases[page * 20 + k];
            char name[16];
            std::snprintf(name, sizeof name, "値%02zu", k + 1);
            auto field = Object(*form, name);
            EXPECT_NO_THROW({
                field->put("Format", pa::Variant(c.mask));
                field->put("BeforeString", pa::Variant(c.before));
                field->put("AfterString", pa::Variant(c.after));
                field->put("ReplaceCharacter", pa::Variant(c.replace));
                field->put("Text", pa::Variant(c.value));
            }) << Describe(c);
        }
        EXPECT_EQ(form->call("PrintOut").to_i4(), 0);
    }
    form->call("Close");
    const int job = host_->get("JobID").to_i4();
    ASSERT_EQ(Result("EndPrinter"), 0);
    const auto pdf = TakePrinted(job);
    ASSERT_FALSE(pdf.empty());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // 値01-値10 down the left column, 値11-値20 down the right.
        const std::size_t k = i % 20;
        const PdfBox place = AroundField(k < 10 ? 20 : 110, 70 + 9 * static_cast<double>(k % 10), 80, 7);
        EXPECT_EQ(PrintedTextIn(pdf, static_cast<int>(i / 20) + 1, place), cases[i].printed) << Describe(cases[i]);
    }
}

}  // namespace
}  // namespace fv::testing
