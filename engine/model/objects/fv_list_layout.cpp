// Where the cells of a list lie: the list's rectangle, the column and row
// counts, and laying the cells out in a new rectangle.

#include <algorithm>

#include "engine/base/engine_math.h"
#include "engine/model/core/coord_math.h"
#include "engine/model/form/fv_layer.h"
#include "engine/model/objects/fv_list.h"

namespace fv {
namespace {

constexpr std::int32_t kLayerModeGrid = 2;  // positions on the character grid

// A length on the character grid: a whole number of cells g, at least one.
// Without a usable grid the length stays.
std::int64_t SnapToGrid(std::int64_t length, std::int64_t g) {
    if (g <= 0 || length % g == 0) return length;
    const std::int64_t snapped = length / g * g;
    return snapped != 0 ? snapped : g;
}

// A cell's new extent along one axis: the old extent scaled like the list,
// or an equal share of the list for a cell without extent (and for every
// cell of a list that had none, which has no scale to follow).
std::int64_t ScaledExtent(std::int64_t cell_extent, bool cell_has_extent, std::int64_t old_list, std::int64_t new_list,
                          int count) {
    if (!cell_has_extent || old_list == 0) return new_list / count;
    return TruncateToLong(static_cast<double>(new_list) / static_cast<double>(old_list) *
                          static_cast<double>(cell_extent));
}

}  // namespace

Rect FvList::GetRect(bool with_pen) const {
    const Rect rect = GetDirectedRect(Direction, Width, Height);
    const FvData* first = GetCell(0, 0);
    if (!with_pen || first == nullptr || !first->HasTextFlag(kTextFrame)) return rect;
    return InflatedRect(rect, (std::int64_t{first->LineWidth} + 3) / 2);
}

void FvList::Offset(const Size& d) {
    FvObject::Offset(d);
    for (int row = 0; row < ListRows; ++row)
        for (int column = 0; column < ListColumns; ++column)
            if (FvData* cell = GetCell(column, row)) cell->Offset(d);
}

bool FvList::SetColumns(int count) {
    if (count <= 0 || count > kMaxListCount) return false;
    const int old_count = std::max<int>(ListColumns, 0);
    ListColumns = static_cast<std::int16_t>(count);
    for (int column = old_count; column < count; ++column)
        for (int row = 0; row < ListRows; ++row) SetCell(column, row, column > 0 ? GetCell(column - 1, row) : nullptr);
    SetExtentFromCells(true);
    return true;
}

bool FvList::SetRows(int count) {
    if (count <= 0 || count > kMaxListCount) return false;
    const int old_count = std::max<int>(ListRows, 0);
    ListRows = static_cast<std::int16_t>(count);
    for (int row = old_count; row < count; ++row)
        for (int column = 0; column < ListColumns; ++column)
            SetCell(column, row, row > 0 ? GetCell(column, row - 1) : nullptr);
    SetExtentFromCells(false);
    return true;
}

void FvList::SetExtentFromCells(bool horizontal) {
    std::int64_t sum = 0;
    const int count = horizontal ? ListColumns : ListRows;
    for (int i = 0; i < count; ++i) {
        const FvData* cell = horizontal ? GetCell(i, 0) : GetCell(0, i);
        if (cell == nullptr) continue;
        const Rect r = NormalizedRect(cell->GetRect(false));
        sum += horizontal ? std::int64_t{r.right} - r.left : std::int64_t{r.bottom} - r.top;
    }
    Rect rect = GetRect(false);
    if (horizontal)
        rect.right = AddCoord(rect.left, sum);
    else
        rect.bottom = AddCoord(rect.top, sum);
    SetDirectedRect(Width, Height, Direction, NormalizedRect(rect));
}

void FvList::SetRect(const Rect& rect) { LayOutCells(rect); }

// Each cell keeps its share of the list: widths row by row from the target's
// left (each cell starting where its left neighbour now ends), then heights
// column by column from its top. On a layer whose positions lie on the
// character grid the extents are whole grid cells. Positions without a cell
// are passed over.
void FvList::LayOutCells(const Rect& target) {
    const Rect old = GetRect(false);
    const Rect n = NormalizedRect(target);
    Rect running = target;
    const std::int64_t old_width = std::int64_t{old.right} - old.left, new_width = std::int64_t{n.right} - n.left;
    const std::int64_t old_height = std::int64_t{old.bottom} - old.top, new_height = std::int64_t{n.bottom} - n.top;
    const bool on_grid = Layer != nullptr && Layer->LayerMode == kLayerModeGrid;
    const std::int64_t grid_x = on_grid ? Layer->GridSpacingX : 0, grid_y = on_grid ? Layer->GridSpacingY : 0;

    for (int row = 0; row < ListRows; ++row) {
        std::int32_t left = running.left;
        for (int column = 0; column < ListColumns; ++column) {
            FvData* cell = GetCell(column, row);
            if (cell == nullptr) continue;
            const Rect c = NormalizedRect(cell->GetRect(false));
            const std::int64_t width = SnapToGrid(
                ScaledExtent(std::int64_t{c.right} - c.left, cell->Width != 0, old_width, new_width, ListColumns),
                grid_x);
            const std::int32_t right = AddCoord(left, width);
            cell->SetRect({left, c.top, right, c.bottom});
            running.right = left = right;
        }
    }
    for (int column = 0; column < ListColumns; ++column) {
        std::int32_t top = running.top;
        for (int row = 0; row < ListRows; ++row) {
            FvData* cell = GetCell(column, row);
            if (cell == nullptr) continue;
            const Rect c = NormalizedRect(cell->GetRect(false));
            const std::int64_t height = SnapToGrid(
                ScaledExtent(std::int64_t{c.bottom} - c.top, cell->Height != 0, old_height, new_height, ListRows),
                grid_y);
            const std::int32_t bottom = AddCoord(top, height);
            cell->SetRect({c.left, top, c.right, bottom});
            running.bottom = top = bottom;
        }
    }
    SetDirectedRect(Width, Height, Direction, NormalizedRect(running));
}

// The legacy format knows only lists of equal cells.
void FvList::LayOutEvenly() {
    if (ListColumns <= 0 || ListRows <= 0) return;
    const double width = Width, height = Height;
    for (int column = 0; column < ListColumns; ++column) {
        for (int row = 0; row < ListRows; ++row) {
            FvData* cell = GetCell(column, row);
            if (cell == nullptr) continue;
            cell->StartX = RoundToLong(StartX + column * width / ListColumns);
            cell->StartY = RoundToLong(StartY + row * height / ListRows);
            cell->Width = RoundToLong(width / ListColumns);
            cell->Height = RoundToLong(height / ListRows);
        }
    }
}

}  // namespace fv
