// Property codes of the line-art classes, layers and form information:
// which codes each class applies, answers and offers, what a change
// records, and the checked vertex changes of polygons.

#include <gtest/gtest.h>

#include "engine/model/form/fv_fed_object.h"
#include "engine/model/objects/fv_arc.h"
#include "engine/model/objects/fv_box.h"
#include "engine/model/objects/fv_circle.h"
#include "engine/model/objects/fv_line.h"
#include "engine/model/objects/fv_polygon.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

// Returns the code of each record, in the list's order.
std::vector<std::uint16_t> Codes(const CChangeDataList& list) {
    std::vector<std::uint16_t> codes;
    for (const auto& record : list.Records()) codes.push_back(record->code);
    return codes;
}

// Expects the code to be accepted and to report expected_type. If the value pointer comes back
// null, it returns T{} instead of dereferencing it, so a failed check does not crash the test.
template <class T>
T Answered(const FvObject& object, std::uint16_t code, int expected_type) {
    const void* value = nullptr;
    int type = -1;
    EXPECT_TRUE(object.GetPropertyPtr(code, value, type)) << code;
    EXPECT_EQ(type, expected_type) << code;
    return value != nullptr ? *static_cast<const T*>(value) : T{};
}

bool Refused(const FvObject& object, std::uint16_t code) {
    // The pointer starts non-null as a marker value. Only the boolean result is used, and the
    // pointer is never dereferenced.
    const void* value = reinterpret_cast<const void*>(1);
    int type = -1;
    return !object.GetPropertyPtr(code, value, type);
}

// Probes codes 0 to 1099 with HasProperty, so any higher code a class offers does not appear in
// the result.
std::vector<std::uint16_t> Offered(const FvObject& object) {
    std::vector<std::uint16_t> codes;
    for (std::uint16_t code = 0; code < 1100; ++code)
        if (object.HasProperty(code)) codes.push_back(code);
    return codes;
}

// Both ends are included: Range(2, 5) gives 2, 3, 4, 5.
std::vector<std::uint16_t> Range(std::uint16_t from, std::uint16_t to) {
    std::vector<std::uint16_t> r;
    for (std::uint16_t c = from; c <= to; ++c) r.push_back(c);
    return r;
}

