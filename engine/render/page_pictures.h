#pragma once
// CPagePictures: what the metafile pictures of one page may cost together,
// which of them the page has paid for, and which it has refused.
//
// A picture is played within the allowance of its box
// (platform/gdi/metafile_player.h), but a page of many boxes would pay
// every one of them in full: the page has a bound of its own, a few times
// (kPageAllowanceTimes) what one picture covering the whole page would be
// allowed at the resolution the page is drawn at. Each picture is played
// within its box's allowance or what the page has left, whichever is less,
// and what its playing was charged (up to its refusal, when it is
// refused) is the page's. A page with nothing left refuses its further
// pictures without playing them.
//
// A picture painted once is drawn again in every box its painting serves
// (platform/gdi/painted_pictures.h): the page pays for its painting once,
// however many boxes show it, and a page that draws a painting of an
// earlier page pays for it as its playing was charged.
//
// On an image, a box that a painting of nearly its size would serve
// stretched is played at its own size instead where it is cheap to (the
// caller's rule, image_renderer.cpp) and what the page's replays have left
// pays for it, a bound of their own as large as the page's. A stretch is a
// picture drawn, a little blurred; what replays spend is never what the
// page's other pictures needed to be drawn at all, so none of them is
// refused for a replay.
//
// A picture refused on the page (a file in one turn) is refused again,
// without being played, in every later box of it at least as large across
// and down that is given no more: it would cost at least as much there
// against no more. A larger box with a larger allowance plays it again: a
// picture dear by its records alone may be drawn in a large box.

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/picture/picture_file.h"

namespace fv {

class CPagePictures {
public:
    static constexpr double kPageAllowanceTimes = 4;

    // The page's paper covers `page_pixels` device pixels as it is drawn;
    // until it is given the page bounds nothing.
    void SetPagePixels(double page_pixels);
    // What a picture whose box allows `box_allowance` may cost on the page.
    double AllowanceFor(double box_allowance) const;
    // What playing a picture at its own size in place of a stretched
    // painting the page has paid for may cost on the page, its box
    // allowing it `box_allowance`.
    double ReplayAllowanceFor(double box_allowance) const;
    // Whether `picture` was refused on the page in a box no larger than
    // `box` (device pixels) that was given no less than `allowance`.
    bool RefusedBefore(const std::string& picture, platform::picture::PictureSize box, double allowance) const;

    // The painting `painting` (a picture played in a box, by the name its
    // paintings give it) was drawn, its playing charged `charged`, which
    // the page pays.
    void NoteDrawn(const std::string& painting, double charged);
    // The same for a replay, paid from the replays' bound.
    void NoteReplayed(const std::string& painting, double charged);
    // A replay refused, having been charged `charged` until then.
    void NoteReplayRefused(double charged);
    // Whether the page has paid for the painting: it draws it again free.
    bool PaidFor(const std::string& painting) const { return paid_.count(painting) != 0; }
    // The picture failed in `box` within `allowance`, having been charged
    // `charged` until then.
    void NoteRefused(const std::string& picture, platform::picture::PictureSize box, double allowance, double charged);

private:
    struct Refusal {
        platform::picture::PictureSize box;
        double allowance;
    };

    std::optional<double> bound_;
    double spent_ = 0;
    double replays_spent_ = 0;
    std::unordered_set<std::string> paid_;
    std::unordered_map<std::string, std::vector<Refusal>> refused_;
};

}  // namespace fv
