/*
 * Builds a natural cubic spline through a list of points, parameterised by normalised chord
 * length, and evaluates it. Build stores the distinct points and their parameters, then
 * SolveNatural finds the coefficients for x and y separately. PointAt uses SegmentAt to pick the
 * segment holding t and evaluates both cubics there, so Build must run first.
 */
#include "engine/model/objects/spline_curve.h"

#include <algorithm>
#include <cmath>

#include "engine/base/engine_math.h"

namespace fv {
namespace {

// The coefficients c of a natural spline through (t(i), v(i)): c(0) = c(n-1)
// = 0 and, for the inner points, h(i-1) c(i-1) + 2 (t(i+1) - t(i-1)) c(i) +
// h(i) c(i+1) = s(i) - s(i-1), solved by forward elimination and back
// substitution of the tridiagonal system.
std::vector<double> SolveNatural(const std::vector<double>& t, const std::vector<double>& v) {
    const std::size_t n = t.size();
    std::vector<double> c(n, 0.0);
    // With only two points the coefficients stay zero, and the curve is the straight chord between
    // them.
    if (n < 3) return c;
    std::vector<double> diag(n, 0.0), rhs(n, 0.0);
    auto h = [&](std::size_t i) { return t[i + 1] - t[i]; };
    auto slope = [&](std::size_t i) { return (v[i + 1] - v[i]) / h(i); };
    for (std::size_t i = 1; i + 1 < n; ++i) {
        diag[i] = 2.0 * (t[i + 1] - t[i - 1]);
        rhs[i] = slope(i) - slope(i - 1);
    }
    // Elimination uses h(i-1) as both the sub-diagonal and the super-diagonal entry, because the
    // system is symmetric.
    for (std::size_t i = 2; i + 1 < n; ++i) {
        const double factor = h(i - 1) / diag[i - 1];
        diag[i] -= factor * h(i - 1);
        rhs[i] -= factor * rhs[i - 1];
    }
    for (std::size_t i = n - 2; i >= 1; --i) {
        c[i] = (rhs[i] - h(i) * c[i + 1]) / diag[i];
        if (i == 1) break;
    }
    return c;
}

}  // namespace

void CSplineCurve::Build(const Point* points, std::int32_t count) {
    Free();
    for (std::int32_t i = 0; i < count; ++i) {
        const Point& p = points[i];
        // A repeated point is skipped because a zero chord would make h zero, and SolveNatural
        // divides by h.
        if (!x_.empty() && x_.back() == p.x && y_.back() == p.y) continue;
        const double step = x_.empty() ? 0.0 : std::hypot(p.x - x_.back(), p.y - y_.back());
        t_.push_back(t_.empty() ? 0.0 : t_.back() + step);
        x_.push_back(p.x);
        y_.push_back(p.y);
    }
    if (t_.empty()) return;
    // For example, (0,0), (3,4), (6,8) give chords of 5 and 5, so t becomes 0, 0.5, 1.
    if (const double total = t_.back(); total > 0)
        for (double& t : t_) t /= total;
    if (t_.size() >= 2) {
        cx_ = SolveNatural(t_, x_);
        cy_ = SolveNatural(t_, y_);
    }
}

std::int32_t CSplineCurve::SegmentAt(double t) const {
    if (t_.size() < 2) return 0;
    const auto first = std::lower_bound(t_.begin(), t_.end(), t);
    std::int32_t k = static_cast<std::int32_t>(first - t_.begin());
    // A t equal to a knot's parameter belongs to the segment that ends there: with t_ of 0, 0.5, 1
    // and t = 0.5, lower_bound gives 1 and k becomes 0.
    if (k > 0) --k;
    return std::min(k, GetPointCount() - 2);
}

Point CSplineCurve::PointAt(double t) const {
    if (t_.empty()) return {};
    if (t_.size() < 2) return {TruncateToLong(x_[0]), TruncateToLong(y_[0])};
    const std::size_t k = static_cast<std::size_t>(SegmentAt(t));
    double h = t_[k + 1] - t_[k];
    if (h == 0) h = 1;
    const double b = t - t_[k];
    auto eval = [&](const std::vector<double>& v, const std::vector<double>& c) {
        return v[k] +
               b * ((v[k + 1] - v[k]) / h - h * (2 * c[k] + c[k + 1]) + b * (b * (c[k + 1] - c[k]) / h + 3 * c[k]));
    };
    return {TruncateToLong(eval(x_, cx_)), TruncateToLong(eval(y_, cy_))};
}

void CSplineCurve::Free() {
    t_.clear();
    x_.clear();
    y_.clear();
    cx_.clear();
    cy_.clear();
}

}  // namespace fv
