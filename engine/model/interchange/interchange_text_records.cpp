// Interchange records of the text kinds: the fixed text, the data and text
// fields (one record) and the list field with its cells.

#include <algorithm>

#include "engine/model/interchange/interchange_record.h"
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

}  // namespace

// Only the flag bits the record carries are set; the others keep their
// values. Version 1 lacked TextEffects, version 2 ShrinkToFit.
StreamBytes CInterchangeStream::ReadText(CArchive& ar, FvText& text) {
    InterchangeRecordReader in(ar);
    in.Add(ReadObjectBase(ar, text));
    const std::int32_t version = in.Version();
    text.Width = in.Long();
    text.Height = in.Long();
    text.Direction = in.Long();
    text.Angle = in.Long();
    text.Alignment = in.Long();
    text.LinePitch = in.Long();
    text.SetTextFlag(FvText::kTextWordwrap, in.Bool());
    text.SetTextFlag(FvText::kTextKinsoku, in.Bool());
    text.Format = in.String();
    text.SavedFormat = text.Format;  // what clearing the fields restores, as after loading a form file
    text.ReplaceCharacter = in.String();
    text.HanFontNo = in.Long();
    text.HanFontWidth = in.Long();
    text.HanFontHeight = in.Long();
    text.HanCharacterPitch = in.Long();
    text.ZenFontNo = in.Long();
    text.ZenFontWidth = in.Long();
    text.ZenFontHeight = in.Long();
    text.ZenCharacterPitch = in.Long();
    text.CharacterRatio = in.Long();
    text.SetTextFlag(FvText::kTextBold, in.Bool());
    text.SetTextFlag(FvText::kTextItalic, in.Bool());
    text.TextColor = in.Color();
    text.UnderLine = in.Long();
    text.UnderLineColor = in.Color();
    text.DeleteLine = in.Long();
    text.DeleteLineColor = in.Color();
    text.FillPattern = in.Long();
    text.FillColor = in.Color();
    text.LineStyle = in.Long();
    text.LineWidth = in.Long();
    text.LineColor = in.Color();
    text.SetTextFlag(FvText::kTextFrame, in.Bool());
    text.MarginLeft = in.Long();
    text.MarginTop = in.Long();
    text.Text = in.String();
    text.SetTextFlag(FvText::kTextDefaultPitch, in.Bool());
    text.SetTextFlag(FvText::kTextReverse, in.Bool());
    text.SetTextFlag(FvText::kTextAutoLineFeed, in.Bool());
    text.MarginRight = in.Long();
    text.MarginBottom = in.Long();
    text.VerticalAlignment = in.Long();
    text.BeforeString = in.String();
    text.AfterString = in.String();
    text.SetTextFlag(FvText::kTextComma, in.Bool());
    if (version > 1) text.TextEffects = in.Long();
    if (version > 2) text.ShrinkToFit = in.Bool();
    return in.Finish();
}

void CInterchangeStream::WriteText(CArchive& ar, const FvText& text) {
    InterchangeRecordWriter out(&ar);
    PutText(out, text);
}

