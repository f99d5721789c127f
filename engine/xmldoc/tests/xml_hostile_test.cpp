// Documents the reader refuses: not XML, not this format, a document type
// (external entities, entity expansion, an external subset), nesting beyond
// the parser's limit, a damaged wrapped body, and content that does not
// fit the objects' storage. Each is refused with the read error 61728 and
// nothing else happens.

#include <gtest/gtest.h>

#include <chrono>

#include "engine/base/engine_strings.h"
#include "engine/xmldoc/tests/xml_test_support.h"

namespace fv::testing {
namespace {

std::string Document(const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<QuintavellgardDocument>" + body + "</QuintavellgardDocument>";
}

std::string InLayer(const std::string& objects) {
    return Document("<Page><Form No=\"1\"><QuintavellgardForm><Layers><Layer Name=\"L\">" + objects +
                    "</Layer></Layers></QuintavellgardForm></Form></Page>");
}

std::string BillionLaughs() {
    std::string dtd = "<!DOCTYPE QuintavellgardDocument [<!ENTITY a0 \"lol\">";
    for (int i = 1; i < 12; ++i) {
        dtd += "<!ENTITY a" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j) dtd += "&a" + std::to_string(i - 1) + ";";
        dtd += "\">";
    }
    return "<?xml version=\"1.0\"?>" + dtd +
           "]><QuintavellgardDocument><Document-Header><Name>&a11;</Name></Document-Header>"
           "</QuintavellgardDocument>";
}

std::string Nested(int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<x>";
        close += "</x>";
    }
    return Document("<Page>" + open + close + "</Page>");
}

class XmlHostileTest : public XmlDocumentTest {};

TEST_F(XmlHostileTest, RefusedDocumentsRaiseTheReadError) {
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not XML", "hello, world"},
        {"root never ends", "<?xml version=\"1.0\"?><QuintavellgardDocument><Page>"},
        {"another root", "<?xml version=\"1.0\"?><Document><Page/></Document>"},
        {"unknown encoding", "<?xml version=\"1.0\" encoding=\"x-nothing\"?><QuintavellgardDocument/>"},
        {"external entity",
         "<?xml version=\"1.0\"?><!DOCTYPE QuintavellgardDocument [<!ENTITY secret SYSTEM \"file:///etc/passwd\">]>"
         "<QuintavellgardDocument><Document-Header><Name>&secret;</Name></Document-Header></QuintavellgardDocument>"},
        {"entity expansion", BillionLaughs()},
        {"external subset",
         "<?xml version=\"1.0\"?><!DOCTYPE QuintavellgardDocument SYSTEM \"http://127.0.0.1:9/x.dtd\">"
         "<QuintavellgardDocument/>"},
        {"undeclared entity", Document("<Document-Header><Name>&nothing;</Name></Document-Header>")},
        {"nesting", Nested(5000)},
        {"ninth bar size", InLayer("<Barcode Name=\"b\">" +
                                   [] {
                                       std::string sizes;
                                       for (int i = 1; i <= 9; ++i)
                                           sizes += "<BarSize>" + std::to_string(i) + "</BarSize>";
                                       return sizes;
                                   }() +
                                   "</Barcode>")},
        {"point before its count", InLayer("<Polygon Name=\"p\"><Px>1</Px><Count>3</Count></Polygon>")},
        {"point beyond its room", InLayer("<Polygon Name=\"p\"><Count>1</Count>" +
                                          [] {
                                              std::string points;
                                              for (int i = 0; i < 11; ++i)
                                                  points += "<Point><Px>1</Px><Py>2</Py></Point>";
                                              return points;
                                          }() +
                                          "</Polygon>")},
        {"negative count", InLayer("<Polygon Name=\"p\"><Count>-1</Count></Polygon>")},
        {"huge count", InLayer("<Polygon Name=\"p\"><Count>2000000000</Count></Polygon>")},
        {"data beyond its length", InLayer("<Qr Name=\"q\"><Data Length=\"2\">QUJD</Data></Qr>")},
        {"data without a length", InLayer("<Pdf417 Name=\"q\"><Data>QUJD</Data></Pdf417>")},
        {"negative length", InLayer("<MacroPdf Name=\"q\"><Length>-5</Length><Data>QQ==</Data></MacroPdf>")},
        {"list short of cells",
         InLayer(
             "<ListField Name=\"l\"><Columns>2</Columns><Rows>2</Rows><ListCell/><ListCell/><ListCell/></ListField>")},
        {"list too wide", InLayer("<ListField Name=\"l\"><Columns>300</Columns><Rows>1</Rows></ListField>")},
        {"wrapped, no length", "Quintavellgard XML Document"},
        {"wrapped, damaged body", std::string("Quintavellgard XML Document\0\0\0\x10\0\0\0\x10\xFF", 36)},
        // A code of one byte value costs no bits: four gigabytes of "a"
        // from two bytes.
        {"wrapped, expanding without end",
         std::string("Quintavellgard XML Document\0\0\0\0\xFF\xFF\xFF\xFF\x30\x80", 37)},
    };
    for (const Case& c : cases) {
        const std::string path = Path("hostile.xml");
        testsupport::write_file(path, c.bytes);
        EXPECT_EQ(OpenError(path), kMsgUnexpectedFileFormat) << c.what;
    }
}

// A wrapped document whose body is cut short is refused, not read in part.
TEST_F(XmlHostileTest, CutWrappedDocumentIsRefused) {
    WrapXml(FixturePath("every_element.xml"), Path("whole.xcd"));
    const std::string whole = testsupport::read_file(dir_ / "whole.xcd");
    testsupport::write_file(dir_ / "cut.xcd", whole.substr(0, whole.size() / 2));
    EXPECT_EQ(OpenError(Path("cut.xcd")), kMsgUnexpectedFileFormat);
}

}  // namespace
}  // namespace fv::testing
