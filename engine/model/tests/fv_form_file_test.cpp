// Whole forms through the archive: current and legacy formats round-trip
// byte for byte, older schemas load with their defaults, signatures, the
// form's own rules on reading (TrailerValue, skipped chunks, groups) and
// the legacy save mode's adaptations.

#include <gtest/gtest.h>

#include "engine/model/files/model_classes.h"
#include "engine/model/form/fv_group.h"
#include "engine/model/objects/fv_box.h"
#include "engine/model/objects/fv_line.h"
#include "engine/model/objects/fv_polygon.h"
#include "form_test_support.h"
#include "platform/archive/memory_file.h"
#include "platform/clock/clock.h"
#include "platform/registry/registry.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

using platform::archive::MemoryFile;
using testing::Bytes;
using testing::ExpectSameForm;
using testing::LoadForm;
using testing::MakeSampleForm;
using testing::SaveForm;
using testing::WithClassSchema;

// Fixture for every form-file test: the model classes are registered and the clock is pinned
// before each test body runs, and registry_ lives for the whole test, so registry writes made by a
// test go through a testsupport::ScopedRegistry.
class FormFile : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterModelClasses();
        // With the clock pinned, the UpdateTime that a write stamps and the CreateTime of a new
        // FvFormInfo always come out as the fixed texts the tests compare against, and repeated
        // saves stamp identical bytes.
        platform::clock::set_now(platform::clock::DateTime{2025, 4, 5, 6, 7, 8});
    }
    // Passing nullopt clears the pin, so the fixed time does not carry over into later tests.
    void TearDown() override { platform::clock::set_now(std::nullopt); }

    testsupport::ScopedRegistry registry_;
};

// Save, load, save again: the second stream must equal the first, so any field that is read
// differently from how it is written shows up as a byte difference.
TEST_F(FormFile, CurrentFormatRoundTripsByteForByte) {
    auto form = MakeSampleForm(false);
    const std::string bytes = SaveForm(*form);
    // The write stamps the time into the form object itself, not only into the stream; because the
    // clock is pinned, the resave below stamps the same text again.
    EXPECT_EQ(form->FormInfo->UpdateTime, "2025/04/05 06:07:08");  // stamped by the write

    auto loaded = LoadForm(bytes);
    ASSERT_NE(loaded, nullptr);
    ExpectSameForm(*form, *loaded);
    EXPECT_EQ(SaveForm(*loaded), bytes);

    // The stream starts as a form file's "Contents" does.
    const std::string head = Bytes().NewClass("FvFedObject", 20).U32(kTagFvFedObject).str();
    EXPECT_EQ(bytes.substr(0, head.size()), head);
    // The four bytes after the head are not compared; the next 1 + size bytes must match
    // Bytes().Str(signature), so Str writes one prefix byte before the text.
    EXPECT_EQ(bytes.substr(head.size() + 4, 1 + kFormSignatureCurrent.size()),
              Bytes().Str(kFormSignatureCurrent).str());
}

TEST_F(FormFile, CloneIsADeepCopyThatSavesTheSameBytes) {
    auto form = MakeSampleForm(false);
    auto copy = form->Clone();
    ExpectSameForm(*form, *copy);
    for (const auto& layer : copy->Layers)
        for (const auto& object : layer->Objects) EXPECT_EQ(object->Layer, layer.get());
    EXPECT_EQ(SaveForm(*copy), SaveForm(*form));
}

TEST_F(FormFile, LegacyFormatRoundTripsByteForByte) {
    auto form = MakeSampleForm(true);
    form->SaveMode = kSaveModeLegacy;
    // An older editor's file: the same records under class schema 10.
    const std::string bytes = WithClassSchema(SaveForm(*form), 10);
    // Searching the whole stream for a kTagFvObject tag shows that legacy writing emits no object
    // chunk tags anywhere.
    EXPECT_EQ(bytes.find(Bytes().U32(kTagFvObject).str()), std::string::npos) << "no chunk tags in the legacy format";
    const std::string head = Bytes().NewClass("FvFedObject", 10).Str(kFormSignatureLegacy).str();
    EXPECT_EQ(bytes.substr(0, head.size()), head) << "no root chunk: the signature follows the class record";

    auto loaded = LoadForm(bytes);
    ASSERT_NE(loaded, nullptr);
    ExpectSameForm(*form, *loaded);

    // SaveMode is set on the loaded form before resaving so the second write takes the same legacy
    // path as the first and can match byte for byte.
    loaded->SaveMode = kSaveModeLegacy;
    EXPECT_EQ(WithClassSchema(SaveForm(*loaded), 10), bytes);
}

