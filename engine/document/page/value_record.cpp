/*
 * Turns a page's change record into a value record and back. WriteValueRecord takes the value type
 * from the property code and writes the 12-byte frame of length, object id and code. DataOf
 * encodes the value after the frame as little-endian words or code page 932 text. ReadValueRecord
 * reads the same frame, then exactly `length` bytes, which ValueOf decodes by type into a
 * PropertyValue and a size. String lists skip DataOf and ValueOf and use their own serializer.
 * EmbeddedFileBytes supplies an embedded file's bytes, either from the value itself or by reading
 * the file it names.
 */
#include "engine/document/page/value_record.h"

#include <string>

#include "engine/document/buffers/file_image.h"
#include "engine/document/page/value_access.h"
#include "engine/model/properties/property_types.h"
#include "platform/text/cp932.h"
#include "platform/text/utf16.h"

namespace fv {
namespace {

namespace text = platform::text;

// The data of a record, and the length field written before it.
struct RecordData {
    std::string bytes;
    // Set from bytes.size() at the end of DataOf, so it always equals the number of data bytes
    // written.
    std::uint32_t length = 0;
};

// Each word becomes four bytes, least significant first, whatever the host's byte order:
// 0x01020304 gives 04 03 02 01, and -1 gives FF FF FF FF through the unsigned cast.
std::string LittleEndian(std::initializer_list<std::int32_t> words) {
    std::string bytes;
    for (std::int32_t word : words)
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(static_cast<std::uint32_t>(word) >> (8 * i)));
    return bytes;
}

RecordData DataOf(std::uint16_t type, const PropertyValue& value) {
    RecordData data;
    switch (type) {
    case kPropShort: {
        // A 32-bit value keeps only its low 16 bits: 70000 (0x11170) is written as 0x1170, low
        // byte 0x70 first.
        const auto v = static_cast<std::uint16_t>(IntegerOf(value));
        data.bytes = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
        break;
    }
    case kPropLong:
    case kPropDataSize: data.bytes = LittleEndian({IntegerOf(value)}); break;
    case kPropString: {
        // Characters code page 932 cannot hold are substituted. The zero byte pushed next counts
        // in the length, so "ab" gives 3 data bytes.
        data.bytes = text::to_cp932(ValueOr<std::string>(value, {}), text::Unencodable::Substitute);
        data.bytes.push_back('\0');
        break;
    }
    case kPropRect: {
        // A value of any other alternative gives the default Rect; words are written in left, top,
        // right, bottom order.
        const Rect r = ValueOr<Rect>(value, {});
        data.bytes = LittleEndian({r.left, r.top, r.right, r.bottom});
        break;
    }
    case kPropPair: {
        const Point p = ValueOr<Point>(value, {});
        data.bytes = LittleEndian({p.x, p.y});
        break;
    }
    // Delegated so a buffer read back from a document and a path naming a file are both accepted.
    case kPropFilePath: data.bytes = EmbeddedFileBytes(value); break;
    case kPropBuffer: data.bytes = std::string(ValueOr<CByteBuffer>(value, {}).View()); break;
    case kPropVertex: {
        const CPolygonVertex v = ValueOr<CPolygonVertex>(value, {});
        data.bytes = LittleEndian({v.leading, v.index, v.point.x, v.point.y});
        break;
    }
    // Types without a data form write no bytes, so their record has length 0.
    default: break;
    }
    data.length = static_cast<std::uint32_t>(data.bytes.size());
    return data;
}

// Assembles a little-endian word from the four bytes at `at`. The unsigned char cast keeps bytes
// above 0x7F from sign-extending; the caller must ensure at + 4 fits in the string.
std::int32_t ReadWord(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return static_cast<std::int32_t>(v);
}

// A text's bytes up to its first zero (a zero unit in UTF-16).
std::string TextOf(const std::string& bytes, bool utf16) {
    // With no zero byte, find gives npos and substr keeps the whole text.
    if (!utf16) return text::from_cp932(bytes.substr(0, bytes.find('\0')));
    std::string units;
    // Stops at the first unit whose two bytes are both zero; an odd trailing byte is never taken.
    for (std::size_t i = 0; i + 1 < bytes.size() && (bytes[i] != 0 || bytes[i + 1] != 0); i += 2)
        units.append(bytes, i, 2);
    // The round trip through code page 932 substitutes what it cannot hold, so text from a UTF-16
    // document matches what a code-page document could store.
    return text::from_cp932(text::to_cp932(text::utf16le_to_utf8(units), text::Unencodable::Substitute));
}

// The value held by `n` data bytes of a type; types without a data form
// keep no value.
PropertyValue ValueOf(std::uint16_t type, const std::string& bytes, bool utf16, std::uint32_t& size) {
    // A field shorter than its type's width yields an empty value instead of reading past the
    // data.
    const auto needs = [&](std::size_t n) { return bytes.size() >= n; };
    switch (type) {
    case kPropShort:
        // The fixed width is set before the check, so the caller sees 2 even when the bytes are
        // short.
        size = 2;
        if (!needs(2)) return {};
        // Low byte first, then cast to 16 bits so that bytes FF FF read as -1.
        return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[0]) | static_cast<unsigned char>(bytes[1])
                                                                                    << 8);
    case kPropLong:
    case kPropDataSize:
        size = 4;
        if (!needs(4)) return {};
        return ReadWord(bytes, 0);
    case kPropString: {
        std::string text = TextOf(bytes, utf16);
        // Counts the text's code page bytes plus the terminator, whatever the document's encoding:
        // "ab" gives 3.
        size = static_cast<std::uint32_t>(text::to_cp932(text, text::Unencodable::Substitute).size() + 1);
        return text;
    }
    case kPropRect:
        size = 16;
        if (!needs(16)) return {};
        return Rect{ReadWord(bytes, 0), ReadWord(bytes, 4), ReadWord(bytes, 8), ReadWord(bytes, 12)};
    case kPropPair:
        size = 8;
        if (!needs(8)) return {};
        return Point{ReadWord(bytes, 0), ReadWord(bytes, 4)};
    case kPropFilePath:
    // Both keep the raw bytes, so a file-path value read back holds the embedded contents, not a
    // path.
    case kPropBuffer: return CByteBuffer(bytes);
    default: return {};
    }
}

}  // namespace

