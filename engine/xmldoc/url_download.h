#pragma once
// DownloadUrl: the content of a URL named in an XML interchange document,
// fetched into a work file (http, https, ftp and file URLs, through the
// network layer's downloads).

#include <cstdint>
#include <string>

namespace fv {

class CTempFileList;

// The most of a URL's content the reader takes into memory.
inline constexpr std::uintmax_t kMaxUrlDataBytes = 64 * 1024 * 1024;

enum class UrlFetch {
    kFetched,    // the whole content is in the file
    kNotOpened,  // no URL of a kind that can be fetched: nothing was tried
    kFailed,     // the fetch was tried and failed (logged)
};

// `local_path` empty: a new file of the list is made for the content (and
// named there). A failed fetch leaves no partial content behind. A "file:"
// URL must name a regular file of at most kMaxUrlDataBytes (a device or a
// pipe would be read without end).
UrlFetch DownloadUrl(const std::string& url, CTempFileList& temp_files, std::string& local_path);

}  // namespace fv
