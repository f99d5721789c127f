#include "controls/view/document_downloader.h"

#include <algorithm>
#include <cctype>

namespace fv {
namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

bool IsDownloadUrl(const std::string& text) {
    const std::size_t colon = text.find("://");
    if (colon == std::string::npos) return false;
    const std::string scheme = Lower(text.substr(0, colon));
    if (scheme != "ftp" && scheme != "http" && scheme != "https") return false;
    const std::string rest = text.substr(colon + 3);
    std::string authority = rest.substr(0, rest.find_first_of("/?#"));
    if (const std::size_t at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
    std::string host = authority;
    if (!host.empty() && host.front() == '[') {
        const std::size_t close = host.find(']');
        if (close == std::string::npos) return false;
        const std::string port = host.substr(close + 1);
        if (!port.empty() && (port.front() != ':' || !std::all_of(port.begin() + 1, port.end(), ::isdigit)))
            return false;
        return close > 1;
    }
    if (const std::size_t port = host.find(':'); port != std::string::npos) {
        const std::string digits = host.substr(port + 1);
        if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); })) return false;
        host = host.substr(0, port);
    }
    return !host.empty() && host.find_first_of(" \t\\") == std::string::npos;
}

}  // namespace fv
