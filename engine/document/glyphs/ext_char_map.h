#pragma once
// CExtCharMap: the glyphs of the external (user-defined) characters that a
// document's texts use, carried in the document so that another machine can
// draw them. Which characters count as external is decided by the system's
// ranges for them (CEudcRanges). Filled from the job's glyph source while
// pages are written, stored in the data stream, and the glyph source of the
// renderer when a stored document is drawn.
//
// Entries are kept in the order code, style, face name (byte-wise, in code
// page 932). Stored map:
//   size     8 + per entry 29 + face name length + glyph length
//   version  1
//   count
//   entries  code, style, face name length + 1, the face name and a zero
//            byte, kind, glyph length n, the two size values, n bytes
// A face name field that starts with FE FF holds UTF-16 (little-endian)
// after them. Every count and length read is checked against the rest of
// the stream before it is used.

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/document/glyphs/glyph_source.h"
#include "engine/model/serial/archive_types.h"
#include "platform/system/eudc_ranges.h"

namespace fv {

class CExtCharMap : public CEudcRanges, public CGlyphSource {
public:
    static constexpr std::uint32_t kVersion = 1;

    // Reads the system's ranges; the map is empty.
    CExtCharMap() = default;
    ~CExtCharMap() override = default;
    CExtCharMap(const CExtCharMap&) = delete;
    CExtCharMap& operator=(const CExtCharMap&) = delete;

    // Nothing without a source or when the key is present; otherwise asks
    // the source for the glyph (copied when the source says so, else kept
    // as the source's) and adds the entry, glyph or not.
    void AddGlyph(std::uint32_t code, std::uint32_t style, const std::string& face_name, CGlyphSource* source);

    // The entry of the exact key, else the font's entry (code 0) of the
    // same style and face; with neither, `info` is zero and no data.
    const std::uint8_t* GetGlyph(std::uint32_t code, std::uint32_t style, const std::string& face_name,
                                 GlyphInfo& info) override;
    void GetGlyphSize(std::uint32_t code, std::uint32_t style, const std::string& face_name, std::uint32_t& size1,
                      std::uint32_t& size2) override;
    bool MustCopy() const override { return false; }

    std::size_t GetCount() const { return entries_.size(); }
    std::uint32_t GetSize() const;
    // Loading replaces every entry; the glyph data read is the map's own.
    void Serialize(CArchive& ar);

private:
    // code, style, face name in code page 932
    using Key = std::tuple<std::uint32_t, std::uint32_t, std::string>;
    struct Entry {
        GlyphInfo info;
        std::vector<std::uint8_t> owned;         // the data, when the map owns it
        const std::uint8_t* borrowed = nullptr;  // else the source's
        const std::uint8_t* Data() const { return borrowed ? borrowed : (owned.empty() ? nullptr : owned.data()); }
    };

    static Key MakeKey(std::uint32_t code, std::uint32_t style, const std::string& face_name);
    const Entry* Find(std::uint32_t code, std::uint32_t style, const std::string& face_name) const;
    void Load(CArchive& ar);

    std::map<Key, Entry> entries_;
};

}  // namespace fv
