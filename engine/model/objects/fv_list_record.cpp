// The record of a list in form files, and its adaptation to the legacy
// format.

#include <array>

#include "engine/base/app_exception.h"
#include "engine/base/engine_strings.h"
#include "engine/model/objects/fv_list.h"
#include "engine/model/serial/record_fields.h"
#include "engine/model/serial/save_mode.h"

namespace fv {
namespace {

constexpr std::uint32_t kListRecordVersion = 21;
// The tag of the empty chunk that stands for a position without a cell: no
// class has it, so a reader skips it and leaves the position empty too.
constexpr std::uint32_t kTagNoCell = 0;

bool IsValidLoadedCount(std::int16_t columns, std::int16_t rows) {
    return columns >= 0 && columns <= FvList::kMaxListCount && rows >= 0 && rows <= FvList::kMaxListCount;
}

}  // namespace

void FvList::Serialize(CArchive& ar) {
    SerializeBasePart<FvText>(*this, ar);
    // Unlike the other classes the list always stores its version word.
    std::uint32_t version = IsLegacySave() ? kLegacyRecordVersion : kListRecordVersion;
    SerializeField(ar, version);
    SerializeFields(ar, ListColumns, ListRows, FieldNumber);
    // No editor makes more than kMaxListCount columns or rows; a damaged file
    // with more would have every walk of the grid (and every write of it)
    // run over up to a billion positions.
    if (ar.is_loading() && !IsValidLoadedCount(ListColumns, ListRows)) ThrowAppException(kMsgUnexpectedFileFormat);
    if (ar.is_storing()) AdoptCells(Layer);  // a cell's record version follows the form's save mode
    if (IsTaggedFormat(ar))
        SerializeTaggedCells(ar);
    else
        SerializeLegacyCells(ar);
    if (version >= 21) {
        SerializeField(ar, URL);
        SerializeField(ar, Expire);
    }
}

void FvList::SerializeTagged(CArchive& ar) { SerializeTaggedAs<FvList>(*this, ar); }

// The whole map, cells beyond the counts included: a count, then per entry
// its key and the cell as an object record. A file whose entry is no new
// data field, or repeats a key, is damaged: two keys must never share a
// cell, and a cell must not be freed while the archive may still refer to
// it.
void FvList::SerializeLegacyCells(CArchive& ar) {
    if (ar.is_storing()) {
        ar.write_count(static_cast<std::uint32_t>(Cells.GetCount()));
        Cells.ForEach([&ar](std::uint32_t key, const FvData& cell) {
            ar.write_u32(key);
            ar.write_object(&cell);
        });
        return;
    }
    const std::uint32_t count = ar.read_count(6);  // a key and an object tag at least
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t key = ar.read_u32();
        platform::archive::LoadedObject loaded = ar.read_object(FV_RUNTIME_CLASS(FvData));
        if (!loaded.is_new() || Cells.Lookup(key) != nullptr) ThrowAppException(kMsgUnexpectedFileFormat);
        Cells.SetAt(key, std::unique_ptr<FvData>(static_cast<FvData*>(loaded.owned.release())));
    }
}

// The grid only, row by row: each position's cell as a chunk. A chunk of
// another class is skipped and its position stays empty.
void FvList::SerializeTaggedCells(CArchive& ar) {
    for (int row = 0; row < ListRows; ++row) {
        for (int column = 0; column < ListColumns; ++column) {
            if (ar.is_storing()) {
                if (FvData* cell = GetCell(column, row)) {
                    cell->SerializeTagged(ar);
                } else {
                    ar.write_u32(kTagNoCell);
                    ar.write_u32(0);
                }
                continue;
            }
            if (!ReadAndCheckTag(ar, kTagFvData)) {
                SkipChunk(ar);
                continue;
            }
            FvData cell;
            cell.SerializeTagged(ar);
            SetCell(column, row, &cell);
        }
    }
}

int FvList::PrepareForLegacyFormat(int mode) {
    if (mode != kSaveModeLegacy) return kLegacyKeep;
    auto push_own = [this](int index) { SetAllCells(index, GetCellAttribute(*this, index)); };

    for (int index : {kCellTextColor,
                      kCellFillColor,
                      kCellFillPattern,
                      kCellFrame,
                      kCellBold,
                      kCellItalic,
                      kCellUnderLine,
                      kCellDeleteLine,
                      kCellUnderLineColor,
                      kCellDeleteLineColor,
                      kCellHanFontNo,
                      kCellZenFontNo,
                      kCellHanFontHeight,
                      kCellZenFontWidth,
                      kCellZenFontHeight,
                      kCellZenCharacterPitch,
                      kCellHanCharacterPitch,
                      kCellDefaultPitch,
                      kCellLinePitch,
                      kCellAlignment,
                      kCellLineWidth,
                      kCellLineStyle,
                      kCellLineColor})
        push_own(index);
    // The texts and mask of the first cell become every cell's (and the
    // list's own text and mask); a list without that cell keeps them.
    const FvData* first = GetCell(0, 0);
    const std::array<std::string, 5> first_texts =
        first != nullptr ? std::array<std::string, 5>{first->Text, first->ReplaceCharacter, first->Format,
                                                      first->BeforeString, first->AfterString}
                         : std::array<std::string, 5>{};
    if (first != nullptr) {
        SetAllCells(kCellText, first_texts[0]);
        SetAllCells(kCellReplaceCharacter, first_texts[1]);
        SetAllCells(kCellFormat, first_texts[2]);
    }
    push_own(kCellAngle);
    push_own(kCellReverse);
    if (first != nullptr) {
        SetAllCells(kCellBeforeString, first_texts[3]);
        SetAllCells(kCellAfterString, first_texts[4]);
    }
    push_own(kCellComma);
    VerticalAlignment = kAlignTop;
    SetAllCells(kCellVerticalAlignment, kAlignTop);
    for (int index : {kCellMarginLeft, kCellMarginTop, kCellMarginRight, kCellMarginBottom, kCellTransparent,
                      kCellBackColor, kCellCharacterRatio})
        push_own(index);
    LayOutEvenly();
    return kLegacyConverted;
}

}  // namespace fv
