// The primitive encodings of the interchange streams, byte for byte: numbers,
// colours, strings, times, record framing and short streams.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string_view>

#include "engine/base/engine_strings.h"
#include "engine/model/interchange/interchange_stream.h"
#include "interchange_test_support.h"
#include "platform/archive/memory_file.h"

namespace fv {
namespace {

using testing::AppExceptionOf;
using testing::BeBytes;
using testing::ReadBytes;
using testing::WriteBytes;
using CS = CInterchangeStream;

// Adds nothing to testing::InterchangeTest; each TEST_F in this file runs with that base's setup.
class InterchangeEncoding : public testing::InterchangeTest {};

// Renders each byte as two upper-case hex digits separated by spaces, so bytes 0x01 and 0xFE give
// "01 FE". The cast to unsigned char keeps bytes above 0x7F from sign-extending, so b >> 4 stays
// within 0..15.
std::string Hex(std::string_view bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (!out.empty()) out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

TEST_F(InterchangeEncoding, NumbersAreBigEndian) {
    EXPECT_EQ(Hex(WriteBytes([](CS&, CArchive& ar) { CS::WriteLong(ar, 0x01020304); })), "01 02 03 04");
    EXPECT_EQ(Hex(WriteBytes([](CS&, CArchive& ar) { CS::WriteShort(ar, 0x0102); })), "01 02");
    EXPECT_EQ(Hex(WriteBytes([](CS&, CArchive& ar) { CS::WriteInt64(ar, (std::int64_t{1} << 32) | 2); })),
              "00 00 00 01 00 00 00 02");
    // Negative values are written as two's complement, most significant byte first: -2 becomes FF
    // FF FF FE.
    EXPECT_EQ(Hex(WriteBytes([](CS&, CArchive& ar) { CS::WriteLong(ar, -2); })), "FF FF FF FE");

    // Each read consumes the next bytes in order and returns how many it took: 4, 2 and 8 here.
    ReadBytes(BeBytes().Long(0x01020304).Short(-3).Int64(-5).str(), [](CS&, CArchive& ar) {
        std::int32_t l = 0;
        std::int16_t s = 0;
        std::int64_t q = 0;
        EXPECT_EQ(CS::ReadLong(ar, l), 4);
        EXPECT_EQ(CS::ReadShort(ar, s), 2);
        EXPECT_EQ(CS::ReadInt64(ar, q), 8);
        EXPECT_EQ(l, 0x01020304);
        EXPECT_EQ(s, -3);
        EXPECT_EQ(q, -5);
    });
}

TEST_F(InterchangeEncoding, BooleansAreOneByteAndOnlyBitZeroCounts) {
    EXPECT_EQ(Hex(WriteBytes([](CS&, CArchive& ar) {
                  CS::WriteBool(ar, true);
                  CS::WriteBool(ar, false);
              })),
              "01 00");
    // 0xFE is nonzero but has bit zero clear, so it reads as false; 0x03 has it set and reads as
    // true. The starting values are the opposite of the expected results, so a read that left them
    // untouched would fail.
    ReadBytes(BeBytes().U8(0xFE).U8(0x03).str(), [](CS&, CArchive& ar) {
        bool a = true, b = false;
        EXPECT_EQ(CS::ReadBool(ar, a), 1);
        CS::ReadBool(ar, b);
        EXPECT_FALSE(a);
        EXPECT_TRUE(b);
    });
}

TEST_F(InterchangeEncoding, ColoursCarryRedGreenBlueBehindAnAlphaByte) {
    // Red 33, green 22, blue 11 (0x00BBGGRR = 0x00112233).
    EXPECT_EQ(Hex(WriteBytes([](CS&, CArchive& ar) { CS::WriteColor(ar, 0x00112233); })), "FF 33 22 11");
    // A set top byte is lost.
    EXPECT_EQ(Hex(WriteBytes([](CS&, CArchive& ar) { CS::WriteColor(ar, 0x80112233); })), "FF 33 22 11");
    // The first byte is ignored on reading: FF and 00 give the same colour. Starting from
    // 0xFFFFFFFF shows the read replaces the whole value and leaves the top byte zero.
    for (const char* first : {"\xFF", "\x00"}) {
        std::string bytes(first, 1);
        bytes += "\x33\x22\x11";
        ReadBytes(bytes, [](CS&, CArchive& ar) {
            std::uint32_t color = 0xFFFFFFFF;
            EXPECT_EQ(CS::ReadColor(ar, color), 4);
            EXPECT_EQ(color, 0x00112233u);
        });
    }
}

TEST_F(InterchangeEncoding, StringsAreCountedUtf16Units) {
    using namespace std::string_view_literals;
    struct Case {
        std::string_view text;
        const char* hex;
    };
    for (const Case& c : {
             // Each string is a four-byte count of UTF-16 units followed by every unit big-endian;
             // "AB" gives count 2 and four bytes of text. The CR case counts 3 units, not 4.
             Case{""sv, "00 00 00 00"}, Case{"AB"sv, "00 00 00 02 00 41 00 42"},
             Case{"A\r\nB"sv, "00 00 00 03 00 41 00 0A 00 42"},                    // the CR is dropped
             Case{"花"sv, "00 00 00 01 82 B1"}, Case{"ｱ"sv, "00 00 00 01 FF 71"},  // half-width katakana
             Case{"A\0B"sv, "00 00 00 01 00 41"},                                  // the text ends at its NUL
         }) {
        const std::string bytes = WriteBytes([&](CS&, CArchive& ar) { CS::WriteString(ar, c.text); });
        EXPECT_EQ(Hex(bytes), c.hex) << c.text;
        // StringByteCount leaves out the four-byte count, so "AB" gives 4 and the whole write is 4
        // + 4 = 8 bytes.
        EXPECT_EQ(CS::StringByteCount(c.text) + 4, static_cast<StreamBytes>(bytes.size())) << c.text;
    }
    // Read back, a CR LF line break comes back whole.
    ReadBytes(BeBytes().Str(u"A\nB").Str(u"").str(), [](CS&, CArchive& ar) {
        std::string a = "x", b = "x";
        EXPECT_EQ(CS::ReadString(ar, a), 4 + 6);
        EXPECT_EQ(CS::ReadString(ar, b), 4);
        EXPECT_EQ(a, "A\r\nB");
        EXPECT_EQ(b, "");
    });
}

TEST_F(InterchangeEncoding, ShortStreamsRaiseTheUnexpectedFormat) {
    struct Case {
        const char* what;
        std::string bytes;
        std::function<void(CArchive&)> read;
    };
    // Each lambda discards its value; only the exception the read raises is checked.
    const auto long_read = [](CArchive& ar) {
        std::int32_t v;
        CS::ReadLong(ar, v);
    };
    const auto string_read = [](CArchive& ar) {
        std::string s;
        CS::ReadString(ar, s);
    };
    const auto int64_read = [](CArchive& ar) {
        std::int64_t v;
        CS::ReadInt64(ar, v);
    };
    const auto color_read = [](CArchive& ar) {
        std::uint32_t v;
        CS::ReadColor(ar, v);
    };
    for (const Case& c : {
             // Each case gives too few bytes for what the first value asks: count 1 needs 2 bytes
             // but has 1, and count 0x7FFFFFFF asks for far more than the 4 bytes that follow, so
             // it must be refused from the count rather than read.
             Case{"3 of 4 bytes of a long", std::string("\x01\x02\x03", 3), long_read},
             Case{"string of 10 with 6 bytes left", BeBytes().Long(10).Append(std::string(6, 'x')).str(), string_read},
             Case{"odd byte of a string", BeBytes().Long(1).U8(0x41).str(), string_read},
             Case{"negative string count", BeBytes().Long(-1).str(), string_read},
             Case{"absurd string count", BeBytes().Long(0x7FFFFFFF).Long(0).str(), string_read},
             Case{"7 of 8 bytes of a 64-bit value", std::string(7, '\0'), int64_read},
             Case{"empty stream for a colour", std::string(), color_read},
         }) {
        // A fresh memory file and load-mode archive per case, so every read starts at offset zero.
        platform::archive::MemoryFile file(c.bytes);
        CArchive ar(file, CArchive::Mode::load);
        EXPECT_EQ(AppExceptionOf([&] { c.read(ar); }), kMsgUnexpectedFileFormat) << c.what;
    }
}

TEST_F(InterchangeEncoding, TimesAreMillisecondsSince1970InLocalTime) {
    ReadBytes(BeBytes().Int64(0).str(), [](CS&, CArchive& ar) {
        std::string text;
        EXPECT_EQ(CS::ReadTime(ar, text), 8);
        // Zero milliseconds reads as the epoch in the fixture's local zone, nine hours ahead of
        // UTC, hence 09:00:00.
        EXPECT_EQ(text, "1970/01/01 09:00:00");
    });
    EXPECT_EQ(Hex(WriteBytes([](CS&, CArchive& ar) { CS::WriteTime(ar, "2003/04/05 06:07:08"); })),
              "00 00 00 F4 5A 81 10 60");
    // The same check as above through BeBytes: 0xF45A811060 equals 1049490428000, the date's
    // milliseconds in the fixture's zone.
    EXPECT_EQ(BeBytes().Int64(1049490428000).str(),
              WriteBytes([](CS&, CArchive& ar) { CS::WriteTime(ar, "2003/04/05 06:07:08"); }));

    // Any text but a 19-character date writes the current time.
    const std::string now = BeBytes().Int64(1743800828000).str();  // 2025-04-05 06:07:08 at UTC+9
    // WriteCurrentTime writes the fixture's fixed clock, so its bytes can be compared exactly.
    EXPECT_EQ(WriteBytes([](CS&, CArchive& ar) { CS::WriteCurrentTime(ar); }), now);
    // These texts are 0, 10, 20 and 16 characters long; none is the 19-character form, so each
    // falls back to the current time.
    for (const char* text : {"", "2003/04/05", "2003/04/05 06:07:08 ", "2003/04/05 06:07"})
        EXPECT_EQ(WriteBytes([&](CS&, CArchive& ar) { CS::WriteTime(ar, text); }), now) << text;

    // A date written and read comes back as it was.
    const std::string bytes = WriteBytes([](CS&, CArchive& ar) { CS::WriteTime(ar, "1999/12/31 23:59:59"); });
    ReadBytes(bytes, [](CS&, CArchive& ar) {
        std::string text;
        CS::ReadTime(ar, text);
        EXPECT_EQ(text, "1999/12/31 23:59:59");
    });
}

TEST_F(InterchangeEncoding, TimesInADaylightSavingZoneComeBackUnchanged) {
    // ScopedEnv sets TZ for the rest of this test to a zone with summer time; one summer and one
    // winter date check that both offsets convert back to the same wall-clock text.
    testsupport::ScopedEnv zone("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    for (const char* text : {"2024/07/01 12:00:00", "2024/01/15 08:30:00"}) {
        const std::string bytes = WriteBytes([&](CS&, CArchive& ar) { CS::WriteTime(ar, text); });
        ReadBytes(bytes, [&](CS&, CArchive& ar) {
            std::string back;
            CS::ReadTime(ar, back);
            EXPECT_EQ(back, text);
        });
    }
}

TEST_F(InterchangeEncoding, TimesOutsideFourDigitYearsReadAsEmptyText) {
    // Values far beyond either end of four-digit years and the two int64 extremes; the read still
    // consumes all 8 bytes, and the starting "x" shows the text is cleared rather than left as it
    // was.
    for (const std::int64_t ms : {std::int64_t{253402300800000} * 10, std::int64_t{-62200000000000} * 10,
                                  std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()}) {
        ReadBytes(BeBytes().Int64(ms).str(), [&](CS&, CArchive& ar) {
            std::string text = "x";
            EXPECT_EQ(CS::ReadTime(ar, text), 8);
            EXPECT_EQ(text, "") << ms;
        });
    }
}

TEST_F(InterchangeEncoding, RecordsSkipWhatTheReaderDoesNotKnow) {
    // 20 bytes declared, 12 known: the other 8 are skipped and the next
    // value is read.
    const std::string bytes = BeBytes().Long(20).Long(1).Long(2).Long(3).Long(-1).Long(-1).Long(77).str();
    ReadBytes(bytes, [](CS&, CArchive& ar) {
        std::int32_t size = 0, v = 0, next = 0;
        StreamBytes consumed = 0;
        CS::ReadLong(ar, size);
        for (int i = 0; i < 3; ++i) consumed += CS::ReadLong(ar, v);
        CS::SkipRest(ar, consumed, size);
        CS::ReadLong(ar, next);
        EXPECT_EQ(next, 77);
    });
    // 8 declared, 12 consumed.
    platform::archive::MemoryFile file(std::string(16, '\0'));
    CArchive ar(file, CArchive::Mode::load);
    // The archive holds 16 zero bytes; consuming 12 of a declared 8 is refused.
    EXPECT_EQ(AppExceptionOf([&] { CS::SkipRest(ar, 12, 8); }), kMsgUnexpectedFileFormat);
    // Skipping beyond the end of the stream.
    EXPECT_EQ(AppExceptionOf([&] { CS::SkipRest(ar, 0, 17); }), kMsgUnexpectedFileFormat);
}

TEST_F(InterchangeEncoding, SkipRecordAnswersItsSizePlusFourAndRefusesBadSizes) {
    ReadBytes(BeBytes().Long(6).Append(std::string(6, 'z')).str(),
              [](CS&, CArchive& ar) { EXPECT_EQ(CS::SkipRecord(ar), 10); });
    // -1 is negative, 7 is one more than the 6 bytes present, and the maximum is absurd; each must
    // raise the unexpected-format message.
    for (const std::int32_t size : {-1, 7, std::numeric_limits<std::int32_t>::max()}) {
        platform::archive::MemoryFile file(BeBytes().Long(size).Append(std::string(6, 'z')).str());
        CArchive ar(file, CArchive::Mode::load);
        EXPECT_EQ(AppExceptionOf([&] { CS::SkipRecord(ar); }), kMsgUnexpectedFileFormat) << size;
    }
}

}  // namespace
}  // namespace fv
