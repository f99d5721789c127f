#include "app/relay/relay_site.h"

namespace orvane {
namespace {

Relay_Site& site() {
    static Relay_Site in_use;
    return in_use;
}

}  // namespace

const Relay_Site& Relay_Site_In_Use() { return site(); }

void Set_Relay_Site(Relay_Site replacement) { site() = std::move(replacement); }

}  // namespace orvane
