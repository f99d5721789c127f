#pragma once
// Documents named by a URL (ftp, http, https): the name resolved against a
// DocumentPath that is such a URL, and the download of the document into a
// work file on a worker thread.
//
// CUrlDownloader copies one URL into a file (HTTP and HTTPS with the
// viewer's Accept header, FTP with the user and password written in that
// URL, none: anonymous). CDocumentDownloader, one per document object,
// runs it on a worker thread: the window's thread starts it, reads its
// progress and, through the frame's timer, takes its end and opens the
// file. A new start, the document object's end and a closed document stop
// a running download cooperatively: the transfer ends at its next piece
// and the thread is joined, and the abandoned download reports nothing.
//
// While the host has frozen events the download gate is closed: progress
// waits in the worker and the end is held back, never the window's thread.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace fv {

class CXDocument;

// Whether the text reads as a URL (scheme, "//", optional user and
// password, host, optional port, path) of the schemes ftp, http or https.
bool IsDownloadUrl(const std::string& text);

// The gate every viewer control of the process shares: closed while a host
// has frozen its events.
class CDownloadGate {
public:
    static CDownloadGate& Instance();
    void Close();
    void Open();
    bool IsOpen() const;
    // Waits until the gate is open; false when `stop` came first.
    bool WaitOpen(const std::atomic<bool>& stop);

private:
    mutable std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = true;
};

class CUrlDownloader {
public:
    // The request header of HTTP and HTTPS downloads.
    static constexpr const char* kAcceptHeader = "Accept: application/x-fvviwer, */*";

    virtual ~CUrlDownloader() = default;

    // 0 when the whole content is in `file`; -1 for a file URL; -3 for any
    // failure (a URL that does not parse, an HTTP error, an FTP file that
    // is missing, empty or of 4 GB or more, a stopped transfer).
    int Download(const std::string& url, const std::string& file);
    // The host and path of an FTP URL, its user and password into User and
    // Password (both emptied first: every URL brings its own, none meaning
    // anonymous; a password without a user logs in as "anonymous"). 0; -2
    // without "//"; -3 for a path with "*".
    int ParseFtpUrl(const std::string& url, std::string& host, std::string& path);

    std::string User;
    std::string Password;
    // A file of the certificate authorities HTTPS trusts; empty: the
    // system's.
    std::string TrustedAuthorities;

protected:
    // After each piece: the bytes announced (0 without a length) and the
    // bytes so far; false stops the transfer.
    virtual bool OnProgress(std::uint64_t total, std::uint64_t bytes);
};

class CDocumentDownloader : public CUrlDownloader {
public:
    // Status: idle or starting, running, then the worker's exit code.
    enum Status : int { kIdle = 1, kRunning = 2 };

    explicit CDocumentDownloader(CXDocument& owner);
    ~CDocumentDownloader() override;
    CDocumentDownloader(const CDocumentDownloader&) = delete;
    CDocumentDownloader& operator=(const CDocumentDownloader&) = delete;

    // Whether `name` is to be downloaded, with its URL: a URL itself, or a
    // relative name under a DocumentPath that is a URL (joined with one
    // "/"). A full path is a local file.
    static bool ResolveLocation(std::string& url, const std::string& document_path, const std::string& name);

    // Stops a running download and starts one into a new work file: 0;
    // -3 when no work file was made; -101 when the thread did not start.
    int Start(const std::string& url);
    // Ends a running download and joins its thread; it reports nothing.
    void StopThreads();
    // Deletes the work file of the last download.
    void RemoveWorkFile();

    // Bytes so far of the bytes announced, whole per cent; 0 without a length.
    int GetPercent() const;
    int GetStatus() const { return status_; }
    const std::string& WorkFile() const { return work_file_; }
    const std::string& Url() const { return url_; }
    // On the window's thread: once, when progress was made since last asked.
    bool TakeProgress() { return progress_.exchange(false); }
    // On the window's thread: once, when the download ended, with the
    // worker's exit code (0 the file arrived, -3 it did not); the thread is
    // joined.
    bool TakeFinished(int& exit_code);

protected:
    bool OnProgress(std::uint64_t total, std::uint64_t bytes) override;

private:
    void Work();

    CXDocument& owner_;
    std::string url_;
    std::string work_file_;
    std::atomic<int> status_{kIdle};
    std::thread worker_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> finished_{false};
    std::atomic<bool> progress_{false};
    std::atomic<int> exit_code_{0};
    std::atomic<std::uint64_t> bytes_{0};
    std::atomic<std::uint64_t> total_{0};
};

}  // namespace fv
