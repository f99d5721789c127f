#pragma once
// CTextLayout: the string of one text-kind object (fixed text, data field,
// text field, list cell) turned into positioned characters. Each
// code-page-932 character gets the half-width or the full-width font of
// the object; lines break at carriage returns and, with AutoLineFeed, at
// the box edge (word wrap and the line-start rule of the form's kinsoku
// characters); lines are aligned along the line and placed in the box, the
// whole turned by the writing direction; underline and strike-through
// become line objects. The layout draws nothing: the renderer paints each
// character at its position with its own device fonts.
//
// Everything is in form units. Characters are measured in a memory device
// context with fonts made at a design size (the largest of the four font
// sizes becomes 3000 device units), so the layout is the same on every
// device; the external characters of a document are measured by its glyph
// map instead.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/geometry.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/image_surface.h"

namespace fv {

class CEudcRanges;
class CGlyphSource;
class CTextLayout;
class FvFedObject;
class FvFontDesc;
class FvLayer;
class FvLine;
class FvText;

using AddedFontList = std::vector<std::unique_ptr<FvFontDesc>>;

struct CTextChar {
    Point Position;     // the baseline origin on the page
    Point GlyphOffset;  // of GetGlyphOffset, already in Position
    std::string Bytes;  // one byte, or lead and trail byte
    bool FullWidth = false;
    Size CharSize;  // after the quadrant swap
    bool External = false;
    std::int32_t Code = 0;     // CharCode of the bytes
    std::int32_t Advance = 0;  // along the line
    std::size_t Offset = 0;    // of its first byte in the text laid out
};

class CTextLine {
public:
    CTextLine(CTextLayout& layout, std::int64_t baseline);
    ~CTextLine();

    const std::string& GetText() const { return Text; }
    const std::vector<CTextChar>& Chars() const { return Characters; }
    const std::vector<std::unique_ptr<FvLine>>& Decorations() const { return DecorationLines; }

    std::string Text;
    std::vector<CTextChar> Characters;
    std::vector<std::unique_ptr<FvLine>> DecorationLines;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t UnderlineDepth = 0;  // below the baseline, taken by an underline
    // From the top of the box: 64 bits, as the lines of a long text lie
    // far further down than a form coordinate reaches.
    std::int64_t Baseline = 0;

private:
    friend class CTextLayout;
    enum : int { kContinue = 0, kEnd = 1, kBreak = 2, kEndAfterText = 3 };
    static constexpr std::size_t kUnset = static_cast<std::size_t>(-1);

    // Takes the character at `pos` (moving `pos` past what it consumed).
    int AddChar(std::string_view text, std::size_t& pos);
    // Whether a character starting `start` along the line, with that
    // advance, can show when nothing moves the line along (left aligned).
    bool MayShowAt(std::int64_t start, std::int32_t advance) const;
    bool IsKinsokuChar(std::string_view bytes) const;
    // The characters, and the text, from the last to the first.
    void Reverse();
    // Drops the last `count` characters (a break moved back).
    void RemoveLast(std::size_t count);
    // With DefaultPitch, a line taller than the pitch moves its baseline
    // down by the difference (its extra depth).
    void SettleBaseline();
    // Moves the baseline across by `shift` (the vertical alignment), then
    // aligns and places the characters along it. With a reach of 0 or
    // more, characters placed further than it beyond the ends of the line
    // are dropped.
    void PositionChars(std::int64_t shift, std::int64_t reach = -1);
    bool HasChars() const { return !Characters.empty() || unkept_ > 0; }
    // How far below the baseline its underline reaches (0 without one).
    std::int32_t DecorationDepth() const;
    void AddDecorations(std::int32_t x0);

    CTextLayout& layout_;
    std::size_t kinsoku_pos_ = kUnset;
    std::int32_t kinsoku_run_ = 0;
    std::size_t word_pos_ = kUnset;
    std::int32_t word_run_ = 0;
    // Characters beyond this point along the line are counted, not kept
    // (-1: all are kept); what they add to the width and height stays.
    std::int64_t keep_until_ = -1;
    std::size_t unkept_ = 0;           // characters counted, not kept
    std::int32_t unkept_tallest_ = 0;  // the tallest of them
};

class CTextLayout {
public:
    CTextLayout();
    virtual ~CTextLayout();
    CTextLayout(const CTextLayout&) = delete;
    CTextLayout& operator=(const CTextLayout&) = delete;

    // Binds the layout to an object and computes its fonts, frame and line
    // metrics. `added_fonts` (negative ids) and `layer` may be null.
    void Prepare(FvFedObject* form, FvText& text, const AddedFontList* added_fonts, FvLayer* layer);
    // External characters: codes in `ranges` are measured by the glyph
    // source with the style flags and face name (set after Prepare).
    void SetExternalCharacters(const CEudcRanges* ranges, CGlyphSource* glyphs, std::uint32_t style,
                               const std::string& face_name);

