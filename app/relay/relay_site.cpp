/*
 * Returns the site a test has set, copied out under a mutex, or else one built fresh from the
 * installation's setting on each call. Clearing drops the test's site.
 */
#include "app/relay/relay_site.h"

#include <mutex>
#include <optional>

namespace orvane {
namespace {

// The upload may run beside the window's thread.
std::mutex replaced_guard;
std::optional<Relay_Site> replaced;

}  // namespace

Relay_Site Relay_Site_In_Use() {
    {
        const std::lock_guard<std::mutex> hold(replaced_guard);
        if (replaced) return *replaced;
    }
    const Relay_Site_Setting setting = Relay_Site_Setting_Read();
    Relay_Site site;
    site.host = setting.host;
    // Fields the setting does not give, such as address and the time-outs, keep Relay_Site's
    // defaults.
    site.port = setting.port;
    site.ca_file = setting.ca_file;
    return site;
}

void Set_Relay_Site(Relay_Site site) {
    const std::lock_guard<std::mutex> hold(replaced_guard);
    replaced = std::move(site);
}

void Clear_Relay_Site() {
    const std::lock_guard<std::mutex> hold(replaced_guard);
    replaced.reset();
}

}  // namespace orvane
