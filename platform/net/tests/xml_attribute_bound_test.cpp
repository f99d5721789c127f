// The bound on a start tag's attributes and the namespace declarations in
// force, counted on a document's bytes before a parser reads them: exactly
// at the bound a document passes, one more is refused, wherever the tag
// stands and in whatever encoding; what only looks like a start tag (in a
// comment, a CDATA section, an instruction, a value, the internal subset,
// a double-byte character's second byte) counts nothing, and every
// document let through is well-formed for xmllint. The verdict is the same
// however the bytes are cut into pieces.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/net/xml_attribute_bound.h"
#include "platform/net/xml_document.h"
#include "testsupport/encoded_text.h"
#include "testsupport/testsupport.h"

namespace {

using platform::net::XmlAttributeBound;
using Verdict = XmlAttributeBound::Verdict;

constexpr std::size_t kMost = XmlAttributeBound::kMostAttributes;
constexpr std::size_t kMostNs = XmlAttributeBound::kMostNamespaces;

// `count` attributes, each value holding what a naive reader would take for
// markup.
std::string Attributes(std::size_t count, const std::string& prefix = "a") {
    std::string out;
    for (std::size_t i = 0; i < count; ++i)
        out += " " + prefix + std::to_string(i) + (i % 2 == 0 ? "=\"x>'/\"" : " = 'y\"/>'");
    return out;
}

std::string Declarations(std::size_t count, const std::string& first = "p") {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += " xmlns:" + first + std::to_string(i) + "=\"urn:" + first + "\"";
    return out;
}

std::string Document(const std::string& body) { return "<?xml version=\"1.0\"?>\n<r>" + body + "</r>"; }

// ASCII text as UTF-16 or UCS-4 units.
std::string Units(const std::string& ascii, int width, bool big_endian) {
    std::string out;
    for (const char c : ascii) {
        std::string unit(static_cast<std::size_t>(width), '\0');
        unit[big_endian ? width - 1 : 0] = c;
        out += unit;
    }
    return out;
}

// ASCII text in UTF-7 with every quote, "=" and ">" written as a shifted
// sequence of base64 ("+ACI-" is a double quote): the bytes hold none.
std::string Utf7Quoted(const std::string& ascii) {
    std::string out;
    for (const char c : ascii) {
        switch (c) {
        case '"': out += "+ACI-"; break;
        case '\'': out += "+ACc-"; break;
        case '=': out += "+AD0-"; break;
        case '>': out += "+AD4-"; break;
        default: out += c;
        }
    }
    return out;
}

Verdict FedInPieces(const std::string& bytes, std::size_t piece) {
    XmlAttributeBound bound;
    for (std::size_t at = 0; at < bytes.size(); at += piece) bound.Feed(std::string_view(bytes).substr(at, piece));
    return bound.verdict();
}

bool WellFormed(const std::string& bytes) {
    testsupport::TempDir dir("xml-bound");
    const std::string path = (dir / "d.xml").string();
    testsupport::write_file(path, bytes);
    return testsupport::run({"xmllint", "--noout", path}).exit_code == 0;
}

struct Case {
    std::string what;
    std::string bytes;
    Verdict verdict;
};

void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::size_t piece :
             {c.bytes.size(), std::size_t{1}, std::size_t{3}, std::size_t{7}, std::size_t{4096}})
            EXPECT_EQ(FedInPieces(c.bytes, piece), c.verdict) << "in pieces of " << piece;
        if (c.verdict == Verdict::kWithin) {
            EXPECT_TRUE(WellFormed(c.bytes));
        }
    }
}

TEST(XmlAttributeBound, AStartTagHoldsAtMostTheBoundOfAttributes) {
    const std::string fake = "<x" + Attributes(kMost + 50) + ">";
    std::string double_quoted = "<x";
    for (std::size_t i = 0; i <= kMost; ++i) double_quoted += " b" + std::to_string(i) + "=\"1\"";
    Check({
        {"at the bound", Document("<e" + Attributes(kMost) + "/>"), Verdict::kWithin},
        {"one more", Document("<e" + Attributes(kMost + 1) + "/>"), Verdict::kTooManyAttributes},
        {"the root itself", "<r" + Attributes(kMost + 1) + "></r>", Verdict::kTooManyAttributes},
        {"many tags at the bound", Document([] {
             std::string tags;
             for (int i = 0; i < 20; ++i) tags += "<e" + Attributes(kMost) + ">t</e>";
             return tags;
         }()),
         Verdict::kWithin},
        {"declarations count as attributes", Document("<e" + Attributes(kMost - 10) + Declarations(11) + "/>"),
         Verdict::kTooManyAttributes},
        {"in a comment", Document("<!-- " + fake + " - -->"), Verdict::kWithin},
        {"in a CDATA section", Document("<![CDATA[" + fake + "]]]]>"), Verdict::kWithin},
        {"in an instruction", Document("<?pi " + fake + " ? > ?>"), Verdict::kWithin},
        {"in text", Document("a > b \" ' = / " + std::string(300, '"')), Verdict::kWithin},
        {"in the internal subset",
         "<?xml version=\"1.0\"?><!DOCTYPE r [<!-- " + fake + " --><!ENTITY e '" + double_quoted + "'><?pi " + fake +
             "?><!ELEMENT r ANY>]><r/>",
         Verdict::kWithin},
        {"in a literal of the internal subset", "<!DOCTYPE r [<!ENTITY e '>]>" + double_quoted + "'>]><r/>",
         Verdict::kWithin},
        {"after the internal subset", "<!DOCTYPE r [<!ENTITY e \"]>\">]><r" + Attributes(kMost + 1) + "/>",
         Verdict::kTooManyAttributes},
        {"after a comment, a section and an instruction",
         Document("<!-- -- --><![CDATA[]]><?pi?><e" + Attributes(kMost + 1) + "/>"), Verdict::kTooManyAttributes},
    });
}

