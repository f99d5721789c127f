// Object lists of the interchange streams: the interchange type numbers,
// the choice of a record by class, the drawing-object base record that
// starts every object record, and string lists.

#include <array>

#include "engine/model/form/fv_layer.h"
#include "engine/model/interchange/interchange_record.h"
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

// An entry is at least its type number and its record's size.
constexpr std::uint64_t kMinEntryBytes = 8;

}  // namespace

std::int32_t CInterchangeStream::InterchangeTypeOf(const FvObject& object) {
    const std::uint32_t tag = object.GetClassTag();
    for (const InterchangeKind& kind : kKinds)
        if (kind.tag == tag) return kind.type;
    return kInterchangeNone;
}

bool CInterchangeStream::HasInterchangeRecord(const FvObject& object) {
    return InterchangeTypeOf(object) != kInterchangeNone;
}

std::int32_t CInterchangeStream::CountInterchangeObjects(const std::vector<std::unique_ptr<FvObject>>& objects) {
    std::int32_t count = 0;
    for (const auto& object : objects) count += HasInterchangeRecord(*object) ? 1 : 0;
    return count;
}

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

StreamBytes CInterchangeStream::ReadLayerObjects(CArchive& ar, FvLayer& layer) {
    std::vector<std::unique_ptr<FvObject>> unused;
    return ReadObjects(ar, &layer, unused);
}

StreamBytes CInterchangeStream::ReadObjectList(CArchive& ar, std::vector<std::unique_ptr<FvObject>>& objects) {
    return ReadObjects(ar, nullptr, objects);
}

StreamBytes CInterchangeStream::ReadObjects(CArchive& ar, FvLayer* layer,
                                            std::vector<std::unique_ptr<FvObject>>& objects) {
    std::int32_t count = 0;
    StreamBytes consumed = ReadLong(ar, count);
    if (count < 0 || kMinEntryBytes * static_cast<std::uint64_t>(count) > ar.remaining()) ThrowStreamFormatError();
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t type = 0;
        consumed += ReadLong(ar, type);
        std::unique_ptr<FvObject> object = CreateObjectByType(type);
        if (!object) {
            consumed += SkipRecord(ar);
            continue;
        }
        bool success = false;
        consumed += ReadObjectRecord(ar, object.get(), success);
        if (!success) continue;
        // A list's cells belong to the list's layer too.
        object->Layer = layer;
        object->ForEachListCell([layer](FvObject& cell) { cell.Layer = layer; });
        if (layer)
            layer->AppendObject(std::move(object));
        else
            objects.push_back(std::move(object));
    }
    return consumed;
}

void CInterchangeStream::WriteObjectList(CArchive& ar, const std::vector<std::unique_ptr<FvObject>>& objects) {
    InterchangeRecordWriter out(&ar);
    PutObjectList(out, objects);
}

void CInterchangeStream::PutObjectList(InterchangeRecordWriter& out,
                                       const std::vector<std::unique_ptr<FvObject>>& objects) {
    out.Long(CountInterchangeObjects(objects));
    for (const auto& object : objects) PutObject(out, *object);
}

StreamBytes CInterchangeStream::ReadObjectRecord(CArchive& ar, FvObject* object, bool& success) {
    success = true;
    if (!object) return SkipRecord(ar);
    switch (object->GetClassTag()) {
    case kTagFvLine: return ReadLine(ar, static_cast<FvLine&>(*object));
    case kTagFvBox: return ReadBox(ar, static_cast<FvBox&>(*object));
    case kTagFvCircle: return ReadCircle(ar, static_cast<FvCircle&>(*object));
    case kTagFvArc: return ReadArc(ar, static_cast<FvArc&>(*object));
    case kTagFvPolygon: return ReadPolygon(ar, static_cast<FvPolygon&>(*object));
    case kTagFvText: return ReadText(ar, static_cast<FvText&>(*object));
    case kTagFvData:
    case kTagFvTextField: return ReadDataField(ar, static_cast<FvField&>(*object));
    case kTagFvList: return ReadList(ar, static_cast<FvList&>(*object), success);
    case kTagFvImage: return ReadImage(ar, static_cast<FvImage&>(*object));
    case kTagFvImageField: return ReadImageField(ar, static_cast<FvImageField&>(*object));
    case kTagFvBarcode: return ReadBarcode(ar, static_cast<FvBarcode&>(*object));
    case kTagFvPdf417: return ReadPdf417(ar, static_cast<FvPdf417&>(*object));
    case kTagFvMacroPdf: return ReadMacroPdf(ar, static_cast<FvMacroPdf&>(*object));
    case kTagFvQR: return ReadQR(ar, static_cast<FvQR&>(*object));
    default: success = false; return SkipRecord(ar);
    }
}

