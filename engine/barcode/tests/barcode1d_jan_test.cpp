// JAN-13, JAN-8, UPC-A and UPC-E: lengths, check digits, the UPC-E
// suppression rules, and the bars read back by zbarimg (UPC-E of number
// system 1, which zbar does not read, is compared with zint's modules).

#include <cctype>

#include <gtest/gtest.h>

#include "barcode1d_test_image.h"
#include "engine/barcode/oned/barcode1d.h"
#include "engine/barcode/oned/barcode1d_pattern.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

using barcode_test::FitAndDecode;
using barcode_test::MakeBlock;

struct Case {
    std::int32_t type;
    std::string data;
    BarcodeResult result;
    std::string text;
};

void ExpectTexts(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.data);
        for (const bool check : {false, true}) {  // the switch changes nothing here
            BarcodePattern pattern;
            EXPECT_EQ(EncodeBarcodePattern(c.type, c.data, check, pattern), c.result);
            if (c.result == kBarcodeOk) {
                EXPECT_EQ(pattern.text, c.text);
            }
        }
    }
}

TEST(Barcode1dJan, LengthsAndCheckDigits) {
    ExpectTexts({
        {kBarcodeJan13, "490123456789", kBarcodeOk, "4901234567894"},
        {kBarcodeJan13, "4901234567894", kBarcodeOk, "4901234567894"},
        {kBarcodeJan13, "4901234567890", kBarcodeOk, "4901234567890"},  // a wrong check digit is kept
        {kBarcodeJan13, "49012345678", BarcodeError::kBadLength, ""},
        {kBarcodeJan13, "49012345678945", BarcodeError::kBadLength, ""},
        {kBarcodeJan13, "49012345678A", BarcodeError::kBadCharacter, ""},
        {kBarcodeJan13, "", BarcodeError::kBadLength, ""},
        {kBarcodeJan8, "4901234", kBarcodeOk, "49012347"},
        {kBarcodeJan8, "49012340", kBarcodeOk, "49012340"},
        {kBarcodeJan8, "490123", BarcodeError::kBadLength, ""},
        {kBarcodeJan8, "490123 ", BarcodeError::kBadCharacter, ""},
        {kBarcodeUpcA, "01234567890", kBarcodeOk, "012345678905"},
        {kBarcodeUpcA, "012345678909", kBarcodeOk, "012345678909"},
        {kBarcodeUpcA, "0123456789", BarcodeError::kBadLength, ""},
        {kBarcodeUpcA, "0123456789012", BarcodeError::kBadLength, ""},
    });
}

TEST(Barcode1dJan, UpcEInputForms) {
    ExpectTexts({
        // Seven digits and their UPC-A form give the same symbol.
        {kBarcodeUpcE, "0123456", kBarcodeOk, "01234565"},
        {kBarcodeUpcE, "01234500006", kBarcodeOk, "01234565"},
        {kBarcodeUpcE, "012345000065", kBarcodeOk, "01234565"},
        {kBarcodeUpcE, "012345000069", kBarcodeOk, "01234569"},  // twelfth digit unverified
        {kBarcodeUpcE, "01234569", kBarcodeOk, "01234569"},      // eight digits unverified
        // One case per suppression rule.
        {kBarcodeUpcE, "01200000345", kBarcodeOk, "01234505"},           // m3 0-2, m4 m5 p1 p2 zero
        {kBarcodeUpcE, "01230000045", kBarcodeOk, "01234531"},           // m4 m5 p1 p2 p3 zero
        {kBarcodeUpcE, "01234000005", kBarcodeOk, "01234543"},           // m5 p1-p4 zero
        {kBarcodeUpcE, "01234500009", kBarcodeOk, "01234596"},           // p1-p4 zero, p5 5-9
        {kBarcodeUpcE, "01234567890", BarcodeError::kBadCharacter, ""},  // cannot be suppressed
        {kBarcodeUpcE, "2123456", BarcodeError::kBadCharacter, ""},      // number system 2
        {kBarcodeUpcE, "21234565", BarcodeError::kBadCharacter, ""},
        {kBarcodeUpcE, "012345", BarcodeError::kBadLength, ""},
        {kBarcodeUpcE, "012345678", BarcodeError::kBadLength, ""},
        {kBarcodeUpcE, "012345A", BarcodeError::kBadCharacter, ""},
    });
}

