/*
 * Runs the frame's full-update notification on the frame's own thread, directly or through a
 * blocking queued call.
 */
#include "controls/view/view_doc.h"

#include <QMetaObject>
#include <QThread>

#include "controls/view/view_frame.h"
#include "controls/view/view_ids.h"

namespace fv {

void CFvViewDoc::NotifyViewsChanged() {
    CFvViewFrame* frame = frame_;
    if (frame == nullptr) return;
    // A blocking queued call from the frame's own thread would deadlock, so that case calls
    // directly.
    if (QThread::currentThread() == frame->thread()) {
        frame->SendNotify(kNotifyFullUpdate, kMainBarId);
        return;
    }
    QMetaObject::invokeMethod(
        frame, [frame] { frame->SendNotify(kNotifyFullUpdate, kMainBarId); }, Qt::BlockingQueuedConnection);
}

}  // namespace fv
