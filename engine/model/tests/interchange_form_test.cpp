// The interchange form stream: its layout, the records of the form parts
// and the line-art kinds, the round trip against the archive's, an
// independent reader (Python) and damaged streams.

#include <gtest/gtest.h>

#include "engine/base/engine_strings.h"
#include "engine/model/form/fv_group.h"
#include "engine/model/interchange/interchange_stream.h"
#include "engine/model/objects/fv_arc.h"
#include "engine/model/objects/fv_box.h"
#include "engine/model/objects/fv_circle.h"
#include "engine/model/objects/fv_line.h"
#include "engine/model/objects/fv_polygon.h"
#include "form_test_support.h"
#include "interchange_test_dump.h"
#include "interchange_test_support.h"
#include "platform/archive/memory_file.h"

namespace fv {
namespace {

using platform::archive::MemoryFile;
using testing::AppExceptionOf;
using testing::BeBytes;
using testing::ReadBytes;
using testing::ReadFormStream;
using testing::WriteBytes;
using testing::WriteFormStream;
using CS = CInterchangeStream;

// Adds nothing to testing::InterchangeTest; each TEST_F in this file runs with that base's setup.
class InterchangeForm : public testing::InterchangeTest {};

// The same value the encoding test expects from WriteCurrentTime; the form writer stores it as the
// time of writing, so expected bytes can include it.
constexpr std::int64_t kNowMs = 1743800828000;  // the fixture's clock, 2025/04/05 06:07:08 at UTC+9

// The drawing-object base record as a version-2 writer makes it.
BeBytes BaseRecord(std::u16string_view name, std::int32_t seq, std::int32_t x, std::int32_t y) {
    // Record prefixes the body with its four-byte size: the body here is 42 fixed bytes plus 2 per
    // UTF-16 unit of the name, so "Box1" gives 4 + 42 + 8 = 54 bytes in all.
    return BeBytes().Record(BeBytes()
                                .Long(2)
                                .Str(name)
                                .Long(seq)
                                .Long(x)
                                .Long(y)
                                .Bool(true)       // transparent
                                .Color(0xFFFFFF)  // back colour
                                .Long(1)          // drawing order
                                .Long(0)          // reserved
                                .Bool(true)       // visible
                                .Long(0)
                                .Long(0));
}

// A line-art base record with the defaults of a new object.
BeBytes GraphicRecord(const BeBytes& base) {
    // Nests the base record inside a line-art record of version 2 with the defaults of a new
    // object, itself wrapped in a size-prefixed record, so a box's record holds this record, which
    // holds the base record.
    return BeBytes().Record(BeBytes().Append(base).Long(2).Short(0).Color(0).Short(1).Long(15000).Color(0));
}

template <class T>
std::unique_ptr<T> Named(std::string name, std::int32_t seq, std::int32_t x, std::int32_t y) {
    // Sets the fields the base record carries; DrawSeq 1 matches the drawing order BaseRecord
    // writes, so an object made here writes the same base bytes as BaseRecord with the same name,
    // number and position.
    auto object = std::make_unique<T>();
    object->Name = std::move(name);
    object->SeqNo = seq;
    object->StartX = x;
    object->StartY = y;
    object->DrawSeq = 1;
    return object;
}

TEST_F(InterchangeForm, FormWithoutFontsOrLayersIsItsHeaderAndInformation) {
    FvFedObject form;
    auto info = std::make_unique<FvFormInfo>();
    info->Name = "票";
    info->PaperWidth = 1, info->PaperLength = 2, info->MarginLeft = 3, info->MarginTop = 4;
    info->MarginRight = 5, info->MarginBottom = 6, info->Orientation = 7;
    info->Author = "AB";
    info->Contents = "";
    info->CreateTime = "2003/04/05 06:07:08";
    info->UpdateTime = "1999/01/01 00:00:00";
    info->UpdateRevision = 8;
    info->EditorVersion = "8,0,1";
    info->KinsokuString = "。";
    info->PaperSize = 9, info->PaperUnit = 10, info->ObjectUnit = 11;
    form.SetFormInfo(std::move(info));
    // The trailer value is written as the last long of the stream.
    form.TrailerValue = 0x55;

    // The creation time goes in as stored, while the update time is replaced by the clock's time
    // of writing.
    const BeBytes info_record = BeBytes()
                                    .Long(0)  // version
                                    .Str(u"票")
                                    .Long(1)
                                    .Long(2)
                                    .Long(3)
                                    .Long(4)
                                    .Long(5)
                                    .Long(6)
                                    .Long(7)
                                    .Str(u"AB")
                                    .Str(u"")
                                    .Int64(1049490428000)  // the stored creation time
                                    .Int64(kNowMs)         // the time of writing
                                    .Long(8)
                                    .Str(u"8,0,1")
                                    .Str(u"。")
                                    .Long(9)
                                    .Long(10)
                                    .Long(11);
    // 84 plus the string byte counts.
    EXPECT_EQ(info_record.size(), 84u + 2 * (1 + 2 + 0 + 5 + 1));
    // The stream opens with the header string, then the information record, then the font count,
    // layer count, a reserved long and the trailer; with no fonts or layers nothing else is
    // written.
    const std::string expected = BeBytes()
                                     .Str(u"Quintavellgard Form")
                                     .Record(info_record)
                                     .Long(0)  // fonts
                                     .Long(0)  // layers
                                     .Long(0)  // reserved
                                     .Long(0x55)
                                     .str();
    EXPECT_EQ(WriteFormStream(form), expected);
    // Writing stamps the stream with the clock but leaves the model's update time as it was.
    EXPECT_EQ(form.FormInfo->UpdateTime, "1999/01/01 00:00:00") << "the model keeps its own update time";

    auto back = ReadFormStream(expected);
    EXPECT_EQ(back->FormInfo->CreateTime, "2003/04/05 06:07:08");
    // Read back, the update time comes from the stream, so it is the clock's time rather than the
    // model's.
    EXPECT_EQ(back->FormInfo->UpdateTime, "2025/04/05 06:07:08");
    EXPECT_EQ(back->FormInfo->Name, "票");
    EXPECT_EQ(back->FormInfo->KinsokuString, "。");
    EXPECT_EQ(back->TrailerValue, 0x55);
}

TEST_F(InterchangeForm, FontAndLayerRecordsByteForByte) {
    FvFedObject form;
    form.SetFormInfo(std::make_unique<FvFormInfo>());
    auto font = std::make_unique<FvFontDesc>();
    font->FontNo = 3, font->ExternFont = 1, font->FontName = "ＭＳ 明朝";
    font->CharacterSet = 128, font->PitchAndFamily = 0x31, font->FontType = 4;
    form.AppendFont(std::move(font));
    auto layer = std::make_unique<FvLayer>();
    layer->DrawSeq = 2, layer->Name = "明細", layer->VisibleAtPrint = 0;
    form.AppendLayer(std::move(layer));

    const std::string bytes = WriteFormStream(form);
    // 15 fixed bytes: number, flag, string count, two single bytes and the type; the five-unit
    // name adds 10, giving 25.
    const BeBytes font_record = BeBytes().Long(3).Bool(true).Str(u"ＭＳ 明朝").U8(128).U8(0x31).Long(4);
    EXPECT_EQ(font_record.size(), 15u + 2 * 5);
    // 60 bytes in all, with the two-unit name. Grid and page values not set on the layer are
    // written as a new layer's defaults, and the object count of 0 stands between the two colours.
    const BeBytes layer_record = BeBytes()
                                     .Long(2)
                                     .Str(u"明細")
                                     .Bool(true)
                                     .Bool(false)
                                     .Bool(true)
                                     .Bool(true)
                                     .Long(144000)
                                     .Long(240000)
                                     .Long(600)
                                     .Long(600)
                                     .Long(1)
                                     .Color(0xFFFFFF)
                                     .Long(0)  // no objects
                                     .Color(0xFFC8C8)
                                     .Long(1)
                                     .Long(0)
                                     .Long(7);
    EXPECT_EQ(layer_record.size(), 52u + 2 * 2 + 4);
    // Font count and record, then the layer count, the reserved long, the layer record and a zero
    // trailer. Only this tail is compared, since the bytes before it hold the clock-stamped
    // information record.
    const std::string tail = BeBytes().Long(1).Record(font_record).Long(1).Long(0).Record(layer_record).Long(0).str();
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);

