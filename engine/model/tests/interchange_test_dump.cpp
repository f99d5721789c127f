/*
 * Builds, from a form held in memory, the text that an external Python dump script is expected to
 * print for that form's interchange stream, and runs the script. ExpectedDump walks the form info,
 * each font, and each layer with its objects. ObjectLines turns every object into one or more
 * "|"-separated lines through Line and the shared writers, so the field order here must match the
 * script's. Values are normalized the way the script shows them: colors as hex, texts without
 * carriage returns, byte data as a length and hex digits, times as milliseconds. The tests compare
 * the two outputs as whole strings.
 */
#include "interchange_test_dump.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <sstream>

#include "engine/model/interchange/interchange_stream.h"
#include "engine/model/objects/fv_arc.h"
#include "engine/model/objects/fv_box.h"
#include "engine/model/objects/fv_circle.h"
#include "engine/model/objects/fv_data.h"
#include "engine/model/objects/fv_image.h"
#include "engine/model/objects/fv_image_field.h"
#include "engine/model/objects/fv_line.h"
#include "engine/model/objects/fv_list.h"
#include "engine/model/objects/fv_polygon.h"
#include "engine/model/objects/fv_text.h"
#include "engine/model/objects/fv_text_field.h"
#include "engine/model/symbols/fv_barcode.h"
#include "engine/model/symbols/fv_macro_pdf.h"
#include "engine/model/symbols/fv_pdf417.h"
#include "engine/model/symbols/fv_qr.h"
#include "testsupport/testsupport.h"

namespace fv::testing {
namespace {

// The low byte comes first: 0x00FF8040 gives "4080FF". Each part is masked to one byte, so six hex
// digits and the terminator always fit the 8-character buffer.
std::string Color(std::uint32_t c) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF);
    return text;
}

// A text as the stream carries it: without carriage returns.
std::string Text(std::string s) {
    // Removes every carriage return: "a\r\nb" becomes "a\nb".
    for (std::size_t at; (at = s.find('\r')) != std::string::npos;) s.erase(at, 1);
    return s;
}

// Length, a colon, then two lowercase hex digits per byte: "AB" gives "2:4142", and no bytes give
// "0:".
std::string Data(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out = std::to_string(bytes.size()) + ":";
    for (const char c : bytes) {
        out += digits[static_cast<unsigned char>(c) >> 4];
        out += digits[static_cast<unsigned char>(c) & 15];
    }
    return out;
}

// Commas go only between items, each stripped of carriage returns; an empty list gives an empty
// string.
std::string Join(const CStringList& list) {
    std::string out;
    for (const std::string& s : list) out += (out.empty() ? "" : ",") + Text(s);
    return out;
}

// One output line: the kind, then "|" and each value.
class Line {
public:
    // The kind opens the line, and every later value is preceded by "|", so values keep their
    // positions even when a text is empty.
    explicit Line(const std::string& kind) { s_ << kind; }
    Line& L(std::int64_t v) {
        s_ << '|' << v;
        return *this;
    }
    // Booleans print as 1 or 0; colors and texts pass through Color and Text and are then appended
    // like any raw value.
    Line& B(bool v) { return L(v ? 1 : 0); }
    Line& C(std::uint32_t c) { return Raw(Color(c)); }
    Line& S(const std::string& text) { return Raw(Text(text)); }
    Line& Raw(const std::string& v) {
        s_ << '|' << v;
        return *this;
    }
    // The newline is added only here, so each Line becomes exactly one line of output.
    std::string str() const { return s_.str() + "\n"; }

private:
    std::ostringstream s_;
};

// Local time of the fixture (UTC+9, no daylight saving) in milliseconds.
std::int64_t FormTimeMs(const std::string& text) {
    // Fields that sscanf does not fill stay 0 from the value initialization.
    std::tm t{};
    std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour, &t.tm_min, &t.tm_sec);
    // std::tm counts years from 1900 and months from 0, so the parsed calendar values are shifted
    // into that form.
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    // timegm reads the fields as UTC, and taking off 9 hours turns the fixture's local time into
    // the real instant: "2000/1/1 9:00:00" gives 946684800000.
    return (static_cast<std::int64_t>(timegm(&t)) - 9 * 3600) * 1000;
}

// The values every object kind prints first; visibility and transparency come from the accessors.
void Base(Line& l, const FvObject& o) {
    l.S(o.Name).L(o.SeqNo).L(o.StartX).L(o.StartY).B(o.IsTransparent()).C(o.BackColor).L(o.DrawSeq);
    l.B(o.IsVisible()).L(o.EndCap).L(o.Join);
}

