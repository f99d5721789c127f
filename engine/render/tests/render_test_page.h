#pragma once
// A page for the renderer's tests: a form with layers built in memory,
// drawn with the page protocol on an image at a chosen resolution, and
// ways to read the pixels back. Lengths are given in device pixels of the
// page (px) and turned into form units.

#include <QGuiApplication>
#include <QImage>
#include <memory>
#include <string>
#include <utility>

#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_layer.h"
#include "engine/render/page_protocol.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/image_surface.h"

namespace rendertest {

inline void EnsureGuiApplication() {
    if (QCoreApplication::instance() != nullptr) return;
    static int argc = 1;
    static char name[] = "render_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: a static one is destroyed after the font database, and
    // with fonts registered at run time its destructor read freed memory.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

inline constexpr QRgb kWhite = 0xFFFFFFFF;

// 0x00BBGGRR as the image's pixel value.
inline QRgb Rgb(std::uint32_t c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

class Page {
public:
    explicit Page(int width = 200, int height = 200, int dpi = 300)
        : dpi_(dpi), surface_(width, height, dpi, dpi), dc_(std::make_unique<platform::gdi::DeviceContext>(surface_)) {
        AddLayer();
    }

    // Form units of n device pixels.
    std::int32_t px(double n) const { return static_cast<std::int32_t>(n * 1440000.0 / dpi_); }

    fv::FvLayer& AddLayer() {
        auto layer = std::make_unique<fv::FvLayer>();
        return *form_.AppendLayer(std::move(layer));
    }
    fv::FvLayer& layer(std::size_t i = 0) { return *form_.Layers.at(i); }
    fv::FvFedObject& form() { return form_; }
    platform::gdi::DeviceContext& dc() { return *dc_; }

    template <class T>
    T& Add(std::unique_ptr<T> object, std::size_t layer_index = 0) {
        T& ref = *object;
        form_.Layers.at(layer_index)->AppendObject(std::move(object));
        return ref;
    }

    // The whole page through the page protocol.
    void Render(const fv::PageRenderOptions& options = {}) { fv::DrawFormPage(*dc_, form_, options); }

    const QImage& image() {
        dc_->EndDoc();
        return surface_.Image();
    }
    QRgb at(int x, int y) { return image().pixel(x, y); }
    int count(QRgb colour) {
        int n = 0;
        const QImage& img = image();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == colour;
        return n;
    }
    int countIn(const QRect& r, QRgb colour) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) n += at(x, y) == colour;
        return n;
    }
    std::string row(int y, int x0, int x1, QRgb ink) {
        std::string s;
        for (int x = x0; x < x1; ++x) s += at(x, y) == ink ? '#' : '.';
        return s;
    }
    std::string column(int x, int y0, int y1, QRgb ink) {
        std::string s;
        for (int y = y0; y < y1; ++y) s += at(x, y) == ink ? '#' : '.';
        return s;
    }
    void Save(const std::string& path) { image().save(QString::fromStdString(path)); }

private:
    int dpi_;
    fv::FvFedObject form_;
    platform::gdi::ImageSurface surface_;
    std::unique_ptr<platform::gdi::DeviceContext> dc_;
};

}  // namespace rendertest