TEST(Barcode1dJan, ZbarReadsEveryTypeInEveryDirection) {
    struct Symbol {
        std::int32_t type;
        std::string data;
        std::string decoded;
    };
    const Symbol symbols[] = {
        {kBarcodeJan13, "490123456789", "EAN-13:4901234567894"},
        {kBarcodeJan13, "978316148410", "EAN-13:9783161484100"},
        {kBarcodeJan13, "012345678901", "UPC-A:123456789012"},  // a leading 0 is a UPC-A number
        {kBarcodeJan8, "4901234", "EAN-8:49012347"},
        {kBarcodeJan8, "5512345", "EAN-8:55123457"},
        {kBarcodeUpcA, "03600029145", "UPC-A:036000291452"},
        {kBarcodeUpcE, "0123456", "UPC-E:01234565"},
        {kBarcodeUpcE, "01200000345", "UPC-E:01234505"},
        {kBarcodeUpcE, "01230000045", "UPC-E:01234531"},
        {kBarcodeUpcE, "01234000005", "UPC-E:01234543"},
        {kBarcodeUpcE, "06543200009", "UPC-E:06543297"},
    };
    for (std::int32_t direction = 1; direction <= 4; ++direction) {
        for (const Symbol& s : symbols) {
            SCOPED_TRACE(std::to_string(direction) + " " + s.data);
            EXPECT_EQ(FitAndDecode(MakeBlock(s.type, s.data, direction)), s.decoded);
        }
    }
}

// Module string of a pattern: 1 for a bar module, 0 for a space module.
std::string Modules(const BarcodePattern& pattern) {
    std::string bits;
    for (const BarElement& e : pattern.elements) bits += std::string(static_cast<int>(e.width), e.isBar ? '1' : '0');
    return bits;
}

// Module string of zint's dump (hexadecimal, padded to whole nibbles).
std::string ZintModules(const std::string& symbology, const std::string& data, std::size_t length) {
    const auto dump = testsupport::run({"zint", "--barcode=" + symbology, "--dump", "-d", data});
    std::string bits;
    for (const char c : dump.out) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) continue;
        const int v = std::stoi(std::string(1, c), nullptr, 16);
        for (int b = 3; b >= 0; --b) bits += (v >> b) & 1 ? '1' : '0';
    }
    return bits.substr(0, length);
}

TEST(Barcode1dJan, UpcENumberSystemOneTakesTheComplementParity) {
    for (const std::string data : {"1123456", "1654321", "1000015", "1234519", "1015383", "1012344"}) {
        SCOPED_TRACE(data);
        BarcodePattern pattern;
        ASSERT_EQ(EncodeBarcodePattern(kBarcodeUpcE, data, false, pattern), kBarcodeOk);
        const std::string bits = Modules(pattern);
        ASSERT_EQ(bits.size(), 51u);
        EXPECT_EQ(bits, ZintModules("UPCE", data, 51));
    }
}

TEST(Barcode1dJan, ModuleCountsAndDrawnDigits) {
    const std::pair<std::int32_t, std::string> symbols[] = {{kBarcodeJan13, "490123456789"},
                                                            {kBarcodeJan8, "4901234"},
                                                            {kBarcodeUpcA, "01234567890"},
                                                            {kBarcodeUpcE, "0123456"}};
    const std::size_t modules[] = {95, 67, 95, 51};
    for (std::size_t i = 0; i < 4; ++i) {
        BarcodePattern pattern;
        ASSERT_EQ(EncodeBarcodePattern(symbols[i].first, symbols[i].second, false, pattern), kBarcodeOk);
        EXPECT_EQ(Modules(pattern).size(), modules[i]);
        // The left guard begins with a zero-width space.
        EXPECT_EQ(pattern.elements[0], (BarElement{false, BarWidth::kZero, BarSpan::kFull}));
    }
}

}  // namespace
}  // namespace fv
