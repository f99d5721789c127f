#pragma once
// Test helpers for the QR encoder: a raster device to paint on, symbols as
// images, the readers (zbarimg, zxing-cpp, zxing-wasm under Node) and the
// reference encoders (qrcodegen, segno) run by Debian's Python.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/barcode/qr/qr_encoder.h"
#include "engine/barcode/qr/qr_module_sink.h"

namespace fv::qr_test {

// A white greyscale image (0 black, 255 white).
struct Raster {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    Raster(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 255) {}
    bool IsBlack(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x] == 0; }
    void Set(int x, int y) {
        if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<std::size_t>(y) * width + x] = 0;
    }
    int BlackCount() const;
};

// A device of a given resolution over a raster; it keeps what it was asked
// to do.
class RasterSink : public QRModuleSink {
public:
    RasterSink(int width, int height, int dpi_x = 600, int dpi_y = 600)
        : raster(width, height), dpi_x_(dpi_x), dpi_y_(dpi_y) {}

    int LogPixelsX() const override { return dpi_x_; }
    int LogPixelsY() const override { return dpi_y_; }
    Rect ClipBox() const override { return {0, 0, raster.width, raster.height}; }
    void SaveState() override {
        ++saves;
        ++depth;
    }
    void RestoreState() override { --depth; }
    void FillModule(const Rect& r) override;
    void SetPixel(int x, int y, std::uint32_t color) override;
    void FrameRect(const Rect& r, std::uint32_t color) override;

    Raster raster;
    std::vector<Rect> modules;  // every FillModule
    std::vector<Rect> frames;
    int pixels_set = 0;
    std::uint32_t last_pixel_color = 0;
    int saves = 0;
    int depth = 0;

private:
    int dpi_x_, dpi_y_;
};

// A symbol as black modules of `module_px` pixels on white, with a quiet
// zone of `quiet` modules.
Raster SymbolRaster(const QRSymbol& symbol, int module_px = 4, int quiet = 4);
// Several symbols side by side in one image.
Raster SymbolsRaster(const std::vector<QRSymbol>& symbols, int module_px = 4, int quiet = 4);

// The modules as text: rows of '0' and '1' joined by '/'.
std::string MatrixText(const QRSymbol& symbol);

void WritePng(const Raster& raster, const std::filesystem::path& file);
void WritePgm(const Raster& raster, const std::filesystem::path& file);

// What zbarimg reads in an image: the bytes of each symbol (parts of a
// structured-append set joined), or nullopt when it reads nothing.
std::optional<std::string> ZbarRead(const Raster& raster);

struct ZXingSymbol {
    std::string format;
    std::string bytes;
    int sequence_index = -1;  // 1-based part, -1 when not part of a set
    int sequence_count = -1;
    std::string sequence_id;  // the parity as zxing-cpp reports it
};
// The symbols zxing-cpp's reader (ZXingReader) finds in an image.
std::vector<ZXingSymbol> ZXingRead(const Raster& raster);
// The bytes of each symbol the Python binding of zxing-cpp reads in each
// image, in order; one entry per image ("" when it read nothing).
std::vector<std::string> ZXingPythonRead(const std::vector<Raster>& rasters);

// Node with the zxing-wasm package installed by the tests' setup script,
// when both are there.
std::optional<std::filesystem::path> ZXingWasmFolder();
struct WasmSymbol {
    bool detected = false;   // found by the reader's detector, not only as a whole-image symbol
    std::string identifier;  // "]Q0" Model 1, "]Q1" Model 2 ...
    std::string version;
    std::string level;  // "L", "M", "Q", "H"
    std::string bytes;
    bool valid = false;
};
// What zxing-wasm reads in each image, one list per image.
std::vector<std::vector<WasmSymbol>> ZXingWasmRead(const std::vector<Raster>& rasters);

// Hex of bytes, for messages and the oracle scripts.
std::string Hex(const std::string& bytes);
std::string Unhex(const std::string& hex);

}  // namespace fv::qr_test