    auto back = ReadFormStream(bytes);
    ASSERT_EQ(back->Fonts.size(), 1u);
    EXPECT_EQ(back->Fonts[0]->FontName, "ＭＳ 明朝");
    // Reading sets each font's and layer's Owner to the form that receives it.
    EXPECT_EQ(back->Fonts[0]->Owner, back.get());
    ASSERT_EQ(back->Layers.size(), 1u);
    EXPECT_EQ(back->Layers[0]->Name, "明細");
    EXPECT_EQ(back->Layers[0]->VisibleAtPrint, 0);
    EXPECT_EQ(back->Layers[0]->Owner, back.get());
}

TEST_F(InterchangeForm, BoxRecordNestsLineArtAndObjectBaseRecords) {
    auto box = Named<FvBox>("Box1", 5, 100, 200);
    box->Width = 300, box->Height = 400, box->RoundSize = 50, box->Frame = 0;
    const BeBytes base = BaseRecord(u"Box1", 5, 100, 200);
    // 4 for the size, 42 fixed bytes and 2 per unit of the four-unit name.
    EXPECT_EQ(base.size(), 4u + 42 + 2 * 4);
    const std::string expected =
        BeBytes().Record(BeBytes().Append(GraphicRecord(base)).Long(2).Long(300).Long(400).Long(50).Bool(false)).str();
    CS stream;
    EXPECT_EQ(WriteBytes([&](CS& s, CArchive& ar) { s.WriteBox(ar, *box); }), expected);
    // ObjectRecordSize counts the box record without its own four-byte size.
    EXPECT_EQ(stream.ObjectRecordSize(*box), static_cast<StreamBytes>(expected.size()) - 4);
    // WriteObjectRecord puts the type number before the record, so the list reader can choose the
    // kind of object to make.
    EXPECT_EQ(WriteBytes([&](CS& s, CArchive& ar) { s.WriteObjectRecord(ar, *box); }),
              BeBytes().Long(kInterchangeBox).str() + expected);
}

TEST_F(InterchangeForm, HeaderDifferingInCaseIsRefused) {
    FvFedObject empty;
    empty.SetFormInfo(std::make_unique<FvFormInfo>());
    std::string bytes = WriteFormStream(empty);
    // The header string starts with a four-byte count, so byte 5 is the low byte of its first
    // UTF-16 unit; only the case of one letter changes.
    bytes[5] = 'q';  // "quintavellgard Form"
    FvFedObject form;
    MemoryFile file(bytes);
    CArchive ar(file, CArchive::Mode::load);
    try {
        CS().ReadForm(ar, form);
        FAIL() << "read";
    } catch (const CArchiveException& e) {
        // A header mismatch surfaces as CArchiveException with bad_index, not as the engine's
        // unexpected-format message.
        EXPECT_EQ(e.cause(), CArchiveException::Cause::bad_index);
    }
    // The reader stops at the header, so no information record is attached.
    EXPECT_EQ(form.FormInfo, nullptr) << "nothing read after the header";
}

TEST_F(InterchangeForm, ObjectsWithoutARecordAreLeftOutAndUncounted) {
    FvLayer layer;
    // The layer holds a box, a group over that box, a bare FvObject and a bare FvGraphic; only the
    // box has a record of its own.
    FvObject* box = layer.AppendObject(Named<FvBox>("B", 0, 0, 0));
    auto group = std::make_unique<FvGroup>();
    group->AddMember(box);
    layer.AppendObject(std::move(group));
    layer.AppendObject(std::make_unique<FvObject>());
    layer.AppendObject(std::make_unique<FvGraphic>());

    CS stream;
    EXPECT_EQ(CS::CountInterchangeObjects(layer.Objects), 1);
    // Objects[1] is the group, whose record size is 0.
    EXPECT_EQ(stream.ObjectRecordSize(*layer.Objects[1]), 0);
    const std::string list = WriteBytes([&](CS& s, CArchive& ar) { s.WriteObjectList(ar, layer.Objects); });
    const std::string box_only = WriteBytes([&](CS& s, CArchive& ar) { s.WriteObjectRecord(ar, *box); });
    // The list starts with the count of recorded objects, 1 here, and holds the box's record
    // alone; the group's member is not written a second time.
    EXPECT_EQ(list, BeBytes().Long(1).str() + box_only);
    for (std::size_t i = 1; i < layer.Objects.size(); ++i)
        EXPECT_EQ(WriteBytes([&](CS& s, CArchive& ar) { s.WriteObjectRecord(ar, *layer.Objects[i]); }), "");
}

// Identifiers, drawing orders and every other value survive; what the
// stream does not carry comes back at a new object's value.
TEST_F(InterchangeForm, RoundTripEqualsTheArchiveRoundTripButForTheFieldsLeftOut) {
    auto form = testing::MakeSampleForm(false);
    auto group = std::make_unique<FvGroup>();
    // A group and a bare FvGraphic are added so the stream has kinds without a record to leave
    // out; the map is rebuilt after the appends.
    group->AddMember(form->Layers[0]->Objects[0].get());
    form->Layers[0]->AppendObject(std::move(group));
    form->Layers[1]->AppendObject(std::make_unique<FvGraphic>());
    form->RebuildObjectMap(false);

    const std::string stream = WriteFormStream(*form);
    auto streamed = ReadFormStream(stream);
    // The same form through the archive format, as the reference for the stream round trip.
    auto archived = testing::LoadForm(testing::SaveForm(*form));

    // Left out by the stream:
    // - objects of kinds without a record (groups, OLE objects, bare
    //   objects and line-art bases);
    for (const auto& layer : archived->Layers)
        for (std::size_t i = layer->Objects.size(); i-- > 0;)
            if (!CS::HasInterchangeRecord(*layer->Objects[i]))
                archived->RemoveObject(layer->Objects[i].get(), layer.get(), false);
    // - the form information's ColorMode (and its never-stored offsets);
    streamed->FormInfo->ColorMode = archived->FormInfo->ColorMode;
    ASSERT_EQ(streamed->Layers.size(), archived->Layers.size());
    for (std::size_t l = 0; l < archived->Layers.size(); ++l) {
        FvLayer &from = *archived->Layers[l], &to = *streamed->Layers[l];
        // - the layer's LayerFlag (and its never-stored offsets);
        to.LayerFlag = from.LayerFlag;
        ASSERT_EQ(to.Objects.size(), from.Objects.size());
        for (std::size_t i = 0; i < from.Objects.size(); ++i) {
            // - every object's ReservedValue and 16 reserved bytes.
            to.Objects[i]->ReservedValue = from.Objects[i]->ReservedValue;
            to.Objects[i]->ReservedBlock = from.Objects[i]->ReservedBlock;
        }
    }
    // After the stream's known gaps are copied over from the archived form, the two must compare
    // equal.
    testing::ExpectSameForm(*archived, *streamed);
    // A second write of the streamed form must give the same bytes.
    EXPECT_EQ(WriteFormStream(*streamed), stream) << "a form read from a stream writes the same stream";
}

TEST_F(InterchangeForm, WritingChangesTheModelOnlyInItsIdentifierMap) {
    auto form = testing::MakeSampleForm(false);
    // An update time unlike the clock's, so a write that stored the clock in the model would be
    // caught.
    form->FormInfo->UpdateTime = "2001/01/01 00:00:00";
    // The clone is taken before the identifier map is cleared; since the comparison includes the
    // map, it passes only if writing refills the map as the clone holds it.
    auto before = form->Clone();
    form->ObjectMap.RemoveAll();
    WriteFormStream(*form);
    testing::ExpectSameForm(*before, *form);  // which checks the identifier map too
}

TEST_F(InterchangeForm, AnIndependentReaderFindsEveryRecordAndValue) {
    auto form = testing::MakeSampleForm(false);
    // A name with CR LF and characters outside ASCII gives the independent reader both the
    // line-break and the wide-character paths to check.
    form->Layers[0]->Objects[0]->Name = "改行\r\nと～－・";
    const std::string stream = WriteFormStream(*form);
    // The expected dump takes kNowMs because the stream carries the clock's time of writing.
    EXPECT_EQ(testing::RunDumpScript(stream), testing::ExpectedDump(*form, kNowMs));
}

TEST_F(InterchangeForm, OlderRecordVersionsKeepTheDefaultsOfTheFieldsTheyLack) {
    // A version-1 base record (no Visible, EndCap, Join) inside a version-1
    // line record (no arrow heads).
    const BeBytes base = BeBytes().Record(
        BeBytes().Long(1).Str(u"L").Long(4).Long(10).Long(20).Bool(false).Color(0x0000FF).Long(3).Long(0));
    const std::string bytes = BeBytes().Record(BeBytes().Append(GraphicRecord(base)).Long(1).Long(30).Long(40)).str();
    FvLine line;
    // Set before the read, so the record, which has no visible flag, must leave it true.
    line.SetVisible(true);
    ReadBytes(bytes,
              [&](CS& s, CArchive& ar) { EXPECT_EQ(s.ReadLine(ar, line), static_cast<StreamBytes>(bytes.size())); });
    const FvLine fresh;
    EXPECT_EQ(line.Name, "L");
    EXPECT_EQ(line.SeqNo, 4);
    EXPECT_EQ(line.DrawSeq, 3);
    EXPECT_FALSE(line.IsTransparent());
    EXPECT_TRUE(line.IsVisible());
    EXPECT_EQ(line.EndCap, fresh.EndCap);
    EXPECT_EQ(line.Join, fresh.Join);
    EXPECT_EQ(line.EndX, 30);
    EXPECT_EQ(line.EndY, 40);
    EXPECT_EQ(line.StartArrowType, fresh.StartArrowType);
    EXPECT_EQ(line.EndArrowLength, fresh.EndArrowLength);
}

TEST_F(InterchangeForm, RecordsLongerThanTheirFieldsAreSkipped) {
    FvLayer layer;
    layer.Name = "L";
    layer.AppendObject(Named<FvBox>("B", 1, 0, 0));
    std::string bytes = WriteBytes([&](CS& s, CArchive& ar) { s.WriteLayer(ar, layer); });
    // Ten more bytes at the end of the layer record, then another value.
    std::int32_t size = 0;
    ReadBytes(bytes.substr(0, 4), [&](CS&, CArchive& ar) { CS::ReadLong(ar, size); });
    // The size is raised by 10 and ten filler bytes go at the record's end, then a long of 99
    // follows outside the record.
    bytes = BeBytes().Long(size + 10).str() + bytes.substr(4) + std::string(10, '\x5A') + BeBytes().Long(99).str();
    FvLayer back;
    ReadBytes(bytes, [&](CS& s, CArchive& ar) {
        // ReadLayer must account for the filler it skips, answering every byte but the trailing
        // long.
        EXPECT_EQ(s.ReadLayer(ar, back), static_cast<StreamBytes>(bytes.size()) - 4);
        std::int32_t next = 0;
        CS::ReadLong(ar, next);
        EXPECT_EQ(next, 99);
    });
    EXPECT_EQ(back.GridUnit, layer.GridUnit);
    ASSERT_EQ(back.Objects.size(), 1u);
    // Objects read as part of a layer point back to it through Layer.
    EXPECT_EQ(back.Objects[0]->Layer, &back);
}

TEST_F(InterchangeForm, UnknownTypeNumbersAreSkippedWithTheirRecords) {
    auto first = Named<FvBox>("B", 1, 0, 0);
    auto last = Named<FvLine>("L", 2, 0, 0);
    const auto record = [](FvObject& o) {
        return WriteBytes([&](CS& s, CArchive& ar) { s.WriteObjectRecord(ar, o); });
    };
    // Count 3: the box, an unknown type 13 with a 12-byte record and the line; the unknown entry
    // is skipped by its size, so two objects come back.
    const std::string bytes = BeBytes()
                                  .Long(3)
                                  .Append(record(*first))
                                  .Long(13)
                                  .Record(BeBytes().Long(1).Long(2).Long(3))
                                  .Append(record(*last))
                                  .str();
    std::vector<std::unique_ptr<FvObject>> objects;
    ReadBytes(bytes, [&](CS& s, CArchive& ar) { s.ReadObjectList(ar, objects); });
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]->Name, "B");
    EXPECT_EQ(objects[1]->Name, "L");
    // Objects read as a bare list, outside a layer, have no Layer.
    EXPECT_EQ(objects[1]->Layer, nullptr);
}

