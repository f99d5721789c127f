// The conversions of element text: numbers, booleans, colours, timestamps,
// base64, the values of page changes by property type, and the property
// codes of element names.

#include <gtest/gtest.h>

#include <ctime>

#include "engine/model/properties/change_data.h"
#include "engine/model/serial/class_tags.h"
#include "engine/model/tests/interchange_test_support.h"
#include "engine/xmldoc/base64_decoder.h"
#include "engine/xmldoc/change_value.h"
#include "engine/xmldoc/property_code_of.h"
#include "engine/xmldoc/xml_values.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

// XmlInt skips leading white space and stops at the first non-digit; text with no leading number
// gives 0.
TEST(XmlValues, NumbersAndBooleansReadAsTheCLibraryReadsThem) {
    EXPECT_EQ(XmlInt(" \n-42abc"), -42);
    EXPECT_EQ(XmlInt("x12"), 0);
    // Eleven digits are clamped to the largest 32-bit value instead of wrapping.
    EXPECT_EQ(XmlInt("99999999999"), 2147483647);
    // 70000 - 65536 = 4464.
    EXPECT_EQ(XmlShort("70000"), 4464);  // truncated to 16 bits
    // Keeps the low 8 bits: 300 - 256 = 44.
    EXPECT_EQ(XmlByte("300"), 44);
    // Only the word "true" in any letter case is true; leading space or "1" is false.
    EXPECT_TRUE(XmlBool("TRUE"));
    EXPECT_TRUE(XmlBool("true"));
    EXPECT_TRUE(XmlBool("True"));
    EXPECT_FALSE(XmlBool(" TRUE"));
    EXPECT_FALSE(XmlBool("1"));
    // The header's flag word: bit 24 compressed, 25 reserved, 26 blank nulls.
    EXPECT_TRUE(XmlFlagBit("16777216", 24));
    EXPECT_FALSE(XmlFlagBit("16777216", 25));
    EXPECT_FALSE(XmlFlagBit("0", 24));
    // 117440512 = 16777216 + 33554432 + 67108864, which sets bits 24, 25 and 26.
    EXPECT_TRUE(XmlFlagBit("117440512", 26));
}

