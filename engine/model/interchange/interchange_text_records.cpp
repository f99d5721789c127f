// Interchange records of the text kinds: the fixed text, the data and text
// fields (one record) and the list field with its cells.

#include <algorithm>

#include "engine/model/interchange/interchange_describe.h"
#include "engine/model/interchange/interchange_stream.h"
#include "engine/model/objects/fv_data.h"
#include "engine/model/objects/fv_field.h"
#include "engine/model/objects/fv_list.h"
#include "engine/model/objects/fv_text.h"

namespace fv {
namespace {

constexpr std::int32_t kTextVersion = 3;
constexpr std::int32_t kFieldVersion = 2;
constexpr std::int32_t kListVersion = 2;
// A cell is at least its type number and its record's size.
constexpr StreamBytes kMinCellBytes = 8;

// One flag bit of the text's flag word, which holds bits that the record
// does not carry: a reader sets or clears only this bit.
template <class Io>
void TextFlag(Io& io, Described<Io, FvText>& text, std::uint32_t flag) {
    bool on = text.HasTextFlag(flag);
    io.Bool(on);
    if constexpr (Io::kReading) text.SetTextFlag(flag, on);
}

}  // namespace

// Version 1 lacked TextEffects, version 2 ShrinkToFit.
template <class Io>
void DescribeText(Io& io, Described<Io, FvText>& text) {
    io.Record([&](Io& r) {
        DescribeObjectBase(r, text);
        const std::int32_t version = r.Version(kTextVersion);
        r.Long(text.Width);
        r.Long(text.Height);
        r.Long(text.Direction);
        r.Long(text.Angle);
        r.Long(text.Alignment);
        r.Long(text.LinePitch);
        TextFlag(r, text, FvText::kTextWordwrap);
        TextFlag(r, text, FvText::kTextKinsoku);
        r.String(text.Format);
        // What clearing the fields restores, as after loading a form file.
        if constexpr (Io::kReading) text.SavedFormat = text.Format;
        r.String(text.ReplaceCharacter);
        r.Long(text.HanFontNo);
        r.Long(text.HanFontWidth);
        r.Long(text.HanFontHeight);
        r.Long(text.HanCharacterPitch);
        r.Long(text.ZenFontNo);
        r.Long(text.ZenFontWidth);
        r.Long(text.ZenFontHeight);
        r.Long(text.ZenCharacterPitch);
        r.Long(text.CharacterRatio);
        TextFlag(r, text, FvText::kTextBold);
        TextFlag(r, text, FvText::kTextItalic);
        r.Color(text.TextColor);
        r.Long(text.UnderLine);
        r.Color(text.UnderLineColor);
        r.Long(text.DeleteLine);
        r.Color(text.DeleteLineColor);
        r.Long(text.FillPattern);
        r.Color(text.FillColor);
        r.Long(text.LineStyle);
        r.Long(text.LineWidth);
        r.Color(text.LineColor);
        TextFlag(r, text, FvText::kTextFrame);
        r.Long(text.MarginLeft);
        r.Long(text.MarginTop);
        r.String(text.Text);
        TextFlag(r, text, FvText::kTextDefaultPitch);
        TextFlag(r, text, FvText::kTextReverse);
        TextFlag(r, text, FvText::kTextAutoLineFeed);
        r.Long(text.MarginRight);
        r.Long(text.MarginBottom);
        r.Long(text.VerticalAlignment);
        r.String(text.BeforeString);
        r.String(text.AfterString);
        TextFlag(r, text, FvText::kTextComma);
        if (version > 1) r.Long(text.TextEffects);
        if (version > 2) r.Bool(text.ShrinkToFit);
    });
}

// The field's value is no part of the record: a document carries values
// apart.
template <class Io>
void DescribeDataField(Io& io, Described<Io, FvField>& field) {
    io.Record([&](Io& r) {
        DescribeText(r, field);
        r.Version(kFieldVersion);
        r.Long(field.FieldNumber);
        r.String(field.URL);
        r.Int64(field.Expire);
    });
}

// The cells go row by row, each as a data field with its type number. The
// cell count is checked against the rest of the record before any cell is
// made. Each cell read becomes the list's cell (a copy, as a list takes its
// cells); a cell of another kind fails the whole list, whose record is then
// passed over. A position without a cell is written as a new data field.
template <class Io>
bool DescribeList(Io& io, Described<Io, FvList>& list) {
    bool whole = true;
    io.Record([&](Io& r) {
        DescribeText(r, list);
        r.Version(kListVersion);
        r.Short(list.ListColumns);
        r.Short(list.ListRows);
        r.Long(list.FieldNumber);
        r.Fits(StreamBytes{std::max<std::int16_t>(list.ListColumns, 0)} * std::max<std::int16_t>(list.ListRows, 0),
               kMinCellBytes);
        for (int row = 0; row < list.ListRows; ++row) {
            for (int column = 0; column < list.ListColumns; ++column) {
                std::int32_t type = kInterchangeData;
                r.Long(type);
                if (type != kInterchangeData) {  // only a reader meets one
                    whole = false;
                    return;
                }
                if constexpr (Io::kReading) {
                    FvData cell;
                    DescribeDataField(r, cell);
                    list.SetCell(column, row, &cell);
                } else if (const FvData* cell = list.GetCell(column, row)) {
                    DescribeDataField(r, *cell);
                } else {
                    DescribeDataField(r, FvData());
                }
            }
        }
        r.String(list.URL);
        r.Int64(list.Expire);
    });
    return whole;
}

FV_DESCRIBE_BOTH_WAYS(void, DescribeText, FvText);
FV_DESCRIBE_BOTH_WAYS(void, DescribeDataField, FvField);
FV_DESCRIBE_BOTH_WAYS(bool, DescribeList, FvList);

StreamBytes CInterchangeStream::ReadText(CArchive& ar, FvText& text) {
    return ReadStream(ar, temp_files_, [&](auto& in) { DescribeText(in, text); });
}

void CInterchangeStream::WriteText(CArchive& ar, const FvText& text) {
    WriteStream(ar, temp_files_, [&](auto& out) { DescribeText(out, text); });
}

StreamBytes CInterchangeStream::ReadDataField(CArchive& ar, FvField& field) {
    return ReadStream(ar, temp_files_, [&](auto& in) { DescribeDataField(in, field); });
}

void CInterchangeStream::WriteDataField(CArchive& ar, const FvField& field) {
    WriteStream(ar, temp_files_, [&](auto& out) { DescribeDataField(out, field); });
}

StreamBytes CInterchangeStream::ReadList(CArchive& ar, FvList& list, bool& success) {
    return ReadStream(ar, temp_files_, [&](auto& in) { success = DescribeList(in, list); });
}

void CInterchangeStream::WriteList(CArchive& ar, const FvList& list) {
    WriteStream(ar, temp_files_, [&](auto& out) { DescribeList(out, list); });
}

}  // namespace fv
