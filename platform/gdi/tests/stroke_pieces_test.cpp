// A long path stroked in pieces paints what the whole path stroked at once
// paints, for every cap and join, open and closed figures, lines and
// curves, many short figures. A dashed path's dashes are made only where
// they can show.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi/dashes.h"
#include "platform/gdi/stroke_pieces.h"

namespace {

using platform::gdi::DashesOf;
using platform::gdi::StrokePieces;
using platform::gdi::StrokeStep;

constexpr int kSide = 240;
constexpr int kMostElements = 64;

QImage Blank() {
    QImage image(kSide, kSide, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QImage Whole(const QPainterPath& path, const QPen& pen) {
    QImage image = Blank();
    QPainter painter(&image);
    painter.setPen(pen);
    painter.drawPath(path);
    return image;
}

QImage InPieces(const QPainterPath& path, const QPen& pen) {
    QImage image = Blank();
    QPainter painter(&image);
    for (const StrokeStep& step : StrokePieces(path, pen, kMostElements)) {
        painter.setPen(step.fill ? QPen(Qt::NoPen) : step.pen);
        painter.setBrush(step.fill ? step.pen.brush() : QBrush(Qt::NoBrush));
        painter.drawPath(step.path);
    }
    return image;
}

int PixelsApart(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// A random walk of sharp turns, every few points one repeated.
QPainterPath Zigzag(int points, bool closed, bool curves) {
    std::mt19937 random(78);
    std::uniform_real_distribution<double> at(30, kSide - 30);
    QPainterPath path(QPointF(at(random), at(random)));
    for (int i = 1; i < points; ++i) {
        const QPointF to(at(random), at(random));
        if (i % 7 == 0) {
            path.lineTo(path.currentPosition());
        } else if (curves) {
            path.cubicTo(QPointF(at(random), at(random)), QPointF(at(random), at(random)), to);
        } else {
            path.lineTo(to);
        }
    }
    if (closed) path.closeSubpath();
    return path;
}

// Rows of sharp teeth, one under the other, that touch nowhere: every
// join and end shows.
QPainterPath Teeth(bool closed) {
    QPainterPath path(QPointF(12, 12));
    for (int row = 0; row < 10; ++row) {
        const bool rightwards = row % 2 == 0;
        for (int i = 0; i <= 100; ++i) {
            const double x = rightwards ? 12 + 2 * i : 212 - 2 * i;
            path.lineTo(x, 12 + 20 * row + (i % 2 == 0 ? 0 : 9));
        }
    }
    if (closed) path.closeSubpath();
    return path;
}

QPen Pen(Qt::PenCapStyle cap, Qt::PenJoinStyle join, double width = 9) {
    QPen pen(QBrush(QColor(20, 40, 200)), width, Qt::SolidLine, cap, join);
    pen.setMiterLimit(10);
    return pen;
}

TEST(StrokePieces, ASolidPenPaintsWhatTheWholePathPaints) {
    const struct {
        std::string what;
        QPainterPath path;
        QPen pen;
    } cases[] = {
        {"teeth, square caps, mitred joins", Teeth(false), Pen(Qt::SquareCap, Qt::MiterJoin, 2)},
        {"teeth, round caps, bevelled joins", Teeth(false), Pen(Qt::RoundCap, Qt::BevelJoin, 2)},
        {"teeth closed", Teeth(true), Pen(Qt::FlatCap, Qt::MiterJoin, 2)},
        {"round caps and joins", Zigzag(400, false, false), Pen(Qt::RoundCap, Qt::RoundJoin)},
        {"flat caps, mitred joins", Zigzag(400, false, false), Pen(Qt::FlatCap, Qt::MiterJoin)},
        {"square caps, bevelled joins", Zigzag(400, false, false), Pen(Qt::SquareCap, Qt::BevelJoin)},
        {"closed, mitred", Zigzag(400, true, false), Pen(Qt::SquareCap, Qt::MiterJoin)},
        {"closed, round", Zigzag(400, true, false), Pen(Qt::RoundCap, Qt::RoundJoin)},
        {"curves", Zigzag(120, false, true), Pen(Qt::SquareCap, Qt::MiterJoin, 5)},
        {"a wide pen", Zigzag(300, false, false), Pen(Qt::RoundCap, Qt::RoundJoin, 60)},
        {"many short figures",
         [] {
             QPainterPath path;
             for (int i = 0; i < 500; ++i) {
                 path.moveTo(10 + i % 200, 10 + i / 3);
                 path.lineTo(30 + i % 180, 20 + i / 3);
             }
             return path;
         }(),
         Pen(Qt::SquareCap, Qt::MiterJoin, 3)},
    };
    for (const auto& c : cases) {
        ASSERT_GT(StrokePieces(c.path, c.pen, kMostElements).size(), 2u) << c.what;
        const QImage whole = Whole(c.path, c.pen);
        EXPECT_LE(PixelsApart(whole, InPieces(c.path, c.pen)), c.pen.capStyle() == Qt::RoundCap ? 4 : 0) << c.what;
        EXPECT_GT(PixelsApart(whole, Blank()), 2000) << c.what;
    }
}

// A path within the bound is one step, painted as it is.
TEST(StrokePieces, AShortPathIsOneStep) {
    const QPainterPath path = Zigzag(20, false, false);
    const std::vector<StrokeStep> steps = StrokePieces(path, Pen(Qt::SquareCap, Qt::MiterJoin), kMostElements);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].path, path);
    EXPECT_FALSE(steps[0].fill);
}

// The dashes of a path are made only near the painted square, the pattern
// carried over the rest: a line ten million pixels long through it makes
// the square's few dashes, and lines in and out of it paint there what
// their dashes made whole paint.
TEST(Dashes, AreMadeOnlyWhereTheyCanShowInThePatternsPhase) {
    const std::vector<double> pattern{2, 2, 0.01, 2};  // dash, gap, dot, gap in pen widths
    constexpr double kWidth = 6;
    const QRectF square(0, 0, kSide, kSide), everywhere(-1e8, -1e8, 2e8, 2e8);
    QPainterPath far;
    far.moveTo(-1e7, 100.5);
    far.lineTo(1e7, 130.25);
    EXPECT_LT(DashesOf(far, pattern, kWidth, 0.5, square).elementCount(), 200);

    QPainterPath zigzag;  // in and out of the square, corners on both sides
    zigzag.moveTo(-5000, -300);
    for (int i = 0; i < 12; ++i) zigzag.lineTo(-60 + 30 * i, i % 2 == 0 ? kSide + 900.5 : -600.25);
    zigzag.lineTo(9000, 120);
    QPen solid(Qt::black, kWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    // The same dashes, their ends a pixel row apart at most where one
    // falls on a pixel's centre (the pattern carried by arithmetic, not
    // dash by dash).
    for (const QPainterPath& path : {far, zigzag}) {
        const QImage near = Whole(DashesOf(path, pattern, kWidth, 0.5, square), solid);
        const QImage whole = Whole(DashesOf(path, pattern, kWidth, 0.5, everywhere), solid);
        int ink = 0, apart = 0;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                ink += whole.pixel(x, y) != qRgb(255, 255, 255);
                apart += near.pixel(x, y) != whole.pixel(x, y);
            }
        }
        EXPECT_GT(ink, 400);
        EXPECT_LE(apart, ink / 50);
    }
}

}  // namespace
