/*
 * Turns a parsed methodResponse into a Hachu_Reply. A fault element is checked first. Otherwise
 * the top struct's "result" member picks the outcome, and on "OK" the helper walks the
 * "orderResults" array into one entry per element.
 */
#include "app/relay/hachu_reply.h"

#include "app/relay/xmlrpc_reader.h"

namespace orvane {
namespace {

// Takes the array node and treats its first child as the data element. It pushes one entry for
// every child, so the vector's size matches the array's count, each entry taken from that
// element's struct.
std::vector<Hachu_Order_Result> order_results(const XmlNode& array) {
    std::vector<Hachu_Order_Result> results;
    const XmlNode data = array.first_child();
    const int count = data.child_count();
    for (int i = 0; i < count; ++i) {
        const XmlNode order = XmlRpc_Find_Struct(data.child(i));
        results.push_back({XmlRpc_Member_Text(order, "orderSlipNo"), XmlRpc_Member_Text(order, "openKey"),
                           XmlRpc_Member_Text(order, "orderNum")});
    }
    return results;
}

}  // namespace

Hachu_Reply Hachu_Reply_Read(const XmlNode& document_element) {
    Hachu_Reply reply;
    const XmlNode top = XmlRpc_Find_Struct(document_element);
    // The fault test comes before the struct test, because an XML-RPC fault also carries a struct.
    // A non-empty faultCode is appended in parentheses, e.g. "busy" and "4" give "busy (4)".
    if (document_element.first_child().name() == "fault") {
        reply.result = Hachu_Result::Fault;
        reply.fault = XmlRpc_Member_Text(top, "faultString");
        const std::string code = XmlRpc_Member_Text(top, "faultCode");
        if (!code.empty()) reply.fault += " (" + code + ")";
        return reply;
    }
    if (!top) {
        reply.result = Hachu_Result::No_Struct;
        return reply;
    }
    reply.result_text = XmlRpc_Member_Text(top, "result");
    if (reply.result_text == "OK") {
        const XmlNode array = XmlRpc_Member_Node(top, "orderResults");
        // An "OK" whose orderResults is missing or is not an array gives No_Orders rather than Ok
        // with an empty list.
        if (!array || array.name() != "array") {
            reply.result = Hachu_Result::No_Orders;
            return reply;
        }
        reply.result = Hachu_Result::Ok;
        reply.orders = order_results(array);
    } else if (reply.result_text == "NG") {
        reply.result = Hachu_Result::Ng;
    } else if (reply.result_text == "AuthError") {
        reply.result = Hachu_Result::Auth_Error;
    }
    return reply;
}

}  // namespace orvane
