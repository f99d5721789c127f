/*
 * Builds a new TrueType file in memory from one face of an existing font. FreeType opens the face;
 * the character map, metrics, OS/2 and post tables are copied byte for byte. The glyph outlines of
 * the kept glyphs are loaded in font units, optionally widened, and re-encoded by GlyphWriter into
 * fresh glyf and loca tables. The head and maxp tables are patched to match, and a new naming
 * table is added. FontFile then lays all the tables out behind a sorted table directory and writes
 * the whole-file checksum into head.
 */
#include "platform/gdi/derived_font_file.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::gdi {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Big-endian, high byte first; only the low 16 bits of `v` are written, so a negative value cast
// to uint16 comes out in two's complement.
void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v >> 8));
    b.push_back(static_cast<std::uint8_t>(v));
}
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v >> 16);
    Put16(b, v & 0xFFFF);
}
void Set16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v >> 8);
    b[at + 1] = static_cast<std::uint8_t>(v);
}
void Set32(Bytes& b, std::size_t at, std::uint32_t v) {
    Set16(b, at, v >> 16);
    Set16(b, at + 2, v & 0xFFFF);
}
std::uint32_t Get16(const Bytes& b, std::size_t at) { return std::uint32_t{b[at]} << 8 | b[at + 1]; }

// Packs four characters big-endian into a table tag, the same packing FreeType's tags use, so
// `Tag("head")` can be compared with `FT_ULong` tags.
constexpr FT_ULong Tag(const char (&name)[5]) {
    return FT_ULong(std::uint8_t(name[0])) << 24 | FT_ULong(std::uint8_t(name[1])) << 16 |
           FT_ULong(std::uint8_t(name[2])) << 8 | FT_ULong(std::uint8_t(name[3]));
}

// The tables taken over as they are: the character map, the horizontal and
// vertical metrics, the face's classes and the glyph names.
constexpr FT_ULong kKept[] = {Tag("cmap"), Tag("hhea"), Tag("hmtx"), Tag("OS/2"),
                              Tag("post"), Tag("vhea"), Tag("vmtx")};

struct FtLibrary {
    FT_Library library = nullptr;
    FtLibrary() { FT_Init_FreeType(&library); }
    ~FtLibrary() { FT_Done_FreeType(library); }
};
// Declared after FtLibrary in DerivedFontFile, so the face is destroyed before the library that
// owns it.
struct FtFace {
    FT_Face face = nullptr;
    ~FtFace() { FT_Done_Face(face); }
};

// The first call, with no buffer, only asks for the length; a table the face lacks fails there and
// yields nullopt, while a present but empty table yields an empty vector.
std::optional<Bytes> Table(FT_Face face, FT_ULong tag) {
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0) return std::nullopt;
    Bytes table(length);
    if (length > 0 && FT_Load_Sfnt_Table(face, tag, 0, table.data(), &length) != 0) return std::nullopt;
    return table;
}

// One glyph of the 'glyf' table: its contours' last points, each point's
// flags (on the curve, and how its coordinates are written: a byte and
// its sign, the same as the last point's, or two bytes) and coordinates as
// changes from the point before.
class GlyphWriter {
public:
    // Returns false, leaving `glyf` partly written, when the control box leaves the signed 16-bit
    // range or a point is a cubic control. Otherwise it appends the header (contour count, box,
    // contour ends), a zero instruction length, then the flags, x and y arrays, padded so the next
    // glyph starts on a 4-byte offset.
    bool Write(const FT_Outline& outline, Bytes& glyf) {
        const int points = outline.n_points;
        FT_BBox box;
        FT_Outline_Get_CBox(&outline, &box);
        const auto fits = [](FT_Pos v) { return v >= -32768 && v <= 32767; };
        if (!fits(box.xMin) || !fits(box.yMin) || !fits(box.xMax) || !fits(box.yMax)) return false;
        Put16(glyf, static_cast<std::uint16_t>(outline.n_contours));
        for (const FT_Pos v : {box.xMin, box.yMin, box.xMax, box.yMax}) Put16(glyf, static_cast<std::uint16_t>(v));
        for (int c = 0; c < outline.n_contours; ++c) Put16(glyf, static_cast<std::uint16_t>(outline.contours[c]));
        Put16(glyf, 0);  // no instructions
        flags_.clear();
        xs_.clear();
        ys_.clear();
        // Coordinates are stored as changes from the previous point, starting from (0,0). For
        // example, points (100,0) then (100,300) give x bytes {100} with flag 0x13 for the first
        // point; the second point gets x flag 0x10 and a two-byte y of 300.
        FT_Pos x = 0, y = 0;
        for (int i = 0; i < points; ++i) {
            const char tag = FT_CURVE_TAG(outline.tags[i]);
            if (tag == FT_CURVE_TAG_CUBIC) return false;
            std::uint8_t flag = tag == FT_CURVE_TAG_ON ? 0x01 : 0x00;
            flag |= Coordinate(outline.points[i].x - x, 0x02, 0x10, xs_);
            flag |= Coordinate(outline.points[i].y - y, 0x04, 0x20, ys_);
            x = outline.points[i].x;
            y = outline.points[i].y;
            flags_.push_back(flag);
        }
        glyf.insert(glyf.end(), flags_.begin(), flags_.end());
        glyf.insert(glyf.end(), xs_.begin(), xs_.end());
        glyf.insert(glyf.end(), ys_.begin(), ys_.end());
        while (glyf.size() % 4 != 0) glyf.push_back(0);
        return true;
    }

private:
    // The flag bits of a change `d` written into `out`: none for a change of
    // nothing, a byte and its sign up to 255, else two bytes.
    static std::uint8_t Coordinate(FT_Pos d, std::uint8_t short_bit, std::uint8_t same_bit, Bytes& out) {
        // The same bit doubles as the positive-sign bit for one-byte changes, as TrueType flags
        // define it.
        if (d == 0) return same_bit;
        if (d >= -255 && d <= 255) {
            out.push_back(static_cast<std::uint8_t>(d < 0 ? -d : d));
            return static_cast<std::uint8_t>(short_bit | (d > 0 ? same_bit : 0));
        }
        Put16(out, static_cast<std::uint16_t>(d));
        return 0;
    }

