// The XML-RPC pieces without a network: the member block and its escapes,
// the request file's lines, the readers over replies of every shape, and
// what a reply means for the send.
#include <gtest/gtest.h>

#include "app/relay/hachu_reply.h"
#include "app/relay/hachu_request.h"
#include "app/relay/hachu_send.h"
#include "app/relay/hachu_write_back.h"
#include "app/relay/relay_site.h"
#include "app/relay/tests/relay_fixture.h"
#include "app/relay/xmlrpc_member.h"
#include "app/relay/xmlrpc_reader.h"
#include "testsupport/testsupport.h"

namespace relay_test {
namespace {

using namespace orvane;
using platform::net::XmlDocument;

// Each member takes four lines: the member tags at level tabs, and the name and value lines one
// tab deeper. Only the value is escaped; the name is written as given.
TEST(XmlRpcMember, FourLinesIndentedByLevelWithTheValueEscaped) {
    struct Case {
        int level;
        const char* name;
        const char* value;
        const char* expected;
    };
    // Level 0 gives the member tags no indent, so the inner lines carry one tab. An entity already
    // in the value is escaped again rather than kept.
    const Case cases[] = {
        {5, "n", "v",
         "\t\t\t\t\t<member>\n\t\t\t\t\t\t<name>n</name>\n\t\t\t\t\t\t<value><string>v</string></value>\n"
         "\t\t\t\t\t</member>\n"},
        {0, "n", "", "<member>\n\t<name>n</name>\n\t<value><string></string></value>\n</member>\n"},
        {1, "n", "R&D <1>",
         "\t<member>\n\t\t<name>n</name>\n\t\t<value><string>R&amp;D &lt;1&gt;</string></value>\n"
         "\t</member>\n"},
        // An entity in the value is escaped again; the name is not escaped.
        {0, "a&b", "R&amp;D",
         "<member>\n\t<name>a&b</name>\n\t<value><string>R&amp;amp;D</string></value>\n</member>\n"},
        {0, "n", "it's \"q\"",
         "<member>\n\t<name>n</name>\n\t<value><string>it&apos;s &quot;q&quot;</string></value>\n"
         "</member>\n"},
        // A line break and a TAB stay inside the string.
        {0, "n", "a\nb\tc", "<member>\n\t<name>n</name>\n\t<value><string>a\nb\tc</string></value>\n</member>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The member is appended after whatever the stream already held.
        std::string stream = "before\n";
        XmlRpc_Write_Member(stream, c.level, c.name, c.value);
        EXPECT_EQ(stream, std::string("before\n") + c.expected);
    }
    // At level 10 the opening tag starts after ten tabs, and the name line has eleven tabs after
    // the first line break.
    std::string ten;
    XmlRpc_Write_Member(ten, 10, "n", "v");
    EXPECT_EQ(ten.find("<member>"), 10u);
    EXPECT_EQ(ten.find("<name>"), ten.find('\n') + 1 + 11);
}

// The request of two orders as written, checked line by line for its shape.
TEST(HachuRequest, TheFileHasItsHeadSixMembersTheOrdersAndItsTail) {
    // Each order has 45 members; m3 carries a line break, which adds one line to each order.
    Hachu_Members order;
    for (int i = 0; i < 45; ++i) order.emplace_back("m" + std::to_string(i), i == 3 ? "x\ny" : "v");
    // By the checks below, the first brace holds userId, password, randomNumPosition and
    // randomNum.
    const std::string text = Hachu_Request_Text({"u<", "p&", 23, 7}, {order, order});
    // The text opens with three fixed bytes before the XML declaration.
    ASSERT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    // Lines end with a bare line feed.
    EXPECT_EQ(text.find('\r'), std::string::npos);
    const std::vector<std::string> lines = lines_of(text.substr(3));
    // 7 head lines, 6 members, 5 lines opening the orders, 2 x (4 + 45 x 4),
    // 9 closing lines; one more line for the break inside member m3 of
    // each order.
    EXPECT_EQ(lines.size(), 7u + 6 * 4 + 5 + 2 * (4 + 45 * 4) + 9 + 2);
    const std::vector<std::string> head{
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>",
        "<methodCall>",
        "\t<methodName>ord_order_ord2020004OrderSlipImportXmlrpc.doImport</methodName>",
        "\t<params>",
        "\t\t<param>",
        "\t\t\t<value>",
        "\t\t\t\t<struct>",
        "\t\t\t\t\t<member>",
        "\t\t\t\t\t\t<name>softwareId</name>",
        "\t\t\t\t\t\t<value><string>Orvane</string></value>",
    };
    // The first ten lines are the declaration, the call with its method name, the nesting down to
    // the top struct, and the first member, softwareId.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 10), head);
    EXPECT_NE(text.find("<value><string>u&lt;</string></value>"), std::string::npos);
    EXPECT_NE(text.find("<value><string>p&amp;</string></value>"), std::string::npos);
    // Numbers are written as strings; totalDataCount is the count of orders passed, here 2.
    EXPECT_NE(text.find("<name>randomNumPosition</name>\n\t\t\t\t\t\t<value><string>23</string>"), std::string::npos);
    EXPECT_NE(text.find("<name>randomNum</name>\n\t\t\t\t\t\t<value><string>7</string>"), std::string::npos);
    EXPECT_NE(text.find("<name>totalDataCount</name>\n\t\t\t\t\t\t<value><string>2</string>"), std::string::npos);
    const std::string orders_open =
        "\t\t\t\t\t<member>\n\t\t\t\t\t\t<name>orders</name>\n\t\t\t\t\t\t<value>\n\t\t\t\t\t\t<array>\n"
        "\t\t\t\t\t\t\t<data>\n\t\t\t\t\t\t\t\t<value>\n\t\t\t\t\t\t\t\t\t<struct>\n"
        "\t\t\t\t\t\t\t\t\t\t<member>\n";
    EXPECT_NE(text.find(orders_open), std::string::npos);
    // The last lines close the last order's struct and then every element opened around the
    // orders, up to methodCall.
    const std::string tail =
        "\t\t\t\t\t\t\t\t\t</struct>\n\t\t\t\t\t\t\t\t</value>\n\t\t\t\t\t\t\t</data>\n\t\t\t\t\t\t</array>\n"
        "\t\t\t\t\t\t</value>\n\t\t\t\t\t</member>\n\t\t\t\t</struct>\n\t\t\t</value>\n\t\t</param>\n\t</params>\n"
        "</methodCall>\n";
    // Keeps substr from running on a text shorter than the tail.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);

    // The independent readers take it.
    testsupport::TempDir dir("relay-request");
    testsupport::write_file(dir / "hachu.xml", text);
    // xmllint must accept the file as well-formed XML.
    EXPECT_EQ(testsupport::run({"xmllint", "--noout", (dir / "hachu.xml").string()}).exit_code, 0);
    // Python's xmlrpc.client reads the file back and prints the top struct's first six member
    // names in order, the escaped user and password decoded, two orders, and m3 with its line
    // break kept.
    const auto read = testsupport::run_python(
        "import sys, xmlrpc.client\n"
        "params, method = xmlrpc.client.loads(open(sys.argv[1], 'rb').read())\n"
        "top = params[0]\n"
        "print(list(top)[:6], top['userId'], top['password'], len(top['orders']), repr(top['orders'][1]['m3']))\n",
        {(dir / "hachu.xml").string()});
    EXPECT_EQ(read.out,
              "['softwareId', 'userId', 'password', 'randomNumPosition', 'randomNum', 'totalDataCount'] u< p& 2 "
              "'x\\ny'\n");
}

// A reply with two orders. The first has all three members, and its openKey value has no string
// element; the second has only orderNum.
const char* const Ok_Reply =
    "<?xml version='1.0'?>\n<methodResponse>\n<params>\n<param>\n<value><struct>\n"
    "<member>\n<name>result</name>\n<value><string>OK</string></value>\n</member>\n"
    "<member>\n<name>orderResults</name>\n<value><array><data>\n"
    "<value><struct>\n<member>\n<name>orderSlipNo</name>\n<value><string>J-1</string></value>\n</member>\n"
    "<member>\n<name>openKey</name>\n<value>K1</value>\n</member>\n"
    "<member>\n<name>orderNum</name>\n<value><string>1001</string></value>\n</member>\n</struct></value>\n"
    "<value><struct>\n<member>\n<name>orderNum</name>\n<value><string>1002</string></value>\n</member>\n"
    "</struct></value>\n</data></array></value>\n</member>\n</struct></value>\n</param>\n</params>\n"
    "</methodResponse>\n";

// The walk takes the first child at each level, from methodResponse through params, param and
// value, and returns the first element named struct that it meets.
TEST(XmlRpcReaders, FindStructFollowsFirstChildrenOnly) {
    const XmlDocument doc = XmlDocument::parse(Ok_Reply);
    const XmlNode top = XmlRpc_Find_Struct(doc.document_element());
    ASSERT_TRUE(top);
    EXPECT_EQ(top.name(), "struct");
    // The node itself is never tested: from the struct the walk goes down.
    EXPECT_NE(XmlRpc_Find_Struct(top), top);
    // A first child path without a struct ends with nothing; so does nothing.
    const XmlDocument flat = XmlDocument::parse("<a><b/><struct/></a>");
    // The first child, b, has no children, so the struct that is the second child is never
    // reached.
    EXPECT_FALSE(XmlRpc_Find_Struct(flat.document_element()));
    EXPECT_FALSE(XmlRpc_Find_Struct(XmlNode()));
    // "Struct" is not "struct".
    EXPECT_FALSE(XmlRpc_Find_Struct(XmlDocument::parse("<a><Struct/></a>").document_element()));
}

// Members match their name exactly and the first match wins. A value without a string child gives
// its own text, while a missing member, a member without a value and an empty string all give
// empty text.
TEST(XmlRpcReaders, MembersAreFoundByExactNameFirstOneWinning) {
    const XmlDocument doc = XmlDocument::parse(
        "<methodResponse><params><param><value><struct>"
        "<member><name>result</name><value><string>first</string></value></member>"
        "<member><name>result</name><value><string>second</string></value></member>"
        "<member><name>empty</name><value><string></string></value></member>"
        "<member><name>plain</name><value>no string element</value></member>"
        "<member><name>list</name><value><array><data/></array></value></member>"
        "<member><name>novalue</name></member>"
        "<member/>"
        "</struct></value></param></params></methodResponse>");
    const XmlNode top = XmlRpc_Find_Struct(doc.document_element());
    EXPECT_EQ(XmlRpc_Member_Text(top, "result"), "first");
    EXPECT_EQ(XmlRpc_Member_Text(top, "Result"), "");
    EXPECT_EQ(XmlRpc_Member_Text(top, "empty"), "");
    EXPECT_EQ(XmlRpc_Member_Text(top, "missing"), "");
    EXPECT_EQ(XmlRpc_Member_Text(top, "plain"), "no string element");
    EXPECT_EQ(XmlRpc_Member_Text(top, "novalue"), "");
    // Member_Node gives the value's first child, here the array or the string element; it is null
    // when the member or its value is absent.
    EXPECT_EQ(XmlRpc_Member_Node(top, "list").name(), "array");
    EXPECT_EQ(XmlRpc_Member_Node(top, "result").name(), "string");
    EXPECT_FALSE(XmlRpc_Member_Node(top, "missing"));
    EXPECT_FALSE(XmlRpc_Member_Node(top, "novalue"));
    // A null struct gives empty text.
    EXPECT_EQ(XmlRpc_Member_Text(XmlNode(), "result"), "");
}

// The result member's text picks the answer; an OK reply's orders come from orderResults, and
// members absent from an order read as empty.
TEST(HachuReply, EveryAnswerIsToldApart) {
    const Hachu_Reply ok = Hachu_Reply_Read(XmlDocument::parse(Ok_Reply).document_element());
    EXPECT_EQ(ok.result, Hachu_Result::Ok);
    ASSERT_EQ(ok.orders.size(), 2u);
    EXPECT_EQ(ok.orders[0].order_slip_no, "J-1");
    EXPECT_EQ(ok.orders[0].open_key, "K1");
    EXPECT_EQ(ok.orders[0].order_num, "1001");
    EXPECT_EQ(ok.orders[1].order_slip_no, "");
    EXPECT_EQ(ok.orders[1].order_num, "1002");

    // Wraps the members in the full reply nesting, so only the members differ between checks.
    auto result_of = [](const std::string& members) {
        return Hachu_Reply_Read(XmlDocument::parse("<methodResponse><params><param><value><struct>" + members +
                                                   "</struct></value></param></params></methodResponse>")
                                    .document_element());
    };
    auto member = [](const char* name, const char* value) {
        return std::string("<member><name>") + name + "</name><value><string>" + value + "</string></value></member>";
    };
    EXPECT_EQ(result_of(member("result", "NG")).result, Hachu_Result::Ng);
    EXPECT_EQ(result_of(member("result", "AuthError")).result, Hachu_Result::Auth_Error);
    // Matching is case-sensitive, so ok is not OK; a reply without a result member is Unknown as
    // well.
    EXPECT_EQ(result_of(member("result", "ok")).result, Hachu_Result::Unknown);
    EXPECT_EQ(result_of(member("other", "OK")).result, Hachu_Result::Unknown);
    // OK without an orderResults array, whether the member is missing or holds plain text, gives
    // No_Orders.
    EXPECT_EQ(result_of(member("result", "OK")).result, Hachu_Result::No_Orders);
    EXPECT_EQ(result_of(member("result", "OK") + member("orderResults", "none")).result, Hachu_Result::No_Orders);

    // A fault reply gives Fault, and its text joins faultString and faultCode as Too many (4).
    const Hachu_Reply fault = Hachu_Reply_Read(
        XmlDocument::parse("<methodResponse><fault><value><struct>"
                           "<member><name>faultCode</name><value><int>4</int></value></member>"
                           "<member><name>faultString</name><value><string>Too many</string></value></member>"
                           "</struct></value></fault></methodResponse>")
            .document_element());
    EXPECT_EQ(fault.result, Hachu_Result::Fault);
    EXPECT_EQ(fault.fault, "Too many (4)");
    // A page with no struct at all gives No_Struct.
    EXPECT_EQ(Hachu_Reply_Read(XmlDocument::parse("<html><body>500</body></html>").document_element()).result,
              Hachu_Result::No_Struct);
}

// Only plain decimal digits that fit an int64 are taken as an order number. Spaces, signs,
// exponents, hex and trailing text are refused, and nineteen nines overflow the largest int64,
// 9223372036854775807.
TEST(HachuWriteBack, OnlyWholeNumbersOfSlipsThatWereSentAreStored) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> number;
    };
    const Case cases[] = {{"1001", 1001},
                          {"", std::nullopt},
                          {" 1001", std::nullopt},
                          {"1001 ", std::nullopt},
                          {"-5", std::nullopt},
                          {"+5", std::nullopt},
                          {"1e3", std::nullopt},
                          {"0x10", std::nullopt},
                          {"1001; DROP TABLE T_URIAGE", std::nullopt},
                          {"9999999999999999999", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(Order_Num_Of(c.text), c.number) << c.text;
    // The response file name puts -response before the extension and keeps the same folder.
    EXPECT_EQ(Hachu_Response_Name("/p/JFTD/hachu.xml"), "/p/JFTD/hachu-response.xml");
}

}  // namespace
}  // namespace relay_test
