// Records of single drawing objects: the golden bytes of a stored box and
// its three nested chunks, record versions old and new, skipped base
// chunks, and the checked vertex count of polygons.

#include <gtest/gtest.h>

#include "engine/base/app_exception.h"
#include "engine/model/files/model_classes.h"
#include "engine/model/form/fv_layer.h"
#include "engine/model/objects/fv_arc.h"
#include "engine/model/objects/fv_box.h"
#include "engine/model/objects/fv_line.h"
#include "engine/model/objects/fv_polygon.h"
#include "form_test_support.h"
#include "platform/archive/memory_file.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

using platform::archive::MemoryFile;
using testing::Bytes;

// Stores the object's tagged chunk into an in-memory file and returns its bytes; the archive is
// closed before the view is taken, so the string is read only after the archive has finished
// writing.
template <class T>
std::string StoreTagged(T& object) {
    MemoryFile file;
    CArchive ar(file, CArchive::Mode::store);
    object.SerializeTagged(ar);
    ar.close();
    return std::string(file.view());
}

// Reads the leading class tag here and asserts that it is the object's own, because
// SerializeTagged is then called on the bytes after the tag. The last check fails the test when
// any stored byte is left unread. ASSERT_TRUE here returns only from this helper, not from the
// calling test.
template <class T>
void LoadTagged(T& object, const std::string& bytes) {
    MemoryFile file(bytes);
    CArchive ar(file, CArchive::Mode::load);
    ASSERT_TRUE(FvObjectBase::ReadAndCheckTag(ar, object.GetClassTag()));
    object.SerializeTagged(ar);
    EXPECT_EQ(ar.remaining(), 0u);
}

std::string Golden(const char* name) { return testsupport::read_file(std::string(ORVANE_TEST_DATA) + "/data/" + name); }

// Storing this box must reproduce fv_box.bin byte for byte, so every value set here is part of
// that file; changing one breaks the equality unless the golden file and its script change with
// it.
void FillGoldenBox(FvBox& box) {
    box.Name = "罫線枠1";
    box.StartX = 1000;
    box.StartY = 2000;
    box.DrawSeq = 1;
    box.FillPattern = 1;
    box.FillColor = 0x0000FF;
    box.LineStyle = 2;
    box.LineWidth = 28346;
    box.LineColor = 0x00FF00;
    box.Width = 56693;
    box.Height = 28346;
    box.RoundSize = 5000;
}

TEST(ObjectRecord, BoxIsThreeNestedChunks) {
    const std::string golden = Golden("fv_box.bin");
    // The golden file is what the record layout alone gives.
    EXPECT_EQ(testsupport::run({"/usr/bin/python3", std::string(ORVANE_TEST_DATA) + "/data/make_fv_box_golden.py"}).out,
              golden);

    FvBox box;
    FillGoldenBox(box);
    EXPECT_EQ(StoreTagged(box), golden);

    FvBox read;
    LoadTagged(read, golden);
    EXPECT_EQ(read.Name, "罫線枠1");
    // FillGoldenBox never sets SeqNo, yet it reads as 6; the next test sees the same 6 after the
    // object and graphic levels are skipped.
    EXPECT_EQ(read.SeqNo, 6);
    EXPECT_EQ(read.FillColor, 0x0000FFu);
    EXPECT_EQ(read.LineStyle, 2);
    EXPECT_EQ(read.Width, 56693);
    EXPECT_EQ(read.RoundSize, 5000);
    // Storing the loaded box again must give the golden bytes, which shows that the load keeps
    // every field the store writes.
    EXPECT_EQ(StoreTagged(read), golden);
}

TEST(ObjectRecord, ForeignParentChunkIsSkippedAndItsLevelKeepsDefaults) {
    std::string bytes = Golden("fv_box.bin");
    // The graphic chunk inside the box gets another tag.
    ASSERT_EQ(bytes.substr(8, 4), Bytes().U32(kTagFvGraphic).str());
    // Only the tag changes and the length stays intact, so the reader steps over the whole graphic
    // chunk and goes on to the box's own fields.
    bytes.replace(8, 4, Bytes().U32(kTagFvCircle).str());
    FvBox read;
    LoadTagged(read, bytes);
    EXPECT_EQ(read.Name, "");  // the object and graphic levels were inside the skipped chunk
    EXPECT_EQ(read.SeqNo, 6);
    // 15000 and 0 are what the box holds when its graphic level is not read; the golden file
    // stores 28346 and 1.
    EXPECT_EQ(read.LineWidth, 15000);
    EXPECT_EQ(read.FillPattern, 0);
    EXPECT_EQ(read.Width, 56693);  // the box's own fields follow the skipped chunk
    EXPECT_EQ(read.Frame, 1);
}

