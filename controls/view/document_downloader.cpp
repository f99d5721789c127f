/*
 * Parses download URLs, copies one URL into a file through platform::net, and runs that copy on a
 * worker thread per document object. SchemeOf is the single URL check behind both IsDownloadUrl
 * and Download. The worker and the window's thread share only the atomics: Start resets them
 * before the thread runs, Work and OnProgress write them, and GetPercent, TakeProgress and
 * TakeFinished read them. Each progress call passes through the process-wide gate, so a closed
 * gate parks the worker inside the transfer, and a set stop_ ends the transfer at its next piece.
 */
#include "controls/view/document_downloader.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "controls/view/x_document.h"
#include "engine/model/core/file_paths.h"
#include "platform/log/log.h"
#include "platform/net/download.h"

namespace fv {
namespace {

// The largest size an FTP transfer may announce, 2^32 − 1 bytes; the progress callback in Download
// stops an FTP file announced as larger.
constexpr std::uint64_t kLargestFtpFile = (std::uint64_t{1} << 32) - 1;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// True for an empty string too, as all_of holds on an empty range.
bool AllDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The scheme of a URL (lower case) when it reads as scheme "://" [user
// [":" password] "@"] host [":" port] [path]; a file URL needs no host.
// Empty when it does not read so.
std::string SchemeOf(const std::string& text) {
    const std::size_t colon = text.find("://");
    if (colon == std::string::npos || colon == 0) return {};
    const std::string scheme = Lower(text.substr(0, colon));
    if (!std::all_of(scheme.begin(), scheme.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; }))
        return {};
    const std::string rest = text.substr(colon + 3);
    std::string host = rest.substr(0, rest.find_first_of("/?#"));
    if (const std::size_t at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
    // A bracketed IPv6 literal: "[::1]:8080" passes with its port, while "[]" or a missing "]"
    // fails; the inside of the brackets is not checked further.
    if (!host.empty() && host.front() == '[') {
        const std::size_t close = host.find(']');
        if (close == std::string::npos || close == 1) return {};
        const std::string port = host.substr(close + 1);
        if (!port.empty() && (port.front() != ':' || !AllDigits(port.substr(1)))) return {};
        return scheme;
    }
    // Example: "h:21" passes with host "h", "h:x" fails.
    if (const std::size_t port = host.find(':'); port != std::string::npos) {
        if (!AllDigits(host.substr(port + 1))) return {};
        host = host.substr(0, port);
    }
    if (host.find_first_of(" \t\\") != std::string::npos) return {};
    if (host.empty() && scheme != "file") return {};
    return scheme;
}

}  // namespace

bool IsDownloadUrl(const std::string& text) {
    const std::string scheme = SchemeOf(text);
    // A file URL, or any other scheme SchemeOf accepts, still answers false here.
    return scheme == "ftp" || scheme == "http" || scheme == "https";
}

// ---- The gate

CDownloadGate& CDownloadGate::Instance() {
    static CDownloadGate gate;
    return gate;
}

// No notify: waiters only need waking when the gate opens.
void CDownloadGate::Close() {
    std::lock_guard lock(mutex_);
    open_ = false;
}

void CDownloadGate::Open() {
    {
        std::lock_guard lock(mutex_);
        open_ = true;
    }
    opened_.notify_all();
}

bool CDownloadGate::IsOpen() const {
    std::lock_guard lock(mutex_);
    return open_;
}

bool CDownloadGate::WaitOpen(const std::atomic<bool>& stop) {
    std::unique_lock lock(mutex_);
    // A stop is not signalled through the gate: it is looked at often.
    while (!open_ && !stop) opened_.wait_for(lock, std::chrono::milliseconds(50));
    // When the gate opened and stop was set at once, the stop wins and the caller ends the
    // transfer.
    return !stop;
}

// ---- One URL into a file

bool CUrlDownloader::OnProgress(std::uint64_t, std::uint64_t) { return true; }

int CUrlDownloader::ParseFtpUrl(const std::string& url, std::string& host, std::string& path) {
    // Emptied first, so the credentials of a previous URL never carry over to one that names none.
    User.clear();
    Password.clear();
    const std::size_t slashes = url.find("//");
    if (slashes == std::string::npos) return -2;
    const std::string rest = url.substr(slashes + 2);
    const std::size_t slash = rest.find('/');
    const std::string host_part = rest.substr(0, slash);
    path = slash == std::string::npos ? std::string() : rest.substr(slash);
    if (path.find('*') != std::string::npos) return -3;
    const std::size_t at = host_part.rfind('@');
    if (at == std::string::npos) {
        host = host_part;
        return 0;
    }
    const std::string credentials = host_part.substr(0, at);
    const std::size_t colon = credentials.find(':');
    User = credentials.substr(0, colon);
    if (colon != std::string::npos) Password = credentials.substr(colon + 1);
    if (User.empty() && !Password.empty()) User = "anonymous";
    host = host_part.substr(at + 1);
    return 0;
}

int CUrlDownloader::Download(const std::string& url, const std::string& file) {
    const std::string scheme = SchemeOf(url);
    // A text that does not read as a URL fails like a failed transfer; only a file URL answers -1.
    if (scheme.empty()) return -3;
    if (scheme == "file") return -1;
    platform::net::DownloadRequest request;
    request.url = url;
    request.ca_file = TrustedAuthorities;
    const bool ftp = scheme == "ftp";
    if (ftp) {
        // The user and password as this URL writes them go apart from it:
        // a password may hold an "@".
        std::string host, path;
        // Both -2 and -3 of the parse become -3.
        if (ParseFtpUrl(url, host, path) != 0) return -3;
        // The request URL carries no credentials; they travel in request.user and request.password
        // instead.
        request.url = "ftp://" + host + path;
        if (!User.empty()) request.user = User;
        if (!Password.empty()) request.password = Password;
    } else {
        request.headers = {kAcceptHeader};
    }
    // The callback calls the virtual OnProgress, so CDocumentDownloader's override sees each
    // piece; an FTP total past kLargestFtpFile ends the transfer before that.
    request.progress = [this, ftp](std::uint64_t total, std::uint64_t bytes) {
        if (ftp && total > kLargestFtpFile) return false;
        return OnProgress(total, bytes);
    };
    try {
        platform::net::download_to_file(request, file);
    } catch (const platform::net::DownloadError& e) {
        platform::log::write("FvView", std::string("download failed: ") + e.what());
        return -3;
    }
    // An empty FTP file is no document.
    std::error_code error;
    if (ftp && std::filesystem::file_size(file, error) == 0) {
        platform::log::write("FvView", "download failed: " + url + " is empty");
        return -3;
    }
    return 0;
}

// ---- The document's download

CDocumentDownloader::CDocumentDownloader(CXDocument& owner) : owner_(owner) {}

CDocumentDownloader::~CDocumentDownloader() {
    // The worker is joined before the work file is removed, so no thread still writes into a
    // deleted file.
    StopThreads();
    RemoveWorkFile();
}

bool CDocumentDownloader::ResolveLocation(std::string& url, const std::string& document_path, const std::string& name) {
    // Emptied first, so a false answer always leaves the URL empty.
    url.clear();
    if (IsDownloadUrl(name)) {
        url = name;
        return true;
    }
    if (IsFullPath(name) || !IsDownloadUrl(document_path)) return false;
    url = document_path;
    if (url.back() != '/') url += '/';
    url += name;
    return true;
}

int CDocumentDownloader::Start(const std::string& url) {
    // The previous worker is joined before any field it reads is reset.
    StopThreads();
    status_ = kIdle;
    std::string file;
    // The new work file is made before the old one is removed, so when making it fails the last
    // work file is kept and -3 answered.
    if (!owner_.TempFiles().CreateTempFile(file)) return -3;
    RemoveWorkFile();
    work_file_ = file;
    url_ = url;
    // Reset before the thread starts, since the worker reads and writes them from then on.
    stop_ = false;
    finished_ = false;
    progress_ = false;
    bytes_ = 0;
    total_ = 0;
    try {
        worker_ = std::thread([this] { Work(); });
    } catch (const std::system_error& e) {
        platform::log::write("FvView", std::string("no download thread: ") + e.what());
        // The status stays kIdle when no thread could be made.
        return -101;
    }
    return 0;
}

void CDocumentDownloader::Work() {
    status_ = kRunning;
    const int result = Download(url_, work_file_);
    // Download's -1 for a file URL also becomes -3, so the exit code is 0 or -3; both differ from
    // kIdle (1) and kRunning (2), which lets status_ tell the end apart.
    exit_code_ = result == 0 ? 0 : -3;
    status_ = exit_code_.load();
    // Set last, so the window's thread that sees finished_ also sees the exit code and status
    // written before it.
    finished_ = true;
}

bool CDocumentDownloader::OnProgress(std::uint64_t total, std::uint64_t bytes) {
    // Recorded before waiting, so GetPercent shows how far the transfer got while the gate holds
    // the worker.
    total_ = total;
    bytes_ = bytes;
    if (!CDownloadGate::Instance().WaitOpen(stop_)) return false;
    progress_ = true;
    return !stop_;
}

void CDocumentDownloader::StopThreads() {
    // Nothing to do when no thread was started or TakeFinished already joined it.
    if (!worker_.joinable()) return;
    stop_ = true;
    worker_.join();
    // Cleared after the join, so TakeFinished never reports the abandoned download's end; status_
    // keeps the worker's last value.
    finished_ = false;
}

void CDocumentDownloader::RemoveWorkFile() {
    if (work_file_.empty()) return;
    owner_.TempFiles().RemoveTempFile(work_file_);
    work_file_.clear();
}

int CDocumentDownloader::GetPercent() const {
    // Read once, so the zero check and the division use the same value. Example: 50 of 200 bytes
    // gives 25.
    const std::uint64_t total = total_;
    if (total == 0) return 0;
    return static_cast<int>(bytes_.load() * 100 / total);
}

bool CDocumentDownloader::TakeFinished(int& exit_code) {
    // The exchange reports one end only once, even when asked twice.
    if (!finished_.exchange(false)) return false;
    // The worker set finished_ as its last step, so this join does not wait on a transfer.
    if (worker_.joinable()) worker_.join();
    exit_code = exit_code_;
    return true;
}

}  // namespace fv
