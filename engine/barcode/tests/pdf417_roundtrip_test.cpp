// Symbols painted at 3 pixels per module with a quiet zone, written as PNG
// and decoded by zxing-cpp: the same bytes and the error-correction level
// the encoder reports, over random and edge data, every level, rotation,
// flip and inversion.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <random>

#include "engine/barcode/pdf417/pdf417_entry_points.h"
#include "pdf417_test_image.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {
using namespace pdf417_test;

// One round-trip input. The setup runs on the record after MakeRecord and before drawing, so it
// can override any default. The default setup does nothing, and a rotation of -1 skips the
// rotation check.
struct Case {
    std::string name;
    std::string data;
    std::function<void(FvPdfParam&)> setup = [](FvPdfParam&) {};
    int rotation = -1;  // the rotation zxing should report, -1 any
};

// Paints an inverted symbol: its spaces in light ink over the dark area of
// the same symbol painted normally.
std::optional<GreyImage> DrawInverted(FvPdfParam& p) {
    // The inverted draw records only the light spaces, which need not reach the symbol's edges.
    // The dark area and the four-module quiet zone are therefore sized from the normal draw's
    // bounding box.
    RectRecorder normal, inverted;
    p.Invert = 0;
    p.Dc = &normal;
    if (FvPdfDraw(&p) != 0) return std::nullopt;
    p.Invert = 1;
    p.Dc = &inverted;
    if (FvPdfDraw(&p) != 0) return std::nullopt;
    p.Dc = nullptr;
    return RenderRects(inverted.rects, 4 * p.ElementWidth, BoundingBox(normal.rects), true);
}

// Paints and writes every case first, then decodes all images in one ZXingReader run. Results come
// back in file-list order, so index i matches case i throughout.
void RoundTrip(const std::vector<Case>& cases) {
    testsupport::TempDir dir("pdf417-roundtrip");
    KeepWhenAsked(dir);
    std::vector<std::filesystem::path> files;
    std::vector<int> levels;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        FvPdfParam p = MakeRecord(c.data);
        c.setup(p);
        int result = 0;
        // Invert is read after the setup has run, so a case that sets it takes the two-pass
        // inverted path.
        const std::optional<GreyImage> image = p.Invert != 0 ? DrawInverted(p) : DrawToImage(p, &result);
        ASSERT_TRUE(image) << c.name << ": FvPdfDraw " << result;
        files.push_back(dir / (std::to_string(i) + "-" + c.name + ".png"));
        WritePng(files.back(), *image);
        // Read after the draw, so this is the level the encoder reports for this symbol, whether
        // it was asked for explicitly or derived from a percentage.
        levels.push_back(p.InfoEccLevel);
    }
    const std::vector<Decoded> decoded = DecodePdf417(files);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // An ASSERT here ends RoundTrip at the first unread image, and the later cases go
        // unchecked.
        ASSERT_TRUE(decoded[i].found) << files[i];
        EXPECT_EQ(decoded[i].bytes, c.data);
        EXPECT_EQ(decoded[i].eccLevel, levels[i]);
        if (c.rotation >= 0) {
            EXPECT_EQ(decoded[i].rotation, c.rotation);
        }
    }
}

// Each character is drawn uniformly from low to high inclusive and cast to char. For 128 to 255
// the byte keeps its bits: 200 becomes the byte 0xc8.
std::string Random(std::mt19937& random, std::size_t length, int low, int high) {
    std::string s(length, '\0');
    for (char& c : s) c = static_cast<char>(std::uniform_int_distribution<int>(low, high)(random));
    return s;
}

// Encodes through Python's cp932 codec and returns the raw stdout bytes. A failed run is flagged
// by EXPECT, but its output is still returned.
std::string Cp932(const std::string& utf8) {
    const auto run =
        testsupport::run_python("import sys; sys.stdout.buffer.write(sys.argv[1].encode('cp932'))", {utf8});
    EXPECT_EQ(run.exit_code, 0);
    return run.out;
}

