// Object lists of the interchange streams: the interchange type numbers,
// the choice of a record by class, the drawing-object base record that
// starts every object record, and string lists.

#include <array>

#include "engine/model/form/fv_layer.h"
#include "engine/model/interchange/interchange_describe.h"
#include "engine/model/interchange/interchange_stream.h"
#include "engine/model/objects/fv_arc.h"
#include "engine/model/objects/fv_box.h"
#include "engine/model/objects/fv_circle.h"
#include "engine/model/objects/fv_data.h"
#include "engine/model/objects/fv_image.h"
#include "engine/model/objects/fv_image_field.h"
#include "engine/model/objects/fv_line.h"
#include "engine/model/objects/fv_list.h"
#include "engine/model/objects/fv_polygon.h"
#include "engine/model/objects/fv_text.h"
#include "engine/model/objects/fv_text_field.h"
#include "engine/model/serial/class_tags.h"
#include "engine/model/symbols/fv_barcode.h"
#include "engine/model/symbols/fv_macro_pdf.h"
#include "engine/model/symbols/fv_pdf417.h"
#include "engine/model/symbols/fv_qr.h"

namespace fv {
namespace {

// Pairs a class tag with the interchange type number that is written before that class's record.
struct InterchangeKind {
    std::uint32_t tag;
    std::int32_t type;
};

// The kinds that have a record. OLE objects, groups, bare objects and
// line-art bases have none.
constexpr std::array<InterchangeKind, 15> kKinds{{
    {kTagFvText, kInterchangeText},
    {kTagFvLine, kInterchangeLine},
    {kTagFvBox, kInterchangeBox},
    {kTagFvCircle, kInterchangeCircle},
    {kTagFvArc, kInterchangeArc},
    {kTagFvPolygon, kInterchangePolygon},
    {kTagFvImage, kInterchangeImage},
    {kTagFvBarcode, kInterchangeBarcode},
    {kTagFvData, kInterchangeData},
    {kTagFvList, kInterchangeList},
    {kTagFvImageField, kInterchangeImageField},
    {kTagFvTextField, kInterchangeTextField},
    {kTagFvPdf417, kInterchangePdf417},
    {kTagFvQR, kInterchangeQR},
    {kTagFvMacroPdf, kInterchangeMacroPdf},
}};

// An entry is at least its type number and its record's size; a string
// at least its count.
constexpr StreamBytes kMinEntryBytes = 8;
// The least size of a string: its 4-byte count, as an empty string takes.
constexpr StreamBytes kMinStringBytes = 4;
// A reader compares the returned version with 1 to decide whether the visibility, cap and join
// fields follow.
constexpr std::int32_t kObjectBaseVersion = 2;

}  // namespace

// Searches kKinds in order and returns the first match. A tag missing from the table gives
// kInterchangeNone, so the kinds left out of kKinds are never written.
std::int32_t CInterchangeStream::InterchangeTypeOf(const FvObject& object) {
    const std::uint32_t tag = object.GetClassTag();
    for (const InterchangeKind& kind : kKinds)
        if (kind.tag == tag) return kind.type;
    return kInterchangeNone;
}

bool CInterchangeStream::HasInterchangeRecord(const FvObject& object) {
    return InterchangeTypeOf(object) != kInterchangeNone;
}

// This count is written ahead of the entries, so it must equal the number of entries the writer
// loop actually writes. Both skip exactly the objects without a record.
std::int32_t CInterchangeStream::CountInterchangeObjects(const std::vector<std::unique_ptr<FvObject>>& objects) {
    std::int32_t count = 0;
    for (const auto& object : objects) count += HasInterchangeRecord(*object) ? 1 : 0;
    return count;
}

// The reverse of kKinds, from type number to a new default object. An unknown number gives
// nullptr, which the reader handles by passing over the record.
std::unique_ptr<FvObject> CInterchangeStream::CreateObjectByType(std::int32_t type) {
    switch (type) {
    case kInterchangeText: return std::make_unique<FvText>();
    case kInterchangeLine: return std::make_unique<FvLine>();
    case kInterchangeBox: return std::make_unique<FvBox>();
    case kInterchangeCircle: return std::make_unique<FvCircle>();
    case kInterchangeArc: return std::make_unique<FvArc>();
    case kInterchangePolygon: return std::make_unique<FvPolygon>();
    case kInterchangeImage: return std::make_unique<FvImage>();
    case kInterchangeBarcode: return std::make_unique<FvBarcode>();
    case kInterchangeData: return std::make_unique<FvData>();
    case kInterchangeList: return std::make_unique<FvList>();
    case kInterchangeImageField: return std::make_unique<FvImageField>();
    case kInterchangeTextField: return std::make_unique<FvTextField>();
    case kInterchangePdf417: return std::make_unique<FvPdf417>();
    case kInterchangeQR: return std::make_unique<FvQR>();
    case kInterchangeMacroPdf: return std::make_unique<FvMacroPdf>();
    default: return nullptr;
    }
}

// Reading makes each object by its type number: an unknown number has its
// record passed over, an object that its record refuses is dropped, and
// reading goes on with the next entry. Writing leaves out the kinds
// without a record (they are not counted either).
template <class Io>
void DescribeObjectList(Io& io, Described<Io, InterchangeObjects>& objects, Described<Io, FvLayer>* layer) {
    // A writer passes the counted number, and kMinEntryBytes is the least size of one entry. The
    // reader's loop runs for the count that Count returns.
    const std::int32_t count = io.Count(CInterchangeStream::CountInterchangeObjects(objects), kMinEntryBytes);
    if constexpr (Io::kReading) {
        for (std::int32_t i = 0; i < count; ++i) {
            std::int32_t type = kInterchangeNone;
            io.Long(type);
            std::unique_ptr<FvObject> object = CInterchangeStream::CreateObjectByType(type);
            if (!object) {
                // An empty Record body passes over the unknown record, so the next entry's type
                // number is read where it is.
                io.Record([](Io&) {});
                continue;
            }
            // When the record refuses the object, the unique_ptr is dropped at the end of this
            // pass, so the object is freed and never added to the list.
            if (!DescribeObjectRecord(io, *object)) continue;
            // A list's cells belong to the list's layer too.
            object->Layer = layer;
            object->ForEachListCell([layer](FvObject& cell) { cell.Layer = layer; });
            // With a layer, the object goes in through AppendObject instead of directly into the
            // vector. ReadLayerObjects passes the layer's own Objects as the vector.
            if (layer)
                layer->AppendObject(std::move(object));
            else
                objects.push_back(std::move(object));
        }
    } else {
        for (const auto& object : objects) {
            const std::int32_t type = CInterchangeStream::InterchangeTypeOf(*object);
            if (type == kInterchangeNone) continue;
            io.Long(type);
            // The return value is ignored, because objects without a record were already skipped
            // above.
            DescribeObjectRecord(io, *object);
        }
    }
}

template <class Io>
bool DescribeObjectRecord(Io& io, FvObject& object) {
    // Chooses the record by the object's class tag. Data and text fields share one field record
    // through FvField. Only the list kind can report failure, through DescribeList's own result.
    switch (object.GetClassTag()) {
    case kTagFvLine: DescribeLine(io, static_cast<FvLine&>(object)); return true;
    case kTagFvBox: DescribeBox(io, static_cast<FvBox&>(object)); return true;
    case kTagFvCircle: DescribeCircle(io, static_cast<FvCircle&>(object)); return true;
    case kTagFvArc: DescribeArc(io, static_cast<FvArc&>(object)); return true;
    case kTagFvPolygon: DescribePolygon(io, static_cast<FvPolygon&>(object)); return true;
    case kTagFvText: DescribeText(io, static_cast<FvText&>(object)); return true;
    case kTagFvData:
    case kTagFvTextField: DescribeDataField(io, static_cast<FvField&>(object)); return true;
    case kTagFvList: return DescribeList(io, static_cast<FvList&>(object));
    case kTagFvImage: DescribeImage(io, static_cast<FvImage&>(object)); return true;
    case kTagFvImageField: DescribeImageField(io, static_cast<FvImageField&>(object)); return true;
    case kTagFvBarcode: DescribeBarcode(io, static_cast<FvBarcode&>(object)); return true;
    case kTagFvPdf417: DescribePdf417(io, static_cast<FvPdf417&>(object)); return true;
    case kTagFvMacroPdf: DescribeMacroPdf(io, static_cast<FvMacroPdf&>(object)); return true;
    case kTagFvQR: DescribeQR(io, static_cast<FvQR&>(object)); return true;
    default:
        // A kind without a record: a reader passes over the record it was
        // given, a writer writes none.
        if constexpr (Io::kReading) io.Record([](Io&) {});
        return false;
    }
}

template <class Io>
void DescribeStringList(Io& io, Described<Io, CStringList>& list) {
    // On reading, the list is first resized to count empty strings, and each string is then read
    // in place by index.
    const std::int32_t count = io.Count(list.size(), kMinStringBytes);
    if constexpr (Io::kReading) list.assign(static_cast<std::size_t>(count), std::string());
    for (std::int32_t i = 0; i < count; ++i) io.String(list[i]);
}

// Version 1 lacked the last three fields: such an object stays visible and
// keeps the default pen cap and join. The two flags are bits of one word of
// the object, set through its accessors once the record is read.
template <class Io>
void DescribeObjectBase(Io& io, Described<Io, FvObject>& object) {
    // Copies the two flags into locals before Version is read. A writer sends the current values,
    // and a version-1 reader leaves visible at the object's current value.
    io.Record([&](Io& r) {
        bool transparent = object.IsTransparent();
        bool visible = object.IsVisible();
        const std::int32_t version = r.Version(kObjectBaseVersion);
        r.String(object.Name);
        r.Long(object.SeqNo);
        r.Long(object.StartX);
        r.Long(object.StartY);
        r.Bool(transparent);
        r.Color(object.BackColor);
        r.Long(object.DrawSeq);
        // Four bytes with no meaning: written as zero and thrown away on reading.
        r.Reserved();
        if (version > 1) {
            r.Bool(visible);
            r.Long(object.EndCap);
            r.Long(object.Join);
        }
        if constexpr (Io::kReading) {
            object.SetTransparent(transparent);
            object.SetVisible(visible);
        }
    });
}

// Explicit instantiations for the record reader and writer, so other files can call these
// templates.
template void DescribeObjectList(InterchangeRecordReader&, InterchangeObjects&, FvLayer*);
template void DescribeObjectList(InterchangeRecordWriter&, const InterchangeObjects&, const FvLayer*);
template bool DescribeObjectRecord(InterchangeRecordReader&, FvObject&);
template bool DescribeObjectRecord(InterchangeRecordWriter&, FvObject&);
FV_DESCRIBE_BOTH_WAYS(void, DescribeStringList, CStringList);
FV_DESCRIBE_BOTH_WAYS(void, DescribeObjectBase, FvObject);

StreamBytes CInterchangeStream::ReadLayerObjects(CArchive& ar, FvLayer& layer) {
    return ReadStream(ar, temp_files_, [&](auto& in) { DescribeObjectList(in, layer.Objects, &layer); });
}

StreamBytes CInterchangeStream::ReadObjectList(CArchive& ar, std::vector<std::unique_ptr<FvObject>>& objects) {
    return ReadStream(ar, temp_files_, [&](auto& in) { DescribeObjectList(in, objects, nullptr); });
}

void CInterchangeStream::WriteObjectList(CArchive& ar, const std::vector<std::unique_ptr<FvObject>>& objects) {
    WriteStream(ar, temp_files_, [&](auto& out) { DescribeObjectList(out, objects, nullptr); });
}

// success starts at true, so a null object, whose record is only passed over, reports success.
StreamBytes CInterchangeStream::ReadObjectRecord(CArchive& ar, FvObject* object, bool& success) {
    success = true;
    return ReadStream(ar, temp_files_, [&](auto& in) {
        if (object)
            success = DescribeObjectRecord(in, *object);
        else
            in.Record([](auto&) {});
    });
}

// For a kind without a record, nothing is written inside the stream, not even a type number.
void CInterchangeStream::WriteObjectRecord(CArchive& ar, FvObject& object) {
    WriteStream(ar, temp_files_, [&](auto& out) {
        const std::int32_t type = InterchangeTypeOf(object);
        if (type == kInterchangeNone) return;
        out.Long(type);
        DescribeObjectRecord(out, object);
    });
}

// Runs the writer with no archive, only counting bytes. The result is the counted total less 4,
// the width of one Long. A kind without a record gives 0 without any counting.
StreamBytes CInterchangeStream::ObjectRecordSize(FvObject& object) {
    if (!HasInterchangeRecord(object)) return 0;
    InterchangeRecordWriter counter(nullptr, temp_files_);
    DescribeObjectRecord(counter, object);
    return counter.CountedBytes() - 4;
}

StreamBytes CInterchangeStream::ReadStringList(CArchive& ar, CStringList& list) {
    return ReadStream(ar, temp_files_, [&](auto& in) { DescribeStringList(in, list); });
}

void CInterchangeStream::WriteStringList(CArchive& ar, const CStringList& list) {
    WriteStream(ar, temp_files_, [&](auto& out) { DescribeStringList(out, list); });
}

StreamBytes CInterchangeStream::ReadObjectBase(CArchive& ar, FvObject& object) {
    return ReadStream(ar, temp_files_, [&](auto& in) { DescribeObjectBase(in, object); });
}

void CInterchangeStream::WriteObjectBase(CArchive& ar, const FvObject& object) {
    WriteStream(ar, temp_files_, [&](auto& out) { DescribeObjectBase(out, object); });
}

}  // namespace fv
