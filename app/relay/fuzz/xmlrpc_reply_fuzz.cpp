// Any bytes as the relay site's reply to a send: parsed (or refused with
// XmlError) and read as the send reads it, the reply's top struct and its
// order results. Nothing else may throw or read out of bounds.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/relay/hachu_reply.h"
#include "app/relay/xmlrpc_reader.h"
#include "platform/net/xml_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const platform::net::XmlDocument doc =
            platform::net::XmlDocument::parse(std::string_view(reinterpret_cast<const char*>(data), size));
        const platform::net::XmlNode top = doc.document_element();
        orvane::Hachu_Reply_Read(top);
        const platform::net::XmlNode found = orvane::XmlRpc_Find_Struct(top);
        orvane::XmlRpc_Member_Node(found, "orderResults").child_count();
    } catch (const platform::net::XmlError&) {}
    return 0;
}
