/*
 * Turns FvPdfDraw's painted rectangles, caught by a RectRecorder, into an 8-bit grey image with a
 * white quiet zone, which libpng writes out. DecodePdf417 runs ZXingReader once over all the PNGs
 * and splits its text output by file. ReadCodewords runs the Python codeword script and keys its
 * output lines. MakeRecord builds the starting record, whose Data points into the caller's string.
 */
#include "pdf417_test_image.h"

#include <png.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "engine/barcode/pdf417/pdf417_entry_points.h"
#include "testsupport/testsupport.h"

namespace fv::pdf417_test {

// Starts from an inside-out box so the first rectangle sets every edge. An empty list gives a
// default Rect.
Rect BoundingBox(const std::vector<Rect>& rects) {
    if (rects.empty()) return {};
    Rect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const Rect& r : rects) {
        box.left = std::min(box.left, r.left);
        box.top = std::min(box.top, r.top);
        box.right = std::max(box.right, r.right);
        box.bottom = std::max(box.bottom, r.bottom);
    }
    return box;
}

// The image spans the area plus the margin on each side and starts white. An area from x = 100 to
// 150 with margin 12 is 74 pixels wide, and x = 100 lands on column 12.
GreyImage RenderRects(const std::vector<Rect>& rects, int margin, std::optional<Rect> box, bool inverted) {
    const Rect area = box.value_or(BoundingBox(rects));
    GreyImage image;
    image.width = area.Width() + 2 * margin;
    image.height = area.Height() + 2 * margin;
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 255);
    const auto fill = [&](const Rect& r, std::uint8_t value) {
        // Clipping to the area widened by the margin keeps every write inside the pixel buffer.
        for (int y = std::max(r.top, area.top - margin); y < std::min(r.bottom, area.bottom + margin); ++y) {
            for (int x = std::max(r.left, area.left - margin); x < std::min(r.right, area.right + margin); ++x) {
                image.pixels[static_cast<std::size_t>(y - area.top + margin) * image.width + (x - area.left + margin)] =
                    value;
            }
        }
    };
    // The dark area is filled before the rectangles so they show light on it.
    if (inverted) fill(area, 0);
    for (const Rect& r : rects) fill(r, inverted ? 255 : 0);
    return image;
}

void WritePng(const std::filesystem::path& file, const GreyImage& image) {
    FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) throw std::runtime_error("cannot write " + file.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here with a nonzero value, and the structures and file
    // are released before throwing.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
        throw std::runtime_error("cannot write " + file.string());
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        png_write_row(png, image.pixels.data() + static_cast<std::size_t>(y) * image.width);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
}

namespace {

std::string After(const std::string& line, const std::string& key) {
    // rfind at position 0 is a prefix test. An empty result means the key is absent or has nothing
    // after it.
    return line.rfind(key, 0) == 0 ? line.substr(key.size()) : std::string();
}

std::string Trim(std::string s) {
    const auto first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first);
}

std::string HexBytes(const std::string& hex) {
    std::string bytes;
    std::istringstream in(hex);
    std::string pair;
    while (in >> pair) bytes.push_back(static_cast<char>(std::stoi(pair, nullptr, 16)));
    return bytes;
}

}  // namespace

