// Page-only drawing through the form object: the calls that add texts,
// line art, pictures, barcodes and polygons, made with the form's drawing
// attributes, to the active layer for the next page only. Every call checks
// before it makes or adds its object.

#include <climits>
#include <cmath>
#include <numbers>

#include "engine/automation/barcode_data.h"
#include "engine/automation/cx_form.h"
#include "engine/automation/cx_layer.h"
#include "engine/automation/cx_layers.h"
#include "engine/automation/enum_mappings.h"
#include "engine/automation/host_units.h"
#include "engine/automation/object_error.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_font_desc.h"
#include "engine/model/form/fv_layer.h"
#include "engine/model/objects/fv_arc.h"
#include "engine/model/objects/fv_box.h"
#include "engine/model/objects/fv_image.h"
#include "engine/model/objects/fv_line.h"
#include "engine/model/objects/fv_polygon.h"
#include "engine/model/objects/fv_text.h"
#include "engine/model/symbols/fv_barcode.h"
#include "engine/render/text_layout.h"
#include "platform/text/cp932.h"
#include "platform/text/cp932_print.h"

namespace fv {

using platform::automation::Variant;

namespace {

// Each Draw call takes its target layer from DrawingLayer, which checks that the form is open and
// refuses a missing active layer, one with no model layer, or one whose LayerMode equals
// kLayerModeLP. It converts host coordinates with ToForm or HostToFormUnits, builds a model
// object, and copies the needed fields of attributes_ onto it. It then hands the object to
// AddPageObject, which stamps the shared settings and moves it into the layer's page objects.
// DrawFvCircle and DrawFvArc turn a centre and radii into a corner and size and forward to
// DrawFvCircle2 and DrawFvArc2, so their Narrowed checks run before the layer check.
constexpr std::int32_t kLayerModeLP = 2;
constexpr std::uint32_t kMsgActiveLayerLP = 20029;
constexpr std::uint32_t kMsgBarcodeType = 20033;
constexpr std::uint32_t kMsgFigureType = 21034;
constexpr std::uint32_t kMsgNoVertex = 21035;
// Every object AddPageObject adds gets this one name, so drawn objects cannot be told apart by
// name.
constexpr const char* kDrawObjectName = "DrawObject";

// The rectangle of a text or picture drawn from (x, y) in a direction, in
// the host's unit: the anchor is the corner the direction starts at.
struct HostRect {
    std::int64_t left, top, right, bottom;
};
// The anchor stays fixed and the box grows away from it. With x=100, y=50, w=30, h=10,
// kDirectionQuarter gives {90, 50, 100, 80}, with the width running down and the height to the
// left; any direction not listed gives {100, 50, 130, 60}. The sums are 64-bit, so x+w cannot wrap
// before conversion.
HostRect RectOfDirection(std::int32_t direction, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) {
    switch (direction) {
    case kDirectionQuarter: return {x - h, y, x, y + w};
    case kDirectionUpsideDown: return {x - w, y - h, x, y};
    case kDirectionThreeQuarter: return {x, y - w, x + h, y};
    default: return {x, y, x + w, y + h};
    }
}

// The pen and fill of the attributes, as the line-art objects take them.
void ApplyLineArt(FvGraphic& object, const DrawAttributes& a) {
    // FillPattern and LineStyle are narrowed to 16 bits here, while DrawFvText copies these fields
    // itself without the cast.
    object.FillPattern = static_cast<std::int16_t>(a.fill_pattern);
    object.FillColor = a.fill_color;
    object.LineStyle = static_cast<std::int16_t>(a.line_style);
    object.LineWidth = a.line_width;
    object.LineColor = a.line_color;
}

// A length of the host's unit computed from two arguments (a corner from a
// centre and a radius): outside 32 bits it can be no length of a form.
std::int32_t Narrowed(std::int64_t value) {
    // For example, centre 2,000,000,000 with radius -500,000,000 gives a corner at 2,500,000,000,
    // and radius 1,500,000,000 gives a size of 3,000,000,000. Both raise kMsgLength.
    if (value > INT32_MAX || value < INT32_MIN) RaiseObjectError(kErrInvalidValue, kMsgLength);
    return static_cast<std::int32_t>(value);
}

}  // namespace

CXLayer& CXForm::DrawingLayer() {
    CheckOpen(true);
    // All three refusals share kErrBadCall and kMsgActiveLayerLP. CheckOpen runs first, so a
    // closed form fails there instead.
    if (!active_layer_ || active_layer_->Layer() == nullptr || active_layer_->Layer()->LayerMode == kLayerModeLP)
        RaiseObjectError(kErrBadCall, kMsgActiveLayerLP);
    return *active_layer_;
}

std::int32_t CXForm::ToForm(std::int64_t value) const {
    // Taking 64 bits lets edge sums such as x + width arrive unwrapped. The value passes as a
    // double, with true as the last argument.
    return HostToFormUnits(static_cast<double>(value), host_->HostUnit(), true);
}

// Stamps every page object with the same settings, whatever the Draw call: the shared name, SeqNo
// -1, transparency and back colour from attributes_, visibility and the model layer. They are
// written before the move, after which object is empty, and ownership then passes to the layer's
// PageObjects.
void CXForm::AddPageObject(CXLayer& layer, std::unique_ptr<FvObject> object) {
    object->Name = kDrawObjectName;
    object->SeqNo = -1;
    object->SetTransparent(attributes_.transparent != 0);
    object->BackColor = attributes_.back_color;
    object->SetVisible(true);
    object->Layer = layer.Layer();
    layer.PageObjects().push_back(std::move(object));
}

void CXForm::DrawFvText(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                        const std::string& given) {
    CXLayer& layer = DrawingLayer();
    // The given text goes through cp932_printed first, and that result is what the object stores
    // and what is measured.
    const std::string text = platform::text::cp932_printed(given);
    const DrawAttributes& a = attributes_;
    const HostRect r = RectOfDirection(a.direction, x, y, width, height);
    Rect rect{ToForm(r.left), ToForm(r.top), ToForm(r.right), ToForm(r.bottom)};

    auto object = std::make_unique<FvText>(rect, text.c_str());
    FvText& t = *object;
    t.Direction = a.direction;
    t.Angle = a.angle;
    t.Alignment = a.alignment;
    t.LinePitch = a.line_pitch;
    t.SetTextFlag(FvText::kTextWordwrap, a.word_wrap != 0);
    t.SetTextFlag(FvText::kTextKinsoku, a.kinsoku != 0);
    t.SetTextFlag(FvText::kTextBold, a.bold != 0);
    t.SetTextFlag(FvText::kTextItalic, a.italic != 0);
    t.SetTextFlag(FvText::kTextReverse, a.reverse != 0);
    t.SetTextFlag(FvText::kTextAutoLineFeed, a.auto_line_feed != 0);
    t.SetTextFlag(FvText::kTextDefaultPitch, a.default_pitch != 0);
    t.HanFontNo = a.han_font_id;
    t.HanFontWidth = a.han_width;
    t.HanFontHeight = a.han_height;
    t.HanCharacterPitch = a.han_pitch;
    t.ZenFontNo = a.zen_font_id;
    t.ZenFontWidth = a.zen_width;
    t.ZenFontHeight = a.zen_height;
    t.ZenCharacterPitch = a.zen_pitch;
    t.TextColor = a.text_color;
    t.UnderLine = a.under_line;
    t.UnderLineColor = a.under_line_color;
    t.DeleteLine = a.delete_line;
    t.DeleteLineColor = a.delete_line_color;
    t.FillPattern = a.fill_pattern;
    t.FillColor = a.fill_color;
    t.LineStyle = a.line_style;
    t.LineWidth = a.line_width;
    t.LineColor = a.line_color;
    t.VerticalAlignment = a.vertical_alignment;
    t.TextEffects = a.text_effects;
    t.MarginLeft = t.MarginTop = t.MarginRight = t.MarginBottom = 0;

    // A missing extent is the text's own: laid out with the form's fonts
    // (and the control's, for fonts it added at run time).
    if (width == 0 || height == 0) {
        AddedFontList added;
        for (const std::int32_t id : {a.han_font_id, a.zen_font_id}) {
            // Only negative ids get a description here, named by host_->FaceOfFontId; other ids
            // are left to Prepare.
            if (id >= 0) continue;
            auto font = std::make_unique<FvFontDesc>();
            font->FontNo = id;
            font->FontName = host_->FaceOfFontId(id);
            added.push_back(std::move(font));
        }
        CTextLayout layout;
        layout.Prepare(root_, t, &added, layer.Layer());
        // cx is the length along the writing direction and cy the extent across it. Both are added
        // to converted edges, so they are taken as form units.
        const Size extent = layout.MeasureText(platform::text::to_cp932(text));
        const std::int32_t along = extent.cx, across = extent.cy;
        // A zero width moves the edge opposite the anchor. In kDirectionQuarter the width runs
        // down from the anchor, so bottom becomes top + along; the height case below works the
        // same way across, for example left = right - across.
        if (width == 0) {
            switch (a.direction) {
            case kDirectionQuarter: rect.bottom = rect.top + along; break;
            case kDirectionUpsideDown: rect.left = rect.right - along; break;
            case kDirectionThreeQuarter: rect.top = rect.bottom - along; break;
            default: rect.right = rect.left + along; break;
            }
        }
        if (height == 0) {
            switch (a.direction) {
            case kDirectionQuarter: rect.left = rect.right - across; break;
            case kDirectionUpsideDown: rect.top = rect.bottom - across; break;
            case kDirectionThreeQuarter: rect.right = rect.left + across; break;
            default: rect.bottom = rect.top + across; break;
            }
        }
    }
    // Normalize follows the measured edges, so a negative caller size and a measured extent both
    // end in one normalized rectangle.
    rect.Normalize();
    t.SetRect(rect);
    // A measured text is never framed, even when the frame attribute is on.
    t.SetTextFlag(FvText::kTextFrame, a.frame != 0 && width != 0 && height != 0);
    AddPageObject(layer, std::move(object));
}

void CXForm::DrawFvBox(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                       std::int32_t round_size) {
    CXLayer& layer = DrawingLayer();
    // The corner radius is clamped between 0 and half the shorter absolute side. Width 100 and
    // height -40 give half = 20, so round_size 50 becomes 20 and -5 becomes 0. The 64-bit llabs
    // keeps INT32_MIN from overflowing.
    const std::int64_t half = std::min(std::llabs(width), std::llabs(height)) / 2;
    const std::int64_t round = std::max<std::int64_t>(std::min<std::int64_t>(round_size, half), 0);
    const std::int32_t fx = ToForm(x), fy = ToForm(y), fw = ToForm(width), fh = ToForm(height);
    // round is at most 2^30, so the cast to 32 bits keeps its value.
    const std::int32_t fr = ToForm(static_cast<std::int32_t>(round));
    FvGraphic pen;
    ApplyLineArt(pen, attributes_);
    // The rectangle given is only the corner point. The size goes into Width and Height, which
    // keep the sign the caller gave, unlike the normalized rectangles of the other figures.
    auto box = std::make_unique<FvBox>(Rect{fx, fy, fx, fy}, fr, attributes_.frame != 0, pen);
    box->Width = fw;
    box->Height = fh;
    AddPageObject(layer, std::move(box));
}

void CXForm::DrawFvCircle(std::int32_t center_x, std::int32_t center_y, std::int32_t radius_x, std::int32_t radius_y) {
    // Centre (100, 100) with radii (30, 20) becomes DrawFvCircle2(70, 80, 60, 40). A negative
    // radius yields a negative size, which DrawFvCircle2 normalizes.
    DrawFvCircle2(Narrowed(std::int64_t{center_x} - radius_x), Narrowed(std::int64_t{center_y} - radius_y),
                  Narrowed(2 * std::int64_t{radius_x}), Narrowed(2 * std::int64_t{radius_y}));
}

void CXForm::DrawFvCircle2(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    CXLayer& layer = DrawingLayer();
    // Each edge is converted on its own from a 64-bit sum, so x=70 with width 60 converts 70 and
    // 130 rather than converting the width.
    Rect rect{ToForm(x), ToForm(y), ToForm(std::int64_t{x} + width), ToForm(std::int64_t{y} + height)};
    rect.Normalize();
    auto circle = std::make_unique<FvCircle>();
    ApplyLineArt(*circle, attributes_);
    circle->SetRect(rect);
    circle->Frame = attributes_.frame;
    AddPageObject(layer, std::move(circle));
}

void CXForm::DrawFvArc(std::int32_t arc_type, std::int32_t center_x, std::int32_t center_y, std::int32_t radius_x,
                       std::int32_t radius_y, std::int32_t start_angle, std::int32_t end_angle) {
    DrawFvArc2(arc_type, Narrowed(std::int64_t{center_x} - radius_x), Narrowed(std::int64_t{center_y} - radius_y),
               Narrowed(2 * std::int64_t{radius_x}), Narrowed(2 * std::int64_t{radius_y}), start_angle, end_angle);
}

void CXForm::DrawFvArc2(std::int32_t arc_type, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                        std::int32_t start_angle, std::int32_t end_angle) {
    CXLayer& layer = DrawingLayer();
    // The arc type is checked after the layer. The two angles are stored as given, neither
    // converted nor checked.
    const std::int32_t type = InternalOrRaise(ArcTypeToInternal(arc_type), kErrBadCall, kMsgArcType);
    Rect rect{ToForm(x), ToForm(y), ToForm(std::int64_t{x} + width), ToForm(std::int64_t{y} + height)};
    rect.Normalize();
    auto arc = std::make_unique<FvArc>();
    ApplyLineArt(*arc, attributes_);
    arc->SetRect(rect);
    arc->Frame = attributes_.frame;
    arc->ArcType = type;
    arc->StartAngle = start_angle;
    arc->EndAngle = end_angle;
    AddPageObject(layer, std::move(arc));
}

void CXForm::DrawFvImage(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                         const std::string& file_name) {
    CXLayer& layer = DrawingLayer();
    // The path is whatever the host resolves the name to. The picture is placed with
    // RectOfDirection like a text, takes only the frame and line from the attributes, and gets
    // fixed values for Embed, BitmapType and KeepRatio.
    const std::string path = host_->ResolveImagePath(file_name);
    const DrawAttributes& a = attributes_;
    const HostRect r = RectOfDirection(a.direction, x, y, width, height);
    Rect rect{ToForm(r.left), ToForm(r.top), ToForm(r.right), ToForm(r.bottom)};
    rect.Normalize();
    auto picture = std::make_unique<FvImage>();
    picture->Direction = a.direction;
    picture->SetRect(rect);
    picture->FileName = path;
    picture->Frame = a.frame;
    picture->LineStyle = static_cast<std::int16_t>(a.line_style);
    picture->LineWidth = a.line_width;
    picture->LineColor = a.line_color;
    picture->Embed = 0;
    picture->BitmapType = -1;
    picture->KeepRatio = 0;
    AddPageObject(layer, std::move(picture));
}

void CXForm::DrawFvLine(std::int32_t start_x, std::int32_t start_y, std::int32_t end_x, std::int32_t end_y) {
    CXLayer& layer = DrawingLayer();
    // Both ends convert separately and keep their order, and nothing normalizes them, unlike the
    // rectangles of the other figures.
    const Point points[2] = {{ToForm(start_x), ToForm(start_y)}, {ToForm(end_x), ToForm(end_y)}};
    FvGraphic pen;
    ApplyLineArt(pen, attributes_);
    auto line = std::make_unique<FvLine>(points, pen);
    line->StartArrowType = attributes_.start_arrow_type;
    line->EndArrowType = attributes_.end_arrow_type;
    line->StartArrowExtent = attributes_.start_arrow_extent;
    line->EndArrowExtent = attributes_.end_arrow_extent;
    line->StartArrowLength = attributes_.start_arrow_length;
    line->EndArrowLength = attributes_.end_arrow_length;
    AddPageObject(layer, std::move(line));
}

Variant CXForm::DrawFvBarcode(std::int32_t barcode_type, std::int32_t x, std::int32_t y, std::int32_t width,
                              std::int32_t height, const Variant& text) {
    CXLayer& layer = DrawingLayer();
    const std::int32_t type = InternalOrRaise(BarcodeTypeToInternal(barcode_type), kErrBadCall, kMsgBarcodeType);
    // The barcode is not placed with RectOfDirection: its start and size convert directly, and the
    // direction is only stored on the object.
    const std::int32_t fx = ToForm(x), fy = ToForm(y), fw = ToForm(width), fh = ToForm(height);
    const DrawAttributes& a = attributes_;
    auto barcode = std::make_unique<FvBarcode>();
    barcode->StartX = fx;
    barcode->StartY = fy;
    barcode->Width = fw;
    barcode->Height = fh;
    barcode->BarcodeType = type;
    barcode->BarcodeColor = a.barcode_color;
    barcode->CheckDigit = a.check_digit;
    barcode->Direction = a.direction;
    barcode->AdjustType = a.barcode_adjust_type;
    barcode->BarWidth = a.bar_width;
    barcode->BarAdjust = a.bar_adjust;
    barcode->StandardSize = a.standard_size;
    barcode->SetType(type);
    barcode->BarSize = a.bar_sizes;

    std::int32_t kind = 0;
    // BarcodeDataOfVariant returns the encoded data and sets kind through the reference.
    const std::string data = BarcodeDataOfVariant(text, type, kind);
    barcode->Data = data;
    barcode->DataKind = kind;
    std::string shown;
    const int result = barcode->GetText(shown, data);
    // A result of -1 is a length error and any other negative result is a character error. Both
    // raise before AddPageObject, so a refused barcode is never added.
    if (result == -1) RaiseObjectError(kErrInvalidValue, kMsgBarcodeLength);
    if (result < 0) RaiseObjectError(kErrInvalidValue, kMsgBarcodeCharacter);
    AddPageObject(layer, std::move(barcode));
    // data is a local copy and stays valid after the object moved. Byte data goes back as those
    // bytes; other data goes back as the shown text converted from cp932.
    if (kind == FvBarcode::kDataKindBytes)
        return Variant::bytes({reinterpret_cast<const std::uint8_t*>(data.data()), data.size()});
    return Variant(platform::text::from_cp932(shown));
}

void CXForm::DrawFvPerfectPolygon(std::int32_t figure_type, std::int32_t radius, std::int32_t center_x,
                                  std::int32_t center_y) {
    CXLayer& layer = DrawingLayer();
    // figure_type 0 to 5 gives 3 to 8 corners, from a triangle to an octagon.
    if (figure_type < 0 || figure_type > 5) RaiseObjectError(kErrInvalidValue, kMsgFigureType);
    constexpr double pi = std::numbers::pi;
    // A side of each figure lies level at the bottom.
    static constexpr double kStartAngle[] = {pi / 2, pi / 4, pi / 10, pi / 6, pi / 14, pi / 8};
    const int corners = figure_type + 3;
    std::vector<Point> points;
    // The loop runs corners + 1 times, so the last point repeats the first. For figure 0 the
    // angles are 90, 210, 330 and 450 degrees; 210 and 330 share the same sine, so both of those
    // vertices sit at centre_y + radius/2.
    for (int i = 0; i <= corners; ++i) {
        const double angle = kStartAngle[figure_type] + i * 2 * pi / corners;
        // Rounded half away from zero in the host's unit, then converted.
        const double px = std::round(center_x + radius * std::cos(angle));
        const double py = std::round(center_y - radius * std::sin(angle));
        points.push_back({HostToFormUnits(px, host_->HostUnit(), true), HostToFormUnits(py, host_->HostUnit(), true)});
    }
    FvGraphic pen;
    ApplyLineArt(pen, attributes_);
    // pending_poly_type_ is not applied here, and the pending points are left untouched.
    auto polygon = std::make_unique<FvPolygon>(points.front(), attributes_.frame != 0, pen);
    for (const Point& p : points) polygon->AddPoint(p);
    AddPageObject(layer, std::move(polygon));
}

void CXForm::DrawFvPolygon() {
    CXLayer& layer = DrawingLayer();
    // An empty list raises kMsgNoVertex. The points stay after drawing, so a second call draws the
    // same vertices again until ClearPolygonPoint.
    if (pending_points_.empty()) RaiseObjectError(kErrInvalidValue, kMsgNoVertex);
    FvGraphic pen;
    ApplyLineArt(pen, attributes_);
    auto polygon = std::make_unique<FvPolygon>(pending_points_.front(), attributes_.frame != 0, pen);
    polygon->PolyType = pending_poly_type_;
    for (const Point& p : pending_points_) polygon->AddPoint(p);
    AddPageObject(layer, std::move(polygon));
}

}  // namespace fv
