// Interchange records of the line-art kinds: the line-art base, lines,
// boxes, circles, arcs and polygons.

#include <algorithm>

#include "engine/model/interchange/interchange_describe.h"
#include "engine/model/interchange/interchange_stream.h"
#include "engine/model/objects/fv_arc.h"
#include "engine/model/objects/fv_box.h"
#include "engine/model/objects/fv_circle.h"
#include "engine/model/objects/fv_graphic.h"
#include "engine/model/objects/fv_line.h"
#include "engine/model/objects/fv_polygon.h"

namespace fv {
namespace {

// The version each line-art record writes. Only DescribeLine uses the version that Version
// returns: it compares it with 1 to decide whether the arrow fields follow.
constexpr std::int32_t kLineArtVersion = 2;
// Each vertex is two Longs, x then y, at 4 bytes each. Fits weighs the vertex count against this
// size.
constexpr StreamBytes kVertexBytes = 8;

// Rounds the vertex count up to a whole number of kCapacityStep steps. A count of 0 gives 0, an
// exact multiple stays as it is, and one vertex past a multiple takes a whole further step. The
// array made from this is therefore never shorter than count.
std::size_t PolygonCapacity(std::int32_t count) {
    const std::size_t step = FvPolygon::kCapacityStep;
    return (static_cast<std::size_t>(count) + step - 1) / step * step;
}

// Nests the object base record inside the graphic's own record, so every line-art record starts
// with the base fields. Reader and writer share this single call order, which is the field order
// in the stream.
template <class Io>
void DescribeGraphic(Io& io, Described<Io, FvGraphic>& graphic) {
    io.Record([&](Io& r) {
        DescribeObjectBase(r, graphic);
        // The returned version is not looked at: every graphic field is present from version 1 on.
        r.Version(kLineArtVersion);
        r.Short(graphic.FillPattern);
        r.Color(graphic.FillColor);
        r.Short(graphic.LineStyle);
        r.Long(graphic.LineWidth);
        r.Color(graphic.LineColor);
    });
}

}  // namespace

// Version 1 had no arrow heads: the line keeps its defaults for them.
template <class Io>
void DescribeLine(Io& io, Described<Io, FvLine>& line) {
    io.Record([&](Io& r) {
        DescribeGraphic(r, line);
        // The version must be read after the graphic record and before the line's own fields,
        // because it sits in the stream at that point.
        const std::int32_t version = r.Version(kLineArtVersion);
        r.Long(line.EndX);
        r.Long(line.EndY);
        // For a version-1 stream, the arrow fields keep whatever values the line held before
        // reading.
        if (version > 1) {
            r.Long(line.StartArrowType);
            r.Long(line.EndArrowType);
            r.Long(line.StartArrowExtent);
            r.Long(line.EndArrowExtent);
            r.Long(line.StartArrowLength);
            r.Long(line.EndArrowLength);
        }
    });
}

template <class Io>
void DescribeBox(Io& io, Described<Io, FvBox>& box) {
    // Box fields follow the graphic record. As with the graphic, the version is written but not
    // used to choose fields.
    io.Record([&](Io& r) {
        DescribeGraphic(r, box);
        r.Version(kLineArtVersion);
        r.Long(box.Width);
        r.Long(box.Height);
        r.Long(box.RoundSize);
        r.Bool(box.Frame);
    });
}

// Centre and radii are not in the stream: a reader takes them from the
// rectangle of the anchor and the opposite corner once the record is read.
template <class Io>
void DescribeCircle(Io& io, Described<Io, FvCircle>& circle) {
    io.Record([&](Io& r) {
        // An arc comes through here too, so its circle part is read or written by this same code.
        DescribeGraphic(r, circle);
        r.Version(kLineArtVersion);
        r.Long(circle.EndX);
        r.Long(circle.EndY);
        r.Bool(circle.Frame);
    });
    // Runs only when reading, after the record is closed. The qualified call runs FvCircle's own
    // SetRect even when the object is an FvArc. For an arc, it runs before the arc's angles are
    // read.
    if constexpr (Io::kReading) circle.FvCircle::SetRect({circle.StartX, circle.StartY, circle.EndX, circle.EndY});
}

template <class Io>
void DescribeArc(Io& io, Described<Io, FvArc>& arc) {
    io.Record([&](Io& r) {
        // The arc's record wraps a whole circle record, which wraps the graphic and base records.
        // Each level has its own version.
        DescribeCircle(r, arc);
        r.Version(kLineArtVersion);
        r.Long(arc.ArcType);
        r.Long(arc.StartAngle);
        r.Long(arc.EndAngle);
    });
}

// The count is written as the vertices the array holds, whatever PolyCount
// says. A count read from the stream is checked against the rest of the
// record before the array is made.
template <class Io>
void DescribePolygon(Io& io, Described<Io, FvPolygon>& polygon) {
    io.Record([&](Io& r) {
        DescribeGraphic(r, polygon);
        r.Version(kLineArtVersion);
        r.Long(polygon.PolyType);
        // When writing, this is PolyCount held between 0 and the array size: a PolyCount of 5 with
        // 3 vertices writes 3, and -1 writes 0. When reading, this starting value is replaced by
        // the Long from the stream.
        std::int32_t count =
            std::clamp<std::int32_t>(polygon.PolyCount, 0, static_cast<std::int32_t>(polygon.Vertices.size()));
        r.Long(count);
        r.Bool(polygon.Frame);
        r.Fits(count, kVertexBytes);
        if constexpr (Io::kReading) {
            // The array is rebuilt at the rounded-up capacity with zero points, so any old
            // vertices are dropped. PolyCount then takes the stream's count, not the capacity.
            polygon.Vertices.assign(PolygonCapacity(count), Point{});
            polygon.PolyCount = count;
        }
        // Indexing stays inside the array in both directions. A writer's count is at most the
        // array size because of the clamp, and a reader's array was just made at least count long.
        for (std::int32_t i = 0; i < count; ++i) {
            r.Long(polygon.Vertices[i].x);
            r.Long(polygon.Vertices[i].y);
        }
    });
}

FV_DESCRIBE_BOTH_WAYS(void, DescribeLine, FvLine);
FV_DESCRIBE_BOTH_WAYS(void, DescribeBox, FvBox);
FV_DESCRIBE_BOTH_WAYS(void, DescribeCircle, FvCircle);
FV_DESCRIBE_BOTH_WAYS(void, DescribeArc, FvArc);
FV_DESCRIBE_BOTH_WAYS(void, DescribePolygon, FvPolygon);

// Each Read and Write pair runs the same Describe function through ReadStream or WriteStream, with
// the stream's temp_files_. The Read form returns the StreamBytes that ReadStream gives back.
StreamBytes CInterchangeStream::ReadGraphic(CArchive& ar, FvGraphic& graphic) {
    return ReadStream(ar, temp_files_, [&](auto& in) { DescribeGraphic(in, graphic); });
}

void CInterchangeStream::WriteGraphic(CArchive& ar, const FvGraphic& graphic) {
    WriteStream(ar, temp_files_, [&](auto& out) { DescribeGraphic(out, graphic); });
}

StreamBytes CInterchangeStream::ReadLine(CArchive& ar, FvLine& line) {
    return ReadStream(ar, temp_files_, [&](auto& in) { DescribeLine(in, line); });
}

void CInterchangeStream::WriteLine(CArchive& ar, const FvLine& line) {
    WriteStream(ar, temp_files_, [&](auto& out) { DescribeLine(out, line); });
}

StreamBytes CInterchangeStream::ReadBox(CArchive& ar, FvBox& box) {
    return ReadStream(ar, temp_files_, [&](auto& in) { DescribeBox(in, box); });
}

void CInterchangeStream::WriteBox(CArchive& ar, const FvBox& box) {
    WriteStream(ar, temp_files_, [&](auto& out) { DescribeBox(out, box); });
}

StreamBytes CInterchangeStream::ReadCircle(CArchive& ar, FvCircle& circle) {
    return ReadStream(ar, temp_files_, [&](auto& in) { DescribeCircle(in, circle); });
}

void CInterchangeStream::WriteCircle(CArchive& ar, const FvCircle& circle) {
    WriteStream(ar, temp_files_, [&](auto& out) { DescribeCircle(out, circle); });
}

StreamBytes CInterchangeStream::ReadArc(CArchive& ar, FvArc& arc) {
    return ReadStream(ar, temp_files_, [&](auto& in) { DescribeArc(in, arc); });
}

void CInterchangeStream::WriteArc(CArchive& ar, const FvArc& arc) {
    WriteStream(ar, temp_files_, [&](auto& out) { DescribeArc(out, arc); });
}

StreamBytes CInterchangeStream::ReadPolygon(CArchive& ar, FvPolygon& polygon) {
    return ReadStream(ar, temp_files_, [&](auto& in) { DescribePolygon(in, polygon); });
}

void CInterchangeStream::WritePolygon(CArchive& ar, const FvPolygon& polygon) {
    WriteStream(ar, temp_files_, [&](auto& out) { DescribePolygon(out, polygon); });
}

}  // namespace fv
