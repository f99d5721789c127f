/*
 * Paints QR symbols and recorded device calls into greyscale rasters, writes those rasters as PNG
 * or PGM, and runs external readers over them, parsing what each tool prints. RasterSink receives
 * the encoder's drawing calls, keeps a record of each one, and paints black into its Raster.
 * SymbolsRaster builds images straight from module matrices. Each reader helper writes its images
 * into a fresh temporary folder, runs one tool process and turns its output back into bytes with
 * Unhex. The zxing-wasm reader runs only when ZXingWasmFolder finds the package and the script.
 */
#include "qr_test_support.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "testsupport/testsupport.h"

namespace fv::qr_test {

// Counts pixels equal to 0, the only value Set writes. A freshly built raster is all 255 and
// counts 0.
int Raster::BlackCount() const { return static_cast<int>(std::count(pixels.begin(), pixels.end(), 0)); }

// Every rectangle is recorded, even one that lies off the raster; only the part clipped to the
// raster is painted. Right and bottom are exclusive, so a rectangle from left 2, top 3 to right 5,
// bottom 4 paints x 2 to 4 on row 3.
void RasterSink::FillModule(const Rect& r) {
    modules.push_back(r);
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, raster.height); ++y)
        for (int x = std::max(r.left, 0); x < std::min(r.right, raster.width); ++x) raster.Set(x, y);
}

// Any colour paints black. The count and the last colour let tests check what they asked for
// without reading pixels.
void RasterSink::SetPixel(int x, int y, std::uint32_t color) {
    ++pixels_set;
    last_pixel_color = color;
    raster.Set(x, y);
}

// Draws a one-pixel outline at top, bottom-1, left and right-1. Raster::Set drops coordinates
// outside the image, so a frame lying partly off the raster still draws its visible edges. The
// colour is not painted.
void RasterSink::FrameRect(const Rect& r, std::uint32_t) {
    frames.push_back(r);
    for (int x = std::max(r.left, 0); x < std::min(r.right, raster.width); ++x) {
        raster.Set(x, r.top);
        raster.Set(x, r.bottom - 1);
    }
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, raster.height); ++y) {
        raster.Set(r.left, y);
        raster.Set(r.right - 1, y);
    }
}

// Each symbol takes its size plus one quiet zone to its right, and one more quiet zone comes
// before the first. The height is the tallest symbol with quiet on both sides. For two 21-module
// symbols at 4 px with quiet 4: width (25+25)*4+16 = 216 and height 29*4 = 116.
Raster SymbolsRaster(const std::vector<QRSymbol>& symbols, int module_px, int quiet) {
    int width = 0, height = 0;
    for (const QRSymbol& s : symbols) {
        width += (s.size + quiet) * module_px;
        height = std::max(height, (s.size + 2 * quiet) * module_px);
    }
    width += quiet * module_px;
    Raster raster(width, height);
    // Symbols line up at the top: each is offset by `quiet` modules from the top edge, so a
    // shorter symbol leaves white below it.
    int left = quiet * module_px;
    for (const QRSymbol& s : symbols) {
        for (int y = 0; y < s.size; ++y)
            for (int x = 0; x < s.size; ++x)
                if (s.IsDark(x, y))
                    for (int py = 0; py < module_px; ++py)
                        for (int px = 0; px < module_px; ++px)
                            raster.Set(left + x * module_px + px, (quiet + y) * module_px + py);
        // Stepping by size plus quiet makes neighbouring symbols share a single quiet zone between
        // them.
        left += (s.size + quiet) * module_px;
    }
    return raster;
}

Raster SymbolRaster(const QRSymbol& symbol, int module_px, int quiet) {
    return SymbolsRaster({symbol}, module_px, quiet);
}

// A 21-module symbol gives 21 rows of 21 characters plus 20 separators, 461 characters in all.
std::string MatrixText(const QRSymbol& symbol) {
    std::string text;
    for (int y = 0; y < symbol.size; ++y) {
        if (y > 0) text += '/';
        for (int x = 0; x < symbol.size; ++x) text += symbol.IsDark(x, y) ? '1' : '0';
    }
    return text;
}

