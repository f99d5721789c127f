#pragma once
// CImageRenderer: draws the picture of a picture object or picture field
// into a device rectangle. It finds the file (embedded pictures in their
// temporary file, others through the picture directories), tells its
// format by the first bytes, decodes bitmaps (BMP, JPEG, PNG, TIFF; the
// last three kept decoded on the object) reduced to the device pixels of
// the box they are drawn into and turned by the object's direction as they
// are decoded (once for all objects of a document drawing the same file,
// through the device context's shared bitmaps), plays
// metafiles (EMF, WMF) turned by the direction, and stretches the result
// over the rectangle. A picture that cannot be read is replaced by the placeholder
// bitmap, or the failure goes to the caller when errors are passed on.
//
// An empty file, or one of an unknown format, draws nothing and no
// placeholder.
//
// A drawer serves one page: the page's metafiles are played within what
// the page may spend on them, and a picture the page refused is not played
// again in its other boxes (page_pictures.h). A metafile is played once for
// each size of box it is drawn in and each start its playing takes of the
// device context (a box's back colour under an opaque text, the font of a
// text without its own; not a hatch's phase, which no eye finds): into a
// layer of its box where the device draws paintings
// (platform/gdi/picture_layer.h), which every later box of that size and
// start draws again without playing it, on this page and, through the
// device context's paintings, on the document's later pages. A box of
// nearly that size (platform/gdi/painted_pictures.h) is drawn from the
// painting stretched over it: on a PDF page a form scaled, its lines and
// texts as sharp as played; on an image, where that would blur what is a
// pixel fine, the box is played at its own size instead where it is cheap
// to. A screen's page follows what the print decided for its metafiles
// (picture_verdicts.h), and may keep its paintings for its next drawing of
// the page (KeepPaintedIn).

#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/geometry.h"
#include "engine/render/page_pictures.h"
#include "engine/render/picture_verdicts.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/painted_pictures.h"
#include "platform/picture/dib.h"
#include "platform/picture/metafile.h"
#include "platform/picture/picture_file.h"

namespace fv {

class FvImage;
class FvObject;

class CImageRenderer {
public:
    // Set: failures raise (CAppException 30003) instead of drawing the
    // placeholder.
    void SetPassErrors(bool on) { pass_errors_ = on; }
    bool GetPassErrors() const { return pass_errors_; }
    // The directories (separated by ';') a relative file name is looked for in.
    void SetPictureDirectories(std::string list) { directories_ = std::move(list); }

    // The picture of the object into the device rectangle (normalised here).
    // `shown_by` is the page's object that shows it (an OLE object shows
    // its stored picture), the picture itself when null.
    void DrawImage(FvImage& picture, platform::gdi::DeviceContext& dc, const Rect& dest,
                   const FvObject* shown_by = nullptr);
    // The natural size of the object's picture: bitmaps in pixels, EMF its
    // frame in hundredths of a millimetre, WMF the placeable box in its
    // units or 4800 × 6400 without one; (0, 0) for an empty, unknown or
    // unreadable file.
    platform::picture::PictureSize GetImageSize(const FvImage& picture) const;
    platform::picture::PictureSize GetImageSize(const std::string& path) const;
    // The file the object's picture is read from; empty when it cannot be
    // found.
    std::string PicturePath(const FvImage& picture) const;

    // The bitmap drawn in place of a picture that cannot be read.
    static const platform::picture::Dib& PlaceholderBitmap();
    // How many pictures this drawer has drawn as the placeholder: those it
    // could not read, or whose painting would cost more than a picture may
    // (platform/gdi/metafile_player.h). The page's printer tells the user.
    int GetPlaceholdersDrawn() const { return placeholders_drawn_; }

