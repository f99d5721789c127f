#pragma once
// One string member of an XML-RPC struct, written into a request being
// built as text: four lines, each ending in LF, indented with one TAB a
// level, the value escaped.
//
//   <level TABs><member>
//   <level+1 TABs><name>N</name>
//   <level+1 TABs><value><string>V</string></value>
//   <level TABs></member>

#include <string>
#include <string_view>

namespace orvane {

// "&", "<", ">", "'" and the double quote as entities, the ampersand first
// so that the entities of the later steps are not escaped again. Nothing
// else changes: line breaks, TABs and other characters pass as they are.
std::string XmlRpc_Escape(std::string_view value);

// Appends the member block to `stream`. The name is written as it stands
// (the caller's own member names); only the value is escaped.
void XmlRpc_Write_Member(std::string& stream, int level, std::string_view name, std::string_view value);

}  // namespace orvane
