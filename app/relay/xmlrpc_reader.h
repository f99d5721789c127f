#pragma once
// Reading an XML-RPC reply: the first struct on the first-child path below
// a node, and a struct's members by name.
//
// A member is a child of the struct whose first child holds the member's
// name as text; the element after that name is its value element. Names
// compare exactly (case-sensitively), and the first member of a name wins.
// Nothing here fails on a reply of an unexpected shape: a missing part
// reads as an empty node or an empty text, and the caller decides.

#include <string>
#include <string_view>

#include "platform/net/xml_document.h"

namespace orvane {

using platform::net::XmlNode;

// From the node's first child down through first children (siblings are
// never visited, the node itself is never tested) to the first element
// named "struct"; an empty node when the path ends first.
XmlNode XmlRpc_Find_Struct(const XmlNode& node);

// The text of the named member's value element ("" when the struct has no
// such member, or the member has no value element).
std::string XmlRpc_Member_Text(const XmlNode& struct_node, std::string_view name);

// The first child of the named member's value element (for an array member
// the array element); an empty node when there is none.
XmlNode XmlRpc_Member_Node(const XmlNode& struct_node, std::string_view name);

}  // namespace orvane