TEST_F(FormFile, LegacyModeAdaptsCurvesAndDropsWhatItCannotStore) {
    auto form = MakeSampleForm(false);
    form->SaveMode = kSaveModeLegacy;
    // The legacy save changes the in-memory form, so the loop below checks the source form's
    // polygons, not the loaded ones.
    auto loaded = LoadForm(WithClassSchema(SaveForm(*form), 10));
    ASSERT_NE(loaded, nullptr);

    // The source was adapted before it was written: no curves remain.
    for (const auto& object : form->Layers[0]->Objects)
        if (auto* polygon = dynamic_cast<FvPolygon*>(object.get())) {
            EXPECT_FALSE(polygon->IsCurve());
        }

    // Values the legacy records do not carry come back as defaults.
    const auto& line = dynamic_cast<const FvLine&>(*loaded->Layers[0]->Objects[0]);
    EXPECT_EQ(line.StartArrowType, kArrowNone);
    EXPECT_EQ(line.EndArrowType, kArrowNone);
    EXPECT_EQ(line.StartArrowExtent, kArrowFactorMiddle);
    EXPECT_EQ(line.EndArrowLength, kArrowFactorMiddle);
    EXPECT_EQ(line.EndCap, 0);
    EXPECT_EQ(line.Join, 0);
    EXPECT_TRUE(line.IsVisible());
    // All 16 reserved bytes must read back as zero.
    EXPECT_EQ(line.ReservedBlock, (std::array<std::uint8_t, 16>{}));
}

// A drawing object the legacy format cannot hold (as PDF417 symbols).
class NotLegacyObject : public FvBox {
public:
    // Only the legacy mode returns kLegacyRemove; every other mode returns kLegacyKeep, so only a
    // legacy save drops this object.
    int PrepareForLegacyFormat(int mode) override { return mode == kSaveModeLegacy ? kLegacyRemove : kLegacyKeep; }
};

TEST_F(FormFile, LegacySaveRemovesObjectsThatAskToBeRemoved) {
    auto form = MakeSampleForm(true);
    FvLayer& layer = *form->Layers[1];
    auto* doomed = layer.AppendObject(std::make_unique<NotLegacyObject>());
    // The object is both appended to the layer and registered in the object map, so the save has
    // to undo both.
    form->AddToObjectMap(*doomed, true);
    // The id and the count are taken before the save, so the checks after it never touch doomed.
    const std::int32_t doomed_id = doomed->SeqNo;
    const std::size_t count = layer.Objects.size();

    form->SaveMode = kSaveModeLegacy;
    SaveForm(*form);
    // Exactly one object leaves the layer, and its id no longer resolves in the map.
    EXPECT_EQ(layer.Objects.size(), count - 1);
    EXPECT_EQ(form->ObjectMap.Lookup(doomed_id), nullptr);
}

TEST_F(FormFile, SaveModesChooseSignatureAndFormat) {
    // Each case pairs a save mode with the signature it must write and the SaveMode left on the
    // form afterwards.
    struct Case {
        std::int32_t mode;
        std::string_view signature;
        std::int32_t mode_after;
    };
    for (const Case& c : {Case{kSaveModeCurrent, kFormSignatureCurrent, kSaveModeCurrent},
                          Case{kSaveModeLegacySignature, kFormSignatureLegacy, kSaveModeLegacySignature},
                          Case{kSaveModeLegacySignatureOnce, kFormSignatureLegacy, kSaveModeCurrent}}) {
        auto form = MakeSampleForm(false);
        form->SaveMode = c.mode;
        form->SaveModeExtra = 7;
        const std::string bytes = SaveForm(*form);
        EXPECT_NE(bytes.find(Bytes().Str(c.signature).str()), std::string::npos) << c.mode;
        EXPECT_EQ(form->SaveMode, c.mode_after) << c.mode;
        EXPECT_EQ(form->SaveModeExtra, c.mode == kSaveModeLegacySignatureOnce ? 0 : 7) << c.mode;
        // Tagged either way, and read like a current form.
        auto loaded = LoadForm(bytes);
        ASSERT_NE(loaded, nullptr) << c.mode;
        ExpectSameForm(*form, *loaded);
    }
}

