// Reading XML documents as the reply readers see them: whitespace between
// elements is no node, text keeps what is inside an element, comments are
// no nodes, and what is not a well-formed document (or brings a document
// type of its own) is refused with a message.
#include <gtest/gtest.h>

#include "platform/net/xml_document.h"

namespace {

using namespace platform::net;

TEST(XmlDocument, WhitespaceBetweenElementsIsNoNodeButTextInsideAnElementIs) {
    const XmlDocument doc = XmlDocument::parse(
        "<?xml version=\"1.0\"?>\n<methodResponse>\n\t<params>\n\t\t<param><value><string>  </string></value>"
        "</param>\n\t</params>\n</methodResponse>\n");
    const XmlNode root = doc.document_element();
    EXPECT_EQ(root.name(), "methodResponse");
    EXPECT_EQ(root.child_count(), 1);
    const XmlNode params = root.first_child();
    EXPECT_EQ(params.name(), "params");
    EXPECT_FALSE(params.next_sibling());
    const XmlNode string = params.first_child().first_child().first_child();
    EXPECT_EQ(string.name(), "string");
    EXPECT_EQ(string.text(), "  ");
    EXPECT_EQ(string.first_child().name(), "#text");
    EXPECT_EQ(root.text(), "  ");
}

TEST(XmlDocument, TextJoinsTheDescendantsAndDecodesReferences) {
    const XmlDocument doc =
        XmlDocument::parse("<a>R&amp;D <b>&lt;1&gt;</b><!-- no --><c><![CDATA[&x]]></c>&#x3042;</a>");
    const XmlNode a = doc.document_element();
    EXPECT_EQ(a.text(), "R&D <1>&xあ");
    EXPECT_EQ(a.child_count(), 4);  // text, b, c, text: the comment is no node
    EXPECT_EQ(a.child(1).name(), "b");
    EXPECT_EQ(a.child(2).name(), "c");
    EXPECT_FALSE(a.child(4));
    EXPECT_FALSE(a.child(-1));
}

TEST(XmlDocument, AnEmptyNodeAnswersEveryOperationWithNothing) {
    const XmlNode none;
    EXPECT_FALSE(none.first_child());
    EXPECT_FALSE(none.next_sibling());
    EXPECT_EQ(none.child_count(), 0);
    EXPECT_EQ(none.name(), "");
    EXPECT_EQ(none.text(), "");
}

TEST(XmlDocument, TheEncodingComesFromTheDeclarationOrTheByteOrderMark) {
    EXPECT_EQ(XmlDocument::parse("\xEF\xBB\xBF<a>\xE3\x81\x82</a>").document_element().text(), "あ");
    // "あ" in Shift_JIS.
    EXPECT_EQ(
        XmlDocument::parse("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><a>\x82\xA0</a>").document_element().text(),
        "あ");
}

TEST(XmlDocument, WhatIsNoWellFormedDocumentIsRefusedWithTheParsersMessage) {
    const char* bad[] = {"", "not xml", "<a><b></a>", "<html><body><p>500</body></html>", "<a>\xFF</a>"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_THROW(XmlDocument::parse(text), XmlError);
    }
    try {
        XmlDocument::parse("<a>\n<b>\n</a>");
        FAIL();
    } catch (const XmlError& e) {
        EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
    }
}

TEST(XmlDocument, ADocumentTypeOfItsOwnIsRefused) {
    // Entities that would multiply themselves, or fetch a local file.
    const char* typed[] = {
        "<!DOCTYPE a [<!ENTITY x \"xxxxxxxxxx\"><!ENTITY y \"&x;&x;&x;&x;&x;\">]><a>&y;</a>",
        "<!DOCTYPE a [<!ENTITY f SYSTEM \"file:///etc/passwd\">]><a>&f;</a>",
        "<!DOCTYPE a SYSTEM \"http://127.0.0.1:1/a.dtd\"><a/>",
    };
    for (const char* text : typed) {
        SCOPED_TRACE(text);
        EXPECT_THROW(XmlDocument::parse(text), XmlError);
    }
}

}  // namespace
