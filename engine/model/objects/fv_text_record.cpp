// The record of a text in form files. Records of editors older than object
// schema 10 carry no version word; their object schema tells which later
// groups of fields they hold.

#include "engine/model/objects/fv_text.h"
#include "engine/model/serial/record_fields.h"

namespace fv {
namespace {

constexpr std::uint32_t kTextRecordVersion = 22;
// Object schemas from which the optional groups are present.
constexpr std::uint32_t kSchemaWithLayoutFlags = 1;      // DefaultPitch, Reverse, AutoLineFeed
constexpr std::uint32_t kSchemaWithMarginsAndTexts = 3;  // right and bottom margins … AfterString
constexpr std::uint32_t kSchemaWithComma = 4;

}  // namespace

void FvText::SerializeTextFlag(CArchive& ar, std::uint32_t flag) {
    std::uint32_t value = HasTextFlag(flag) ? 1 : 0;
    SerializeField(ar, value);
    if (ar.is_loading()) SetTextFlag(flag, (value & 1) != 0);
}

void FvText::Serialize(CArchive& ar) {
    SerializeBasePart<FvObject>(*this, ar);
    const bool loading = ar.is_loading();
    // A writer writes every group; a reader of an old record asks its schema.
    const std::uint32_t schema = loading ? ar.object_schema() : CArchive::no_schema;
    const std::uint32_t version = SerializeOwnVersion(ar, kTextRecordVersion, kLegacyRecordVersion);

    SerializeFields(ar, Width, Height, Extra87, Extra88, Extra89, Extra90, Direction, Angle, Alignment, LinePitch);
    SerializeTextFlag(ar, kTextWordwrap);
    SerializeTextFlag(ar, kTextKinsoku);
    SerializeFields(ar, Format, ReplaceCharacter, HanFontNo, HanFontWidth, HanFontHeight, HanCharacterPitch, ZenFontNo,
                    ZenFontWidth, ZenFontHeight, ZenCharacterPitch, CharacterRatio);
    SerializeTextFlag(ar, kTextBold);
    SerializeTextFlag(ar, kTextItalic);
    SerializeFields(ar, TextColor, UnderLine, UnderLineColor, DeleteLine, DeleteLineColor, FillPattern, FillColor,
                    LineStyle, LineWidth, LineColor);
    SerializeTextFlag(ar, kTextFrame);
    SerializeFields(ar, MarginLeft, MarginTop, Text, AuxText);

    if (schema >= kSchemaWithLayoutFlags) {
        SerializeTextFlag(ar, kTextDefaultPitch);
        SerializeTextFlag(ar, kTextReverse);
        SerializeTextFlag(ar, kTextAutoLineFeed);
    } else {
        SetTextFlag(kTextDefaultPitch, true);
        SetTextFlag(kTextReverse, false);
        SetTextFlag(kTextAutoLineFeed, true);
    }
    // The oldest records kept the extents as drawn; the direction decides
    // which of them runs along the text.
    if (loading && schema <= kSchemaWithLayoutFlags) SetSize(Width, Height, Direction);

    if (schema >= kSchemaWithMarginsAndTexts) {
        SerializeFields(ar, MarginRight, MarginBottom, VerticalAlignment, BeforeString, AfterString);
    } else {
        MarginRight = MarginBottom = 0;
        VerticalAlignment = kAlignTop;
        BeforeString.clear();
        AfterString.clear();
    }
    if (schema >= kSchemaWithComma)
        SerializeTextFlag(ar, kTextComma);
    else
        SetTextFlag(kTextComma, false);

    if (version > 20) SerializeField(ar, TextEffects);
    if (version > 21) SerializeField(ar, ShrinkToFit);
    if (loading) SavedFormat = Format;
}

void FvText::SerializeTagged(CArchive& ar) { SerializeTaggedAs<FvText>(*this, ar); }

}  // namespace fv