TEST_F(FormFile, WrongSignatureIsRefused) {
    auto form = MakeSampleForm(false);
    std::string bytes = SaveForm(*form);
    const std::size_t at = bytes.find("Ver8");
    ASSERT_NE(at, std::string::npos);
    // Changing the fourth character of "Ver8" to '9' leaves a signature the reader does not
    // accept.
    bytes[at + 3] = '9';
    MemoryFile file(bytes);
    CArchive ar(file, CArchive::Mode::load);
    try {
        ar.read_object(FV_RUNTIME_CLASS(FvFedObject));
        FAIL() << "a form with a foreign signature was read";
    } catch (const CArchiveException& e) {
        // The read must throw CArchiveException with cause bad_index; if it returns normally, FAIL
        // reports it.
        EXPECT_EQ(e.cause(), CArchiveException::Cause::bad_index);
    }
}

TEST_F(FormFile, FieldRootIsNotTakenForAForm) {
    FvFedObjectField field;
    field.AppendLayer(std::make_unique<FvLayer>());
    const std::string bytes = SaveForm(field);
    // A field root writes an empty signature directly followed by the form-information tag.
    EXPECT_NE(bytes.find(Bytes().Str("").U32(kTagFvFormInfo).str()), std::string::npos) << "empty signature";
    {
        MemoryFile file(bytes);
        CArchive ar(file, CArchive::Mode::load);
        // The braces scope this file and archive, so the second read below starts a fresh stream
        // over the same bytes.
        EXPECT_THROW(ar.read_object(FV_RUNTIME_CLASS(FvFedObject)), CArchiveException);
    }
    MemoryFile file(bytes);
    CArchive ar(file, CArchive::Mode::load);
    auto loaded = ar.read_object(FV_RUNTIME_CLASS(FvFedObjectField));
    ASSERT_NE(loaded.object, nullptr);
    EXPECT_EQ(static_cast<FvFedObjectField*>(loaded.object)->Layers.size(), 1u);
}

TEST_F(FormFile, EditorVersionDecidesTrailerValue) {
    struct Case {
        const char* version;
        std::int32_t stored;
        std::int32_t read;
    };
    // Only the cases that store 0 under "8,0,0" or "8,1,x" read back 1; every other case reads the
    // stored value unchanged, including 0 under "8,0,5".
    for (const Case& c : {Case{"8,0,0", 0, 1}, Case{"8,0,5", 0, 0}, Case{"8,0,5", 7, 7}, Case{"8,0", 3, 3},
                          Case{"", 4, 4}, Case{"8,1,x", 0, 1}}) {
        auto form = MakeSampleForm(false);
        form->FormInfo->EditorVersion = c.version;
        form->TrailerValue = c.stored;
        const std::string bytes = SaveForm(*form);
        EXPECT_EQ(LoadForm(bytes)->TrailerValue, c.read) << c.version;
    }
}

TEST_F(FormFile, UnexpectedFontChunkIsSkipped) {
    auto form = MakeSampleForm(false);
    std::string bytes = SaveForm(*form);
    // The second of the three font chunks gets a foreign tag.
    const std::string font_tag = Bytes().U32(kTagFvFontDesc).str();
    const std::size_t first = bytes.find(font_tag);
    // The second search starts four bytes past the first match, so it finds the next occurrence of
    // the font tag.
    const std::size_t second = bytes.find(font_tag, first + 4);
    ASSERT_NE(second, std::string::npos);
    // Only the tag is replaced and the chunk's body stays in place; the reader passes over that
    // chunk, keeping the first and third fonts in order and still reading both layers after it.
    bytes.replace(second, 4, Bytes().U32(0xF3F10299).str());

    auto loaded = LoadForm(bytes);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->Fonts.size(), 2u);
    EXPECT_EQ(loaded->Fonts[0]->FontName, "ＭＳ 明朝");
    EXPECT_EQ(loaded->Fonts[1]->FontName, "Arial");
    EXPECT_EQ(loaded->Layers.size(), 2u);
}

