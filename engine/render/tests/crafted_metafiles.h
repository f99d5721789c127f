#pragma once
// Small enhanced metafiles written record by record, for the tests of what
// pictures may cost: a picture painted over many times, and a comb whose
// one polygon a painter rasterizes at great cost in any box.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace rendertest {

class EmfWriter {
public:
    // A picture of `units` × `units` of its own, 100 mm a side.
    explicit EmfWriter(std::int32_t units) : units_(units) {}

    void Record(std::uint32_t type, std::initializer_list<std::uint32_t> words) {
        Record(type, std::vector<std::uint32_t>(words));
    }
    void Record(std::uint32_t type, const std::vector<std::uint32_t>& words) {
        Word(type);
        Word(static_cast<std::uint32_t>(8 + 4 * words.size()));
        for (std::uint32_t w : words) Word(w);
        ++records_;
    }
    // A solid brush of a 0x00BBGGRR colour selected.
    void SolidBrush(std::uint32_t colour) {
        Record(39, {1, 0, colour, 0});  // EMR_CREATEBRUSHINDIRECT
        Record(37, {1});                // EMR_SELECTOBJECT
    }
    // A brush of a 0x00BBGGRR colour's hatch (HS_*) selected.
    void HatchBrush(std::uint32_t hatch, std::uint32_t colour) {
        Record(39, {1, 2, colour, hatch});  // EMR_CREATEBRUSHINDIRECT, BS_HATCHED
        Record(37, {1});
    }
    // A font of the Japanese character set `height` units high (negative:
    // its em) of a face named in ASCII, selected.
    void Font(std::int32_t height, const std::string& face) {
        std::vector<std::uint32_t> words{2, U(height), 0, 0, 0, 400, 0, 0};
        words[6] = 128u << 24;  // no italic, underline or strike-out; SHIFTJIS_CHARSET
        for (std::size_t i = 0; i < 64; i += 2)
            words.push_back((i < face.size() ? std::uint8_t(face[i]) : 0u) |
                            (i + 1 < face.size() ? std::uint32_t(std::uint8_t(face[i + 1])) << 16 : 0u));
        Record(82, words);  // EMR_EXTCREATEFONTINDIRECTW
        Record(37, {2});
    }
    // An ASCII text at (x, y), each character `advance` units after the
    // last (EMR_EXTTEXTOUTW), in the selected font and the device's modes.
    void Text(std::int32_t x, std::int32_t y, const std::string& text, std::int32_t advance) {
        Text(x, y, std::u16string(text.begin(), text.end()), advance);
    }
    // A text of UTF-16 code units.
    void Text(std::int32_t x, std::int32_t y, const std::u16string& text, std::int32_t advance) {
        const std::uint32_t chars = static_cast<std::uint32_t>(text.size());
        const std::uint32_t string_words = (chars + 1) / 2;
        std::vector<std::uint32_t> words{
            0,  0, U(-1), U(-1), 1,     0x3F800000, 0x3F800000,           U(x), U(y), chars,
            76, 0, 0,     0,     U(-1), U(-1),      76 + 4 * string_words};
        for (std::uint32_t i = 0; i < chars; i += 2)
            words.push_back(std::uint32_t(text[i]) | (i + 1 < chars ? std::uint32_t(text[i + 1]) << 16 : 0u));
        for (std::uint32_t i = 0; i < chars; ++i) words.push_back(U(advance));
        Record(84, words);
    }
    void Line(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
        Record(27, {U(x0), U(y0)});  // EMR_MOVETOEX
        Record(54, {U(x1), U(y1)});  // EMR_LINETO
    }
    void Rectangle(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
        Record(43, {U(l), U(t), U(r), U(b)});  // EMR_RECTANGLE
    }
    void Polygon(const std::vector<std::pair<std::int32_t, std::int32_t>>& points) {
        Word(3);  // EMR_POLYGON
        Word(static_cast<std::uint32_t>(8 + 20 + 8 * points.size()));
        for (std::uint32_t w : {0u, 0u, U(units_), U(units_), static_cast<std::uint32_t>(points.size())}) Word(w);
        for (const auto& [x, y] : points) {
            Word(U(x));
            Word(U(y));
        }
        ++records_;
    }

