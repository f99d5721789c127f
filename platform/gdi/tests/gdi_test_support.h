#pragma once
// A small canvas for the device-context tests: an image surface with its
// device context, and ways to read the pixels back.

#include <QGuiApplication>
#include <QImage>
#include <memory>
#include <string>

#include "platform/gdi/device_context.h"
#include "platform/gdi/image_surface.h"

namespace gditest {

inline void EnsureGuiApplication() {
    if (QCoreApplication::instance() != nullptr) return;
    static int argc = 1;
    static char name[] = "gdi_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: a static one is destroyed after the font database, and
    // with fonts registered at run time its destructor read freed memory.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

inline constexpr QRgb kWhite = 0xFFFFFFFF;
inline constexpr QRgb kBlack = 0xFF000000;

inline QRgb Rgb(platform::gdi::ColorRef c) {
    return qRgb(platform::gdi::GetRValue(c), platform::gdi::GetGValue(c), platform::gdi::GetBValue(c));
}

class Canvas {
public:
    explicit Canvas(int width = 64, int height = 64, int dpi = 300)
        : surface_(width, height, dpi, dpi), dc_(std::make_unique<platform::gdi::DeviceContext>(surface_)) {}

    platform::gdi::DeviceContext& dc() { return *dc_; }
    // Ends painting and answers the image.
    const QImage& image() {
        if (dc_) dc_->EndDoc();
        return surface_.Image();
    }
    QRgb at(int x, int y) { return image().pixel(x, y); }
    bool inked(int x, int y) { return at(x, y) != kWhite; }
    // The pixels of a row (or column) as a string: '#' for `ink`, '.' else.
    std::string row(int y, int x0, int x1, QRgb ink = kBlack) {
        std::string s;
        for (int x = x0; x < x1; ++x) s += at(x, y) == ink ? '#' : '.';
        return s;
    }
    std::string column(int x, int y0, int y1, QRgb ink = kBlack) {
        std::string s;
        for (int y = y0; y < y1; ++y) s += at(x, y) == ink ? '#' : '.';
        return s;
    }
    int count(QRgb colour) {
        int n = 0;
        const QImage& img = image();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == colour;
        return n;
    }
    // The bounds of every pixel that is not white: left, top, right, bottom
    // (exclusive); all -1 when the image is blank.
    QRect inkBounds() {
        const QImage& img = image();
        int l = img.width(), t = img.height(), r = -1, b = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) != kWhite) {
                    l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
                }
        return r < 0 ? QRect() : QRect(QPoint(l, t), QPoint(r, b));
    }

private:
    platform::gdi::ImageSurface surface_;
    std::unique_ptr<platform::gdi::DeviceContext> dc_;
};

}  // namespace gditest
