#pragma once
// CXObject: the automation object of one drawing object of an opened form
// (IFvObject). A host reaches it through the objects collections and reads
// and sets the object's properties: field values (Text, ListText), colours,
// visibility, positions and sizes, fonts, formats, barcode settings.
//
// Every property maps onto a property code of the model. A read asks the
// object for the value behind the code; a write goes through the form's
// change path, which changes the model and records the value for the page.
// Each member checks, before anything changes: that the form is open
// (message 20008), that the property is valid for the object's kind and its
// layer's mode (20003), and that the wrapper belongs to a form (20017).
//
// Lengths are in the control's unit (host_units.h); colours are OLE colours
// (system colours translated); enumerations are the fol values.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/automation/cx_object_properties.h"
#include "platform/automation/dispatch.h"

namespace fv {

class CXForm;
class CXLayer;
class CXListCell;
class CXPdf417;
class CXQr;
class CPropertyMap;
class FvObject;

class CXObject : public platform::automation::Dispatch {
public:
    using Variant = platform::automation::Variant;
    template <class T>
    using Ref = platform::automation::Ref<T>;

    CXObject(FvObject* object, CXLayer* layer);
    ~CXObject() override;

    const platform::automation::DispatchTable& dispatch_table() const override;

    // Drops the model and the layer (the layer wrapper is going): every
    // later member raises message 20017, as do the wrapper's 2-D parameter
    // objects and list cells.
    void Detach();

    FvObject* Object() const { return object_; }
    CXLayer* Layer() const { return layer_; }
    // Called when the layer wrapper goes: every later member raises 20017.
    void DetachLayer() { layer_ = nullptr; }
    // The form of the wrapper's layer, or null.
    CXForm* Form() const;

