/*
 * Keeps one page's picture budget. SetPagePixels fixes the bound, and the allowance queries cap a
 * box's allowance by what the page or its replays have left. The Note calls add charges (negatives
 * count as 0), record paid paintings, and store refusals that RefusedBefore checks.
 */
#include "engine/render/page_pictures.h"

#include <algorithm>
#include <limits>

#include "platform/gdi/metafile_player.h"

namespace fv {

void CPagePictures::SetPagePixels(double page_pixels) {
    bound_ = kPageAllowanceTimes * platform::gdi::PictureAllowance(std::max(0.0, page_pixels));
}

namespace {

// With no bound the box allowance wins. Example: bound 100, spent 70 and box 50 give 30. Spending
// past the bound gives a negative result.
double Within(const std::optional<double>& bound, double spent, double box_allowance) {
    const double left = bound ? *bound - spent : std::numeric_limits<double>::infinity();
    return std::min(box_allowance, left);
}

}  // namespace

double CPagePictures::AllowanceFor(double box_allowance) const { return Within(bound_, spent_, box_allowance); }

double CPagePictures::ReplayAllowanceFor(double box_allowance) const {
    return Within(bound_, replays_spent_, box_allowance);
}

bool CPagePictures::RefusedBefore(const std::string& picture, platform::picture::PictureSize box,
                                  double allowance) const {
    const auto found = refused_.find(picture);
    if (found == refused_.end()) return false;
    // A refusal matches a box at least as large both ways that is given no more.
    return std::any_of(found->second.begin(), found->second.end(), [&](const Refusal& r) {
        return box.Width >= r.box.Width && box.Height >= r.box.Height && allowance <= r.allowance;
    });
}

void CPagePictures::NoteDrawn(const std::string& painting, double charged) {
    spent_ += std::max(0.0, charged);
    paid_.insert(painting);
}

void CPagePictures::NoteReplayed(const std::string& painting, double charged) {
    replays_spent_ += std::max(0.0, charged);
    paid_.insert(painting);
}

void CPagePictures::NoteReplayRefused(double charged) { replays_spent_ += std::max(0.0, charged); }

void CPagePictures::NoteRefused(const std::string& picture, platform::picture::PictureSize box, double allowance,
                                double charged) {
    spent_ += std::max(0.0, charged);
    refused_[picture].push_back(Refusal{box, allowance});
}

}  // namespace fv