namespace {

// Most significant byte first, as PNG stores its lengths, dimensions and CRCs.
void PutBigEndian(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// `type` must point to four characters. The length field counts only the data, while the CRC (zlib
// crc32 from 0) covers the type and the data together.
void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    PutBigEndian(out, static_cast<std::uint32_t>(
                          crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

}  // namespace

void WritePng(const Raster& raster, const std::filesystem::path& file) {
    // The fixed PNG signature that every PNG file starts with.
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    PutBigEndian(header, static_cast<std::uint32_t>(raster.width));
    PutBigEndian(header, static_cast<std::uint32_t>(raster.height));
    // After the bit depth and colour type come the compression, filter and interlace methods, all
    // 0.
    header += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit greyscale
    PutChunk(png, "IHDR", header);
    std::string scanlines;
    // Each scanline starts with filter type 0 (none), so rows are stored raw; 0 stays black and
    // 255 stays white.
    for (int y = 0; y < raster.height; ++y) {
        scanlines += '\0';
        scanlines.append(reinterpret_cast<const char*>(&raster.pixels[static_cast<std::size_t>(y) * raster.width]),
                         static_cast<std::size_t>(raster.width));
    }
    // compressBound sizes the buffer for the worst case, compress writes the real length back into
    // `size`, and resize trims to that length.
    uLongf size = compressBound(static_cast<uLong>(scanlines.size()));
    std::string compressed(size, '\0');
    compress(reinterpret_cast<Bytef*>(compressed.data()), &size, reinterpret_cast<const Bytef*>(scanlines.data()),
             static_cast<uLong>(scanlines.size()));
    compressed.resize(size);
    PutChunk(png, "IDAT", compressed);
    // IEND carries no data and ends the file.
    PutChunk(png, "IEND", "");
    testsupport::write_file(file, png);
}

// Binary PGM: magic, width, height and maximum value on three header lines, then one byte per
// pixel row by row. The Python script splits on exactly these three newlines.
void WritePgm(const Raster& raster, const std::filesystem::path& file) {
    std::ostringstream out;
    out << "P5\n" << raster.width << ' ' << raster.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(raster.pixels.data()), static_cast<std::streamsize>(raster.pixels.size()));
    testsupport::write_file(file, out.str());
}

// -q and --raw ask zbarimg for the decoded data alone, and -Sbinary asks for the bytes
// unconverted. A failed run and an image with nothing read both give nullopt.
std::optional<std::string> ZbarRead(const Raster& raster) {
    testsupport::TempDir dir("qr-zbar");
    WritePng(raster, dir / "symbol.png");
    const auto result = testsupport::run({"zbarimg", "-q", "--raw", "-Sbinary", (dir / "symbol.png").string()});
    if (result.exit_code != 0 || result.out.empty()) return std::nullopt;
    return result.out;
}

namespace {

// Returns what follows `key` only when the line starts with it; otherwise it returns "". Callers
// treat "" as no match, so a key with nothing after it is ignored too.
std::string After(const std::string& line, const std::string& key) {
    return line.compare(0, key.size(), key) == 0 ? line.substr(key.size()) : std::string();
}

// Strips spaces, tabs and double quotes from both ends. A string made only of those becomes empty:
// the first erase takes all of it, and npos+1 wraps to 0 in the second.
std::string Trim(std::string s) {
    s.erase(0, s.find_first_not_of(" \t\""));
    s.erase(s.find_last_not_of(" \t\"") + 1);
    return s;
}

}  // namespace

// Each "Text:" line opens a new symbol, and the lines after it fill that symbol. Lines before the
// first "Text:" are skipped, so a run that prints nothing gives an empty list.
std::vector<ZXingSymbol> ZXingRead(const Raster& raster) {
    testsupport::TempDir dir("qr-zxing");
    WritePng(raster, dir / "symbol.png");
    const auto result = testsupport::run({"ZXingReader", (dir / "symbol.png").string()});
    std::vector<ZXingSymbol> symbols;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Text:", 0) == 0) symbols.emplace_back();
        if (symbols.empty()) continue;
        ZXingSymbol& s = symbols.back();
        if (const std::string v = After(line, "Bytes:"); !v.empty()) {
            std::string hex;
            for (const char c : v)
                if (c != ' ') hex += c;
            s.bytes = Unhex(hex);
        }
        if (const std::string v = After(line, "Format:"); !v.empty()) s.format = Trim(v);
        if (const std::string v = After(line, "Structured Append: symbol "); !v.empty())
            std::sscanf(v.c_str(), "%d of %d", &s.sequence_index, &s.sequence_count);
        // 13 is the length of the marker "(parity/id: '", so the id starts right after the opening
        // quote. Without a closing quote, find gives npos and substr takes the rest of the line.
        if (const auto at = line.find("(parity/id: '"); at != std::string::npos)
            s.sequence_id = line.substr(at + 13, line.find('\'', at + 13) - at - 13);
    }
    return symbols;
}

// All images go to one Python process, in argument order. Each printed line becomes one entry, and
// a line with no valid result gives "".
std::vector<std::string> ZXingPythonRead(const std::vector<Raster>& rasters) {
    testsupport::TempDir dir("qr-zxingpy");
    std::vector<std::string> args;
    for (std::size_t i = 0; i < rasters.size(); ++i) {
        const auto file = dir / ("symbol" + std::to_string(i) + ".pgm");
        WritePgm(rasters[i], file);
        args.push_back(file.string());
    }
    // The script takes magic, dimensions, maximum value and pixel data from the first three
    // newline splits, then shapes the pixels as height by width. It asks only for QR codes and
    // prints only valid results.
    const std::string script = R"(
import sys, numpy, zxingcpp
for name in sys.argv[1:]:
    data = open(name, 'rb').read()
    parts = data.split(b'\n', 3)
    width, height = map(int, parts[1].split())
    image = numpy.frombuffer(parts[3], dtype=numpy.uint8).reshape(height, width)
    found = zxingcpp.read_barcodes(image, formats=zxingcpp.BarcodeFormat.QRCode)
    print(' '.join(r.bytes.hex() for r in found if r.valid))
)";
    const auto result = testsupport::run_python(script, args);
    std::vector<std::string> out;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) out.push_back(Unhex(line));
    return out;
}

