#pragma once
// CXListCell: one cell of a list object (IFvListCell), handed out by the
// list's FvListCell(Column, Row); a position beyond the list, or one whose
// cell the form file does not hold, raises message 20027 instead. The host
// sets the cell's own text and look, for example one coloured row of an
// invoice list. Reads come from the cell; writes go through the form's
// change path with the cell as the object, so they are recorded under the
// cell's id (a cell's text under the list's id with the cell's address).
//
// Every member but Column and Row first makes the list's checks (attached,
// form open, the property valid for the list's kind and layer mode), then
// checks that the wrapper has its cell (message 20017).

#include <cstdint>
#include <string>

#include "platform/automation/dispatch.h"

namespace fv {

class CXObject;
class FvObject;
class FvLayer;

class CXListCell : public platform::automation::Dispatch {
public:
    using Variant = platform::automation::Variant;

    CXListCell(CXObject* list, FvObject* cell, std::int32_t column, std::int32_t row);
    ~CXListCell() override;

    const platform::automation::DispatchTable& dispatch_table() const override;

    CXObject* List() const { return list_; }
    FvObject* Cell() const { return cell_; }
    // Drops the list and the cell: every later member but Column and Row
    // raises message 20017.
    void Detach() {
        list_ = nullptr;
        cell_ = nullptr;
    }

    // IFvListCell
    std::int32_t Column() const { return column_; }
    std::int32_t Row() const { return row_; }
    Variant Text();
    void SetText(const Variant& value);
    bool Transparent();
    void SetTransparent(bool value);
    std::int32_t BackColor();
    void SetBackColor(std::int32_t value);
    std::int32_t FillPattern();
    void SetFillPattern(std::int32_t value);
    std::int32_t FillColor();
    void SetFillColor(std::int32_t value);
    std::int32_t Angle();
    void SetAngle(std::int32_t value);
    std::int32_t Alignment();
    void SetAlignment(std::int32_t value);
    std::string Format();
    void SetFormat(const std::string& value);
    std::string ReplaceCharacter();
    void SetReplaceCharacter(const std::string& value);
    std::string ZenFontName();
    void SetZenFontName(const std::string& value);
    std::int32_t ZenFontHeight();
    void SetZenFontHeight(double value);
    std::int32_t ZenFontWidth();
    void SetZenFontWidth(double value);
    std::int32_t ZenCharacterPitch();
    void SetZenCharacterPitch(double value);
    std::string HanFontName();
    void SetHanFontName(const std::string& value);
    std::int32_t HanFontHeight();
    void SetHanFontHeight(double value);
    std::int32_t HanFontWidth();
    void SetHanFontWidth(double value);
    std::int32_t HanCharacterPitch();
    void SetHanCharacterPitch(double value);
    bool Bold();
    void SetBold(bool value);
    bool Italic();
    void SetItalic(bool value);
    bool DefaultPitch();
    void SetDefaultPitch(bool value);
    std::int32_t TextColor();
    void SetTextColor(std::int32_t value);
    std::int32_t MarginTop();
    void SetMarginTop(double value);
    std::int32_t MarginBottom();
    void SetMarginBottom(double value);
    std::int32_t MarginLeft();
    void SetMarginLeft(double value);
    std::int32_t MarginRight();
    void SetMarginRight(double value);
    bool Reverse();
    void SetReverse(bool value);
    std::string AfterString();
    void SetAfterString(const std::string& value);
    std::string BeforeString();
    void SetBeforeString(const std::string& value);
    bool Comma();
    std::int32_t UnderLine();
    void SetUnderLine(std::int32_t value);
    std::int32_t UnderLineColor();
    void SetUnderLineColor(std::int32_t value);
    std::int32_t DeleteLine();
    void SetDeleteLine(std::int32_t value);
    std::int32_t DeleteLineColor();
    void SetDeleteLineColor(std::int32_t value);
    std::int32_t VerticalAlignment();
    void SetVerticalAlignment(std::int32_t value);
    std::int32_t StartX();
    std::int32_t StartY();
    std::int32_t Width();
    std::int32_t Height();
    std::int32_t TextEffects();
    void SetTextEffects(std::int32_t value);

private:
    // The member checks of a validity id; the cell when they pass.
    FvObject& Checked(int validity_id) const;
    bool InApMode() const;
    int HostUnit() const;
    std::int32_t ReadLong(int validity_id, std::uint16_t code) const;
    std::string ReadString(int validity_id, std::uint16_t code) const;
    void Write(std::uint16_t code, std::int32_t value);
    void Write16(std::uint16_t code, std::int16_t value);
    void WriteString(std::uint16_t code, const std::string& value);

    std::int32_t GetLength(int validity_id, std::uint16_t code) const;
    void SetLength(int validity_id, std::uint16_t code, double value);
    std::int32_t GetFontSize(int validity_id, std::uint16_t code) const;
    void SetFontSize(int validity_id, std::uint16_t code, double value, bool allow_zero);
    void SetColor(int validity_id, std::uint16_t code, std::int32_t value);
    void SetBool(int validity_id, std::uint16_t code, bool value);
    std::string GetFontName(int validity_id, std::uint16_t code) const;
    void SetFontName(int validity_id, std::uint16_t code, const std::string& face);

    CXObject* list_;
    FvObject* cell_;
    std::int32_t row_;
    std::int32_t column_;
};

}  // namespace fv
