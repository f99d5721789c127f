// Interchange records of the line-art kinds: the line-art base, lines,
// boxes, circles, arcs and polygons.

#include <algorithm>

#include "engine/model/interchange/interchange_record.h"
#include "engine/model/interchange/interchange_stream.h"
#include "engine/model/objects/fv_arc.h"
#include "engine/model/objects/fv_box.h"
#include "engine/model/objects/fv_circle.h"
#include "engine/model/objects/fv_graphic.h"
#include "engine/model/objects/fv_line.h"
#include "engine/model/objects/fv_polygon.h"

namespace fv {
namespace {

constexpr std::int32_t kLineArtVersion = 2;
constexpr StreamBytes kVertexBytes = 8;

std::size_t PolygonCapacity(std::int32_t count) {
    const std::size_t step = FvPolygon::kCapacityStep;
    return (static_cast<std::size_t>(count) + step - 1) / step * step;
}

}  // namespace

StreamBytes CInterchangeStream::ReadGraphic(CArchive& ar, FvGraphic& graphic) {
    InterchangeRecordReader in(ar);
    in.Add(ReadObjectBase(ar, graphic));
    in.Version();
    graphic.FillPattern = in.Short();
    graphic.FillColor = in.Color();
    graphic.LineStyle = in.Short();
    graphic.LineWidth = in.Long();
    graphic.LineColor = in.Color();
    return in.Finish();
}

void CInterchangeStream::WriteGraphic(CArchive& ar, const FvGraphic& graphic) {
    InterchangeRecordWriter out(&ar);
    PutGraphic(out, graphic);
}

void CInterchangeStream::PutGraphic(InterchangeRecordWriter& out, const FvGraphic& graphic) {
    out.Record([&](InterchangeRecordWriter& o) {
        PutObjectBase(o, graphic);
        o.Long(kLineArtVersion);
        o.Short(graphic.FillPattern);
        o.Color(graphic.FillColor);
        o.Short(graphic.LineStyle);
        o.Long(graphic.LineWidth);
        o.Color(graphic.LineColor);
    });
}

// Version 1 had no arrow heads: the line keeps its defaults for them.
StreamBytes CInterchangeStream::ReadLine(CArchive& ar, FvLine& line) {
    InterchangeRecordReader in(ar);
    in.Add(ReadGraphic(ar, line));
    const std::int32_t version = in.Version();
    line.EndX = in.Long();
    line.EndY = in.Long();
    if (version > 1) {
        line.StartArrowType = in.Long();
        line.EndArrowType = in.Long();
        line.StartArrowExtent = in.Long();
        line.EndArrowExtent = in.Long();
        line.StartArrowLength = in.Long();
        line.EndArrowLength = in.Long();
    }
    return in.Finish();
}

void CInterchangeStream::WriteLine(CArchive& ar, const FvLine& line) {
    InterchangeRecordWriter out(&ar);
    PutLine(out, line);
}

void CInterchangeStream::PutLine(InterchangeRecordWriter& out, const FvLine& line) {
    out.Record([&](InterchangeRecordWriter& o) {
        PutGraphic(o, line);
        o.Long(kLineArtVersion);
        o.Long(line.EndX);
        o.Long(line.EndY);
        o.Long(line.StartArrowType);
        o.Long(line.EndArrowType);
        o.Long(line.StartArrowExtent);
        o.Long(line.EndArrowExtent);
        o.Long(line.StartArrowLength);
        o.Long(line.EndArrowLength);
    });
}

StreamBytes CInterchangeStream::ReadBox(CArchive& ar, FvBox& box) {
    InterchangeRecordReader in(ar);
    in.Add(ReadGraphic(ar, box));
    in.Version();
    box.Width = in.Long();
    box.Height = in.Long();
    box.RoundSize = in.Long();
    box.Frame = in.Bool();
    return in.Finish();
}

void CInterchangeStream::WriteBox(CArchive& ar, const FvBox& box) {
    InterchangeRecordWriter out(&ar);
    PutBox(out, box);
}

void CInterchangeStream::PutBox(InterchangeRecordWriter& out, const FvBox& box) {
    out.Record([&](InterchangeRecordWriter& o) {
        PutGraphic(o, box);
        o.Long(kLineArtVersion);
        o.Long(box.Width);
        o.Long(box.Height);
        o.Long(box.RoundSize);
        o.Bool(box.Frame != 0);
    });
}

// Centre and radii are not in the stream: they follow from the rectangle.
StreamBytes CInterchangeStream::ReadCircle(CArchive& ar, FvCircle& circle) {
    InterchangeRecordReader in(ar);
    in.Add(ReadGraphic(ar, circle));
    in.Version();
    const std::int32_t end_x = in.Long();
    const std::int32_t end_y = in.Long();
    circle.Frame = in.Bool();
    const StreamBytes consumed = in.Finish();
    circle.FvCircle::SetRect({circle.StartX, circle.StartY, end_x, end_y});
    return consumed;
}

void CInterchangeStream::WriteCircle(CArchive& ar, const FvCircle& circle) {
    InterchangeRecordWriter out(&ar);
    PutCircle(out, circle);
}

void CInterchangeStream::PutCircle(InterchangeRecordWriter& out, const FvCircle& circle) {
    out.Record([&](InterchangeRecordWriter& o) {
        PutGraphic(o, circle);
        o.Long(kLineArtVersion);
        o.Long(circle.EndX);
        o.Long(circle.EndY);
        o.Bool(circle.Frame != 0);
    });
}

StreamBytes CInterchangeStream::ReadArc(CArchive& ar, FvArc& arc) {
    InterchangeRecordReader in(ar);
    in.Add(ReadCircle(ar, arc));
    in.Version();
    arc.ArcType = in.Long();
    arc.StartAngle = in.Long();
    arc.EndAngle = in.Long();
    return in.Finish();
}

void CInterchangeStream::WriteArc(CArchive& ar, const FvArc& arc) {
    InterchangeRecordWriter out(&ar);
    PutArc(out, arc);
}

void CInterchangeStream::PutArc(InterchangeRecordWriter& out, const FvArc& arc) {
    out.Record([&](InterchangeRecordWriter& o) {
        PutCircle(o, arc);
        o.Long(kLineArtVersion);
        o.Long(arc.ArcType);
        o.Long(arc.StartAngle);
        o.Long(arc.EndAngle);
    });
}

// The vertex count comes from the stream: it is checked against the rest of
// the record before the array is made.
StreamBytes CInterchangeStream::ReadPolygon(CArchive& ar, FvPolygon& polygon) {
    InterchangeRecordReader in(ar);
    in.Add(ReadGraphic(ar, polygon));
    in.Version();
    polygon.PolyType = in.Long();
    const std::int32_t count = in.Long();
    polygon.Frame = in.Bool();
    if (count < 0 || StreamBytes{count} * kVertexBytes > in.Left()) ThrowStreamFormatError();
    polygon.Vertices.assign(PolygonCapacity(count), Point{});
    for (std::int32_t i = 0; i < count; ++i) {
        polygon.Vertices[i].x = in.Long();
        polygon.Vertices[i].y = in.Long();
    }
    polygon.PolyCount = count;
    return in.Finish();
}

void CInterchangeStream::WritePolygon(CArchive& ar, const FvPolygon& polygon) {
    InterchangeRecordWriter out(&ar);
    PutPolygon(out, polygon);
}

// Only vertices that the array holds are written, whatever PolyCount says.
void CInterchangeStream::PutPolygon(InterchangeRecordWriter& out, const FvPolygon& polygon) {
    const std::int32_t count =
        std::clamp<std::int32_t>(polygon.PolyCount, 0, static_cast<std::int32_t>(polygon.Vertices.size()));
    out.Record([&](InterchangeRecordWriter& o) {
        PutGraphic(o, polygon);
        o.Long(kLineArtVersion);
        o.Long(polygon.PolyType);
        o.Long(count);
        o.Bool(polygon.Frame != 0);
        for (std::int32_t i = 0; i < count; ++i) {
            o.Long(polygon.Vertices[i].x);
            o.Long(polygon.Vertices[i].y);
        }
    });
}

}  // namespace fv
