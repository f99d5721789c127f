#pragma once
// OverprintedLines: the lines of a text that all stand at one place (a
// line pitch of 0), each printed over the ones before. A character drawn
// again at the same place, in the same size and font, paints the same
// pixels as before and covers whatever was drawn there in between; so
// does an underline or strike-through line drawn again. Only the last
// drawing of each shows: earlier ones are dropped as later lines repeat
// them, and a line left with nothing to draw is dropped too. What the
// lines draw is unchanged, and what is kept is bounded by what one place
// can show (each character at each place along the line), however many
// lines the text has.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace fv {

class CTextLine;

class OverprintedLines {
public:
    // Lines are appended to `lines`, after those it already holds.
    explicit OverprintedLines(std::vector<std::unique_ptr<CTextLine>>& lines);

    void Add(std::unique_ptr<CTextLine> line);
    // Drops what later lines drew again; the lines are complete after it.
    void Finish();

private:
    // What one drawing paints: a character or a decoration line by its
    // place, size and kind.
    struct Drawing {
        std::int64_t kind, a, b, c, d, e, f, g;
        bool operator==(const Drawing&) const = default;
    };
    struct DrawingHash {
        std::size_t operator()(const Drawing& key) const;
    };
    // Where a drawing lies: the line (counted from first_) and its place
    // among the line's characters, then its decorations.
    struct Place {
        std::size_t line, item;
    };

    // What a line's item draws: its characters, then its decorations.
    static Drawing DrawingOf(const CTextLine& line, std::size_t item);
    static std::size_t ItemsOf(const CTextLine& line);
    // Whether the two lines make the same drawings in the same order.
    static bool DrawsAs(const CTextLine& line, const CTextLine& other);
    void Note(const Drawing& drawing, Place place);
    // Takes the dropped drawings out of the lines.
    void Compact();

    std::vector<std::unique_ptr<CTextLine>>& lines_;
    std::size_t first_;
    std::unordered_map<Drawing, Place, DrawingHash> last_;
    std::vector<std::vector<bool>> dropped_;  // per line from first_, per item
    std::size_t dropped_count_ = 0;
};

}  // namespace fv