TEST_F(InterchangeForm, CircleAndArcTakeCentreAndRadiiFromTheirRectangle) {
    for (const bool as_arc : {false, true}) {
        std::unique_ptr<FvCircle> circle = as_arc ? std::make_unique<FvArc>() : std::make_unique<FvCircle>();
        // Centre and radii follow from the rectangle: centre ((100 + 300) / 2, (200 + 600) / 2) =
        // (200, 400), radii ((300 - 100) / 2, (600 - 200) / 2) = (100, 200).
        circle->SetRect({100, 200, 300, 600});
        // Zeroed before writing, so any nonzero value read back must have been worked out from the
        // rectangle.
        circle->CenterX = circle->CenterY = circle->RadiusX = circle->RadiusY = 0;  // not in the stream
        const std::string bytes = WriteBytes([&](CS& s, CArchive& ar) { s.WriteObjectRecord(ar, *circle); });
        std::vector<std::unique_ptr<FvObject>> objects;
        ReadBytes(BeBytes().Long(1).str() + bytes, [&](CS& s, CArchive& ar) { s.ReadObjectList(ar, objects); });
        ASSERT_EQ(objects.size(), 1u);
        const auto& back = dynamic_cast<const FvCircle&>(*objects[0]);
        // The type number written before the record keeps an arc an arc when it is read back.
        EXPECT_EQ(back.GetObjectType(), as_arc ? kObjectTypeArc : kObjectTypeCircle);
        EXPECT_EQ(back.CenterX, 200);
        EXPECT_EQ(back.CenterY, 400);
        EXPECT_EQ(back.RadiusX, 100);
        EXPECT_EQ(back.RadiusY, 200);
    }
}

