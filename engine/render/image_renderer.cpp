#include "engine/render/image_renderer.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "engine/base/app_exception.h"
#include "engine/base/engine_strings.h"
#include "engine/model/core/file_paths.h"
#include "engine/model/objects/fv_image.h"
#include "platform/gdi/metafile_player.h"
#include "platform/gdi/picture_layer.h"
#include "platform/log/log.h"
#include "platform/picture/metafile.h"
#include "platform/picture/picture_error.h"
#include "platform/picture/picture_reader.h"
#include "platform/picture/shared_bitmaps.h"

namespace fv {

namespace gdi = platform::gdi;
namespace pic = platform::picture;

namespace {

// The object's kept picture, when it serves this drawing (a larger box, or
// another direction, decodes the file again). Where the document holds
// JPEGs as they are, a JPEG decoded without its file's picture (for
// another document) does not serve: the document's shared bitmaps hold
// the one read for it.
pic::SharedBitmaps::Bitmap KeptDecoded(const FvImage& picture, int direction, pic::PictureSize most,
                                       bool keeping_jpeg) {
    const FvImage::DecodedPicture& kept = picture.Decoded;
    if (kept.Bitmap == nullptr || kept.Direction != direction ||
        !pic::SharedBitmaps::Serves(*kept.Bitmap, direction, most) ||
        (keeping_jpeg && kept.Bitmap->Original == nullptr))
        return nullptr;
    return kept.Bitmap;
}

// A named file as the document's shared bitmaps know it: its path, with
// its length and time of writing, so that a file written again since it
// was decoded is decoded again.
std::string FileVersion(const std::string& path, std::uint64_t length) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    return path + '\n' + std::to_string(length) + '\n' + std::to_string(error ? 0 : written.time_since_epoch().count());
}

// An embedded picture is read from the object's own work file: objects
// embedding the same picture share it by its bytes (their length and a
// 64-bit FNV-1a digest of them), whatever their work files are called.
std::string EmbeddedVersion(const std::string& path, std::uint64_t length) {
    std::ifstream in(path, std::ios::binary);
    std::uint64_t digest = 0xCBF29CE484222325u;
    std::array<char, 64 * 1024> block;
    while (in) {
        in.read(block.data(), block.size());
        for (std::streamsize i = 0; i < in.gcount(); ++i)
            digest = (digest ^ static_cast<unsigned char>(block[static_cast<std::size_t>(i)])) * 0x100000001B3u;
    }
    return "embedded\n" + std::to_string(length) + '\n' + std::to_string(digest);
}

int TurnOf(const FvImage& picture) { return picture.Direction >= 2 && picture.Direction <= 4 ? picture.Direction : 1; }

Rect Normalised(Rect r) {
    r.Normalize();
    return r;
}

// The picture a file is to the drawings of a document or a page: a named
// file by its path, length and time of writing, an embedded one by its
// bytes.
std::string PictureVersion(const FvImage& picture, const std::string& path, std::uint64_t length) {
    const bool embedded = picture.Embed != 0 && !picture.EmbedFile.empty();
    return embedded ? EmbeddedVersion(path, length) : FileVersion(path, length);
}

// Why a picture is refused for its page rather than for its own box.
constexpr const char* kPageSpent = "metafile: the page's pictures ask for more painting than a page may take";

// A picture (a file in a turn) painted on a kind of surface at a
// resolution: its paintings are found by their boxes and what their
// playing took of the device context (platform/gdi/painted_pictures.h).
std::string PaintingOf(const std::string& picture, const gdi::DeviceContext& dc) {
    return picture + '\n' + (dc.IsRaster() ? "image " : "pdf ") + std::to_string(dc.GetDeviceCaps(gdi::LOGPIXELSX)) +
           'x' + std::to_string(dc.GetDeviceCaps(gdi::LOGPIXELSY));
}

// What painting on a device context was charged, as its own kind of
// surface and as the other kind reckon it.
struct Charges {
    double own = 0, elsewhere = 0;
};
Charges ChargesOf(const gdi::DeviceContext& dc) { return {dc.GetPaintCharged(), dc.GetPaintChargedElsewhere()}; }
// What a playing cost its page: the dearer of the two reckonings, the same
// on a page image and a PDF page, so that both spend the page's bound alike
// and draw the same pictures.
double DearerSince(const gdi::DeviceContext& dc, Charges before) {
    return std::max(dc.GetPaintCharged() - before.own, dc.GetPaintChargedElsewhere() - before.elsewhere);
}

// The device pixels a rectangle of logical coordinates covers, across and
// down.
pic::PictureSize DevicePixels(const gdi::DeviceContext& dc, const gdi::Rect& r) {
    const gdi::DeviceSides sides = gdi::BoxDeviceSides(dc, r);
    const auto side = [](double length) { return static_cast<std::int32_t>(std::min<double>(length, INT32_MAX)); };
    return pic::PictureSize{side(sides.across), side(sides.down)};
}

}  // namespace

