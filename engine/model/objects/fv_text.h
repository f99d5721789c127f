#pragma once
// FvText: the fixed text of a form (a label). A rectangle holding one text
// drawn with two fonts, a half-width font for single-byte characters and a
// full-width font for the double-byte characters of code page 932, each with
// its own size and pitch, plus line pitch, margins, alignments, direction,
// character rotation, decoration lines, text effects, fill and frame.
//
// It is also the base of the field classes (FvData, FvTextField) and of the
// list (FvList): they inherit every member and most operations. The mask
// members (Format, ReplaceCharacter, BeforeString, AfterString, Comma) mean
// something only to those classes.
//
// Record: the FvObject part (a nested chunk when tagged), a version (10 in
// the legacy save mode, else 22; absent below object schema 10, then 10),
// then Width, Height, Extra87-90, Direction, Angle, Alignment, LinePitch,
// Wordwrap, Kinsoku, Format, ReplaceCharacter, the half-width font (number,
// width, height, pitch), the full-width font likewise, CharacterRatio, Bold,
// Italic, TextColor, UnderLine and its colour, DeleteLine and its colour,
// FillPattern, FillColor, LineStyle, LineWidth, LineColor, Frame,
// MarginLeft, MarginTop, Text, AuxText, DefaultPitch, Reverse, AutoLineFeed
// (object schema 1 on), MarginRight, MarginBottom, VerticalAlignment,
// BeforeString, AfterString (schema 3 on), Comma (schema 4 on); from version
// 21 on TextEffects and from version 22 on ShrinkToFit. Flags are stored as
// DWORDs 0 or 1. All lengths are form units (1/1000 twip), font sizes
// hundredths of a point.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/model/form/fv_object.h"
#include "engine/model/objects/fv_graphic.h"

namespace fv {

class FvText : public FvObject {
    FV_DECLARE_SERIAL(FvText)
public:
    // Property codes of the text kinds (the list's and fields' own included);
    // 2-12 are the common and line-art ones.
    enum TextPropertyCode : std::uint16_t {
        kPropCodeTextColor = 1,
        kPropCodeWidth = 13,
        kPropCodeHeight = 14,
        kPropCodeBold = 20,
        kPropCodeItalic = 21,
        kPropCodeDeleteLine = 22,
        kPropCodeUnderLine = 23,
        kPropCodeFontNo = 24,    // both fonts at once
        kPropCodeFontSize = 25,  // both font heights at once (widths 0)
        kPropCodeAlignment = 26,
        kPropCodeDirection = 31,
        kPropCodeText = 35,
        kPropCodeReplaceCharacter = 36,
        kPropCodeAuxText = 37,
        kPropCodeFormat = 38,
        kPropCodeAngle = 41,
        kPropCodeWordwrap = 42,
        kPropCodeKinsoku = 43,
        kPropCodeUnderLineColor = 44,
        kPropCodeDeleteLineColor = 45,
        kPropCodeReverse = 46,
        kPropCodeAutoLineFeed = 47,
        kPropCodeDefaultPitch = 48,
        kPropCodeMarginLeft = 49,
        kPropCodeMarginTop = 50,
        kPropCodeZenCharacterPitch = 51,
        kPropCodeHanCharacterPitch = 52,
        kPropCodeLinePitch = 53,
        kPropCodeZenFontNo = 54,
        kPropCodeHanFontNo = 55,
        kPropCodeHanFontWidth = 56,
        kPropCodeHanFontHeight = 57,
        kPropCodeZenFontWidth = 58,
        kPropCodeZenFontHeight = 59,
        kPropCodeExtra87 = 87,
        kPropCodeExtra88 = 88,
        kPropCodeExtra89 = 89,
        kPropCodeExtra90 = 90,
        kPropCodeCharacterRatio = 91,
        kPropCodeTurnKeepingAnchor = 93,  // a new Direction that keeps the rectangle's corner
        kPropCodeBeforeString = 96,
        kPropCodeAfterString = 97,
        kPropCodeMarginRight = 98,
        kPropCodeMarginBottom = 99,
        kPropCodeVerticalAlignment = 100,
        kPropCodeComma = 104,
        kPropCodeFieldNumber = 122,
        kPropCodeListColumns = 123,
        kPropCodeListRows = 124,
        kPropCodeCellText = 125,  // "column:row:text"
        kPropCodeTextEffects = 128,
        kPropCodeURL = 200,
        kPropCodeShrinkToFit = 214,
        kPropCodeValue = 1001,
    };

