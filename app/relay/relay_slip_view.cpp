/*
 * Holds one opener in a function-local static. Installing again replaces it, and an open before
 * any install does nothing.
 */
#include "app/relay/relay_slip_view.h"

namespace orvane {
namespace {

std::function<void(std::int64_t)>& opener() {
    static std::function<void(std::int64_t)> installed;
    return installed;
}

}  // namespace

void Set_Relay_Slip_View(std::function<void(std::int64_t)> open) { opener() = std::move(open); }

void Relay_Slip_View_Open(std::int64_t dno) {
    if (dno != 0 && opener()) opener()(dno);
}

}  // namespace orvane
