/*
 * Gives each thread its own encoder context, built on first use with non-throwing new; if that
 * allocation fails the call answers null and the next call tries again.
 */
#include "engine/barcode/pdf417/pdf417_context.h"

#include <new>

#include "engine/barcode/pdf417/pdf417_macro.h"

namespace fv {

PdfThreadContext::PdfThreadContext() = default;
PdfThreadContext::~PdfThreadContext() = default;

PdfThreadContext* CurrentPdfThreadContext() {
    thread_local std::unique_ptr<PdfThreadContext> context;
    if (!context) context.reset(new (std::nothrow) PdfThreadContext);
    return context.get();
}

}  // namespace fv
