#include "platform/gdi/font.h"
#include <algorithm>

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QPainterPath>
#include <QString>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/gdi/font_files.h"

namespace platform::gdi {
namespace {

// A height of 0 asks for the face's default size.
constexpr double kDefaultEm = 12;
// The slant of a synthesised italic: 1 in 5, about 11 degrees.
constexpr double kItalicSlant = 0.2;

// A raw font of the family at 100 pixels, or an invalid one when the
// painting library answers the family with another face.
QRawFont RawFontOf(const QString& family) {
    QFont font(family);
    font.setPixelSize(100);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoFontMerging);
    QRawFont raw = QRawFont::fromFont(font);
    return raw.isValid() && raw.familyName() == family ? raw : QRawFont();
}

// The face of the file that fontconfig chose. The painting library finds
// an installed family by itself (its fonts reach a PDF as text, in embedded
// subsets); a file it does not know is registered with it once. (Fonts
// made straight from a file's bytes would not reach a PDF as text.)
QRawFont RawFontOfFile(const FontFileLocation& location) {
    static std::mutex mutex;
    static std::map<std::string, QString> registered;
    const QString family = QString::fromStdString(location.family);
    if (QRawFont raw = RawFontOf(family); raw.isValid()) return raw;
    std::lock_guard lock(mutex);
    auto it = registered.find(location.path);
    if (it == registered.end()) {
        const int id = QFontDatabase::addApplicationFont(QString::fromStdString(location.path));
        it = registered.emplace(location.path, id < 0 ? QString() : QFontDatabase::applicationFontFamilies(id).value(0))
                 .first;
    }
    return it->second.isEmpty() ? QRawFont() : RawFontOf(it->second);
}

}  // namespace

std::shared_ptr<const DeviceFont> DeviceFont::Make(const LogFont& font, double scale_x, double scale_y) {
    // Fonts are asked for again and again (two per text object, one per
    // layout); a small cache keeps the last ones made.
    using Key = std::tuple<std::string, int, int, int, int, int, int, int, double, double>;
    static std::mutex mutex;
    static std::map<Key, std::shared_ptr<const DeviceFont>> cache;
    const Key key{font.face_name,     font.char_set,    font.height, font.width, font.escapement,
                  font.weight >= 600, font.italic != 0, 0,           scale_x,    scale_y};
    {
        std::lock_guard lock(mutex);
        if (auto it = cache.find(key); it != cache.end()) return it->second;
    }
    auto made = MakeUncached(font, scale_x, scale_y);
    std::lock_guard lock(mutex);
    if (cache.size() >= 64) cache.clear();
    cache.emplace(key, made);
    return made;
}

std::shared_ptr<const DeviceFont> DeviceFont::MakeUncached(const LogFont& font, double scale_x, double scale_y) {
    auto made = std::make_shared<DeviceFont>();
    const FontFileLocation location = FindFontFile(font.face_name, font.char_set);
    if (location.path.empty()) return made;

    // Sizes in device pixels: the em from the height, the stretch from the
    // width against half the em.
    // A positive height is the cell, which is the em (see the header).
    double em = std::abs(font.height * scale_y);
    if (font.height == 0) em = kDefaultEm;
    made->em_ = em;
    made->raw_ = RawFontOfFile(location);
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
    return raw_.glyphIndexesForString(text);
}

QVector<QPointF> DeviceFont::Advances(const QVector<quint32>& glyphs) const {
    if (!raw_.isValid()) return QVector<QPointF>(glyphs.size());
    QVector<QPointF> advances =
        raw_.advancesForGlyphIndexes(glyphs, QRawFont::SeparateAdvances | QRawFont::UseDesignMetrics);
    for (QPointF& a : advances) a = QPointF(a.x(), 0);
    return advances;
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
    return raw_.isValid() ? raw_.pathForGlyph(glyph) : QPainterPath();
}

}  // namespace platform::gdi
