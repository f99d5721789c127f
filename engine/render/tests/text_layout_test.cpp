// The text layout asserted on its own output (lines and character
// positions in form units), case by case: breaks, automatic line feed,
// kinsoku at the box edge, word wrap, reverse, the four alignments with
// even spread, the character grid, the writing directions and a free
// angle, vertical alignment, decoration lines, and long texts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_font_desc.h"
#include "engine/model/form/fv_form_info.h"
#include "engine/model/form/fv_layer.h"
#include "engine/model/objects/fv_line.h"
#include "engine/model/objects/fv_text.h"
#include "engine/render/tests/render_test_page.h"
#include "engine/render/text_layout.h"
#include "platform/text/cp932.h"

namespace {

using namespace fv;

constexpr std::int32_t kLeft = 1'000'000;
constexpr std::int32_t kTop = 2'000'000;
constexpr std::int32_t kBoxWidth = 1'000'000;  // five full-width characters
constexpr std::int32_t kHalfPitch = 100'000;
constexpr std::int32_t kFullPitch = 200'000;
constexpr std::int32_t kLinePitch = 300'000;
// 10-point characters: the IPA faces' cell is their em, 200,000 units; the
// baseline sits 12 % of that above the line's foot.
constexpr std::int32_t kCharHeight = 200'000;
constexpr std::int32_t kBaseline = kLinePitch - 24'000;

std::string Sjis(const std::string& utf8) { return platform::text::to_cp932(utf8); }
std::string Utf8(const std::string& sjis) { return platform::text::from_cp932(sjis); }

class TextLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { rendertest::EnsureGuiApplication(); }

    TextLayoutTest() {
        auto font = std::make_unique<FvFontDesc>();
        font->FontNo = 0;
        font->FontName = "ＭＳ ゴシック";
        font->CharacterSet = 128;
        form_.AppendFont(std::move(font));
        form_.SetFormInfo(std::make_unique<FvFormInfo>());
        layer_ = form_.AppendLayer(std::make_unique<FvLayer>());
        text_.StartX = kLeft;
        text_.StartY = kTop;
        text_.Width = kBoxWidth;
        text_.Height = 2'000'000;
        text_.HanFontHeight = text_.ZenFontHeight = 1000;
        text_.HanFontWidth = 500;
        text_.ZenFontWidth = 1000;
        text_.HanCharacterPitch = kHalfPitch;
        text_.ZenCharacterPitch = kFullPitch;
        text_.LinePitch = kLinePitch;
        text_.SetTextFlag(FvText::kTextDefaultPitch, false);
        text_.SetTextFlag(FvText::kTextAutoLineFeed, true);
    }

    // The lines of a layout of `utf8`, each as UTF-8.
    std::vector<std::string> Lines(const std::string& utf8) {
        layout_ = std::make_unique<CTextLayout>();
        layout_->Prepare(&form_, text_, nullptr, layer_);
        layout_->LayoutLines(Sjis(utf8));
        std::vector<std::string> out;
        for (const auto& line : layout_->Lines()) out.push_back(Utf8(line->GetText()));
        return out;
    }
    const CTextLine& Line(std::size_t i) const { return *layout_->Lines().at(i); }
    Point At(std::size_t line, std::size_t ch) const { return Line(line).Chars().at(ch).Position; }

    FvFedObject form_;
    FvLayer* layer_ = nullptr;
    FvText text_;
    std::unique_ptr<CTextLayout> layout_;
};

using Strings = std::vector<std::string>;

