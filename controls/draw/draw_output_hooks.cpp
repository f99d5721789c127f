// The steps of page output that belong to the option jobs: the URL data of
// a page's objects and the pages handed to an output plug-in. Until the
// plug-in host is built, no page goes to a plug-in and no URL data is
// fetched.
#include "controls/draw/fv_draw_ctrl.h"

namespace fv {

void CFvDrawCtrl::DownloadPageUrlData(CXForm&, CTempFileList&) {}

std::int32_t CFvDrawCtrl::WritePluginPage(CXForm&, bool) { return folErrNotSupported; }

std::int32_t CFvDrawCtrl::OverlappedPluginPage(CXForm&, bool) { return folErrNotSupported; }

}  // namespace fv
