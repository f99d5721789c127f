#pragma once
// An FTP client over libcurl for the maker's update server: connect and log
// in, change the remote folder, list it, get and put files, quit.
//
// Each call returns when it is done. A failure throws FtpError with a
// number the callers group into their messages: the socket error numbers
// the program has always reported (host not found, connection aborted,
// timed out, ...) and 11101 for a refused login. A get writes the local
// file only when the whole file arrived, so a failed download never leaves
// a cut-off program or database behind.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::net {

// The error numbers an FTP call fails with.
namespace ftp_error {
inline constexpr long Host_Not_Found = 11001;      // the host name does not resolve
inline constexpr long No_Address = 11004;          // the host name is unusable (empty, malformed)
inline constexpr long Login_Refused = 11101;       // the server refused the user or password
inline constexpr long Connection_Aborted = 10053;  // the connection broke during a call
inline constexpr long Not_Connected = 10057;       // a transfer without a connection
inline constexpr long Timed_Out = 10060;           // the server went quiet for the time-out
inline constexpr long Refused = 10061;             // nothing listens on the port
inline constexpr long Host_Unreachable = 10065;    // no route to the host
inline constexpr long Remote_Refused = 12550;      // the server refused the file or folder
inline constexpr long Local_File = 12075;          // the local file could not be read or written
inline constexpr long Secure_Channel = 12035;      // TLS not offered, refused, or the certificate failed its check
}  // namespace ftp_error

class FtpError : public std::runtime_error {
public:
    FtpError(long number, const std::string& description) : std::runtime_error(description), number_(number) {}
    long number() const { return number_; }

private:
    long number_;
};

// A get whose file its disk has no room for (the disk full, a quota, or
// the largest file the system allows reached): ftp_error::Local_File, with
// the size of the whole file as the server announced it (0 when it did not
// say), so that the caller can tell how much room is missing.
class FtpNoRoom : public FtpError {
public:
    FtpNoRoom(const std::string& description, std::uint64_t file_bytes)
        : FtpError(ftp_error::Local_File, description), file_bytes_(file_bytes) {}
    std::uint64_t file_bytes() const { return file_bytes_; }

private:
    std::uint64_t file_bytes_;
};

// One entry of a folder listing.
struct FtpEntry {
    std::string name;
    std::uint64_t size = 0;
    bool folder = false;
    // Local date and time "YYYY-MM-DD HH:MM:SS" (platform/clock's form);
    // empty when the server gave none. A listing line without a year gets
    // the year of the program's clock.
    std::string date_text;
    bool operator==(const FtpEntry&) const = default;
};

// Listing lines of the two kinds a server answers with.
// MLSD ("type=file;size=12;modify=20261212143000; name"): the time is UTC
// and is turned into local time.
// LIST (the Unix "ls -l" form): the time is taken as the server wrote it.
// Lines that are not entries ("total 3", ".", "..") give nothing.
std::vector<FtpEntry> parse_mlsd(const std::string& text);
std::vector<FtpEntry> parse_list(const std::string& text);

// The number for a libcurl result and the system error behind it.
long ftp_error_number(int curl_code, int os_errno);

class FtpClient {
public:
    enum class State : long { Closed = 0, Busy = 1, Ready = 2 };

    FtpClient();
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    // 0: text (listings, the user information file), 1: binary, byte for byte.
    void set_mode(long mode) { mode_ = mode; }
    long mode() const { return mode_; }
    // How long a server may stay silent (connecting included) before a
    // call fails with Timed_Out; applies to the next connect.
    void set_timeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    // The longest any one call may take, however slowly data trickles in
    // (zero: no bound, for large files on slow lines); applies from the
    // next call. A call that runs out fails with Timed_Out.
    void set_call_limit(std::chrono::milliseconds limit) { call_limit_ = limit; }
    // A moment that no call may run past, for a series of calls that must
    // not hold the user longer than one time-out altogether: each call's
    // bound is cut to what is left, a call begun after it fails with
    // Timed_Out at once (and closes the connection), and quit waits for the
    // server's goodbye at most about a second past it. Nothing: no such
    // moment. Applies from the next call.
    using Deadline = std::optional<std::chrono::steady_clock::time_point>;
    void set_deadline(Deadline deadline) { deadline_ = deadline; }
    // TLS on the control and data connections (explicit, AUTH TLS). When
    // required, the server must offer it and its certificate must be valid
    // for the host name; otherwise the connect fails with Secure_Channel
    // before the user name or password is sent. Applies to the next connect.
    enum class Tls { Off, Required };
    void set_tls(Tls tls) { tls_ = tls; }
    // A file of trusted certificate authorities (PEM) for TLS; empty: the
    // system's. Applies to the next connect.
    void set_ca_file(std::string file) { ca_file_ = std::move(file); }

    // Drops the connection without a goodbye; never fails.
    void abort() noexcept;
    // Connects and logs in; `account` is sent when the server asks for one.
    void connect(const std::string& host, const std::string& user, const std::string& password,
                 const std::string& account, long port);
    // "/" and absolute paths from the server's root, or relative to the
    // current folder.
    void change_folder(const std::string& folder);
    std::vector<FtpEntry> listing();
    // Into "<local_path>.part", held with an flock while it is written (as
    // platform/lock's HeldFile), which then replaces `local_path`. A file
    // its disk has no room for is FtpNoRoom, nothing of it left.
    void get(const std::string& remote_path, const std::filesystem::path& local_path);
    // The size of a remote file as the server tells it (SIZE), in the
    // current mode's bytes; nothing when the server does not say. A file
    // the server does not have is Remote_Refused.
    std::optional<std::uint64_t> size(const std::string& remote_path);
    // In binary mode the upload counts only when the server then reports the
    // size that was sent (Connection_Aborted otherwise).
    void put(const std::string& remote_path, const std::filesystem::path& local_path);
    State state() const;
    // Says goodbye and closes; never fails.
    void quit() noexcept;

private:
    struct Session;
    std::string url_of(const std::string& path, bool folder) const;
    std::string resolved(const std::string& path) const;
    Session& session();
    void perform(const char* what);
    void check_stored_size(const std::string& remote_path, std::uint64_t sent);
    // Bounds the next transfer by the call limit and the deadline.
    void bound_call(const char* what);

    std::unique_ptr<Session> session_;
    long mode_ = 1;
    std::chrono::milliseconds timeout_{std::chrono::seconds(30)};
    std::chrono::milliseconds call_limit_{0};
    Deadline deadline_;
    Tls tls_ = Tls::Off;
    std::string ca_file_;
    std::string folder_ = "/";
};

}  // namespace platform::net