TEST_F(TextLayoutTest, BreaksComeFromCarriageReturnsAndTheBoxEdge) {
    struct Case {
        const char* name;
        std::string text;
        bool auto_feed, kinsoku, wordwrap;
        std::int32_t width;
        Strings lines;
    };
    const std::vector<Case> cases = {
        {"CR LF", "AB\r\nCD", true, false, false, kBoxWidth, {"AB", "CD"}},
        {"LF alone never breaks", "AB\nCD", true, false, false, kBoxWidth, {"ABCD"}},
        {"trailing CR", "AB\r", true, false, false, kBoxWidth, {"AB"}},
        {"two CRs: an empty second line", "AB\r\r", true, false, false, kBoxWidth, {"AB", ""}},
        {"no automatic feed", "あいうえおかき", false, false, false, kBoxWidth, {"あいうえおかき"}},
        {"automatic feed", "あいうえおかき", true, false, false, kBoxWidth, {"あいうえお", "かき"}},
        {"wider than the box: a line each", "あい", true, false, false, kHalfPitch, {"あ", "い"}},
        {"kinsoku takes the preceding character along",
         "あいうえお。",
         true,
         true,
         false,
         kBoxWidth,
         {"あいうえ", "お。"}},
        {"two kinsoku characters in a row", "あいうえ。。", true, true, false, kBoxWidth, {"あいう", "え。。"}},
        {"kinsoku not at the edge", "あ。いうえお", true, true, false, kBoxWidth, {"あ。いうえ", "お"}},
        {"word wrap after the space", "hello world", true, false, true, kBoxWidth, {"hello ", "world"}},
        {"word wrap after a hyphen", "abcd-efghij", true, false, true, kBoxWidth, {"abcd-", "efghij"}},
        {"a word longer than the line", "abcdefghijkl", true, false, true, kBoxWidth, {"abcdefghij", "kl"}},
        {"word wrap: half-width katakana break anywhere",
         "ﾛｰｽﾞ ｱｲｳｴｵｶｷ",
         true,
         false,
         true,
         kBoxWidth,
         {"ﾛｰｽﾞ ｱｲｳｴｵ", "ｶｷ"}},
        {"word wrap: a sound mark stays with its katakana",
         "ｱｲｳｴｵｶｷｸｹｶﾞ",
         true,
         false,
         true,
         kBoxWidth,
         {"ｱｲｳｴｵｶｷｸｹ", "ｶﾞ"}},
        {"both rules: the earlier candidate", "ab cdefghi。", true, true, true, kBoxWidth, {"ab ", "cdefghi。"}},
        {"a lead byte at the end ends the text", std::string("A") + '\x82', true, false, false, kBoxWidth, {"A"}},
        {"empty", " ", true, false, false, kBoxWidth, {" "}},
    };
    form_.FormInfo->KinsokuString = "。、";
    for (const Case& c : cases) {
        text_.Width = c.width;
        text_.SetTextFlag(FvText::kTextAutoLineFeed, c.auto_feed);
        text_.SetTextFlag(FvText::kTextKinsoku, c.kinsoku);
        text_.SetTextFlag(FvText::kTextWordwrap, c.wordwrap);
        // The texts are UTF-8 but for the one that ends in a lone lead byte.
        const bool raw = c.text == std::string("A") + '\x82';
        layout_ = std::make_unique<CTextLayout>();
        layout_->Prepare(&form_, text_, nullptr, layer_);
        layout_->LayoutLines(raw ? c.text : Sjis(c.text));
        Strings got;
        for (const auto& line : layout_->Lines()) got.push_back(Utf8(line->GetText()));
        EXPECT_EQ(got, c.lines) << c.name;
    }
}

TEST_F(TextLayoutTest, CharactersAdvanceByTheirPitchOnTheBaseline) {
    ASSERT_EQ(Lines("Aあ\rB"), (Strings{"Aあ", "B"}));
    EXPECT_EQ(At(0, 0), (Point{kLeft, kTop + kBaseline}));
    EXPECT_EQ(At(0, 1), (Point{kLeft + kHalfPitch, kTop + kBaseline}));
    EXPECT_EQ(At(1, 0), (Point{kLeft, kTop + kBaseline + kLinePitch}));
    EXPECT_TRUE(Line(0).Chars()[1].FullWidth);
    EXPECT_FALSE(Line(0).Chars()[0].FullWidth);
    EXPECT_EQ(Line(0).Chars()[1].CharSize, (Size{kFullPitch, kCharHeight}));
    EXPECT_EQ(Line(0).Chars()[0].CharSize, (Size{kHalfPitch, kCharHeight}));
    // Half-width katakana are single bytes, half-width.
    ASSERT_EQ(Lines("ｱｲ"), (Strings{"ｱｲ"}));
    EXPECT_FALSE(Line(0).Chars()[1].FullWidth);
    EXPECT_EQ(At(0, 1).x, kLeft + kHalfPitch);
}

