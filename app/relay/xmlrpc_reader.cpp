/*
 * Reads XML-RPC replies. XmlRpc_Find_Struct walks down to the reply's struct, and the member
 * functions look up a member by name within it through member_value. The name is compared with the
 * text of each child's first child, and the value element is the next sibling.
 */
#include "app/relay/xmlrpc_reader.h"

namespace orvane {
namespace {

// The value element of the first member of that name.
XmlNode member_value(const XmlNode& struct_node, std::string_view name) {
    const int count = struct_node.child_count();
    for (int i = 0; i < count; ++i) {
        const XmlNode name_element = struct_node.child(i).first_child();
        // A child with no first child is passed over. The first match returns, so of two members
        // with the same name the later one is never read.
        if (name_element && name_element.text() == name) return name_element.next_sibling();
    }
    return {};
}

}  // namespace

XmlNode XmlRpc_Find_Struct(const XmlNode& node) {
    // Only first children are followed: in <params><param><value><struct>, the struct is found,
    // but a struct under a second param never is.
    for (XmlNode n = node.first_child(); n; n = n.first_child())
        if (n.is_element() && n.name() == "struct") return n;
    return {};
}

std::string XmlRpc_Member_Text(const XmlNode& struct_node, std::string_view name) {
    return member_value(struct_node, name).text();
}

XmlNode XmlRpc_Member_Node(const XmlNode& struct_node, std::string_view name) {
    return member_value(struct_node, name).first_child();
}

}  // namespace orvane
