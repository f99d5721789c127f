// The interchange form stream as a whole: header, form information, fonts,
// layers and the trailing value.

#include <memory>

#include "engine/base/app_exception.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/interchange/interchange_describe.h"
#include "engine/model/interchange/interchange_stream.h"
#include "platform/archive/disk_file.h"

namespace fv {
namespace {

// The identifier schema with which a form is mapped before it is written
// (no restart of identifiers per layer).
constexpr std::uint32_t kInterchangeMapSchema = 7;

// A record is at least its size field.
constexpr StreamBytes kMinRecordBytes = 4;
constexpr std::int32_t kFormInfoVersion = 0;

// The version is not checked: every field has been there from the start.
// The stream carries the time of writing as the update time; the model's
// own UpdateTime is left as it is.
template <class Io>
void DescribeFormInfo(Io& io, Described<Io, FvFormInfo>& info) {
    io.Record([&](Io& r) {
        r.Version(kFormInfoVersion);
        r.String(info.Name);
        r.Long(info.PaperWidth);
        r.Long(info.PaperLength);
        r.Long(info.MarginLeft);
        r.Long(info.MarginTop);
        r.Long(info.MarginRight);
        r.Long(info.MarginBottom);
        r.Long(info.Orientation);
        r.String(info.Author);
        r.String(info.Contents);
        r.Time(info.CreateTime);
        if constexpr (Io::kReading)
            r.Time(info.UpdateTime);
        else
            r.CurrentTime();
        r.Long(info.UpdateRevision);
        r.String(info.EditorVersion);
        r.String(info.KinsokuString);
        r.Long(info.PaperSize);
        r.Long(info.PaperUnit);
        r.Long(info.ObjectUnit);
    });
}

template <class Io>
void DescribeFontDesc(Io& io, Described<Io, FvFontDesc>& font) {
    io.Record([&](Io& r) {
        r.Long(font.FontNo);
        r.Bool(font.ExternFont);
        r.String(font.FontName);
        r.Byte(font.CharacterSet);
        r.Byte(font.PitchAndFamily);
        r.Long(font.FontType);
    });
}

template <class Io>
void DescribeLayer(Io& io, Described<Io, FvLayer>& layer) {
    io.Record([&](Io& r) {
        r.Long(layer.DrawSeq);
        r.String(layer.Name);
        r.Bool(layer.VisibleAtDesign);
        r.Bool(layer.VisibleAtPrint);
        r.Bool(layer.TransparentAtDesign);
        r.Bool(layer.TransparentAtPrint);
        r.Long(layer.GridSpacingX);
        r.Long(layer.GridSpacingY);
        r.Long(layer.PrintDpiX);
        r.Long(layer.PrintDpiY);
        r.Long(layer.LayerMode);
        r.Color(layer.BackColor);
        DescribeObjectList(r, layer.Objects, &layer);
        r.Color(layer.GridColor);
        r.Long(layer.GridType);
        r.Long(layer.GridAttach);
        r.Long(layer.GridUnit);
    });
}

// The `count` items of a list the root owns. Reading makes each item new,
// reads it and then hands it to `keep`, so that the root holds only whole
// items; writing writes the root's own.
template <class Io, class Item, class Describe, class Keep>
void DescribeOwnedItems(Io&, const std::vector<std::unique_ptr<Item>>& items, std::int32_t count, Describe describe,
                        Keep keep) {
    if constexpr (Io::kReading) {
        for (std::int32_t i = 0; i < count; ++i) {
            auto item = std::make_unique<Item>();
            describe(*item);
            keep(std::move(item));
        }
    } else {
        for (const auto& item : items) describe(*item);
    }
}

template <class Io>
void DescribeFontList(Io& io, Described<Io, FvFedObject>& root) {
    const std::int32_t count = io.Count(root.Fonts.size(), kMinRecordBytes);
    DescribeOwnedItems(
        io, root.Fonts, count, [&](auto& font) { DescribeFontDesc(io, font); },
        [&](auto font) { root.AppendFont(std::move(font)); });
}

template <class Io>
void DescribeLayerList(Io& io, Described<Io, FvFedObject>& root) {
    const std::int32_t count = io.Count(root.Layers.size(), kMinRecordBytes);
    io.Reserved();
    DescribeOwnedItems(
        io, root.Layers, count, [&](auto& layer) { DescribeLayer(io, layer); },
        [&](auto layer) { root.AppendLayer(std::move(layer)); });
}

// A reader refuses another header with the archive's exception (bad_index).
// A form without form information is written with that of a new form.
template <class Io>
void DescribeForm(Io& io, Described<Io, FvFedObject>& root) {
    std::string header(kInterchangeFormHeader);
    io.String(header);
    if (header != kInterchangeFormHeader) throw CArchiveException(CArchiveException::Cause::bad_index, "");
    if constexpr (Io::kReading) {
        DescribeFormInfo(io, *root.SetFormInfo(std::make_unique<FvFormInfo>()));
    } else {
        const FvFormInfo none;
        DescribeFormInfo(io, root.FormInfo ? *root.FormInfo : none);
    }
    DescribeFontList(io, root);
    DescribeLayerList(io, root);
    io.Long(root.TrailerValue);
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
    ReadStream(ar, temp_files_, [&](auto& in) { DescribeForm(in, root); });
}

void CInterchangeStream::WriteForm(CArchive& ar, FvFedObject& root) {
    root.BuildObjectMap(kInterchangeMapSchema, true);
    WriteStream(ar, temp_files_, [&](auto& out) { DescribeForm(out, root); });
}

StreamBytes CInterchangeStream::ReadFormInfo(CArchive& ar, FvFormInfo& info) {
    return ReadStream(ar, temp_files_, [&](auto& in) { DescribeFormInfo(in, info); });
}

void CInterchangeStream::WriteFormInfo(CArchive& ar, const FvFormInfo& info) {
    WriteStream(ar, temp_files_, [&](auto& out) { DescribeFormInfo(out, info); });
}

StreamBytes CInterchangeStream::ReadFontList(CArchive& ar, FvFedObject& root) {
    return ReadStream(ar, temp_files_, [&](auto& in) { DescribeFontList(in, root); });
}

void CInterchangeStream::WriteFontList(CArchive& ar, const FvFedObject& root) {
    WriteStream(ar, temp_files_, [&](auto& out) { DescribeFontList(out, root); });
}

StreamBytes CInterchangeStream::ReadFontDesc(CArchive& ar, FvFontDesc& font) {
    return ReadStream(ar, temp_files_, [&](auto& in) { DescribeFontDesc(in, font); });
}

void CInterchangeStream::WriteFontDesc(CArchive& ar, const FvFontDesc& font) {
    WriteStream(ar, temp_files_, [&](auto& out) { DescribeFontDesc(out, font); });
}

StreamBytes CInterchangeStream::ReadLayerList(CArchive& ar, FvFedObject& root) {
    return ReadStream(ar, temp_files_, [&](auto& in) { DescribeLayerList(in, root); });
}

void CInterchangeStream::WriteLayerList(CArchive& ar, FvFedObject& root) {
    WriteStream(ar, temp_files_, [&](auto& out) { DescribeLayerList(out, root); });
}

StreamBytes CInterchangeStream::ReadLayer(CArchive& ar, FvLayer& layer) {
    return ReadStream(ar, temp_files_, [&](auto& in) { DescribeLayer(in, layer); });
}

void CInterchangeStream::WriteLayer(CArchive& ar, FvLayer& layer) {
    WriteStream(ar, temp_files_, [&](auto& out) { DescribeLayer(out, layer); });
}

}  // namespace fv