TEST_F(TextLayoutTest, ReverseLaysEachLineOutFromItsLastCharacter) {
    text_.SetTextFlag(FvText::kTextReverse, true);
    ASSERT_EQ(Lines("ABC\rあい"), (Strings{"CBA", "いあ"}));
    const auto& chars = Line(0).Chars();
    EXPECT_EQ(chars[0].Bytes, "C");
    EXPECT_EQ(chars[2].Bytes, "A");
    EXPECT_EQ(chars[0].Position.x, kLeft);
    EXPECT_EQ(chars[2].Position.x, kLeft + 2 * kHalfPitch);
}

TEST_F(TextLayoutTest, AlignmentsPlaceTheLineInItsLength) {
    struct Case {
        std::int32_t alignment;
        bool default_pitch;
        std::string text;
        std::vector<std::int32_t> xs;  // from the box's left
    };
    const std::vector<Case> cases = {
        {1, false, "AB", {0, kHalfPitch}},
        {2, false, "AB", {kBoxWidth - 2 * kHalfPitch, kBoxWidth - kHalfPitch}},
        {3, false, "AB", {(kBoxWidth - 2 * kHalfPitch) / 2, (kBoxWidth - 2 * kHalfPitch) / 2 + kHalfPitch}},
        // Even spread needs the measured pitch; the gap is shared out.
        {4, true, "ABC", {0, 450'000, 900'000}},
        {4, true, "A", {0}},
        {4, false, "ABC", {0, kHalfPitch, 2 * kHalfPitch}},
    };
    for (const Case& c : cases) {
        text_.Alignment = c.alignment;
        text_.SetTextFlag(FvText::kTextDefaultPitch, c.default_pitch);
        ASSERT_EQ(Lines(c.text).size(), 1u);
        std::vector<std::int32_t> xs;
        for (const CTextChar& ch : Line(0).Chars()) xs.push_back(ch.Position.x - kLeft);
        EXPECT_EQ(xs, c.xs) << "alignment " << c.alignment << " " << c.text;
    }
}

