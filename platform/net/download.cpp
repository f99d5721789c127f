/*
 * Copies a URL's content into a local file through one libcurl easy handle. download_to_file
 * checks the URL and its scheme first, then opens "<target>.part" and sets up the handle. During
 * the transfer, write_to_file appends each piece to that part file and report_progress passes the
 * byte counts to the caller's hook. failure_of turns a failing libcurl code into a
 * DownloadFailure, and for http and https the final status must also be 2xx. Only then is the part
 * file closed and renamed over the target; every earlier exit removes it.
 */
#include "platform/net/download.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <mutex>
#include <system_error>

namespace platform::net {
namespace {

// Runs curl_global_init once per process, however many threads start downloads at once;
// download_to_file calls it before curl_easy_init.
void global_init() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Deleters that let unique_ptr release each libcurl handle, list and file on every exit path,
// including a thrown DownloadError.
struct EasyFree {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct UrlFree {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct SlistFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

constexpr const char* kSchemes[] = {"http", "https", "ftp", "file"};

// The URL parsed, with one of the four schemes; Address otherwise.
std::unique_ptr<CURLU, UrlFree> parse_url(const std::string& url, std::string& scheme) {
    std::unique_ptr<CURLU, UrlFree> handle(curl_url());
    if (!handle) throw std::bad_alloc();
    if (curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        throw DownloadError(DownloadFailure::Address, url + ": no usable URL");
    char* part = nullptr;
    if (curl_url_get(handle.get(), CURLUPART_SCHEME, &part, 0) != CURLUE_OK || part == nullptr)
        throw DownloadError(DownloadFailure::Address, url + ": the URL names no scheme");
    scheme = part;
    curl_free(part);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    if (std::none_of(std::begin(kSchemes), std::end(kSchemes), [&](const char* s) { return scheme == s; }))
        throw DownloadError(DownloadFailure::Address, url + ": the scheme " + scheme + " is not downloaded");
    return handle;
}

// Target of write_to_file. failed marks a short write to disk, which failure_of needs because
// libcurl reports that only as a write error.
struct Sink {
    std::FILE* file = nullptr;
    bool failed = false;
};

// libcurl's transfer-info callback; user points at request.progress. The upload counts are ignored
// and a negative count is clamped to 0. A false answer returns 1, which makes libcurl stop with
// CURLE_ABORTED_BY_CALLBACK, and that is mapped to Cancelled.
int report_progress(void* user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
    const auto& progress = *static_cast<const std::function<bool(std::uint64_t, std::uint64_t)>*>(user);
    return progress(static_cast<std::uint64_t>(std::max<curl_off_t>(0, total)),
                    static_cast<std::uint64_t>(std::max<curl_off_t>(0, received)))
               ? 0
               : 1;
}

std::size_t write_to_file(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const std::size_t bytes = size * count;
    if (std::fwrite(data, 1, bytes, sink->file) != bytes) {
        sink->failed = true;
        return 0;  // ends the transfer
    }
    return bytes;
}

// The local flag is tested first: a short write arrives here as CURLE_WRITE_ERROR, which the
// switch would report as Transfer. Codes that are not listed also fall to Transfer.
DownloadFailure failure_of(CURLcode code, bool local_failed) {
    if (local_failed) return DownloadFailure::Local_File;
    switch (code) {
    case CURLE_ABORTED_BY_CALLBACK: return DownloadFailure::Cancelled;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST: return DownloadFailure::Address;
    case CURLE_COULDNT_CONNECT: return DownloadFailure::Connect;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH: return DownloadFailure::Tls;
    case CURLE_OPERATION_TIMEDOUT: return DownloadFailure::Timeout;
    case CURLE_HTTP_RETURNED_ERROR:
    case CURLE_TOO_MANY_REDIRECTS:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_LOGIN_DENIED:
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_FILE_COULDNT_READ_FILE: return DownloadFailure::Refused;
    default: return DownloadFailure::Transfer;
    }
}

template <class T>
void set(CURL* easy, CURLoption option, T value) {
    const CURLcode code = curl_easy_setopt(easy, option, value);
    if (code != CURLE_OK)
        throw DownloadError(DownloadFailure::Transfer,
                            std::string("cannot set up the transfer: ") + curl_easy_strerror(code));
}

// Whole seconds, at least one (what the low-speed limit counts in).
long whole_seconds(std::chrono::milliseconds ms) {
    // Rounds up: 1500 ms gives 2, 250 ms gives 1, and no input gives less than 1.
    return std::max<long>(1, static_cast<long>((ms.count() + 999) / 1000));
}

}  // namespace

void download_to_file(const DownloadRequest& request, const std::filesystem::path& target) {
    std::string scheme;
    // The URL is checked before libcurl is set up or any file is made, so a bad address leaves
    // nothing on disk.
    auto url = parse_url(request.url, scheme);
    global_init();
    std::unique_ptr<CURL, EasyFree> easy(curl_easy_init());
    if (!easy) throw DownloadError(DownloadFailure::Transfer, "cannot start a transfer");
    CURL* e = easy.get();

    // The suffix is appended to the whole name, so "a.zip" is written as "a.zip.part".
    std::filesystem::path part = target;
    part += ".part";
    std::unique_ptr<std::FILE, FileClose> file(std::fopen(part.c_str(), "wb"));
    if (!file) throw DownloadError(DownloadFailure::Local_File, part.string() + ": cannot be written");
    Sink sink{file.get()};
    const auto discard_part = [&] {
        file.reset();
        std::error_code ignored;
        std::filesystem::remove(part, ignored);
    };

    // An empty vector gives a null list, and the option is then left unset. curl_slist_append
    // returns the grown list, which still holds the old nodes, so ownership moves over by release
    // then reset. On a null return the list built so far is still freed.
    const auto list_of = [](const std::vector<std::string>& entries) {
        std::unique_ptr<curl_slist, SlistFree> list;
        for (const std::string& entry : entries) {
            curl_slist* grown = curl_slist_append(list.get(), entry.c_str());
            if (!grown) throw std::bad_alloc();
            (void)list.release();
            list.reset(grown);
        }
        return list;
    };
    // Both lists live until the function returns, which is after curl_easy_perform, because
    // libcurl reads them during the transfer.
    const std::unique_ptr<curl_slist, SlistFree> resolve = list_of(request.resolve);
    const std::unique_ptr<curl_slist, SlistFree> headers = list_of(request.headers);
    char error[CURL_ERROR_SIZE] = {};
    CURLcode code = CURLE_OK;
    try {
        set(e, CURLOPT_ERRORBUFFER, error);
        set(e, CURLOPT_NOSIGNAL, 1L);
        set(e, CURLOPT_CURLU, url.get());
        set(e, CURLOPT_PROTOCOLS_STR, "http,https,ftp,file");
        set(e, CURLOPT_FOLLOWLOCATION, 1L);
        set(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        set(e, CURLOPT_MAXREDIRS, 10L);
        // An error status ends the transfer before its body is taken for content.
        set(e, CURLOPT_FAILONERROR, 1L);
        set(e, CURLOPT_SSL_VERIFYPEER, 1L);
        set(e, CURLOPT_SSL_VERIFYHOST, 2L);
        // When the caller gives a file, the default certificate folder is cleared so that only
        // that file's authorities are trusted.
        if (!request.ca_file.empty()) {
            set(e, CURLOPT_CAINFO, request.ca_file.c_str());
            set(e, CURLOPT_CAPATH, static_cast<const char*>(nullptr));
        }
        if (resolve) set(e, CURLOPT_RESOLVE, resolve.get());
        if (headers) set(e, CURLOPT_HTTPHEADER, headers.get());
        if (request.user) set(e, CURLOPT_USERNAME, request.user->c_str());
        if (request.password) set(e, CURLOPT_PASSWORD, request.password->c_str());
        // The hook is installed only when set. libcurl holds its address, which stays valid
        // because request outlives the transfer.
        if (request.progress) {
            set(e, CURLOPT_NOPROGRESS, 0L);
            set(e, CURLOPT_XFERINFOFUNCTION, report_progress);
            set(e, CURLOPT_XFERINFODATA, const_cast<void*>(static_cast<const void*>(&request.progress)));
        }
        if (request.connect_timeout.count() > 0)
            set(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connect_timeout.count()));
        // A transfer that averages under 1 byte per second for the whole silence time ends with
        // CURLE_OPERATION_TIMEDOUT, which is reported as Timeout.
        if (request.silence_timeout.count() > 0) {
            set(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
            set(e, CURLOPT_LOW_SPEED_TIME, whole_seconds(request.silence_timeout));
        }
        set(e, CURLOPT_WRITEFUNCTION, write_to_file);
        set(e, CURLOPT_WRITEDATA, &sink);
        code = curl_easy_perform(e);
    } catch (...) {
        discard_part();
        throw;
    }
    if (code != CURLE_OK) {
        discard_part();
        const std::string detail = error[0] ? std::string(error) : std::string(curl_easy_strerror(code));
        throw DownloadError(failure_of(code, sink.failed), request.url + ": " + detail);
    }
    // CURLOPT_FAILONERROR only fails statuses of 400 and above, so a final status such as 304
    // would otherwise count as content. Other schemes have no such status.
    if (scheme == "http" || scheme == "https") {
        long status = 0;
        curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
        if (status < 200 || status > 299) {
            discard_part();
            throw DownloadError(DownloadFailure::Refused, request.url + ": HTTP status " + std::to_string(status));
        }
    }
    // release hands the FILE to fclose so the unique_ptr does not close it again. fclose writes
    // out buffered data, so if it fails the content may be incomplete and no rename is tried.
    const bool closed = std::fclose(file.release()) == 0;
    std::error_code moved;
    if (closed) std::filesystem::rename(part, target, moved);
    if (!closed || moved) {
        std::error_code ignored;
        std::filesystem::remove(part, ignored);
        throw DownloadError(DownloadFailure::Local_File, target.string() + ": cannot be written");
    }
}

}  // namespace platform::net
