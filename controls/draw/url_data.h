#pragma once
// URL data of a page: the files behind the URLs that a form's objects
// carry, downloaded before the page is output.

#include <string>

namespace fv {

class CTempFileList;

// Downloads the URL's whole content into `local_path`, or, when that is
// empty, into a new temporary file of `temp_files` whose path it receives.
// False for an empty URL and for any download that failed (logged): an
// error page, a refused or cut-off transfer is no content.
bool DownloadUrlToFile(CTempFileList& temp_files, std::string& local_path, const std::string& url);

}  // namespace fv