std::string CImageRenderer::PicturePath(const FvImage& picture) const {
    if (picture.Embed != 0 && !picture.EmbedFile.empty()) return picture.EmbedFile;
    if (picture.FileName.empty()) return {};
    std::string resolved;
    if (ResolveFilePath(resolved, directories_, picture.FileName, true) != kPathOk) return {};
    return resolved;
}

// The bitmap is decoded into the device pixels the box covers (an empty
// box still reads the picture: its size is recorded), already turned by the
// object's direction. JPEG, PNG and TIFF pictures are kept on the object at
// the largest size they were drawn at; a BMP is read on every drawing. An
// object of this document that drew the same file at a size that serves
// gives its bitmap instead of a new decoding (which the PDF then holds
// once); one that drew it in a box of another shape has it decoded once
// more, for both. A JPEG drawn into a document that holds JPEGs as they are
// keeps its file's picture, which the document holds instead of the pixels.
void CImageRenderer::DrawBitmap(FvImage& picture, gdi::DeviceContext& dc, const Rect& dest, const std::string& path,
                                int type, std::uint64_t length) {
    const Rect d = Normalised(dest);
    const gdi::Rect device{d.left, d.top, d.right, d.bottom};
    const int direction = TurnOf(picture);
    const pic::PictureSize most = dc.DrawnBitmapSize(device, direction);
    const bool kept = type != pic::kPictureBmp;
    const bool keeping_jpeg = type == pic::kPictureJpeg && dc.HoldsJpegs();
    pic::SharedBitmaps::Bitmap bitmap = kept ? KeptDecoded(picture, direction, most, keeping_jpeg) : nullptr;
    if (bitmap == nullptr) {
        pic::SharedBitmaps& shared = dc.FileBitmaps();
        const std::string file = PictureVersion(picture, path, length);
        bitmap = shared.Find(file, type, direction, most);
        if (bitmap == nullptr) {
            const pic::PictureSize size =
                shared.DecodeSize(file, type, direction, most, gdi::DeviceContext::kMostDrawnPixels);
            bitmap = std::make_shared<const pic::Dib>(keeping_jpeg
                                                          ? pic::ReadBitmapFileKeepingJpeg(path, type, size, direction)
                                                          : pic::ReadBitmapFile(path, type, size, direction));
            shared.Keep(file, type, direction, bitmap);
        }
    }
    if (kept) picture.Decoded = FvImage::DecodedPicture{bitmap, direction};
    picture.BitmapWidth = static_cast<std::uint32_t>(bitmap->FileWidth);
    picture.BitmapHeight = static_cast<std::uint32_t>(bitmap->FileHeight);
    if (d.left == d.right || d.top == d.bottom) return;  // nothing to cover
    if (!dc.StretchDIBits(device, bitmap))
        throw pic::PictureError(pic::PictureFailure::kFormat, "the bitmap could not be drawn");
}

