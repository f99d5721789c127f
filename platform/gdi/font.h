#pragma once
// Fonts of the device-context layer. A font is asked for as a LOGFONT (the
// description forms and the engine build): a negative height is the em
// height, a positive one the cell height (ascent + descent); a non-zero
// width is the average character width the glyphs are stretched to (the
// average width of the Japanese faces is half their em, so a full-width
// glyph of a font made with width w is 2w wide); the escapement turns the
// baseline counter-clockwise in tenths of a degree; weight 600 and above
// is bold and, as the Japanese faces have no bold or italic cuts, bold and
// italic are made from the regular outlines (an emboldened outline, a
// slant). A bold glyph measures as the regular one: layouts are the same.
//
// The cell of a character (ascent + descent) is its em, the ascent and
// descent sharing it as the face's own do: the Japanese faces forms were
// designed with have a cell of one em, and layouts count on it.
//
// DeviceFont is such a font made for one device size: the file chosen for
// its face (font_files.h), its glyphs, advances and outlines, in device
// pixels. A character that file lacks (the IPA faces have no "∑") takes
// its glyph from the installed font the configuration falls back on for
// the face, at the same size. Measuring and drawing use the same
// DeviceFont.

#include <QGlyphRun>
#include <QList>
#include <QRawFont>
#include <QString>
#include <QTransform>
#include <QVector>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/font_files.h"
#include "platform/gdi/pdf_page_fonts.h"
#include "platform/system/font_list.h"

class QPainterPath;

namespace platform::gdi {

using LogFont = fv::LogFont;

enum FontWeight : int { FW_NORMAL = 400, FW_BOLD = 700 };

struct TextMetrics {
    std::int32_t height = 0;  // ascent + descent
    std::int32_t ascent = 0;
    std::int32_t descent = 0;
    std::int32_t ave_char_width = 0;
};

class DeviceFont {
public:
    // `scale_x`, `scale_y`: device pixels per logical unit on each axis.
    static std::shared_ptr<const DeviceFont> Make(const LogFont& font, double scale_x, double scale_y);

    bool IsValid() const { return raw_.isValid(); }
    // Tells this font from every other made in the process.
    std::uint64_t Id() const { return id_; }
    double EmPixels() const { return em_; }
    // The horizontal stretch of the glyphs (1 without a width).
    double Stretch() const { return stretch_; }
    bool IsBold() const { return bold_; }
    // Ascent and descent in device pixels.
    double Ascent() const;
    double Descent() const;
    // Counter-clockwise baseline angle in degrees.
    double EscapementDegrees() const { return escapement_deg_; }

    // Glyphs of a text (one per character) and their advances in device
    // pixels along the baseline, before the stretch (GlyphTransform
    // applies it). A glyph names its font too: its own file's or a
    // fallback's.
    QVector<quint32> Glyphs(const QString& text) const;
    QVector<QPointF> Advances(const QVector<quint32>& glyphs) const;
    // Glyphs at their positions as the painter draws them: a run for each
    // stretch of glyphs of one font, in the text's order.
    QList<QGlyphRun> Runs(const QVector<quint32>& glyphs, const QVector<QPointF>& positions) const;
    // The same runs as a PDF page writes them (pdf_page_fonts.h): at each
    // place, the Western glyphs in a font of their own and the others in
    // the face's; a bold font's glyphs in bold fonts made from the file,
    // each the glyph FilledOutline fills, as a glyph of a font, which a PDF
    // page holds once however often it is drawn. Empty where those fonts
    // cannot be made.
    QList<QGlyphRun> PageRuns(const QVector<quint32>& glyphs, const QVector<QPointF>& positions) const;

    // From the glyph frame (origin on the baseline, x along it, y down) to
    // device pixels for a reference point: rotation, stretch and slant.
    QTransform GlyphTransform(QPointF device_origin) const;
    // The outline of a glyph in the glyph frame (unstretched).
    QPainterPath Outline(quint32 glyph) const;
    // The outline this font fills for a glyph where it is not drawn from
    // the painter's glyph cache: the regular one, or a bold font's
    // emboldened by a share of the em (bold_outline.h). Made once for each
    // glyph and size: the outlines made are kept for all fonts together, up
    // to a bound.
    QPainterPath FilledOutline(quint32 glyph) const;
    // The painter draws glyphs of an em up to this many pixels from its
    // glyph cache, each made once; larger ones it would fill from their
    // outlines each time, loading them anew.
    static constexpr double kLargestCachedGlyph = 64;
    // Make keeps the fonts it made, up to this many, then lets them all go.
    static constexpr std::size_t kKeptFonts = 64;

private:
    static std::shared_ptr<const DeviceFont> MakeUncached(const LogFont& font, double scale_x, double scale_y);
    // The font a glyph comes from, and the font at a place (0 the face's
    // own, then the fallbacks).
    QRawFont FontOf(quint32 glyph) const;
    QRawFont FontAt(std::size_t place) const;
    // The glyph of a character the face's file lacks, 0 when no font has it.
    quint32 FallbackGlyph(char32_t c) const;
    // The fonts a PDF page writes the glyphs of a place in; invalid when
    // they cannot be made.
    PdfPageFaces PageFacesAt(std::size_t place) const;
    // The runs of glyphs of one key each (`key_of` a glyph), in the fonts
    // `font_of` gives for the keys.
    template <class KeyOf, class FontOfKey>
    QList<QGlyphRun> RunsIn(const QVector<quint32>& glyphs, const QVector<QPointF>& positions, KeyOf key_of,
                            FontOfKey font_of) const;

    QRawFont raw_;
    FontFileLocation location_;
    std::string face_name_;
    int char_set_ = 0;
    // Fallback fonts made at this size as characters ask for them; a
    // glyph's top byte is its font's place here plus one.
    mutable std::mutex fallback_mutex_;
    mutable std::vector<QRawFont> fallbacks_;
    mutable std::vector<FontFileLocation> fallback_locations_;
    // The fonts of a PDF page by place, made as page runs ask for them.
    mutable std::map<std::size_t, PdfPageFaces> page_faces_;
    mutable std::map<char32_t, quint32> fallback_glyphs_;
    // Names this font among those whose filled outlines and bold glyph
    // images are kept.
    std::uint64_t id_ = 0;
    double em_ = 0;
    double stretch_ = 1;
    double escapement_deg_ = 0;
    bool bold_ = false;
    bool italic_ = false;
};

}  // namespace platform::gdi