    // Bits of TextFlags.
    enum TextFlag : std::uint32_t {
        kTextBold = 1u << 0,
        kTextItalic = 1u << 1,
        kTextComma = 1u << 2,
        kTextDefaultPitch = 1u << 3,  // code 25 also sets the pitches from the size
        kTextReverse = 1u << 4,       // a character mask keeps the rightmost characters
        kTextAutoLineFeed = 1u << 5,
        kTextFrame = 1u << 6,
        kTextWordwrap = 1u << 7,
        kTextKinsoku = 1u << 8,
    };

    // Alignment: 1 left, 2 right, 3 centre, 4 even. VerticalAlignment:
    // 1 top, 2 centre, 3 bottom.
    static constexpr std::int32_t kAlignLeft = 1;
    static constexpr std::int32_t kAlignTop = 1;

    FvText();
    // Immediate drawing: a default text in the rectangle, with the text
    // when one is given.
    FvText(const Rect& rect, const char* text);
    ~FvText() override;

    void Serialize(CArchive& ar) override;
    void SerializeTagged(CArchive& ar) override;
    std::uint32_t GetClassTag() const override { return kTagFvText; }
    // The directed rectangle; with the pen and Frame inflated by
    // (LineWidth + 3) / 2.
    Rect GetRect(bool with_pen) const override;
    // What the (possibly freely rotated) text covers; see the .cpp.
    Rect GetUpdateRect(bool with_pen) const override;
    void SetRect(const Rect& rect) override;
    int HitTest(const Rect& area) const override;
    int GetObjectType() const override { return kObjectTypeText; }
    void ApplyChanges(const CPropertyMap& changes, CChangeDataList* records) override;
    void AssignDefaultName(FvFedObject& form) override;
    int GetEditFlags() const override { return 60; }
    std::uint32_t GetForeColor() const override { return TextColor; }
    // Position and extents follow the ratio; the font metrics follow the new
    // cell size `to` and DefaultPitch is cleared.
    void Scale(const Size& from, const Size& to) override;
    std::unique_ptr<FvObject> Clone() const override;
    bool HasProperty(std::uint16_t code) const override;
    bool GetPropertyPtr(std::uint16_t code, const void*& value, int& type) const override;
    // Mode 1: VerticalAlignment becomes top (the legacy format has no other).
    int PrepareForLegacyFormat(int mode) override;

    // A fixed text has no value; fields override this. True when the value
    // changed.
    virtual bool SetValue(const std::string& value);
    // With Comma set and a numeric mask (first character * 9 B Z), the mask
    // with "," between every three integer positions ("ZZZ9" -> "Z,ZZ9"),
    // as the designer shows it; otherwise the mask unchanged.
    virtual std::string InsertMaskCommas(const std::string& mask) const;

    // Every member but the rotation cache and the working values, then the
    // FvObject members.
    void CopyFrom(const FvText& source);
    using FvObject::CopyFrom;

    bool HasTextFlag(std::uint32_t flag) const { return (TextFlags & flag) != 0; }
    void SetTextFlag(std::uint32_t flag, bool on) { TextFlags = on ? TextFlags | flag : TextFlags & ~flag; }

