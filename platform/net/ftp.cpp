/*
 * Runs an FTP session over one libcurl easy handle, kept in a heap Session so that libcurl can
 * reuse its control connection from one call to the next. connect makes the handle and logs in.
 * Each later call sets the URL and options on that same handle and runs the transfer, with
 * bound_call capping its time by call_limit_ and deadline_. Paths are resolved against folder_,
 * which the client tracks itself, and url_of makes them absolute from the server's root. A failure
 * becomes an ftp_error number; one that leaves the connection in doubt drops the session, and
 * calls then throw Not_Connected until the next connect.
 */
#include "platform/net/ftp.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/clock/clock.h"

namespace platform::net {
namespace {

namespace fs = std::filesystem;

void global_init() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Returns empty when the date fails its ok() check or the time is out of range, for example 24:00
// or a 60th second.
std::string date_text(int y, int mo, int d, int h, int mi, int s) {
    clock::DateTime t{y, mo, d, h, mi, s};
    if (!t.date().ok() || h > 23 || mi > 59 || s > 59) return {};
    return clock::format(t);
}

// "20261212143000" (UTC, fractions allowed) as local time.
std::string mlsd_time(const std::string& v) {
    // Only the first 14 characters must be digits; a fraction after them, as in
    // "20261212143000.5", is ignored.
    if (v.size() < 14) return {};
    for (int i = 0; i < 14; ++i)
        if (v[i] < '0' || v[i] > '9') return {};
    std::tm utc{};
    utc.tm_year = std::stoi(v.substr(0, 4)) - 1900;
    utc.tm_mon = std::stoi(v.substr(4, 2)) - 1;
    utc.tm_mday = std::stoi(v.substr(6, 2));
    utc.tm_hour = std::stoi(v.substr(8, 2));
    utc.tm_min = std::stoi(v.substr(10, 2));
    utc.tm_sec = std::stoi(v.substr(12, 2));
    // Checked before timegm, which would otherwise roll a month of 13 or a day of 32 into a later
    // date instead of rejecting it.
    if (date_text(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec).empty())
        return {};
    // timegm reads the fields as UTC and localtime_r converts them to the local zone: 14:30:00 UTC
    // becomes 23:30:00 where the offset is +9.
    const std::time_t when = timegm(&utc);
    std::tm local{};
    localtime_r(&when, &local);
    return date_text(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// At most 19 digits, so std::stoull never overflows a 64-bit value here; the largest 19-digit
// number is below 2^64.
bool all_digits(const std::string& s) {
    return !s.empty() && s.size() <= 19 && s.find_first_not_of("0123456789") == std::string::npos;
}

int month_of(const std::string& name) {
    static const char* const months[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                         "jul", "aug", "sep", "oct", "nov", "dec"};
    for (int i = 0; i < 12; ++i)
        if (lower(name) == months[i]) return i + 1;
    return 0;
}

// "Dec 12 14:30" or "Dec 12  2025".
std::string list_time(const std::string& mon, const std::string& day, const std::string& year_or_time) {
    const int month = month_of(mon);
    if (!month || !all_digits(day) || day.size() > 2) return {};
    const int d = std::stoi(day);
    // The "14:30" form carries no year, so the current year from clock::now() is used. "Dec 12
    // 14:30" gives 12 December of this year at 14:30:00, and "Dec 12  2025" gives midnight of that
    // day. Any other form gives no date.
    if (year_or_time.size() == 5 && year_or_time[2] == ':' && all_digits(year_or_time.substr(0, 2)) &&
        all_digits(year_or_time.substr(3)))
        return date_text(clock::now().year, month, d, std::stoi(year_or_time.substr(0, 2)),
                         std::stoi(year_or_time.substr(3)), 0);
    if (year_or_time.size() == 4 && all_digits(year_or_time))
        return date_text(std::stoi(year_or_time), month, d, 0, 0, 0);
    return {};
}

}  // namespace

// Each MLSD line holds facts, one space, then the name, which may itself contain spaces.
// "type=file;size=42; my notes.txt" splits into "type=file;size=42;" and "my notes.txt", and the
// facts give type file and size 42.
std::vector<FtpEntry> parse_mlsd(const std::string& text) {
    std::vector<FtpEntry> entries;
    for (const std::string& line : lines_of(text)) {
        const std::size_t space = line.find(' ');
        if (space == std::string::npos || space + 1 >= line.size()) continue;
        FtpEntry e;
        e.name = line.substr(space + 1);
        std::string type;
        std::istringstream facts(line.substr(0, space));
        for (std::string fact; std::getline(facts, fact, ';');) {
            const std::size_t eq = fact.find('=');
            if (eq == std::string::npos) continue;
            const std::string key = lower(fact.substr(0, eq)), value = fact.substr(eq + 1);
            if (key == "type")
                type = lower(value);
            else if (key == "size" && all_digits(value))
                e.size = std::stoull(value);
            else if (key == "modify")
                e.date_text = mlsd_time(value);
        }
        // cdir and pdir are the listed folder and its parent, not its contents. Only type "dir"
        // marks a folder; every other type counts as a file.
        if (type == "cdir" || type == "pdir" || e.name == "." || e.name == "..") continue;
        e.folder = type == "dir";
        entries.push_back(e);
    }
    return entries;
}

// Reads Unix "ls -l" lines: "-rw-r--r-- 1 u g 42 Dec 12 14:30 my notes.txt" gives a 42-byte file
// named "my notes.txt". A line with fewer than eight fields, such as "total 8", fails the
// extraction and is skipped.
std::vector<FtpEntry> parse_list(const std::string& text) {
    std::vector<FtpEntry> entries;
    for (const std::string& line : lines_of(text)) {
        // perms links owner group size month day time-or-year name
        std::istringstream in(line);
        std::string perms, links, owner, group, size, mon, day, when;
        if (!(in >> perms >> links >> owner >> group >> size >> mon >> day >> when)) continue;
        if (perms.size() < 10 || !all_digits(size)) continue;
        std::string name;
        // The rest of the line keeps the space that ended the date field. Only that one space is
        // removed, so any further leading spaces stay in the name.
        std::getline(in, name);
        if (name.size() < 2 || name[0] != ' ') continue;
        name.erase(0, 1);
        // A symbolic link is listed as "name -> target"; only the link's own name is kept.
        if (perms[0] == 'l') name = name.substr(0, name.find(" -> "));
        if (name == "." || name == "..") continue;
        FtpEntry e;
        e.name = name;
        e.size = std::stoull(size);
        e.folder = perms[0] == 'd';
        e.date_text = list_time(mon, day, when);
        entries.push_back(e);
    }
    return entries;
}

// Maps a libcurl code to an ftp_error number. The OS errno is used only to split connect failures
// into an unreachable host or network, a timed-out connect, or otherwise a refusal. Any unlisted
// code becomes Connection_Aborted, which perform treats as a broken connection.
long ftp_error_number(int curl_code, int os_errno) {
    switch (curl_code) {
    case CURLE_COULDNT_RESOLVE_HOST: return ftp_error::Host_Not_Found;
    case CURLE_URL_MALFORMAT: return ftp_error::No_Address;
    case CURLE_LOGIN_DENIED: return ftp_error::Login_Refused;
    case CURLE_OPERATION_TIMEDOUT: return ftp_error::Timed_Out;
    case CURLE_COULDNT_CONNECT:
        if (os_errno == EHOSTUNREACH || os_errno == ENETUNREACH) return ftp_error::Host_Unreachable;
        if (os_errno == ETIMEDOUT) return ftp_error::Timed_Out;
        return ftp_error::Refused;
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_UPLOAD_FAILED:
    case CURLE_QUOTE_ERROR: return ftp_error::Remote_Refused;
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ISSUER_ERROR: return ftp_error::Secure_Channel;
    case CURLE_WRITE_ERROR:
    case CURLE_READ_ERROR:
    case CURLE_FILE_COULDNT_READ_FILE: return ftp_error::Local_File;
    default: return ftp_error::Connection_Aborted;
    }
}

// Kept behind a unique_ptr so that it stays at one address: error is handed to libcurl as
// CURLOPT_ERRORBUFFER and must not move while easy lives.
struct FtpClient::Session {
    struct Free {
        void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
    };
    std::unique_ptr<CURL, Free> easy;
    std::string base;  // "ftp://host:port"
    char error[CURL_ERROR_SIZE] = {};
};

FtpClient::FtpClient() { global_init(); }
FtpClient::~FtpClient() { abort(); }

// With no session it only leaves session_ empty, so connect and the destructor can call it
// unconditionally. It differs from quit by setting CURLOPT_FORBID_REUSE on the handle before
// freeing it.
void FtpClient::abort() noexcept {
    if (session_) curl_easy_setopt(session_->easy.get(), CURLOPT_FORBID_REUSE, 1L);
    session_.reset();
}

void FtpClient::quit() noexcept {
    // The goodbye waits for the server's answer for the silence time-out;
    // past a deadline for about a second only.
    if (session_ && deadline_) {
        // Rounds up to whole seconds, with at least one: 300 ms left gives 1 s, and a deadline
        // already past also gives 1 s. Without a deadline, the response time-out set at connect
        // stays.
        const auto left = std::chrono::ceil<std::chrono::seconds>(*deadline_ - std::chrono::steady_clock::now());
        const long seconds = std::max<long>(1, static_cast<long>(left.count()));
        curl_easy_setopt(session_->easy.get(), CURLOPT_SERVER_RESPONSE_TIMEOUT, seconds);
    }
    session_.reset();
}

FtpClient::State FtpClient::state() const { return session_ ? State::Ready : State::Closed; }

// Each public operation gets the handle through here, so calls after a dropped session throw
// Not_Connected before url_of or perform read session_.
FtpClient::Session& FtpClient::session() {
    if (!session_) throw FtpError(ftp_error::Not_Connected, "接続されていません");
    return *session_;
}

// An absolute path is kept as it is; a relative one is joined to folder_. "a.txt" in "/pub" gives
// "/pub/a.txt", and in "/" gives "/a.txt". folder_ is "/" from connect on.
std::string FtpClient::resolved(const std::string& path) const {
    if (!path.empty() && path[0] == '/') return path;
    return folder_ + (folder_.back() == '/' ? "" : "/") + path;
}

// The URL of an absolute path: "%2F" makes the path start at the server's
// root rather than at the account's home folder; each segment is escaped.
std::string FtpClient::url_of(const std::string& path, bool folder) const {
    std::string url = session_->base + "/%2F";
    std::istringstream in(resolved(path));
    bool first = true;
    for (std::string segment; std::getline(in, segment, '/');) {
        if (segment.empty()) continue;
        char* escaped = curl_easy_escape(session_->easy.get(), segment.c_str(), static_cast<int>(segment.size()));
        if (!escaped) throw std::bad_alloc();
        url += (first ? "" : "/") + std::string(escaped);
        curl_free(escaped);
        first = false;
    }
    if (folder && !first) url += "/";
    return url;
}

// Sets CURLOPT_TIMEOUT_MS to the smaller of call_limit_ and the time left before deadline_. A zero
// call_limit_ with no deadline leaves 0, which libcurl takes as no limit. With a 30 s limit and 12
// s left, the call gets 12000 ms.
void FtpClient::bound_call(const char* what) {
    using namespace std::chrono;
    milliseconds bound = call_limit_;
    if (deadline_) {
        const auto left = duration_cast<milliseconds>(*deadline_ - steady_clock::now());
        if (left <= milliseconds::zero()) {
            abort();
            throw FtpError(ftp_error::Timed_Out, std::string(what) + ": the time allowed has run out");
        }
        if (bound == milliseconds::zero() || left < bound) bound = left;
    }
    curl_easy_setopt(session_->easy.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(bound.count()));
}

void FtpClient::perform(const char* what) {
    bound_call(what);
    CURL* easy = session_->easy.get();
    session_->error[0] = '\0';
    const CURLcode code = curl_easy_perform(easy);
    if (code == CURLE_OK) return;
    long os_errno = 0;
    curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &os_errno);
    const std::string detail = session_->error[0] ? session_->error : curl_easy_strerror(code);
    const long number = ftp_error_number(code, static_cast<int>(os_errno));
    // A broken or timed-out connection is not used again.
    if (number != ftp_error::Remote_Refused && number != ftp_error::Local_File) abort();
    throw FtpError(number, std::string(what) + ": " + detail);
}

void FtpClient::connect(const std::string& host, const std::string& user, const std::string& password,
                        const std::string& account, long port) {
    // Any earlier session is dropped first, so a connect that fails never leaves the client on the
    // previous server.
    abort();
    // The host is pasted into the URL, so a '/', '@' or space in it would change what the URL
    // names.
    if (host.empty() || host.find_first_of("/@ ") != std::string::npos)
        throw FtpError(ftp_error::No_Address, "ホスト名が正しくありません: " + host);
    auto s = std::make_unique<Session>();
    s->easy.reset(curl_easy_init());
    if (!s->easy) throw std::bad_alloc();
    const bool ipv6 = host.find(':') != std::string::npos;
    s->base = "ftp://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
    CURL* easy = s->easy.get();
    const long seconds = std::max<long>(1, static_cast<long>((timeout_.count() + 999) / 1000));
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, s->error);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(easy, CURLOPT_USERNAME, user.c_str());
    curl_easy_setopt(easy, CURLOPT_PASSWORD, password.c_str());
    if (!account.empty()) curl_easy_setopt(easy, CURLOPT_FTP_ACCOUNT, account.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout_.count()));
    curl_easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, seconds);
    // A transfer that moves nothing for the time-out has stalled.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, seconds);
    curl_easy_setopt(easy, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    if (tls_ == Tls::Required) {
        // Never falls back to clear text; the certificate is always checked.
        curl_easy_setopt(easy, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
        curl_easy_setopt(easy, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!ca_file_.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, ca_file_.c_str());
    }
    session_ = std::move(s);
    folder_ = "/";
    // Logging in and reaching the root, with nothing transferred.
    curl_easy_setopt(easy, CURLOPT_URL, url_of("/", true).c_str());
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    perform("connect");
}

void FtpClient::change_folder(const std::string& folder) {
    CURL* easy = session().easy.get();
    // The server is asked first, and folder_ changes only when perform succeeds, so a refused
    // folder leaves the current one in place.
    curl_easy_setopt(easy, CURLOPT_URL, url_of(folder, true).c_str());
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    perform("cd");
    std::string next = resolved(folder);
    if (next.size() > 1 && next.back() == '/') next.pop_back();
    folder_ = next.empty() ? "/" : next;
}

namespace {

std::size_t to_string(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// The file a get writes, and the system's reason when a write failed.
struct FileSink {
    std::FILE* file;
    int error = 0;
};

// fwrite counts whole items. On a short write errno is kept for no_room, and a return below size *
// count makes libcurl fail the transfer with CURLE_WRITE_ERROR, which is mapped to Local_File.
std::size_t to_file(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<FileSink*>(user);
    const std::size_t written = std::fwrite(data, size, count, sink->file);
    if (written < count) sink->error = errno;
    return written * size;
}

// Whether a write failed for want of room on the disk.
bool no_room(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

std::size_t from_file(char* data, std::size_t size, std::size_t count, void* user) {
    return std::fread(data, size, count, static_cast<std::FILE*>(user));
}

struct FileClose {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileClose>;

// `part` opened empty for writing and held with an flock; FtpError when
// another process holds it or it cannot be made.
std::FILE* held_for_writing(const fs::path& part) {
    // O_NOFOLLOW refuses a symbolic link at the part path. There is no O_TRUNC: the file is
    // emptied only after the lock is held, so a file another download is writing is never cut
    // short.
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) throw FtpError(ftp_error::Local_File, "get: cannot write " + part.string());
    int locked;
    // Non-blocking, so a lock held elsewhere fails at once with EWOULDBLOCK instead of waiting; an
    // interrupted call is retried.
    while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {}
    const bool held_elsewhere = locked != 0 && errno == EWOULDBLOCK;
    // fdopen takes over the descriptor on success; otherwise the descriptor is closed here before
    // the throw.
    std::FILE* file = locked == 0 && ::ftruncate(fd, 0) == 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!file) {
        ::close(fd);
        throw FtpError(ftp_error::Local_File, held_elsewhere ? "get: " + part.string() + " is being written elsewhere"
                                                             : "get: cannot write " + part.string());
    }
    return file;
}

}  // namespace

std::vector<FtpEntry> FtpClient::listing() {
    CURL* easy = session().easy.get();
    const std::string url = url_of(folder_, true);
    std::string text;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(easy, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(easy, CURLOPT_TRANSFERTEXT, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, to_string);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &text);
    // MLSD is tried first for its machine-readable facts. The custom command is cleared right
    // after, so later calls on the handle do not send it.
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "MLSD");
    bound_call("list");
    session_->error[0] = '\0';
    const CURLcode code = curl_easy_perform(easy);
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, nullptr);
    if (code == CURLE_OK) return parse_mlsd(text);
    // A server without MLSD answers 500 or 502; anything else is a failure.
    long reply = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &reply);
    if (reply != 500 && reply != 502) {
        long os_errno = 0;
        curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &os_errno);
        const long number = ftp_error_number(code, static_cast<int>(os_errno));
        const std::string detail = session_->error[0] ? session_->error : curl_easy_strerror(code);
        if (number != ftp_error::Remote_Refused) abort();
        throw FtpError(number, "list: " + detail);
    }
    // Whatever MLSD delivered before failing is dropped. perform then runs the same folder URL
    // without a custom command, so libcurl sends LIST.
    text.clear();
    perform("list");
    return parse_list(text);
}

