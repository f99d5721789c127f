// The SAX reader against Python's xml.sax: the same start tags, attributes,
// joined character data and end tags for every well-formed fixture, which
// xmllint also finds well-formed. A code page 932 document keeps the
// characters only that code page has.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/document/file/document_file.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/objects/fv_text.h"
#include "engine/xmldoc/tests/xml_test_support.h"
#include "testsupport/encoded_text.h"

namespace fv::testing {
namespace {

// The fixture as UTF-8 text (a code page 932 one converted by Python), for
// xmllint, whose Shift_JIS converter lacks the characters of code page 932.
std::string AsUtf8(const std::string& path) {
    const testsupport::ProcessResult converted = testsupport::run(
        {"/usr/bin/python3", "-c",
         "import re,sys; d=open(sys.argv[1],'rb').read(); m=re.match(rb'<\\?xml[^>]*encoding=\"(Shift_JIS)\"', d);"
         "sys.stdout.write(d.decode('cp932').replace('Shift_JIS','UTF-8',1) if m else d.decode('utf-8'))",
         path});
    EXPECT_EQ(converted.exit_code, 0) << path;
    return converted.out;
}

TEST(XmlSaxReader, EventsEqualPythonsForEveryFixture) {
    int fixtures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(FixturePath(""))) {
        const std::string path = entry.path().string();
        if (entry.path().extension() != ".xml") continue;
        ++fixtures;
        const testsupport::ProcessResult lint =
            testsupport::run({"/usr/bin/xmllint", "--noout", "--nonet", "-"}, AsUtf8(path));
        EXPECT_EQ(lint.exit_code, 0) << path;
        EXPECT_EQ(ReaderEvents(path), ReferenceEvents(path)) << path;
    }
    EXPECT_GE(fixtures, 2);
}

class XmlCodePageTest : public XmlDocumentTest {};

TEST_F(XmlCodePageTest, ShiftJisDocumentKeepsTheCharactersOfCodePage932) {
    CDocumentFile document;
    Open(document, FixturePath("shift_jis.xml"));
    EXPECT_EQ(document.Header().Title, "㈱花屋 ①～③ 配達");
    const auto page = AppliedPage(document, 1);
    ASSERT_TRUE(page->PageForm);
    ASSERT_EQ(page->PageForm->Layers.size(), 1u);
    EXPECT_EQ(page->PageForm->Layers[0]->Name, "本文 & <枠>");
    const auto& title = dynamic_cast<const FvText&>(*page->PageForm->Layers[0]->Objects.at(0));
    // The reference's circled one arrives as such; the JIS wave dash
    // written as a character becomes the one code page 932 knows.
    EXPECT_EQ(title.Text, "Ⅰ ～ ① ￢ ∵");
}

// Every Japanese encoding the parser reads opens, its text as written
// (these were refused for their names alone).
TEST_F(XmlCodePageTest, EveryJapaneseEncodingTheParserReadsOpens) {
    const std::string title = "花屋の伝票　お届け先";
    const struct {
        const char* declared;
        const char* encoder;  // iconv's name for it
    } cases[] = {{"ISO-2022-JP", "ISO-2022-JP"},
                 {"UJIS", "UJIS"},
                 {"Extended_UNIX_Code_Packed_Format_for_Japanese", "EUC-JP"},
                 {"csEUCPkdFmtJapanese", "csEUCPkdFmtJapanese"},
                 {"eucJP-ms", "eucJP-ms"},
                 {"EUC-JISX0213", "EUC-JISX0213"},
                 {"Shift_JISX0213", "Shift_JISX0213"},
                 {"IBM-943", "IBM-943"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declared);
        const std::string path = Path("japanese.xml");
        testsupport::write_file(
            path, testsupport::encoded_text(std::string("<?xml version=\"1.0\" encoding=\"") + c.declared +
                                                "\"?>\n<QuintavellgardDocument><Document-Header><Name>" + title +
                                                "</Name></Document-Header></QuintavellgardDocument>",
                                            c.encoder));
        CDocumentFile document;
        Open(document, path);
        EXPECT_EQ(document.Header().Title, title);
    }
}

// A document in UTF-16 or UCS-4 opens with its text wherever libxml2
// itself reads it (xmllint says which): the parser tells these encodings by
// the first bytes, which it must have when it starts. A UTF-16 document
// whose name gives no byte order ("UCS-2", "ISO-10646-UCS-2") is read in the
// order its first bytes show, however long it is: xmllint's decoder for
// such a name takes one order of its own (big-endian for ISO-10646-UCS-2,
// little-endian for UCS-2) once the first block it converted is read, so
// it reads the other order only in a short document, or not at all. A name
// that gives the other order than the bytes is refused, as xmllint refuses
// it; UCS-4 is read as xmllint reads it.
TEST_F(XmlCodePageTest, EveryUnicodeEncodingOpensInTheByteOrderOfItsFirstBytes) {
    const std::string title = "花屋の伝票　お届け先";
    enum Outcome { kAsXmllint, kReadBeyondXmllint };
    const struct {
        const char* declared;  // nullptr: no declaration
        const char* encoder;   // iconv's name for it
        bool mark;             // a byte order mark first
        Outcome outcome;
    } cases[] = {
        {nullptr, "UTF-16LE", true, kAsXmllint},
        {nullptr, "UTF-16BE", true, kAsXmllint},
        {nullptr, "UTF-16LE", false, kAsXmllint},
        {nullptr, "UTF-16BE", false, kAsXmllint},
        {"UTF-16", "UTF-16LE", true, kAsXmllint},
        {"UTF-16", "UTF-16BE", true, kAsXmllint},
        {"UTF-16", "UTF-16LE", false, kAsXmllint},
        {"UTF-16", "UTF-16BE", false, kAsXmllint},
        {"UTF-16LE", "UTF-16LE", true, kAsXmllint},
        {"UTF-16LE", "UTF-16BE", true, kAsXmllint},
        {"UTF-16LE", "UTF-16LE", false, kAsXmllint},
        {"UTF-16LE", "UTF-16BE", false, kAsXmllint},
        {"UTF-16BE", "UTF-16LE", true, kAsXmllint},
        {"UTF-16BE", "UTF-16BE", true, kAsXmllint},
        {"UTF-16BE", "UTF-16LE", false, kAsXmllint},
        {"UTF-16BE", "UTF-16BE", false, kAsXmllint},
        {"UCS-2", "UTF-16LE", true, kAsXmllint},
        {"UCS-2", "UTF-16BE", true, kReadBeyondXmllint},
        {"UCS-2", "UTF-16LE", false, kAsXmllint},
        {"UCS-2", "UTF-16BE", false, kReadBeyondXmllint},
        {"ISO-10646-UCS-2", "UTF-16LE", true, kAsXmllint},
        {"ISO-10646-UCS-2", "UTF-16BE", true, kAsXmllint},
        {"ISO-10646-UCS-2", "UTF-16LE", false, kAsXmllint},
        {"ISO-10646-UCS-2", "UTF-16BE", false, kAsXmllint},
        {nullptr, "UTF-32BE", false, kAsXmllint},
        {"UCS-4", "UTF-32BE", false, kAsXmllint},
        {"UCS-4", "UTF-32BE", true, kAsXmllint},
        {"UCS-4", "UTF-32LE", false, kAsXmllint},
        {"UCS-4", "UTF-32LE", true, kAsXmllint},
        {"UCS-4BE", "UTF-32BE", false, kAsXmllint},
        {"UCS-4LE", "UTF-32LE", false, kAsXmllint},
        {"ISO-10646-UCS-4", "UTF-32BE", false, kAsXmllint},
        {"ISO-10646-UCS-4", "UTF-32LE", false, kAsXmllint},
    };
    int read = 0;
    for (const auto& c : cases) {
        const std::string declaration =
            c.declared ? std::string("<?xml version=\"1.0\" encoding=\"") + c.declared + "\"?>\n" : "";
        SCOPED_TRACE(declaration + c.encoder + (c.mark ? " with a byte order mark" : ""));
        std::optional<bool> lint_reads;  // the short document
        // The long one holds a comment past the first blocks either reader
        // converts before it reads the declaration.
        for (const std::string& padding : {std::string(), "<!--" + std::string(200000, 'x') + "-->"}) {
            SCOPED_TRACE(padding.empty() ? "short" : "long");
            const std::string path = Path("unicode.xml");
            testsupport::write_file(
                path, testsupport::encoded_text((c.mark ? "\uFEFF" : "") + declaration + "<QuintavellgardDocument>" +
                                                    padding + "<Document-Header><Name>" + title +
                                                    "</Name></Document-Header></QuintavellgardDocument>",
                                                c.encoder));
            if (!lint_reads)
                lint_reads = testsupport::run({"/usr/bin/xmllint", "--noout", "--nonet", path}).exit_code == 0;
            if (c.outcome == kReadBeyondXmllint) {
                EXPECT_FALSE(*lint_reads);
            }
            const std::optional<std::uint32_t> error = OpenError(path);
            EXPECT_EQ(error.has_value(), !*lint_reads && c.outcome == kAsXmllint);
            if (error) continue;
            ++read;
            CDocumentFile document;
            Open(document, path);
            EXPECT_EQ(document.Header().Title, title);
        }
    }
    EXPECT_GE(read, 44);  // 22 of the variants, short and long
}

}  // namespace
}  // namespace fv::testing
