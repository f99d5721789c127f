// The device context pages are drawn on: a printer job's, or one a host
// lends the control by its handle (SetOutputDC). The host keeps its
// context; the control only looks it up by the handle when it draws, so a
// context the host has since destroyed is a missing one.
#include "controls/draw/fv_draw_ctrl.h"
#include "engine/automation/object_error.h"
#include "platform/gdi/dc_handles.h"

namespace fv {
namespace {

constexpr std::uint32_t kMsgBadHdc = 20005;

}  // namespace

platform::gdi::DeviceContext* CFvDrawCtrl::OutputDC() {
    if (job_) return &job_->DC();
    return host_dc_ != 0 ? platform::gdi::DCFromHandle(host_dc_) : nullptr;
}

void CFvDrawCtrl::DetachDC() { host_dc_ = 0; }

std::int32_t CFvDrawCtrl::GetHDC() {
    if (job_dc_handle_) return job_dc_handle_->Handle();
    return OutputDC() != nullptr ? host_dc_ : 0;
}

std::int32_t CFvDrawCtrl::SetOutputDC(std::int32_t hdc) {
    if (document_open_) return folErrAlreadyOpenDocument;
    if (printer_job_open_) return folErrAlreadyOpenPrinter;
    if (hdc == 0) RaiseObjectError(kErrBadCall, kMsgBadHdc);
    DetachDC();
    output_ = folOutputNone;
    if (platform::gdi::DCFromHandle(hdc) == nullptr) RaiseObjectError(kErrBadCall, kMsgBadHdc);
    host_dc_ = hdc;
    SetUpDevice();
    output_ = folOutputDC;
    return folNoError;
}

}  // namespace fv
