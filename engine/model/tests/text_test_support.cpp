/*
 * Builds fully populated text objects and forms for model tests and checks them member by member
 * after a copy or a store and load. FillText sets each FvText member from a variant number.
 * MakeList and MakeTextForm use it to fill list cells and a form of four objects, and
 * ExpectSameTexts walks two forms and hands each text pair to ExpectSameText. StoreChunk and
 * LoadChunk run one object through the tagged chunk form, and GoldenText checks a stored golden
 * file against the script that generates it.
 */
#include "text_test_support.h"

#include <gtest/gtest.h>

#include "engine/model/files/model_classes.h"
#include "platform/archive/memory_file.h"
#include "testsupport/testsupport.h"

namespace fv::testing {

using platform::archive::MemoryFile;

// Derives the members from the variant, so objects made with different variants differ. For
// variant 2, Name is "文字2", StartX 102000, StartY 204000, Direction 3 and Angle 18000, and the
// object is transparent. With legacy_only, VerticalAlignment, TextEffects, ShrinkToFit,
// visibility, EndCap and Join get fixed values, and ReservedBlock is not touched.
void FillText(FvText& t, int variant, bool legacy_only) {
    const std::int32_t v = variant;
    t.Name = "文字" + std::to_string(v);
    t.StartX = 100000 + 1000 * v;
    t.StartY = 200000 + 2000 * v;
    t.BackColor = 0x102030 + static_cast<std::uint32_t>(v);
    t.ReservedValue = 50 + v;
    t.SetTransparent(v % 2 == 0);
    t.Width = 300000 + v;
    t.Height = 120000 + v;
    t.Extra87 = 87 + v;
    t.Extra88 = -88 - v;
    t.Extra89 = 89;
    t.Extra90 = 90 + 2 * v;
    t.Direction = 1 + v % 4;
    t.Angle = 9000 * (v % 4);
    t.Alignment = 1 + v % 4;
    t.LinePitch = 240000 + v;
    t.Format = v % 2 == 0 ? "ZZZ,ZZ9" : "XXXXXXXX";  // any text: the model keeps it
    t.ReplaceCharacter = "*";
    t.HanFontNo = 1;
    t.HanFontWidth = 450 + v;
    t.HanFontHeight = 900 + v;
    t.HanCharacterPitch = 120000 + v;
    t.ZenFontNo = 0;
    t.ZenFontWidth = 900 + v;
    t.ZenFontHeight = 901 + v;
    t.ZenCharacterPitch = 240001 + v;
    t.CharacterRatio = v % 2;
    t.TextColor = 0x0000FF + static_cast<std::uint32_t>(v);
    t.UnderLine = v % 8;
    t.UnderLineColor = 0x00FF00;
    t.DeleteLine = (v + 3) % 8;
    t.DeleteLineColor = 0xFF0000;
    t.FillPattern = v % 3;
    t.FillColor = 0xEEEEEE - static_cast<std::uint32_t>(v);
    t.LineStyle = v % 6;
    t.LineWidth = 15000 + 100 * v;
    t.LineColor = 0x333333;
    t.MarginLeft = 1000 + v;
    t.MarginTop = 2000 + v;
    t.Text = "お届け先\r\n～様－" + std::to_string(v);
    t.AuxText = "補足" + std::to_string(v);
    t.MarginRight = 3000 + v;
    t.MarginBottom = 4000 + v;
    t.BeforeString = "￥";
    t.AfterString = "円";
    // The flags depend on the variant too. For variant 2, bold, italic, reverse and kinsoku are
    // off, while comma, default pitch, auto line feed, frame and wordwrap are on.
    t.SetTextFlag(FvText::kTextBold, v % 2 == 1);
    t.SetTextFlag(FvText::kTextItalic, v % 3 == 0);
    t.SetTextFlag(FvText::kTextComma, true);
    t.SetTextFlag(FvText::kTextDefaultPitch, v % 2 == 0);
    t.SetTextFlag(FvText::kTextReverse, v % 2 == 1);
    t.SetTextFlag(FvText::kTextAutoLineFeed, v % 3 != 1);
    t.SetTextFlag(FvText::kTextFrame, true);
    t.SetTextFlag(FvText::kTextWordwrap, v % 2 == 0);
    t.SetTextFlag(FvText::kTextKinsoku, v % 2 == 1);
    if (legacy_only) {
        t.VerticalAlignment = 1;
        t.TextEffects = 0;
        t.ShrinkToFit = 0;
        t.SetVisible(true);
        t.EndCap = 512;
        t.Join = 8192;
    } else {
        t.VerticalAlignment = 1 + v % 3;
        t.TextEffects = v % 6;
        t.ShrinkToFit = v % 2;
        t.SetVisible(v % 5 != 0);
        t.EndCap = 256;
        t.Join = 4096 + v;
        t.ReservedBlock[3] = static_cast<std::uint8_t>(v + 1);
    }
}

// Fills the list itself as variant 7, then places it at x, y and lays out the cells column by
// column. Column c is 50000 + 10000c wide and each row is 30000 high. For 3 columns and 2 rows the
// widths are 50000, 60000 and 70000, so the list is 180000 wide and 60000 high.
std::unique_ptr<FvList> MakeList(int columns, int rows, std::int32_t x, std::int32_t y, bool legacy_only) {
    auto list = std::make_unique<FvList>();
    FillText(*list, 7, legacy_only);
    list->Direction = 1;
    list->StartX = x;
    list->StartY = y;
    list->FieldNumber = 300;
    list->URL = legacy_only ? "" : "https://example.invalid/rows.xml";
    list->Expire = legacy_only ? 0 : 1712345678901;
    std::int32_t left = x;
    for (int c = 0; c < columns; ++c) {
        const std::int32_t width = 50000 + 10000 * c;
        for (int r = 0; r < rows; ++r) {
            FvData cell;
            // Each cell gets its own variant, 10 + c*rows + r. With two rows, cell (1, 0) is
            // variant 12, has FieldNumber 1010 and starts at x + 50000.
            FillText(cell, 10 + c * rows + r, legacy_only);
            cell.Direction = 1;
            cell.StartX = left;
            cell.StartY = y + 30000 * r;
            cell.Width = width;
            cell.Height = 30000;
            cell.Format = c == 0 ? "ZZZ9" : "XXXXXX";
            cell.FieldNumber = 1000 + 10 * c + r;
            cell.URL = legacy_only ? "" : "cell" + std::to_string(c) + std::to_string(r);
            cell.Value = "v" + std::to_string(c) + std::to_string(r);
            list->SetCell(c, r, &cell);
        }
        // left moves past the column just filled. After the loop, left - x is the list's width.
        left += width;
    }
    list->ListColumns = static_cast<std::int16_t>(columns);
    list->ListRows = static_cast<std::int16_t>(rows);
    list->Width = left - x;
    list->Height = 30000 * rows;
    return list;
}

std::unique_ptr<FvFedObject> MakeTextForm(bool legacy_only) {
    // Registers the model classes before any model object is made.
    RegisterModelClasses();
    auto form = std::make_unique<FvFedObject>();
    auto info = std::make_unique<FvFormInfo>();
    info->Name = "請求書";
    info->EditorVersion = "8,0,5";
    form->SetFormInfo(std::move(info));
    // Font numbers 0 and 1 match the numbers FillText assigns, ZenFontNo 0 and HanFontNo 1.
    for (int no = 0; no < 2; ++no) {
        auto font = std::make_unique<FvFontDesc>();
        font->FontNo = no;
        font->FontName = no == 0 ? "ＭＳ 明朝" : "ＭＳ ゴシック";
        font->CharacterSet = 128;
        form->AppendFont(std::move(font));
    }
    FvLayer* layer = form->AppendLayer(std::make_unique<FvLayer>());
    layer->Name = "明細";

    // The layer gets four objects in this order: a text of variant 1, a data field of variant 2, a
    // text field of variant 3, and a 3-by-2 list at 500000, 600000.
    auto text = std::make_unique<FvText>();
    FillText(*text, 1, legacy_only);
    layer->AppendObject(std::move(text));

    auto data = std::make_unique<FvData>();
    FillText(*data, 2, legacy_only);
    data->Format = "ZZZ,ZZ9";
    data->FieldNumber = 12;
    data->URL = legacy_only ? "" : "https://example.invalid/total";
    data->Expire = legacy_only ? 0 : 1700000000000;
    data->Value = "1234";
    layer->AppendObject(std::move(data));

    auto field = std::make_unique<FvTextField>();
    FillText(*field, 3, legacy_only);
    field->FieldNumber = 13;
    field->Value = "複数行の\r\n本文";
    layer->AppendObject(std::move(field));

    layer->AppendObject(MakeList(3, 2, 500000, 600000, legacy_only));
    // Both calls come once every object, the list included, is in the layer.
    layer->RenumberDrawSeq(false);
    form->RebuildObjectMap(true);
    return form;
}

namespace {

// FvField and FvList each have FieldNumber, URL and Expire. Passing them as plain values lets one
// helper check either type.
void ExpectSameFieldMembers(std::int32_t e_number, const std::string& e_url, std::int64_t e_expire,
                            std::int32_t a_number, const std::string& a_url, std::int64_t a_expire,
                            const std::string& where) {
    EXPECT_EQ(e_number, a_number) << where;
    EXPECT_EQ(e_url, a_url) << where;
    EXPECT_EQ(e_expire, a_expire) << where;
}

}  // namespace

void ExpectSameText(const FvText& e, const FvText& a, const std::string& where, bool loaded) {
    // The classes must match first. The reference casts below depend on it, because a dynamic_cast
    // to a reference throws when the object is of another type.
    ASSERT_EQ(&e.GetRuntimeClass(), &a.GetRuntimeClass()) << where;
    EXPECT_EQ(e.Name, a.Name) << where;
    EXPECT_EQ(e.SeqNo, a.SeqNo) << where;
    EXPECT_EQ(e.ReservedValue, a.ReservedValue) << where;
    EXPECT_EQ(e.StartX, a.StartX) << where;
    EXPECT_EQ(e.StartY, a.StartY) << where;
    EXPECT_EQ(e.BackColor, a.BackColor) << where;
    EXPECT_EQ(e.Flags, a.Flags) << where;
    EXPECT_EQ(e.EndCap, a.EndCap) << where;
    EXPECT_EQ(e.Join, a.Join) << where;
    EXPECT_EQ(e.ReservedBlock, a.ReservedBlock) << where;
    EXPECT_EQ(e.Width, a.Width) << where;
    EXPECT_EQ(e.Height, a.Height) << where;
    EXPECT_EQ(e.Extra87, a.Extra87) << where;
    EXPECT_EQ(e.Extra88, a.Extra88) << where;
    EXPECT_EQ(e.Extra89, a.Extra89) << where;
    EXPECT_EQ(e.Extra90, a.Extra90) << where;
    EXPECT_EQ(e.Direction, a.Direction) << where;
    EXPECT_EQ(e.Angle, a.Angle) << where;
    EXPECT_EQ(e.Alignment, a.Alignment) << where;
    EXPECT_EQ(e.LinePitch, a.LinePitch) << where;
    EXPECT_EQ(e.Format, a.Format) << where;
    EXPECT_EQ(e.ReplaceCharacter, a.ReplaceCharacter) << where;
    EXPECT_EQ(e.HanFontNo, a.HanFontNo) << where;
    EXPECT_EQ(e.HanFontWidth, a.HanFontWidth) << where;
    EXPECT_EQ(e.HanFontHeight, a.HanFontHeight) << where;
    EXPECT_EQ(e.HanCharacterPitch, a.HanCharacterPitch) << where;
    EXPECT_EQ(e.ZenFontNo, a.ZenFontNo) << where;
    EXPECT_EQ(e.ZenFontWidth, a.ZenFontWidth) << where;
    EXPECT_EQ(e.ZenFontHeight, a.ZenFontHeight) << where;
    EXPECT_EQ(e.ZenCharacterPitch, a.ZenCharacterPitch) << where;
    EXPECT_EQ(e.CharacterRatio, a.CharacterRatio) << where;
    EXPECT_EQ(e.TextColor, a.TextColor) << where;
    EXPECT_EQ(e.UnderLine, a.UnderLine) << where;
    EXPECT_EQ(e.UnderLineColor, a.UnderLineColor) << where;
    EXPECT_EQ(e.DeleteLine, a.DeleteLine) << where;
    EXPECT_EQ(e.DeleteLineColor, a.DeleteLineColor) << where;
    EXPECT_EQ(e.FillPattern, a.FillPattern) << where;
    EXPECT_EQ(e.FillColor, a.FillColor) << where;
    EXPECT_EQ(e.LineStyle, a.LineStyle) << where;
    EXPECT_EQ(e.LineWidth, a.LineWidth) << where;
    EXPECT_EQ(e.LineColor, a.LineColor) << where;
    EXPECT_EQ(e.MarginLeft, a.MarginLeft) << where;
    EXPECT_EQ(e.MarginTop, a.MarginTop) << where;
    EXPECT_EQ(e.Text, a.Text) << where;
    EXPECT_EQ(e.AuxText, a.AuxText) << where;
    EXPECT_EQ(e.MarginRight, a.MarginRight) << where;
    EXPECT_EQ(e.MarginBottom, a.MarginBottom) << where;
    EXPECT_EQ(e.VerticalAlignment, a.VerticalAlignment) << where;
    EXPECT_EQ(e.BeforeString, a.BeforeString) << where;
    EXPECT_EQ(e.AfterString, a.AfterString) << where;
    EXPECT_EQ(e.TextEffects, a.TextEffects) << where;
    EXPECT_EQ(e.ShrinkToFit, a.ShrinkToFit) << where;
    EXPECT_EQ(e.TextFlags, a.TextFlags) << where;
    // After a load, the saved format equals the format that was read.
    if (loaded) {
        EXPECT_EQ(a.SavedFormat, a.Format) << where;
    }

    if (const auto* ef = dynamic_cast<const FvField*>(&e)) {
        const auto& af = dynamic_cast<const FvField&>(a);
        ExpectSameFieldMembers(ef->FieldNumber, ef->URL, ef->Expire, af.FieldNumber, af.URL, af.Expire, where);
        // A loaded field's Value is empty, while a copy keeps the expected value.
        EXPECT_EQ(af.Value, loaded ? "" : ef->Value) << where;
    }
    if (const auto* el = dynamic_cast<const FvList*>(&e)) {
        const auto& al = dynamic_cast<const FvList&>(a);
        ExpectSameFieldMembers(el->FieldNumber, el->URL, el->Expire, al.FieldNumber, al.URL, al.Expire, where);
        // The column and row counts are asserted, not merely expected, so the loop below visits
        // only cells that both lists have.
        ASSERT_EQ(el->ListColumns, al.ListColumns) << where;
        ASSERT_EQ(el->ListRows, al.ListRows) << where;
        for (int c = 0; c < el->ListColumns; ++c) {
            for (int r = 0; r < el->ListRows; ++r) {
                const std::string at = where + " cell " + std::to_string(c) + ":" + std::to_string(r);
                const FvData* ec = el->GetCell(c, r);
                const FvData* ac = al.GetCell(c, r);
                ASSERT_EQ(ec == nullptr, ac == nullptr) << at;
                if (ec != nullptr) {
                    ExpectSameText(*ec, *ac, at, loaded);
                    // Each cell must refer to the same layer as its list.
                    EXPECT_EQ(ac->Layer, al.Layer) << at;
                }
            }
        }
    }
}

// Layer and object counts must match. Objects that are not FvText are skipped, and each text pair
// is labelled by its layer and position.
void ExpectSameTexts(const FvFedObject& expected, const FvFedObject& actual, bool loaded) {
    ASSERT_EQ(expected.Layers.size(), actual.Layers.size());
    for (std::size_t l = 0; l < expected.Layers.size(); ++l) {
        const auto& eo = expected.Layers[l]->Objects;
        const auto& ao = actual.Layers[l]->Objects;
        ASSERT_EQ(eo.size(), ao.size());
        for (std::size_t i = 0; i < eo.size(); ++i) {
            const auto* et = dynamic_cast<const FvText*>(eo[i].get());
            if (et == nullptr) continue;
            ExpectSameText(*et, dynamic_cast<const FvText&>(*ao[i]),
                           "layer " + std::to_string(l) + " object " + std::to_string(i), loaded);
        }
    }
}

// Writes the object's tagged chunk into memory and returns the bytes once the archive is closed.
std::string StoreChunk(FvObjectBase& object) {
    MemoryFile file;
    CArchive ar(file, CArchive::Mode::store);
    object.SerializeTagged(ar);
    ar.close();
    return std::string(file.view());
}

// Reads the tag first and checks that it is the object's own class tag, then lets the object read
// the rest. Nothing may be left over afterwards.
void LoadChunk(FvObjectBase& object, const std::string& bytes) {
    MemoryFile file(bytes);
    CArchive ar(file, CArchive::Mode::load);
    ASSERT_TRUE(FvObjectBase::ReadAndCheckTag(ar, object.GetClassTag()));
    object.SerializeTagged(ar);
    EXPECT_EQ(ar.remaining(), 0u);
}

// Runs the generating script for kind and compares its output with data/fv_<kind>.bin. A mismatch
// is reported, but the stored bytes are returned all the same.
std::string GoldenText(const std::string& kind) {
    const std::string script = std::string(ORVANE_TEST_DATA) + "/data/make_text_golden.py";
    const auto result = testsupport::run({"/usr/bin/python3", script, kind});
    const std::string stored = testsupport::read_file(std::string(ORVANE_TEST_DATA) + "/data/fv_" + kind + ".bin");
    EXPECT_EQ(result.out, stored) << "the golden file is what the record layout alone gives";
    return stored;
}

}  // namespace fv::testing
