#pragma once
// Posting a finished request file to the relay site's XML-RPC endpoint:
// the file's bytes exactly as stored, with the headers "Accept-Encoding"
// (empty, so the reply comes uncompressed), "Host", "Content-Type"
// ("text/xml; charset=UTF-8") and "Content-Length" (the file's size).
//
// The reply comes back as it arrived, with its status and, when its body
// is a well-formed XML document, that document; the caller decides what a
// status or a document means. A transfer that gives no reply at all
// (address, connection, certificate, time-out) throws platform::net::NetError.

#include <optional>
#include <string>

#include "app/relay/relay_site.h"
#include "platform/net/xml_document.h"

namespace orvane {

struct XmlRpc_Reply {
    long status = 0;
    std::string body;
    std::optional<platform::net::XmlDocument> document;
    std::string parse_error;  // why the body is no document ("" when it is one)
};

// std::runtime_error when the file cannot be read.
XmlRpc_Reply XmlRpc_Post(const std::string& request_file);
// The same to a given site; touches no state of the program, so it may run
// off the GUI thread.
XmlRpc_Reply XmlRpc_Post(const std::string& request_file, const Relay_Site& site);

}  // namespace orvane
