#include "engine/xmldoc/url_download.h"

namespace fv {

// Until the network layer's downloads are here no URL is fetched.
UrlFetch DownloadUrl(const std::string&, CTempFileList&, std::string&) { return UrlFetch::kNotOpened; }

}  // namespace fv
