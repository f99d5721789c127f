#pragma once
// FvList: a table field. A rectangle divided into ListColumns × ListRows
// cells, each a complete data field (FvData) with its own rectangle, text
// attributes, mask and value. The host fills cells by column and row; the
// list's own text attributes act as the attributes of all cells (setting one
// on the list sets it on every cell). Columns and rows count from 0.
//
// Cells beyond the counts may stay in the map (reducing a count keeps them,
// so raising it again brings them back). Operations that walk the grid
// (storing the tagged form, offsetting, laying out) visit only the counted
// positions; operations that walk the map (setting attributes, copying,
// destruction, the legacy form) visit every cell.
//
// A list may lack a cell at a position (a new list, or a loaded one whose
// cell chunk was skipped). Such positions are passed over; a new cell that
// has no neighbour to copy gets the list's own text attributes.
//
// Record: the FvText part (a nested chunk when tagged), a version (10 in
// the legacy save mode, else 21; always present), ListColumns (WORD),
// ListRows (WORD), FieldNumber; the cells (legacy: the map as a count and,
// per entry in map order, the key and the cell as an object record; tagged:
// per row and, within it, per column the cell's chunk); from version 21 on
// URL and the 8 bytes of Expire. A stored count outside 0 to kMaxListCount
// marks a damaged file.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/model/objects/fv_data.h"
#include "engine/model/objects/fv_text.h"
#include "engine/model/objects/list_cell_attributes.h"
#include "engine/model/objects/list_cell_map.h"

namespace fv {

class FvList : public FvText {
    FV_DECLARE_SERIAL(FvList)
public:
    // The largest column or row count SetColumns and SetRows accept.
    static constexpr int kMaxListCount = 250;

    FvList();
    ~FvList() override;

    void Serialize(CArchive& ar) override;
    void SerializeTagged(CArchive& ar) override;
    std::uint32_t GetClassTag() const override { return kTagFvList; }
    // The directed rectangle; with the pen inflated by the frame of the
    // cell at (0, 0) when that cell has one.
    Rect GetRect(bool with_pen) const override;
    Rect GetUpdateRect(bool with_pen) const override { return GetRect(with_pen); }
    // Lays the cells out in the rectangle (see the .cpp), then takes it.
    void SetRect(const Rect& rect) override;
    int GetObjectType() const override { return kObjectTypeList; }
    void ApplyChanges(const CPropertyMap& changes, CChangeDataList* records) override;
    void AssignDefaultName(FvFedObject& form) override;
    int GetEditFlags() const override { return 28; }
    // The list and every cell of the grid.
    void Offset(const Size& d) override;
    std::int32_t GetFieldNumber() const override { return FieldNumber; }
    void SetFieldNumber(std::int32_t number) override { FieldNumber = number; }
    // A clone whose cells, too, belong to `layer`.
    std::unique_ptr<FvObject> CloneForLayer(FvLayer* layer) const override;
    std::unique_ptr<FvObject> Clone() const override;
    bool IsField() const override { return true; }
    bool HasProperty(std::uint16_t code) const override;
    bool GetPropertyPtr(std::uint16_t code, const void*& value, int& type) const override;
    // Mode 1: the list's attributes are pushed onto every cell and the cells
    // laid out evenly, as the legacy format expects; the answer is 2.
    int PrepareForLegacyFormat(int mode) override;
    // The cells of the grid, columns outer, rows inner.
    void ForEachListCell(const std::function<void(FvObject&)>& visit) override;
    // The list has no value of its own.
    bool SetValue(const std::string&) override { return false; }

    // The FvText members, the counts, FieldNumber, a clone of every cell of
    // the source's map (belonging to this list's layer), and URL. Expire is
    // not copied.
    void CopyFrom(const FvList& source);
    using FvText::CopyFrom;

    // The cell at the position, or null.
    FvData* GetCell(int column, int row) const;
    // Nothing when the position has a cell; otherwise a clone of the
    // template there (null: of the cell at (0, 0); when there is none either,
    // a cell with the list's text attributes and no extent).
    void SetCell(int column, int row, const FvData* cell_template);
    // SetValue of the cell there; false when it did not change or there is
    // no cell.
    bool SetCellText(int column, int row, const std::string& text);
    // Code 125 only: the cell's Value as a text.
    bool GetCellPropertyPtr(int column, int row, std::uint16_t code, const void*& value, int& type) const;
    // A count of 1 to kMaxListCount: new columns (rows) copy their left
    // (upper) neighbours, dropped ones stay in the map, and the list's width
    // (height) becomes the sum of the cells of row (column) 0. False, and
    // nothing changed, for any other count.
    bool SetColumns(int count);
    bool SetRows(int count);
    // One attribute on every cell of the map, directly (nothing recorded);
    // Text and Format also on the list itself.
    void SetAllCells(int index, const CellAttributeValue& value);

    ListCellMap Cells;
    std::int16_t ListColumns = 0;  // 123
    std::int16_t ListRows = 0;     // 124
    std::int32_t FieldNumber = 0;  // 122
    std::string URL;               // 200
    std::int64_t Expire = 0;       // ms since 1970; stored as its 8 bytes

private:
    void InitDefaults();
    void SerializeLegacyCells(CArchive& ar);
    void SerializeTaggedCells(CArchive& ar);
    // The cells take the list's layer, as they are stored with it.
    void AdoptCells(FvLayer* layer);
    std::unique_ptr<FvData> MakeCellFromListAttributes() const;
    // The list's rectangle keeps its left and top and gets the extent along
    // x (horizontal) or y.
    void SetExtentFromCells(bool horizontal);
    void LayOutCells(const Rect& target);
    void LayOutEvenly();
    // A code that sets one of the list's text attributes, then every cell's.
    void ApplyListChange(std::uint16_t code, const PropertyValue& value, CChangeDataList* records);
    void ApplyCellText(const std::string& spec, CChangeDataList* records);
};

// Splits a cell address "column:row:text": the column and row as
// numbers (16 bits, read as atoi reads them) and the text after the second
// ":" (which may hold further ":"). False when there are not two ":".
bool ParseCellSpec(std::string& text, std::int16_t& column, std::int16_t& row, std::string_view spec);

}  // namespace fv