    // The header and the end record around the records written.
    std::string Bytes() const {
        EmfWriter whole(units_);
        const std::uint32_t total = static_cast<std::uint32_t>(88 + body_.size() + 20);
        whole.Record(1, {0, 0, 1000, 1000, 0,         0,         10000, 10000, 0x464D4520, 0x10000, total, records_ + 2,
                         2, 0, 0,    0,    U(units_), U(units_), 100,   100});
        return whole.body_ + body_ + EndRecord();
    }
    void Write(const std::filesystem::path& path) const { std::ofstream(path, std::ios::binary) << Bytes(); }

private:
    static std::uint32_t U(std::int32_t v) { return static_cast<std::uint32_t>(v); }
    static std::string EndRecord() {
        EmfWriter end(0);
        end.Record(14, {0, 16, 20});  // EMR_EOF
        return end.body_;
    }
    void Word(std::uint32_t w) {
        for (int i = 0; i < 4; ++i) body_.push_back(static_cast<char>((w >> (8 * i)) & 0xFF));
    }

    std::int32_t units_;
    std::string body_;
    std::uint32_t records_ = 0;
};

// `count` red rectangles, each over the whole picture: dear by the pixels
// of its box, so drawn in a box of few pixels and refused in one of many.
// Hatched, a black diagonal cross over its upper left quarter too, in step
// with the device's brush origin.
inline std::string PaintedOver(int count, bool hatched = false) {
    EmfWriter emf(1000);
    emf.SolidBrush(0x0000FF);
    for (int i = 0; i < count; ++i) emf.Rectangle(0, 0, 1000, 1000);
    if (hatched) {
        emf.HatchBrush(5, 0x000000);
        emf.Rectangle(0, 0, 400, 400);
    }
    return emf.Bytes();
}

// Three lines of Japanese text in black, each over its cell in the
// device's background colour (the opaque mode a picture starts in), no
// background colour or mode of its own set, nothing hatched.
inline std::string OpaqueJapaneseText() {
    EmfWriter emf(1000);
    emf.Record(24, {0x000000});  // EMR_SETTEXTCOLOR: black
    emf.Font(-200, "MS Gothic");
    emf.Text(48, 25, u"御祝い花束", 175);
    emf.Text(48, 375, u"母の日の贈り物", 125);
    emf.Text(48, 725, u"生花店", 250);
    return emf.Bytes();
}

// A grid of lines a device pixel wide (the default pen): `lines` across
// the picture, as many down, evenly apart.
inline std::string Grid(int lines) {
    EmfWriter emf(1000);
    for (int i = 0; i < lines; ++i) {
        const std::int32_t at = 10 + i * 980 / (lines - 1);
        emf.Line(at, 0, at, 1000);
        emf.Line(0, at, 1000, at);
    }
    return emf.Bytes();
}

// What a picture may take of the page it is drawn on: a hatch over its
// upper half (unless left out), in step with the device's brush origin,
// its gaps in the background colour; and a line of text below in the
// device's text and background colours (the opaque mode a picture starts
// in), no colour or mode of its own set.
inline std::string TakingItsPagesColours(bool hatched = true) {
    EmfWriter emf(1000);
    if (hatched) {
        emf.HatchBrush(5, 0x000000);  // HS_DIAGCROSS, black
        emf.Rectangle(50, 50, 950, 450);
    }
    emf.Font(-250, "MS Gothic");
    emf.Text(60, 550, "Ohana", 170);
    return emf.Bytes();
}

// One blue polygon, a comb of `teeth` teeth across the picture: every row
// of its box crosses all of them, which a painter files one by one; dear in
// any box, and refused before anything of it is painted.
inline std::string Comb(int teeth) {
    std::vector<std::pair<std::int32_t, std::int32_t>> points;
    const std::int32_t side = 4 * teeth;
    for (std::int32_t x = 0; x < side; x += 4) {
        points.push_back({x, 0});
        points.push_back({x + 2, 0});
        points.push_back({x + 2, side});
        points.push_back({x + 4, side});
    }
    EmfWriter emf(side);
    emf.SolidBrush(0xFF0000);
    emf.Polygon(points);
    return emf.Bytes();
}

}  // namespace rendertest
