#include "platform/gdi/bold_glyph_images.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

namespace platform::gdi {
namespace {

// Positions are kept to a quarter of a pixel along the baseline and to
// whole pixels across it, as the painter keeps regular glyphs.
constexpr double kStepsX = 4, kStepsY = 1;
// The pixels of all images kept (32 MB): a page of ideographs of the
// largest cached size.
constexpr long long kMostPixels = 1LL << 23;

using Key = std::tuple<std::uint64_t, std::uint32_t, QRgb, int, int>;

struct Made {
    QImage image;
    QPoint offset;  // of the image's corner from the whole pixel of the glyph's origin
};

class Images {
public:
    static Images& Kept() {
        static auto& kept = *new Images;
        return kept;
    }

    Made Get(const Key& key, const QPainterPath& outline, QRgb colour, QPointF phase) {
        {
            std::lock_guard lock(mutex_);
            if (const auto it = made_.find(key); it != made_.end()) return it->second;
        }
        const Made made = Make(outline, colour, phase);
        const long long pixels = static_cast<long long>(made.image.width()) * made.image.height();
        std::lock_guard lock(mutex_);
        if (pixels_ + pixels > kMostPixels) {
            made_.clear();
            pixels_ = 0;
        }
        if (made_.emplace(key, made).second) pixels_ += pixels;
        return made;
    }

private:
    static Made Make(const QPainterPath& outline, QRgb colour, QPointF phase) {
        const QRectF bounds = outline.controlPointRect().translated(phase);
        const QPoint corner(static_cast<int>(std::floor(bounds.left())) - 1,
                            static_cast<int>(std::floor(bounds.top())) - 1);
        const QSize size(static_cast<int>(std::ceil(bounds.right())) + 1 - corner.x(),
                         static_cast<int>(std::ceil(bounds.bottom())) + 1 - corner.y());
        Made made{QImage(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied), corner};
        made.image.fill(Qt::transparent);
        QPainter painter(&made.image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.translate(phase - QPointF(corner));
        painter.fillPath(outline, QColor::fromRgb(colour));
        return made;
    }

    std::mutex mutex_;
    std::map<Key, Made> made_;
    long long pixels_ = 0;
};

// A position as the whole pixel it lies in and its quarter-pixel phase.
struct Snapped {
    QPoint whole;
    int phase_x = 0, phase_y = 0;
};

Snapped Snap(QPointF at) {
    const double qx = std::round(at.x() * kStepsX), qy = std::round(at.y() * kStepsY);
    Snapped s;
    s.whole = QPoint(static_cast<int>(std::floor(qx / kStepsX)), static_cast<int>(std::floor(qy / kStepsY)));
    s.phase_x = static_cast<int>(qx - s.whole.x() * kStepsX);
    s.phase_y = static_cast<int>(qy - s.whole.y() * kStepsY);
    return s;
}

QPointF Phase(const Snapped& s) { return {s.phase_x / kStepsX, s.phase_y / kStepsY}; }

}  // namespace

QImage BoldGlyphImage(std::uint64_t font, std::uint32_t glyph, const QPainterPath& outline, QRgb colour, QPointF at,
                      QPoint* corner) {
    const Snapped s = Snap(at);
    const Made made = Images::Kept().Get(Key{font, glyph, colour, s.phase_x, s.phase_y}, outline, colour, Phase(s));
    *corner = s.whole + made.offset;
    return made.image;
}

}  // namespace platform::gdi
