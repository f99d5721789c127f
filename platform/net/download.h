#pragma once
// Downloads over libcurl: the content of a URL (http, https, ftp with or
// without a user in the URL, file) copied into a local file.
//
// A download counts only when the whole content arrived from a source that
// reported success: an HTTP status of 2xx (redirects followed, between
// http and https only), a completed FTP retrieval, an existing local file.
// The content is read to its end however it arrives (small pieces, no
// length given); a transfer cut short of the length the server announced
// is a failure. The local file is written only on success: the content
// goes into "<file>.part" first and replaces the file when complete, so a
// failed download never leaves an error page or a cut-off file behind.
//
// HTTPS always verifies the server's certificate and name; a caller may
// only say where the trusted authorities come from.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::net {

struct DownloadRequest {
    std::string url;
    std::chrono::milliseconds connect_timeout{std::chrono::seconds(30)};
    // No size or time limit on the whole transfer, but one that receives
    // nothing at all for this long is given up. Zero or less waits without end.
    std::chrono::milliseconds silence_timeout{std::chrono::seconds(60)};
    // A file of trusted certificate authorities (PEM); empty: the system's.
    std::string ca_file;
    // Entries "host:port:address" that send a host name to a fixed address
    // while the certificate is still checked against the name.
    std::vector<std::string> resolve;
    // Header lines ("Name: value") an HTTP request sends.
    std::vector<std::string> headers;
    // A user and password that take the place of those in the URL; without
    // them the URL's count (FTP without any: anonymous).
    std::optional<std::string> user;
    std::optional<std::string> password;
    // Told, as the content arrives, the bytes the source announced (0 when
    // it gave no length) and the bytes received so far; answering false
    // stops the transfer (DownloadFailure::Cancelled), so that a caller on
    // another thread can end a download between two pieces.
    std::function<bool(std::uint64_t total, std::uint64_t received)> progress;
};

// Why a download failed.
enum class DownloadFailure {
    Address,     // no usable URL (no scheme, a scheme other than the four), or the host did not resolve
    Connect,     // no connection
    Tls,         // handshake failed, or the certificate was not trusted
    Timeout,     // nothing arrived for the silence time-out, or connecting took too long
    Transfer,    // the connection broke, or the content ended before its announced length
    Refused,     // the source answered with an error: an HTTP status outside 2xx, an FTP refusal, no such file
    Local_File,  // the local file could not be written
    Cancelled,   // the progress hook stopped the transfer
};

class DownloadError : public std::runtime_error {
public:
    DownloadError(DownloadFailure failure, const std::string& message)
        : std::runtime_error(message), failure_(failure) {}
    DownloadFailure failure() const { return failure_; }

private:
    DownloadFailure failure_;
};

// Copies the URL's whole content into `target` (created, or replaced only
// after the whole content arrived). Throws DownloadError.
void download_to_file(const DownloadRequest& request, const std::filesystem::path& target);

}  // namespace platform::net