    // Lays a code-page-932 string out into lines (appended to the list).
    void LayoutLines(std::string_view text);
    // The same for drawing: only what the box can show is laid out. Lines
    // that fall beyond the box across (after the vertical alignment) are
    // neither placed nor kept, laying out stops at the first that lies past
    // it for good, and characters beyond the box along a line are dropped;
    // what the kept characters draw is unchanged. So a text of millions of
    // characters keeps what its box shows.
    void LayoutShownLines(std::string_view text);
    // Width of the widest line and the height of the lines; (0, 0) for an
    // empty string. Measuring stops at the first line that takes the height
    // beyond `height_limit` (the text overflows it): the width is then that
    // of the lines measured.
    Size MeasureText(std::string_view text, std::int64_t height_limit = INT64_MAX);

    void SelectFont(int index);
    Size MeasureChar(std::string_view bytes, std::int32_t code, bool external);
    Size SwapForQuadrant(Size size) const;
    Point RotatePoint(Point p) const;
    Point GetBoxOrigin() const;
    // Where the frame turns about: the box corner the direction starts at.
    Point GetFrameOrigin() const { return origin_; }
    virtual Point GetGlyphOffset(Size size) const;

    const std::vector<std::unique_ptr<CTextLine>>& Lines() const { return lines_; }
    bool IsExternal(std::int32_t code) const;

private:
    friend class CTextLine;
    struct FontSlot {
        std::string face;
        std::int32_t height = -1;
        std::int32_t width = -1;
        platform::gdi::LogFont font;
        bool made = false;
        // Sizes measured with this font, by character code: a text repeats
        // its characters, and measuring is the costly step.
        std::unordered_map<std::int32_t, Size> measured;
    };
    struct FontEntry {
        std::string face;
        std::uint8_t char_set = 128;
        std::uint8_t pitch_and_family = 17;
    };

    // Where the vertical alignment puts the lines: each moves across by
    // `shift`, and line i by i x `gap` more (spread lines).
    struct VerticalPlacement {
        std::int64_t shift = 0;
        std::int64_t gap = 0;
        std::int64_t Of(std::size_t i) const;
    };
    // What the vertical alignment needs to know of all the lines: how many
    // there are, the last one's baseline and the depth of its underline.
    // Spread lines are counted only until it is plain that they squeeze
    // together as far as they may (`squeezed_most`).
    struct LinesMeasured {
        std::size_t count = 0;
        std::int64_t last_baseline = 0;
        std::int32_t last_depth = 0;
        bool squeezed_most = false;
    };

    FontEntry LookUpFont(std::int32_t id) const;
    void MakeFonts();
    void MakeFont(int index, const FontEntry& entry, std::int32_t width, std::int32_t height);
    LinesMeasured MeasureLines(std::string_view text);
    VerticalPlacement PlaceVertically(const LinesMeasured& lines) const;
    // The least gap between spread lines: they squeeze together no closer
    // than three quarters of their pitch, or, when the pitch moves no line
    // on, of their height.
    std::int64_t SpreadGapLeast() const;
    // The room across the lines, inside the margins.
    std::int64_t RoomAcross() const;
    // How far a character may reach from its place on the line, by the
    // largest font and the largest character measured.
    std::int64_t GlyphReach() const;
    // Lays the text out line by line, handing each finished line (its
    // baseline settled, its characters not yet placed) to `take` until it
    // answers false. A line that does not break at the box keeps its
    // characters only up to `keep_until` along it (-1: all).
    void BreakLines(std::string_view text, std::int64_t keep_until,
                    const std::function<bool(std::unique_ptr<CTextLine>)>& take);

    std::vector<std::unique_ptr<CTextLine>> lines_;
    platform::gdi::ImageSurface surface_;
    platform::gdi::DeviceContext dc_;
    int current_font_ = -1;
    FontSlot fonts_[2];

    FvFedObject* form_ = nullptr;
    FvText* text_ = nullptr;
    const AddedFontList* added_fonts_ = nullptr;
    FvLayer* layer_ = nullptr;
    std::string kinsoku_;  // code page 932

    double char_sin_ = 0, char_cos_ = 1;
    double measure_scale_ = 1;  // form units per device unit
    double design_max_ = 0;     // M, the largest font size
    int quadrant_ = 1;
    std::int32_t line_length_ = 0;
    std::int32_t default_line_height_ = 0;
    std::int32_t line_pitch_ = 0;
    std::int32_t largest_measured_ = 0;  // the largest side of a character measured
    Point origin_;
    Rect box_;  // the object's rectangle, normalised
    double frame_sin_ = 0, frame_cos_ = 1;

    const CEudcRanges* ext_ranges_ = nullptr;
    CGlyphSource* ext_glyphs_ = nullptr;
    std::uint32_t ext_style_ = 0;
    std::string ext_face_;
};

}  // namespace fv
