#include "platform/gdi/font.h"
#include <algorithm>

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QPainterPath>
#include <QString>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/gdi/bold_outline.h"
#include "platform/gdi/font_files.h"
#include "platform/gdi/pdf_page_fonts.h"

namespace platform::gdi {
namespace {

// A height of 0 asks for the face's default size.
constexpr double kDefaultEm = 12;
// The slant of a synthesised italic: 1 in 5, about 11 degrees.
constexpr double kItalicSlant = 0.2;
// A glyph's font in its top byte (0 the face's own), its index below.
constexpr int kFontShift = 24;
constexpr quint32 kIndexMask = (1u << kFontShift) - 1;
constexpr std::size_t kMostFallbacks = 255;

// The filled outlines made so far, by font and glyph, up to a bound of
// their points in all (about 25 MB: a few thousand ideographs), dropped
// together when they reach it. Never destroyed, as the fonts are not.
class FilledOutlines {
public:
    static FilledOutlines& Kept() {
        static auto& kept = *new FilledOutlines;
        return kept;
    }
    static std::uint64_t NewFontId() {
        static std::atomic<std::uint64_t> next{1};
        return next++;
    }

    bool Find(std::uint64_t font, quint32 glyph, QPainterPath* outline) {
        std::lock_guard lock(mutex_);
        const auto it = outlines_.find({font, glyph});
        if (it == outlines_.end()) return false;
        *outline = it->second;
        return true;
    }
    void Keep(std::uint64_t font, quint32 glyph, const QPainterPath& outline) {
        const std::size_t points = static_cast<std::size_t>(outline.elementCount());
        std::lock_guard lock(mutex_);
        if (points_ + points > kMostPoints) {
            outlines_.clear();
            points_ = 0;
        }
        if (points <= kMostPoints && outlines_.emplace(std::pair{font, glyph}, outline).second) points_ += points;
    }

private:
    static constexpr std::size_t kMostPoints = std::size_t{1} << 20;
    std::mutex mutex_;
    std::map<std::pair<std::uint64_t, quint32>, QPainterPath> outlines_;
    std::size_t points_ = 0;
};

quint32 IndexOf(quint32 glyph) { return glyph & kIndexMask; }
std::size_t FontPlace(quint32 glyph) { return glyph >> kFontShift; }

// The face of the file that fontconfig chose. The painting library finds
// an installed family by itself (its fonts reach a PDF as text, in embedded
// subsets); a file it does not know is registered with it once. (Fonts
// made straight from a file's bytes would not reach a PDF as text.)
QRawFont RawFontOfFile(const FontFileLocation& location) {
    static std::mutex mutex;
    static std::map<std::string, QString> registered;
    const QString family = QString::fromStdString(location.family);
    if (QRawFont raw = RawFontOfFamily(family); raw.isValid()) return raw;
    std::lock_guard lock(mutex);
    auto it = registered.find(location.path);
    if (it == registered.end()) {
        const int id = QFontDatabase::addApplicationFont(QString::fromStdString(location.path));
        it = registered.emplace(location.path, id < 0 ? QString() : QFontDatabase::applicationFontFamilies(id).value(0))
                 .first;
    }
    return it->second.isEmpty() ? QRawFont() : RawFontOfFamily(it->second);
}

}  // namespace

std::shared_ptr<const DeviceFont> DeviceFont::Make(const LogFont& font, double scale_x, double scale_y) {
    // Fonts are asked for again and again (two per text object, one per
    // layout); a small cache keeps the last ones made. It is never
    // destroyed: at the program's exit the painting library's per-thread
    // font data may already be gone, and a font released after it crashes.
    using Key = std::tuple<std::string, int, int, int, int, int, int, int, double, double>;
    static std::mutex mutex;
    static auto& cache = *new std::map<Key, std::shared_ptr<const DeviceFont>>;
    const Key key{font.face_name,     font.char_set,    font.height, font.width, font.escapement,
                  font.weight >= 600, font.italic != 0, 0,           scale_x,    scale_y};
    {
        std::lock_guard lock(mutex);
        if (auto it = cache.find(key); it != cache.end()) return it->second;
    }
    auto made = MakeUncached(font, scale_x, scale_y);
    std::lock_guard lock(mutex);
    if (cache.size() >= kKeptFonts) cache.clear();
    cache.emplace(key, made);
    return made;
}

std::shared_ptr<const DeviceFont> DeviceFont::MakeUncached(const LogFont& font, double scale_x, double scale_y) {
    auto made = std::make_shared<DeviceFont>();
    made->id_ = FilledOutlines::NewFontId();
    const FontFileLocation location = FindFontFile(font.face_name, font.char_set);
    if (location.path.empty()) return made;

    // Sizes in device pixels: the em from the height, the stretch from the
    // width against half the em.
    // A positive height is the cell, which is the em (see the header).
    double em = std::abs(font.height * scale_y);
    if (font.height == 0) em = kDefaultEm;
    made->em_ = em;
    made->face_name_ = font.face_name;
    made->char_set_ = font.char_set;
    made->raw_ = RawFontOfFile(location);
    made->location_ = location;
    if (made->raw_.isValid()) made->raw_.setPixelSize(std::max(em, 1.0));
    const double width = std::abs(font.width * scale_x);
    // Glyphs stretched beyond sixteen times either way are unreadable, and
    // the glyph rasteriser fails on such extremes (read from stored pictures).
    const double stretch = font.width != 0 && em > 0 ? width / (em / 2) : 1.0;
    made->stretch_ = std::clamp(stretch, 1.0 / 16, 16.0);
    made->escapement_deg_ = font.escapement / 10.0;
    made->bold_ = font.weight >= 600;
    made->italic_ = font.italic != 0;
    return made;
}

double DeviceFont::Ascent() const {
    if (!raw_.isValid()) return 0;
    const double cell = raw_.ascent() + raw_.descent();
    return cell > 0 ? em_ * raw_.ascent() / cell : em_;
}

double DeviceFont::Descent() const {
    if (!raw_.isValid()) return 0;
    const double cell = raw_.ascent() + raw_.descent();
    return cell > 0 ? em_ * raw_.descent() / cell : 0;
}

QVector<quint32> DeviceFont::Glyphs(const QString& text) const {
    if (!raw_.isValid()) return {};
    QVector<quint32> glyphs = raw_.glyphIndexesForString(text);
    if (!glyphs.contains(0u)) return glyphs;
    // One glyph per character: a pair of surrogates is one.
    qsizetype g = 0;
    for (qsizetype i = 0; i < text.size() && g < glyphs.size(); ++g) {
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        ++i;
        if (glyphs[g] == 0 && c >= 0x20 && c != 0x7F) glyphs[g] = FallbackGlyph(c);
    }
    return glyphs;
}

quint32 DeviceFont::FallbackGlyph(char32_t c) const {
    std::lock_guard lock(fallback_mutex_);
    if (auto it = fallback_glyphs_.find(c); it != fallback_glyphs_.end()) return it->second;
    quint32& glyph = fallback_glyphs_[c];
    const FontFileLocation location = FindFallbackFontFile(face_name_, char_set_, c);
    if (location.path.empty()) return glyph = 0;
    QRawFont raw = RawFontOfFile(location);
    if (!raw.isValid()) return glyph = 0;
    raw.setPixelSize(raw_.pixelSize());
    const QVector<quint32> index = raw.glyphIndexesForString(QString::fromUcs4(&c, 1));
    if (index.isEmpty() || index[0] == 0 || index[0] > kIndexMask) return glyph = 0;
    std::size_t place = 0;
    while (place < fallbacks_.size() && fallbacks_[place].familyName() != raw.familyName()) ++place;
    if (place == fallbacks_.size()) {
        if (place == kMostFallbacks) return glyph = 0;
        fallbacks_.push_back(raw);
        fallback_locations_.push_back(location);
    }
    return glyph = static_cast<quint32>(place + 1) << kFontShift | index[0];
}

QRawFont DeviceFont::FontOf(quint32 glyph) const { return FontAt(FontPlace(glyph)); }

QRawFont DeviceFont::FontAt(std::size_t place) const {
    if (place == 0) return raw_;
    std::lock_guard lock(fallback_mutex_);
    return fallbacks_[place - 1];
}

QVector<QPointF> DeviceFont::Advances(const QVector<quint32>& glyphs) const {
    if (!raw_.isValid()) return QVector<QPointF>(glyphs.size());
    constexpr auto kLayout = QRawFont::SeparateAdvances | QRawFont::UseDesignMetrics;
    const bool own = std::none_of(glyphs.begin(), glyphs.end(), [](quint32 g) { return FontPlace(g) != 0; });
    QVector<QPointF> advances(glyphs.size());
    if (own) {
        advances = raw_.advancesForGlyphIndexes(glyphs, kLayout);
    } else {
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            advances[i] =
                FontOf(glyphs[i]).advancesForGlyphIndexes(QVector<quint32>{IndexOf(glyphs[i])}, kLayout).value(0);
    }
    for (QPointF& a : advances) a = QPointF(a.x(), 0);
    return advances;
}

PdfPageFaces DeviceFont::PageFacesAt(std::size_t place) const {
    FontFileLocation location = location_;
    QRawFont regular = raw_;
    {
        std::lock_guard lock(fallback_mutex_);
        if (auto it = page_faces_.find(place); it != page_faces_.end()) return it->second;
        if (place > 0) {
            location = fallback_locations_[place - 1];
            regular = fallbacks_[place - 1];
        }
    }
    PdfPageFaces faces = PdfPageFacesOf(location, regular, bold_);
    for (QRawFont* font : {&faces.others, &faces.western})
        if (font->isValid()) font->setPixelSize(raw_.pixelSize());
    std::lock_guard lock(fallback_mutex_);
    return page_faces_[place] = faces;
}

QList<QGlyphRun> DeviceFont::Runs(const QVector<quint32>& glyphs, const QVector<QPointF>& positions) const {
    return RunsIn(glyphs, positions, FontPlace, [this](std::size_t place) { return FontAt(place); });
}

QList<QGlyphRun> DeviceFont::PageRuns(const QVector<quint32>& glyphs, const QVector<QPointF>& positions) const {
    if (!raw_.isValid()) return {};
    std::map<std::size_t, PdfPageFaces> faces;
    for (const quint32 glyph : glyphs) {
        const std::size_t place = FontPlace(glyph);
        if (faces.contains(place)) continue;
        PdfPageFaces made = PageFacesAt(place);
        if (!made.IsValid()) return {};
        faces.emplace(place, std::move(made));
    }
    // Two kinds of run at each place: of its Western glyphs and of the others.
    const auto kind = [&](quint32 glyph) {
        return FontPlace(glyph) * 2 + (faces.at(FontPlace(glyph)).IsWestern(IndexOf(glyph)) ? 1 : 0);
    };
    return RunsIn(glyphs, positions, kind, [&](std::size_t kind) {
        const PdfPageFaces& at = faces.at(kind / 2);
        return kind % 2 == 1 ? at.western : at.others;
    });
}

// Runs in the text's order, so that a PDF's text reads as it was written.
template <class KeyOf, class FontOfKey>
QList<QGlyphRun> DeviceFont::RunsIn(const QVector<quint32>& glyphs, const QVector<QPointF>& positions, KeyOf key_of,
                                    FontOfKey font_of) const {
    QList<QGlyphRun> runs;
    const qsizetype count = std::min(glyphs.size(), positions.size());
    for (qsizetype start = 0, end = 0; start < count; start = end) {
        const std::size_t key = key_of(glyphs[start]);
        QVector<quint32> indexes;
        for (end = start; end < count && key_of(glyphs[end]) == key; ++end) indexes.push_back(IndexOf(glyphs[end]));
        QGlyphRun run;
        run.setRawFont(font_of(key));
        run.setGlyphIndexes(indexes);
        run.setPositions(positions.mid(start, end - start));
        runs.push_back(run);
    }
    return runs;
}

QTransform DeviceFont::GlyphTransform(QPointF device_origin) const {
    QTransform t;
    t.translate(device_origin.x(), device_origin.y());
    // Counter-clockwise on the page is clockwise in y-down coordinates.
    t.rotate(-escapement_deg_);
    t.scale(stretch_, 1);
    if (italic_) t.shear(-kItalicSlant, 0);
    return t;
}

QPainterPath DeviceFont::Outline(quint32 glyph) const {
    return raw_.isValid() ? FontOf(glyph).pathForGlyph(IndexOf(glyph)) : QPainterPath();
}

QPainterPath DeviceFont::FilledOutline(quint32 glyph) const {
    QPainterPath filled;
    if (FilledOutlines::Kept().Find(id_, glyph, &filled)) return filled;
    filled = Outline(glyph);
    if (bold_) filled = EmboldenedOutline(filled, em_ * kBoldWidening);
    filled.setFillRule(Qt::WindingFill);
    FilledOutlines::Kept().Keep(id_, glyph, filled);
    return filled;
}

}  // namespace platform::gdi