// A metafile is played within what its box and the page allow it, unless
// the page refused it before in a box no larger that was given no less, or
// it was painted before at this size or nearly (painted_pictures.h): then
// its painting is drawn again. On an image a box of nearly its size that
// is cheap to play is played at its own size in its place (Replayed).
// Deciding, it is only rehearsed. A verdict of the print that it is drawn
// plays it within what the print allowed it.
void CImageRenderer::DrawMetafile(FvImage& picture, const FvObject& shown_by, gdi::DeviceContext& dc, const Rect& dest,
                                  const std::string& path, int type, std::uint64_t length) {
    const Rect d = Normalised(dest);
    const gdi::Rect box{d.left, d.top, d.right, d.bottom};
    const CPictureVerdicts::Verdict* verdict = Followed(shown_by);
    const bool followed = verdict != nullptr;
    const pic::PictureSize pixels = DevicePixels(dc, box);
    const double box_allowance = gdi::PictureAllowance(gdi::PictureBoxPixels(dc, box));
    const double allowance = followed ? verdict->allowance : page_.AllowanceFor(box_allowance);
    const std::string version = PictureVersion(picture, path, length) + '\n' + std::to_string(TurnOf(picture));
    const std::string painting = PaintingOf(version, dc);
    if (const std::optional<gdi::PaintedPictures::Found> found = Paintings(dc).Find(painting, dc, box, deciding_);
        found && MayDrawAgain(*found, allowance, followed)) {
        // Stretched over an image, a painting of nearly the box's size
        // blurs what is a pixel fine (a line a pixel wide as two grey
        // ones). A PDF page places its form at the box's size: shapes and
        // texts scaled by at most a twentieth, as sharp as played there.
        const bool replayed =
            found->stretched && dc.IsRaster() && !deciding_ && Replayed(picture, dc, box, *found, painting, path, type);
        if (replayed || deciding_ || dc.DrawPainted(box, found->entry.painted)) {
            NoteDrawnAgain(shown_by, *found, allowance, followed);
            if (!replayed) {
                picture.BitmapWidth = static_cast<std::uint32_t>(std::max(0, found->entry.natural.Width));
                picture.BitmapHeight = static_cast<std::uint32_t>(std::max(0, found->entry.natural.Height));
            }
            return;
        }
    }
    if (!(allowance > 0)) throw pic::PictureError(pic::PictureFailure::kTooDear, kPageSpent);
    if (!followed && page_.RefusedBefore(version, pixels, allowance))
        throw pic::PictureError(pic::PictureFailure::kFormat,
                                "metafile: refused in a box of its page no larger, not played again");
    double charged = 0;
    std::string painted;
    try {
        painted = PlayFile(picture, path, type, dc, box, allowance, painting, charged);
    } catch (const pic::PictureError& e) {
        if (followed) throw;
        page_.NoteRefused(version, pixels, allowance, charged);
        // Given less than its box allows, it was refused within what the
        // page's other pictures had left, not for its own box.
        if (e.Failure() == pic::PictureFailure::kTooDear && allowance < box_allowance)
            throw pic::PictureError(pic::PictureFailure::kTooDear, kPageSpent);
        throw;
    } catch (...) {
        if (!followed) page_.NoteRefused(version, pixels, allowance, charged);
        throw;
    }
    if (followed) return;
    page_.NoteDrawn(painted, charged);
    if (deciding_) verdicts_->Note(&shown_by, CPictureVerdicts::Verdict{true, allowance});
}

std::string CImageRenderer::PlayFile(FvImage& picture, const std::string& path, int type, gdi::DeviceContext& dc,
                                     const gdi::Rect& box, double allowance, const std::string& painting,
                                     double& charged) {
    const std::vector<std::uint8_t> bytes = pic::ReadWholeFile(path);
    const pic::Metafile metafile = type == pic::kPictureEmf ? pic::ReadEmf(bytes) : pic::ReadWmf(bytes);
    const pic::PictureSize size = pic::MetafileSize(metafile);
    picture.BitmapWidth = static_cast<std::uint32_t>(std::max(0, size.Width));
    picture.BitmapHeight = static_cast<std::uint32_t>(std::max(0, size.Height));
    ++metafiles_played_;
    return Play(metafile, picture.Direction, dc, box, allowance, painting, charged);
}

// A painting the page has paid for is drawn free in each later box it
// serves; one of an earlier page (or drawing) is paid for once here, as its
// playing was charged, when the box may take that much. A screen following
// the print draws one it may take within what the print allowed.
bool CImageRenderer::MayDrawAgain(const gdi::PaintedPictures::Found& found, double allowance, bool followed) const {
    return (!followed && page_.PaidFor(found.name)) || found.entry.charged <= allowance;
}