// Text is read as AARRGGBB and packed with red in the low byte, then green, then blue. Example:
// "0012345678" reads only its first eight digits 00 12 34 56, giving 0x00563412.
TEST(XmlValues, ColoursAreEightDigitsAlphaRedGreenBlue) {
    struct Case {
        const char* text;
        std::uint32_t colour;
    } cases[] = {
        {"00FF0000", 0x000000FF},  // red
        {"FF0000FF", 0x00FF0000},  // blue; the alpha byte is dropped
        {"0000FF", 0x0000FF00},    // six digits read as 0000FF00: green
        {"00ff8040", 0x004080FF},  // letters in either case
        {"00GG0000", 0x00000000},  // no digit: 0 in its place
        {"0012345678", 0x00563412}, {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(XmlColor(c.text), c.colour) << c.text;
}

class XmlTimestampTest : public testing::InterchangeTest {};  // Japan, UTC+9

TEST_F(XmlTimestampTest, TimestampsAreLocalTimeInMilliseconds) {
    // Local midnight of 1 January 2000 (tm_year counts from 1900, tm_mon is 0 from the zero
    // start), with tm_isdst -1 so mktime decides daylight time. The expectations therefore follow
    // the test's own zone.
    std::tm midnight{};
    midnight.tm_year = 100;
    midnight.tm_mday = 1;
    midnight.tm_isdst = -1;
    const std::int64_t local_midnight = static_cast<std::int64_t>(std::mktime(&midnight)) * 1000;
    // Worked values: 05:00 read as universal time is 5 * 3600000 = 18000000, while 10:00 local is
    // 01:00 universal, giving 3600000. A 22-character text gives 0, an out-of-range month or the
    // year 2039 leaves only the milliseconds, and 1969 gives 0.
    struct Case {
        const char* text;
        std::int64_t milliseconds;
    } cases[] = {
        {"2000-01-01 00:00:00.250", local_midnight + 250},
        {"2000/01/01T00:00:00,250", local_midnight + 250},  // separators are not looked at
        // The first hours of 1970 are universal time: 05:00 is 14:00 here.
        {"1970-01-01 05:00:00.000", 18000000},
        {"1970-01-01 10:00:00.000", 3600000},  // local time again
        {"2000-01-01 00:00:00.25", 0},         // 22 characters
        {"2000-13-01 00:00:00.123", 123},      // a field out of range: the milliseconds alone
        {"2039-01-01 00:00:00.007", 7},
        {"1969-12-31 23:00:00.000", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(XmlTimestamp(c.text), c.milliseconds) << c.text;
}

TEST(XmlBase64, WhiteSpaceMayStandAnywhere) {
    // 512 bytes, every byte value twice, so each value falls at more than one place within a
    // base64 group.
    const std::string bytes = [] {
        std::string all;
        for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
        return all + all;
    }();
    // The expected encoding comes from python3's base64 module run as a separate process, with the
    // bytes on its standard input.
    const testsupport::ProcessResult encoded =
        testsupport::run({"/usr/bin/python3", "-c",
                          "import base64,sys; sys.stdout.write(base64.b64encode(sys.stdin.buffer.read()).decode())"},
                         bytes);
    ASSERT_EQ(encoded.exit_code, 0);
    const std::string text = encoded.out;
    // Cuts the encoded text every `every` characters and puts `line_end` after each piece, the
    // last one included.
    const auto broken = [&](std::size_t every, const std::string& line_end) {
        std::string out;
        for (std::size_t at = 0; at < text.size(); at += every) out += text.substr(at, every) + line_end;
        return out;
    };
    const CBase64Decoder decoder;
    EXPECT_EQ(decoder.Decode(text), bytes);
    // 76 is a multiple of four, so these breaks fall between groups.
    EXPECT_EQ(decoder.Decode(broken(76, "\r\n")), bytes);
    EXPECT_EQ(decoder.Decode(broken(74, "\n")), bytes);  // inside a group of four
    // Every single character is followed by a space and a tab.
    EXPECT_EQ(decoder.Decode(broken(1, " \t")), bytes);
    EXPECT_EQ(decoder.Decode("\n  QUJD\n  "), "ABC");
}

// Padding cuts the last group to what it holds: "QQ==" gives one byte and "QUI=" gives two.
TEST(XmlBase64, PaddingAndShortGroupsGiveWhatTheyHold) {
    const CBase64Decoder decoder;
    EXPECT_EQ(decoder.Decode("QQ=="), "A");
    EXPECT_EQ(decoder.Decode("QUI="), "AB");
    EXPECT_EQ(decoder.Decode("QUJDRA"), "ABCD");  // a last group of two
    EXPECT_EQ(decoder.Decode("QUJDR"), "ABC");    // one character: no byte
    EXPECT_EQ(decoder.Decode(""), "");
    EXPECT_EQ(decoder.Decode("Q!!!").size(), 3u);  // outside the alphabet: 0
}

// Reports "(none)" when the change holds no byte buffer, so a missing value shows in the failure
// message.
std::string BytesOf(const CChangeData& change) {
    const auto* buffer = std::get_if<CByteBuffer>(&change.value);
    return buffer ? std::string(buffer->View()) : "(none)";
}

// Each case sets only the property code, builds from the ChangeText and checks the return value,
// size and value. Refused cases (-1) leave size 0 and no value.
TEST(XmlChangeValues, ValuesAreBuiltByTheTypeOfTheProperty) {
    struct Case {
        const char* what;
        std::uint16_t code;
        ChangeText source;
        int result;
        std::uint32_t size;
        PropertyValue value;
    } cases[] = {
        {"short", 8, {"FillPattern", "70000"}, 0, 2, std::int16_t{4464}},
        {"long TRUE", 20, {"Bold", "TRUE"}, 0, 1, std::int32_t{1}},
        {"long true", 20, {"Bold", "true"}, 0, 1, std::int32_t{1}},
        {"long FALSE", 20, {"Bold", "False"}, 0, 1, std::int32_t{0}},
        {"long number", 13, {"Width", "12"}, 0, 4, std::int32_t{12}},
        {"colour", 1, {"TextColor", "00FF0000"}, 0, 4, std::int32_t{0x000000FF}},
        {"text", 500, {"Name", "帳票"}, 0, 8, std::string("帳票")},
        {"collected text", 35, {"Text", "last piece", "whole text"}, 0, 24, std::string("whole text")},
        {"data size", 65, {"DataSize", "77"}, 0, 4, std::int32_t{77}},
        {"pair", 19, {"X", "5"}, 0, 8, Point{}},
        {"vertex", 180, {"Point", "1"}, -1, 0, std::monostate{}},
        {"string list", 3120, {"ChildList", "x"}, -1, 0, std::monostate{}},
        {"unknown", 9999, {"Nothing", "1"}, -1, 0, std::monostate{}},
    };
    for (Case& c : cases) {
        // A fresh change per case, so no value carries over from the previous case.
        CChangeData change;
        change.code = c.code;
        EXPECT_EQ(BuildChangeValue(c.source, change), c.result) << c.what;
        EXPECT_EQ(change.size, c.size) << c.what;
        EXPECT_EQ(change.value, c.value) << c.what;
    }
}

// One change is reused and its code changed between calls. The class tag in the fourth field
// decides how the data is read: barcode and QR symbols base64-decode the collected third field,
// while the text class takes the second field as it stands.
TEST(XmlChangeValues, BytesAreBase64ForSymbolsAndTheTextForOthers) {
    CChangeData change;
    change.code = 3050;
    EXPECT_EQ(BuildChangeValue({"Text", "", "NDkx", kTagFvBarcode}, change), 0);
    EXPECT_EQ(BytesOf(change), "491");
    change.code = 3106;
    EXPECT_EQ(BuildChangeValue({"Data", "", "", kTagFvQR}, change), 0);
    EXPECT_FALSE(change.HasValue());  // nothing collected: no value
    change.code = 3019;
    EXPECT_EQ(BuildChangeValue({"Data", "AB", "", kTagFvText}, change), 0);
    EXPECT_EQ(BytesOf(change), "AB");
    change.code = 69;
    EXPECT_EQ(BuildChangeValue({"Image", "", "iVBO\nRw==", kTagFvImage}, change), 0);
    EXPECT_EQ(change.type, 7);
    EXPECT_EQ(BytesOf(change), "\x89PNG");
}

// Codes are looked up by class tag, then by name. The same name gives different codes by class:
// "Text" is 35 on a text, 1001 on a data field and 3050 on a barcode. A name outside the class's
// chain gives 0.
TEST(XmlPropertyCodes, EachClassLooksNamesUpInItsChain) {
    struct Case {
        std::uint32_t tag;
        const char* name;
        std::uint16_t code;
    } cases[] = {
        {kTagFvLine, "EndtArrowStyle", 210},
        {kTagFvLine, "FillColor", 7},
        {kTagFvLine, "Visible", 1000},
        {kTagFvBox, "RoundSize", 15},
        {kTagFvCircle, "StartX", 117},
        {kTagFvArc, "StartY", 118},
        {kTagFvArc, "ArcType", 27},
        {kTagFvPolygon, "Point", 180},
        {kTagFvPolygon, "Count", 181},
        {kTagFvText, "Text", 35},
        {kTagFvText, "ZenNo", 54},
        {kTagFvData, "Text", 1001},
        {kTagFvData, "Bold", 20},
        {kTagFvTextField, "URL", 200},
        {kTagFvList, "Rows", 124},
        {kTagFvList, "Text", 1001},
        {kTagFvImage, "Image", 69},
        {kTagFvImageField, "Embed", 60},
        {kTagFvBarcode, "Text", 3050},
        {kTagFvBarcode, "BarSize", 0},
        {kTagFvPdf417, "FixedModule", 3009},
        {kTagFvPdf417, "FixedElement", 3011},
        {kTagFvMacroPdf, "Cols", 3006},
        {kTagFvMacroPdf, "ChildName", 3048},
        {kTagFvQR, "Data", 3106},
        {kTagFvQR, "StartX", 4},
        {kTagFvGraphic, "LineColor", 11},
        {kTagFvText, "EndX", 0},
        {kTagFvOle, "Name", 0},
        {kTagFvGroup, "StartX", 0},
    };
    // The tag is printed in hex in the failure message.
    for (const Case& c : cases) EXPECT_EQ(PropertyCodeOf(c.tag, c.name), c.code) << std::hex << c.tag << " " << c.name;
}

}  // namespace
}  // namespace fv