TEST_F(InterchangeForm, PolygonVerticesFillAnArrayInStepsOfTen) {
    FvPolygon polygon;
    for (int i = 0; i < 11; ++i) polygon.AddPoint({i, 2 * i});
    const std::string bytes = WriteBytes([&](CS& s, CArchive& ar) { s.WritePolygon(ar, polygon); });
    FvPolygon back;
    ReadBytes(bytes, [&](CS& s, CArchive& ar) { s.ReadPolygon(ar, back); });
    EXPECT_EQ(back.PolyCount, 11);
    // 11 vertices give a capacity of 20, the count rounded up to the next multiple of ten.
    EXPECT_EQ(back.GetCapacity(), 20);
    EXPECT_EQ(back.Vertices[10], (Point{10, 20}));
}

TEST_F(InterchangeForm, ReadFormFileReadsAStreamOnDiskAndRefusesAMissingFile) {
    auto form = testing::MakeSampleForm(false);
    testsupport::TempDir dir;
    testsupport::write_file(dir / "form.fvf", WriteFormStream(*form));
    FvFedObject back;
    CS().ReadFormFile(back, dir / "form.fvf");
    EXPECT_EQ(back.Layers.size(), form->Layers.size());
    FvFedObject none;
    // A file that cannot be opened raises the same unexpected-format message as a damaged stream.
    EXPECT_EQ(AppExceptionOf([&] { CS().ReadFormFile(none, dir / "missing.fvf"); }), kMsgUnexpectedFileFormat);
}

