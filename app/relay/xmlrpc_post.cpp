/*
 * Posts a request file to the relay site's XML-RPC endpoint and hands the reply back with its
 * parsed document when there is one. file_bytes reads the file, request_to builds the HTTPS
 * request from the site's settings, and XmlRpc_Post sends it and keeps the status, body and parse
 * result. A reply that does not parse gives a parse error in the reply, not an exception.
 */
#include "app/relay/xmlrpc_post.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/relay/relay_site.h"
#include "platform/net/http.h"

namespace orvane {
namespace net = platform::net;

namespace {

std::string file_bytes(const std::string& file) {
    // Binary mode keeps the file's bytes unchanged, line ends included, so Content-Length matches
    // what is sent.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // A read that fails partway counts as an unreadable file, not as a short request.
    if (in.bad()) throw std::runtime_error("cannot read " + file);
    return bytes.str();
}

net::HttpRequest request_to(const Relay_Site& site, std::string body) {
    net::HttpRequest r;
    const std::string port = std::to_string(site.port);
    r.url = "https://" + site.host + (site.port == 443 ? "" : ":" + port) + XmlRpc_Path;
    // With an address set, the entry "host:port:address" pairs the site's name and port with that
    // address.
    if (!site.address.empty()) r.resolve = {site.host + ":" + port + ":" + site.address};
    r.ca_file = site.ca_file;
    r.timeout = site.timeout;
    r.connect_timeout = site.connect_timeout;
    r.max_reply_bytes = site.max_reply_bytes;
    // Content-Length is taken from body.size() here, before the body is moved into the request
    // below; in the other order it would read an emptied string.
    r.headers = {{"Accept-Encoding", ""},
                 {"Host", site.host},
                 {"Content-Type", "text/xml; charset=UTF-8"},
                 {"Content-Length", std::to_string(body.size())}};
    r.body = std::move(body);
    return r;
}

}  // namespace

XmlRpc_Reply XmlRpc_Post(const std::string& request_file) { return XmlRpc_Post(request_file, Relay_Site_In_Use()); }

XmlRpc_Reply XmlRpc_Post(const std::string& request_file, const Relay_Site& site) {
    const net::HttpResponse response = net::http_post(request_to(site, file_bytes(request_file)));
    XmlRpc_Reply reply;
    reply.status = response.status;
    reply.body = response.body;
    // A body that is not XML, such as an error page, leaves document empty and parse_error set,
    // and the status is kept either way.
    try {
        reply.document = net::XmlDocument::parse(reply.body);
    } catch (const net::XmlError& e) {
        reply.parse_error = e.what();
    }
    return reply;
}

}  // namespace orvane