// Each text flag prints as its own boolean at its place in the line, and ShrinkToFit prints as a
// boolean rather than its number.
void TextFields(Line& l, const FvText& t) {
    Base(l, t);
    l.L(t.Width).L(t.Height).L(t.Direction).L(t.Angle).L(t.Alignment).L(t.LinePitch);
    l.B(t.HasTextFlag(FvText::kTextWordwrap)).B(t.HasTextFlag(FvText::kTextKinsoku));
    l.S(t.Format).S(t.ReplaceCharacter);
    l.L(t.HanFontNo).L(t.HanFontWidth).L(t.HanFontHeight).L(t.HanCharacterPitch);
    l.L(t.ZenFontNo).L(t.ZenFontWidth).L(t.ZenFontHeight).L(t.ZenCharacterPitch).L(t.CharacterRatio);
    l.B(t.HasTextFlag(FvText::kTextBold)).B(t.HasTextFlag(FvText::kTextItalic)).C(t.TextColor);
    l.L(t.UnderLine).C(t.UnderLineColor).L(t.DeleteLine).C(t.DeleteLineColor);
    l.L(t.FillPattern).C(t.FillColor).L(t.LineStyle).L(t.LineWidth).C(t.LineColor);
    l.B(t.HasTextFlag(FvText::kTextFrame)).L(t.MarginLeft).L(t.MarginTop).S(t.Text);
    l.B(t.HasTextFlag(FvText::kTextDefaultPitch)).B(t.HasTextFlag(FvText::kTextReverse));
    l.B(t.HasTextFlag(FvText::kTextAutoLineFeed));
    l.L(t.MarginRight).L(t.MarginBottom).L(t.VerticalAlignment).S(t.BeforeString).S(t.AfterString);
    l.B(t.HasTextFlag(FvText::kTextComma)).L(t.TextEffects).B(t.ShrinkToFit != 0);
}

void Graphic(Line& l, const FvGraphic& g) {
    Base(l, g);
    l.L(g.FillPattern).C(g.FillColor).L(g.LineStyle).L(g.LineWidth).C(g.LineColor);
}

void ImageFields(Line& l, const FvImage& i) {
    Base(l, i);
    l.B(i.DocumentFlag != 0).L(i.Width).L(i.Height).S(i.FileName).B(i.Frame != 0).L(i.LineStyle).L(i.LineWidth);
    l.C(i.LineColor);
    // Bytes are expected when Embed is set, or when DocumentFlag is set on a plain image; a
    // picture field's DocumentFlag alone does not count.
    const bool carries = i.Embed != 0 || (i.DocumentFlag != 0 && i.GetObjectType() == kObjectTypeImage);
    l.B(carries).L(i.BitmapWidth).L(i.BitmapHeight).B(i.KeepRatio != 0).L(i.BitmapType);
    // Embedded bytes are read from EmbedFile when one is named, otherwise from FileName; a picture
    // that carries nothing prints "0:".
    l.Raw(Data(carries ? testsupport::read_file(i.Embed && !i.EmbedFile.empty() ? i.EmbedFile : i.FileName) : ""));
    l.L(i.Direction).B(i.ImageAdjust != 0).L(i.ImageDpi);
}

// Shared by the PDF417 and macro PDF lines; the macro line appends its own values after these.
void PdfFields(Line& l, const FvPdf417& p) {
    Base(l, p);
    l.B(p.FieldFlag != 0).L(p.FieldNumber).L(p.Width).L(p.Height).C(p.BarcodeColor).Raw(Data(p.Data.View()));
    l.B(p.DummyInput != 0).L(p.DummyDataType).S(p.DummyData).B(p.FixedModule != 0).B(p.AutoRows != 0);
    l.L(p.ModuleRows).B(p.AutoCols != 0).L(p.ModuleColumns).L(p.AdjustType).L(p.Reserved).L(p.FixedElement);
    l.L(p.ElementWidth).L(p.ElementHeight).L(p.AspectWidth).L(p.AspectHeight).L(p.CorrectWidth).L(p.CorrectHeight);
    l.L(p.EccSelect).L(p.EccLevel).L(p.EccPercent).L(p.Flip).L(p.Direction).B(p.Invert != 0).B(p.Truncate != 0);
    l.L(p.RatioWidth).L(p.RatioHeight).L(p.DummyLength).S(p.ParentMacroPdf).B(p.DummyCalcSize != 0).S(p.URL);
    l.L(p.Expire);
}