    Bytes flags_, xs_, ys_;
};

// The naming table of the new family: the family, its style, a unique
// name, its full name and its PostScript name, in UTF-16 for Windows.
Bytes NameTable(const std::string& family) {
    // The PostScript name is the family with its spaces removed, e.g. "My Sans" becomes "MySans".
    std::string postscript;
    for (const char c : family)
        if (c != ' ') postscript += c;
    const std::pair<int, std::string> names[] = {
        {1, family}, {2, "Regular"}, {3, postscript}, {4, family}, {6, postscript}};
    Bytes table, strings;
    Put16(table, 0);
    Put16(table, static_cast<std::uint32_t>(std::size(names)));
    // String storage starts after the 6-byte header and one 12-byte record per name: 6 + 12 × 5 =
    // 66.
    Put16(table, static_cast<std::uint32_t>(6 + 12 * std::size(names)));
    for (const auto& [id, text] : names) {
        const std::size_t offset = strings.size();
        // Each byte of the text becomes one 16-bit code unit with a zero high byte.
        for (const char c : text) Put16(strings, static_cast<std::uint8_t>(c));
        // Platform 3 (Windows), encoding 1 (Unicode BMP), language 0x409, then the name id, the
        // length in bytes and the offset into the string storage.
        for (const std::uint32_t v :
             {3u, 1u, 0x409u, static_cast<std::uint32_t>(id), static_cast<std::uint32_t>(strings.size() - offset),
              static_cast<std::uint32_t>(offset)})
            Put16(table, v);
    }
    table.insert(table.end(), strings.begin(), strings.end());
    return table;
}

// Sums big-endian 32-bit words with unsigned wraparound, padding a final partial word with zeros:
// the bytes 01 02 03 count as 0x01020300.
std::uint32_t CheckSum(const Bytes& data) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < data.size(); i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k) word = word << 8 | (i + k < data.size() ? data[i + k] : 0);
        sum += word;
    }
    return sum;
}

// The tables (by tag) as one TrueType file, in the order of their tags,
// with the whole file's checksum in the header table.
QByteArray FontFile(const std::map<FT_ULong, Bytes>& tables) {
    // Search fields of the directory, e.g. for 12 tables: power 8, log 3, searchRange 128,
    // rangeShift 192 − 128 = 64.
    const std::uint32_t count = static_cast<std::uint32_t>(tables.size());
    std::uint32_t power = 1, log = 0;
    while (power * 2 <= count) power *= 2, ++log;
    Bytes file;
    Put32(file, 0x00010000);
    Put16(file, count);
    Put16(file, power * 16);
    Put16(file, log);
    Put16(file, count * 16 - power * 16);
    // Table data begins after the 12-byte header and one 16-byte entry per table.
    std::size_t offset = file.size() + 16 * count, head_at = 0;
    // std::map iterates in ascending tag order, which gives the sorted directory that lookups
    // need; the second loop walks the same order, so the offsets match.
    for (const auto& [tag, data] : tables) {
        Put32(file, static_cast<std::uint32_t>(tag));
        Put32(file, CheckSum(data));
        Put32(file, static_cast<std::uint32_t>(offset));
        Put32(file, static_cast<std::uint32_t>(data.size()));
        // Each table's offset is rounded up to 4, e.g. a 54-byte head takes 56 bytes.
        offset += (data.size() + 3) / 4 * 4;
    }
    for (const auto& [tag, data] : tables) {
        if (tag == Tag("head")) head_at = file.size();
        file.insert(file.end(), data.begin(), data.end());
        while (file.size() % 4 != 0) file.push_back(0);
    }
    // Head's adjustment field was zeroed beforehand, so this makes the whole file sum to
    // 0xB1B0AFBA.
    Set32(file, head_at + 8, 0xB1B0AFBAu - CheckSum(file));
    return QByteArray(reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size()));
}

}  // namespace

