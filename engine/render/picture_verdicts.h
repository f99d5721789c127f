#pragma once
// CPictureVerdicts: what the print of one page does with each of its
// metafile pictures, decided once at the resolution the page prints at (a
// picture drawer deciding, CImageRenderer::DecidePictures) and followed by
// every drawing of the page on a screen (CImageRenderer::FollowPictures): a
// picture the print refuses is shown as the placeholder without being
// played, one it draws is played within what the print allowed it.
//
// A screen deciding at its own resolution would decide otherwise (a
// picture's allowance and what it is charged both follow the device pixels
// of its box, and the page's bound its paper's), and would pay a refused
// picture again at every repaint.
//
// Verdicts are kept by the object that shows the picture: they hold for the
// objects of one page read once, and go with them.

#include <unordered_map>

namespace fv {

class FvObject;

class CPictureVerdicts {
public:
    struct Verdict {
        bool drawn = false;
        // What the print allowed its playing (drawn pictures only).
        double allowance = 0;
    };

    void Note(const FvObject* object, const Verdict& verdict) { verdicts_[object] = verdict; }
    // Null for an object not decided (not a metafile, or not on the page
    // that was decided).
    const Verdict* Find(const FvObject* object) const {
        const auto found = verdicts_.find(object);
        return found == verdicts_.end() ? nullptr : &found->second;
    }
    void Clear() { verdicts_.clear(); }

private:
    std::unordered_map<const FvObject*, Verdict> verdicts_;
};

}  // namespace fv