// Counts and sizes from the stream are checked before they are used.
TEST_F(InterchangeForm, DamagedCountsAndSizesRaiseTheUnexpectedFormat) {
    FvFedObject empty;
    empty.SetFormInfo(std::make_unique<FvFormInfo>());
    const std::string header_and_info = [&] {
        std::string bytes = WriteFormStream(empty);
        // The last 16 bytes are four longs, so each case supplies its own counts, reserved long
        // and trailer after the information record.
        return bytes.substr(0, bytes.size() - 16);  // without font count, layer count, reserved, trailer
    }();
    // A layer record holding `count` and then the entries' bytes.
    const auto layer = [](std::int32_t count, const BeBytes& entries) {
        // A version-1 layer record whose object count is given separately from the entry bytes, so
        // the two can disagree.
        return BeBytes().Record(BeBytes()
                                    .Long(1)
                                    .Str(u"")
                                    .Bool(true)
                                    .Bool(true)
                                    .Bool(true)
                                    .Bool(true)
                                    .Long(0)
                                    .Long(0)
                                    .Long(0)
                                    .Long(0)
                                    .Long(1)
                                    .Color(0)
                                    .Long(count)
                                    .Append(entries)
                                    .Color(0)
                                    .Long(0)
                                    .Long(0)
                                    .Long(0));
    };
    const auto polygon_layer = [&](std::int32_t vertex_count) {
        // The polygon record carries exactly two longs after its flag, enough for one vertex, so a
        // count of 1 reads and a count of 2 runs past the record.
        const BeBytes polygon = BeBytes().Record(BeBytes()
                                                     .Append(GraphicRecord(BaseRecord(u"P", 0, 0, 0)))
                                                     .Long(2)
                                                     .Long(1)
                                                     .Long(vertex_count)
                                                     .Bool(true)
                                                     .Long(1)
                                                     .Long(2));
        return layer(1, BeBytes().Long(kInterchangePolygon).Append(polygon));
    };
    struct Case {
        const char* what;
        std::string tail;
    };
    for (const Case& c : {
             // Each tail gives the font count, layer count, reserved long and trailer in that
             // order, with one value damaged or a record placed between them.
             Case{"absurd font count", BeBytes().Long(0x7FFFFFFF).Long(0).Long(0).Long(0).str()},
             Case{"negative font count", BeBytes().Long(-1).Long(0).Long(0).Long(0).str()},
             Case{"absurd layer count", BeBytes().Long(0).Long(0x10000000).Long(0).Long(0).str()},
             Case{"font record larger than the stream", BeBytes().Long(1).Long(1000).Long(0).str()},
             Case{"negative font record size", BeBytes().Long(1).Long(-4).Long(0).Long(0).str()},
             Case{"font fields beyond their record",
                  BeBytes().Long(1).Record(BeBytes().Long(3)).Long(0).Long(0).Long(0).Long(0).str()},
             Case{"absurd vertex count",
                  BeBytes().Long(0).Long(1).Long(0).Append(polygon_layer(0x10000000)).Long(0).str()},
             Case{"negative vertex count", BeBytes().Long(0).Long(1).Long(0).Append(polygon_layer(-1)).Long(0).str()},
             Case{"vertices beyond their record",
                  BeBytes().Long(0).Long(1).Long(0).Append(polygon_layer(2)).Long(0).str()},
             Case{"absurd object count",
                  BeBytes().Long(0).Long(1).Long(0).Append(layer(0x40000000, BeBytes())).Long(0).str()},
             Case{"negative object count",
                  BeBytes().Long(0).Long(1).Long(0).Append(layer(-2, BeBytes())).Long(0).str()},
             Case{"stream ends before the trailer", BeBytes().Long(0).Long(0).Long(0).str()},
         }) {
        // A fresh form and archive per case, so a partly read form from one case cannot affect the
        // next.
        FvFedObject form;
        MemoryFile file(header_and_info + c.tail);
        CArchive ar(file, CArchive::Mode::load);
        EXPECT_EQ(AppExceptionOf([&] { CS().ReadForm(ar, form); }), kMsgUnexpectedFileFormat) << c.what;
    }
    // The valid form of the same shape reads.
    FvFedObject form;
    // The same shape with a vertex count of 1 reads, so the failures above come from the damaged
    // values alone.
    ReadBytes(header_and_info + BeBytes().Long(0).Long(1).Long(0).Append(polygon_layer(1)).Long(0).str(),
              [&](CS& s, CArchive& ar) { s.ReadForm(ar, form); });
    ASSERT_EQ(form.Layers.size(), 1u);
    EXPECT_EQ(form.Layers[0]->Objects.size(), 1u);
}