    std::int32_t Width = 0;                                           // 13, along the reading direction
    std::int32_t Height = 0;                                          // 14, across it
    std::int32_t Extra87 = 0, Extra88 = 0, Extra89 = 0, Extra90 = 0;  // kept, copied and stored
    // 31: 1-4 the directions of FvObject; 0 or below a free rotation of
    // -Direction / 100 degrees.
    std::int32_t Direction = kDirectionUpright;
    std::int32_t Angle = 0;                      // 41, character rotation, 1/100 degree
    std::int32_t Alignment = kAlignLeft;         // 26
    std::int32_t LinePitch = 0;                  // 53
    std::string Format;                          // 38, format mask of fields
    std::string ReplaceCharacter;                // 36
    std::int32_t HanFontNo = 0;                  // 55, FontNo of a font of the form
    std::int32_t HanFontWidth = 0;               // 56
    std::int32_t HanFontHeight = 0;              // 57
    std::int32_t HanCharacterPitch = 0;          // 52
    std::int32_t ZenFontNo = 0;                  // 54
    std::int32_t ZenFontWidth = 0;               // 58
    std::int32_t ZenFontHeight = 0;              // 59
    std::int32_t ZenCharacterPitch = 0;          // 51
    std::int32_t CharacterRatio = 0;             // 91: 0 full-width is two half-widths, 1 three halves
    std::uint32_t TextColor = 0;                 // 1, 0x00BBGGRR
    std::int32_t UnderLine = 0;                  // 23: 0 none, 1 solid … 7 double
    std::uint32_t UnderLineColor = 0;            // 44
    std::int32_t DeleteLine = 0;                 // 22
    std::uint32_t DeleteLineColor = 0;           // 45
    std::int32_t FillPattern = kFillNone;        // 8, set by 16-bit changes
    std::uint32_t FillColor = 0;                 // 7
    std::int32_t LineStyle = kLineSolid;         // 10, frame line, set by 16-bit changes
    std::int32_t LineWidth = 15000;              // 9
    std::uint32_t LineColor = 0;                 // 11
    std::int32_t MarginLeft = 0;                 // 49
    std::int32_t MarginTop = 0;                  // 50
    std::string Text;                            // 35
    std::string AuxText;                         // 37, kept, copied and stored
    std::int32_t MarginRight = 0;                // 98
    std::int32_t MarginBottom = 0;               // 99
    std::int32_t VerticalAlignment = kAlignTop;  // 100
    std::string BeforeString;                    // 96
    std::string AfterString;                     // 97
    std::int32_t TextEffects = 0;                // 128: 0 none, 1 shadow, 2 outline, 3 both, 4 emboss, 5 engrave
    std::int32_t ShrinkToFit = 0;                // 214, BOOL
    std::string SavedFormat;                     // Format as loaded, which clearing the fields restores
    std::int32_t WorkingValue1 = -1;             // neither stored nor copied
    std::int32_t WorkingValue2 = -1;
    std::uint32_t TextFlags = kTextDefaultPitch | kTextAutoLineFeed;

protected:
    // How code 25 treats LinePitch: the text and the text field set it only
    // with DefaultPitch (together with both pitches), the data field and the
    // list always.
    enum class FontSizeRule { kLinePitchWithDefaultPitch, kLinePitchAlways };

    // One code of the map that every text kind applies the same way (1,
    // 7-14, 20-26, 31, 35, 41, 44-46, 48-59, 87-90, 93, 98-100, 128, 214);
    // false for any other code.
    bool ApplySharedTextChange(std::uint16_t code, const PropertyValue& value, CChangeDataList* records,
                               FontSizeRule rule);
    // A flag code: the bit travels as a 32-bit 0 or 1, bit 0 of the result counts.
    void ApplyTextFlagChange(CChangeDataList* records, std::uint16_t code, std::uint32_t flag,
                             const PropertyValue& value);
    // Code 24: both font numbers, recorded as 55 and 54.
    void ApplyFontNo(CChangeDataList* records, std::int32_t font_no);
    // Code 25: both font heights v and widths 0; the pitches 100 v and 200 v
    // with DefaultPitch; LinePitch 200 v as the rule says.
    void ApplyFontSize(CChangeDataList* records, std::int32_t size, FontSizeRule rule);
    // Code 93: the new direction and the anchor that keeps the rectangle's
    // top-left corner.
    void ApplyTurnKeepingAnchor(CChangeDataList* records, std::int32_t direction);
    // After code 91: the font metrics derived from the owning layer's
    // character grid (nothing without a layer); each recorded under its code.
    void ApplyGridMetrics(CChangeDataList* records);

    // FvText's answers, for the classes that change which codes they offer.
    bool GetTextPropertyPtr(std::uint16_t code, const void*& value, int& type) const;

private:
    void InitDefaults();
    void SerializeTextFlag(CArchive& ar, std::uint32_t flag);

    // sin and cos of the last free rotation GetUpdateRect computed.
    mutable double rotation_sin_ = 0.0;
    mutable double rotation_cos_ = 1.0;
};

}  // namespace fv