// Appends whole copies until the length is reached, then cuts. Repeat("0123456789", 2710) is 271
// copies, and 1108 bytes of a 20-byte pattern are 55 copies plus its first 8 bytes.
std::string Repeat(std::string_view pattern, std::size_t length) {
    std::string s;
    while (s.size() < length) s += pattern;
    s.resize(length);
    return s;
}

// Asks for an explicit error-correction level: every level case pairs EccSelect 2 with the wanted
// EccLevel.
void Level(FvPdfParam& p, int level) {
    p.EccSelect = 2;
    p.EccLevel = level;
}

TEST(Pdf417RoundTrip, RandomAndEdgeData) {
    std::mt19937 random(20240601);
    std::vector<Case> cases = {
        {"one-letter", "A"},
        {"nul-byte", std::string(1, '\0')},
        {"byte-255", "\xff"},
        {"alphabet", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        {"thirteen-digits-in-text", "ORDER 1234567890123 OK"},
        {"fourteen-digits-in-text", "ORDER 12345678901234 OK"},
        {"byte-between-letters", "ABCDEFGH\x80IJKLMNOP"},
        {"twelve-high-bytes", "\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8a\x8b"},
        {"eleven-high-bytes", "\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8a"},
        {"controls", "line one\r\nline\ttwo\nthree"},
        {"punctuation", "a;b<c>d@e[f\\g]h_i`j~k!l\"m|n(o)p?q{r}s't;;;;u"},
        {"mixed-case", "aBcDeFGHIJkLmnOPQRSTuvwxyz 123 #&+%=^ end"},
        {"japanese", Cp932("フラワーショップ 花束 ご注文ありがとうございます。配達日：２０２４年６月１日")},
        {"half-width-kana", Cp932("ｶﾌﾞｼｷｶﾞｲｼｬ ﾊﾅﾔ")},
    };
    std::string all_bytes;
    for (int b = 0; b < 256; ++b) all_bytes.push_back(static_cast<char>(b));
    cases.push_back({"all-byte-values", all_bytes});
    // Twelve rounds of four cases, each round sharing one random length from 1 to 400. The digit
    // run of the runs case is at least 14 long even for length 1, as in the fourteen-digits case,
    // and a final Z follows the high bytes.
    for (int i = 0; i < 12; ++i) {
        const std::size_t length = std::uniform_int_distribution<std::size_t>(1, 400)(random);
        cases.push_back({"text-" + std::to_string(i), Random(random, length, 32, 126)});
        cases.push_back({"digits-" + std::to_string(i), Random(random, length, '0', '9')});
        cases.push_back({"bytes-" + std::to_string(i), Random(random, length, 0, 255)});
        // Runs of each kind one after another.
        cases.push_back({"runs-" + std::to_string(i), Random(random, length / 3 + 1, 'a', 'z') +
                                                          Random(random, length / 3 + 14, '0', '9') +
                                                          Random(random, length / 3 + 1, 128, 255) + "Z"});
    }
    RoundTrip(cases);
}

TEST(Pdf417RoundTrip, LargestDataOfEachKindFillsASymbolAtLevelZero) {
    // Level 0 has the fewest error-correction codewords, so it leaves the most room for data.
    const auto level0 = [](FvPdfParam& p) { Level(p, 0); };
    RoundTrip({
        {"1850-letters", Repeat("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1850), level0},
        {"2710-digits", Repeat("0123456789", 2710), level0},
        {"1108-kana-bytes",
         Repeat("\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8\x82\xa9\x82\xab\x82\xad\x82\xaf\x82\xb1", 1108), level0},
    });
}

TEST(Pdf417RoundTrip, EveryErrorCorrectionLevelAndPercentage) {
    std::mt19937 random(5);
    std::vector<Case> cases;
    // Levels 0 to 8 each get 120 random bytes. The percentage cases use printable text and leave
    // the selector alone, so the decoded level is compared with whatever level the encoder
    // derived.
    for (int level = 0; level <= 8; ++level) {
        cases.push_back({"level-" + std::to_string(level), Random(random, 120, 0, 255),
                         [level](FvPdfParam& p) { Level(p, level); }});
    }
    for (const int percent : {0, 10, 50, 100, 400}) {
        cases.push_back({"percent-" + std::to_string(percent), Random(random, 150, 32, 126),
                         [percent](FvPdfParam& p) { p.EccPercent = percent; }});
    }
    RoundTrip(cases);
}

TEST(Pdf417RoundTrip, EveryRotationFlipAndInversion) {
    const std::string data = "花 Orvane flower order 0123456789012345 \x81\x40\x82\xa0";
    std::vector<Case> cases;
    // zxing reports how far the symbol is turned clockwise.
    const std::pair<int, int> rotations[] = {{0, 0}, {256, 90}, {512, 180}, {768, -90}};
    for (const auto& [rotation, seen] : rotations) {
        for (int flip = 0; flip <= 3; ++flip) {
            const auto setup = [rotation, flip](FvPdfParam& p) {
                p.Rotation = rotation;
                p.Flip = flip;
                // The symbol stays on the image whatever its axes.
                p.Left = p.Top = 1440000;
            };
            const std::string name = "rotation-" + std::to_string(rotation) + "-flip-" + std::to_string(flip);
            // (zxing 1.4 does not tell a mirrored PDF417 symbol; the flips' geometry is
            // checked with the painter.)
            cases.push_back({name, data, setup, flip == 0 ? seen : -1});
            // The inverted twin runs the same setup, then sets Invert, and passes no rotation.
            // Only its bytes and level are checked, across 32 cases in all.
            cases.push_back({name + "-inverted", data, [setup](FvPdfParam& p) {
                                 setup(p);
                                 p.Invert = 1;
                             }});
        }
    }
    RoundTrip(cases);
}

TEST(Pdf417RoundTrip, SizesAndShapes) {
    std::mt19937 random(9);
    const std::string data = Random(random, 300, 32, 126);
    RoundTrip({
        {"truncated", data, [](FvPdfParam& p) { p.Truncate = 1; }},
        {"fixed-rows-columns", data,
         [](FvPdfParam& p) {
             p.FixedModule = 0;
             p.ModuleRows = 60;
             p.ModuleColumns = 8;
         }},
        {"auto-rows", data,
         [](FvPdfParam& p) {
             // Named for the rows left automatic: AutoColumns is cleared and the columns are fixed
             // at 6. The next case does the reverse with 12 rows.
             p.AutoColumns = 0;
             p.ModuleColumns = 6;
         }},
        {"auto-columns", data,
         [](FvPdfParam& p) {
             p.AutoRows = 0;
             p.ModuleRows = 12;
         }},
        {"tall-aspect", data,
         [](FvPdfParam& p) {
             p.AspectWidth = 1;
             p.AspectHeight = 3;
         }},
        {"element-mode-2", data,
         [](FvPdfParam& p) {
             // Element mode 2 replaces the mode 1 that MakeRecord sets, with a Width given in its
             // place.
             p.ElementMode = 2;
             p.Width = 1440000 * 2;  // two inches at 300 dpi
         }},
        {"bar-width-correction", data,
         [](FvPdfParam& p) {
             p.ElementWidth = 6;
             p.ElementHeight = 18;
             p.CorrectWidth = 1;
             p.CorrectHeight = 3;
         }},
        {"scaled", data,
         [](FvPdfParam& p) {
             // The quiet zone still comes from ElementWidth, 4 × 2 = 8 pixels, whatever Scale does
             // to the painted size.
             p.ElementWidth = 2;
             p.Scale = 150;
         }},
    });
}

}  // namespace
}  // namespace fv
