#pragma once
// Test helpers for the PDF417 encoder: a sink that records what the painter
// paints, images of the painted rectangles written as PNG, and decoding by
// zxing-cpp's reader (ZXingReader) and by zxing's codeword table (through
// pdf417_codewords.py).

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/barcode/barcode_modules_blocks.h"
#include "engine/barcode/barcode_rect_sink.h"
#include "testsupport/testsupport.h"

namespace fv::pdf417_test {

// Records every rectangle, and counts the state saves and restores.
class RectRecorder : public BarcodeRectSink {
public:
    explicit RectRecorder(Size dpi = {300, 300}) : dpi_(dpi) {}
    Size Resolution() const override { return dpi_; }
    void SaveState() override { ++saves; }
    void RestoreState() override { ++restores; }
    void PaintRectangle(const Rect& rect) override { rects.push_back(rect); }

    std::vector<Rect> rects;
    int saves = 0;
    int restores = 0;

private:
    Size dpi_;
};

struct GreyImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // 0 black, 255 white
};

// The smallest rectangle holding all of them (right and bottom exclusive).
Rect BoundingBox(const std::vector<Rect>& rects);

// The rectangles black on white around `box` (their bounding box when not
// given) with a white quiet zone of `margin` pixels. With `inverted`, the
// box is black and the rectangles white: a symbol painted in light ink on a
// dark area.
GreyImage RenderRects(const std::vector<Rect>& rects, int margin, std::optional<Rect> box = {}, bool inverted = false);

void WritePng(const std::filesystem::path& file, const GreyImage& image);

// What ZXingReader tells of one image (the first symbol it reads).
struct Decoded {
    bool found = false;
    std::string bytes;
    int eccLevel = -1;
    int rotation = -1;  // degrees
    bool mirrored = false;
    int segmentNumber = -1;  // structured append: symbol n (from 1) of count
    int segmentCount = -1;
    std::string fileId;  // zxing's "parity/id": the file id codewords, three digits each
};

// Reads every file with one run of ZXingReader (PDF417 only). The parts of
// a macro PDF417 found in them are also joined by the reader: `joined`
// receives the bytes of the whole message.
std::vector<Decoded> DecodePdf417(const std::vector<std::filesystem::path>& files, std::string* joined = nullptr);

// Paints the record with FvPdfDraw on a recorder and renders it with a
// quiet zone of four modules; nullopt (with the result in `result`) when the
// draw fails.
std::optional<GreyImage> DrawToImage(FvPdfParam& record, int* result = nullptr, Size dpi = {300, 300});

// Keeps the folder (and says where) when PDF417_TEST_KEEP is set, to look
// at the images a test painted.
void KeepWhenAsked(testsupport::TempDir& dir);

// The path of the Python reader of bar-pattern texts.
std::filesystem::path CodewordScript();

// Runs pdf417_codewords.py on a pattern text (and the data of its set, for
// the CRC): its output lines by key ("rows", "codewords", "macro.index" ...).
std::map<std::string, std::string> ReadCodewords(const std::string& pattern, const std::string* data = nullptr);

// The numbers of a line of ReadCodewords.
std::vector<int> Numbers(const std::string& line);

// A record with the encoder's defaults for `data`, element size fixed at
// `module` pixels (rows three modules high), in the current layout.
FvPdfParam MakeRecord(const std::string& data, int module = 3);

}  // namespace fv::pdf417_test