void CInterchangeStream::PutText(InterchangeRecordWriter& out, const FvText& text) {
    out.Record([&](InterchangeRecordWriter& o) {
        PutObjectBase(o, text);
        o.Long(kTextVersion);
        o.Long(text.Width);
        o.Long(text.Height);
        o.Long(text.Direction);
        o.Long(text.Angle);
        o.Long(text.Alignment);
        o.Long(text.LinePitch);
        o.Bool(text.HasTextFlag(FvText::kTextWordwrap));
        o.Bool(text.HasTextFlag(FvText::kTextKinsoku));
        o.String(text.Format);
        o.String(text.ReplaceCharacter);
        o.Long(text.HanFontNo);
        o.Long(text.HanFontWidth);
        o.Long(text.HanFontHeight);
        o.Long(text.HanCharacterPitch);
        o.Long(text.ZenFontNo);
        o.Long(text.ZenFontWidth);
        o.Long(text.ZenFontHeight);
        o.Long(text.ZenCharacterPitch);
        o.Long(text.CharacterRatio);
        o.Bool(text.HasTextFlag(FvText::kTextBold));
        o.Bool(text.HasTextFlag(FvText::kTextItalic));
        o.Color(text.TextColor);
        o.Long(text.UnderLine);
        o.Color(text.UnderLineColor);
        o.Long(text.DeleteLine);
        o.Color(text.DeleteLineColor);
        o.Long(text.FillPattern);
        o.Color(text.FillColor);
        o.Long(text.LineStyle);
        o.Long(text.LineWidth);
        o.Color(text.LineColor);
        o.Bool(text.HasTextFlag(FvText::kTextFrame));
        o.Long(text.MarginLeft);
        o.Long(text.MarginTop);
        o.String(text.Text);
        o.Bool(text.HasTextFlag(FvText::kTextDefaultPitch));
        o.Bool(text.HasTextFlag(FvText::kTextReverse));
        o.Bool(text.HasTextFlag(FvText::kTextAutoLineFeed));
        o.Long(text.MarginRight);
        o.Long(text.MarginBottom);
        o.Long(text.VerticalAlignment);
        o.String(text.BeforeString);
        o.String(text.AfterString);
        o.Bool(text.HasTextFlag(FvText::kTextComma));
        o.Long(text.TextEffects);
        o.Bool(text.ShrinkToFit != 0);
    });
}

// The field's value is no part of the record: a document carries values
// apart.
StreamBytes CInterchangeStream::ReadDataField(CArchive& ar, FvField& field) {
    InterchangeRecordReader in(ar);
    in.Add(ReadText(ar, field));
    in.Version();
    field.FieldNumber = in.Long();
    field.URL = in.String();
    field.Expire = in.Int64();
    return in.Finish();
}

void CInterchangeStream::WriteDataField(CArchive& ar, const FvField& field) {
    InterchangeRecordWriter out(&ar);
    PutDataField(out, field);
}

void CInterchangeStream::PutDataField(InterchangeRecordWriter& out, const FvField& field) {
    out.Record([&](InterchangeRecordWriter& o) {
        PutText(o, field);
        o.Long(kFieldVersion);
        o.Long(field.FieldNumber);
        o.String(field.URL);
        o.Int64(field.Expire);
    });
}

// The cell count is checked against the rest of the record before any cell
// is made. Each cell read becomes the list's cell (a copy, as a list takes
// its cells); a cell of another kind fails the whole list.
StreamBytes CInterchangeStream::ReadList(CArchive& ar, FvList& list, bool& success) {
    success = false;
    InterchangeRecordReader in(ar);
    in.Add(ReadText(ar, list));
    in.Version();
    list.ListColumns = in.Short();
    list.ListRows = in.Short();
    list.FieldNumber = in.Long();
    const StreamBytes cells =
        StreamBytes{std::max<std::int16_t>(list.ListColumns, 0)} * std::max<std::int16_t>(list.ListRows, 0);
    if (cells * kMinCellBytes > in.Left()) ThrowStreamFormatError();
    for (int row = 0; row < list.ListRows; ++row) {
        for (int column = 0; column < list.ListColumns; ++column) {
            if (in.Long() != kInterchangeData) return in.Finish();
            FvData cell;
            in.Add(ReadDataField(ar, cell));
            list.SetCell(column, row, &cell);
        }
    }
    list.URL = in.String();
    list.Expire = in.Int64();
    success = true;
    return in.Finish();
}

void CInterchangeStream::WriteList(CArchive& ar, const FvList& list) {
    InterchangeRecordWriter out(&ar);
    PutList(out, list);
}

void CInterchangeStream::PutList(InterchangeRecordWriter& out, const FvList& list) {
    const FvData missing;  // stands for a position without a cell
    out.Record([&](InterchangeRecordWriter& o) {
        PutText(o, list);
        o.Long(kListVersion);
        o.Short(list.ListColumns);
        o.Short(list.ListRows);
        o.Long(list.FieldNumber);
        for (int row = 0; row < list.ListRows; ++row) {
            for (int column = 0; column < list.ListColumns; ++column) {
                const FvData* cell = list.GetCell(column, row);
                o.Long(kInterchangeData);
                PutDataField(o, cell != nullptr ? *cell : missing);
            }
        }
        o.String(list.URL);
        o.Int64(list.Expire);
    });
}

}  // namespace fv
