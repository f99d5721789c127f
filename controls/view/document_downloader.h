#pragma once
// Documents named by a URL: whether a name is one to download.

#include <string>

namespace fv {

// Whether the text reads as a URL (scheme, "//", optional user and
// password, host, optional port, path) of the schemes ftp, http or https.
bool IsDownloadUrl(const std::string& text);

}  // namespace fv