TEST_F(FormFile, FormWithoutFormInformationIsRefused) {
    auto form = MakeSampleForm(false);
    std::string bytes = SaveForm(*form);
    const std::size_t at = bytes.find(Bytes().U32(kTagFvFormInfo).str());
    ASSERT_NE(at, std::string::npos);
    // Relabelling the form-information tag as a layer tag leaves the root without its FvFormInfo
    // chunk, and the read must throw rather than produce a form.
    bytes.replace(at, 4, Bytes().U32(kTagFvLayer).str());
    MemoryFile file(bytes);
    CArchive ar(file, CArchive::Mode::load);
    EXPECT_THROW(ar.read_object(FV_RUNTIME_CLASS(FvFedObject)), CArchiveException);
}

TEST_F(FormFile, GroupIsSkippedInATaggedLayerAndKeptInTheLegacyFormat) {
    auto form = MakeSampleForm(true);
    FvLayer& layer = *form->Layers[0];
    // The group comes first, so it stores its members and the layer's list
    // refers back to them.
    auto group = std::make_unique<FvGroup>();
    group->Name = "Group1";
    group->GroupValue = 9;
    group->GroupBlock[3] = 0x33;
    group->AddMember(layer.Objects[0].get());
    group->AddMember(layer.Objects[1].get());
    group->Layer = &layer;
    // The group goes to the front of layer 0 with the layer as its owner, while its two members
    // stay owned by the layer; RebuildObjectMap then registers the new arrangement.
    layer.Objects.insert(layer.Objects.begin(), std::move(group));
    form->RebuildObjectMap(true);

    // Tagged: the group's chunk makes no object.
    auto tagged = LoadForm(SaveForm(*form));
    ASSERT_NE(tagged, nullptr);
    // The group's chunk is read but yields no object, so layer 0 holds one entry fewer and starts
    // with the sample's original first object.
    EXPECT_EQ(tagged->Layers[0]->Objects.size(), layer.Objects.size() - 1);
    EXPECT_EQ(tagged->Layers[0]->Objects[0]->Name, layer.Objects[1]->Name);

    // Legacy: the group and its members come back, each object once, owned
    // by the layer; the group names the layer's objects.
    form->SaveMode = kSaveModeLegacy;
    const std::string bytes = WithClassSchema(SaveForm(*form), 10);
    auto legacy = LoadForm(bytes);
    ASSERT_NE(legacy, nullptr);
    ExpectSameForm(*form, *legacy);
    const auto& loaded_group = dynamic_cast<const FvGroup&>(*legacy->Layers[0]->Objects[0]);
    ASSERT_EQ(loaded_group.Members.size(), 2u);
    // Members point at the layer's own objects, not at separate copies.
    EXPECT_EQ(loaded_group.Members[0], legacy->Layers[0]->Objects[1].get());
    EXPECT_EQ(loaded_group.Members[1], legacy->Layers[0]->Objects[2].get());
    legacy->SaveMode = kSaveModeLegacy;
    EXPECT_EQ(WithClassSchema(SaveForm(*legacy), 10), bytes);

    // Removing a member takes it off the group too; a copy leaves groups out.
    legacy->RemoveObject(legacy->Layers[0]->Objects[1].get(), legacy->Layers[0].get(), true);
    EXPECT_EQ(loaded_group.Members.size(), 1u);
    auto copy = legacy->Clone();
    // Clone leaves the group out, so the copy holds one object fewer than the legacy form.
    EXPECT_EQ(copy->Layers[0]->Objects.size(), legacy->Layers[0]->Objects.size() - 1);
}

// A root of stored schema 3 as the oldest editors wrote it: no record
// versions, objects numbered from 0 in each layer.
std::string OldBox(Bytes& out, bool first, const std::string& name, std::int32_t seq_no) {
    // Only the first box in the stream writes a full new-class record; later boxes write the
    // back-reference, as the stream's class numbering requires.
    if (first)
        out.NewClass("FvBox", 3);
    else
        out.U16(0x8007);  // the FvBox class, recorded seventh
    // FvObject (no version read below schema 10: taken as 21).
    out.Str(name).I32(seq_no).I32(0).I32(1000).I32(2000).I32(1).U32(0xFFFFFF).I32(1).Zeros(16).I32(0).I32(256).I32(
        4096);
    // FvGraphic (version 10), FvBox.
    out.U16(1).U32(0xFF).U16(2).I32(20000).U32(0x00FF00);
    // The first of these integers is what the test reads back as the box's Width.
    out.I32(300000).I32(200000).I32(0).I32(1);
    return out.str();
}

