/*
 * Writes one string member of an XML-RPC struct as indented text onto a request being built.
 * XmlRpc_Write_Member appends the member block, and XmlRpc_Escape turns the value into XML text.
 */
#include "app/relay/xmlrpc_member.h"

namespace orvane {

std::string XmlRpc_Escape(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    // One character at a time, so an input such as "a<b" gives "a&lt;b" and no entity already
    // written is scanned again.
    for (char c : value) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\'': out += "&apos;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

void XmlRpc_Write_Member(std::string& stream, int level, std::string_view name, std::string_view value) {
    // A negative level counts as zero, so level -2 gives no indent rather than a failed string
    // size.
    const std::string indent(static_cast<std::size_t>(level > 0 ? level : 0), '\t');
    stream += indent + "<member>\n";
    stream += indent + "\t<name>";
    stream += name;
    stream += "</name>\n";
    stream += indent + "\t<value><string>" + XmlRpc_Escape(value) + "</string></value>\n";
    stream += indent + "</member>\n";
}

}  // namespace orvane
