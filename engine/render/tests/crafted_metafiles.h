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
inline std::string PaintedOver(int count) {
    EmfWriter emf(1000);
    emf.SolidBrush(0x0000FF);
    for (int i = 0; i < count; ++i) emf.Rectangle(0, 0, 1000, 1000);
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