// Deciding, the picture's rehearsal stands for its painting, and a box
// drawn again is allowed what its first playing was.
void CImageRenderer::NoteDrawnAgain(const FvObject& shown_by, const gdi::PaintedPictures::Found& found,
                                    double allowance, bool followed) {
    if (followed) return;
    const bool paid = page_.PaidFor(found.name);
    if (!paid) page_.NoteDrawn(found.name, found.entry.charged);
    if (deciding_) verdicts_->Note(&shown_by, CPictureVerdicts::Verdict{true, paid ? found.entry.given : allowance});
}

// The box is played at its own size, in a layer of its own, where that is
// cheap and what the page's replays have left can pay for it: its lines
// and texts then land on its own pixels. Cheap is within what its box's
// pixels alone allow a picture, without the least every box has: lines, a
// chart, a few texts, which are what a stretch blurs; a dear illustration
// (paths painting its box over hundreds of times) would make a sheet of
// such boxes cost one playing each, and is drawn stretched, as fine as it
// is. The page has paid for `found` as the print does, so a replay draws
// no picture the print does not, and a replay refused after all (it leaves
// nothing, and is logged) leaves the box to `found`.
bool CImageRenderer::Replayed(FvImage& picture, gdi::DeviceContext& dc, const gdi::Rect& box,
                              const gdi::PaintedPictures::Found& found, const std::string& painting,
                              const std::string& path, int type) {
    const double allowance = page_.ReplayAllowanceFor(gdi::kPictureWorkPerPixel * gdi::PictureBoxPixels(dc, box));
    // What it costs grows with its box at most as the box's pixels do.
    const double likely = found.entry.charged * std::max(1.0, found.area_ratio);
    if (!(likely <= allowance) || !gdi::PictureLayer::Serves(dc, box)) return false;
    double charged = 0;
    try {
        page_.NoteReplayed(PlayFile(picture, path, type, dc, box, allowance, painting, charged), charged);
        return true;
    } catch (const std::exception& e) {
        page_.NoteReplayRefused(charged);
        platform::log::write("render", "picture \"" + picture.FileName +
                                           "\" not played at its box's own size, drawn stretched: " + e.what());
        return false;
    }
}

// Into a layer of the box where the device draws paintings: painted once,
// the layer is kept for the later boxes it serves, and a picture refused
// there leaves nothing anywhere. Elsewhere in place, as each box plays it.
std::string CImageRenderer::Play(const pic::Metafile& metafile, int direction, gdi::DeviceContext& dc,
                                 const gdi::Rect& box, double allowance, const std::string& painting, double& charged) {
    const bool layered = gdi::PictureLayer::Serves(dc, box);
    std::optional<gdi::PictureLayer> layer;
    if (layered) layer.emplace(dc, box);
    gdi::DeviceContext& on = layered ? layer->DC() : dc;
    // A PDF page keeps whatever is painted on it: a picture is played there
    // in place only once a rehearsal has shown that it is not refused.
    const bool rehearsed_first = deciding_ || (!layered && !on.IsRaster());
    const Charges before = ChargesOf(on);
    try {
        if (rehearsed_first) {
            gdi::RehearseMetafile(on, metafile, box, direction, allowance);
        } else {
            gdi::PaintMetafile(on, metafile, box, direction, allowance);
        }
    } catch (...) {
        charged = DearerSince(on, before);
        throw;
    }
    charged = DearerSince(on, before);
    if (rehearsed_first && !deciding_) gdi::PaintMetafile(on, metafile, box, direction, allowance);
    // What the playing took of the state it started from names it.
    const unsigned parts = on.StartPartsUsed();
    if (!layered) return gdi::PaintedPictures::NameOf(painting, dc, box, parts);
    const gdi::PaintedPictures::Entry entry{deciding_ ? nullptr : layer->Painted(), charged, allowance,
                                            pic::MetafileSize(metafile)};
    if (!deciding_ && !dc.DrawPainted(box, entry.painted))
        throw pic::PictureError(pic::PictureFailure::kFormat, "metafile: its painting could not be drawn");
    return Paintings(dc).Keep(painting, dc, box, parts, entry);
}

