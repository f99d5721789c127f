#include "engine/xmldoc/url_download.h"

#include <cctype>
#include <filesystem>

#include "engine/model/core/temp_file_list.h"
#include "platform/log/log.h"
#include "platform/net/download.h"

namespace fv {
namespace {

void Log(const std::string& text) { platform::log::write("XML document", text); }

// Only `text` is lowered, so each prefix passed here must already be lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// Returns -1 for anything that is not a hex digit, so the caller can keep a malformed escape as
// literal text.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The local path a "file:" URL names: after "file://" and its host (none
// or "localhost"), with %XX escapes read.
std::string FilePathOf(std::string_view url) {
    // Skips the five characters of "file:". The caller has already checked for that prefix.
    std::string_view rest = url.substr(5);
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        rest.remove_prefix(std::min(rest.find('/'), rest.size()));
    }
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        // An escape needs two characters after the '%'; a '%' too near the end, or one followed by
        // non-hex characters, is copied as it stands.
        if (rest[i] == '%' && i + 2 < rest.size()) {
            const int high = HexValue(rest[i + 1]), low = HexValue(rest[i + 2]);
            if (high >= 0 && low >= 0) {
                // Example: "%20" gives 2*16+0 = 32, a space, so "/tmp/a%20b" becomes "/tmp/a b".
                path += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        path += rest[i];
    }
    return path;
}

}  // namespace

UrlFetch DownloadUrl(const std::string& url, CTempFileList& temp_files, std::string& local_path) {
    const bool local = StartsWithNoCase(url, "file:");
    if (!local && !StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://") &&
        !StartsWithNoCase(url, "ftp://"))
        return UrlFetch::kNotOpened;
    if (local) {
        const std::string path = FilePathOf(url);
        std::error_code error;
        // The error_code overloads report failures through `error` instead of throwing. The
        // trailing `|| error` also catches a file_size failure after is_regular_file succeeded.
        if (!std::filesystem::is_regular_file(path, error) ||
            std::filesystem::file_size(path, error) > kMaxUrlDataBytes || error) {
            Log(url + ": no regular file of a size that can be used");
            return UrlFetch::kFailed;
        }
    }
    // A work file is created only when the caller gave no path; short-circuiting skips
    // CreateTempFile otherwise.
    if (local_path.empty() && !temp_files.CreateTempFile(local_path)) {
        Log(url + ": no work file for the download");
        return UrlFetch::kFailed;
    }
    platform::net::DownloadRequest request;
    request.url = url;
    try {
        platform::net::download_to_file(request, local_path);
        return UrlFetch::kFetched;
    } catch (const platform::net::DownloadError& e) {
        Log(url + ": " + e.what());
        return UrlFetch::kFailed;
    }
}

}  // namespace fv
