#pragma once
// HTTP requests over libcurl: one synchronous POST that sends exactly the
// headers it is given, in their order, and hands back the status and the
// body of the reply.
//
// HTTPS always verifies the server's certificate and name. What a caller
// may change is where the trusted authorities come from (the system's store
// by default) and which address a host name reaches (tests point the
// production name at a server on loopback), never whether it is checked.

#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::net {

struct HttpHeader {
    std::string name;
    std::string value;  // an empty value is sent as "Name:" with nothing after it
    bool operator==(const HttpHeader&) const = default;
};

struct HttpRequest {
    std::string url;
    // The request's header lines, and no others: the transfer adds nothing
    // of its own (no Accept, no Expect). They go out in this order, except
    // that "Host" comes first, right after the request line, as HTTP/1.1
    // asks of a client. A request without a "Host" header gets the URL's.
    std::vector<HttpHeader> headers;
    std::string body;
    // From the start of the request to the whole reply, connecting and the
    // TLS handshake included. Zero or less waits without end.
    std::chrono::milliseconds timeout{std::chrono::seconds(120)};
    std::chrono::milliseconds connect_timeout{std::chrono::seconds(30)};
    // A file of trusted certificate authorities (PEM); empty: the system's.
    std::string ca_file;
    // Entries "host:port:address" that send a host name to a fixed address
    // while the certificate is still checked against the name.
    std::vector<std::string> resolve;
    // A reply body larger than this ends the transfer with an error.
    std::size_t max_reply_bytes = 16 * 1024 * 1024;
};

struct HttpResponse {
    long status = 0;  // 200, 500, ...
    std::string content_type;
    std::string body;
};

// Why a transfer failed.
enum class NetFailure {
    Address,    // the host name could not be resolved, or the URL is unusable
    Connect,    // no connection (refused, unreachable)
    Tls,        // handshake failed, or the certificate was not trusted
    Timeout,    // the time-out ran out
    Transfer,   // the connection broke, or the server closed it without a reply
    Too_Large,  // the reply passed max_reply_bytes
};

class NetError : public std::runtime_error {
public:
    NetError(NetFailure failure, const std::string& message) : std::runtime_error(message), failure_(failure) {}
    NetFailure failure() const { return failure_; }

private:
    NetFailure failure_;
};

// Sends the request and waits for the whole reply. Any HTTP status is a
// reply (the caller decides what a 500 means); a transfer that produced no
// reply throws NetError.
HttpResponse http_post(const HttpRequest& request);

}  // namespace platform::net
