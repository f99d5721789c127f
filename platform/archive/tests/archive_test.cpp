// Numbers, strings, counts and positions of the archive, byte for byte.

#include "platform/archive/archive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/archive/disk_file.h"
#include "platform/archive/memory_file.h"
#include "testsupport/testsupport.h"

namespace pa = platform::archive;
using pa::Archive;
using pa::ArchiveException;
using Cause = pa::ArchiveException::Cause;

namespace {

// Each int is truncated to one char, so 0xFF and 0 can be listed without string-literal escapes.
std::string bytes(std::initializer_list<int> list) {
    std::string out;
    for (int b : list) out += static_cast<char>(b);
    return out;
}

template <typename Write>
std::string stored(Write write, std::size_t buffer_size = 4096) {
    // The archive lives in an inner scope and is closed there, so its buffer has reached the
    // memory file before the bytes are copied out.
    pa::MemoryFile file;
    {
        Archive ar(file, Archive::Mode::store, buffer_size);
        write(ar);
        ar.close();
    }
    return std::string(file.view());
}

template <typename Read>
Cause failure_of(const std::string& data, Read read) {
    pa::MemoryFile file(data);
    Archive ar(file, Archive::Mode::load);
    try {
        read(ar);
    } catch (const ArchiveException& e) {
        return e.cause();
    }
    // Returning normally records a test failure, and generic is given back only so that the
    // caller's comparison has a value.
    ADD_FAILURE() << "no ArchiveException";
    return Cause::generic;
}

TEST(ArchiveNumbers, AreLittleEndian) {
    const std::string data = stored([](Archive& ar) {
        ar.write_u8(0xAB);
        ar.write_u16(0x1234);
        ar.write_u32(0x12345678);
        ar.write_i32(-2);
        ar.write_f64(1.0);
        ar.write_f32(-2.0f);
        ar.write_u64(0x0102030405060708ull);
    });
    // Every value is least significant byte first: 0x1234 gives 34 12, -2 gives FE FF FF FF, 1.0
    // ends in F0 3F, and -2.0f is 00 00 00 C0.
    EXPECT_EQ(data, bytes({0xAB, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0,
                           0,    0xF0, 0x3F, 0,    0,    0,    0xC0, 8,    7,    6,    5,    4, 3, 2, 1}));

    pa::MemoryFile file(data);
    Archive ar(file, Archive::Mode::load);
    EXPECT_EQ(ar.read_u8(), 0xAB);
    EXPECT_EQ(ar.read_u16(), 0x1234);
    EXPECT_EQ(ar.read_u32(), 0x12345678u);
    EXPECT_EQ(ar.read_i32(), -2);
    EXPECT_EQ(ar.read_f64(), 1.0);
    EXPECT_EQ(ar.read_f32(), -2.0f);
    EXPECT_EQ(ar.read_u64(), 0x0102030405060708ull);
    EXPECT_EQ(ar.remaining(), 0u);
    // Three bytes cannot hold a u32, so the read reports end_of_file.
    EXPECT_EQ(failure_of(data.substr(0, 3), [](Archive& a) { a.read_u32(); }), Cause::end_of_file);
}

TEST(ArchiveNumbers, SurviveBufferBoundariesInBothDirections) {
    // A 16-byte buffer makes almost every value straddle a refill.
    const std::string data = stored(
        [](Archive& ar) {
            for (std::uint32_t i = 0; i < 5000; ++i) {
                ar.write_u8(static_cast<std::uint8_t>(i));
                // The product wraps modulo 2^32, so the four bytes of each value differ from step
                // to step.
                ar.write_u32(i * 2654435761u);
                if (i % 100 == 0) ar.write_bytes(std::string(40, 'x').data(), 40);  // larger than the buffer
            }
        },
        16);
    // 5000 records of 5 bytes, plus 40 bytes for each of the 50 indexes divisible by 100 (0 to
    // 4900), gives 27000.
    ASSERT_EQ(data.size(), 5000u * 5 + 50 * 40);
    pa::MemoryFile file(data);
    Archive ar(file, Archive::Mode::load, 16);
    for (std::uint32_t i = 0; i < 5000; ++i) {
        ASSERT_EQ(ar.read_u8(), static_cast<std::uint8_t>(i));
        ASSERT_EQ(ar.read_u32(), i * 2654435761u);
        if (i % 100 == 0) {
            ASSERT_EQ(ar.read_bytes(40), std::string(40, 'x'));
        }
    }
    EXPECT_EQ(ar.remaining(), 0u);
}

// The length prefix of a string and where its form changes.
TEST(ArchiveStrings, LengthPrefixes) {
    struct Case {
        std::size_t length;
        std::string prefix;
    };
    // Below 255 one byte holds the length. 0xFF then a WORD holds it up to 0xFFFD. 0xFFFE and
    // 0xFFFF as a WORD escape to a DWORD, because the WORD 0xFFFE after 0xFF marks a wide string.
    const Case cases[] = {
        {0, bytes({0x00})},
        {254, bytes({0xFE})},
        {255, bytes({0xFF, 0xFF, 0x00})},
        {0xFFFD, bytes({0xFF, 0xFD, 0xFF})},
        {0xFFFE, bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
        {0xFFFF, bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00})},
        {0x10000, bytes({0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string text(c.length, 'a');
        const std::string data = stored([&](Archive& ar) { ar.write_string(text); });
        EXPECT_EQ(data.substr(0, c.prefix.size()), c.prefix);
        // The prefix is followed by exactly the text's bytes, so nothing else is stored after the
        // string.
        EXPECT_EQ(data.size(), c.prefix.size() + c.length);
        pa::MemoryFile file(data);
        Archive ar(file, Archive::Mode::load);
        EXPECT_EQ(ar.read_string(), text);
        EXPECT_EQ(ar.remaining(), 0u);
    }
}

TEST(ArchiveStrings, AreStoredInCodePage932) {
    const std::string text = "お届け先：ｶﾞｰﾍﾞﾗ①～㈱ Flower 5,500円";
    const std::string data = stored([&](Archive& ar) { ar.write_string(text); });
    // Python encodes the same UTF-8 text to cp932 and writes one length byte, which suffices
    // because the encoded text is shorter than 255 bytes.
    const auto oracle = testsupport::run_python(
        "import sys\n"
        "b = sys.stdin.buffer.read().decode('utf-8').encode('cp932')\n"
        "sys.stdout.buffer.write(bytes([len(b)]) + b)\n",
        {}, text);
    ASSERT_EQ(oracle.exit_code, 0);
    EXPECT_EQ(data, oracle.out);

    pa::MemoryFile file(data);
    Archive ar(file, Archive::Mode::load);
    EXPECT_EQ(ar.read_string(), text);
    // The byte form is kept as it is.
    pa::MemoryFile again(data);
    Archive raw(again, Archive::Mode::load);
    // read_mbcs answers the stored bytes without their length prefix, hence the first byte is
    // dropped from the oracle's output.
    EXPECT_EQ(raw.read_mbcs(), oracle.out.substr(1));
}

TEST(ArchiveStrings, CharacterWithoutCodePage932FormIsStoredAsQuestionMark) {
    const std::string data = stored([](Archive& ar) { ar.write_string("a😀b"); });
    // The emoji has no cp932 form and becomes one '?', so the length byte counts 3.
    EXPECT_EQ(data, bytes({3, 'a', '?', 'b'}));
}

TEST(ArchiveStrings, WideStringMarkIsRead) {
    // 0xFF, the WORD 0xFFFE, then a one-byte unit count and UTF-16 units:
    // "A", "あ", and a surrogate pair.
    const std::string data = bytes({0xFF, 0xFE, 0xFF, 0x04, 0x41, 0x00, 0x42, 0x30, 0x3D, 0xD8, 0x00, 0xDE});
    pa::MemoryFile file(data);
    Archive ar(file, Archive::Mode::load);
    EXPECT_EQ(ar.read_string(), "Aあ😀");

    // The byte form converts to code page 932 ("?" where it has no form).
    pa::MemoryFile again(data);
    Archive raw(again, Archive::Mode::load);
    // 'A' stays 0x41, あ becomes 82 A0, and the surrogate pair becomes '?'.
    EXPECT_EQ(raw.read_mbcs(), bytes({0x41, 0x82, 0xA0, '?'}));

    // A wide string with a WORD length after the mark.
    std::string longer = bytes({0xFF, 0xFE, 0xFF, 0xFF, 0x00, 0x01});
    for (int i = 0; i < 0x100; ++i) longer += bytes({0x5A, 0x00});
    pa::MemoryFile third(longer);
    Archive wide(third, Archive::Mode::load);
    EXPECT_EQ(wide.read_string(), std::string(0x100, 'Z'));
}

TEST(ArchiveStrings, DamagedLengthsRaiseEndOfFileBeforeReading) {
    auto read_string = [](Archive& ar) { ar.read_string(); };
    // A DWORD length of almost 4 GB with three bytes behind it.
    EXPECT_EQ(failure_of(bytes({0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c'}), read_string),
              Cause::end_of_file);
    // Five bytes are claimed and two follow.
    EXPECT_EQ(failure_of(bytes({0x05, 'a', 'b'}), read_string), Cause::end_of_file);
    // Three wide units need six bytes and only two follow.
    EXPECT_EQ(failure_of(bytes({0xFF, 0xFE, 0xFF, 0x03, 'a', 0}), read_string), Cause::end_of_file);
    // The 0xFF escape needs a WORD after it, and only one byte is there.
    EXPECT_EQ(failure_of(bytes({0xFF, 0x10}), read_string), Cause::end_of_file);
}

TEST(ArchiveCounts, WordOrEscapedDword) {
    const std::string data = stored([](Archive& ar) {
        ar.write_count(0);
        ar.write_count(0xFFFE);
        ar.write_count(0xFFFF);
        ar.write_count(0x12345);
    });
    // 0 and 0xFFFE fit a WORD; 0xFFFF escapes to FF FF and then the DWORD, and 0x12345 is FF FF 45
    // 23 01 00.
    EXPECT_EQ(data, bytes({0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0x45, 0x23, 1, 0}));
    pa::MemoryFile file(data);
    Archive ar(file, Archive::Mode::load);
    // An argument of 0 means no check against the bytes that remain.
    EXPECT_EQ(ar.read_count(0), 0u);
    EXPECT_EQ(ar.read_count(0), 0xFFFEu);
    EXPECT_EQ(ar.read_count(0), 0xFFFFu);
    EXPECT_EQ(ar.read_count(0), 0x12345u);

    // A count is checked against what its elements need at least.
    EXPECT_EQ(failure_of(bytes({0x03, 0x00, 1, 2, 3, 4, 5}), [](Archive& a) { a.read_count(2); }), Cause::end_of_file);
    pa::MemoryFile fits(bytes({0x03, 0x00, 1, 2, 3, 4, 5, 6}));
    Archive ok(fits, Archive::Mode::load);
    EXPECT_EQ(ok.read_count(2), 3u);
}

TEST(ArchivePosition, CountsBufferedBytesAndPatchesInPlace) {
    pa::MemoryFile file;
    Archive ar(file, Archive::Mode::store);
    ar.write_u32(0xAAAAAAAA);
    EXPECT_EQ(ar.position(), 4u);
    EXPECT_EQ(file.length(), 0u);  // still in the buffer
    ar.write_u32(0);
    ar.write_u16(7);
    // Offset 4 is still buffered, so the value lands there least significant byte first, as 04 03
    // 02 01.
    ar.patch_u32(4, 0x01020304);
    EXPECT_EQ(ar.position(), 10u);
    EXPECT_EQ(file.length(), 0u);  // patched in the buffer: nothing pushed to the file yet
    ar.write_u8(9);
    ar.close();
    EXPECT_EQ(file.view(), bytes({0xAA, 0xAA, 0xAA, 0xAA, 4, 3, 2, 1, 7, 0, 9}));
}

// With the smallest buffer the patched fields lie in the file, in the
// buffer, and across the two.
TEST(ArchivePosition, PatchesWhereverTheFieldLies) {
    const std::string written = stored(
        [](Archive& ar) {
            for (std::uint32_t i = 0; i < 10; ++i) ar.write_u32(i);
            // After 40 bytes through a 16-byte buffer, offsets 0 to 31 have been flushed and 32 to
            // 39 remain buffered.
            ar.patch_u32(0, 0xA0A0A0A0);   // written out long ago
            // Offsets 14 to 17 cross the flush at 16: two bytes lie in the file and two in the
            // buffer.
            ar.patch_u32(14, 0xB1B1B1B1);  // across the last flush
            ar.patch_u32(34, 0xC2C2C2C2);  // still buffered
            // Offsets 38 to 41 reach past the 40 bytes written so far, so the patch is refused.
            EXPECT_THROW(ar.patch_u32(38, 1), ArchiveException);
            ar.write_u8(0xEE);
        },
        16);
    std::string expected;
    for (int i = 0; i < 10; ++i) expected += bytes({i, 0, 0, 0});
    expected.replace(0, 4, std::string(4, '\xA0'));
    expected.replace(14, 4, std::string(4, '\xB1'));
    expected.replace(34, 4, std::string(4, '\xC2'));
    EXPECT_EQ(written, expected + "\xEE");
}

TEST(ArchiveFiles, MemoryFileOverwritesAppendsAndFillsGaps) {
    pa::MemoryFile file;
    file.reserve(1000);
    EXPECT_EQ(file.length(), 0u);
    file.write("abcdef", 6);
    file.seek(2, pa::File::Origin::begin);
    file.write("XY", 2);
    EXPECT_EQ(file.position(), 4u);
    EXPECT_EQ(file.view(), "abXYef");
    // The end is 6, so the position becomes 9 and the write fills offsets 6 to 8 with zeros.
    file.seek(3, pa::File::Origin::end);
    file.write("z", 1);
    EXPECT_EQ(file.view(), std::string("abXYef\0\0\0z", 10));
    file.seek(8, pa::File::Origin::begin);
    // Offsets 8 and 9 are overwritten (a zero and 'z') and two bytes are appended, giving 12.
    file.write("1234", 4);  // over the end and beyond
    // The literal is split so that "\0\0" is not read with the following digits as an octal escape
    // such as \012.
    EXPECT_EQ(file.view(), std::string("abXYef\0\0"
                                       "1234",
                                       12));
    char read[5] = {};
    // From 12 back to 10 leaves two bytes, so a 5-byte read returns 2.
    file.seek(-2, pa::File::Origin::current);
    EXPECT_EQ(file.read(read, 5), 2u);
    EXPECT_EQ(std::string(read, 2), "34");
    // 12 - 13 is -1, before the start.
    EXPECT_THROW(file.seek(-13, pa::File::Origin::end), pa::FileException);

    EXPECT_EQ(file.release(), std::string("abXYef\0\0"
                                          "1234",
                                          12));
    EXPECT_EQ(file.length(), 0u);
    EXPECT_EQ(file.position(), 0u);
    file.write("q", 1);
    EXPECT_EQ(file.view(), "q");
}

TEST(ArchivePosition, FlushGivesBackUnreadBytesAndSkipStaysInsideTheFile) {
    std::string data;
    for (int i = 0; i < 100; ++i) data += static_cast<char>(i);
    pa::MemoryFile file(data);
    Archive ar(file, Archive::Mode::load, 32);
    EXPECT_EQ(ar.read_u8(), 0);
    EXPECT_EQ(ar.position(), 1u);
    // The first read filled the whole 32-byte buffer from the file.
    EXPECT_EQ(file.position(), 32u);  // the buffer read ahead
    ar.flush();
    // In load mode, flush moves the file back to the archive's logical position, so the read-ahead
    // bytes can be read again through the file.
    EXPECT_EQ(file.position(), 1u);
    EXPECT_EQ(ar.remaining(), 99u);

    // From position 1, skipping 10 reaches 11, and the read leaves the position at 12.
    ar.skip(10);  // inside the buffer
    EXPECT_EQ(ar.read_u8(), 11);
    // 12 + 60 = 72 lies beyond the buffered bytes, so the skip must move the file; after the read
    // the position is 73.
    ar.skip(60);  // beyond it
    EXPECT_EQ(ar.read_u8(), 72);
    ar.skip(-73);
    EXPECT_EQ(ar.read_u8(), 0);
    ar.skip(99);
    EXPECT_EQ(ar.remaining(), 0u);
    EXPECT_THROW(ar.skip(1), ArchiveException);
    // From 100, skipping -101 would reach -1, before the start.
    EXPECT_THROW(ar.skip(-101), ArchiveException);
    ar.skip(-100);
    EXPECT_EQ(ar.read_u8(), 0);
}

TEST(ArchiveFiles, DiskFileHoldsTheSameBytesAsMemory) {
    testsupport::TempDir dir;
    const auto path = dir / "a.bin";
    auto write = [](Archive& ar) {
        ar.write_string(std::string(300, 'q'));
        ar.write_u32(0);
        ar.write_count(70000);
        // The string is stored as FF 2C 01 plus 300 bytes, so the u32 starts at 303; with a
        // 64-byte buffer that field is already on disk when it is patched.
        ar.patch_u32(303, 0xDEADBEEF);
    };
    {
        pa::DiskFile file(path, pa::DiskFile::Mode::create);
        Archive ar(file, Archive::Mode::store, 64);
        write(ar);
        ar.close();
    }
    // The disk bytes must equal those written into memory with the default buffer, so the buffer
    // size changes nothing in the output.
    EXPECT_EQ(testsupport::read_file(path), stored(write));
    pa::DiskFile file(path, pa::DiskFile::Mode::read);
    Archive ar(file, Archive::Mode::load, 64);
    EXPECT_EQ(ar.read_string(), std::string(300, 'q'));
    EXPECT_EQ(ar.read_u32(), 0xDEADBEEF);
    // 70000 exceeds 0xFFFE and so was stored as FF FF and a DWORD.
    EXPECT_EQ(ar.read_count(0), 70000u);

    EXPECT_THROW(pa::DiskFile(dir / "missing", pa::DiskFile::Mode::read), pa::FileException);
    // A folder opens read-only on POSIX and is refused only by DiskFile's fstat check.
    EXPECT_THROW(pa::DiskFile(dir.path(), pa::DiskFile::Mode::read), pa::FileException);
}

}  // namespace
