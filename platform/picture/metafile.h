#pragma once
// Windows metafiles read into their records: enhanced metafiles (EMF) and
// Windows metafiles (WMF, with or without the placeable header). Every
// record's size is checked against the file before it is taken; a file
// whose header or any record does not fit is refused with
// PictureError(kFormat) or, when it ends early, kRead. A placeable header
// with zero units per inch is refused.
//
// The records keep pointing into the caller's bytes, which must outlive
// the Metafile.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/picture/picture_file.h"

namespace platform::picture {

struct MetafileRect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct MetafileRecord {
    std::uint32_t type = 0;                // EMR_ type, or the WMF function number
    std::span<const std::uint8_t> params;  // the record after its type and size
};

struct Metafile {
    bool enhanced = false;
    std::vector<MetafileRecord> records;  // without the EMF header and the end record
    // EMF: the picture's frame in hundredths of a millimetre and the
    // reference device (pixels and millimetres).
    MetafileRect frame;
    std::int32_t device_cx = 0, device_cy = 0, millimetres_cx = 0, millimetres_cy = 0;
    // WMF: the placeable header's box in metafile units and units per inch.
    bool placeable = false;
    MetafileRect box;
    std::uint16_t units_per_inch = 0;
    std::uint16_t object_count = 0;  // WMF: slots of the object table
};

Metafile ReadEmf(std::span<const std::uint8_t> file);
Metafile ReadWmf(std::span<const std::uint8_t> file);

// The natural size: EMF its frame (hundredths of a millimetre), WMF the
// placeable box or 4800 × 6400 without one.
PictureSize MetafileSize(const Metafile& metafile);

// Little-endian values of a record's parameters, every read checked:
// reading past the end throws PictureError(kFormat).
class ParamReader {
public:
    explicit ParamReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint32_t U32(std::size_t at) const;
    std::int32_t I32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }
    std::uint16_t U16(std::size_t at) const;
    std::int16_t I16(std::size_t at) const { return static_cast<std::int16_t>(U16(at)); }
    float F32(std::size_t at) const;
    // Throws unless `count` items of `size` bytes fit from `at`.
    void Need(std::size_t at, std::uint64_t count, std::size_t size) const;
    std::size_t Size() const { return bytes_.size(); }
    std::span<const std::uint8_t> Bytes() const { return bytes_; }

private:
    std::span<const std::uint8_t> bytes_;
};

}  // namespace platform::picture