TEST(XmlAttributeBound, TheNamespacesInForceAreBounded) {
    Check({
        {"at the bound on one element", Document("<e" + Declarations(kMostNs) + "/>"), Verdict::kWithin},
        {"one more", Document("<e" + Declarations(kMostNs + 1) + "/>"), Verdict::kTooManyNamespaces},
        {"the default namespace counts", Document("<e xmlns=\"urn:d\"" + Declarations(kMostNs) + "/>"),
         Verdict::kTooManyNamespaces},
        {"nested", Document("<e" + Declarations(40) + "><f" + Declarations(25, "q") + "/></e>"),
         Verdict::kTooManyNamespaces},
        {"side by side",
         Document("<e" + Declarations(40) + "></e><f" + Declarations(40, "q") + "/><g" + Declarations(40, "s") +
                  "><h/></g>"),
         Verdict::kWithin},
        {"out of force after their element",
         Document("<e" + Declarations(40) + "><f/></e><g" + Declarations(40, "s") + "><h" + Declarations(20, "t") +
                  "/></g>"),
         Verdict::kWithin},
        {"names that only begin like one", Document("<e" + Attributes(100, "xmlnsa") + "/>"), Verdict::kWithin},
    });
}

TEST(XmlAttributeBound, TheMarkupIsReadInTheDocumentsEncoding) {
    const std::string many = "<r" + Attributes(kMost + 1) + "/>";
    // "ゾ" in Shift_JIS is 0x83 0x5D: its second byte is "]", and three of
    // them before ">" would end a CDATA section for a reader of bytes.
    const std::string zo = "\x83\x5D";
    const std::string fake = "<x" + Attributes(kMost + 1) + ">";
    Check({
        {"UTF-16LE with its byte order mark", "\xFF\xFE" + Units(many, 2, false), Verdict::kTooManyAttributes},
        {"UTF-16BE by its first characters", Units("<?xml version=\"1.0\"?>" + many, 2, true),
         Verdict::kTooManyAttributes},
        {"UTF-16 within", "\xFE\xFF" + Units(Document("<e" + Attributes(kMost) + "/>"), 2, true), Verdict::kWithin},
        {"UCS-4", Units("<?xml version=\"1.0\" encoding=\"UCS-4\"?>" + many, 4, false), Verdict::kTooManyAttributes},
        {"Shift_JIS",
         "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><r><![CDATA[" + zo + zo + zo + "]>" + fake + "]]></r>",
         Verdict::kWithin},
        {"Shift_JIS refused", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>" + many, Verdict::kTooManyAttributes},
        {"EUC-JP", "<?xml version='1.0' encoding='EUC-JP'?><r>\xA4\xA2</r>", Verdict::kWithin},
        {"ISO-8859-1", "<?xml version='1.0' encoding='iso-8859-1'?><r>\xE9</r>", Verdict::kWithin},
        {"windows-1252", "<?xml version='1.0' encoding='windows-1252'?><r>\x80</r>", Verdict::kWithin},
        // In UTF-7 the quotes and "=" of each attribute are written as
        // "+ACIAPQ-": a reader of bytes would see no attribute at all.
        {"UTF-7", "<?xml version=\"1.0\" encoding=\"UTF-7\"?><r a+AD0AIg-1+ACI-/>", Verdict::kWithin},
        {"UTF-7 refused", "<?xml version=\"1.0\" encoding=\"UTF-7\"?>" + Utf7Quoted(many),
         Verdict::kTooManyAttributes},
        {"ISO-2022-JP", "<?xml version=\"1.0\" encoding=\"ISO-2022-JP\"?><r>\x1B$BF|\x1B(B</r>", Verdict::kWithin},
        {"EBCDIC", testsupport::encoded_text("<?xml version=\"1.0\" encoding=\"IBM037\"?><r a='1'/>", "IBM037"), Verdict::kWithin},
        {"EBCDIC refused", testsupport::encoded_text("<?xml version=\"1.0\" encoding=\"IBM037\"?>" + many, "IBM037"),
         Verdict::kTooManyAttributes},
        {"EBCDIC without a declaration", testsupport::encoded_text("<?xml version=\"1.0\"?><r/>", "IBM037"), Verdict::kEncodingNotRead},
        {"bytes not of the encoding declared", "<?xml version='1.0' encoding='ISO-2022-JP'?><r>\xFF</r>",
         Verdict::kEncodingNotRead},
        {"an encoding the parser has no decoder for", "<?xml version='1.0' encoding='x-no-such-code'?><r/>",
         Verdict::kEncodingNotRead},
        {"UTF-16 declaring a code page",
         "\xFF\xFE" + Units("<?xml version='1.0' encoding='ISO-8859-1'?><r/>", 2, false), Verdict::kEncodingNotRead},
        {"a declaration without end", "<?xml version=\"1.0\" " + std::string(2000, ' '), Verdict::kEncodingNotRead},
    });
}

// Every Japanese encoding the parser reads is counted, not refused for its
// name: the documents open with their text, and a tag beyond the bound in
// the same encoding is refused.
TEST(XmlAttributeBound, EveryJapaneseEncodingTheParserReadsIsCounted) {
    const std::string text = "花屋の伝票　１２３";
    for (const char* name : {"ISO-2022-JP", "UJIS", "Extended_UNIX_Code_Packed_Format_for_Japanese",
                             "csEUCPkdFmtJapanese", "eucJP-ms", "EUC-JISX0213", "Shift_JISX0213", "IBM-943"}) {
        SCOPED_TRACE(name);
        const std::string head = std::string("<?xml version=\"1.0\" encoding=\"") + name + "\"?>";
        // iconv knows the long name of EUC-JP only by its short one.
        const char* encoder = std::string(name).find("Extended") == 0 ? "EUC-JP" : name;
        const std::string within = testsupport::encoded_text(head + "<r a='" + text + "'>" + text + "</r>", encoder);
        EXPECT_EQ(platform::net::XmlDocument::parse(within).document_element().text(), text);
        Check({{"within", within, Verdict::kWithin},
               {"refused", testsupport::encoded_text(head + "<r>" + text + "<e" + Attributes(kMost + 1) + "/></r>", encoder),
                Verdict::kTooManyAttributes}});
    }
}

// A start tag in an entity's replacement text is counted as one in the
// document: the parser would read it at every reference.
TEST(XmlAttributeBound, AStartTagInAnEntitysTextIsCounted) {
    std::string refusal;
    EXPECT_EQ(XmlAttributeBound::Entity("<e" + Attributes(kMost + 1) + "/>", &refusal), Verdict::kTooManyAttributes);
    EXPECT_EQ(refusal, "an entity's text: an element holds more than 256 attributes and namespace declarations");
    EXPECT_EQ(XmlAttributeBound::Entity("<e" + Attributes(kMost) + "/>text<f" + Attributes(kMost) + ">"),
              Verdict::kWithin);
    EXPECT_EQ(XmlAttributeBound::Entity("<e" + Declarations(kMostNs + 1) + ">"), Verdict::kTooManyNamespaces);
}

// The reply reader refuses such a document before libxml2 reads it, and
// says why.
TEST(XmlAttributeBound, TheReplyReaderRefusesWhatIsBeyondIt) {
    try {
        platform::net::XmlDocument::parse("<methodResponse" + Attributes(200000) + "/>");
        FAIL();
    } catch (const platform::net::XmlError& e) {
        EXPECT_EQ(std::string(e.what()), "an element holds more than 256 attributes and namespace declarations");
    }
    EXPECT_THROW(platform::net::XmlDocument::parse("<r" + Declarations(50000) + "/>"), platform::net::XmlError);
    EXPECT_EQ(platform::net::XmlDocument::parse(Document("<e" + Attributes(kMost) + "/>")).document_element().name(),
              "r");
    // A document type is refused as it is met, before the declarations
    // whose texts the parser would read again at every reference.
    try {
        std::string tag = "<e";
        for (int i = 0; i < 100000; ++i) tag += " a" + std::to_string(i) + "='1'";
        platform::net::XmlDocument::parse("<!DOCTYPE r [<!ENTITY e \"" + tag + "/>\">]><r>&e;</r>");
        FAIL();
    } catch (const platform::net::XmlError& e) {
        EXPECT_EQ(std::string(e.what()), "a document type declaration is not accepted");
    }
}

}  // namespace
