#pragma once
// DownloadUrl: the content of a URL named in an XML interchange document,
// fetched into a work file (http, https, ftp and file URLs, through the
// network layer's downloads).

#include <string>

namespace fv {

class CTempFileList;

enum class UrlFetch {
    kFetched,    // the whole content is in the file
    kNotOpened,  // no URL of a kind that can be fetched: nothing was tried
    kFailed,     // the fetch was tried and failed (logged)
};

// `local_path` empty: a new file of the list is made for the content (and
// named there). A failed fetch leaves no partial content behind.
UrlFetch DownloadUrl(const std::string& url, CTempFileList& temp_files, std::string& local_path);

}  // namespace fv