void FtpClient::get(const std::string& remote_path, const std::filesystem::path& local_path) {
    CURL* easy = session().easy.get();
    // Into a file beside the target, which replaces it only when complete.
    // It is held (an flock on it, as platform/lock's HeldFile) until it has
    // its name, so that a start elsewhere removing what a crashed download
    // left leaves it alone; one held by another download is not written.
    fs::path part = local_path;
    part += ".part";
    File file(held_for_writing(part));
    FileSink sink{file.get()};
    curl_easy_setopt(easy, CURLOPT_URL, url_of(remote_path, false).c_str());
    curl_easy_setopt(easy, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(easy, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(easy, CURLOPT_TRANSFERTEXT, mode_ == 0 ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, to_file);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    // The size the server announced (SIZE, or the reply that opens the
    // transfer), for a file that did not fit.
    const auto announced = [easy] {
        curl_off_t bytes = -1;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &bytes);
        return static_cast<std::uint64_t>(std::max<curl_off_t>(bytes, 0));
    };
    const auto discard = [&] {
        file.reset();
        std::error_code ignored;
        fs::remove(part, ignored);
    };
    try {
        // On failure the part file is removed. A local write failure whose errno says the disk or
        // quota is full becomes FtpNoRoom, carrying the announced size.
        perform("get");
    } catch (const FtpError& e) {
        discard();
        if (e.number() == ftp_error::Local_File && no_room(sink.error))
            throw FtpNoRoom(std::string(e.what()) + " (" + std::strerror(sink.error) + ")", announced());
        throw;
    } catch (...) {
        discard();
        throw;
    }
    // Renamed while still held; a close that fails then (a file system
    // that reports a lost write only there) takes the file away again.
    const bool flushed = std::fflush(file.get()) == 0;
    const int flush_error = flushed ? 0 : errno;
    std::error_code ec;
    // Renamed only after a successful flush, so the target never gets its name while data is still
    // buffered in the FILE.
    if (flushed) fs::rename(part, local_path, ec);
    const bool closed = std::fclose(file.release()) == 0;
    const int close_error = closed ? 0 : errno;
    if (!flushed || ec || !closed) {
        // After a successful rename the data already has its final name, so local_path is removed;
        // otherwise the part file is. For example, if the flush and rename succeed but the close
        // fails, local_path is removed.
        fs::remove(flushed && !ec ? local_path : part, ec);
        const std::string description = "get: cannot write " + local_path.string();
        if (no_room(flush_error) || no_room(close_error)) throw FtpNoRoom(description, announced());
        throw FtpError(ftp_error::Local_File, description);
    }
}

void FtpClient::put(const std::string& remote_path, const std::filesystem::path& local_path) {
    CURL* easy = session().easy.get();
    File file(std::fopen(local_path.c_str(), "rb"));
    if (!file) throw FtpError(ftp_error::Local_File, "put: cannot read " + local_path.string());
    curl_easy_setopt(easy, CURLOPT_URL, url_of(remote_path, false).c_str());
    curl_easy_setopt(easy, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(easy, CURLOPT_TRANSFERTEXT, mode_ == 0 ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_READFUNCTION, from_file);
    curl_easy_setopt(easy, CURLOPT_READDATA, file.get());
    try {
        perform("put");
    } catch (...) {
        // CURLOPT_UPLOAD is set back so that later calls on the handle download. perform may have
        // dropped the session, in which case there is no handle to reset.
        if (session_) curl_easy_setopt(easy, CURLOPT_UPLOAD, 0L);
        throw;
    }
    curl_easy_setopt(easy, CURLOPT_UPLOAD, 0L);
    // Binary only, because ASCII mode converts line endings and the stored size may then differ
    // from the bytes sent. ftello after the upload gives the count read from the file.
    if (mode_ != 0) check_stored_size(remote_path, static_cast<std::uint64_t>(::ftello(file.get())));
}

std::optional<std::uint64_t> FtpClient::size(const std::string& remote_path) {
    CURL* easy = session().easy.get();
    curl_easy_setopt(easy, CURLOPT_URL, url_of(remote_path, false).c_str());
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(easy, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(easy, CURLOPT_TRANSFERTEXT, mode_ == 0 ? 1L : 0L);
    // The size comes back as header lines; nothing is written anywhere.
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, discard);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, nullptr);
    perform("size");
    curl_off_t bytes = -1;
    curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &bytes);
    if (bytes < 0) return std::nullopt;
    return static_cast<std::uint64_t>(bytes);
}

// A server can take a data connection that ended early (a reset, a line
// that broke) for the end of the file and still answer that the upload is
// complete: a binary put counts only when the server holds every byte sent.
// A server that does not tell the size is taken at its word.
void FtpClient::check_stored_size(const std::string& remote_path, std::uint64_t sent) {
    // If 1048576 bytes were sent and 1040384 are stored, the session is dropped and the error
    // reads "put: the server holds 1040384 of the 1048576 bytes sent".
    const std::optional<std::uint64_t> stored = size(remote_path);
    if (!stored || *stored == sent) return;
    abort();
    throw FtpError(ftp_error::Connection_Aborted, "put: the server holds " + std::to_string(*stored) + " of the " +
                                                      std::to_string(sent) + " bytes sent");
}

}  // namespace platform::net