// A layer of a form in the legacy save mode, so that objects store
// themselves as legacy records.
struct LegacyLayer {
    FvFedObject form;
    // Points at the layer that form owns through the unique_ptr given to AppendLayer, so it stays
    // valid as long as this struct.
    FvLayer* layer;
    LegacyLayer() {
        RegisterModelClasses();
        form.SaveMode = kSaveModeLegacy;
        layer = form.AppendLayer(std::make_unique<FvLayer>());
    }
};

TEST(ObjectRecord, LegacyModeWritesVersionTenWithoutLaterFields) {
    LegacyLayer legacy;
    // The line is appended to the layer so that it belongs to the legacy-mode form when
    // write_object stores it.
    auto* line = static_cast<FvLine*>(legacy.layer->AppendObject(std::make_unique<FvLine>()));
    line->Name = "L";
    line->EndX = 7;
    line->EndY = 8;
    // The arrow type and cap set here are absent from the expected bytes, which end with just the
    // end point.
    line->EndArrowType = kArrow;
    line->EndCap = 256;

    MemoryFile file;
    CArchive ar(file, CArchive::Mode::store);
    ar.write_object(line);
    ar.close();
    Bytes expected;
    // The class header carries schema 20, while every level below writes version 10.
    expected.NewClass("FvLine", 20);
    expected.U32(10).Str("L").I32(5).I32(0).I32(0).I32(0).I32(1).U32(0xFFFFFF).I32(0);  // object, version 10
    expected.U32(10).U16(0).U32(0).U16(1).I32(15000).U32(0);                            // graphic
    expected.U32(10).I32(7).I32(8);                                                     // line: no arrows
    EXPECT_EQ(std::string(file.view()), expected.str());
}

TEST(ObjectRecord, LegacyPolygonStillCarriesVersionTwenty) {
    LegacyLayer legacy;
    auto* polygon = static_cast<FvPolygon*>(legacy.layer->AppendObject(std::make_unique<FvPolygon>()));
    polygon->AddPoint({3, 4});
    MemoryFile file;
    CArchive ar(file, CArchive::Mode::store);
    ar.write_object(polygon);
    ar.close();
    // The polygon's own part: version 20, its type, a count of 1, a frame word of 1 and the one
    // vertex 3, 4.
    const std::string own = Bytes().U32(20).I32(kPolyPolygon).I32(1).I32(1).I32(3).I32(4).str();
    const std::string bytes(file.view());
    EXPECT_EQ(bytes.substr(bytes.size() - own.size()), own);
    // 20 bytes is the legacy graphic part seen in the line test: U32, U16, U32, U16, I32 and U32,
    // that is 4 + 2 + 4 + 2 + 4 + 4, so these 4 bytes are that part's version word.
    EXPECT_EQ(bytes.substr(bytes.size() - own.size() - 20, 4), Bytes().U32(10).str())
        << "its graphic part is version 10";
}

TEST(ObjectRecord, VersionTenRecordsLoadWithDefaults) {
    RegisterModelClasses();
    Bytes record;
    // Schema 10 in the class header and version 10 in each level: the record ends after the line's
    // end point, and the checks below see defaults for everything later.
    record.NewClass("FvLine", 10);
    record.U32(10).Str("L").I32(5).I32(0).I32(0).I32(0).I32(0).U32(0xFFFFFF).I32(0);
    record.U32(10).U16(0).U32(0).U16(1).I32(15000).U32(0);
    record.U32(10).I32(7).I32(8);
    MemoryFile file(record.str());
    CArchive ar(file, CArchive::Mode::load);
    auto loaded = ar.read_object(FV_RUNTIME_CLASS(FvLine));
    const auto& line = *static_cast<FvLine*>(loaded.object);
    EXPECT_EQ(line.EndY, 8);
    EXPECT_FALSE(line.IsTransparent());
    EXPECT_TRUE(line.IsVisible());
    EXPECT_EQ(line.StartArrowType, kArrowNone);
    EXPECT_EQ(line.EndArrowType, kArrowNone);
    EXPECT_EQ(line.StartArrowExtent, 3);
    EXPECT_EQ(line.EndArrowLength, 3);
    // Nothing is left, so the version-10 reader takes exactly the fields written above and no
    // later ones.
    EXPECT_EQ(ar.remaining(), 0u);
}