void CImageRenderer::Render(FvImage& picture, const FvObject& shown_by, gdi::DeviceContext& dc, const Rect& dest) {
    const std::string path = PicturePath(picture);
    const pic::PictureProbe probe = pic::ProbePictureFile(path);
    if (probe.Length == 0) return;
    const int type = probe.Type;
    picture.BitmapType = type;
    switch (type) {
    case pic::kPictureBmp:
    case pic::kPictureJpeg:
    case pic::kPicturePng:
    case pic::kPictureTiff:
        // No allowance bounds a bitmap: a print draws it wherever a screen
        // does, and deciding leaves it alone.
        if (!deciding_) DrawBitmap(picture, dc, dest, path, type, probe.Length);
        return;
    case pic::kPictureEmf:
    case pic::kPictureWmf: DrawMetafile(picture, shown_by, dc, dest, path, type, probe.Length); return;
    default: return;  // unknown: nothing, successfully
    }
}

void CImageRenderer::DrawImage(FvImage& picture, gdi::DeviceContext& dc, const Rect& dest, const FvObject* shown_by) {
    const FvObject& object = shown_by != nullptr ? *shown_by : picture;
    const CPictureVerdicts::Verdict* verdict = Followed(object);
    if (verdict != nullptr && !verdict->drawn) {
        // The print's refusal was written to the log when it was decided.
        if (pass_errors_) ThrowAppException(kMsgDrawImageObject);
        DrawPlaceholder(dc, dest);
        return;
    }
    try {
        Render(picture, object, dc, dest);
        return;
    } catch (const std::exception& e) {
        if (verdicts_ != nullptr) verdicts_->Note(&object, CPictureVerdicts::Verdict{});
        if (pass_errors_) ThrowAppException(kMsgDrawImageObject);
        platform::log::write("render", "picture \"" + picture.FileName + "\" not readable: " + e.what());
    }
    DrawPlaceholder(dc, dest);
}

void CImageRenderer::DrawPlaceholder(gdi::DeviceContext& dc, const Rect& dest) {
    const Rect d = Normalised(dest);
    static const auto placeholder = std::make_shared<const pic::Dib>(PlaceholderBitmap());
    dc.StretchDIBits(gdi::Rect{d.left, d.top, d.right, d.bottom}, placeholder);
    ++placeholders_drawn_;
}

pic::PictureSize CImageRenderer::GetImageSize(const FvImage& picture) const {
    return GetImageSize(PicturePath(picture));
}

pic::PictureSize CImageRenderer::GetImageSize(const std::string& path) const {
    try {
        const std::vector<std::uint8_t> bytes = pic::ReadWholeFile(path);
        const int type = pic::PictureTypeOfBytes(bytes.data(), bytes.size());
        switch (type) {
        case pic::kPictureBmp:
        case pic::kPictureJpeg:
        case pic::kPicturePng:
        case pic::kPictureTiff: return pic::ReadBitmapSize(bytes, type);
        case pic::kPictureEmf: return pic::MetafileSize(pic::ReadEmf(bytes));
        case pic::kPictureWmf: return pic::MetafileSize(pic::ReadWmf(bytes));
        default: return {};
        }
    } catch (const std::exception&) {
        return {};
    }
}

// A grey tile with a dark frame and a red cross: unmistakably not the
// picture, readable at any size.
const pic::Dib& CImageRenderer::PlaceholderBitmap() {
    static const pic::Dib placeholder = [] {
        constexpr int n = 32;
        pic::Dib dib = pic::Dib::Filled(n, n, 0xFFD4D0C8u);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                std::uint32_t& p = dib.Pixels[static_cast<std::size_t>(y) * n + x];
                if (x == 0 || y == 0 || x == n - 1 || y == n - 1)
                    p = 0xFF404040u;
                else if (std::abs(x - y) <= 1 || std::abs(x + y - (n - 1)) <= 1)
                    p = 0xFFC00000u;
            }
        }
        return dib;
    }();
    return placeholder;
}

}  // namespace fv
