#include "engine/render/overprinted_lines.h"

#include <utility>

#include "engine/model/objects/fv_line.h"
#include "engine/render/text_layout.h"

namespace fv {
namespace {

// The dropped drawings are taken out once they outnumber those kept (and
// a few more), so that taking them out costs a constant share of adding.
constexpr std::size_t kLeastDroppedToCompact = 1024;

// Closes the items up over those dropped (`dropped` from `first` on);
// answers how many are left.
template <class Item>
std::size_t KeptOf(std::vector<Item>& items, const std::vector<bool>& dropped, std::size_t first) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (dropped[first + i]) continue;
        if (kept != i) items[kept] = std::move(items[i]);
        ++kept;
    }
    return kept;
}

}  // namespace

std::size_t OverprintedLines::DrawingHash::operator()(const Drawing& key) const {
    std::uint64_t h = 0xCBF29CE484222325u;
    for (const std::int64_t v : {key.kind, key.a, key.b, key.c, key.d, key.e, key.f, key.g})
        h = (h ^ static_cast<std::uint64_t>(v)) * 0x100000001B3u;
    return static_cast<std::size_t>(h ^ (h >> 32));
}

OverprintedLines::OverprintedLines(std::vector<std::unique_ptr<CTextLine>>& lines)
    : lines_(lines), first_(lines.size()) {}

void OverprintedLines::Note(const Drawing& drawing, Place place) {
    const auto [it, added] = last_.try_emplace(drawing, place);
    if (added) return;
    dropped_[it->second.line][it->second.item] = true;
    ++dropped_count_;
    it->second = place;
}

OverprintedLines::Drawing OverprintedLines::DrawingOf(const CTextLine& line, std::size_t item) {
    const std::size_t chars = line.Characters.size();
    if (item < chars) {
        const CTextChar& ch = line.Characters[item];
        return {0,
                ch.Position.x,
                ch.Position.y,
                ch.Code,
                ch.External ? 1 : 0,
                ch.FullWidth ? 1 : 0,
                ch.CharSize.cx,
                ch.CharSize.cy};
    }
    const FvLine& d = *line.DecorationLines[item - chars];
    return {1, d.StartX, d.StartY, d.EndX, d.EndY, d.LineStyle, d.LineWidth, d.LineColor};
}

std::size_t OverprintedLines::ItemsOf(const CTextLine& line) {
    return line.Characters.size() + line.DecorationLines.size();
}

bool OverprintedLines::DrawsAs(const CTextLine& line, const CTextLine& other) {
    if (line.Characters.size() != other.Characters.size() || ItemsOf(line) != ItemsOf(other)) return false;
    for (std::size_t i = 0; i < ItemsOf(line); ++i)
        if (!(DrawingOf(line, i) == DrawingOf(other, i))) return false;
    return true;
}

void OverprintedLines::Add(std::unique_ptr<CTextLine> line) {
    const std::size_t items = ItemsOf(*line);
    if (items == 0) return;  // draws nothing
    // A line drawing what the last one drew takes its place (the common
    // case of a repeated line, without looking each drawing up).
    if (lines_.size() > first_ && DrawsAs(*lines_.back(), *line)) {
        lines_.back() = std::move(line);
        return;
    }
    const std::size_t index = lines_.size() - first_;
    dropped_.emplace_back(items, false);
    for (std::size_t i = 0; i < items; ++i) Note(DrawingOf(*line, i), {index, i});
    lines_.push_back(std::move(line));
    if (dropped_count_ >= kLeastDroppedToCompact && dropped_count_ > last_.size()) Compact();
}

void OverprintedLines::Finish() {
    if (dropped_count_ > 0) Compact();
}

void OverprintedLines::Compact() {
    std::size_t kept_lines = first_;
    for (std::size_t n = first_; n < lines_.size(); ++n) {
        CTextLine& line = *lines_[n];
        const std::vector<bool>& dropped = dropped_[n - first_];
        const std::size_t chars = line.Characters.size();
        line.Characters.resize(KeptOf(line.Characters, dropped, 0));
        line.DecorationLines.resize(KeptOf(line.DecorationLines, dropped, chars));
        if (line.Characters.empty() && line.DecorationLines.empty()) continue;
        if (kept_lines != n) lines_[kept_lines] = std::move(lines_[n]);
        ++kept_lines;
    }
    lines_.resize(kept_lines);
    // The places of what is kept, now that the lines have closed up.
    last_.clear();
    dropped_.clear();
    dropped_count_ = 0;
    std::vector<std::unique_ptr<CTextLine>> kept;
    kept.reserve(lines_.size() - first_);
    for (std::size_t n = first_; n < lines_.size(); ++n) kept.push_back(std::move(lines_[n]));
    lines_.resize(first_);
    for (std::unique_ptr<CTextLine>& line : kept) Add(std::move(line));
}

}  // namespace fv