std::string OldLayer(Bytes& out, bool first, const std::string& name) {
    if (first)
        out.NewClass("FvLayer", 3);
    else
        out.U16(0x8005);
    out.I32(1).Str(name);
    for (int i = 0; i < 11; ++i) out.I32(i == 6 ? 144000 : 1);
    out.U16(2);
    // Both boxes carry SeqNo 5 in every layer, so the identifiers that load gives back cannot come
    // from the stored values.
    OldBox(out, first, name + "a", 5);
    OldBox(out, false, name + "b", 5);
    // The final 9 is what the test reads as the second layer's GridUnit.
    out.U32(0x123456).I32(2).I32(1).I32(9);
    return out.str();
}

TEST_F(FormFile, SchemaThreeFileRestartsIdentifiersInEveryLayer) {
    Bytes out;
    out.NewClass("FvFedObject", 3).Str(kFormSignatureLegacy);
    out.NewClass("FvFormInfo", 3).Str("Old").I32(1).I32(2).I32(3).I32(4).I32(5).I32(6).I32(1);
    out.Str("author").Str("").Str("1999/01/01 00:00:00").Str("").I32(3).Str("7,1,0").Str("");
    out.I32(9).I32(2);  // PaperSize (schema 1 on), ColorMode (schema 2 on); no units before schema 4
    out.U16(0);         // no fonts
    out.U16(2);
    OldLayer(out, true, "L1");
    OldLayer(out, false, "L2");
    out.I32(0);  // TrailerValue

    auto form = LoadForm(out.str());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->FormInfo->PaperSize, 9);
    EXPECT_EQ(form->FormInfo->ColorMode, 2);
    // PaperUnit and ObjectUnit read as 2 even though this schema stores no units.
    EXPECT_EQ(form->FormInfo->PaperUnit, 2);
    EXPECT_EQ(form->FormInfo->ObjectUnit, 2);
    EXPECT_EQ(form->TrailerValue, 1);  // editor version "7,1,0"
    ASSERT_EQ(form->Layers.size(), 2u);
    EXPECT_EQ(form->Layers[1]->GridUnit, 9);
    const auto& first = *form->Layers[0]->Objects[0];
    EXPECT_EQ(first.Name, "L1a");
    EXPECT_EQ(first.EndCap, 256);  // read as version 21
    EXPECT_EQ(first.Join, 4096);
    EXPECT_EQ(dynamic_cast<const FvBox&>(first).Width, 300000);

    std::vector<std::int32_t> ids;
    for (const auto& layer : form->Layers)
        for (const auto& object : layer->Objects) ids.push_back(object->SeqNo);
    // Every box was written with SeqNo 5, yet the identifiers come back as 0 to 3 across both
    // layers in order, and all four are in the object map.
    EXPECT_EQ(ids, (std::vector<std::int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(form->ObjectMap.GetCount(), 4u);
}

TEST_F(FormFile, OldFormInformationAndLayerRecordsTakeDefaults) {
    // Form information of schema 0: no PaperSize, ColorMode or units.
    Bytes info;
    info.NewClass("FvFormInfo", 0).Str("F").Zeros(28).Str("").Str("").Str("").Str("").I32(0).Str("").Str("");
    MemoryFile info_file(info.str());
    CArchive info_ar(info_file, CArchive::Mode::load);
    auto read_info = info_ar.read_object(FV_RUNTIME_CLASS(FvFormInfo));
    const auto& fi = *static_cast<FvFormInfo*>(read_info.object);
    EXPECT_EQ(fi.PaperSize, 1);
    EXPECT_EQ(fi.ColorMode, 1);
    EXPECT_EQ(fi.PaperUnit, 2);
    EXPECT_EQ(fi.ObjectUnit, 2);
    // A remaining() of 0 shows that the schema 0 reader takes exactly these bytes and nothing
    // more.
    EXPECT_EQ(info_ar.remaining(), 0u);

    // Layers of schema 0 and 1: the grid fields they lack take defaults.
    for (std::uint16_t schema : {0, 1}) {
        Bytes layer;
        layer.NewClass("FvLayer", schema).I32(1).Str("L");
        for (int i = 0; i < 11; ++i) layer.I32(0);
        layer.U16(0);
        // Only schema 1 carries grid colour, type and attach; schema 0 takes the defaults checked
        // below, and GridUnit is 7 for both schemas.
        if (schema == 1) layer.U32(0x010203).I32(5).I32(6);
        MemoryFile file(layer.str());
        CArchive ar(file, CArchive::Mode::load);
        auto read = ar.read_object(FV_RUNTIME_CLASS(FvLayer));
        const auto& l = *static_cast<FvLayer*>(read.object);
        EXPECT_EQ(l.GridUnit, 7) << schema;
        EXPECT_EQ(l.GridColor, schema == 0 ? 0xFFC8C8u : 0x010203u) << schema;
        EXPECT_EQ(l.GridType, schema == 0 ? 1 : 5) << schema;
        EXPECT_EQ(l.GridAttach, schema == 0 ? 0 : 6) << schema;
        EXPECT_EQ(ar.remaining(), 0u) << schema;
    }
}

TEST_F(FormFile, LegacyListWithANullObjectIsRefused) {
    Bytes layer;
    layer.NewClass("FvLayer", 10).I32(1).Str("L");
    for (int i = 0; i < 11; ++i) layer.I32(0);
    layer.U16(1).U16(0);  // one element: the null record
    layer.U32(0).I32(0).I32(0).I32(7);
    MemoryFile file(layer.str());
    CArchive ar(file, CArchive::Mode::load);
    // The layer's single list element is a null record, and the reader refuses it with
    // CArchiveException instead of keeping an empty slot.
    EXPECT_THROW(ar.read_object(FV_RUNTIME_CLASS(FvLayer)), CArchiveException);
}

TEST_F(FormFile, FontEntryFromAnEnumeratedFace) {
    struct Face {
        std::string face_name = "ＭＳ Ｐゴシック";
        std::uint8_t char_set = 128;
        std::uint8_t pitch_and_family = 0x32;
    } face;
    // The constructor takes the font number, a face with face_name, char_set and pitch_and_family,
    // the font type and the extern flag, and leaves Owner null.
    const FvFontDesc font(3, face, 4, 1);
    EXPECT_EQ(font.FontNo, 3);
    EXPECT_EQ(font.FontName, "ＭＳ Ｐゴシック");
    EXPECT_EQ(font.CharacterSet, 128);
    EXPECT_EQ(font.PitchAndFamily, 0x32);
    EXPECT_EQ(font.FontType, 4);
    EXPECT_EQ(font.ExternFont, 1);
    EXPECT_EQ(font.Owner, nullptr);

    FvFedObject form;
    // The form owns a clone; lookup by FontNo finds number 3, while the unknown number 4 gives an
    // empty name and a null FindFont.
    form.AppendFont(font.Clone());
    EXPECT_EQ(form.GetFontName(3), "ＭＳ Ｐゴシック");
    EXPECT_EQ(form.GetFontName(4), "");
    EXPECT_EQ(form.FindFont(4), nullptr);
}

TEST_F(FormFile, NewFormInformationTakesOwnerAndTime) {
    // A new FvFormInfo takes its Author from this registered owner value and its CreateTime from
    // the pinned clock, and leaves UpdateTime empty until a write.
    platform::registry::set_string(kRegisteredOwnerKey, kRegisteredOwnerValue, "フローリスト花子");
    FvFormInfo info;
    EXPECT_EQ(info.Author, "フローリスト花子");
    EXPECT_EQ(info.CreateTime, "2025/04/05 06:07:08");
    EXPECT_TRUE(info.UpdateTime.empty());

    platform::registry::set_string(kRegisteredOwnerKey, kRegisteredOwnerValue, std::string(260, 'x'));
    EXPECT_TRUE(FvFormInfo().Author.empty()) << "a value longer than the buffer is not read";
}

}  // namespace
}  // namespace fv
