#pragma once
// What the relay site answered to a send: the member "result" of the
// reply's top struct ("OK", "NG" or "AuthError"), and on "OK" one result per
// order (the site's slip number, the disclosure key and the slip number
// that was sent). A fault reply, a reply without a struct and any other
// result are told apart, so that none of them passes for a send that was
// done.

#include <string>
#include <vector>

#include "platform/net/xml_document.h"

namespace orvane {

enum class Hachu_Result {
    Ok,
    Ng,
    Auth_Error,
    Fault,      // an XML-RPC fault: the site refused the call itself
    No_Struct,  // no struct to read a result from
    No_Orders,  // "OK" without the order results
    Unknown,    // another result text, or none
};

struct Hachu_Order_Result {
    std::string order_slip_no;  // "orderSlipNo": the site's slip number
    std::string open_key;       // "openKey": the disclosure key
    std::string order_num;      // "orderNum": the slip number as sent
};

struct Hachu_Reply {
    Hachu_Result result = Hachu_Result::Unknown;
    std::string result_text;  // "result" as received
    std::string fault;        // faultString (faultCode) of a fault reply
    std::vector<Hachu_Order_Result> orders;
};

// Reads a reply from its document element (methodResponse).
Hachu_Reply Hachu_Reply_Read(const platform::net::XmlNode& document_element);

}  // namespace orvane
