/*
 * Glyph data is kept keyed by character code, style and face name, with the name converted to
 * code-page-932 text whenever a key is made. AddGlyph fills each key once from a glyph source,
 * copying the bytes or keeping the source's pointer. Lookups fall back to code 0 for the same
 * style and face. Serialize writes a size, version and count before the entries, and Load replaces
 * the whole map from such a stream, owning every byte it reads.
 */
#include "engine/document/glyphs/ext_char_map.h"

#include "engine/model/serial/tagged_chunk.h"
#include "platform/text/cp932.h"
#include "platform/text/utf16.h"

namespace fv {
namespace {

namespace text = platform::text;

// An entry holds at least its fixed fields and the face name's zero byte.
constexpr std::uint32_t kMinEntryBytes = 29;

// A stored face name field (its zero byte included) as code-page-932 text.
std::string FaceNameFromField(const std::string& field) {
    // The name ends at the first zero byte. A field opening with FE FF is instead read as UTF-16LE
    // after those two bytes, with an odd last byte dropped, cut at its first NUL and converted
    // with substitutes.
    std::string bytes = field.substr(0, field.find('\0'));
    if (field.size() >= 2 && static_cast<unsigned char>(field[0]) == 0xFE &&
        static_cast<unsigned char>(field[1]) == 0xFF) {
        std::string units = field.substr(2);
        units.resize(units.size() & ~std::size_t{1});
        std::string utf8 = text::utf16le_to_utf8(units);
        utf8 = utf8.substr(0, utf8.find('\0'));
        return text::to_cp932(utf8, text::Unencodable::Substitute);
    }
    return bytes;
}

}  // namespace

CExtCharMap::Key CExtCharMap::MakeKey(std::uint32_t code, std::uint32_t style, const std::string& face_name) {
    return {code, style, text::to_cp932(face_name, text::Unencodable::Substitute)};
}

const CExtCharMap::Entry* CExtCharMap::Find(std::uint32_t code, std::uint32_t style,
                                            const std::string& face_name) const {
    auto it = entries_.find(MakeKey(code, style, face_name));
    // An entry stored with code 0 answers for every code of that style and face that has no entry
    // of its own.
    if (it == entries_.end()) it = entries_.find(MakeKey(0, style, face_name));
    return it == entries_.end() ? nullptr : &it->second;
}

void CExtCharMap::AddGlyph(std::uint32_t code, std::uint32_t style, const std::string& face_name,
                           CGlyphSource* source) {
    // A null source adds nothing, and an existing key keeps its first entry. Borrowed data is only
    // pointed at, so the source's bytes must outlive the map; without data the length is forced to
    // 0.
    if (!source) return;
    Key key = MakeKey(code, style, face_name);
    if (entries_.contains(key)) return;
    Entry entry;
    entry.info.Kind = 1;
    if (const std::uint8_t* data = source->GetGlyph(code, style, face_name, entry.info)) {
        if (source->MustCopy())
            entry.owned.assign(data, data + entry.info.Length);
        else
            entry.borrowed = data;
    } else {
        entry.info.Length = 0;
    }
    entries_.emplace(std::move(key), std::move(entry));
}

const std::uint8_t* CExtCharMap::GetGlyph(std::uint32_t code, std::uint32_t style, const std::string& face_name,
                                          GlyphInfo& info) {
    const Entry* entry = Find(code, style, face_name);
    info = entry ? entry->info : GlyphInfo{};
    return entry ? entry->Data() : nullptr;
}

void CExtCharMap::GetGlyphSize(std::uint32_t code, std::uint32_t style, const std::string& face_name,
                               std::uint32_t& size1, std::uint32_t& size2) {
    const Entry* entry = Find(code, style, face_name);
    size1 = entry ? entry->info.Size1 : 0;
    size2 = entry ? entry->info.Size2 : 0;
}

std::uint32_t CExtCharMap::GetSize() const {
    // The 8 counts the version and count longs that follow the size field. Example: one entry
    // named MS with 100 data bytes gives 8 + 29 + 2 + 100 = 139.
    std::uint32_t size = 8;
    for (const auto& [key, entry] : entries_)
        size += kMinEntryBytes + static_cast<std::uint32_t>(std::get<2>(key).size()) + entry.info.Length;
    return size;
}

void CExtCharMap::Serialize(CArchive& ar) {
    if (ar.is_loading()) {
        Load(ar);
        return;
    }
    ar.write_u32(GetSize());
    ar.write_u32(kVersion);
    ar.write_u32(static_cast<std::uint32_t>(entries_.size()));
    for (const auto& [key, entry] : entries_) {
        const auto& [code, style, face] = key;
        ar.write_u32(code);
        ar.write_u32(style);
        ar.write_u32(static_cast<std::uint32_t>(face.size()) + 1);
        ar.write_bytes(face.c_str(), face.size() + 1);
        ar.write_u32(entry.info.Kind);
        ar.write_u32(entry.info.Length);
        ar.write_u32(entry.info.Size1);
        ar.write_u32(entry.info.Size2);
        if (entry.info.Length > 0) {
            const std::uint8_t* data = entry.Data();
            // A length without data writes zeros, so the stream still holds as many bytes as
            // GetSize counted.
            if (data) {
                ar.write_bytes(data, entry.info.Length);
            } else {
                for (std::uint32_t i = 0; i < entry.info.Length; ++i) ar.write_u8(0);
            }
        }
    }
}

// Surplus bytes announced by the size field are left where they are: the
// map is the last thing read at its position.
void CExtCharMap::Load(CArchive& ar) {
    // Size and version are read but not checked. A duplicate key replaces the earlier entry,
    // unlike AddGlyph, which keeps the first.
    entries_.clear();
    ar.read_u32();  // size
    ar.read_u32();  // version
    const std::uint32_t count = ReadElementCount(ar, kMinEntryBytes);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t code = ar.read_u32();
        const std::uint32_t style = ar.read_u32();
        const std::uint32_t field_length = ar.read_u32();
        std::string face = FaceNameFromField(ar.read_bytes(field_length));
        Entry entry;
        entry.info.Kind = ar.read_u32();
        entry.info.Length = ar.read_u32();
        entry.info.Size1 = ar.read_u32();
        entry.info.Size2 = ar.read_u32();
        const std::string data = ar.read_bytes(entry.info.Length);
        entry.owned.assign(data.begin(), data.end());
        entries_.insert_or_assign(Key{code, style, std::move(face)}, std::move(entry));
    }
}

}  // namespace fv
