/*
 * Implements a list: a grid of FvData cells held in a map keyed by column and row, whose own text
 * attributes act as every cell's defaults. SetCell makes a cell on demand from a given template,
 * from cell (0, 0), or from the list's attributes, and places it on the list's layer; AdoptCells
 * moves all cells when the list changes layer. CopyFrom and CloneForLayer rebuild the map cell by
 * cell. Property lookup hides the text codes that belong to the cells, and ParseCellSpec splits a
 * "column:row:text" spec.
 */
#include "engine/model/objects/fv_list.h"

#include <algorithm>

#include "engine/base/engine_math.h"
#include "engine/model/core/csv_splitter.h"
#include "engine/model/core/decimal_text.h"
#include "engine/model/properties/property_code_set.h"

namespace fv {
namespace {

constexpr std::int32_t kListClassNumber = 3;

}  // namespace

// The class record names FvObject as the base: a list is no FvText to a
// run-time kind-of test, though it has every member of one.
FV_IMPLEMENT_SERIAL(FvList, FvObject, 20)

FvList::FvList() { InitDefaults(); }

FvList::~FvList() = default;

void FvList::InitDefaults() {
    SeqNo = kListClassNumber;
    FieldNumber = 0;
    // A new list has no rows or columns, so ForEachListCell visits nothing until the counts are
    // set.
    ListRows = ListColumns = 0;
    Direction = kDirectionUpright;
    URL.clear();
    Expire = 0;
}

// Returns null when no cell is stored at that column and row.
FvData* FvList::GetCell(int column, int row) const { return Cells.Lookup(ListCellMap::MakeKey(column, row)); }

void FvList::SetCell(int column, int row, const FvData* cell_template) {
    const std::uint32_t key = ListCellMap::MakeKey(column, row);
    // An existing cell is kept, never replaced, so copying into a list that already has cells
    // leaves the target's cells at any keys both lists share.
    if (Cells.Lookup(key) != nullptr) return;
    // Without a template, a new cell copies cell (0, 0), so later cells match the first one.
    if (cell_template == nullptr) cell_template = GetCell(0, 0);
    std::unique_ptr<FvData> cell;
    if (cell_template != nullptr) {
        std::unique_ptr<FvObject> copy = cell_template->Clone();
        // The cast relies on cloning an FvData yielding an FvData.
        cell.reset(static_cast<FvData*>(copy.release()));
    } else {
        cell = MakeCellFromListAttributes();
    }
    cell->Layer = Layer;
    Cells.SetAt(key, std::move(cell));
}

// A new list has no cell to copy: its first cell takes the list's own text
// attributes (they act as every cell's) and no extent, so that the next
// layout divides the list evenly.
std::unique_ptr<FvData> FvList::MakeCellFromListAttributes() const {
    auto cell = std::make_unique<FvData>();
    // SeqNo is saved and restored around the copy, and Name is cleared, so the cell keeps its own
    // class number and does not take the list's name.
    const std::int32_t seq_no = cell->SeqNo;
    cell->FvText::CopyFrom(*this);
    cell->SeqNo = seq_no;
    cell->Name.clear();
    cell->Width = cell->Height = 0;
    return cell;
}

bool FvList::SetCellText(int column, int row, const std::string& text) {
    FvData* cell = GetCell(column, row);
    // False both when no cell exists at that place and when the cell refuses the value.
    return cell != nullptr && cell->SetValue(text);
}

bool FvList::GetCellPropertyPtr(int column, int row, std::uint16_t code, const void*& value, int& type) const {
    const FvData* cell = GetCell(column, row);
    // Only the cell text is served, and only for a cell that exists.
    if (cell == nullptr || code != kPropCodeCellText) return false;
    value = &cell->Value;
    type = kPropString;
    return true;
}

void FvList::SetAllCells(int index, const CellAttributeValue& value) {
    Cells.ForEach([&](std::uint32_t, FvData& cell) { SetCellAttribute(cell, index, value); });
    // Text and format also go to the list itself, so a cell later built from the list's attributes
    // carries them too.
    if (index == kCellText || index == kCellFormat) SetCellAttribute(*this, index, value);
}

void FvList::AdoptCells(FvLayer* layer) {
    Cells.ForEach([layer](std::uint32_t, FvData& cell) { cell.Layer = layer; });
}

// Whoever walks the cells of a list that has just joined a layer (a layer
// adopting what it read, a form mapping identifiers) finds every cell of
// the map on the list's layer, those beyond the counts included.
void FvList::ForEachListCell(const std::function<void(FvObject&)>& visit) {
    AdoptCells(Layer);
    // Columns run in the outer loop and rows in the inner one; only keys inside the counts are
    // visited, and places without a cell are skipped.
    for (int column = 0; column < ListColumns; ++column)
        for (int row = 0; row < ListRows; ++row)
            if (FvData* cell = GetCell(column, row)) visit(*cell);
}

void FvList::CopyFrom(const FvList& source) {
    FvText::CopyFrom(source);
    Width = source.Width;
    Height = source.Height;
    Direction = source.Direction;
    ListColumns = source.ListColumns;
    ListRows = source.ListRows;
    FieldNumber = source.FieldNumber;
    // Each source cell serves as the template for the cell at the same key, so the copy gets
    // cloned cells placed on this list's layer.
    source.Cells.ForEach([this](std::uint32_t key, const FvData& cell) {
        SetCell(ListCellMap::ColumnOf(key), ListCellMap::RowOf(key), &cell);
    });
    URL = source.URL;
}

std::unique_ptr<FvObject> FvList::Clone() const {
    auto copy = std::make_unique<FvList>();
    copy->CopyFrom(*this);
    return copy;
}

std::unique_ptr<FvObject> FvList::CloneForLayer(FvLayer* layer) const {
    std::unique_ptr<FvObject> copy = Clone();
    // Clone always builds an FvList, so the cast holds.
    auto& list = static_cast<FvList&>(*copy);
    list.Layer = layer;
    // The cells were put on the clone's old layer when they were copied, so they must follow the
    // new one as well.
    list.AdoptCells(layer);
    return copy;
}

void FvList::AssignDefaultName(FvFedObject& form) { MakeUniqueName(form, "List"); }

bool FvList::HasProperty(std::uint16_t code) const {
    // Each pair gives a low and a high code, and single codes appear as equal pairs.
    return IsInCodeRanges(code, {{1, 5},
                                 {7, 14},
                                 {20, 26},
                                 {31, 31},
                                 {36, 36},
                                 {41, 41},
                                 {44, 46},
                                 {48, 52},
                                 {54, 59},
                                 {87, 91},
                                 {93, 93},
                                 {96, 100},
                                 {123, 125},
                                 {128, 130},
                                 {200, 200},
                                 {214, 214},
                                 {1000, 1000}});
}

bool FvList::GetPropertyPtr(std::uint16_t code, const void*& value, int& type) const {
    switch (code) {
    case kPropCodeReplaceCharacter: value = &ReplaceCharacter, type = kPropString; return true;
    case kPropCodeFormat: value = &Format, type = kPropString; return true;
    case kPropCodeBeforeString: value = &BeforeString, type = kPropString; return true;
    case kPropCodeAfterString: value = &AfterString, type = kPropString; return true;
    case kPropCodeURL: value = &URL, type = kPropString; return true;
    case kPropCodeFieldNumber: value = &FieldNumber, type = kPropLong; return true;
    // The comma setting is a text flag bit, exposed as a long boolean rather than as a field.
    case kPropCodeComma: value = BoolValuePtr(HasTextFlag(kTextComma)), type = kPropLong; return true;
    // The counts are reported as shorts, unlike the long field number.
    case kPropCodeListColumns: value = &ListColumns, type = kPropShort; return true;
    case kPropCodeListRows: value = &ListRows, type = kPropShort; return true;
    // The list's direction, text and value are its cells' business.
    case kPropCodeDirection:
    case kPropCodeText:
    case kPropCodeWordwrap:
    case kPropCodeKinsoku:
    case kPropCodeAutoLineFeed:
    case kPropCodeLinePitch:
    case kPropCodeValue: return false;
    // Every other code goes through the text lookup shared with FvText.
    default: return GetTextPropertyPtr(code, value, type);
    }
}

// Needs two colons. Column and row come from the first two fields, and the text is everything
// after the second colon, colons included: "3:7:x:y" gives column 3, row 7 and text "x:y".
bool ParseCellSpec(std::string& text, std::int16_t& column, std::int16_t& row, std::string_view spec) {
    const std::size_t first = spec.find(':');
    const std::size_t second = first == std::string_view::npos ? first : spec.find(':', first + 1);
    // With fewer than two colons nothing is written to the outputs and the spec is rejected.
    if (second == std::string_view::npos) return false;

    CCsvSplitter splitter;
    splitter.SetSeparator(":");
    splitter.Split(spec);
    auto number = [&splitter](std::size_t index) {
        // A field the splitter did not produce counts as 0.
        return static_cast<std::int16_t>(index < splitter.GetCount() ? ReadLeadingDecimal(splitter.GetField(index).text)
                                                                     : 0);
    };
    column = number(0);
    row = number(1);
    text = std::string(spec.substr(second + 1));
    return true;
}

}  // namespace fv