TEST(ObjectRecord, ArcStoresItsCircleAsBaseChunk) {
    FvArc arc;
    arc.SetRect({0, 0, 100, 50});
    arc.ArcType = kArcChord;
    arc.StartAngle = 100;
    arc.EndAngle = 200;
    const std::string bytes = StoreTagged(arc);
    // Each chunk header is a 4-byte tag and a 4-byte length, so the circle chunk's tag sits at 8
    // and the graphic chunk nested inside it at 16.
    EXPECT_EQ(bytes.substr(0, 4), Bytes().U32(kTagFvArc).str());
    EXPECT_EQ(bytes.substr(8, 4), Bytes().U32(kTagFvCircle).str());
    EXPECT_EQ(bytes.substr(16, 4), Bytes().U32(kTagFvGraphic).str());
    // The arc's own fields are the last 16 bytes: version 20, the type, then the two angles.
    EXPECT_EQ(bytes.substr(bytes.size() - 16), Bytes().U32(20).I32(2).I32(100).I32(200).str());
    FvArc read;
    LoadTagged(read, bytes);
    // Derived from the rect 0, 0, 100, 50: the X radius is half of 100 and the centre's Y is half
    // of 50.
    EXPECT_EQ(read.RadiusX, 50);
    EXPECT_EQ(read.CenterY, 25);
    EXPECT_EQ(read.EndAngle, 200);
}

TEST(ObjectRecord, PolygonCapacityIsTheCountRoundedUpToTens) {
    FvPolygon polygon;
    for (int i = 0; i < 13; ++i) polygon.AddPoint({i, i * 2});
    FvPolygon read;
    LoadTagged(read, StoreTagged(polygon));
    EXPECT_EQ(read.PolyCount, 13);
    // 13 vertices give a capacity of 20, the next multiple of ten; an empty polygon keeps a
    // capacity of 0.
    EXPECT_EQ(read.GetCapacity(), 20);
    EXPECT_EQ(read.Vertices[12], (Point{12, 24}));

    FvPolygon empty;
    FvPolygon read_empty;
    LoadTagged(read_empty, StoreTagged(empty));
    EXPECT_EQ(read_empty.PolyCount, 0);
    EXPECT_EQ(read_empty.GetCapacity(), 0);
}

TEST(ObjectRecord, PolygonVertexCountFromTheFileIsChecked) {
    FvPolygon polygon;
    for (int i = 0; i < 3; ++i) polygon.AddPoint({i, i});
    const std::string good = StoreTagged(polygon);
    // The count sits right after PolyType at the start of the polygon's own
    // fields: version, type, count, frame, then 3 vertices.
    const std::size_t count_at = good.size() - 3 * 8 - 8;
    ASSERT_EQ(good.substr(count_at, 4), Bytes().I32(3).str());
    // The bad counts are a negative one, one more than the stored vertices, and two large ones:
    // 0x10000000 vertices of 8 bytes would be 2^31 bytes, past the range of a 32-bit int.
    for (std::int32_t bad : {-1, 4, 0x10000000, 0x7FFFFFFF}) {
        std::string bytes = good;
        bytes.replace(count_at, 4, Bytes().I32(bad).str());
        FvPolygon read;
        MemoryFile file(bytes);
        CArchive ar(file, CArchive::Mode::load);
        ASSERT_TRUE(FvObjectBase::ReadAndCheckTag(ar, kTagFvPolygon));
        EXPECT_THROW(read.SerializeTagged(ar), CAppException) << bad;
        // After the throw the count still fits within the capacity, whatever bad value was read.
        EXPECT_LE(read.PolyCount, read.GetCapacity()) << bad;
    }
}

}  // namespace
}  // namespace fv
