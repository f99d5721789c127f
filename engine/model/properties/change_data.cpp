/*
 * Writes and reads one property-change record in the archive: a code and a type tag, then a value
 * whose layout the type selects. The helpers convert a rectangle to and from four 32-bit fields,
 * and ValueOr pulls a value of the expected kind out of the variant. When the variant holds
 * another kind, ValueOr falls back to a default, so the written layout always follows the type
 * tag.
 */
#include "engine/model/properties/change_data.h"

#include "platform/text/cp932.h"

namespace fv {
namespace {

template <typename T>
T ValueOr(const PropertyValue& value, T fallback) {
    const T* v = std::get_if<T>(&value);
    return v != nullptr ? *v : fallback;
}

void WriteRect(CArchive& ar, const Rect& r) {
    ar.write_i32(r.left);
    ar.write_i32(r.top);
    ar.write_i32(r.right);
    ar.write_i32(r.bottom);
}

Rect ReadRect(CArchive& ar) {
    Rect r;
    r.left = ar.read_i32();
    r.top = ar.read_i32();
    r.right = ar.read_i32();
    r.bottom = ar.read_i32();
    return r;
}

}  // namespace

// When the archive loads a record of this class, it builds an empty one through CreateObject.
const CRuntimeClass CChangeData::classCChangeData{"CChangeData", 0 | platform::archive::versionable_schema, nullptr,
                                                  &CChangeData::CreateObject};

std::unique_ptr<CObject> CChangeData::CreateObject() { return std::make_unique<CChangeData>(); }

CChangeData::CChangeData(std::uint16_t code, std::int32_t value) : code(code), type(kPropLong), size(4), value(value) {}

void CChangeData::Serialize(CArchive& ar) {
    if (ar.is_storing()) {
        ar.write_u16(code);
        ar.write_u16(type);
        switch (type) {
        case kPropShort: ar.write_i16(ValueOr<std::int16_t>(value, 0)); break;
        case kPropLong: ar.write_i32(ValueOr<std::int32_t>(value, 0)); break;
        case kPropString: {
            // The size follows the text actually held, whatever the field says.
            const std::string* text = std::get_if<std::string>(&value);
            // The text is converted with the Substitute option; for example, "abc" writes size 4
            // followed by the bytes a, b, c and NUL.
            const std::string bytes =
                text ? platform::text::to_cp932(*text, platform::text::Unencodable::Substitute) : std::string();
            ar.write_u32(static_cast<std::uint32_t>(bytes.size() + 1));
            ar.write_bytes(bytes.c_str(), bytes.size() + 1);
            break;
        }
        case kPropRect: WriteRect(ar, ValueOr<Rect>(value, {})); break;
        case kPropVertex: {
            // The vertex is serialized from a copy, because ValueOr returns a copy.
            CPolygonVertex vertex = ValueOr<CPolygonVertex>(value, {});
            vertex.Serialize(ar);
            break;
        }
        case kPropStringList: {
            CStringList list = ValueOr<CStringList>(value, {});
            SerializeStringList(list, ar);
            break;
        }
        default: break;  // types 5, 6, 7, 8 and 10 write no value
        }
        return;
    }

    code = ar.read_u16();
    type = ar.read_u16();
    // Resetting value and size first means a type with no payload keeps no value from an earlier
    // load.
    value = std::monostate{};
    size = 0;
    switch (type) {
    case kPropShort:
        size = 2;
        value = ar.read_i16();
        break;
    case kPropLong:
        size = 4;
        value = ar.read_i32();
        break;
    case kPropString: {
        size = ar.read_u32();
        const std::string bytes = ar.read_bytes(size);
        // Only the bytes before the first NUL are converted; when there is no NUL, all size bytes
        // are converted.
        value = platform::text::from_cp932(bytes.substr(0, bytes.find('\0')));
        break;
    }
    case kPropRect:
        size = 16;
        value = ReadRect(ar);
        break;
    case kPropVertex: {
        size = 20;
        CPolygonVertex vertex;
        vertex.Serialize(ar);
        value = vertex;
        break;
    }
    case kPropStringList: {
        size = 1;
        CStringList list;
        SerializeStringList(list, ar);
        value = std::move(list);
        break;
    }
    default: break;
    }
}

}  // namespace fv
