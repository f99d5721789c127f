// Dummy data, and the encoder's state kept per thread.

#include <gtest/gtest.h>

#include <thread>

#include "engine/barcode/pdf417/pdf417_entry_points.h"
#include "pdf417_test_image.h"

namespace fv {
namespace {
using namespace pdf417_test;

// Runs one dummy request on a fresh record and copies DummyBuffer into a string before
// FvPdfRelease, with "(none)" for a null buffer. On success, the length written back into
// DummyLength must match that string; for pattern 0 this is the given text's length.
std::string MakeDummy(int pattern, int kind, int length, const char* text = nullptr, int* result = nullptr) {
    FvPdfVersionCheck();
    FvPdfParam p{};
    FvPdfInitialize(&p);
    p.DummyPattern = pattern;
    p.DummyKind = kind;
    p.DummyLength = length;
    p.DummyText = text;
    const int made = FvPdfMakeDummy(&p);
    if (result != nullptr) *result = made;
    std::string dummy = p.DummyBuffer != nullptr ? std::string(p.DummyBuffer) : std::string("(none)");
    if (made == 0) {
        EXPECT_EQ(dummy.size(), static_cast<std::size_t>(p.DummyLength));
    }
    FvPdfRelease(&p);
    return dummy;
}

TEST(Pdf417Dummy, KindsRepeatTheirPatternCutAtTheLength) {
    EXPECT_EQ(MakeDummy(1, 1, 30), "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD");
    EXPECT_EQ(MakeDummy(1, 2, 12), "012345678901");
    EXPECT_EQ(MakeDummy(1, 3, 4), "\x82\xa0\x82\xa2") << "あい";
    EXPECT_EQ(MakeDummy(1, 3, 5),
              "\x82\xa0\x82\xa2"
              "0")
        << "あい and the digit 0: a character is never split";
    EXPECT_EQ(MakeDummy(1, 3, 21).substr(18),
              "\x82\xb1"
              "0")
        << "こ and the digit 0";
    // Pattern 0 returns DummyText as given, even with kind 9 and length 0, while pattern 1 refuses
    // length 0 with -11.
    EXPECT_EQ(MakeDummy(0, 9, 0, "ダミー text"), "ダミー text") << "the dummy text, its length taken";
}

// Kinds 1, 2 and 3 accept up to 1850, 2710 and 1108 bytes and refuse one more with -11. Kinds 0
// and 4 give -10, length 0 gives -11, and pattern 0 with a null, empty or 1851-byte text gives
// -11.
TEST(Pdf417Dummy, KindAndLengthAreChecked) {
    struct Case {
        int pattern, kind, length;
        const char* text;
        int result;
    };
    const Case cases[] = {
        {1, 0, 10, nullptr, -10},   {1, 4, 10, nullptr, -10}, {1, 1, 0, nullptr, -11},    {1, 1, 1850, nullptr, 0},
        {1, 1, 1851, nullptr, -11}, {1, 2, 2710, nullptr, 0}, {1, 2, 2711, nullptr, -11}, {1, 3, 1108, nullptr, 0},
        {1, 3, 1109, nullptr, -11}, {0, 1, 10, nullptr, -11}, {0, 1, 10, "", -11},
    };
    for (const Case& c : cases) {
        int result = 1;
        MakeDummy(c.pattern, c.kind, c.length, c.text, &result);
        EXPECT_EQ(result, c.result) << c.pattern << " " << c.kind << " " << c.length;
    }
    const std::string long_text(1851, 'x');
    int result = 0;
    MakeDummy(0, 1, 10, long_text.c_str(), &result);
    EXPECT_EQ(result, -11);
}

// Kind 7 cannot be made, so with ElementMode 2, which sizes elements from dummy data, FvPdfDraw
// gives -1. The same record in ElementMode 1 draws.
TEST(Pdf417Dummy, DrawRefusesARecordWhoseDummyDataCannotBeMade) {
    const std::string data = "DATA";
    FvPdfParam p = MakeRecord(data);
    p.ElementMode = 2;
    p.Width = 1440000;
    p.DummyKind = 7;
    RectRecorder sink;
    p.Dc = &sink;
    EXPECT_EQ(FvPdfDraw(&p), -1);
    p.ElementMode = 1;
    EXPECT_EQ(FvPdfDraw(&p), 0) << "fixed element sizes need no dummy data";
}

// The expected rectangles come from one thread first. Then four threads paint 50 rounds each,
// thread t starting at data t and cycling through all 8. Each thread counts mismatches in its own
// slot, so no counter is written by two threads.
TEST(Pdf417Threads, EveryThreadEncodesOnItsOwnState) {
    // The same symbols from four threads at once as from one.
    const auto paint = [](const std::string& data) {
        FvPdfParam p = MakeRecord(data);
        RectRecorder sink;
        p.Dc = &sink;
        EXPECT_EQ(FvPdfDraw(&p), 0);
        return sink.rects;
    };
    std::vector<std::string> data;
    for (int i = 0; i < 8; ++i)
        data.push_back("thread data " + std::string(static_cast<std::size_t>(20 * i + 1), 'a' + i));
    std::vector<std::vector<Rect>> expected;
    for (const auto& d : data) expected.push_back(paint(d));
    std::vector<std::thread> threads;
    std::vector<int> mismatches(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 50; ++round) {
                const std::size_t k = static_cast<std::size_t>((round + t) % 8);
                if (paint(data[k]) != expected[k]) ++mismatches[static_cast<std::size_t>(t)];
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace fv
