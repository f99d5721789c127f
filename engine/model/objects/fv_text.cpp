/*
 * Sets up, copies and legacy-converts a form label, and builds the designer's comma-grouped view
 * of a numeric mask. Both constructors start from InitDefaults. CopyFrom carries the members and
 * the flags across before the FvObject part.
 */
#include "engine/model/objects/fv_text.h"

#include <algorithm>

#include "engine/model/core/coord_math.h"
#include "engine/model/serial/save_mode.h"

namespace fv {
namespace {

constexpr std::int32_t kTextClassNumber = 2;
// The pen of a text's frame: flat ends and mitred corners, as its box is
// drawn edge to edge.
constexpr std::int32_t kFlatEndCap = 512;
constexpr std::int32_t kMiterJoin = 8192;

}  // namespace

FV_IMPLEMENT_SERIAL(FvText, FvObject, 20)

FvText::FvText() { InitDefaults(); }

// The extents are computed in 64 bits and clamped to 32 bits. A null text leaves Text empty.
FvText::FvText(const Rect& rect, const char* text) {
    InitDefaults();
    StartX = rect.left;
    StartY = rect.top;
    Width = ClampToLong(std::int64_t{rect.right} - rect.left);
    Height = ClampToLong(std::int64_t{rect.bottom} - rect.top);
    if (text != nullptr) Text = text;
}

FvText::~FvText() = default;

// The members a creator normally sets (extents, pitches, fonts, Wordwrap,
// Kinsoku) start at 0 and clear so that a fresh object is always defined.
void FvText::InitDefaults() {
    SeqNo = kTextClassNumber;
    EndCap = kFlatEndCap;
    Join = kMiterJoin;
    Direction = kDirectionUpright;
    Angle = 0;
    Alignment = kAlignLeft;
    Format.clear();
    ReplaceCharacter.clear();
    CharacterRatio = 0;
    TextColor = 0;
    UnderLine = 0;
    UnderLineColor = 0;
    DeleteLine = 0;
    DeleteLineColor = 0;
    FillPattern = kFillNone;
    FillColor = 0;
    LineStyle = kLineSolid;
    LineWidth = 15000;
    LineColor = 0;
    MarginLeft = MarginTop = MarginRight = MarginBottom = 0;
    Text.clear();
    AuxText.clear();
    VerticalAlignment = kAlignTop;
    BeforeString.clear();
    AfterString.clear();
    TextEffects = 0;
    ShrinkToFit = 0;
    SavedFormat.clear();
    WorkingValue1 = WorkingValue2 = -1;
    // TextFlags is set whole, so Bold, Italic, Frame, Wordwrap and Kinsoku start cleared, and only
    // DefaultPitch and AutoLineFeed start set.
    TextFlags = kTextDefaultPitch | kTextAutoLineFeed;
}

// A plain label never takes a value, so the answer is always false.
bool FvText::SetValue(const std::string&) { return false; }

std::string FvText::InsertMaskCommas(const std::string& mask) const {
    if (!HasTextFlag(kTextComma) || mask.empty()) return mask;
    const char first = mask[0];
    if (first != '*' && first != '9' && first != 'B' && first != 'Z') return mask;

    // The integer part runs up to the first '.'. When there is none, find returns npos, and min
    // turns that into the mask's size.
    const std::size_t integer_end = std::min(mask.find('.'), mask.size());
    // Right to left: a "," before every third position, none at the front.
    std::string grouped;
    // For "ZZZZ9.99" the integer part "ZZZZ9" is read backwards as 9, Z, Z, Z, Z and built as
    // "9ZZ,ZZ". Reversed, that gives "ZZ,ZZ9", and ".99" is then appended.
    for (std::size_t i = 0; i < integer_end; ++i) {
        if (i > 0 && i % 3 == 0) grouped += ',';
        grouped += mask[integer_end - 1 - i];
    }
    std::reverse(grouped.begin(), grouped.end());
    return grouped + mask.substr(integer_end);
}

void FvText::CopyFrom(const FvText& source) {
    Width = source.Width;
    Height = source.Height;
    Extra87 = source.Extra87;
    Extra88 = source.Extra88;
    Extra89 = source.Extra89;
    Extra90 = source.Extra90;
    Direction = source.Direction;
    Angle = source.Angle;
    Alignment = source.Alignment;
    LinePitch = source.LinePitch;
    Format = source.Format;
    ReplaceCharacter = source.ReplaceCharacter;
    HanFontNo = source.HanFontNo;
    HanFontWidth = source.HanFontWidth;
    HanFontHeight = source.HanFontHeight;
    HanCharacterPitch = source.HanCharacterPitch;
    ZenFontNo = source.ZenFontNo;
    ZenFontWidth = source.ZenFontWidth;
    ZenFontHeight = source.ZenFontHeight;
    ZenCharacterPitch = source.ZenCharacterPitch;
    CharacterRatio = source.CharacterRatio;
    TextColor = source.TextColor;
    UnderLine = source.UnderLine;
    UnderLineColor = source.UnderLineColor;
    DeleteLine = source.DeleteLine;
    DeleteLineColor = source.DeleteLineColor;
    FillPattern = source.FillPattern;
    FillColor = source.FillColor;
    LineStyle = source.LineStyle;
    LineWidth = source.LineWidth;
    LineColor = source.LineColor;
    MarginLeft = source.MarginLeft;
    MarginTop = source.MarginTop;
    Text = source.Text;
    AuxText = source.AuxText;
    MarginRight = source.MarginRight;
    MarginBottom = source.MarginBottom;
    VerticalAlignment = source.VerticalAlignment;
    BeforeString = source.BeforeString;
    AfterString = source.AfterString;
    TextEffects = source.TextEffects;
    ShrinkToFit = source.ShrinkToFit;
    SavedFormat = source.SavedFormat;
    // The nine flags are copied one by one rather than assigning TextFlags whole, so any other
    // bits keep the target's values.
    for (std::uint32_t flag : {kTextBold, kTextItalic, kTextComma, kTextDefaultPitch, kTextReverse, kTextAutoLineFeed,
                               kTextFrame, kTextWordwrap, kTextKinsoku})
        SetTextFlag(flag, source.HasTextFlag(flag));
    FvObject::CopyFrom(source);
}

std::unique_ptr<FvObject> FvText::Clone() const {
    // The copy starts from its defaults, so the working values and the rotation cache, which
    // CopyFrom skips, keep their initial values.
    auto copy = std::make_unique<FvText>();
    copy->CopyFrom(*this);
    return copy;
}

void FvText::AssignDefaultName(FvFedObject& form) { MakeUniqueName(form, "Label"); }

int FvText::PrepareForLegacyFormat(int mode) {
    if (mode != kSaveModeLegacy) return kLegacyKeep;
    // Only VerticalAlignment changes; every other member is written as it is.
    VerticalAlignment = kAlignTop;
    return kLegacyConverted;
}

}  // namespace fv
