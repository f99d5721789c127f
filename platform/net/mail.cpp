/*
 * Builds a plain-text UTF-8 message and sends it to one recipient over SMTP with libcurl.
 * mail_text checks both addresses, writes the headers, encoding the subject and display names when
 * needed, and appends the body in base64 lines. send_mail first checks the account settings, then
 * passes mail_text the program clock's date and a new Message-ID, and streams the result to curl
 * through read_text. Failures are thrown as MailError: Login_Failure for missing settings, a login
 * over an unencrypted connection or a refused login, and Failure otherwise.
 */
#include "platform/net/mail.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>
#include <random>
#include <string_view>

#include "platform/clock/clock.h"

namespace platform::net {
namespace {

void global_init() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Base64 with padding: each group of up to three bytes becomes a 24-bit number giving n+1 digits,
// the rest '='. For "Ma", n is 2 and group is 0x4D6100; k 0 to 2 give "TWE" and k 3 gives '=', so
// "TWE=".
std::string base64(std::string_view bytes) {
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k)
            group = group << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        for (std::size_t k = 0; k < 4; ++k) out += k <= n ? digits[(group >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

// Only bytes 0x20 to 0x7E pass, so CR, LF, tab and every UTF-8 multibyte byte fail.
bool printable_ascii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
}

// The length of the UTF-8 sequence a byte begins (1 for a stray byte, so
// that splitting never stalls).
std::size_t sequence_length(unsigned char lead) {
    // Leads F0 to F7 start four bytes, E0 to EF three, C0 to DF two; F8 and above, like
    // continuation and ASCII bytes, count as one.
    if (lead >= 0xf0 && lead < 0xf8) return 4;
    if (lead >= 0xe0) return lead < 0xf0 ? 3 : 1;
    if (lead >= 0xc0) return 2;
    return 1;
}

// Encoded words of at most 42 bytes (56 base64 characters, 68 with the
// frame), each cut between characters, one per line of the folded header,
// so that even the first line with its header name stays within 78.
std::string encoded_words(std::string_view text) {
    constexpr std::size_t word_bytes = 42;
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        // A word takes whole characters while it stays within 42 bytes but always at least one, so
        // a long sequence still advances. With three-byte characters each word holds 14: the 15th
        // would make 45 bytes. min clips a sequence cut short by the end of the text.
        while (end < text.size()) {
            const std::size_t next =
                std::min(text.size(), end + sequence_length(static_cast<unsigned char>(text[end])));
            if (next - start > word_bytes && end > start) break;
            end = next;
        }
        // Words after the first go on continuation lines: CRLF followed by a space folds the
        // header.
        if (!out.empty()) out += "\r\n ";
        out += "=?UTF-8?B?" + base64(text.substr(start, end - start)) + "?=";
        start = end;
    }
    return out;
}

// A subject: as it is when it is printable ASCII, else encoded words. Line
// breaks inside it can never start a header of their own.
std::string header_text(std::string_view text) {
    if (printable_ascii(text)) return std::string(text);
    return encoded_words(text);
}

// A display name: a quoted string when that can hold it, else encoded words.
std::string display_name(std::string_view name) {
    // A quote or backslash would need escaping inside the quoted string, so names holding either
    // are encoded instead.
    if (printable_ascii(name) && name.find_first_of("\"\\") == std::string_view::npos)
        return "\"" + std::string(name) + "\"";
    return encoded_words(name);
}

void check_address(const std::string& address, const char* which) {
    // The address goes between angle brackets in the headers and the SMTP commands; an empty
    // address, or one with line breaks, spaces, tabs, brackets or non-ASCII bytes, would break
    // that framing and is rejected.
    if (address.empty() || address.find_first_of("\r\n <>\t") != std::string::npos || !printable_ascii(address))
        throw MailError(mail_error::Failure, std::string(which) + "のアドレスが正しくありません: " + address);
}

std::string mailbox(const std::string& name, const std::string& address) {
    if (name.empty()) return "<" + address + ">";
    const std::string shown = display_name(name);
    // After encoded words the address goes on a line of its own.
    return shown + (shown[0] == '"' ? " <" : "\r\n <") + address + ">";
}

std::string wrapped_base64(std::string_view bytes) {
    const std::string encoded = base64(bytes);
    std::string out;
    // Lines of 76 characters, each ended by CRLF, the last possibly shorter; an empty body gives
    // no lines.
    for (std::size_t i = 0; i < encoded.size(); i += 76) out += encoded.substr(i, 76) + "\r\n";
    return out;
}

// "Fri, 15 Jan 2010 10:00:00 +0900" for the program clock's now.
std::string rfc5322_now() {
    const clock::DateTime t = clock::now();
    std::tm local{};
    local.tm_year = t.year - 1900, local.tm_mon = t.month - 1, local.tm_mday = t.day;
    local.tm_hour = t.hour, local.tm_min = t.minute, local.tm_sec = t.second, local.tm_isdst = -1;
    // mktime reads the fields as local time, tm_isdst -1 letting it decide daylight saving; only
    // tm_wday and tm_gmtoff are read back, while the printed date and time come from the clock's
    // own fields.
    std::mktime(&local);  // fills in the weekday and the zone's offset
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // tm_gmtoff is seconds east of UTC: 32400 gives 540 minutes, printed +0900; -18000 gives -300,
    // printed -0500.
    const long offset_minutes = local.tm_gmtoff / 60;
    const long magnitude = offset_minutes < 0 ? -offset_minutes : offset_minutes;
    char text[64];
    // The modulo keeps both indexes inside their name tables.
    std::snprintf(text, sizeof text, "%s, %d %s %04d %02d:%02d:%02d %c%02ld%02ld", days[local.tm_wday % 7], t.day,
                  months[(t.month - 1) % 12], t.year, t.hour, t.minute, t.second, offset_minutes < 0 ? '-' : '+',
                  magnitude / 60, magnitude % 60);
    return text;
}

// The clock's second plus two random_device values in hex tell IDs apart; the domain is what
// follows the sender's last '@', or localhost when there is none.
std::string new_message_id(const std::string& from_address) {
    const clock::DateTime t = clock::now();
    std::random_device random;
    char text[96];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d.%08x%08x", t.year, t.month, t.day, t.hour, t.minute,
                  t.second, random(), random());
    const std::size_t at = from_address.rfind('@');
    const std::string domain = at == std::string::npos ? "localhost" : from_address.substr(at + 1);
    return "<" + std::string(text) + "@" + domain + ">";
}

// Used only when the account gives no positive port: 25 for plain SMTP, 587 for submission with
// STARTTLS, 465 for implicit TLS.
long usual_port(MailSecurity security) {
    switch (security) {
    case MailSecurity::None: return 25;
    case MailSecurity::StartTls: return 587;
    case MailSecurity::Tls: return 465;
    }
    return 25;
}

struct Reader {
    const std::string& text;
    std::size_t at = 0;
};

// curl calls this for more upload data; each call copies what fits and advances at, and returning
// 0 once at reaches the end tells curl the message is complete.
std::size_t read_text(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto* reader = static_cast<Reader*>(user);
    const std::size_t n = std::min(size * count, reader->text.size() - reader->at);
    std::copy_n(reader->text.data() + reader->at, n, buffer);
    reader->at += n;
    return n;
}

struct EasyFree {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

std::string mail_text(const MailAccount& account, const MailMessage& message, const std::string& date,
                      const std::string& message_id) {
    check_address(account.from_address, "差出人");
    check_address(message.to_address, "宛先");
    std::string text;
    text += "Date: " + date + "\r\n";
    text += "From: " + mailbox(account.from_name, account.from_address) + "\r\n";
    text += "To: " + mailbox(message.to_name, message.to_address) + "\r\n";
    text += "Subject: " + header_text(message.subject) + "\r\n";
    text += "Message-ID: " + message_id + "\r\n";
    text += "MIME-Version: 1.0\r\n";
    text += "Content-Type: text/plain; charset=UTF-8\r\n";
    text += "Content-Transfer-Encoding: base64\r\n";
    text += "\r\n";
    text += wrapped_base64(message.body);
    return text;
}

void send_mail(const MailAccount& account, const MailMessage& message) {
    if (account.server.empty() || account.from_address.empty())
        throw MailError(mail_error::Login_Failure, "メールの送信設定がありません（送信サーバと差出人）");
    // A user name without encryption is refused before connecting, so the user name and password
    // only go out over TLS.
    if (!account.user.empty() && account.security == MailSecurity::None)
        throw MailError(mail_error::Login_Failure, "暗号化されていない接続ではメールサーバにログインしません");
    // A slash, '@', space or line break would change the URL built below, so such a server name is
    // refused.
    if (account.server.find_first_of("/@ \r\n") != std::string::npos)
        throw MailError(mail_error::Failure, "メールサーバ名が正しくありません: " + account.server);
    const std::string text = mail_text(account, message, rfc5322_now(), new_message_id(account.from_address));

    global_init();
    std::unique_ptr<CURL, EasyFree> owner(curl_easy_init());
    if (!owner) throw std::bad_alloc();
    CURL* easy = owner.get();
    // A port of zero or less takes the usual one: StartTls with port 0 gives 587.
    const long port = account.port > 0 ? account.port : usual_port(account.security);
    // A colon marks an IPv6 literal, which a URL needs in brackets: "::1" on port 25 becomes
    // "[::1]:25".
    const bool ipv6 = account.server.find(':') != std::string::npos;
    const std::string where = (ipv6 ? "[" + account.server + "]" : account.server) + ":" + std::to_string(port);
    const std::string url = (account.security == MailSecurity::Tls ? "smtps://" : "smtp://") + where;
    const std::string from = "<" + account.from_address + ">";
    std::unique_ptr<curl_slist, ListFree> recipients(
        curl_slist_append(nullptr, ("<" + message.to_address + ">").c_str()));
    if (!recipients) throw std::bad_alloc();
    Reader reader{text};
    char error[CURL_ERROR_SIZE] = {};
    // The time-out rounded up to whole seconds, at least 1, for the options that take seconds:
    // 1500 ms gives 2, 0 gives 1.
    const long seconds = std::max<long>(1, static_cast<long>((account.timeout.count() + 999) / 1000));

    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // An empty proxy makes curl ignore any proxy set in the environment.
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    // STARTTLS must succeed when asked for: never fall back to plain text.
    curl_easy_setopt(easy, CURLOPT_USE_SSL,
                     static_cast<long>(account.security == MailSecurity::None ? CURLUSESSL_NONE : CURLUSESSL_ALL));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!account.ca_file.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, account.ca_file.c_str());
    if (!account.user.empty()) {
        curl_easy_setopt(easy, CURLOPT_USERNAME, account.user.c_str());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, account.password.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(easy, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(text.size()));
    curl_easy_setopt(easy, CURLOPT_READFUNCTION, read_text);
    curl_easy_setopt(easy, CURLOPT_READDATA, &reader);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(account.timeout.count()));
    curl_easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, seconds);
    // A transfer moving less than one byte a second for that many seconds is aborted, so a stalled
    // server cannot hold the call without end.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, seconds);

    const CURLcode code = curl_easy_perform(easy);
    if (code == CURLE_OK) return;
    // Only CURLE_LOGIN_DENIED counts as a refused login; any server reply code of 400 or more is
    // added to the description, and curl's own message or strerror is passed as the detail.
    const bool login = code == CURLE_LOGIN_DENIED;
    std::string description = "メールサーバ " + where + (login ? " にログインできません" : " に送信できません");
    long reply = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &reply);
    if (reply >= 400) description += "（応答 " + std::to_string(reply) + "）";
    throw MailError(login ? mail_error::Login_Failure : mail_error::Failure, description + "。",
                    error[0] ? error : curl_easy_strerror(code));
}

}  // namespace platform::net
