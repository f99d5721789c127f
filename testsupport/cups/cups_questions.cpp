/*
 * Puts functions with libcups's names in place of the library's own for the process; each bumps an
 * atomic counter and then calls the real function, looked up once through dlsym and kept in a
 * function-local static. ippNewRequest counts only the printer-inquiry operations, so the requests
 * that libcups builds inside the destination calls are counted as well. cups_questions() loads the
 * counters and reset_cups_questions() zeroes them; atomics let calls on several threads count
 * without a data race.
 */
#include "testsupport/cups/cups_questions.h"

#include <cups/cups.h>
#include <dlfcn.h>

#include <atomic>

namespace {

std::atomic<int> named_dest, dest_list, dest_info, default_name, ipp_requests;

// libcups's own function of that name, the next in the search order.
template <typename F>
F real(const char* name) {
    // RTLD_NEXT skips this object and returns the next definition in the search order, so a
    // wrapper reaches libcups rather than calling itself.
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool asks_about_printers(ipp_op_t op) {
    return op == IPP_OP_GET_PRINTER_ATTRIBUTES || op == IPP_OP_CUPS_GET_DEFAULT || op == IPP_OP_CUPS_GET_PRINTERS ||
           op == IPP_OP_CUPS_GET_CLASSES;
}

}  // namespace

extern "C" {

cups_dest_t* cupsGetNamedDest(http_t* http, const char* name, const char* instance) {
    ++named_dest;
    static const auto next = real<cups_dest_t* (*)(http_t*, const char*, const char*)>("cupsGetNamedDest");
    return next(http, name, instance);
}

int cupsGetDests(cups_dest_t** dests) {
    ++dest_list;
    static const auto next = real<int (*)(cups_dest_t**)>("cupsGetDests");
    return next(dests);
}

int cupsGetDests2(http_t* http, cups_dest_t** dests) {
    ++dest_list;
    static const auto next = real<int (*)(http_t*, cups_dest_t**)>("cupsGetDests2");
    return next(http, dests);
}

cups_dinfo_t* cupsCopyDestInfo(http_t* http, cups_dest_t* dest) {
    ++dest_info;
    static const auto next = real<cups_dinfo_t* (*)(http_t*, cups_dest_t*)>("cupsCopyDestInfo");
    return next(http, dest);
}

const char* cupsGetDefault() {
    ++default_name;
    static const auto next = real<const char* (*)()>("cupsGetDefault");
    return next();
}

const char* cupsGetDefault2(http_t* http) {
    ++default_name;
    static const auto next = real<const char* (*)(http_t*)>("cupsGetDefault2");
    return next(http);
}

ipp_t* ippNewRequest(ipp_op_t op) {
    if (asks_about_printers(op)) ++ipp_requests;
    static const auto next = real<ipp_t* (*)(ipp_op_t)>("ippNewRequest");
    return next(op);
}

}  // extern "C"

namespace testsupport {

CupsQuestions cups_questions() {
    return {named_dest.load(), dest_list.load(), dest_info.load(), default_name.load(), ipp_requests.load()};
}

void reset_cups_questions() { named_dest = dest_list = dest_info = default_name = ipp_requests = 0; }

}  // namespace testsupport