std::string ObjectLines(const FvObject& o) {
    // The class tag picks the line kind; tags without a case produce no text at all.
    switch (o.GetClassTag()) {
    case kTagFvText: {
        Line l("text");
        TextFields(l, static_cast<const FvText&>(o));
        return l.str();
    }
    case kTagFvData:
    case kTagFvTextField: {
        const auto& f = static_cast<const FvField&>(o);
        Line l(o.GetClassTag() == kTagFvData ? "data" : "textfield");
        TextFields(l, f);
        l.L(f.FieldNumber).S(f.URL).L(f.Expire);
        return l.str();
    }
    case kTagFvList: {
        const auto& list = static_cast<const FvList&>(o);
        Line l("list");
        TextFields(l, list);
        l.L(list.ListColumns).L(list.ListRows).L(list.FieldNumber).S(list.URL).L(list.Expire);
        std::string out = l.str();
        // One "cell" line per position, row by row, with the row printed before the column. Every
        // position must hold a cell, because GetCell's result is dereferenced.
        for (int row = 0; row < list.ListRows; ++row) {
            for (int column = 0; column < list.ListColumns; ++column) {
                const FvData& cell = *list.GetCell(column, row);
                Line c("cell");
                c.L(row).L(column);
                TextFields(c, cell);
                c.L(cell.FieldNumber).S(cell.URL).L(cell.Expire);
                out += c.str();
            }
        }
        return out;
    }
    case kTagFvLine: {
        const auto& x = static_cast<const FvLine&>(o);
        Line l("line");
        Graphic(l, x);
        l.L(x.EndX).L(x.EndY).L(x.StartArrowType).L(x.EndArrowType).L(x.StartArrowExtent).L(x.EndArrowExtent);
        l.L(x.StartArrowLength).L(x.EndArrowLength);
        return l.str();
    }
    case kTagFvBox: {
        const auto& x = static_cast<const FvBox&>(o);
        Line l("box");
        Graphic(l, x);
        l.L(x.Width).L(x.Height).L(x.RoundSize).B(x.Frame != 0);
        return l.str();
    }
    case kTagFvCircle:
    case kTagFvArc: {
        const auto& x = static_cast<const FvCircle&>(o);
        Line l(o.GetClassTag() == kTagFvArc ? "arc" : "circle");
        Graphic(l, x);
        l.L(x.EndX).L(x.EndY).B(x.Frame != 0);
        // Circles and arcs share one layout; only an object that is an FvArc adds the arc type and
        // angles.
        if (const auto* arc = dynamic_cast<const FvArc*>(&o)) l.L(arc->ArcType).L(arc->StartAngle).L(arc->EndAngle);
        return l.str();
    }
    case kTagFvPolygon: {
        const auto& x = static_cast<const FvPolygon&>(o);
        Line l("polygon");
        Graphic(l, x);
        l.L(x.PolyType).L(x.PolyCount).B(x.Frame != 0);
        std::string vertices;
        // The first PolyCount vertices print as "x,y" pairs separated by spaces, for example "0,0
        // 10,0 10,5".
        for (std::int32_t v = 0; v < x.PolyCount; ++v)
            vertices += (v ? " " : "") + std::to_string(x.Vertices[v].x) + "," + std::to_string(x.Vertices[v].y);
        l.Raw(vertices);
        return l.str();
    }
    case kTagFvImage: {
        Line l("image");
        ImageFields(l, static_cast<const FvImage&>(o));
        return l.str();
    }
    case kTagFvImageField: {
        const auto& f = static_cast<const FvImageField&>(o);
        Line l("imagefield");
        ImageFields(l, f);
        l.L(f.FieldNumber).S(f.URL).L(f.Expire);
        return l.str();
    }
    case kTagFvBarcode: {
        const auto& b = static_cast<const FvBarcode&>(o);
        Line l("barcode");
        Base(l, b);
        l.B(b.FieldFlag != 0).L(b.Width).L(b.Height).L(b.BarcodeType).C(b.BarcodeColor).B(b.CheckDigit != 0);
        l.L(b.Direction).L(b.AdjustType).L(b.BarWidth).L(b.BarAdjust).L(b.SupposeLength);
        std::string sizes;
        // Only the first BarSizeCount sizes print, comma-separated, as only those travel in the
        // stream.
        for (std::int32_t i = 0; i < b.BarSizeCount; ++i) sizes += (i ? "," : "") + std::to_string(b.BarSize[i]);
        l.Raw(sizes).Raw(Data(b.Data)).S(b.DummyData).L(b.FieldNumber).B(b.StandardSize != 0).S(b.URL).L(b.Expire);
        return l.str();
    }
    case kTagFvPdf417: {
        Line l("pdf417");
        PdfFields(l, static_cast<const FvPdf417&>(o));
        return l.str();
    }
    case kTagFvMacroPdf: {
        const auto& m = static_cast<const FvMacroPdf&>(o);
        Line l("macropdf");
        PdfFields(l, m);
        l.S(m.FileID).S(m.FileName).B(m.FileSize != 0).B(m.Timestamp != 0).S(m.SenderID).S(m.AddressID);
        l.B(m.Checksum != 0).B(m.BlockCount != 0).L(m.DataDivide).Raw(Join(m.ChildList));
        return l.str();
    }
    case kTagFvQR: {
        const auto& q = static_cast<const FvQR&>(o);
        Line l("qr");
        Base(l, q);
        l.B(q.FieldFlag != 0).L(q.FieldNumber).L(q.Width).L(q.Height).C(q.FillColor).L(q.Direction);
        l.B(q.Divide != 0).L(q.Model).L(q.EccLevel).L(q.Mask).L(q.Version).Raw(Data(q.Data.View())).L(q.DataType);
        l.B(q.DummyInput != 0).L(q.DummyDataType).S(q.DummyData).L(q.DummyLength).L(q.AdjustType).L(q.Reserved);
        l.L(q.CellWidth).L(q.CellHeight).L(q.CorrectWidth).L(q.CorrectHeight).L(q.FixedCell);
        l.B(q.DummyCalcSize != 0).L(q.DataDivide).S(q.ParentQR).Raw(Join(q.ChildList)).S(q.URL).L(q.Expire);
        return l.str();
    }
    default: return "";  // no record
    }
}

}  // namespace

