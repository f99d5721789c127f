// The interchange form stream as a whole: header, form information, fonts,
// layers and the trailing value.

#include <memory>

#include "engine/model/core/app_exception.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/interchange/interchange_record.h"
#include "engine/model/interchange/interchange_stream.h"
#include "platform/archive/disk_file.h"

namespace fv {
namespace {

// The identifier schema with which a form is mapped before it is written
// (no restart of identifiers per layer).
constexpr std::uint32_t kInterchangeMapSchema = 7;

// A record is at least its size field, so a count of records cannot exceed
// a quarter of the rest of the stream.
std::int32_t ReadRecordCount(CArchive& ar, StreamBytes& consumed) {
    std::int32_t count = 0;
    consumed += CInterchangeStream::ReadLong(ar, count);
    if (count < 0 || 4 * static_cast<std::uint64_t>(count) > ar.remaining()) ThrowStreamFormatError();
    return count;
}

}  // namespace

void CInterchangeStream::ReadFormFile(FvFedObject& root, const std::filesystem::path& path) {
    using platform::archive::DiskFile;
    std::unique_ptr<DiskFile> file;
    try {
        file = std::make_unique<DiskFile>(path, DiskFile::Mode::read);
    } catch (const platform::archive::FileException&) {
        ThrowStreamFormatError();
    }
    CArchive ar(*file, CArchive::Mode::load, 4096);
    ReadForm(ar, root);
    ar.close();
}

void CInterchangeStream::ReadForm(CArchive& ar, FvFedObject& root) {
    std::string header;
    ReadString(ar, header);
    if (header != kInterchangeFormHeader) throw CArchiveException(CArchiveException::Cause::bad_index, "");
    FvFormInfo& info = *root.SetFormInfo(std::make_unique<FvFormInfo>());
    ReadFormInfo(ar, info);
    ReadFontList(ar, root);
    ReadLayerList(ar, root);
    ReadLong(ar, root.TrailerValue);
}

void CInterchangeStream::WriteForm(CArchive& ar, FvFedObject& root) {
    root.BuildObjectMap(kInterchangeMapSchema, true);
    InterchangeRecordWriter out(&ar);
    out.String(kInterchangeFormHeader);
    if (root.FormInfo) {
        PutFormInfo(out, *root.FormInfo);
    } else {
        PutFormInfo(out, FvFormInfo());
    }
    out.Size(static_cast<StreamBytes>(root.Fonts.size()));
    for (const auto& font : root.Fonts) PutFontDesc(out, *font);
    out.Size(static_cast<StreamBytes>(root.Layers.size()));
    out.Reserved();
    for (const auto& layer : root.Layers) PutLayer(out, *layer);
    out.Long(root.TrailerValue);
}

// The version is not checked: every field has been there from the start.
StreamBytes CInterchangeStream::ReadFormInfo(CArchive& ar, FvFormInfo& info) {
    InterchangeRecordReader in(ar);
    in.Version();
    info.Name = in.String();
    info.PaperWidth = in.Long();
    info.PaperLength = in.Long();
    info.MarginLeft = in.Long();
    info.MarginTop = in.Long();
    info.MarginRight = in.Long();
    info.MarginBottom = in.Long();
    info.Orientation = in.Long();
    info.Author = in.String();
    info.Contents = in.String();
    info.CreateTime = in.Time();
    info.UpdateTime = in.Time();
    info.UpdateRevision = in.Long();
    info.EditorVersion = in.String();
    info.KinsokuString = in.String();
    info.PaperSize = in.Long();
    info.PaperUnit = in.Long();
    info.ObjectUnit = in.Long();
    return in.Finish();
}

void CInterchangeStream::WriteFormInfo(CArchive& ar, const FvFormInfo& info) {
    InterchangeRecordWriter out(&ar);
    PutFormInfo(out, info);
}

// The stream carries the time of writing as the update time; the model's
// own UpdateTime is left as it is.
void CInterchangeStream::PutFormInfo(InterchangeRecordWriter& out, const FvFormInfo& info) {
    out.Record([&](InterchangeRecordWriter& o) {
        o.Long(0);  // version
        o.String(info.Name);
        o.Long(info.PaperWidth);
        o.Long(info.PaperLength);
        o.Long(info.MarginLeft);
        o.Long(info.MarginTop);
        o.Long(info.MarginRight);
        o.Long(info.MarginBottom);
        o.Long(info.Orientation);
        o.String(info.Author);
        o.String(info.Contents);
        o.Time(info.CreateTime);
        o.CurrentTime();
        o.Long(info.UpdateRevision);
        o.String(info.EditorVersion);
        o.String(info.KinsokuString);
        o.Long(info.PaperSize);
        o.Long(info.PaperUnit);
        o.Long(info.ObjectUnit);
    });
}

StreamBytes CInterchangeStream::ReadFontList(CArchive& ar, FvFedObject& root) {
    StreamBytes consumed = 0;
    const std::int32_t count = ReadRecordCount(ar, consumed);
    for (std::int32_t i = 0; i < count; ++i) {
        auto font = std::make_unique<FvFontDesc>();
        consumed += ReadFontDesc(ar, *font);
        root.AppendFont(std::move(font));
    }
    return consumed;
}

void CInterchangeStream::WriteFontList(CArchive& ar, const FvFedObject& root) {
    InterchangeRecordWriter out(&ar);
    out.Size(static_cast<StreamBytes>(root.Fonts.size()));
    for (const auto& font : root.Fonts) PutFontDesc(out, *font);
}

StreamBytes CInterchangeStream::ReadFontDesc(CArchive& ar, FvFontDesc& font) {
    InterchangeRecordReader in(ar);
    font.FontNo = in.Long();
    font.ExternFont = in.Bool() ? 1 : 0;
    font.FontName = in.String();
    font.CharacterSet = in.Byte();
    font.PitchAndFamily = in.Byte();
    font.FontType = in.Long();
    return in.Finish();
}

void CInterchangeStream::WriteFontDesc(CArchive& ar, const FvFontDesc& font) {
    InterchangeRecordWriter out(&ar);
    PutFontDesc(out, font);
}

void CInterchangeStream::PutFontDesc(InterchangeRecordWriter& out, const FvFontDesc& font) {
    out.Record([&](InterchangeRecordWriter& o) {
        o.Long(font.FontNo);
        o.Bool(font.ExternFont != 0);
        o.String(font.FontName);
        o.Byte(font.CharacterSet);
        o.Byte(font.PitchAndFamily);
        o.Long(font.FontType);
    });
}

StreamBytes CInterchangeStream::ReadLayerList(CArchive& ar, FvFedObject& root) {
    StreamBytes consumed = 0;
    const std::int32_t count = ReadRecordCount(ar, consumed);
    consumed += ReadReserved(ar);
    for (std::int32_t i = 0; i < count; ++i) {
        auto layer = std::make_unique<FvLayer>();
        layer->Owner = &root;
        consumed += ReadLayer(ar, *layer);
        root.AppendLayer(std::move(layer));
    }
    return consumed;
}

void CInterchangeStream::WriteLayerList(CArchive& ar, FvFedObject& root) {
    InterchangeRecordWriter out(&ar);
    out.Size(static_cast<StreamBytes>(root.Layers.size()));
    out.Reserved();
    for (const auto& layer : root.Layers) PutLayer(out, *layer);
}

StreamBytes CInterchangeStream::ReadLayer(CArchive& ar, FvLayer& layer) {
    InterchangeRecordReader in(ar);
    layer.DrawSeq = in.Long();
    layer.Name = in.String();
    layer.VisibleAtDesign = in.Bool();
    layer.VisibleAtPrint = in.Bool();
    layer.TransparentAtDesign = in.Bool();
    layer.TransparentAtPrint = in.Bool();
    layer.GridSpacingX = in.Long();
    layer.GridSpacingY = in.Long();
    layer.PrintDpiX = in.Long();
    layer.PrintDpiY = in.Long();
    layer.LayerMode = in.Long();
    layer.BackColor = in.Color();
    in.Add(ReadLayerObjects(ar, layer));
    layer.GridColor = in.Color();
    layer.GridType = in.Long();
    layer.GridAttach = in.Long();
    layer.GridUnit = in.Long();
    return in.Finish();
}

void CInterchangeStream::WriteLayer(CArchive& ar, FvLayer& layer) {
    InterchangeRecordWriter out(&ar);
    PutLayer(out, layer);
}

void CInterchangeStream::PutLayer(InterchangeRecordWriter& out, FvLayer& layer) {
    out.Record([&](InterchangeRecordWriter& o) {
        o.Long(layer.DrawSeq);
        o.String(layer.Name);
        o.Bool(layer.VisibleAtDesign != 0);
        o.Bool(layer.VisibleAtPrint != 0);
        o.Bool(layer.TransparentAtDesign != 0);
        o.Bool(layer.TransparentAtPrint != 0);
        o.Long(layer.GridSpacingX);
        o.Long(layer.GridSpacingY);
        o.Long(layer.PrintDpiX);
        o.Long(layer.PrintDpiY);
        o.Long(layer.LayerMode);
        o.Color(layer.BackColor);
        PutObjectList(o, layer.Objects);
        o.Color(layer.GridColor);
        o.Long(layer.GridType);
        o.Long(layer.GridAttach);
        o.Long(layer.GridUnit);
    });
}

}  // namespace fv
