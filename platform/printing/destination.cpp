/*
 * Looks up a CUPS queue by name together with its capabilities, hands both to one shared
 * Destination through KeptDestination, and frees both when the last holder lets go.
 */
#include "platform/printing/destination.h"

#include "platform/printing/print_request.h"

namespace platform::printing {

std::shared_ptr<const Destination> Destination::Query(const std::string& name) {
    if (name.empty()) return nullptr;
    return KeptDestination(name, [&]() -> std::shared_ptr<const Destination> {
        cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), nullptr);
        if (!dest) return nullptr;
        cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
        // No Destination owns the looked-up destination yet, so it is freed here before giving up.
        if (!info) {
            cupsFreeDests(1, dest);
            return nullptr;
        }
        return std::shared_ptr<const Destination>(new Destination(dest, info));
    });
}

Destination::~Destination() {
    cupsFreeDestInfo(info_);
    cupsFreeDests(1, dest_);
}

}  // namespace platform::printing
