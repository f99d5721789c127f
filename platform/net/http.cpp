/*
 * Runs one libcurl easy transfer per http_post call. The Content-Length header is checked against
 * the body, the headers become a curl list with curl's own Accept, Expect and Content-Type
 * suppressed, and collect gathers the reply into a Reply capped at max_reply_bytes. A failed
 * perform is mapped by failure_of to a NetFailure and thrown as NetError; otherwise the status,
 * content type and body are returned. The handle and lists are held by unique_ptrs, so they are
 * freed on every exit.
 */
#include "platform/net/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <string_view>

namespace platform::net {
namespace {

// curl_global_init must run before any handle is made and not concurrently with other curl calls;
// call_once runs it once for the whole process.
void global_init() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Header names match without regard to ASCII case; the unsigned char cast keeps tolower defined
// for bytes above 0x7F.
bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool has_header(const HttpRequest& request, std::string_view name) {
    return std::any_of(request.headers.begin(), request.headers.end(),
                       [&](const HttpHeader& h) { return same_name(h.name, name); });
}

struct SlistFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistFree>;

struct EasyFree {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

// curl_slist_append returns the head of the grown list, or null with the old list untouched. The
// old head is now inside the grown list, so it is released rather than freed before the owner
// takes the new head; on null the owner still frees the old list.
void append(Slist& list, const std::string& line) {
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (!grown) throw std::bad_alloc();
    list.release();
    list.reset(grown);
}

// The header lines as curl takes them: "Name;" is its way of sending a
// header with an empty value ("Name:" alone would remove the header).
Slist header_lines(const HttpRequest& request) {
    Slist list;
    for (const HttpHeader& h : request.headers) append(list, h.value.empty() ? h.name + ";" : h.name + ": " + h.value);
    // The headers curl would add by itself, removed unless the caller set them.
    for (const char* own : {"Accept", "Expect", "Content-Type"})
        if (!has_header(request, own)) append(list, std::string(own) + ":");
    return list;
}

// The value is compared as text with the body length in decimal, so a 5-byte body passes with "5"
// but fails with "05".
void check_content_length(const HttpRequest& request) {
    for (const HttpHeader& h : request.headers)
        if (same_name(h.name, "Content-Length") && h.value != std::to_string(request.body.size()))
            throw std::invalid_argument("Content-Length " + h.value + " does not match a body of " +
                                        std::to_string(request.body.size()) + " bytes");
}

struct Reply {
    std::string body;
    std::size_t limit = 0;
    bool too_large = false;
};

// curl calls this for each chunk. A chunk that would take the body past limit is refused whole:
// returning 0 makes curl stop with CURLE_WRITE_ERROR, and too_large lets failure_of tell this
// apart. A body of exactly limit bytes is accepted.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto* reply = static_cast<Reply*>(user);
    const std::size_t bytes = size * count;
    if (reply->body.size() + bytes > reply->limit) {
        reply->too_large = true;
        return 0;  // ends the transfer
    }
    reply->body.append(data, bytes);
    return bytes;
}

NetFailure failure_of(CURLcode code, bool too_large) {
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_HOST: return NetFailure::Address;
    case CURLE_COULDNT_CONNECT: return NetFailure::Connect;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH: return NetFailure::Tls;
    case CURLE_OPERATION_TIMEDOUT: return NetFailure::Timeout;
    case CURLE_WRITE_ERROR:
        if (too_large) return NetFailure::Too_Large;
        return NetFailure::Transfer;
    default: return NetFailure::Transfer;
    }
}

// Every option is checked, so an option this libcurl rejects fails the call with Transfer instead
// of the request running without it.
template <class T>
void set(CURL* easy, CURLoption option, T value) {
    const CURLcode code = curl_easy_setopt(easy, option, value);
    if (code != CURLE_OK)
        throw NetError(NetFailure::Transfer, std::string("cannot set up the transfer: ") + curl_easy_strerror(code));
}

}  // namespace

HttpResponse http_post(const HttpRequest& request) {
    check_content_length(request);
    global_init();
    std::unique_ptr<CURL, EasyFree> easy(curl_easy_init());
    if (!easy) throw NetError(NetFailure::Transfer, "cannot start a transfer");
    CURL* e = easy.get();

    // curl keeps pointers to these lists, the reply and the error buffer during the perform, so
    // they live until the function returns.
    Slist headers = header_lines(request);
    Slist resolve;
    for (const std::string& entry : request.resolve) append(resolve, entry);
    Reply reply;
    reply.limit = request.max_reply_bytes;
    // Zeroed so that an empty first byte means curl wrote no message.
    char error[CURL_ERROR_SIZE] = {};

    set(e, CURLOPT_ERRORBUFFER, error);
    set(e, CURLOPT_NOSIGNAL, 1L);
    set(e, CURLOPT_URL, request.url.c_str());
    set(e, CURLOPT_PROTOCOLS_STR, "http,https");
    set(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    set(e, CURLOPT_POST, 1L);
    set(e, CURLOPT_POSTFIELDS, request.body.data());
    set(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    set(e, CURLOPT_HTTPHEADER, headers.get());
    if (resolve) set(e, CURLOPT_RESOLVE, resolve.get());
    set(e, CURLOPT_SSL_VERIFYPEER, 1L);
    set(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.ca_file.empty()) {
        set(e, CURLOPT_CAINFO, request.ca_file.c_str());
        set(e, CURLOPT_CAPATH, static_cast<const char*>(nullptr));  // only the given authorities
    }
    // A value of zero or less leaves curl's default in place, which for the whole transfer means
    // no limit.
    if (request.timeout.count() > 0) set(e, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    if (request.connect_timeout.count() > 0)
        set(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connect_timeout.count()));
    set(e, CURLOPT_WRITEFUNCTION, collect);
    set(e, CURLOPT_WRITEDATA, &reply);

    const CURLcode code = curl_easy_perform(e);
    if (code != CURLE_OK) {
        // curl's own message is more specific, so it is preferred; strerror is the fallback.
        const std::string detail = error[0] ? std::string(error) : std::string(curl_easy_strerror(code));
        throw NetError(failure_of(code, reply.too_large), request.url + ": " + detail);
    }
    HttpResponse response;
    // The status is read only after a successful perform, so any HTTP status, 500 included, comes
    // back as a response rather than an error.
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &response.status);
    const char* type = nullptr;
    // The type is null when the reply had no Content-Type, leaving content_type empty.
    if (curl_easy_getinfo(e, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) response.content_type = type;
    response.body = std::move(reply.body);
    return response;
}

}  // namespace platform::net
