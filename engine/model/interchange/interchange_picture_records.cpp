// Interchange records of the picture kinds: the fixed picture (with its
// embedded bytes) and the picture field.

#include <algorithm>
#include <optional>

#include "engine/model/core/temp_file_list.h"
#include "engine/model/interchange/interchange_record.h"
#include "engine/model/interchange/interchange_stream.h"
#include "engine/model/objects/fv_image.h"
#include "engine/model/objects/fv_image_field.h"
#include "platform/archive/disk_file.h"

namespace fv {
namespace {

using platform::archive::DiskFile;
using platform::archive::FileException;

constexpr std::int32_t kImageVersion = 3;
constexpr std::int32_t kImageFieldVersion = 2;

// Whether the picture's bytes travel with it: an embedded picture always; a
// fixed picture also when the next store is to carry its file's bytes.
bool CarriesData(const FvImage& image) {
    return image.Embed != 0 || (image.DocumentFlag != 0 && image.GetObjectType() == kObjectTypeImage);
}

// The picture's work file holds its bytes while it is embedded and has one.
bool FromWorkFile(const FvImage& image) { return image.Embed != 0 && !image.EmbedFile.empty(); }

StreamBytes FileLength(const std::string& path) {
    return static_cast<StreamBytes>(DiskFile(path, DiskFile::Mode::read).length());
}

}  // namespace

StreamBytes CInterchangeStream::ReadImage(CArchive& ar, FvImage& image) {
    InterchangeRecordReader in(ar);
    in.Add(ReadObjectBase(ar, image));
    const std::int32_t version = in.Version();
    image.DocumentFlag = in.Bool();
    image.Width = in.Long();
    image.Height = in.Long();
    image.FileName = in.String();
    image.Frame = in.Bool();
    image.LineStyle = in.Short();
    image.LineWidth = in.Long();
    image.LineColor = in.Color();
    image.Embed = in.Bool();
    image.BitmapWidth = static_cast<std::uint32_t>(in.Long());
    image.BitmapHeight = static_cast<std::uint32_t>(in.Long());
    image.KeepRatio = in.Bool();
    image.BitmapType = in.Long();
    ReadImageData(in, image, in.Long());
    if (version > 1) image.Direction = in.Long();
    if (version > 2) {
        image.ImageAdjust = in.Bool();
        image.ImageDpi = in.Long();
    }
    return in.Finish();
}

// Bytes that the picture does not keep (a writer of this engine never
// sends any) are passed over, so the fields after them are read where they
// are. Bytes it keeps make it an embedded picture.
void CInterchangeStream::ReadImageData(InterchangeRecordReader& in, FvImage& image, StreamBytes length) {
    if (length < 0 || length > in.Left()) ThrowStreamFormatError();
    if (!CarriesData(image)) {
        image.DataSize = 0;
        image.EmbedFile.clear();
        in.Skip(length);
        return;
    }
    std::string name;
    if (temp_files_ == nullptr || !temp_files_->CreateTempFile(name))
        throw FileException(FileException::Cause::generic, 0, image.FileName, "no work file for an embedded picture");
    DiskFile out(name, DiskFile::Mode::create);
    for (StreamBytes left = length; left > 0;) {
        const StreamBytes piece = std::min<StreamBytes>(left, kCopyPiece);
        const std::string bytes = in.Bytes(piece);
        out.write(bytes.data(), bytes.size());
        left -= piece;
    }
    // The picture now draws and stores the bytes it kept, even when only
    // DocumentFlag had it carry them: its FileName need not exist here.
    image.Embed = 1;
    image.DataSize = static_cast<std::uint32_t>(length);
    image.EmbedFile = name;
    if (image.TempFileList == nullptr) image.TempFileList = temp_files_;
}

void CInterchangeStream::WriteImage(CArchive& ar, FvImage& image) {
    InterchangeRecordWriter out(&ar);
    PutImage(out, image);
}

void CInterchangeStream::PutImage(InterchangeRecordWriter& out, FvImage& image) {
    const bool carries = CarriesData(image);
    const bool from_work_file = FromWorkFile(image);
    const std::string source = !carries ? std::string() : from_work_file ? image.EmbedFile : image.FileName;
    const StreamBytes length = carries ? FileLength(source) : 0;
    std::string copy_name;
    out.Record([&](InterchangeRecordWriter& o) {
        PutObjectBase(o, image);
        o.Long(kImageVersion);
        o.Bool(image.DocumentFlag != 0);
        o.Long(image.Width);
        o.Long(image.Height);
        o.String(image.FileName);
        o.Bool(image.Frame != 0);
        o.Short(image.LineStyle);
        o.Long(image.LineWidth);
        o.Color(image.LineColor);
        o.Bool(carries);  // the reader keeps the bytes of a picture marked embedded
        o.Long(static_cast<std::int32_t>(image.BitmapWidth));
        o.Long(static_cast<std::int32_t>(image.BitmapHeight));
        o.Bool(image.KeepRatio != 0);
        o.Long(image.BitmapType);
        o.Size(length);
        // Bytes taken from the picture file are kept in a work file, so that
        // later stores carry the same bytes even when the file goes away.
        std::optional<DiskFile> copy;
        CTempFileList* list = image.TempFileList != nullptr ? image.TempFileList : temp_files_;
        if (o.IsWriting() && carries && !from_work_file && list != nullptr && list->CreateTempFile(copy_name))
            copy.emplace(copy_name, DiskFile::Mode::create);
        o.FileBytes(source, length, copy ? &*copy : nullptr);
        o.Long(image.Direction);
        o.Bool(image.ImageAdjust != 0);
        o.Long(image.ImageDpi);
    });
    if (!out.IsWriting()) return;
    image.DataSize = static_cast<std::uint32_t>(length);
    if (!copy_name.empty()) {
        image.Embed = 1;
        image.EmbedFile = copy_name;
    }
}

StreamBytes CInterchangeStream::ReadImageField(CArchive& ar, FvImageField& field) {
    InterchangeRecordReader in(ar);
    in.Add(ReadImage(ar, field));
    in.Version();
    field.FieldNumber = in.Long();
    field.URL = in.String();
    field.Expire = in.Int64();
    return in.Finish();
}

void CInterchangeStream::WriteImageField(CArchive& ar, FvImageField& field) {
    InterchangeRecordWriter out(&ar);
    PutImageField(out, field);
}

void CInterchangeStream::PutImageField(InterchangeRecordWriter& out, FvImageField& field) {
    out.Record([&](InterchangeRecordWriter& o) {
        PutImage(o, field);
        o.Long(kImageFieldVersion);
        o.Long(field.FieldNumber);
        o.String(field.URL);
        o.Int64(field.Expire);
    });
}

}  // namespace fv