// ZXING_WASM_DIR is fixed at build time. Both the installed package and read_qr.mjs must exist;
// otherwise nullopt, which lets callers skip.
std::optional<std::filesystem::path> ZXingWasmFolder() {
    const std::filesystem::path folder = ZXING_WASM_DIR;
    if (!std::filesystem::exists(folder / "node_modules" / "zxing-wasm" / "package.json")) return std::nullopt;
    if (!std::filesystem::exists(folder / "read_qr.mjs")) return std::nullopt;
    return folder;
}

// The result has one list per raster from the start, so without the folder every list is empty.
// Each output line holds index, how, identifier, version, level, valid and optional hex. Lines
// whose first six fields fail to parse are skipped, a missing hex leaves `bytes` empty, and an
// out-of-range index is dropped.
std::vector<std::vector<WasmSymbol>> ZXingWasmRead(const std::vector<Raster>& rasters) {
    std::vector<std::vector<WasmSymbol>> out(rasters.size());
    const auto folder = ZXingWasmFolder();
    if (!folder) return out;
    testsupport::TempDir dir("qr-wasm");
    std::vector<std::string> argv{"node", (*folder / "read_qr.mjs").string()};
    for (std::size_t i = 0; i < rasters.size(); ++i) {
        const auto file = dir / ("symbol" + std::to_string(i) + ".png");
        WritePng(rasters[i], file);
        argv.push_back(file.string());
    }
    const auto result = testsupport::run(argv);
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::size_t index = 0;
        WasmSymbol s;
        std::string how, valid, hex;
        if (!(fields >> index >> how >> s.identifier >> s.version >> s.level >> valid)) continue;
        s.detected = how == "detected";
        fields >> hex;
        s.valid = valid == "true";
        s.bytes = Unhex(hex);
        if (index < out.size()) out[index].push_back(s);
    }
    return out;
}

// Two lowercase digits per byte, high nibble first. Reading the bytes as unsigned char keeps bytes
// above 0x7F from giving a negative index; 0xB1 gives "b1".
std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (const unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// Reads pairs of characters and drops an odd trailing one. OR-ing with 0x20 lowercases letters, so
// "AB" and "ab" both give the byte 0xAB.
std::string Unhex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        const auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
        bytes += static_cast<char>(nibble(hex[i]) << 4 | nibble(hex[i + 1]));
    }
    return bytes;
}

}  // namespace fv::qr_test
