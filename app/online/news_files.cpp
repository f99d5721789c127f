/*
 * Names the two downloaded files in the temp folder, fetches them from the update server under one
 * time limit, and converts a downloaded file into box text. fetch_news_files deletes both files
 * before trying, so a failed fetch leaves them absent. read_news_file then yields nothing for an
 * absent file. A present file is decoded from CP932 and split into items joined by CR LF.
 */
#include "app/online/news_files.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "app/online/update_server.h"
#include "platform/log/log.h"
#include "platform/net/ftp.h"
#include "platform/text/cp932.h"

namespace orvane {
namespace {

// Major 2, minor 1, revision 5 gives "2_1_5.txt".
std::string version_name(int major, int minor, int revision) {
    return std::to_string(major) + "_" + std::to_string(minor) + "_" + std::to_string(revision) + ".txt";
}

// A CR is inserted only before an LF that lacks one: "a\nb\r\nc" becomes "a\r\nb\r\nc".
std::string with_crlf(const std::string& item) {
    std::string out;
    for (std::size_t i = 0; i < item.size(); ++i) {
        if (item[i] == '\n' && (i == 0 || item[i - 1] != '\r')) out += '\r';
        out += item[i];
    }
    return out;
}

// Only spaces and tabs are trimmed; an item of blanks alone becomes empty.
std::string trimmed(const std::string& s) {
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

NewsFiles news_files(const std::filesystem::path& temp_folder, int major, int minor, int revision) {
    return {temp_folder / version_name(major, minor, revision), temp_folder / "News.txt"};
}

void fetch_news_files(const NewsFiles& files, int major, int minor, int revision, std::chrono::milliseconds limit) {
    std::error_code ignored;
    // Deleting before anything can fail keeps a box from showing an earlier download when this
    // fetch fails.
    std::filesystem::remove(files.notes, ignored);
    std::filesystem::remove(files.news, ignored);
    if (!Update_Server_Configured()) {
        platform::log::write("F_System", "news: no update server is set up");
        return;
    }
    const UpdateServer server = update_server();
    platform::net::FtpClient ftp;
    // The per-operation timeout and an absolute deadline are both set from the same `limit`.
    ftp.set_timeout(limit);
    ftp.set_deadline(std::chrono::steady_clock::now() + limit);
    ftp.set_mode(1);
    try {
        ftp.connect(server.host, server.update_user, server.password, "", server.port);
    } catch (const platform::net::FtpError& e) {
        platform::log::write("F_System", "news: " + std::string(e.what()));
        return;
    }
    // Each file on its own: missing notes do not keep the news away.
    const std::pair<std::string, std::filesystem::path> transfers[] = {
        {version_notes_path(major, minor, revision), files.notes}, {News_Path, files.news}};
    for (const auto& [remote, local] : transfers) {
        try {
            // Once the connection has left Ready, the remaining file is not tried. A get that
            // fails but leaves the connection Ready still lets the news be fetched after missing
            // notes.
            if (ftp.state() != platform::net::FtpClient::State::Ready) break;
            ftp.get(remote, local);
        } catch (const platform::net::FtpError& e) {
            platform::log::write("F_System", "news: " + std::string(e.what()));
        }
    }
    ftp.quit();
}

// Example: the text `"a,b",c` followed by LF and `d` gives the items "a,b", "c" and "d", so the
// result is "a,b\r\nc\r\nd". Quoted items keep their commas and blanks, while bare items are
// trimmed.
std::string read_delimited_text(const std::string& bytes) {
    const std::string text = platform::text::from_cp932(bytes);
    std::vector<std::string> items;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
        std::string item;
        if (i < n && text[i] == '"') {
            const std::size_t close = text.find('"', i + 1);
            // An unclosed quote takes the rest of the text as the item.
            item = text.substr(i + 1, (close == std::string::npos ? n : close) - i - 1);
            i = close == std::string::npos ? n : close + 1;
            // Whatever follows the closing quote up to the item's end is dropped.
            while (i < n && text[i] != ',' && text[i] != '\n' && text[i] != '\r') ++i;
        } else {
            const std::size_t end = text.find_first_of(",\r\n", i);
            item = trimmed(text.substr(i, (end == std::string::npos ? n : end) - i));
            i = end == std::string::npos ? n : end;
        }
        items.push_back(with_crlf(item));
        if (i < n && text[i] == ',') {
            ++i;
            // A trailing comma adds one empty item: "a," gives "a" and "", so the result is
            // "a\r\n".
            if (i == n) items.emplace_back();
        } else if (i < n) {
            // CR LF is taken as one break, and a lone CR or LF also ends an item. A blank line
            // therefore yields an empty item and stays a blank line.
            if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
            ++i;
        }
    }
    std::string joined;
    for (std::size_t k = 0; k < items.size(); ++k) joined += (k ? "\r\n" : "") + items[k];
    return joined;
}

std::optional<std::string> read_news_file(const std::filesystem::path& file) {
    std::error_code ec;
    // When existence cannot be determined, the result is also nothing.
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    // A file that exists but cannot be opened raises instead of counting as absent.
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return read_delimited_text(std::string(std::istreambuf_iterator<char>(in), {}));
}

}  // namespace orvane
