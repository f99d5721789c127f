// Fuzz target: the QR entry points on arbitrary parameters and data. The
// first 24 bytes fill the fields of both blocks (model, level, mask,
// version, structured append, set parity, resolution, scale, place, size,
// cell mode and sizes, corrections, resolution mode, direction); the rest
// is the data. The device only checks what it is asked to draw.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/barcode/qr/qr_entry_points.h"
#include "engine/barcode/qr/qr_module_sink.h"

namespace {

class CheckingSink : public fv::QRModuleSink {
public:
    int LogPixelsX() const override { return 300; }
    int LogPixelsY() const override { return 600; }
    fv::Rect ClipBox() const override { return {-100, -100, 1000, 1000}; }
    void SaveState() override { ++depth_; }
    void RestoreState() override {
        if (--depth_ < 0) std::abort();
    }
    void FillModule(const fv::Rect& r) override {
        if (r.right <= r.left || r.bottom <= r.top) std::abort();  // empty rectangles are never drawn
        ++calls_;
    }
    void SetPixel(int, int, std::uint32_t) override {
        if (++calls_ > 2'000'000) std::abort();  // a mark dots only the device's area
    }
    void FrameRect(const fv::Rect&, std::uint32_t) override { ++calls_; }
    int depth() const { return depth_; }

private:
    int depth_ = 0;
    long calls_ = 0;
};

std::int32_t Field(const std::uint8_t* p, int spread, int offset) {
    return static_cast<std::int32_t>(p[0] % spread) + offset;
}

std::int32_t Wide(const std::uint8_t* p) {
    std::int32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kHeader = 24;
    if (size < kHeader) return 0;
    QRParamBlock param{};
    QRDrawBlock draw{};
    fv::FvQRDefaultStruct(&param, &draw);
    param.Model = Field(data + 0, 4, -1);
    param.EccLevel = Field(data + 1, 6, -1);
    param.Mask = Field(data + 2, 12, -2);
    param.Version = Field(data + 3, 44, -1);
    param.StructuredAppend = data[4] & 1;
    param.PartNumber = Field(data + 5, 19, -1);
    param.PartCount = Field(data + 6, 19, -1);
    param.SetParity = data[7] & 1 ? kQRSetParityGiven | data[8] : 0;
    draw.DpiX = Field(data + 9, 8, 0) * 150;
    draw.DpiY = Field(data + 10, 8, 0) * 150;
    draw.Scale = Field(data + 11, 250, -10);
    draw.X = data[12] & 0x80 ? Wide(data + 12) : Field(data + 12, 128, 0) * 10000;
    draw.Width = data[16] & 0x80 ? Wide(data + 16) : Field(data + 16, 128, 0) * 20000;
    draw.Height = draw.Width / (1 + data[13] % 3);
    draw.CellMode = Field(data + 20, 3, 0);
    draw.CellWidth = data[21] & 0x80 ? Wide(data + 13) : Field(data + 21, 40, -5);
    draw.CellHeight = Field(data + 22, 40, -5);
    draw.CorrectWidth = Field(data + 22, 12, -2);
    draw.CorrectHeight = Field(data + 21, 12, -2);
    draw.ResolutionMode = Field(data + 23, 5, 0);
    draw.Direction = Field(data + 23, 6, 0);

    const std::size_t length = size - kHeader;
    // A length field that disagrees with the data is a caller's fault the
    // encoder cannot see; give it the true length, or less.
    param.DataLength = static_cast<std::int32_t>(length > 8000 ? 8000 : length);
    param.Data = length > 0 ? data + kHeader : nullptr;

    const int checked = fv::FvQRCheckData(&param);
    CheckingSink sink;
    draw.Dc = &sink;
    QRDrawBlock sized = draw;
    const int calc = fv::FvQRDummyCalcSize(&param, &sized);
    if (calc != checked) std::abort();  // both analyse the data alike
    if (calc == 0 && sized.CellMode != 1) std::abort();
    const int drawn = fv::FvQRDraw(&param, &draw);
    if (drawn != checked) std::abort();
    if (sink.depth() != 0) std::abort();
    for (const int code : {checked, drawn})
        if (code != 0 && code != 2 && code != 4 && code != 5 && code != 6 && code != 11 && code != 12) std::abort();
    return 0;
}