    // What the page's metafiles may still cost, and which it refused.
    CPagePictures& PagePictures() { return page_; }
    // Deciding, the drawer only rehearses the page's metafiles within what
    // they would be given (painting nothing) and notes into `verdicts`
    // whether each is drawn or refused; bitmaps are left alone. The device
    // context is one of the resolution the page prints at.
    void DecidePictures(CPictureVerdicts* verdicts) {
        verdicts_ = verdicts;
        deciding_ = true;
    }
    // Following, a metafile with a verdict is drawn as it says: refused,
    // the placeholder without playing it; drawn, played within what the
    // print allowed it (refused after all, it is noted refused). Others
    // are drawn as on any page.
    void FollowPictures(CPictureVerdicts* verdicts) {
        verdicts_ = verdicts;
        deciding_ = false;
    }
    // How many times this drawer played or rehearsed a metafile (each
    // drawing once, however many passes its device takes): a picture drawn
    // as the placeholder, or drawn again from its painting, without being
    // played is not counted.
    int GetMetafilesPlayed() const { return metafiles_played_; }
    // The paintings of metafiles are kept in `paintings` (not owned)
    // instead of the device context's: a screen's, kept from one drawing of
    // its page to the next. Null returns to the device context's.
    void KeepPaintedIn(platform::gdi::PaintedPictures* paintings) { paintings_ = paintings; }

private:
    // Throws for a file that cannot be read; draws nothing for an empty or
    // unknown one.
    void Render(FvImage& picture, const FvObject& shown_by, platform::gdi::DeviceContext& dc, const Rect& dest);
    void DrawBitmap(FvImage& picture, platform::gdi::DeviceContext& dc, const Rect& dest, const std::string& path,
                    int type, std::uint64_t length);
    // Throws for a metafile refused or failing, here or earlier on the page.
    void DrawMetafile(FvImage& picture, const FvObject& shown_by, platform::gdi::DeviceContext& dc, const Rect& dest,
                      const std::string& path, int type, std::uint64_t length);
    // The metafile of the file read, its natural size recorded on the
    // object, and played once (Play, counted).
    std::string PlayFile(FvImage& picture, const std::string& path, int type, platform::gdi::DeviceContext& dc,
                         const platform::gdi::Rect& box, double allowance, const std::string& painting,
                         double& charged);
    // Whether the painting `found` may be drawn again in a box given
    // `allowance`.
    bool MayDrawAgain(const platform::gdi::PaintedPictures::Found& found, double allowance, bool followed) const;
    // What the page pays and the verdict notes for a box drawn again from
    // `found`.
    void NoteDrawnAgain(const FvObject& shown_by, const platform::gdi::PaintedPictures::Found& found, double allowance,
                        bool followed);
    // Whether the picture was played at the box's own size in place of
    // `found`, a painting of nearly its size, where that is cheap and the
    // page's replays can pay for it (page_pictures.h); false leaves the box
    // to draw `found` stretched.
    bool Replayed(FvImage& picture, platform::gdi::DeviceContext& dc, const platform::gdi::Rect& box,
                  const platform::gdi::PaintedPictures::Found& found, const std::string& painting,
                  const std::string& path, int type);
    // One playing of the metafile into the box within `allowance` (deciding,
    // a rehearsal), kept among the paintings of `painting` where the device
    // draws paintings; answers the name the page pays for it under.
    // `charged` is what it was charged, also when it is refused (it then
    // throws).
    std::string Play(const platform::picture::Metafile& metafile, int direction, platform::gdi::DeviceContext& dc,
                     const platform::gdi::Rect& box, double allowance, const std::string& painting, double& charged);
    platform::gdi::PaintedPictures& Paintings(platform::gdi::DeviceContext& dc) {
        return paintings_ != nullptr ? *paintings_ : dc.Painted();
    }
    void DrawPlaceholder(platform::gdi::DeviceContext& dc, const Rect& dest);
    const CPictureVerdicts::Verdict* Followed(const FvObject& shown_by) const {
        return verdicts_ != nullptr && !deciding_ ? verdicts_->Find(&shown_by) : nullptr;
    }

    bool pass_errors_ = false;
    int placeholders_drawn_ = 0;
    int metafiles_played_ = 0;
    std::string directories_;
    CPagePictures page_;
    CPictureVerdicts* verdicts_ = nullptr;
    bool deciding_ = false;
    platform::gdi::PaintedPictures* paintings_ = nullptr;
};

}  // namespace fv
