// The text layout: fonts at the design size, the frame of the writing
// direction, and the string laid out into lines of positioned characters.

#include "engine/render/text_layout.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/base/engine_math.h"
#include "engine/document/glyphs/glyph_source.h"
#include "engine/model/core/coord_math.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_font_desc.h"
#include "engine/model/form/fv_form_info.h"
#include "engine/model/form/fv_layer.h"
#include "engine/model/objects/fv_line.h"
#include "engine/model/objects/fv_text.h"
#include "engine/render/overprinted_lines.h"
#include "platform/system/char_code.h"
#include "platform/system/eudc_ranges.h"
#include "platform/text/cp932.h"
#include "platform/text/word_breaks.h"

namespace fv {

namespace gdi = platform::gdi;

namespace {

// The largest font size maps to this many device units while measuring.
constexpr double kDesignUnits = 3000;
constexpr double kDegreesToRadians = 0.017453292519943295;
constexpr double kHundredthsToRadians = 0.00017453292519943296;
// The baseline sits this share of the line height above the line's foot.
constexpr double kBaselineAllowance = 0.12;
// The layer mode of a character grid.
constexpr std::int32_t kGridLayerMode = 2;
constexpr std::int32_t kDoubleLine = 7;
constexpr std::int32_t kBoldLine = 6;

std::int32_t Trunc(double v) { return TruncateToLong(v); }

// The height decoration lines are measured by: the larger font size.
std::int64_t DecorationHeight(const FvText& t) {
    return std::int64_t{std::max(t.ZenFontHeight, t.HanFontHeight)} * 200;
}

// The pen width of a decoration line of that style.
std::int32_t DecorationWidth(std::int64_t height, std::int32_t style) {
    return ClampToLong(height * (style == kBoldLine ? 10 : 5) / 100);
}

// How far below the baseline an underline reaches: half its pen, and the
// second line of a double one.
std::int32_t UnderlineDepthOf(const FvText& t) {
    if (t.UnderLine == 0) return 0;
    const std::int64_t h = DecorationHeight(t);
    const std::int32_t depth = DecorationWidth(h, t.UnderLine) / 2 + 1;
    return t.UnderLine == kDoubleLine ? AddCoord(depth, h * 15 / 100) : depth;
}

// a + b, held at the ends of the 64-bit range.
std::int64_t Advanced(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT64_MAX : INT64_MIN;
    return sum;
}

// A font size for measuring, in design units: the largest size maps to
// kDesignUnits; a negative size of a damaged file stays as large at most.
std::int32_t DesignSize(double size, double largest) {
    return std::clamp(RoundToLong(size * kDesignUnits / largest), -static_cast<std::int32_t>(kDesignUnits),
                      static_cast<std::int32_t>(kDesignUnits));
}

}  // namespace

// ---- The layout

CTextLayout::CTextLayout() : surface_(1, 1, 96, 96), dc_(surface_) {}

CTextLayout::~CTextLayout() = default;

CTextLayout::FontEntry CTextLayout::LookUpFont(std::int32_t id) const {
    const FvFontDesc* desc = nullptr;
    if (id >= 0 && form_ != nullptr) {
        desc = form_->FindFont(id);
    } else if (id < 0 && added_fonts_ != nullptr) {
        for (const auto& f : *added_fonts_)
            if (f && f->FontNo == id) desc = f.get();
    }
    if (desc == nullptr) return FontEntry{"MS Sans Serif", 128, 17};
    return FontEntry{desc->FontName, desc->CharacterSet, desc->PitchAndFamily};
}

void CTextLayout::Prepare(FvFedObject* form, FvText& text, const AddedFontList* added_fonts, FvLayer* layer) {
    form_ = form;
    text_ = &text;
    added_fonts_ = added_fonts;
    layer_ = layer;
    kinsoku_.clear();
    if (form != nullptr && form->FormInfo)
        kinsoku_ = platform::text::to_cp932(form->FormInfo->KinsokuString, platform::text::Unencodable::Substitute);

    MakeFonts();

    const std::int32_t a = (text.Angle % 36000 + 36000) % 36000;
    quadrant_ = a < 9000 ? 1 : a < 18000 ? 2 : a < 27000 ? 3 : 4;
    const double s = char_sin_, c = char_cos_;
    double full = 0, half = 0;
    if (quadrant_ == 1 || quadrant_ == 3) {
        full = std::abs(text.ZenFontHeight * c + text.ZenFontWidth * s);
        half = std::abs(text.HanFontHeight * c + text.HanFontWidth * s);
    } else {
        full = std::abs(text.ZenFontWidth * s - text.ZenFontHeight * c);
        half = std::abs(text.HanFontWidth * s - text.HanFontHeight * c);
    }
    default_line_height_ = RoundToLong(std::max(full, half) * 200);
    line_pitch_ = text.HasTextFlag(FvText::kTextDefaultPitch) ? default_line_height_ : text.LinePitch;

    box_ = text.GetRect(false);
    box_.Normalize();
    Rect inner = box_;
    inner.right = ClampToLong(std::int64_t{inner.right} - text.MarginRight - text.MarginLeft);
    inner.bottom = ClampToLong(std::int64_t{inner.bottom} - text.MarginBottom - text.MarginTop);
    const std::int32_t width = ClampToLong(std::int64_t{inner.right} - inner.left);
    const std::int32_t height = ClampToLong(std::int64_t{inner.bottom} - inner.top);
    inner.Normalize();

    double frame_degrees = 0;
    switch (text.Direction) {
    case 2:
        line_length_ = height;
        origin_ = {inner.right, inner.top};
        frame_degrees = 270;
        break;
    case 3:
        line_length_ = width;
        origin_ = {inner.right, inner.bottom};
        frame_degrees = 180;
        break;
    case 4:
        line_length_ = height;
        origin_ = {inner.left, inner.bottom};
        frame_degrees = 90;
        break;
    default:
        line_length_ = width;
        origin_ = {inner.left, inner.top};
        frame_degrees = text.Direction <= 0 ? -(text.Direction / 100) : 0;
        break;
    }
    frame_sin_ = std::sin(frame_degrees * kDegreesToRadians);
    frame_cos_ = std::cos(frame_degrees * kDegreesToRadians);
}

void CTextLayout::MakeFonts() {
    const FvText& t = *text_;
    const FontEntry half = LookUpFont(t.HanFontNo);
    const FontEntry full = t.ZenFontNo == t.HanFontNo ? half : LookUpFont(t.ZenFontNo);
    design_max_ = std::max({static_cast<double>(t.ZenFontHeight), static_cast<double>(t.ZenFontWidth / 2),
                            static_cast<double>(t.HanFontWidth), static_cast<double>(t.HanFontHeight)});
    // Sizes of nothing at all measure as one hundredth of a point.
    if (design_max_ <= 0) design_max_ = 1;
    MakeFont(0, half, t.HanFontWidth, t.HanFontHeight);
    MakeFont(1, full, t.ZenFontWidth / 2, t.ZenFontHeight);
    if (current_font_ < 0) SelectFont(1);
    measure_scale_ = design_max_ / 15;
    char_sin_ = std::sin(t.Angle * kHundredthsToRadians);
    char_cos_ = std::cos(t.Angle * kHundredthsToRadians);
}

void CTextLayout::MakeFont(int index, const FontEntry& entry, std::int32_t width, std::int32_t height) {
    const std::int32_t h = DesignSize(height, design_max_);
    const std::int32_t w = DesignSize(width, design_max_);
    FontSlot& slot = fonts_[index];
    if (slot.made && slot.face == entry.face && slot.height == h && slot.width == w) return;
    gdi::LogFont font;
    font.height = -h;
    font.width = -std::abs(w);
    font.weight = text_->HasTextFlag(FvText::kTextBold) ? gdi::FW_BOLD : gdi::FW_NORMAL;
    font.italic = text_->HasTextFlag(FvText::kTextItalic) ? 1 : 0;
    font.char_set = entry.char_set;
    font.pitch_and_family = entry.pitch_and_family;
    font.face_name = entry.face;
    slot = FontSlot{entry.face, h, w, font, true, {}};
    if (current_font_ == index) dc_.SelectFont(font);
}

void CTextLayout::SelectFont(int index) {
    if (index == current_font_ || index < 0 || index > 1) return;
    dc_.SelectFont(fonts_[index].font);
    current_font_ = index;
}

void CTextLayout::SetExternalCharacters(const CEudcRanges* ranges, CGlyphSource* glyphs, std::uint32_t style,
                                        const std::string& face_name) {
    ext_ranges_ = ranges;
    ext_glyphs_ = glyphs;
    ext_style_ = style;
    ext_face_ = face_name;
}

bool CTextLayout::IsExternal(std::int32_t code) const {
    return ext_ranges_ != nullptr && ext_glyphs_ != nullptr && ext_ranges_->Contains(code);
}

Size CTextLayout::MeasureChar(std::string_view bytes, std::int32_t code, bool external) {
    if (external) {
        std::uint32_t gx = 0, gy = 0;
        ext_glyphs_->GetGlyphSize(MbcsCodeToWide(code), ext_style_, ext_face_, gx, gy);
        const FvText& t = *text_;
        const double w = t.ZenFontWidth > 0 ? t.ZenFontWidth : t.ZenFontHeight;
        const double m = design_max_, s = measure_scale_;
        if (!ext_face_.empty() && ext_face_.front() == '@')
            return {RoundToLong(gy * w / m * s), RoundToLong(gx * t.ZenFontHeight / m * s)};
        return {RoundToLong(gx * w / m * s), RoundToLong(gy * t.ZenFontHeight / m * s)};
    }
    auto& measured = fonts_[current_font_ < 0 ? 1 : current_font_].measured;
    if (auto it = measured.find(code); it != measured.end()) return it->second;
    gdi::Size extent;
    if (!dc_.GetTextExtentPoint32(bytes, &extent)) return {};
    const Size size{RoundToLong(extent.cx * measure_scale_), RoundToLong(extent.cy * measure_scale_)};
    measured.emplace(code, size);
    return size;
}

Size CTextLayout::SwapForQuadrant(Size size) const {
    return quadrant_ == 2 || quadrant_ == 4 ? Size{size.cy, size.cx} : size;
}

Point CTextLayout::RotatePoint(Point p) const {
    const double x = p.x, y = p.y;
    return {RoundToLong(x * frame_cos_ + y * frame_sin_), RoundToLong(y * frame_cos_ - x * frame_sin_)};
}

Point CTextLayout::GetBoxOrigin() const {
    const Point m = RotatePoint({text_->MarginLeft, text_->MarginTop});
    return {AddCoord(origin_.x, m.x), AddCoord(origin_.y, m.y)};
}

Point CTextLayout::GetGlyphOffset(Size size) const {
    const double cx = size.cx, cy = size.cy, s = char_sin_, c = char_cos_;
    switch (quadrant_) {
    case 1: return {RoundToLong(cy * s), 0};
    case 2: return {RoundToLong(cy * s - cx * c), RoundToLong(-cy * c)};
    case 3: return {RoundToLong(-cx * c), RoundToLong(cx * s + cy * c)};
    default: return {0, RoundToLong(cx * s)};
    }
}

void CTextLayout::BreakLines(std::string_view text, std::int64_t keep_until,
                             const std::function<bool(std::unique_ptr<CTextLine>)>& take) {
    // A line that breaks at the box may move its break back over the
    // characters it has: it keeps them all.
    if (text_->HasTextFlag(FvText::kTextAutoLineFeed)) keep_until = -1;
    std::int64_t y = line_pitch_;
    auto next_line = [&] {
        auto line = std::make_unique<CTextLine>(*this, y);
        line->keep_until_ = keep_until;
        return line;
    };
    auto line = next_line();
    std::size_t pos = 0;
    for (;;) {
        const int result = line->AddChar(text, pos);
        if (result & CTextLine::kBreak) {
            if (text_->HasTextFlag(FvText::kTextReverse)) line->Reverse();
            // The next line starts a pitch below this one's settled baseline.
            line->SettleBaseline();
            y = Advanced(line->Baseline, line_pitch_);
            if (!take(std::move(line))) break;
            line = next_line();
        }
        if (result & CTextLine::kEnd) break;
    }
}

void CTextLayout::LayoutLines(std::string_view text) {
    const std::size_t first = lines_.size();
    LinesMeasured measured;
    BreakLines(text, -1, [&](std::unique_ptr<CTextLine> line) {
        ++measured.count;
        measured.last_baseline = line->Baseline;
        measured.last_depth = line->DecorationDepth();
        lines_.push_back(std::move(line));
        return true;
    });
    const VerticalPlacement place = PlaceVertically(measured);
    for (std::size_t i = first; i < lines_.size(); ++i) lines_[i]->PositionChars(place.Of(i - first));
}

void CTextLayout::LayoutShownLines(std::string_view text) {
    const FvText& t = *text_;
    // Centred, bottom and spread lines move by what all of them take,
    // which is measured first.
    VerticalPlacement place;
    if (t.VerticalAlignment >= 2 && t.VerticalAlignment <= 4) {
        const LinesMeasured measured = MeasureLines(text);
        if (measured.count == 0) return;
        place = PlaceVertically(measured);
    }
    // Characters are placed from the start of a line only when it is left
    // aligned and kept in its order; those further along than the box
    // reaches are then not kept at all.
    const bool from_start = !t.HasTextFlag(FvText::kTextReverse) && t.Alignment != 2 && t.Alignment != 3 &&
                            !(t.Alignment == 4 && t.HasTextFlag(FvText::kTextDefaultPitch));
    const std::int64_t room = RoomAcross();
    const std::int64_t keep_until = from_start ? std::int64_t{line_length_} + GlyphReach() : INT64_MAX;
    // Baselines go one way, by the pitch and the spread gap: past the box
    // that way, no later line can show. Lines that stay at one place (a
    // pitch of 0) print over one another: every one of them is drawn, but
    // of what several draw alike only the last drawing is kept.
    const std::int64_t step = Advanced(line_pitch_, place.gap);
    std::optional<OverprintedLines> overprinted;
    if (step == 0) overprinted.emplace(lines_);
    std::size_t index = 0;
    BreakLines(text, keep_until, [&](std::unique_ptr<CTextLine> line) {
        const std::int64_t shift = place.Of(index++);
        const std::int64_t reach = GlyphReach();
        const std::int64_t baseline = Advanced(line->Baseline, shift);
        if ((step > 0 && baseline - reach > room) || (step < 0 && baseline + reach < 0)) return false;
        if (baseline + reach < 0 || baseline - reach > room) return true;
        line->PositionChars(shift, reach);
        if (overprinted)
            overprinted->Add(std::move(line));
        else
            lines_.push_back(std::move(line));
        return true;
    });
    if (overprinted) overprinted->Finish();
}

// Lines are counted as they are made and not kept, nor are their
// characters.
CTextLayout::LinesMeasured CTextLayout::MeasureLines(std::string_view text) {
    LinesMeasured m;
    const bool spread = text_->VerticalAlignment == 4;
    const std::int64_t room = RoomAcross(), least = SpreadGapLeast();
    BreakLines(text, 0, [&](std::unique_ptr<CTextLine> line) {
        ++m.count;
        m.last_baseline = line->Baseline;
        m.last_depth = line->DecorationDepth();
        // Each further line takes at least the pitch and leaves less room
        // to share: once the gap would be the least there is, it stays so.
        const auto gaps = static_cast<std::int64_t>(m.count - 1);
        m.squeezed_most = spread && gaps > 0 && room - m.last_baseline < least * gaps;
        return !m.squeezed_most;
    });
    return m;
}

std::int64_t CTextLayout::VerticalPlacement::Of(std::size_t i) const {
    return Advanced(shift, static_cast<std::int64_t>(i) * gap);
}

CTextLayout::VerticalPlacement CTextLayout::PlaceVertically(const LinesMeasured& lines) const {
    const std::int32_t mode = text_->VerticalAlignment;
    if (lines.count == 0 || mode < 2 || mode > 4) return {};
    const std::int64_t free = RoomAcross() - Advanced(lines.last_baseline, lines.last_depth);
    if (mode == 2) return {free / 2, 0};
    if (mode == 3) return {free, 0};
    // Spreading one line has no gap to share: it stays at the top.
    if (lines.count == 1) return {};
    const std::int64_t least = SpreadGapLeast();
    if (lines.squeezed_most) return {0, least};
    return {0, std::max(free / static_cast<std::int64_t>(lines.count - 1), least)};
}

// Spread lines of a text taller than its box squeeze together; closer
// than three quarters of their pitch their characters would print into
// one another past reading, so they go no closer, and the lines that then
// fall beyond the box are cut as in any text that overflows it.
std::int64_t CTextLayout::SpreadGapLeast() const {
    const std::int64_t pitch = line_pitch_;
    return (pitch > 0 ? pitch : std::int64_t{default_line_height_}) * 3 / 4 - pitch;
}

std::int64_t CTextLayout::RoomAcross() const {
    const FvText& t = *text_;
    const bool across_x = t.Direction == 2 || t.Direction == 4;
    return across_x ? std::int64_t{box_.right} - t.MarginRight - t.MarginLeft - box_.left
                    : std::int64_t{box_.bottom} - t.MarginBottom - t.MarginTop - box_.top;
}

// A character's glyph lies within a few of its sizes of its place (its
// offset for the angle, the baseline allowance, an overhang): four times
// the largest font size, line height or character measured covers it.
std::int64_t CTextLayout::GlyphReach() const {
    const double font = std::min(design_max_ * 200, 1e15);
    return 4 * std::max({static_cast<std::int64_t>(font), std::int64_t{default_line_height_},
                         std::int64_t{largest_measured_}});
}

// Lines are measured as they are made and not kept; characters along a
// line are counted, not kept, as only their sizes matter.
Size CTextLayout::MeasureText(std::string_view text, std::int64_t height_limit) {
    if (text.empty()) return {};
    std::int32_t width = 0, tallest = 0;
    std::int64_t counted = 0;
    const bool only_with_chars = quadrant_ == 2 || quadrant_ == 4;
    BreakLines(text, 0, [&](std::unique_ptr<CTextLine> line) {
        line->PositionChars(0);
        width = std::max(width, line->Width);
        tallest = std::max(tallest, line->unkept_tallest_);
        for (const CTextChar& ch : line->Characters) tallest = std::max(tallest, ch.CharSize.cy);
        if (!only_with_chars || line->HasChars()) ++counted;
        return counted * tallest - 1 <= height_limit;
    });
    return {width, ClampToLong(counted * tallest - 1)};
}

// ---- A line

CTextLine::CTextLine(CTextLayout& layout, std::int64_t baseline)
    : Height(layout.default_line_height_), Baseline(baseline), layout_(layout) {}

CTextLine::~CTextLine() = default;

bool CTextLine::IsKinsokuChar(std::string_view bytes) const {
    const std::string& k = layout_.kinsoku_;
    for (std::size_t i = 0; i < k.size();) {
        const std::size_t n =
            platform::text::is_lead_byte(static_cast<unsigned char>(k[i])) && i + 1 < k.size() ? 2 : 1;
        if (std::string_view(k).substr(i, n) == bytes) return true;
        i += n;
    }
    return false;
}

void CTextLine::Reverse() {
    std::reverse(Characters.begin(), Characters.end());
    Text.clear();
    for (const CTextChar& ch : Characters) Text += ch.Bytes;
}

void CTextLine::RemoveLast(std::size_t count) {
    count = std::min(count, Characters.size());
    bool tall = false;
    for (std::size_t i = 0; i < count; ++i) {
        const CTextChar& ch = Characters.back();
        Width = AddCoord(Width, -std::int64_t{ch.Advance});
        Text.resize(Text.size() - ch.Bytes.size());
        tall = tall || ch.CharSize.cy > layout_.default_line_height_;
        Characters.pop_back();
    }
    if (!tall) return;
    Height = layout_.default_line_height_;
    for (const CTextChar& ch : Characters) Height = std::max(Height, ch.CharSize.cy);
}

int CTextLine::AddChar(std::string_view text, std::size_t& pos) {
    if (pos >= text.size()) return Text.empty() ? kEnd : kEndAfterText;
    const unsigned char first = static_cast<unsigned char>(text[pos]);
    if (first == '\n') {
        ++pos;
        return kContinue;
    }
    if (first == '\r') {
        ++pos;
        return kBreak;
    }
    const bool full = platform::text::is_lead_byte(first);
    // A lead byte without its trail byte ends the text.
    if (full && pos + 1 >= text.size()) return Text.empty() ? kEnd : kEndAfterText;
    const std::string_view bytes = text.substr(pos, full ? 2 : 1);
    const std::int32_t code = CharCode(bytes);
    const bool external = layout_.IsExternal(code);

    CTextLayout& l = layout_;
    const FvText& t = *l.text_;
    l.SelectFont(full ? 1 : 0);
    const Size measured = l.MeasureChar(bytes, code, external);
    const Size size = l.SwapForQuadrant(measured);
    const std::int32_t advance = t.HasTextFlag(FvText::kTextDefaultPitch) ? size.cx
                                 : full                                   ? t.ZenCharacterPitch
                                                                          : t.HanCharacterPitch;

    const bool auto_feed = t.HasTextFlag(FvText::kTextAutoLineFeed);
    const bool kinsoku = auto_feed && t.HasTextFlag(FvText::kTextKinsoku);
    const bool wordwrap = auto_feed && t.HasTextFlag(FvText::kTextWordwrap);
    bool is_kinsoku = false, break_after = false;
    if (kinsoku) {
        is_kinsoku = IsKinsokuChar(bytes);
        if (is_kinsoku) {
            ++kinsoku_run_;
        } else {
            if (!Characters.empty()) kinsoku_pos_ = pos;
            if (kinsoku_run_ > 0 && word_pos_ != kUnset) {
                word_pos_ = pos;
                word_run_ = 0;
            }
            kinsoku_run_ = 0;
        }
    }
    if (wordwrap) {
        const std::size_t after = pos + bytes.size();
        const unsigned char next = after < text.size() ? static_cast<unsigned char>(text[after]) : 0;
        // A Japanese kinsoku character takes no break after it while one
        // may fall before it.
        const bool japanese = full || platform::text::is_half_width_kana(first);
        break_after =
            platform::text::may_break_after(full, first, next) && !(japanese && is_kinsoku && kinsoku_pos_ != kUnset);
        // The line may break before it too: the word in hand ends there.
        if (break_after && platform::text::may_break_before(first)) {
            word_pos_ = kUnset;
            word_run_ = 0;
        }
    }

    bool break_after_this = false;
    if (auto_feed && std::int64_t{l.line_length_} < std::int64_t{Width} + advance) {
        if (!Characters.empty()) {
            if (!kinsoku && !wordwrap) return kBreak;
            std::size_t cand_pos = kUnset;
            std::int32_t cand_run = 0;
            if (kinsoku && !wordwrap) {
                cand_pos = kinsoku_pos_, cand_run = kinsoku_run_;
            } else if (wordwrap && !kinsoku) {
                cand_pos = word_pos_, cand_run = word_run_;
            } else if (kinsoku_pos_ == kUnset) {
                cand_pos = word_pos_, cand_run = word_run_;
            } else if (word_pos_ == kUnset || kinsoku_pos_ <= word_pos_) {
                cand_pos = kinsoku_pos_, cand_run = kinsoku_run_;
            } else {
                cand_pos = word_pos_, cand_run = word_run_;
            }
            if (cand_pos == kUnset || cand_run == 0) return kBreak;
            RemoveLast(static_cast<std::size_t>(cand_run));
            pos = cand_pos;
            return kBreak;
        }
        break_after_this = true;  // too wide for any line: a line of its own
    }
    if (wordwrap) {
        if (break_after) {
            word_pos_ = pos + bytes.size();
            word_run_ = 0;
        } else {
            ++word_run_;
        }
    }

    l.largest_measured_ = std::max({l.largest_measured_, std::abs(size.cx), std::abs(size.cy)});
    const std::int32_t start = Width;
    Width = AddCoord(Width, advance);
    Height = std::max(Height, size.cy);
    if (!MayShowAt(start, advance)) {
        ++unkept_;
        unkept_tallest_ = std::max(unkept_tallest_, size.cy);
        pos += bytes.size();
        return break_after_this ? kBreak : kContinue;
    }
    CTextChar ch;
    ch.Bytes = std::string(bytes);
    ch.FullWidth = full;
    ch.GlyphOffset = l.GetGlyphOffset(measured);
    ch.CharSize = size;
    ch.Code = code;
    ch.External = external;
    ch.Advance = advance;
    ch.Offset = pos;
    Text += bytes;
    Characters.push_back(std::move(ch));
    pos += bytes.size();
    return break_after_this ? kBreak : kContinue;
}

// Placing moves a character along by its grid share (at most its advance)
// and, at a quarter turn, by at most one unit for each character before it.
// A line breaking at the box never gets this far; one that does not break
// is the line the bound is for.
bool CTextLine::MayShowAt(std::int64_t start, std::int32_t advance) const {
    if (keep_until_ < 0) return true;
    const auto before = static_cast<std::int64_t>(Characters.size() + unkept_);
    return start - before - std::abs(std::int64_t{advance}) <= keep_until_;
}

void CTextLine::SettleBaseline() {
    const CTextLayout& l = layout_;
    if (l.text_->HasTextFlag(FvText::kTextDefaultPitch) && Height > l.line_pitch_)
        Baseline = Advanced(Baseline, std::int64_t{Height} - l.line_pitch_);
}

void CTextLine::PositionChars(std::int64_t shift, std::int64_t reach) {
    CTextLayout& l = layout_;
    const FvText& t = *l.text_;
    const bool default_pitch = t.HasTextFlag(FvText::kTextDefaultPitch);
    const bool grid = l.layer_ != nullptr && l.layer_->LayerMode == kGridLayerMode && !default_pitch;
    Baseline = Advanced(Baseline, shift);
    const std::int64_t length = l.line_length_;
    std::int64_t x0 = 0, gap = 0;
    switch (t.Alignment) {
    case 2: x0 = length - Width; break;
    case 3:
        x0 = (length - Width) / 2;
        if (grid && l.layer_->GridSpacingX > 0) {
            const std::int64_t column = l.layer_->GridSpacingX;
            x0 = (x0 >= 0 ? x0 / column : -((-x0 + column - 1) / column)) * column;
        }
        break;
    case 4:
        if (default_pitch && Characters.size() > 1) {
            gap = (length - Width) / static_cast<std::int64_t>(Characters.size() - 1);
            Width = static_cast<std::int32_t>(length);
        }
        break;
    default: break;
    }

    const std::int64_t line_start = x0;
    const std::int32_t angle = t.Angle;
    const Point origin = l.GetBoxOrigin();
    std::int64_t a = 0, distributed = 0;
    auto y = static_cast<double>(Baseline);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < Characters.size(); ++i) {
        CTextChar& ch = Characters[i];
        const std::int64_t dy = angle == 9000 || angle == 27000 ? -(std::int64_t{Height} - ch.CharSize.cy) / 2 : 0;
        if (gap != 0) {
            const std::int64_t g = static_cast<std::int64_t>(i) * gap - distributed;
            x0 += g;
            distributed += g;
        }
        const std::int64_t share = grid ? (std::int64_t{ch.Advance} - ch.CharSize.cx) / 2 : 0;
        a += share;
        const double allowance = kBaselineAllowance * (angle == 0 || angle == 18000 ? Height : ch.CharSize.cx);
        if (angle == 0) y = Trunc(y - allowance);
        if (angle == 18000) y = Trunc(y + allowance);
        if (angle == 9000) a = Trunc(a - allowance);
        if (angle == 27000) a = Trunc(a + allowance);
        const std::int64_t along = ch.GlyphOffset.x + a + x0;
        const Point turned = l.RotatePoint({ClampToLong(along), Trunc(ch.GlyphOffset.y + y + dy)});
        ch.Position = {AddCoord(origin.x, turned.x), AddCoord(origin.y, turned.y)};
        a += ch.Advance;
        a -= share;
        if (angle == 0) y = Trunc(y + allowance);
        if (angle == 18000) y = Trunc(y - allowance);
        if (angle == 9000) a = Trunc(a + allowance);
        if (angle == 27000) a = Trunc(a - allowance);
        if (reach < 0 || (along >= -reach && along <= length + reach)) {
            if (kept != i) Characters[kept] = std::move(ch);
            ++kept;
        }
    }
    const bool with_chars = HasChars();
    Characters.resize(kept);
    if (with_chars) AddDecorations(ClampToLong(line_start));
}