// Any cut of a valid stream, and any long of it replaced by an extreme
// value, raises the engine's exception (or reads a form); nothing else.
TEST_F(InterchangeForm, TruncatedAndCorruptedStreamsRaiseOnlyTheEngineException) {
    auto sample = testing::MakeSampleForm(false);
    const std::string bytes = WriteFormStream(*sample);
    // Every prefix shorter than the whole stream, down to the empty one; ASSERT_EQ stops at the
    // first cut that does not raise the message.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        FvFedObject form;
        MemoryFile file(bytes.substr(0, cut));
        CArchive ar(file, CArchive::Mode::load);
        ASSERT_EQ(AppExceptionOf([&] { CS().ReadForm(ar, form); }), kMsgUnexpectedFileFormat) << "cut at " << cut;
    }
    int refused = 0;
    // Each 4-byte window is overwritten in turn with three extreme values, most significant byte
    // first; a read may still succeed.
    for (std::size_t at = 0; at + 4 <= bytes.size(); ++at) {
        for (const std::uint32_t value : {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
            std::string damaged = bytes;
            for (int k = 0; k < 4; ++k) damaged[at + k] = static_cast<char>(value >> (24 - 8 * k));
            FvFedObject form;
            MemoryFile file(damaged);
            CArchive ar(file, CArchive::Mode::load);
            try {
                CS().ReadForm(ar, form);
            } catch (const CAppException& e) {
                ASSERT_EQ(e.GetMessageId(), kMsgUnexpectedFileFormat);
                ++refused;
            } catch (const CArchiveException& e) {
                // The header string's 4-byte count and its UTF-16 bytes are the only place where a
                // CArchiveException, rather than the engine exception, is accepted.
                ASSERT_LT(at, 4 + 2 * kInterchangeFormHeader.size()) << "only the header may fail so";
            }
        }
    }
    // At least one damaged stream must be refused, so the loop cannot pass without exercising a
    // refusal.
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace fv
