// The external-character glyph map: its stored form, lookups with the font
// entry as fallback, and a document whose texts use external characters
// carrying their glyphs.

#include <gtest/gtest.h>

#include <map>

#include "engine/document/file/document_file.h"
#include "engine/document/glyphs/ext_char_map.h"
#include "engine/document/tests/document_test_support.h"
#include "engine/model/core/temp_file_list.h"
#include "engine/model/form/fv_font_desc.h"
#include "engine/model/objects/fv_data.h"
#include "engine/model/objects/fv_list.h"
#include "engine/model/tests/form_test_support.h"
#include "engine/model/tests/text_test_support.h"
#include "platform/registry/registry.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

using testing::Hex;
using testing::Load;
using testing::Store;

// Glyphs made up from the key; counts the calls.
class FakeGlyphSource : public CGlyphSource {
public:
    // The flag is only reported through MustCopy; GetGlyph always returns a pointer into last_,
    // which the next call overwrites, so a caller that keeps that pointer past the next call sees
    // other bytes.
    explicit FakeGlyphSource(bool must_copy) : must_copy_(must_copy) {}

    // Each call is counted, and the glyph is the text "glyph code/style/face", so a stored glyph
    // names the key it was made for: code 0xE001, style 0, face "Gothic" gives "glyph
    // 57345/0/Gothic". The info gets kind 2, the text's length, the low byte of the code and the
    // style, which the round-trip test reads back.
    const std::uint8_t* GetGlyph(std::uint32_t code, std::uint32_t style, const std::string& face,
                                 GlyphInfo& info) override {
        ++calls;
        last_ = "glyph " + std::to_string(code) + "/" + std::to_string(style) + "/" + face;
        info = {2, static_cast<std::uint32_t>(last_.size()), code & 0xFF, style};
        return reinterpret_cast<const std::uint8_t*>(last_.data());
    }
    // Both sizes are zero for any key.
    void GetGlyphSize(std::uint32_t, std::uint32_t, const std::string&, std::uint32_t& a, std::uint32_t& b) override {
        a = b = 0;
    }
    bool MustCopy() const override { return must_copy_; }

    // Number of GetGlyph calls; the tests use it to see which additions reached the source.
    int calls = 0;

private:
    bool must_copy_;
    std::string last_;
};

// Copies info.Length bytes of the returned glyph, or gives "(none)" when the map returns null, so
// a missing key compares as a plain string.
std::string GlyphOf(CExtCharMap& map, std::uint32_t code, std::uint32_t style, const std::string& face) {
    GlyphInfo info;
    const std::uint8_t* data = map.GetGlyph(code, style, face, info);
    return data ? std::string(reinterpret_cast<const char*>(data), info.Length) : std::string("(none)");
}

