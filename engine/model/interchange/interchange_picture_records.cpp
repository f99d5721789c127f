// Interchange records of the picture kinds: the fixed picture (with its
// embedded bytes) and the picture field.

#include <algorithm>
#include <optional>

#include "engine/model/core/temp_file_list.h"
#include "engine/model/interchange/interchange_describe.h"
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

// What a writer sends of the picture's bytes, decided before the record.
struct PictureBytes {
    bool carries = false;
    bool from_work_file = false;
    std::string source;
    StreamBytes length = 0;
};

PictureBytes BytesToWrite(const FvImage& image) {
    PictureBytes bytes;
    bytes.carries = CarriesData(image);
    if (!bytes.carries) return bytes;
    bytes.from_work_file = FromWorkFile(image);
    bytes.source = bytes.from_work_file ? image.EmbedFile : image.FileName;
    bytes.length = FileLength(bytes.source);
    return bytes;
}

// The picture bytes after their length. Bytes that the picture does not
// keep (a writer of this engine never sends any) are passed over, so the
// fields after them are read where they are. Bytes it keeps go into a new
// file of the reader's temporary-file list and make it an embedded picture.
void ReadPictureBytes(InterchangeRecordReader& in, FvImage& image) {
    std::int32_t length = 0;
    in.Long(length);
    if (length < 0 || length > in.Left()) ThrowStreamFormatError();
    if (!CarriesData(image)) {
        image.DataSize = 0;
        image.EmbedFile.clear();
        in.Skip(length);
        return;
    }
    CTempFileList* temp_files = in.temp_files();
    std::string name;
    if (temp_files == nullptr || !temp_files->CreateTempFile(name))
        throw FileException(FileException::Cause::generic, 0, image.FileName, "no work file for an embedded picture");
    DiskFile out(name, DiskFile::Mode::create);
    for (StreamBytes left = length; left > 0;) {
        const StreamBytes piece = std::min<StreamBytes>(left, CInterchangeStream::kCopyPiece);
        const std::string bytes = in.RawBytes(piece);
        out.write(bytes.data(), bytes.size());
        left -= piece;
    }
    // The picture now draws and stores the bytes it kept, even when only
    // DocumentFlag had it carry them: its FileName need not exist here.
    image.Embed = 1;
    image.DataSize = static_cast<std::uint32_t>(length);
    image.EmbedFile = name;
    if (image.TempFileList == nullptr) image.TempFileList = temp_files;
}

// The length, then the bytes of the source file. Bytes taken from the
// picture file are also copied into a new work file (named in `copy_name`),
// so that later stores carry the same bytes even when the file goes away.
void WritePictureBytes(InterchangeRecordWriter& out, const FvImage& image, const PictureBytes& bytes,
                       std::string& copy_name) {
    out.Size(bytes.length);
    std::optional<DiskFile> copy;
    CTempFileList* list = image.TempFileList != nullptr ? image.TempFileList : out.temp_files();
    if (out.IsWriting() && bytes.carries && !bytes.from_work_file && list != nullptr && list->CreateTempFile(copy_name))
        copy.emplace(copy_name, DiskFile::Mode::create);
    out.FileBytes(bytes.source, bytes.length, copy ? &*copy : nullptr);
}

}  // namespace

// Reading learns from the fields whether bytes travel; writing decides it
// first and, once the record is written, notes what it wrote in the picture.
template <class Io>
void DescribeImage(Io& io, FvImage& image) {
    PictureBytes bytes;
    if constexpr (!Io::kReading) bytes = BytesToWrite(image);
    std::string copy_name;
    io.Record([&](Io& r) {
        DescribeObjectBase(r, image);
        const std::int32_t version = r.Version(kImageVersion);
        r.Bool(image.DocumentFlag);
        r.Long(image.Width);
        r.Long(image.Height);
        r.String(image.FileName);
        r.Bool(image.Frame);
        r.Short(image.LineStyle);
        r.Long(image.LineWidth);
        r.Color(image.LineColor);
        // Written as whether the bytes travel: a reader keeps the bytes of a
        // picture marked embedded.
        if constexpr (Io::kReading)
            r.Bool(image.Embed);
        else
            r.Bool(bytes.carries);
        r.Long(image.BitmapWidth);
        r.Long(image.BitmapHeight);
        r.Bool(image.KeepRatio);
        r.Long(image.BitmapType);
        if constexpr (Io::kReading)
            ReadPictureBytes(r, image);
        else
            WritePictureBytes(r, image, bytes, copy_name);
        if (version > 1) r.Long(image.Direction);
        if (version > 2) {
            r.Bool(image.ImageAdjust);
            r.Long(image.ImageDpi);
        }
    });
    if constexpr (!Io::kReading) {
        if (!io.IsWriting()) return;
        image.DataSize = static_cast<std::uint32_t>(bytes.length);
        if (!copy_name.empty()) {
            image.Embed = 1;
            image.EmbedFile = copy_name;
        }
    }
}

template <class Io>
void DescribeImageField(Io& io, FvImageField& field) {
    io.Record([&](Io& r) {
        DescribeImage(r, field);
        r.Version(kImageFieldVersion);
        r.Long(field.FieldNumber);
        r.String(field.URL);
        r.Int64(field.Expire);
    });
}

template void DescribeImage(InterchangeRecordReader&, FvImage&);
template void DescribeImage(InterchangeRecordWriter&, FvImage&);
template void DescribeImageField(InterchangeRecordReader&, FvImageField&);
template void DescribeImageField(InterchangeRecordWriter&, FvImageField&);

StreamBytes CInterchangeStream::ReadImage(CArchive& ar, FvImage& image) {
    return ReadStream(ar, temp_files_, [&](auto& in) { DescribeImage(in, image); });
}

void CInterchangeStream::WriteImage(CArchive& ar, FvImage& image) {
    WriteStream(ar, temp_files_, [&](auto& out) { DescribeImage(out, image); });
}

StreamBytes CInterchangeStream::ReadImageField(CArchive& ar, FvImageField& field) {
    return ReadStream(ar, temp_files_, [&](auto& in) { DescribeImageField(in, field); });
}

void CInterchangeStream::WriteImageField(CArchive& ar, FvImageField& field) {
    WriteStream(ar, temp_files_, [&](auto& out) { DescribeImageField(out, field); });
}

}  // namespace fv