// Runs the dump script from the test data directory on a temporary file holding the stream. A
// non-zero exit fails the test with the script's output attached, and that output is still
// returned for comparison.
std::string RunDumpScript(const std::string& stream) {
    testsupport::TempDir dir;
    testsupport::write_file(dir / "form.bin", stream);
    const testsupport::ProcessResult dump =
        testsupport::run({"/usr/bin/python3", std::string(ORVANE_TEST_DATA) + "/data/interchange_form_dump.py",
                          (dir / "form.bin").string()});
    EXPECT_EQ(dump.exit_code, 0) << dump.out;
    return dump.out;
}

std::string ExpectedDump(const FvFedObject& form, std::int64_t now_ms) {
    std::string out;
    const FvFormInfo& i = *form.FormInfo;
    Line info("info");
    info.S(i.Name).L(i.PaperWidth).L(i.PaperLength).L(i.MarginLeft).L(i.MarginTop).L(i.MarginRight);
    // The creation time prints as milliseconds and is followed by now_ms rather than a time taken
    // from the form.
    info.L(i.MarginBottom).L(i.Orientation).S(i.Author).S(i.Contents).L(FormTimeMs(i.CreateTime)).L(now_ms);
    info.L(i.UpdateRevision).S(i.EditorVersion).S(i.KinsokuString).L(i.PaperSize).L(i.PaperUnit).L(i.ObjectUnit);
    out += info.str();
    for (const auto& f : form.Fonts)
        out += Line("font")
                   .L(f->FontNo)
                   .B(f->ExternFont != 0)
                   .S(f->FontName)
                   .L(f->CharacterSet)
                   .L(f->PitchAndFamily)
                   .L(f->FontType)
                   .str();
    for (const auto& l : form.Layers) {
        Line layer("layer");
        layer.L(l->DrawSeq).S(l->Name).B(l->VisibleAtDesign).B(l->VisibleAtPrint).B(l->TransparentAtDesign);
        layer.B(l->TransparentAtPrint).L(l->GridSpacingX).L(l->GridSpacingY).L(l->PrintDpiX).L(l->PrintDpiY);
        // The count comes from CountInterchangeObjects, not from Objects.size(), while the loop
        // below still visits every object.
        layer.L(l->LayerMode).C(l->BackColor).L(CInterchangeStream::CountInterchangeObjects(l->Objects));
        layer.C(l->GridColor).L(l->GridType).L(l->GridAttach).L(l->GridUnit);
        out += layer.str();
        for (const auto& o : l->Objects) out += ObjectLines(*o);
    }
    // The trailer line closes the dump with the form's trailer value.
    out += Line("trailer").L(form.TrailerValue).str();
    return out;
}

}  // namespace fv::testing