std::int32_t CTextLine::DecorationDepth() const { return HasChars() ? UnderlineDepthOf(*layout_.text_) : 0; }

void CTextLine::AddDecorations(std::int32_t x0) {
    CTextLayout& l = layout_;
    const FvText& t = *l.text_;
    if (t.UnderLine == 0 && t.DeleteLine == 0) return;
    const std::int64_t h = DecorationHeight(t);
    const std::int64_t d = h * 15 / 100;
    const Point origin = l.GetBoxOrigin();
    auto add = [&](std::int64_t y, std::int32_t style, std::uint32_t colour) {
        FvGraphic pen;
        pen.LineStyle = static_cast<std::int16_t>(style == kDoubleLine ? 1 : style);
        pen.LineWidth = DecorationWidth(h, style);
        pen.LineColor = colour;
        const Point a = l.RotatePoint({x0, ClampToLong(y)});
        const Point b = l.RotatePoint({AddCoord(x0, Width), ClampToLong(y)});
        const Point ends[2] = {{AddCoord(origin.x, a.x), AddCoord(origin.y, a.y)},
                               {AddCoord(origin.x, b.x), AddCoord(origin.y, b.y)}};
        DecorationLines.push_back(std::make_unique<FvLine>(ends, pen));
    };
    if (t.UnderLine != 0) {
        add(Baseline, t.UnderLine, t.UnderLineColor);
        if (t.UnderLine == kDoubleLine) add(Baseline + d, t.UnderLine, t.UnderLineColor);
        UnderlineDepth = UnderlineDepthOf(t);
    }
    if (t.DeleteLine != 0) {
        std::int64_t y = Baseline - Height / 2;
        if (t.DeleteLine == kDoubleLine) y -= d / 2;
        add(y, t.DeleteLine, t.DeleteLineColor);
        if (t.DeleteLine == kDoubleLine) add(y + d, t.DeleteLine, t.DeleteLineColor);
    }
}

}  // namespace fv
