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

}  // namespace
}  // namespace fv::testing
