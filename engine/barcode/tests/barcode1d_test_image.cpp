/*
 * Helpers that turn barcode blocks into pixels and back. Mm gives form units, MakeBlock gives a
 * 300 dpi block, and FitAndDecode counts and fits the bars on a copy of the block before DecodeOne
 * reads them. DecodeBars paints the bars with PaintBars into a PGM file in a temporary directory
 * and runs zbarimg with XML output. It then pulls each symbol's type, modifiers and data out of
 * that XML by plain string search. Failures come back as text, so a test compares one string and
 * sees the cause in the mismatch.
 */
#include "barcode1d_test_image.h"

#include <algorithm>
#include <climits>
#include <sstream>

#include "testsupport/testsupport.h"

namespace fv::barcode_test {

// 1440000 form units per inch over 25.4 mm, truncated: 10 mm gives 566929, and at 300 dpi one
// pixel is 4800 units.
std::int32_t Mm(double mm) { return static_cast<std::int32_t>(mm * 1440000.0 / 25.4); }

BarcodeEncodeBlock MakeBlock(std::int32_t type, std::string data, std::int32_t direction) {
    BarcodeEncodeBlock b;
    b.x = Mm(10);
    b.y = Mm(10);
    b.width = Mm(40);
    b.height = Mm(12);
    b.direction = direction;
    b.dpiX = 300;
    b.dpiY = 300;
    b.encoderType = type;
    b.checkDigit = 0;
    b.adjustMode = kBarcodeAdjustDefault;
    b.data = std::move(data);
    return b;
}

// Right and bottom are exclusive. With margin 60, a bar from x 118 to 125 makes an image 127 wide
// with the bar in columns 60 to 66, and an empty list makes a white square 120 by 120.
std::string PaintBars(const std::vector<Rect>& bars, int margin) {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (const Rect& r : bars) {
        left = std::min(left, r.left);
        top = std::min(top, r.top);
        right = std::max(right, r.right);
        bottom = std::max(bottom, r.bottom);
    }
    if (bars.empty()) left = top = right = bottom = 0;
    const int width = right - left + 2 * margin;
    const int height = bottom - top + 2 * margin;
    std::string pixels(static_cast<std::size_t>(width) * height, '\xFF');
    for (const Rect& r : bars) {
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                pixels[static_cast<std::size_t>(y - top + margin) * width + (x - left + margin)] = 0;
            }
        }
    }
    std::ostringstream out;
    out << "P5\n" << width << ' ' << height << "\n255\n" << pixels;
    return out.str();
}

namespace {

std::string Attribute(const std::string& element, const std::string& name) {
    const std::string key = name + "='";
    const auto at = element.find(key);
    if (at == std::string::npos) return "";
    const auto begin = at + key.size();
    return element.substr(begin, element.find('\'', begin) - begin);
}

// Collects six bits per alphabet character and emits a byte once eight are held. For "QQ==", 16
// comes first, then 1040 with 12 bits gives one byte 65 ('A'), and the four bits left over are
// dropped.
std::string DecodeBase64(const std::string& text) {
    static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    for (const char c : text) {
        const auto value = kAlphabet.find(c);
        if (value == std::string::npos) continue;  // line breaks and padding
        buffer = (buffer << 6) | static_cast<unsigned>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    return out;
}

}  // namespace

std::vector<DecodedSymbol> DecodeBars(const std::vector<Rect>& bars) {
    testsupport::TempDir dir;
    const auto image = dir / "bars.pgm";
    testsupport::write_file(image, PaintBars(bars, 60));
    // UPC-A and UPC-E are reported as themselves, not folded into EAN-13.
    const auto result = testsupport::run({"zbarimg", "-q", "--xml", "-Supca.enable", "-Supce.enable", "-Sean8.enable",
                                          "-Si25.enable", "-Scodabar.enable", image.string()});
    std::vector<DecodedSymbol> symbols;
    const std::string& xml = result.out;
    for (auto at = xml.find("<symbol "); at != std::string::npos; at = xml.find("<symbol ", at + 1)) {
        const auto end = xml.find("</symbol>", at);
        const std::string element = xml.substr(at, end - at);
        DecodedSymbol symbol;
        symbol.type = Attribute(element, "type");
        symbol.modifiers = Attribute(element, "modifiers");
        const auto dataTag = element.find("<data");
        const auto cdata = element.find("<![CDATA[", dataTag);
        const auto cdataEnd = element.find("]]>", cdata);
        // 9 is the length of "<![CDATA[", so the data starts right after it.
        symbol.data = element.substr(cdata + 9, cdataEnd - cdata - 9);
        if (Attribute(element.substr(dataTag), "format") == "base64") symbol.data = DecodeBase64(symbol.data);
        symbols.push_back(symbol);
    }
    return symbols;
}

std::string DecodeOne(const std::vector<Rect>& bars) {
    const auto symbols = DecodeBars(bars);
    if (symbols.size() != 1) return std::to_string(symbols.size()) + " symbols read";
    return symbols[0].type + (symbols[0].modifiers.empty() ? "" : "/" + symbols[0].modifiers) + ":" + symbols[0].data;
}

// The block is taken by value, so the caller's block gets no bars. A count of zero or less stops
// before fitting.
std::string FitAndDecode(BarcodeEncodeBlock block) {
    const BarcodeResult count = CountBarcodeBars(block);
    if (count.count() <= 0) return "count " + std::to_string(BarcodeResultCode(count));
    const BarcodeResult fit = FitBarcodeWidth(block);
    if (!fit.ok()) return "fit " + std::to_string(BarcodeResultCode(fit));
    return DecodeOne(block.bars);
}

}  // namespace fv::barcode_test
