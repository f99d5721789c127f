#pragma once
// One entry for the bitmap formats: a file's bytes decoded by the reader
// of its type, and its natural size. Metafiles are not bitmaps; their
// records are read by metafile.h.

#include <cstdint>
#include <span>
#include <string>

#include "platform/picture/dib.h"
#include "platform/picture/picture_file.h"

namespace platform::picture {

// BMP, JPEG, PNG or TIFF by `type` (PictureFileType); throws PictureError,
// kFormat for any other type. `most` is the size the picture is drawn at:
// the rows are reduced to it as they are decoded (row_reducer.h), so the
// bitmap is never larger than what it shows; {} keeps the file's size.
// `most` is given before turning; the bitmap is made turned by `direction`
// (as TurnDib turns it). The result's FileWidth and FileHeight are the
// file's own.
Dib ReadBitmap(std::span<const std::uint8_t> file, int type, PictureSize most = {}, int direction = 1);
// The same from the file at `path`; JPEG and PNG are read as they are
// decoded, without a copy of the whole file. Throws PictureError (kOpen
// when the file cannot be opened).
Dib ReadBitmapFile(const std::string& path, int type, PictureSize most = {}, int direction = 1);
// The same, keeping a JPEG's own picture with the bitmap where a PDF may
// hold it in place of the pixels (Dib::Original): the file is read whole
// first (up to kMostOriginalBytes; a longer one is read as it is decoded,
// without it).
inline constexpr std::uint64_t kMostOriginalBytes = std::uint64_t{64} << 20;
Dib ReadBitmapFileKeepingJpeg(const std::string& path, int type, PictureSize most = {}, int direction = 1);
// The same formats' size from their headers.
PictureSize ReadBitmapSize(std::span<const std::uint8_t> file, int type);

}  // namespace platform::picture