std::vector<Decoded> DecodePdf417(const std::vector<std::filesystem::path>& files, std::string* joined) {
    std::vector<std::string> argv{"ZXingReader", "-format", "PDF417"};
    for (const auto& f : files) argv.push_back(f.string());
    const testsupport::ProcessResult run = testsupport::run(argv);
    std::vector<Decoded> results(files.size());
    std::istringstream out(run.out);
    std::string line;
    // With one file, lines are credited to it from the start, without waiting for a File: line.
    int current = files.size() == 1 ? 0 : -1;
    bool seen = false;    // the current file's first symbol was read
    bool merged = false;  // the reader's join of a macro PDF417, after its parts
    while (std::getline(out, line)) {
        if (std::string file = After(line, "File:"); !file.empty()) {
            file = Trim(file);
            current = -1;
            seen = false;
            for (std::size_t i = 0; i < files.size(); ++i) {
                if (files[i].string() == file) current = static_cast<int>(i);
            }
            // A file named again heads the joined message.
            merged = current >= 0 && results[static_cast<std::size_t>(current)].found;
            continue;
        }
        // Once a file already read is named again, the lines that follow belong to the joined
        // message. Only their Bytes: line is kept, and only when joined is given.
        if (merged) {
            if (std::string v = After(line, "Bytes:"); !v.empty() && joined != nullptr) *joined = HexBytes(v);
            continue;
        }
        if (current < 0) continue;
        Decoded& d = results[static_cast<std::size_t>(current)];
        // Fields are taken only until seen is set. An empty line after a found symbol sets it, so
        // later symbols in the same image are ignored.
        if (std::string v = After(line, "Bytes:"); !v.empty() && !seen) {
            d.found = true;
            d.bytes = HexBytes(v);
        } else if (std::string v = After(line, "EC Level:"); !v.empty() && !seen) {
            d.eccLevel = std::stoi(Trim(v));
        } else if (std::string v = After(line, "Rotation:"); !v.empty() && !seen) {
            d.rotation = std::stoi(Trim(v));
        } else if (std::string v = After(line, "IsMirrored:"); !v.empty() && !seen) {
            d.mirrored = Trim(v) == "true";
        } else if (std::string v = After(line, "Structured Append: symbol "); !v.empty() && !seen) {
            // Reads the n of m counts, and the file id between the first and last single quote.
            std::sscanf(v.c_str(), "%d of %d", &d.segmentNumber, &d.segmentCount);
            const auto quote = v.find('\'');
            if (quote != std::string::npos) d.fileId = v.substr(quote + 1, v.rfind('\'') - quote - 1);
        } else if (line.empty() && d.found) {
            seen = true;
        }
    }
    return results;
}

std::optional<GreyImage> DrawToImage(FvPdfParam& record, int* result, Size dpi) {
    RectRecorder sink(dpi);
    // Dc points at the local recorder only for the draw and is cleared afterwards, so the record
    // never refers to it once it is gone.
    record.Dc = &sink;
    const int drawn = FvPdfDraw(&record);
    record.Dc = nullptr;
    if (result != nullptr) *result = drawn;
    if (drawn != 0) return std::nullopt;
    // The quiet zone is four modules of ElementWidth pixels each, 12 pixels for the default module
    // of 3.
    return RenderRects(sink.rects, 4 * record.ElementWidth);
}

void KeepWhenAsked(testsupport::TempDir& dir) {
    if (std::getenv("PDF417_TEST_KEEP") == nullptr) return;
    dir.keep();
    std::printf("images in %s\n", dir.path().c_str());
}

std::filesystem::path CodewordScript() {
    return std::filesystem::path(ORVANE_SOURCE_DIR) / "engine/barcode/tests/pdf417_codewords.py";
}

std::map<std::string, std::string> ReadCodewords(const std::string& pattern, const std::string* data) {
    testsupport::TempDir dir("pdf417-codewords");
    testsupport::write_file(dir / "pattern.txt", pattern);
    std::vector<std::string> argv{"/usr/bin/python3", CodewordScript().string(), (dir / "pattern.txt").string()};
    if (data != nullptr) {
        testsupport::write_file(dir / "data.bin", *data);
        argv.push_back((dir / "data.bin").string());
    }
    const testsupport::ProcessResult run = testsupport::run(argv);
    std::map<std::string, std::string> lines;
    std::istringstream out(run.out);
    std::string line;
    while (std::getline(out, line)) {
        const auto space = line.find(' ');
        // Each line splits at its first space into key and rest. A line without a space maps its
        // key to an empty value, and a repeated key keeps its last value.
        lines[line.substr(0, space)] = space == std::string::npos ? std::string() : line.substr(space + 1);
    }
    // A failed run is reported under the key error with the full output, beside whatever keys were
    // parsed.
    if (run.exit_code != 0) lines["error"] = run.out;
    return lines;
}

std::vector<int> Numbers(const std::string& line) {
    std::vector<int> numbers;
    std::istringstream in(line);
    int n = 0;
    while (in >> n) numbers.push_back(n);
    return numbers;
}

FvPdfParam MakeRecord(const std::string& data, int module) {
    FvPdfVersionCheck();
    FvPdfParam p{};
    // Defaults first, then element mode 1 with modules `module` pixels wide and three times as
    // high: 3 by 9 by default.
    FvPdfInitialize(&p);
    p.ElementMode = 1;
    p.ElementWidth = module;
    p.ElementHeight = 3 * module;
    p.Data = reinterpret_cast<const std::uint8_t*>(data.data());
    p.DataLength = static_cast<std::int32_t>(data.size());
    return p;
}

}  // namespace fv::pdf417_test
