/*
 * Keeps at most one context in CWorkDC: CreatePrinterDC and Attach both call Release first, then
 * CreatePrinterDC opens and owns a named printer's information context while Attach only points at
 * the caller's.
 */
#include "engine/docprint/work_dc.h"

#include "platform/gdi/device_context.h"
#include "platform/log/log.h"
#include "platform/printing/print_job.h"
#include "platform/printing/printers.h"

namespace fv {

CWorkDC::CWorkDC() = default;

CWorkDC::~CWorkDC() { Release(); }

int CWorkDC::CreatePrinterDC(const std::string& /*driver*/, const std::string& device) {
    Release();
    const auto printer = platform::printing::GetPrinterInfo(device);
    auto context = std::make_unique<platform::printing::InfoContext>();
    // On failure nothing is kept: the context made here is destroyed with this scope and dc_ stays
    // null.
    if (!printer || !context->Open(printer->name, printer->dev_mode)) {
        platform::log::write("docprint", "no information context for the printer \"" + device + "\"");
        return 0;
    }
    owned_ = std::move(context);
    dc_ = &owned_->DC();
    scale_.AttachDC(*dc_, 100);
    return 1;
}

void CWorkDC::Attach(platform::gdi::DeviceContext& dc) {
    Release();
    dc_ = &dc;
}

void CWorkDC::Release() {
    dc_ = nullptr;
    owned_.reset();
}

}  // namespace fv