    // IFvObject
    std::string Name();
    Variant Text();
    void SetText(const Variant& value);
    std::int32_t ObjectType();
    bool Visible();
    void SetVisible(bool value);
    bool Transparent();
    void SetTransparent(bool value);
    std::int32_t BackColor();
    void SetBackColor(std::int32_t value);
    std::int32_t FillPattern();
    void SetFillPattern(std::int32_t value);
    std::int32_t FillColor();
    void SetFillColor(std::int32_t value);
    std::int32_t LineStyle();
    void SetLineStyle(std::int32_t value);
    std::int32_t LineWidth();
    void SetLineWidth(std::int32_t value);
    std::int32_t LineColor();
    void SetLineColor(std::int32_t value);
    std::int32_t StartX();
    void SetStartX(std::int32_t value);
    std::int32_t StartY();
    void SetStartY(std::int32_t value);
    std::int32_t EndX();
    void SetEndX(std::int32_t value);
    std::int32_t EndY();
    void SetEndY(std::int32_t value);
    std::int32_t Width();
    void SetWidth(std::int32_t value);
    std::int32_t Height();
    void SetHeight(std::int32_t value);
    std::int32_t RoundSize();
    void SetRoundSize(std::int32_t value);
    bool Frame();
    void SetFrame(bool value);
    std::int32_t CenterX();
    void SetCenterX(std::int32_t value);
    std::int32_t CenterY();
    void SetCenterY(std::int32_t value);
    std::int32_t RadiusX();
    void SetRadiusX(std::int32_t value);
    std::int32_t RadiusY();
    void SetRadiusY(std::int32_t value);
    std::int32_t ArcType();
    void SetArcType(std::int32_t value);
    std::int32_t StartAngle();
    void SetStartAngle(std::int32_t value);
    std::int32_t EndAngle();
    void SetEndAngle(std::int32_t value);
    std::int32_t PolyType();
    void SetPolyType(std::int32_t value);
    std::int32_t PolyCount();
    std::int32_t BarcodeType();
    bool CheckDigit();
    std::int32_t Direction();
    void SetDirection(std::int32_t value);
    bool Embed();
    std::string FileName();
    void SetFileName(const std::string& value);
    std::int32_t Angle();
    void SetAngle(std::int32_t value);
    std::int32_t Alignment();
    void SetAlignment(std::int32_t value);
    bool Wordwrap();
    void SetWordwrap(bool value);
    bool Kinsoku();
    void SetKinsoku(bool value);
    std::string Format();
    void SetFormat(const std::string& value);
    std::string ReplaceCharacter();
    void SetReplaceCharacter(const std::string& value);
    std::string ZenFontName();
    void SetZenFontName(std::string value);
    std::int32_t ZenFontHeight();
    void SetZenFontHeight(std::int32_t value);
    std::int32_t ZenFontWidth();
    void SetZenFontWidth(std::int32_t value);
    std::int32_t ZenCharacterPitch();
    void SetZenCharacterPitch(std::int32_t value);
    std::string HanFontName();
    void SetHanFontName(std::string value);
    std::int32_t HanFontHeight();
    void SetHanFontHeight(std::int32_t value);
    std::int32_t HanFontWidth();
    void SetHanFontWidth(std::int32_t value);
    std::int32_t HanCharacterPitch();
    void SetHanCharacterPitch(std::int32_t value);
    bool Bold();
    void SetBold(bool value);
    bool Italic();
    void SetItalic(bool value);
    bool DefaultPitch();
    void SetDefaultPitch(bool value);
    std::int32_t LinePitch();
    void SetLinePitch(std::int32_t value);
    std::int32_t TextColor();
    void SetTextColor(std::int32_t value);
    std::int32_t Column();
    void SetColumn(std::int32_t value);
    std::int32_t Row();
    void SetRow(std::int32_t value);
    std::int32_t ColumnWidth();
    void SetColumnWidth(std::int32_t value);
    std::int32_t RowHeight();
    void SetRowHeight(std::int32_t value);
    std::int32_t MarginTop();
    void SetMarginTop(std::int32_t value);
    std::int32_t MarginBottom();
    void SetMarginBottom(std::int32_t value);
    std::int32_t MarginLeft();
    void SetMarginLeft(std::int32_t value);
    std::int32_t MarginRight();
    void SetMarginRight(std::int32_t value);
    bool AutoLineFeed();
    void SetAutoLineFeed(bool value);
    bool Reverse();
    void SetReverse(bool value);
    std::int32_t CharacterRatio();
    void SetCharacterRatio(std::int32_t value);
    Ref<platform::automation::Dispatch> OleObject();
    std::int32_t FieldNumber();
    std::string AfterString();
    void SetAfterString(std::string value);
    std::string BeforeString();
    void SetBeforeString(std::string value);
    bool Comma();
    std::int32_t UnderLine();
    void SetUnderLine(std::int32_t value);
    std::int32_t UnderLineColor();
    void SetUnderLineColor(std::int32_t value);
    std::int32_t DeleteLine();
    void SetDeleteLine(std::int32_t value);
    std::int32_t DeleteLineColor();
    void SetDeleteLineColor(std::int32_t value);
    std::int32_t BarcodeColor();
    void SetBarcodeColor(std::int32_t value);
    std::int32_t AdjustType();
    void SetAdjustType(std::int32_t value);
    std::int32_t BarWidth();
    void SetBarWidth(std::int32_t value);
    std::int32_t BarAdjust();
    void SetBarAdjust(std::int32_t value);
    bool StandardSize();
    void SetStandardSize(bool value);
    std::int32_t ListColumns();
    std::int32_t ListRows();
    std::int32_t EndColumn();
    void SetEndColumn(std::int32_t value);
    std::int32_t EndRow();
    void SetEndRow(std::int32_t value);
    void MoveTop();
    void MoveBottom();
    std::int32_t BarSize(std::int32_t index);
    void SetBarSize(std::int32_t index, std::int32_t value);
    std::string ListText(std::int32_t column, std::int32_t row);
    void SetListText(std::int32_t column, std::int32_t row, const Variant& value);
    Ref<CXPdf417> FvPdf417();
    std::int32_t VerticalAlignment();
    void SetVerticalAlignment(std::int32_t value);
    Ref<CXQr> FvQR();
    Ref<CXListCell> FvListCell(std::int32_t column, std::int32_t row);
    std::int32_t StartArrowType();
    void SetStartArrowType(std::int32_t value);
    std::int32_t EndArrowType();
    void SetEndArrowType(std::int32_t value);
    std::int32_t StartArrowExtent();
    void SetStartArrowExtent(std::int32_t value);
    std::int32_t EndArrowExtent();
    void SetEndArrowExtent(std::int32_t value);
    std::int32_t StartArrowLength();
    void SetStartArrowLength(std::int32_t value);
    std::int32_t EndArrowLength();
    void SetEndArrowLength(std::int32_t value);
    std::int32_t TextEffects();
    void SetTextEffects(std::int32_t value);
    std::string URL();
    void SetURL(std::string value);

    // The field-value path of the form (form_changes.h), after the checks.
    void SetFieldValue(const std::string& text);
    void SetCellText(std::int32_t column, std::int32_t row, const std::string& text);

    // What the 2-D parameter objects and list cells share of the wrapper.
    // The member checks of the validity id (-1: none), then reading or
    // writing by property code.
    void CheckMember(int validity_id) const;
    const void* ReadProperty(std::uint16_t code, int& type) const;
    std::int32_t ReadLong(std::uint16_t code) const;
    std::string ReadString(std::uint16_t code) const;
    void WriteProperty(std::uint16_t code, const CPropertyMap& changes);
    // The whole control's NullBlank flag, for value checks.
    bool NullBlank() const;
    int HostUnit() const;

private:
    Variant Get(const PropertySpec& spec);
    void Put(const PropertySpec& spec, const Variant& value);
    std::int32_t GetLong(const PropertySpec& spec) { return Get(spec).to_i4(); }
    bool GetBool(const PropertySpec& spec) { return Get(spec).to_i4() != 0; }
    std::string GetString(const PropertySpec& spec) { return Get(spec).to_string(); }
    void CheckAttached() const;
    void CheckListIndex(std::int32_t column, std::int32_t row);
    // The internal layer mode is AP (1).
    bool InApMode() const;

    FvObject* object_;
    CXLayer* layer_;
    Ref<CXPdf417> pdf417_;
    Ref<CXQr> qr_;
    std::vector<Ref<CXListCell>> cells_;
};

}  // namespace fv