QByteArray DerivedFontFile(const std::string& path, int index, const std::function<bool(std::size_t glyph)>& kept,
                           double widening, const std::string& family) {
    FtLibrary ft;
    FtFace face;
    if (ft.library == nullptr || FT_New_Face(ft.library, path.c_str(), index, &face.face) != 0) return {};
    std::optional<Bytes> head = Table(face.face, Tag("head")), maxp = Table(face.face, Tag("maxp"));
    // Head and maxp must be at least the 54 and 32 bytes whose fields are patched below.
    if (!FT_IS_SFNT(face.face) || !Table(face.face, Tag("glyf")) || !head || head->size() < 54 || !maxp ||
        maxp->size() < 32)
        return {};
    std::map<FT_ULong, Bytes> tables;
    for (const FT_ULong tag : kKept)
        if (std::optional<Bytes> table = Table(face.face, tag)) tables[tag] = std::move(*table);
    // Cmap, hhea and hmtx are required; the other copied tables are optional.
    if (!tables.contains(Tag("cmap")) || !tables.contains(Tag("hhea")) || !tables.contains(Tag("hmtx"))) return {};

    // The widening is a share of the em in font units, e.g. 0.02 × 2048 = 41 units.
    const FT_Pos strength = std::lround(widening * face.face->units_per_EM);
    Bytes glyf, loca;
    GlyphWriter writer;
    std::uint32_t most_points = 0, most_contours = 0;
    // The bounds start at 0, so they always include the origin and stay all zero when no glyph is
    // written.
    FT_Pos x_min = 0, y_min = 0, x_max = 0, y_max = 0;
    // The outline stays in design units with no hinting, bitmaps or face transform, so it agrees
    // with the copied advances; composite glyphs arrive already flattened.
    constexpr FT_Int32 kLoad = FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM;
    for (FT_Long g = 0; g < face.face->num_glyphs; ++g) {
        // Every glyph, kept or not, gets an entry; a glyph that writes nothing has the same offset
        // as the next one and so is empty.
        Put32(loca, static_cast<std::uint32_t>(glyf.size()));
        if (!kept(static_cast<std::size_t>(g))) continue;
        if (FT_Load_Glyph(face.face, static_cast<FT_UInt>(g), kLoad) != 0) continue;  // an empty glyph
        FT_Outline& outline = face.face->glyph->outline;
        // A face whose glyphs load as anything other than outlines yields no file at all.
        if (face.face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return {};
        if (outline.n_points == 0) continue;
        if (strength > 0) {
            // FreeType widens towards the right and the top; the glyph grows
            // about where it lies instead, as bold_outline.h makes it.
            if (FT_Outline_EmboldenXY(&outline, strength, strength) != 0) return {};
            // Integer halving: 41 units shift the outline by 20.
            FT_Outline_Translate(&outline, -strength / 2, -strength / 2);
        }
        if (!writer.Write(outline, glyf)) return {};
        most_points = std::max<std::uint32_t>(most_points, static_cast<std::uint32_t>(outline.n_points));
        most_contours = std::max<std::uint32_t>(most_contours, static_cast<std::uint32_t>(outline.n_contours));
        FT_BBox box;
        FT_Outline_Get_CBox(&outline, &box);
        x_min = std::min(x_min, box.xMin);
        y_min = std::min(y_min, box.yMin);
        x_max = std::max(x_max, box.xMax);
        y_max = std::max(y_max, box.yMax);
    }
    // The closing entry makes numGlyphs + 1 offsets, so the last glyph has a length.
    Put32(loca, static_cast<std::uint32_t>(glyf.size()));

    // Long offsets, the new bounds, no checksum yet (FontFile writes it).
    Set32(*head, 8, 0);
    Set16(*head, 36, static_cast<std::uint16_t>(x_min));
    Set16(*head, 38, static_cast<std::uint16_t>(y_min));
    Set16(*head, 40, static_cast<std::uint16_t>(x_max));
    Set16(*head, 42, static_cast<std::uint16_t>(y_max));
    // Sets indexToLocFormat to 1, matching the 32-bit loca entries written above.
    Set16(*head, 50, 1);
    // Composite glyphs were written as simple ones, without instructions.
    Set16(*maxp, 6, std::max(most_points, Get16(*maxp, 6)));
    Set16(*maxp, 8, std::max(most_contours, Get16(*maxp, 8)));
    // Zeroes the largest instruction size and the composite component count and depth.
    Set16(*maxp, 26, 0);
    Set16(*maxp, 28, 0);
    Set16(*maxp, 30, 0);
    tables[Tag("head")] = std::move(*head);
    tables[Tag("maxp")] = std::move(*maxp);
    tables[Tag("glyf")] = std::move(glyf);
    tables[Tag("loca")] = std::move(loca);
    // Replaces any naming table the face had.
    tables[Tag("name")] = NameTable(family);
    return FontFile(tables);
}

}  // namespace platform::gdi