// An empty map still stores three little-endian 32-bit words: 8, 1 and 0.
TEST(ExtCharMap, EmptyMapIsTwelveBytes) {
    CExtCharMap map;
    EXPECT_EQ(Store(map), Hex({8, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(ExtCharMap, EntriesRoundTripInKeyOrder) {
    FakeGlyphSource source(true);
    CExtCharMap map;
    map.AddGlyph(0xE001, 0, "ＭＳ 明朝", &source);
    map.AddGlyph(0xE000, 2, "ＭＳ 明朝", &source);
    map.AddGlyph(0xE000, 0, "Gothic", &source);
    map.AddGlyph(0xE000, 0, "Gothic", &source);  // present: the source is not asked
    map.AddGlyph(0xE002, 0, "x", nullptr);       // no source: nothing
    // Three calls: neither the repeated key nor the call without a source reaches the source.
    EXPECT_EQ(source.calls, 3);
    EXPECT_EQ(map.GetCount(), 3u);
    const std::string bytes = Store(map);
    // The stored form is four bytes longer than GetSize reports.
    EXPECT_EQ(bytes.size(), 4 + map.GetSize());
    // code, then style, then face name: E000/0/Gothic, E000/2/明朝, E001/0/明朝
    EXPECT_EQ(bytes.substr(12, 8), Hex({0x00, 0xE0, 0, 0, 0, 0, 0, 0}));
    // A length word of 7, then six letters and the terminating zero, which std::string("Gothic",
    // 7) takes from the literal.
    EXPECT_EQ(bytes.substr(20, 4 + 7), Hex({7, 0, 0, 0}) + std::string("Gothic", 7));

    CExtCharMap back;
    // MARK is appended after the map, and Load is expected to report those four bytes, so reading
    // stops where the map ends.
    EXPECT_EQ(Load(bytes + "MARK", back), 4u);
    // 57345 is 0xE001 in decimal; the glyph text survives storing and loading byte for byte.
    EXPECT_EQ(GlyphOf(back, 0xE001, 0, "ＭＳ 明朝"), "glyph 57345/0/ＭＳ 明朝");
    EXPECT_EQ(GlyphOf(back, 0xE000, 2, "ＭＳ 明朝"), "glyph 57344/2/ＭＳ 明朝");
    GlyphInfo info;
    // The info comes back as the source gave it: kind 2, 0xE000 & 0xFF = 0, and the style 2.
    back.GetGlyph(0xE000, 2, "ＭＳ 明朝", info);
    EXPECT_EQ(info.Kind, 2u);
    EXPECT_EQ(info.Size1, 0u);
    EXPECT_EQ(info.Size2, 2u);
}

// A code without an entry falls back to the font's entry of that style.
TEST(ExtCharMap, FontEntryAnswersForMissingCodes) {
    FakeGlyphSource source(false);
    CExtCharMap map;
    // Code 0 makes the font's entry for face Gothic and style 0.
    map.AddGlyph(0, 0, "Gothic", &source);
    // 0xE123 has no entry of its own, so the Gothic style-0 entry for code 0 answers.
    EXPECT_EQ(GlyphOf(map, 0xE123, 0, "Gothic"), "glyph 0/0/Gothic");
    // No font entry exists for style 1 or for another face, so the lookup gives null.
    EXPECT_EQ(GlyphOf(map, 0xE123, 1, "Gothic"), "(none)");
    EXPECT_EQ(GlyphOf(map, 0xE123, 0, "Mincho"), "(none)");
    // Both start at 9 so that the check sees the call write zeros for a key with no entry.
    std::uint32_t a = 9, b = 9;
    map.GetGlyphSize(0xE123, 1, "Gothic", a, b);
    EXPECT_EQ(a + b, 0u);
}

TEST(ExtCharMap, Utf16FaceNamesAreReadIntoTheCodePage) {
    const std::string face =
        Hex({0xFE, 0xFF, 0x2D, 0xFF, 0x33, 0xFF, 0x20, 0, 0x0E, 0x66, 0x1D, 0x67, 0, 0});  // ＭＳ 明朝
    testing::Bytes b;
    // The first word counts the bytes after it: 8 for the two words 1, 1, and 29 + 14 for the
    // entry, that is 12 for code, style and face length, 16 for the four words after the face and
    // 1 for the glyph byte, plus the 14 face bytes.
    b.U32(8 + 29 + 14).U32(1).U32(1).U32(0xE000).U32(0).U32(static_cast<std::uint32_t>(face.size()));
    b.Append(face).U32(1).U32(1).U32(0).U32(0).Append("g");
    CExtCharMap map;
    Load(b.str(), map);
    // The glyph is the single stored byte.
    EXPECT_EQ(GlyphOf(map, 0xE000, 0, "ＭＳ 明朝"), "g");
}

TEST(ExtCharMap, DamagedMapsAreRefused) {
    CExtCharMap map;
    // The word that is 0 in an empty map is set to 0x7FFFFFFF, far more than 12 bytes can hold.
    EXPECT_ANY_THROW(Load(Hex({8, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}), map));
    testing::Bytes long_glyph;
    // A word after the face is 0x7FFFFFFF while only 16 zero bytes follow, so loading must fail
    // rather than read on.
    long_glyph.U32(100).U32(1).U32(1).U32(0xE000).U32(0).U32(1).U8(0).U32(1).U32(0x7FFFFFFF).U32(0).U32(0);
    long_glyph.Zeros(16);
    EXPECT_ANY_THROW(Load(long_glyph.str(), map));
}

// With external characters in use, every external character a page shows
// reaches the document's glyph map: the form's own texts visible at print,
// the values set for the page and the page's own objects.
TEST(ExtCharMap, DocumentCarriesTheGlyphsItsTextsUse) {
    testsupport::ScopedRegistry registry;
    // With this range registered for 932, the private-use characters in the texts below count as
    // external characters.
    platform::registry::set_string(std::string(CEudcRanges::kRegistryKey), "932", "F040-F9FC");
    testsupport::TempDir dir("glyphs");
    const std::string folder = dir.path().string();
    CTempFileList temp_files(&folder);

    auto form = testing::MakeTextForm(false);
    FvLayer& layer = *form->Layers[0];
    auto& text = static_cast<FvText&>(*layer.Objects[0]);
    // Font 0 with the bold flag gives style 2, as the map's entry for 0xE000 under the first form
    // font shows.
    text.Text = "固定\uE000";  // an external character in the form itself
    text.ZenFontNo = 0;
    text.TextFlags |= FvText::kTextBold;
    auto& data = static_cast<FvData&>(*layer.Objects[1]);
    // Font number -1 is found in the job's font list built below, so its characters are keyed by
    // that font's name.
    data.ZenFontNo = -1;  // a font of the job's list
    CDocumentFonts fonts;
    auto job_font = std::make_unique<FvFontDesc>();
    job_font->FontNo = -1;
    job_font->FontName = "外字フォント";
    fonts.push_back(std::move(job_font));

    FakeGlyphSource source(true);
    CDocumentFile document;
    document.SetTempFileList(&temp_files);
    document.SetGlyphSource(&source);
    ASSERT_EQ(document.Create(dir / "glyphs.cid"), 1);
    CDocumentPage page(&temp_files);
    // The true argument makes the form's characters collected, as in the test below.
    page.FormId = document.WriteForm(*form, true, &fonts);
    testing::PageRecorder recorder(*form, page);
    recorder.Value(data, "値\uE001\uE002");
    FvText added;
    added.Text = "追加\uE003";
    added.ZenFontNo = 1;
    // Font 1 makes this character keyed by the form's second font.
    page.SetObjectList(layer.DrawSeq, {&added});
    document.WritePage(page, true, form.get(), &fonts);
    page.ReleaseObjectLists();
    // The map is written after every form and page write, so it holds all they collected; the
    // reader finds it through the header's GlyphMapPosition.
    document.WriteFontTable(fonts);
    document.WriteExtCharMap();
    document.Close();

    CDocumentFile reader;
    reader.SetTempFileList(&temp_files);
    ASSERT_EQ(reader.Open(dir / "glyphs.cid"), 1);
    EXPECT_NE(reader.Header().GlyphMapPosition, 0u);
    CExtCharMap* map = reader.GetExtCharMap();
    ASSERT_NE(map, nullptr);
    const std::string mincho = form->Fonts[0]->FontName, gothic = form->Fonts[1]->FontName;
    // The font entry, code 0, of the first form font.
    EXPECT_EQ(GlyphOf(*map, 0, 0, mincho), "glyph 0/0/" + mincho);
    EXPECT_EQ(GlyphOf(*map, 0xE000, 2, mincho), "glyph 57344/2/" + mincho);
    EXPECT_EQ(GlyphOf(*map, 0xE001, 0, "外字フォント"), "glyph 57345/0/外字フォント");
    EXPECT_EQ(GlyphOf(*map, 0xE002, 0, "外字フォント"), "glyph 57346/0/外字フォント");
    EXPECT_EQ(GlyphOf(*map, 0xE003, 0, gothic), "glyph 57347/0/" + gothic);
    EXPECT_EQ(map->GetCount(), 7u);  // three font entries and four characters
}

// Texts with double-byte characters but none external make an empty map,
// which the document stores; a job that collects nothing carries none.
TEST(ExtCharMap, WithoutExternalCharacters) {
    testsupport::ScopedRegistry registry;
    platform::registry::set_string(std::string(CEudcRanges::kRegistryKey), "932", "F040-F9FC");
    testsupport::TempDir dir("glyphs");
    auto form = testing::MakeTextForm(false);
    // The same form is written once collecting and once not.
    for (const bool collect : {true, false}) {
        FakeGlyphSource source(true);
        CDocumentFile document;
        document.SetGlyphSource(&source);
        ASSERT_EQ(document.Create(dir / "plain.cid"), 1);
        document.WriteForm(*form, collect, nullptr);
        document.WriteExtCharMap();
        // The position is read before EndDataArchive, while the written map is still the last
        // thing in the data stream.
        const std::uint32_t position = document.Header().GlyphMapPosition;
        document.EndDataArchive();
        if (collect)
            EXPECT_EQ(document.DataStream().Bytes().substr(position), Hex({8, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
        else
            EXPECT_EQ(position, 0u);
        document.Close();
        // The texts have no external characters, so the source is never asked.
        EXPECT_EQ(source.calls, 0);
    }
}

}  // namespace
}  // namespace fv