// Concatenates the parts in the order given. Offered returns codes in ascending order, so the
// expected lists must be ascending too.
std::vector<std::uint16_t> Join(std::initializer_list<std::vector<std::uint16_t>> parts) {
    std::vector<std::uint16_t> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(Properties, EachClassOffersItsCodes) {
    // The graphic base class offers nothing by itself. Every concrete class offers 1000, and FvBox
    // also offers 2 to 15, which makes 15 codes.
    EXPECT_EQ(Offered(FvGraphic()), std::vector<std::uint16_t>{});
    EXPECT_EQ(Offered(FvLine()), Join({Range(2, 5), Range(9, 11), {33, 34, 129, 130}, Range(203, 210), {1000}}));
    EXPECT_EQ(Offered(FvBox()), Join({Range(2, 15), {1000}}));
    EXPECT_EQ(Offered(FvCircle()), Join({{2, 3}, Range(6, 12), Range(117, 120), {1000}}));
    EXPECT_EQ(Offered(FvArc()), Join({{2, 3}, Range(6, 12), {27, 39, 40}, Range(117, 120), {129, 130, 1000}}));
    EXPECT_EQ(Offered(FvPolygon()), Join({{2, 3}, Range(6, 12), {30, 129, 130, 1000}}));
}

TEST(Properties, AnswersAndRefusals) {
    FvLine line;
    line.LineColor = 0x123456;
    line.EndY = -4;
    line.SetVisible(false);
    EXPECT_EQ(Answered<std::uint32_t>(line, 1, kPropLong), 0x123456u);  // TextColor is the line's colour
    EXPECT_EQ(Answered<std::uint32_t>(line, 11, kPropLong), 0x123456u);
    EXPECT_EQ(Answered<std::int32_t>(line, 34, kPropLong), -4);
    // A new line answers 0 for codes 209 and 1000, and 1 for code 3, even after SetVisible(false).
    EXPECT_EQ(Answered<std::int32_t>(line, 209, kPropLong), 0);
    EXPECT_EQ(Answered<std::int32_t>(line, 1000, kPropLong), 0);
    EXPECT_EQ(Answered<std::int32_t>(line, 3, kPropLong), 1);
    EXPECT_EQ(Answered<std::int16_t>(line, 10, kPropShort), 1);
    EXPECT_EQ(Answered<std::string>(line, 6, kPropString), "");
    EXPECT_TRUE(Refused(line, 7));
    EXPECT_TRUE(Refused(line, 8));
    EXPECT_TRUE(Refused(line, 12));

    FvCircle circle;
    circle.SetRect({0, 0, 10, 20});
    EXPECT_TRUE(Refused(circle, 4));
    EXPECT_TRUE(Refused(circle, 33));
    // For the 10 by 20 rectangle, code 120 answers 10.
    EXPECT_EQ(Answered<std::int32_t>(circle, 120, kPropLong), 10);
    EXPECT_EQ(Answered<std::int16_t>(circle, 8, kPropShort), 0);

    FvArc arc;
    arc.StartAngle = 4500;
    EXPECT_EQ(Answered<std::int32_t>(arc, 39, kPropLong), 4500);
    EXPECT_EQ(Answered<std::int32_t>(arc, 117, kPropLong), 0);
    EXPECT_TRUE(Refused(arc, 5));

    FvPolygon polygon;
    polygon.AddPoint({1, 1});
    polygon.AddPoint({2, 2});
    // Code 121 is answered with the vertex count, 2, even though Offered(FvPolygon) does not list
    // 121. GetPropertyPtr therefore answers codes that HasProperty does not offer.
    EXPECT_EQ(Answered<std::int32_t>(polygon, 121, kPropLong), 2);
    EXPECT_EQ(Answered<std::int32_t>(polygon, 30, kPropLong), kPolyPolygon);
    EXPECT_TRUE(Refused(polygon, 34));
    EXPECT_TRUE(Refused(polygon, 4));

    FvBox box;
    EXPECT_EQ(Answered<std::int32_t>(box, 12, kPropLong), 1);
    EXPECT_EQ(Answered<std::int32_t>(box, 4, kPropLong), 0);
    EXPECT_TRUE(Refused(box, 33));
}

TEST(Properties, ChangesAreAppliedAndRecordedLevelByLevel) {
    FvBox box;
    CPropertyMap map;
    map.SetValue(13, std::int32_t{500});
    map.SetValue(2, std::int32_t{0x00FF00});
    map.SetValue(8, std::int16_t{3});
    map.SetValue(6, std::string("枠"));
    map.SetValue(3, std::int32_t{0});
    map.SetValue(9, std::int32_t{15000});  // equal: nothing recorded
    // Code 35 is not a box code. It is neither applied nor recorded, so five of the seven values
    // produce records.
    map.SetValue(35, std::string("not a box property"));
    CChangeDataList records;
    box.ApplyChanges(map, &records);
    EXPECT_EQ(box.Width, 500);
    EXPECT_EQ(box.BackColor, 0x00FF00u);
    EXPECT_EQ(box.FillPattern, 3);
    EXPECT_EQ(box.Name, "枠");
    EXPECT_FALSE(box.IsTransparent());
    // The object level first, then the graphic level, then the box's own;
    // within a level in the map's order (one bucket here, newest first).
    EXPECT_EQ(Codes(records), (std::vector<std::uint16_t>{3, 6, 2, 8, 13}));
    // Record 2 is code 2, BackColor, and holds the box's previous colour 0xFFFFFF rather than the
    // new 0x00FF00.
    EXPECT_EQ(records.GetAt(2).value, PropertyValue(std::int32_t{0xFFFFFF}));  // the old value
    // Record 3 is code 8, FillPattern, which is recorded with the short type it was set with.
    EXPECT_EQ(records.GetAt(3).type, kPropShort);

    CChangeDataList again;
    // Applying the same map again finds every value already equal, so nothing is recorded.
    box.ApplyChanges(map, &again);
    EXPECT_TRUE(again.IsEmpty());
}

TEST(Properties, VisibleFlagKeepsBitZeroOfTheValue) {
    FvLine line;
    // Only bit zero of the value counts. The value 4 has it clear, so the line is hidden. The
    // value -1 has every bit set, so the line becomes visible.
    line.ApplyChanges(CPropertyMap(1000, std::int32_t{4}), nullptr);
    EXPECT_FALSE(line.IsVisible());
    line.ApplyChanges(CPropertyMap(1000, std::int32_t{-1}), nullptr);
    EXPECT_TRUE(line.IsVisible());
    EXPECT_TRUE(line.IsTransparent());
}

TEST(Properties, CircleCentreAndRadiiWinOverCorners) {
    FvCircle circle;
    circle.SetRect({0, 0, 100, 100});
    CPropertyMap corner;
    corner.SetValue(33, std::int32_t{300});
    // Code 33 moves the right edge from 100 to 300. The centre and X radius are then derived from
    // the new span 0 to 300, giving 150 and 150.
    circle.ApplyChanges(corner, nullptr);
    EXPECT_EQ(circle.CenterX, 150);
    EXPECT_EQ(circle.RadiusX, 150);

    CPropertyMap both;
    both.SetValue(34, std::int32_t{9999});
    both.SetValue(117, std::int32_t{1000});
    both.SetValue(119, std::int32_t{10});
    // Code 34 and codes 117 and 119 arrive together. The centre 1000 and X radius 10 win, giving X
    // from 990 to 1010. The 9999 for code 34 is dropped, so the Y radius stays 50 from the earlier
    // 100-high rectangle.
    circle.ApplyChanges(both, nullptr);
    EXPECT_EQ(circle.GetRect(false), (Rect{990, 0, 1010, 100}));
    EXPECT_EQ(circle.CenterX, 1000);
    EXPECT_EQ(circle.RadiusY, 50);
}

TEST(Properties, ArcAndLineOwnCodes) {
    FvArc arc;
    CPropertyMap map;
    map.SetValue(27, std::int32_t{kArcChord});
    map.SetValue(40, std::int32_t{9000});
    map.SetValue(12, std::int32_t{0});
    CChangeDataList records;
    arc.ApplyChanges(map, &records);
    EXPECT_EQ(arc.ArcType, kArcChord);
    EXPECT_EQ(arc.EndAngle, 9000);
    EXPECT_EQ(arc.Frame, 0);
    // Code 12 is handled at the graphic level, so it is recorded before the arc's own codes 27 and
    // 40.
    EXPECT_EQ(Codes(records), (std::vector<std::uint16_t>{12, 27, 40}));

    FvLine line;
    CPropertyMap ends;
    // Codes 205 to 210 get the values 5 to 10, so code 205 sets 5 and code 210 sets 10.
    for (std::uint16_t code = 205; code <= 210; ++code) ends.SetValue(code, std::int32_t{code - 200});
    ends.SetValue(33, std::int32_t{77});
    ends.SetValue(11, std::int32_t{0x00AA00});
    CChangeDataList line_records;
    line.ApplyChanges(ends, &line_records);
    EXPECT_EQ(line.StartArrowExtent, 5);
    EXPECT_EQ(line.EndArrowType, 10);
    EXPECT_EQ(line.EndX, 77);
    EXPECT_EQ(line.LineColor, 0x00AA00u);
    // There are eight records: the six arrow codes, code 33 and code 11.
    EXPECT_EQ(line_records.GetCount(), 8u) << "LineColor once, though both levels handle it";
}

TEST(Properties, PolygonVertexAndCountChangesStayInsideTheArray) {
    FvPolygon polygon;
    for (int i = 0; i < 3; ++i) polygon.AddPoint({i, i});
    CChangeDataList records;

    // Code 180 carries a leading value, an index and a point. The record keeps the same leading
    // value and index but the vertex's old point, (1, 1).
    polygon.ApplyChanges(CPropertyMap(180, CPolygonVertex{7, 1, {50, 60}}), &records);
    EXPECT_EQ(polygon.Vertices[1], (Point{50, 60}));
    ASSERT_EQ(records.GetCount(), 1u);
    const auto& old = std::get<CPolygonVertex>(records.GetAt(0).value);
    EXPECT_EQ(old.point, (Point{1, 1}));
    EXPECT_EQ(old.index, 1);
    EXPECT_EQ(old.leading, 7);

    // Beyond the vertices in use, below zero: ignored, nothing written or recorded.
    for (std::int32_t index : {3, 9, 10, -1, INT32_MAX})
        polygon.ApplyChanges(CPropertyMap(180, CPolygonVertex{0, index, {9, 9}}), &records);
    EXPECT_EQ(records.GetCount(), 1u);

    // A count up to the capacity is taken; beyond it, or negative, ignored.
    polygon.ApplyChanges(CPropertyMap(181, std::int32_t{10}), &records);
    EXPECT_EQ(polygon.PolyCount, 10);
    for (std::int32_t count : {11, 1000000, -1}) polygon.ApplyChanges(CPropertyMap(181, std::int32_t{count}), &records);
    EXPECT_EQ(polygon.PolyCount, 10);
    EXPECT_EQ(records.GetCount(), 2u);
    // With the count cut to 2, the rectangle spans vertex 0 at (0, 0) and vertex 1, which was
    // moved to (50, 60).
    polygon.ApplyChanges(CPropertyMap(181, std::int32_t{2}), nullptr);
    EXPECT_EQ(polygon.GetRect(false), (Rect{0, 0, 50, 60}));
}

TEST(Properties, LayerCodesAndTheUnrecordedGridUnit) {
    FvLayer layer;
    CPropertyMap map;
    map.SetValue(72, std::string("明細"));
    map.SetValue(77, std::int32_t{120000});
    map.SetValue(1516, std::int32_t{-300});
    map.SetValue(102, std::int32_t{4});
    map.SetValue(2, std::int32_t{0});
    CChangeDataList records;
    layer.ApplyChanges(map, &records);
    EXPECT_EQ(layer.Name, "明細");
    EXPECT_EQ(layer.GridSpacingX, 120000);
    EXPECT_EQ(layer.OffsetY, -300);
    EXPECT_EQ(layer.BackColor, 0u);
    EXPECT_EQ(layer.GridUnit, 4);
    const auto codes = Codes(records);
    // GridUnit (code 102) is applied but never recorded. The other four codes each leave one
    // record.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 102), 0);
    EXPECT_EQ(codes.size(), 4u);
}

TEST(Properties, LayerGridPositions) {
    FvLayer layer;
    // A position of 215999 gives column 1 and 216000 gives column 2, so positions short of a full
    // column step round down. Negative positions mirror this.
    EXPECT_EQ(layer.PositionToColumn(216000), 2);
    EXPECT_EQ(layer.PositionToColumn(-216000), -2);
    EXPECT_EQ(layer.PositionToColumn(215999), 1);
    EXPECT_EQ(layer.PositionToRow(360000), 2);
    EXPECT_EQ(layer.ColumnToPosition(3), 432000);
    EXPECT_EQ(layer.RowToPosition(-2), -480000);
    // The largest column number gives INT32_MAX back rather than wrapping around.
    EXPECT_EQ(layer.ColumnToPosition(INT32_MAX), INT32_MAX);
    layer.GridSpacingX = 0;
    // With a column spacing of zero, the column is 0 rather than the result of dividing by zero.
    EXPECT_EQ(layer.PositionToColumn(216000), 0);
}

TEST(Properties, FormInformationCodes) {
    testsupport::ScopedRegistry registry;
    FvFormInfo info;
    CPropertyMap map;
    map.SetValue(500, std::string("請求書"));
    map.SetValue(514, std::string("2024/01/01 00:00:00"));
    map.SetValue(503, std::int32_t{16837795});
    map.SetValue(524, std::int32_t{56693});
    // Code 999 is not a form information code. Only the other four values are recorded.
    map.SetValue(999, std::int32_t{1});
    CChangeDataList records;
    info.ApplyChanges(map, &records);
    EXPECT_EQ(info.Name, "請求書");
    EXPECT_EQ(info.UpdateTime, "2024/01/01 00:00:00");
    EXPECT_EQ(info.PaperLength, 16837795);
    EXPECT_EQ(info.OffsetY, 56693);
    EXPECT_EQ(records.GetCount(), 4u);
}

TEST(Properties, CopiesTakeEveryMemberButTheStamp) {
    FvFedObject form;
    FvLayer* layer = form.AppendLayer(std::make_unique<FvLayer>());
    auto* arc = static_cast<FvArc*>(layer->AppendObject(std::make_unique<FvArc>()));
    // The rectangle runs from Y 2 to Y 402, so CenterY is (2 + 402) / 2 = 202. The copy is checked
    // against this value below.
    arc->SetRect({1, 2, 301, 402});
    arc->Name = "Arc9";
    arc->NameMode = 2;
    arc->ArcType = kArcPie;
    arc->EndAngle = 123;
    arc->LineWidth = 99;
    arc->ReservedBlock[5] = 5;

    FvLayer other;
    // The copy is made straight into the other layer. The source object and its layer are left
    // unchanged.
    auto copy = arc->CloneForLayer(&other);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(arc->Layer, layer) << "the source keeps its layer";
    EXPECT_EQ(copy->Layer, &other);
    const auto& c = dynamic_cast<const FvArc&>(*copy);
    EXPECT_EQ(c.Name, "Arc9");
    EXPECT_EQ(c.NameMode, 2);
    EXPECT_EQ(c.ArcType, kArcPie);
    EXPECT_EQ(c.EndAngle, 123);
    EXPECT_EQ(c.CenterY, 202);
    EXPECT_EQ(c.LineWidth, 99);
    EXPECT_EQ(c.ReservedBlock[5], 5);
    EXPECT_NE(c.CreationStamp, arc->CreationStamp);  // its own, not copied

    // The abstract levels have no copy of their own, so Clone gives null.
    EXPECT_EQ(FvGraphic().Clone(), nullptr);
    EXPECT_EQ(FvObject().Clone(), nullptr);
}

}  // namespace
}  // namespace fv