void CInterchangeStream::WriteObjectRecord(CArchive& ar, FvObject& object) {
    InterchangeRecordWriter out(&ar);
    PutObject(out, object);
}

void CInterchangeStream::PutObject(InterchangeRecordWriter& out, FvObject& object) {
    const std::int32_t type = InterchangeTypeOf(object);
    if (type == kInterchangeNone) return;
    out.Long(type);
    PutObjectRecord(out, object);
}

void CInterchangeStream::PutObjectRecord(InterchangeRecordWriter& out, FvObject& object) {
    switch (object.GetClassTag()) {
    case kTagFvLine: PutLine(out, static_cast<const FvLine&>(object)); break;
    case kTagFvBox: PutBox(out, static_cast<const FvBox&>(object)); break;
    case kTagFvCircle: PutCircle(out, static_cast<const FvCircle&>(object)); break;
    case kTagFvArc: PutArc(out, static_cast<const FvArc&>(object)); break;
    case kTagFvPolygon: PutPolygon(out, static_cast<const FvPolygon&>(object)); break;
    case kTagFvText: PutText(out, static_cast<const FvText&>(object)); break;
    case kTagFvData:
    case kTagFvTextField: PutDataField(out, static_cast<const FvField&>(object)); break;
    case kTagFvList: PutList(out, static_cast<const FvList&>(object)); break;
    case kTagFvImage: PutImage(out, static_cast<FvImage&>(object)); break;
    case kTagFvImageField: PutImageField(out, static_cast<FvImageField&>(object)); break;
    case kTagFvBarcode: PutBarcode(out, static_cast<const FvBarcode&>(object)); break;
    case kTagFvPdf417: PutPdf417(out, static_cast<const FvPdf417&>(object)); break;
    case kTagFvMacroPdf: PutMacroPdf(out, static_cast<const FvMacroPdf&>(object)); break;
    case kTagFvQR: PutQR(out, static_cast<const FvQR&>(object)); break;
    default: break;
    }
}

StreamBytes CInterchangeStream::ObjectRecordSize(FvObject& object) {
    if (!HasInterchangeRecord(object)) return 0;
    InterchangeRecordWriter counter;
    PutObjectRecord(counter, object);
    return counter.Count() - 4;
}

StreamBytes CInterchangeStream::ReadStringList(CArchive& ar, CStringList& list) {
    list.clear();
    std::int32_t count = 0;
    StreamBytes consumed = ReadLong(ar, count);
    // Every string is at least its count.
    if (count < 0 || 4 * static_cast<std::uint64_t>(count) > ar.remaining()) ThrowStreamFormatError();
    list.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        std::string text;
        consumed += ReadString(ar, text);
        list.push_back(std::move(text));
    }
    return consumed;
}

void CInterchangeStream::WriteStringList(CArchive& ar, const CStringList& list) {
    InterchangeRecordWriter out(&ar);
    PutStringList(out, list);
}

void CInterchangeStream::PutStringList(InterchangeRecordWriter& out, const CStringList& list) {
    out.Size(static_cast<StreamBytes>(list.size()));
    for (const std::string& text : list) out.String(text);
}

// Version 1 lacked the last three fields: such an object stays visible and
// keeps the default pen cap and join.
StreamBytes CInterchangeStream::ReadObjectBase(CArchive& ar, FvObject& object) {
    InterchangeRecordReader in(ar);
    const std::int32_t version = in.Version();
    object.Name = in.String();
    object.SeqNo = in.Long();
    object.StartX = in.Long();
    object.StartY = in.Long();
    object.SetTransparent(in.Bool());
    object.BackColor = in.Color();
    object.DrawSeq = in.Long();
    in.Reserved();
    if (version > 1) {
        object.SetVisible(in.Bool());
        object.EndCap = in.Long();
        object.Join = in.Long();
    }
    return in.Finish();
}

void CInterchangeStream::WriteObjectBase(CArchive& ar, const FvObject& object) {
    InterchangeRecordWriter out(&ar);
    PutObjectBase(out, object);
}

void CInterchangeStream::PutObjectBase(InterchangeRecordWriter& out, const FvObject& object) {
    out.Record([&](InterchangeRecordWriter& o) {
        o.Long(2);  // version
        o.String(object.Name);
        o.Long(object.SeqNo);
        o.Long(object.StartX);
        o.Long(object.StartY);
        o.Bool(object.IsTransparent());
        o.Color(object.BackColor);
        o.Long(object.DrawSeq);
        o.Reserved();
        o.Bool(object.IsVisible());
        o.Long(object.EndCap);
        o.Long(object.Join);
    });
}

}  // namespace fv