TEST_F(TextLayoutTest, ACharacterGridCentresLinesOnWholeColumnsAndCharactersInTheirCells) {
    layer_->LayerMode = 2;
    layer_->GridSpacingX = 144'000;
    text_.HanCharacterPitch = 144'000;
    text_.Alignment = 3;
    ASSERT_EQ(Lines("AB").size(), 1u);
    // (1,000,000 - 288,000) / 2 = 356,000, down to 2 columns = 288,000;
    // each 100,000-wide character centred in its 144,000 cell.
    EXPECT_EQ(At(0, 0).x - kLeft, 288'000 + 22'000);
    EXPECT_EQ(At(0, 1).x - kLeft, 288'000 + 144'000 + 22'000);
}

TEST_F(TextLayoutTest, DirectionsTurnTheFrameAboutTheirStartCorner) {
    struct Case {
        std::int32_t direction;
        // Position of the second character from the start point (StartX, StartY).
        Point second;
    };
    // Along the line the second character is one half pitch on; across it
    // the baseline lies kBaseline in.
    const std::vector<Case> cases = {
        {1, {kHalfPitch, kBaseline}},
        {2, {-kBaseline, kHalfPitch}},
        {3, {-kHalfPitch, -kBaseline}},
        {4, {kBaseline, -kHalfPitch}},
    };
    for (const Case& c : cases) {
        text_.Direction = c.direction;
        ASSERT_EQ(Lines("AB").size(), 1u) << c.direction;
        EXPECT_EQ(At(0, 1), (Point{kLeft + c.second.x, kTop + c.second.y})) << c.direction;
        EXPECT_EQ(layout_->GetFrameOrigin(), (Point{kLeft, kTop})) << c.direction;
    }
    // A free angle of 30 degrees: laid out as direction 1, turned about the
    // top-left corner.
    text_.Direction = -3000;
    ASSERT_EQ(Lines("AB").size(), 1u);
    const double s = 0.5, co = std::sqrt(3.0) / 2;
    EXPECT_EQ(At(0, 1).x - kLeft, std::lround(kHalfPitch * co + kBaseline * s));
    EXPECT_EQ(At(0, 1).y - kTop, std::lround(kBaseline * co - kHalfPitch * s));
}

TEST_F(TextLayoutTest, CharacterAnglesSwapTheCellsAndOffsetTheGlyphs) {
    // A half-width character is 100,000 wide and 200,000 high; turned by a
    // quarter its cell is 200,000 along the line, and with the measured
    // pitch it advances by that. The glyph offset moves the origin so that
    // the turned glyph stays in its cell.
    struct Case {
        std::int32_t angle;
        Size cell;
        Point offset;
    };
    const std::vector<Case> cases = {
        {0, {kHalfPitch, kCharHeight}, {0, 0}},
        {9000, {kCharHeight, kHalfPitch}, {kCharHeight, 0}},
        {18000, {kHalfPitch, kCharHeight}, {kHalfPitch, -kCharHeight}},
        {27000, {kCharHeight, kHalfPitch}, {0, -kHalfPitch}},
    };
    text_.SetTextFlag(FvText::kTextDefaultPitch, true);
    for (const Case& c : cases) {
        text_.Angle = c.angle;
        ASSERT_EQ(Lines("AB").size(), 1u) << c.angle;
        const CTextChar& ch = Line(0).Chars()[0];
        EXPECT_EQ(ch.CharSize, c.cell) << c.angle;
        EXPECT_EQ(ch.GlyphOffset, c.offset) << c.angle;
        EXPECT_EQ(Line(0).Chars()[1].Advance, c.cell.cx) << c.angle;
        EXPECT_EQ(At(0, 1).x - At(0, 0).x, c.cell.cx) << c.angle;
    }
}

TEST_F(TextLayoutTest, VerticalAlignmentShiftsTheLinesInTheBox) {
    text_.Height = 1'000'000;
    struct Case {
        std::int32_t mode;
        std::vector<std::int32_t> baselines;
    };
    // Two lines take 600,000 of the 1,000,000: 400,000 free.
    const std::vector<Case> cases = {
        {1, {kBaseline, kBaseline + kLinePitch}},
        {2, {kBaseline + 200'000, kBaseline + kLinePitch + 200'000}},
        {3, {kBaseline + 400'000, kBaseline + kLinePitch + 400'000}},
        {4, {kBaseline, kBaseline + kLinePitch + 400'000}},
    };
    for (const Case& c : cases) {
        text_.VerticalAlignment = c.mode;
        ASSERT_EQ(Lines("A\rB").size(), 2u);
        EXPECT_EQ(At(0, 0).y - kTop, c.baselines[0]) << c.mode;
        EXPECT_EQ(At(1, 0).y - kTop, c.baselines[1]) << c.mode;
    }
    // Spreading a single line keeps it at the top.
    text_.VerticalAlignment = 4;
    ASSERT_EQ(Lines("A").size(), 1u);
    EXPECT_EQ(At(0, 0).y - kTop, kBaseline);
    // Spread lines taller than the box squeeze together, the last at the
    // bottom, but never closer than three quarters of their pitch: four
    // lines take 1,200,000 and come 66,666 closer each; five would need
    // 125,000 and keep 225,000 apart from the top.
    struct Squeeze {
        const char* text;
        std::int32_t step;
    };
    for (const Squeeze& c :
         {Squeeze{"A\rB\rC\rD", kLinePitch - 66'666}, Squeeze{"A\rB\rC\rD\rE", kLinePitch * 3 / 4}}) {
        SCOPED_TRACE(c.text);
        const std::size_t n = Lines(c.text).size();
        ASSERT_EQ(n, std::string(c.text).size() / 2 + 1);
        for (std::size_t i = 0; i < n; ++i)
            EXPECT_EQ(At(i, 0).y - kTop, kBaseline + static_cast<std::int32_t>(i) * c.step) << i;
    }
}

TEST_F(TextLayoutTest, UnderlineAndStrikeThroughFollowTheLine) {
    text_.UnderLine = 7;  // double
    text_.UnderLineColor = 0x0000FF;
    text_.DeleteLine = 1;
    ASSERT_EQ(Lines("AB").size(), 1u);
    const auto& lines = Line(0).Decorations();
    ASSERT_EQ(lines.size(), 3u);
    const std::int32_t baseline = kTop + kLinePitch;
    EXPECT_EQ(lines[0]->GetRect(false), (Rect{kLeft, baseline, kLeft + 2 * kHalfPitch, baseline}));
    EXPECT_EQ(lines[1]->GetRect(false).top, baseline + 30'000);  // 15 % of 200,000 lower
    EXPECT_EQ(lines[2]->GetRect(false).top, baseline - kCharHeight / 2);
    EXPECT_EQ(lines[0]->LineColor, 0x0000FFu);
    EXPECT_EQ(lines[0]->LineWidth, 10'000);
}

TEST_F(TextLayoutTest, MeasureTextGivesTheWidestLineAndTheHeightOfTheLines) {
    text_.SetTextFlag(FvText::kTextDefaultPitch, true);
    {
        CTextLayout layout;
        layout.Prepare(&form_, text_, nullptr, layer_);
        EXPECT_EQ(layout.MeasureText(""), (Size{0, 0}));
    }
    CTextLayout layout;
    layout.Prepare(&form_, text_, nullptr, layer_);
    EXPECT_EQ(layout.MeasureText(Sjis("A\rあい")), (Size{2 * kFullPitch, 2 * kCharHeight - 1}));
}

// A text that overflows the height it may take is measured only as far as
// its first line beyond it: the text does not fit, whatever follows.
TEST_F(TextLayoutTest, MeasuringStopsAtTheFirstLineBeyondTheLimit) {
    text_.SetTextFlag(FvText::kTextDefaultPitch, true);
    std::string text;
    for (int i = 0; i < 1000; ++i) text += "A\r";
    CTextLayout layout;
    layout.Prepare(&form_, text_, nullptr, layer_);
    EXPECT_EQ(layout.MeasureText(Sjis(text), 3 * kCharHeight), (Size{kHalfPitch, 4 * kCharHeight - 1}));
    EXPECT_EQ(layout.MeasureText(Sjis(text)), (Size{kHalfPitch, 1000 * kCharHeight - 1}));
}

TEST_F(TextLayoutTest, AHundredThousandCharactersLayOut) {
    std::string text;
    for (int i = 0; i < 50'000; ++i) text += (i % 7 == 6) ? "。" : "花";
    text_.SetTextFlag(FvText::kTextKinsoku, true);
    text_.SetTextFlag(FvText::kTextWordwrap, true);
    form_.FormInfo->KinsokuString = "。";
    std::string half(50'000, 'x');
    for (std::size_t i = 7; i < half.size(); i += 9) half[i] = ' ';
    const auto lines = Lines(text + half);
    std::size_t characters = 0;
    for (const auto& line : layout_->Lines()) {
        characters += line->Chars().size();
        // No line starts with a kinsoku character.
        if (!line->Chars().empty()) {
            EXPECT_NE(Utf8(line->Chars()[0].Bytes), "。");
        }
    }
    EXPECT_EQ(characters, 100'000u);
    EXPECT_GT(lines.size(), 15'000u);
    // About 7,000 lines down the baselines pass 2^31 form units: from there
    // they stay at the largest coordinate, never wrapping round to the top.
    std::int32_t previous = INT32_MIN;
    for (const auto& line : layout_->Lines()) {
        if (line->Chars().empty()) continue;
        EXPECT_GE(line->Chars()[0].Position.y, previous);
        previous = line->Chars()[0].Position.y;
    }
    EXPECT_EQ(previous, INT32_MAX);
}

}  // namespace
