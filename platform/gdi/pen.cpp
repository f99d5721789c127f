#include "platform/gdi/pen.h"

namespace platform::gdi {
namespace {

// Multiples of the pen width, drawn and skipped in turn.
constexpr double kDash[] = {2, 2};
constexpr double kDot[] = {0.01, 2};
constexpr double kDashDot[] = {2, 2, 0.01, 2};
constexpr double kDashDotDot[] = {2, 2, 0.01, 2, 0.01, 2};

}  // namespace

std::span<const double> DashPatternOf(std::uint32_t style) {
    switch (style & PS_STYLE_MASK) {
    case PS_DASH: return kDash;
    case PS_DOT: return kDot;
    case PS_DASHDOT: return kDashDot;
    case PS_DASHDOTDOT: return kDashDotDot;
    default: return {};
    }
}

}  // namespace platform::gdi