std::string EmbeddedFileBytes(const PropertyValue& value) {
    // A buffer, as ReadValueRecord produces, is returned as is; a string is taken as the path of a
    // file to read.
    if (const auto* held = std::get_if<CByteBuffer>(&value)) return std::string(held->View());
    if (const auto* path = std::get_if<std::string>(&value)) {
        const CFileImage image(*path);
        // A file whose image has no data falls through to an empty result.
        if (image.GetData()) return std::string(reinterpret_cast<const char*>(image.GetData()), image.GetLength());
    }
    return {};
}

std::uint32_t WriteValueRecord(CArchive& ar, const CFieldValue& value) {
    // The change record is dereferenced without a check, so it must be set.
    const CChangeData& change = *value.Change;
    const std::uint16_t type = GetPropertyType(change.code);
    // The length field of a string list holds GetStringListSize rather than a count of encoded
    // bytes.
    if (type == kPropStringList) {
        CStringList list = ValueOr<CStringList>(change.value, {});
        const std::uint32_t size = GetStringListSize(list);
        ar.write_u32(size);
        ar.write_i32(value.ObjectId);
        ar.write_u32(change.code);
        SerializeStringList(list, ar);
        // 12 covers the length, object id and code words of the frame.
        return 12 + size;
    }
    const RecordData data = DataOf(type, change.value);
    ar.write_u32(data.length);
    ar.write_i32(value.ObjectId);
    ar.write_u32(change.code);
    ar.write_bytes(data.bytes.data(), data.bytes.size());
    return 12 + data.length;
}

std::unique_ptr<CChangeData> ReadValueRecord(CArchive& ar, bool utf16, std::int32_t& object_id,
                                             std::uint32_t& stored_size) {
    // Field order must match the writer: length, id, code.
    const std::uint32_t length = ar.read_u32();
    object_id = ar.read_i32();
    // The code takes four bytes in the stream, but only its low 16 bits are kept.
    const auto code = static_cast<std::uint16_t>(ar.read_u32());
    auto change = std::make_unique<CChangeData>();
    change->code = code;
    change->type = GetPropertyType(code);
    if (change->type == kPropStringList) {
        CStringList list;
        // The archive is loading, so this reads the list; the length field just read is not used
        // for it.
        SerializeStringList(list, ar);
        change->size = GetStringListSize(list);
        change->value = std::move(list);
        stored_size = 12 + change->size;
        return change;
    }
    // Exactly `length` bytes are consumed, even for types ValueOf leaves empty, so the next record
    // starts where expected.
    const std::string bytes = ar.read_bytes(length);
    // Defaults to the stored length; ValueOf overwrites it for fixed-width and string types.
    change->size = length;
    change->value = ValueOf(change->type, bytes, utf16, change->size);
    // Taken from `length`, not change->size, so it matches the bytes actually consumed.
    stored_size = 12 + length;
    return change;
}

}  // namespace fv
