// Documents the reader refuses: not XML, not this format, declarations it
// does not take (external, unparsed and parameter entities, an external
// subset), entities expanding beyond the bound, nesting beyond
// the parser's limit, start tags of more attributes than the bound, a
// damaged wrapped body, and content that does not fit the objects' storage. Each is refused with the read error 61728 and
// nothing else happens.

#include <gtest/gtest.h>

#include <chrono>

#include "engine/base/engine_strings.h"
#include "engine/xmldoc/tests/xml_test_support.h"
#include "platform/log/log.h"

namespace fv::testing {
namespace {

std::string Document(const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<QuintavellgardDocument>" + body + "</QuintavellgardDocument>";
}

std::string InLayer(const std::string& objects) {
    return Document("<Page><Form No=\"1\"><QuintavellgardForm><Layers><Layer Name=\"L\">" + objects +
                    "</Layer></Layers></QuintavellgardForm></Form></Page>");
}

std::string WithDeclarations(const std::string& declarations, const std::string& body) {
    return "<?xml version=\"1.0\"?><!DOCTYPE QuintavellgardDocument [" + declarations + "]><QuintavellgardDocument>" +
           body + "</QuintavellgardDocument>";
}

// Eleven levels of ten references each: 10^11 times "lol", used once in a
// text or in an attribute value.
std::string BillionLaughs(bool in_attribute) {
    std::string entities = "<!ENTITY a0 \"lol\">";
    for (int i = 1; i < 12; ++i) {
        entities += "<!ENTITY a" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j) entities += "&a" + std::to_string(i - 1) + ";";
        entities += "\">";
    }
    return WithDeclarations(entities, in_attribute ? "<Page><Form><QuintavellgardForm><Layers><Layer Name=\"&a11;\"/>"
                                                     "</Layers></QuintavellgardForm></Form></Page>"
                                                   : "<Document-Header><Name>&a11;</Name></Document-Header>");
}

// One entity of 100,000 characters used 200 times: no nesting, and still
// twenty million characters.
std::string ManyLargeReferences() {
    std::string uses;
    for (int i = 0; i < 200; ++i) uses += "&big;";
    return WithDeclarations("<!ENTITY big \"" + std::string(100000, 'x') + "\">",
                            "<Document-Header><Name>" + uses + "</Name></Document-Header>");
}

// An attribute default of a megabyte named by many empty tags: each tag
// would carry a copy of it.
std::string CopiedAttributeDefault(int tags) {
    std::string uses;
    for (int i = 0; i < tags; ++i) uses += "<q/>";
    return WithDeclarations("<!ATTLIST q v CDATA \"" + std::string(1 << 20, 'x') + "\">", uses);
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
        {"external entity never used",
         WithDeclarations("<!ENTITY inner \"内部\"><!ENTITY secret SYSTEM \"file:///etc/passwd\">",
                          "<Document-Header><Name>&inner;</Name></Document-Header>")},
        {"public external entity", WithDeclarations("<!ENTITY secret PUBLIC \"-//X//Y\" \"file:///etc/passwd\">",
                                                    "<Document-Header><Name>&secret;</Name></Document-Header>")},
        {"unparsed entity", WithDeclarations("<!NOTATION gif SYSTEM \"gif\"><!ENTITY pic SYSTEM \"a.gif\" NDATA gif>",
                                             "<Document-Header><Name>x</Name></Document-Header>")},
        {"parameter entity", WithDeclarations("<!ENTITY % part \"<!ENTITY inner 'x'>\">%part;",
                                              "<Document-Header><Name>&inner;</Name></Document-Header>")},
        {"external parameter entity", WithDeclarations("<!ENTITY % remote SYSTEM \"file:///etc/passwd\">%remote;",
                                                       "<Document-Header><Name>x</Name></Document-Header>")},
        {"entity expansion", BillionLaughs(false)},
        {"entity expansion in an attribute", BillionLaughs(true)},
        {"large entity used often", ManyLargeReferences()},
        {"attribute default copied into every element", CopiedAttributeDefault(20)},
        {"fixed attribute", WithDeclarations("<!ATTLIST Layer Name CDATA #FIXED \"L\">",
                                             "<Document-Header><Name>x</Name></Document-Header>")},
        {"entity loop", WithDeclarations("<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">",
                                         "<Document-Header><Name>&a;</Name></Document-Header>")},
        {"external subset",
         "<?xml version=\"1.0\"?><!DOCTYPE QuintavellgardDocument SYSTEM \"http://127.0.0.1:9/x.dtd\">"
         "<QuintavellgardDocument/>"},
        {"external subset beside an internal one",
         "<?xml version=\"1.0\"?><!DOCTYPE QuintavellgardDocument PUBLIC \"-//X//Y\" \"x.dtd\" [<!ENTITY a \"b\">]>"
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

// The bound on entity text counts each use once: exactly 16 MiB of
// replacement text is read, one byte more is refused. A declaration of an
// attribute without a default changes nothing.
TEST_F(XmlHostileTest, EntityTextUpToTheBoundIsRead) {
    std::string uses;
    for (int i = 0; i < 16; ++i) uses += "&mib;";
    const std::string declarations =
        "<!ENTITY mib \"" + std::string(1 << 20, 'x') + "\"><!ENTITY one \"y\"><!ATTLIST Unknown v CDATA #IMPLIED>";
    const struct {
        const char* extra;
        std::optional<std::uint32_t> error;
    } cases[] = {{"", std::nullopt}, {"&one;", kMsgUnexpectedFileFormat}};
    for (const auto& c : cases) {
        const std::string path = Path("bound.xml");
        testsupport::write_file(path,
                                WithDeclarations(declarations, "<Unknown v=\"a\">" + uses + c.extra + "</Unknown>"));
        EXPECT_EQ(OpenError(path), c.error) << c.extra;
    }
}

// A start tag of more attributes or namespace declarations than any
// document has is refused before the parser reads it (libxml2 compares each
// with all before it: 200,000 attributes took a minute), and the log says
// why; at the bound the document opens.
TEST_F(XmlHostileTest, AnElementOfTooManyAttributesIsRefusedBeforeItIsParsed) {
    const auto tag = [](std::size_t attributes, std::size_t declarations) {
        std::string tag = "<Unknown";
        for (std::size_t i = 0; i < attributes; ++i) tag += " a" + std::to_string(i) + "=\"\"";
        for (std::size_t i = 0; i < declarations; ++i) tag += " xmlns:p" + std::to_string(i) + "=\"urn:p\"";
        return tag + "/>";
    };
    const struct {
        const char* what;
        std::string body;
        std::optional<std::uint32_t> error;
        const char* logged;
    } cases[] = {
        {"200,000 attributes", tag(200000, 0), kMsgUnexpectedFileFormat,
         "an element holds more than 256 attributes and namespace declarations"},
        {"50,000 namespace prefixes", tag(0, 50000), kMsgUnexpectedFileFormat,
         "more than 64 namespace declarations are in force at once"},
        {"at the bounds", tag(256 - 64, 64), std::nullopt, nullptr},
    };
    for (const auto& c : cases) {
        testsupport::TempDir log_dir("xmldoc-log");
        ASSERT_TRUE(platform::log::open(log_dir / "orvane.log"));
        const std::string path = Path("attributes.xml");
        testsupport::write_file(path, Document("<Document-Header><Name>x</Name></Document-Header>" + c.body));
        EXPECT_EQ(OpenError(path), c.error) << c.what;
        platform::log::close();
        const std::string log = testsupport::read_file(log_dir / "orvane.log");
        if (c.logged != nullptr) {
            EXPECT_NE(log.find("attributes.xml: refused before it was parsed: " + std::string(c.logged)),
                      std::string::npos)
                << c.what << "\n"
                << log;
        }
    }
}

// A start tag written in an entity's text is counted as the declaration is
// read, not parsed at each reference (a megabyte of such a document took 42
// s): beyond the bound it is refused and logged, at the bound it opens.
TEST_F(XmlHostileTest, AnElementOfTooManyAttributesInAnEntityIsRefusedBeforeItIsParsed) {
    const auto tag = [](std::size_t attributes) {
        std::string tag = "<Unknown";
        for (std::size_t i = 0; i < attributes; ++i) tag += " a" + std::to_string(i) + "=\"\"";
        return tag + "/>";
    };
    for (const std::size_t attributes : {std::size_t{100000}, std::size_t{256}}) {
        SCOPED_TRACE(attributes);
        testsupport::TempDir log_dir("xmldoc-log");
        ASSERT_TRUE(platform::log::open(log_dir / "orvane.log"));
        const std::string path = Path("entity.xml");
        testsupport::write_file(path, WithDeclarations("<!ENTITY e '" + tag(attributes) + "'>",
                                                       "<Document-Header><Name>x</Name></Document-Header>&e;&e;"));
        const bool beyond = attributes > 256;
        EXPECT_EQ(OpenError(path), beyond ? std::optional<std::uint32_t>(kMsgUnexpectedFileFormat) : std::nullopt);
        platform::log::close();
        const std::string log = testsupport::read_file(log_dir / "orvane.log");
        EXPECT_EQ(log.find("entity.xml: refused before it was parsed: an entity's text: an element holds more than "
                           "256 attributes") != std::string::npos,
                  beyond)
            << log;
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
