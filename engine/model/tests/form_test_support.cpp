/*
 * Builds a fixed sample form, round-trips forms through an in-memory archive, compares two forms
 * field by field, and writes expected archive bytes by hand. MakeSampleForm fills the form info,
 * three fonts and two layers of line art, whose attributes vary with a per-object variant number
 * so that neighbouring objects differ. SaveForm and LoadForm run CArchive over a MemoryFile, and
 * LoadForm records a failure if any bytes are left unread. ExpectSameForm descends through fonts,
 * layers and objects via ExpectSameLayer, ExpectSameObject and ExpectSameKind, and also checks
 * that each loaded part points back to its owner. WithClassSchema rewrites class records in saved
 * bytes, and Bytes emits the same little-endian layout so tests can build expected records.
 */
#include "form_test_support.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/model/files/model_classes.h"
#include "engine/model/form/fv_group.h"
#include "engine/model/objects/fv_arc.h"
#include "engine/model/objects/fv_box.h"
#include "engine/model/objects/fv_circle.h"
#include "engine/model/objects/fv_line.h"
#include "engine/model/objects/fv_polygon.h"
#include "platform/archive/memory_file.h"

namespace fv::testing {
namespace {

using platform::archive::MemoryFile;

// One font row: its number, face name and character set, which AddFonts copies into an FvFontDesc.
struct FontSpec {
    std::int32_t no;
    const char* face;
    std::uint8_t char_set;
};

// Appends fonts numbered 0 to 2. The pitch byte is 0x31 plus the number, so each font differs;
// font 2, for example, gets 0x33. Only font 2 is marked external.
void AddFonts(FvFedObject& form) {
    for (const FontSpec& spec :
         {FontSpec{0, "ＭＳ 明朝", 128}, FontSpec{1, "ＭＳ ゴシック", 128}, FontSpec{2, "Arial", 0}}) {
        auto font = std::make_unique<FvFontDesc>();
        font->FontNo = spec.no;
        font->FontName = spec.face;
        font->CharacterSet = spec.char_set;
        font->PitchAndFamily = static_cast<std::uint8_t>(0x31 + spec.no);
        font->FontType = 4;
        font->ExternFont = spec.no == 2 ? 1 : 0;
        form.AppendFont(std::move(font));
    }
}

// Sets the fields every object shares. Variant parity and the variant modulo 3 vary the flags;
// variant 3, for example, ends up neither transparent nor visible. Fields beyond the legacy set
// stay at their defaults when legacy_only is true.
void SetCommon(FvObject& object, const std::string& name, std::int32_t x, std::int32_t y, bool legacy_only,
               int variant) {
    object.Name = name;
    object.StartX = x;
    object.StartY = y;
    // Masked to 24 bits, which leaves this value unchanged because its top byte is already zero.
    object.BackColor = 0x00C0FFEE & 0xFFFFFF;
    object.ReservedValue = 40 + variant;
    object.SetTransparent(variant % 2 == 0);
    if (!legacy_only) {
        object.SetVisible(variant % 3 != 0);
        object.EndCap = variant % 2 == 0 ? 256 : 512;
        object.Join = variant % 2 == 0 ? 4096 : 8192;
        object.ReservedBlock[0] = static_cast<std::uint8_t>(variant + 1);
        object.ReservedBlock[15] = 0xEE;
    }
}

// The pen and fill depend on the variant. For example, variant 3 gives fill pattern 104, fill
// colour 0x112236, line style 4 and line width 18000.
void SetPen(FvGraphic& graphic, int variant) {
    graphic.FillPattern = static_cast<std::int16_t>(variant % 2 == 0 ? 1 : 104);
    graphic.FillColor = 0x112233 + static_cast<std::uint32_t>(variant);
    graphic.LineStyle = static_cast<std::int16_t>(1 + variant % 5);
    graphic.LineWidth = 15000 + 1000 * variant;
    graphic.LineColor = 0x0000FF;
}

// Adds one line, box, circle, arc and four polygons along the row y. base shifts names, variants
// and y so the two layers differ; base 10 gives y = 200000 and names ending in 11.
void AddLineArt(FvLayer& layer, bool legacy_only, int base) {
    const std::int32_t y = 100000 + base * 10000;

    auto line = std::make_unique<FvLine>();
    SetCommon(*line, "罫線" + std::to_string(base + 1), 56693, y, legacy_only, base);
    SetPen(*line, base);
    line->EndX = 1000000;
    line->EndY = y + 200000;
    if (!legacy_only) {
        line->StartArrowType = kArrowStealth;
        line->EndArrowType = kArrowOval;
        line->StartArrowExtent = kArrowFactorHigh;
        line->EndArrowLength = kArrowFactorLow;
    }
    layer.AppendObject(std::move(line));

    auto box = std::make_unique<FvBox>();
    SetCommon(*box, "Box" + std::to_string(base + 1), 200000, y, legacy_only, base + 1);
    SetPen(*box, base + 1);
    box->Width = 560000;
    box->Height = 280000;
    box->RoundSize = 30000;
    box->Frame = 0;
    layer.AppendObject(std::move(box));

    auto circle = std::make_unique<FvCircle>();
    SetCommon(*circle, "Circle" + std::to_string(base + 1), 0, 0, legacy_only, base + 2);
    SetPen(*circle, base + 2);
    // The circle's position comes from this rectangle; SetCommon set StartX and StartY to 0
    // beforehand.
    circle->SetRect({300000, y, 500001, y + 150000});
    layer.AppendObject(std::move(circle));

    auto arc = std::make_unique<FvArc>();
    SetCommon(*arc, "Arc" + std::to_string(base + 1), 0, 0, legacy_only, base + 3);
    SetPen(*arc, base + 3);
    arc->SetRect({600000, y, 800000, y + 100000});
    arc->ArcType = kArcPie;
    arc->StartAngle = 1500;
    arc->EndAngle = 27000;
    layer.AppendObject(std::move(arc));

    for (std::int32_t type : {kPolyLine, kPolyPolygon, kPolyCurve, kPolyClosedCurve}) {
        auto polygon = std::make_unique<FvPolygon>();
        // Names use base plus the type value, so each polygon type gets a different name within a
        // layer.
        SetCommon(*polygon, "Polygon" + std::to_string(base + type), 1000, 2000, legacy_only, base + 4);
        SetPen(*polygon, base + 4);
        polygon->PolyType = type;
        // Point count is 12 plus the type value. x steps by 10000 per point, and y cycles through
        // offsets 0, 20000 and 40000.
        for (int k = 0; k < 12 + type; ++k) polygon->AddPoint({900000 + k * 10000, y + (k % 3) * 20000});
        layer.AppendObject(std::move(polygon));
    }
}

}  // namespace

// Registers the classes before building. Layer 0 is named for the background and hidden at print;
// layer 1 prints. Each layer gets line art with base 0 or 10, so sequence numbers and names do not
// collide.
std::unique_ptr<FvFedObject> MakeSampleForm(bool legacy_only) {
    RegisterModelClasses();
    auto form = std::make_unique<FvFedObject>();
    auto info = std::make_unique<FvFormInfo>();
    info->Name = "納品書";
    info->PaperSize = 9;
    info->PaperWidth = 11905511;
    info->PaperLength = 16837795;
    info->MarginLeft = 283464;
    info->MarginTop = 283465;
    info->MarginRight = 283466;
    info->MarginBottom = 283467;
    info->Orientation = 1;
    info->Author = "花屋";
    info->Contents = "お届け伝票";
    info->CreateTime = "2024/03/01 09:30:00";
    info->UpdateRevision = 12;
    info->EditorVersion = "8,0,5";
    info->KinsokuString = "、。）」";
    info->ColorMode = 2;
    info->PaperUnit = 3;
    info->ObjectUnit = 4;
    form->SetFormInfo(std::move(info));
    AddFonts(*form);

    for (int l = 0; l < 2; ++l) {
        auto layer = std::make_unique<FvLayer>();
        layer->Name = l == 0 ? "背景" : "明細";
        layer->DrawSeq = l + 1;
        layer->VisibleAtDesign = 1;
        layer->VisibleAtPrint = l;
        layer->TransparentAtPrint = 0;
        layer->GridSpacingX = 144000 + l;
        layer->GridSpacingY = 240000 + l;
        layer->PrintDpiX = 300;
        layer->PrintDpiY = 360;
        layer->LayerMode = 1 + l;
        layer->LayerFlag = 5;
        layer->BackColor = 0xF0F0F0;
        layer->GridColor = 0x123456;
        layer->GridType = 2;
        layer->GridAttach = 1;
        layer->GridUnit = 3;
        FvLayer* added = form->AppendLayer(std::move(layer));
        AddLineArt(*added, legacy_only, l * 10);
        // Renumbers the layer's drawing sequence once all of its objects are in place.
        added->RenumberDrawSeq(false);
    }
    // Rebuilt last so the map covers the objects on both layers; ExpectSameLayer looks up every
    // object by SeqNo in it.
    form->RebuildObjectMap(true);
    return form;
}

// Writes the form as the archive root into memory. close comes before view so the returned bytes
// are the finished archive.
std::string SaveForm(FvFedObject& form) {
    MemoryFile file;
    CArchive ar(file, CArchive::Mode::store);
    ar.write_object(&form);
    ar.close();
    return std::string(file.view());
}

// Reads an archive whose root must be an FvFedObject. If bytes are left over, EXPECT_EQ records a
// failure, but the object is still returned. Ownership is taken from loaded.owned and downcast
// with static_cast, relying on the class passed to read_object.
std::unique_ptr<FvFedObject> LoadForm(std::string_view bytes) {
    RegisterModelClasses();
    MemoryFile file(bytes);
    CArchive ar(file, CArchive::Mode::load);
    platform::archive::LoadedObject loaded = ar.read_object(FV_RUNTIME_CLASS(FvFedObject));
    EXPECT_EQ(ar.remaining(), 0u);
    return std::unique_ptr<FvFedObject>(static_cast<FvFedObject*>(loaded.owned.release()));
}

// Finds each 0xFFFF marker followed by a schema, a little-endian name length and the name. Where
// the length is 2 to 20, fits in the buffer, and names a registered class starting with "Fv", it
// overwrites the two schema bytes. These filters keep 0xFFFF inside unrelated data from being
// patched; a record at offset 0, for example, has bytes 2 and 3 replaced.
std::string WithClassSchema(std::string bytes, std::uint16_t schema) {
    // The bound at + 6 < size guarantees that the length bytes at at + 4 and at + 5 exist before
    // they are read.
    for (std::size_t at = 0; at + 6 < bytes.size(); ++at) {
        if (static_cast<unsigned char>(bytes[at]) != 0xFF || static_cast<unsigned char>(bytes[at + 1]) != 0xFF)
            continue;
        const std::size_t length = static_cast<unsigned char>(bytes[at + 4]) | static_cast<unsigned char>(bytes[at + 5])
                                                                                   << 8;
        if (length < 2 || length > 20 || at + 6 + length > bytes.size()) continue;
        const std::string name = bytes.substr(at + 6, length);
        if (name.rfind("Fv", 0) != 0 || platform::archive::ClassRegistry::global().find(name) == nullptr) continue;
        bytes[at + 2] = static_cast<char>(schema & 0xFF);
        bytes[at + 3] = static_cast<char>(schema >> 8);
    }
    return bytes;
}

namespace {

// Declared ahead because ExpectSameKind recurses into group members through it.
void ExpectSameObject(const FvObject& e, const FvObject& a, const std::string& where);

void ExpectSameGraphic(const FvGraphic& e, const FvGraphic& a, const std::string& where) {
    EXPECT_EQ(e.FillPattern, a.FillPattern) << where;
    EXPECT_EQ(e.FillColor, a.FillColor) << where;
    EXPECT_EQ(e.LineStyle, a.LineStyle) << where;
    EXPECT_EQ(e.LineWidth, a.LineWidth) << where;
    EXPECT_EQ(e.LineColor, a.LineColor) << where;
}

// A reference dynamic_cast throws std::bad_cast on a mismatch. ExpectSameObject first asserts that
// both objects have the same runtime class, so a mismatch stops before reaching this point.
template <class T>
const T& As(const FvObject& object) {
    return dynamic_cast<const T&>(object);
}

// Dispatches on the expected object's type. Types not listed here are compared only on the common
// fields.
void ExpectSameKind(const FvObject& e, const FvObject& a, const std::string& where) {
    switch (e.GetObjectType()) {
    case kObjectTypeLine: {
        const auto &x = As<FvLine>(e), &y = As<FvLine>(a);
        EXPECT_EQ(x.EndX, y.EndX) << where;
        EXPECT_EQ(x.EndY, y.EndY) << where;
        EXPECT_EQ(x.StartArrowType, y.StartArrowType) << where;
        EXPECT_EQ(x.EndArrowType, y.EndArrowType) << where;
        EXPECT_EQ(x.StartArrowExtent, y.StartArrowExtent) << where;
        EXPECT_EQ(x.EndArrowExtent, y.EndArrowExtent) << where;
        EXPECT_EQ(x.StartArrowLength, y.StartArrowLength) << where;
        EXPECT_EQ(x.EndArrowLength, y.EndArrowLength) << where;
        break;
    }
    case kObjectTypeBox: {
        const auto &x = As<FvBox>(e), &y = As<FvBox>(a);
        EXPECT_EQ(x.Width, y.Width) << where;
        EXPECT_EQ(x.Height, y.Height) << where;
        EXPECT_EQ(x.RoundSize, y.RoundSize) << where;
        EXPECT_EQ(x.Frame, y.Frame) << where;
        break;
    }
    case kObjectTypeArc: {
        const auto &x = As<FvArc>(e), &y = As<FvArc>(a);
        EXPECT_EQ(x.ArcType, y.ArcType) << where;
        EXPECT_EQ(x.StartAngle, y.StartAngle) << where;
        EXPECT_EQ(x.EndAngle, y.EndAngle) << where;
        // Arcs go on into the circle checks, so their end point, centre, radii and frame are
        // compared as well.
        [[fallthrough]];
    }
    case kObjectTypeCircle: {
        const auto &x = As<FvCircle>(e), &y = As<FvCircle>(a);
        EXPECT_EQ(x.EndX, y.EndX) << where;
        EXPECT_EQ(x.EndY, y.EndY) << where;
        EXPECT_EQ(x.CenterX, y.CenterX) << where;
        EXPECT_EQ(x.CenterY, y.CenterY) << where;
        EXPECT_EQ(x.RadiusX, y.RadiusX) << where;
        EXPECT_EQ(x.RadiusY, y.RadiusY) << where;
        EXPECT_EQ(x.Frame, y.Frame) << where;
        break;
    }
    case kObjectTypePolygon: {
        const auto &x = As<FvPolygon>(e), &y = As<FvPolygon>(a);
        EXPECT_EQ(x.PolyType, y.PolyType) << where;
        EXPECT_EQ(x.Frame, y.Frame) << where;
        // ASSERT returns on a count mismatch, so the loop below never indexes past the shorter
        // vertex list.
        ASSERT_EQ(x.PolyCount, y.PolyCount) << where;
        for (std::int32_t i = 0; i < x.PolyCount; ++i)
            EXPECT_EQ(x.Vertices[i], y.Vertices[i]) << where << " vertex " << i;
        break;
    }
    case kObjectTypeGroup: {
        const auto &x = As<FvGroup>(e), &y = As<FvGroup>(a);
        EXPECT_EQ(x.GroupValue, y.GroupValue) << where;
        EXPECT_EQ(x.GroupBlock, y.GroupBlock) << where;
        // Sizes are asserted first so the member loop stays within both groups.
        ASSERT_EQ(x.Members.size(), y.Members.size()) << where;
        for (std::size_t i = 0; i < x.Members.size(); ++i)
            ExpectSameObject(*x.Members[i], *y.Members[i], where + " member");
        break;
    }
    default: break;
    }
}

// Same runtime class first, so the later casts to the expected subclass hold. Graphic fields are
// compared only for FvGraphic objects.
void ExpectSameObject(const FvObject& e, const FvObject& a, const std::string& where) {
    ASSERT_EQ(&e.GetRuntimeClass(), &a.GetRuntimeClass()) << where;
    EXPECT_EQ(e.Name, a.Name) << where;
    EXPECT_EQ(e.SeqNo, a.SeqNo) << where;
    EXPECT_EQ(e.ReservedValue, a.ReservedValue) << where;
    EXPECT_EQ(e.StartX, a.StartX) << where;
    EXPECT_EQ(e.StartY, a.StartY) << where;
    EXPECT_EQ(e.BackColor, a.BackColor) << where;
    EXPECT_EQ(e.DrawSeq, a.DrawSeq) << where;
    EXPECT_EQ(e.Flags, a.Flags) << where;
    EXPECT_EQ(e.EndCap, a.EndCap) << where;
    EXPECT_EQ(e.Join, a.Join) << where;
    EXPECT_EQ(e.ReservedBlock, a.ReservedBlock) << where;
    if (const auto* g = dynamic_cast<const FvGraphic*>(&e)) ExpectSameGraphic(*g, As<FvGraphic>(a), where);
    ExpectSameKind(e, a, where);
}

void ExpectSameFormInfo(const FvFormInfo& e, const FvFormInfo& a) {
    EXPECT_EQ(e.Name, a.Name);
    EXPECT_EQ(e.PaperSize, a.PaperSize);
    EXPECT_EQ(e.PaperWidth, a.PaperWidth);
    EXPECT_EQ(e.PaperLength, a.PaperLength);
    EXPECT_EQ(e.MarginLeft, a.MarginLeft);
    EXPECT_EQ(e.MarginTop, a.MarginTop);
    EXPECT_EQ(e.MarginRight, a.MarginRight);
    EXPECT_EQ(e.MarginBottom, a.MarginBottom);
    EXPECT_EQ(e.Orientation, a.Orientation);
    EXPECT_EQ(e.Author, a.Author);
    EXPECT_EQ(e.Contents, a.Contents);
    EXPECT_EQ(e.CreateTime, a.CreateTime);
    EXPECT_EQ(e.UpdateTime, a.UpdateTime);
    EXPECT_EQ(e.UpdateRevision, a.UpdateRevision);
    EXPECT_EQ(e.EditorVersion, a.EditorVersion);
    EXPECT_EQ(e.KinsokuString, a.KinsokuString);
    EXPECT_EQ(e.ColorMode, a.ColorMode);
    EXPECT_EQ(e.PaperUnit, a.PaperUnit);
    EXPECT_EQ(e.ObjectUnit, a.ObjectUnit);
}

// Besides the field values, checks the back-pointers: the layer's owner is the loaded form, each
// object's Layer is its loaded layer, and the form's ObjectMap returns that very object for its
// SeqNo.
void ExpectSameLayer(const FvLayer& e, const FvLayer& a, const FvFedObject& form, const std::string& where) {
    EXPECT_EQ(e.DrawSeq, a.DrawSeq) << where;
    EXPECT_EQ(e.Name, a.Name) << where;
    EXPECT_EQ(e.VisibleAtDesign, a.VisibleAtDesign) << where;
    EXPECT_EQ(e.VisibleAtPrint, a.VisibleAtPrint) << where;
    EXPECT_EQ(e.TransparentAtDesign, a.TransparentAtDesign) << where;
    EXPECT_EQ(e.TransparentAtPrint, a.TransparentAtPrint) << where;
    EXPECT_EQ(e.GridSpacingX, a.GridSpacingX) << where;
    EXPECT_EQ(e.GridSpacingY, a.GridSpacingY) << where;
    EXPECT_EQ(e.PrintDpiX, a.PrintDpiX) << where;
    EXPECT_EQ(e.PrintDpiY, a.PrintDpiY) << where;
    EXPECT_EQ(e.LayerMode, a.LayerMode) << where;
    EXPECT_EQ(e.LayerFlag, a.LayerFlag) << where;
    EXPECT_EQ(e.BackColor, a.BackColor) << where;
    EXPECT_EQ(e.GridColor, a.GridColor) << where;
    EXPECT_EQ(e.GridType, a.GridType) << where;
    EXPECT_EQ(e.GridAttach, a.GridAttach) << where;
    EXPECT_EQ(e.GridUnit, a.GridUnit) << where;
    EXPECT_EQ(a.Owner, &form) << where;
    ASSERT_EQ(e.Objects.size(), a.Objects.size()) << where;
    for (std::size_t i = 0; i < e.Objects.size(); ++i) {
        const std::string at = where + " object " + std::to_string(i);
        EXPECT_EQ(a.Objects[i]->Layer, &a) << at;
        ExpectSameObject(*e.Objects[i], *a.Objects[i], at);
        EXPECT_EQ(form.ObjectMap.Lookup(a.Objects[i]->SeqNo), a.Objects[i].get()) << at;
    }
}

}  // namespace

// FormInfo must exist before it is dereferenced. Fonts and layers are compared in order, and every
// loaded part must point to the actual form; failures name "layer i object j".
void ExpectSameForm(const FvFedObject& expected, const FvFedObject& actual) {
    ASSERT_NE(actual.FormInfo, nullptr);
    ExpectSameFormInfo(*expected.FormInfo, *actual.FormInfo);
    EXPECT_EQ(actual.FormInfo->Owner, &actual);
    EXPECT_EQ(expected.TrailerValue, actual.TrailerValue);
    ASSERT_EQ(expected.Fonts.size(), actual.Fonts.size());
    for (std::size_t i = 0; i < expected.Fonts.size(); ++i) {
        const FvFontDesc &e = *expected.Fonts[i], &a = *actual.Fonts[i];
        EXPECT_EQ(e.FontNo, a.FontNo);
        EXPECT_EQ(e.ExternFont, a.ExternFont);
        EXPECT_EQ(e.FontName, a.FontName);
        EXPECT_EQ(e.CharacterSet, a.CharacterSet);
        EXPECT_EQ(e.PitchAndFamily, a.PitchAndFamily);
        EXPECT_EQ(e.FontType, a.FontType);
        EXPECT_EQ(a.Owner, &actual);
    }
    ASSERT_EQ(expected.Layers.size(), actual.Layers.size());
    for (std::size_t i = 0; i < expected.Layers.size(); ++i)
        ExpectSameLayer(*expected.Layers[i], *actual.Layers[i], actual, "layer " + std::to_string(i));
}

// Values are written little-endian: U16 writes the low byte first and U32 the low half first, so
// U32(0x01020304) emits 04 03 02 01.
Bytes& Bytes::U8(std::uint8_t v) {
    s_ += static_cast<char>(v);
    return *this;
}

Bytes& Bytes::U16(std::uint16_t v) { return U8(v & 0xFF).U8(v >> 8); }

Bytes& Bytes::U32(std::uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }

Bytes& Bytes::Zeros(std::size_t n) {
    s_.append(n, '\0');
    return *this;
}

// The length prefix is one byte, so it equals the stored size only for strings of up to 255 bytes.
Bytes& Bytes::Str(std::string_view bytes) {
    U8(static_cast<std::uint8_t>(bytes.size()));
    s_ += bytes;
    return *this;
}

// Writes a class record as the marker 0xFFFF, the schema, a 16-bit name length and the name, with
// no terminator. This is the layout WithClassSchema scans for; NewClass("FvFedObject", 20) is 17
// bytes.
Bytes& Bytes::NewClass(std::string_view name, std::uint16_t schema) {
    U16(0xFFFF).U16(schema).U16(static_cast<std::uint16_t>(name.size()));
    s_ += name;
    return *this;
}

// Appends raw bytes unchanged, for records built elsewhere, such as SaveForm output.
Bytes& Bytes::Append(const std::string& more) {
    s_ += more;
    return *this;
}

}  // namespace fv::testing
