/*
 * Gives one layer of an opened form to automation. Every member first runs Checked, which raises
 * when the wrapper has lost its layer, its form or that form's host, and then has the form confirm
 * it is open. Getters read the layer model directly, converting grid spacing into the host's unit
 * and mapping the layer mode to its public value. Setters and moves never write the model: they
 * hand the form a one-entry property map through ApplyLayerChange, or call MoveLayer with this
 * wrapper. Detach cuts the wrapper and its objects collection off, after which every member
 * raises.
 */
#include "engine/automation/cx_layer.h"

#include "engine/automation/cx_form.h"
#include "engine/automation/cx_object.h"
#include "engine/automation/cx_objects.h"
#include "engine/automation/enum_mappings.h"
#include "engine/automation/host_units.h"
#include "engine/automation/object_error.h"
#include "engine/model/form/fv_layer.h"
#include "engine/model/form/fv_object.h"
#include "engine/model/properties/property_map.h"
#include "platform/automation/dispatch_binding.h"
#include "platform/automation/ole_color.h"

namespace fv {

namespace {

// Property codes sent in the change maps, and the two move codes passed to MoveLayer.
constexpr std::uint16_t kPropBackColor = 2;
constexpr std::uint16_t kPropVisibleAtPrint = 74;
constexpr std::uint16_t kPropTransparentAtPrint = 76;
constexpr std::uint16_t kPropOffsetX = 1515;
constexpr std::uint16_t kPropOffsetY = 1516;
constexpr std::uint16_t kLayerToTop = 1003;
constexpr std::uint16_t kLayerToBottom = 1004;

}  // namespace

// Neither pointer is freed here: the destructor is default and Detach only clears them.
CXLayer::CXLayer(FvLayer* layer, CXForm* form) : layer_(layer), form_(form) {}

CXLayer::~CXLayer() = default;

const platform::automation::DispatchTable& CXLayer::dispatch_table() const {
    using L = CXLayer;
    static const platform::automation::DispatchTable table =
        platform::automation::TableBuilder<L>()
            .property(1, "VisibleAtDesign", &L::VisibleAtDesign)
            .property(2, "VisibleAtPrint", &L::VisibleAtPrint, &L::SetVisibleAtPrint)
            .property(3, "TransparentAtDesign", &L::TransparentAtDesign)
            .property(4, "TransparentAtPrint", &L::TransparentAtPrint, &L::SetTransparentAtPrint)
            .property(5, "GridSpacingX", &L::GridSpacingX)
            .property(6, "GridSpacingY", &L::GridSpacingY)
            .property(7, "LayerMode", &L::LayerMode)
            .property(8, "BackColor", &L::BackColor, &L::SetBackColor)
            .property(9, "Name", &L::Name)
            .property(10, "FvObjects", &L::FvObjects)
            .property(11, "PrintDpiX", &L::PrintDpiX)
            .property(12, "PrintDpiY", &L::PrintDpiY)
            .method(13, "MoveTop", &L::MoveTop)
            .method(14, "MoveBottom", &L::MoveBottom)
            .method(15, "ShiftPosition", &L::ShiftPosition)
            .build();
    return table;
}

// Set by CXLayers::Attach right after the wrapper is made; FvObjects hands it out unchanged.
void CXLayer::SetObjects(Ref<CXObjects> objects) { objects_ = std::move(objects); }

// The objects collection is detached before the pointers are cleared, so its wrappers fail the
// same way; from then on Checked raises detached on every member.
void CXLayer::Detach() {
    if (objects_) objects_->Detach();
    layer_ = nullptr;
    form_ = nullptr;
}

FvLayer& CXLayer::Checked() const {
    // The host is part of the test because getters such as the grid spacings read its unit.
    if (layer_ == nullptr || form_ == nullptr || form_->Host() == nullptr) {
        RaiseObjectError(kErrDetached, kMsgDetached);
    }
    // Runs only after the detached test, so a wrapper without a form reports detached rather than
    // closed.
    form_->CheckOpen(true);
    return *layer_;
}

void CXLayer::Change(std::uint16_t code, std::int32_t value) {
    FvLayer& layer = Checked();
    // The layer model is changed by the form from the one-entry map; this wrapper never writes the
    // layer's fields.
    form_->ApplyLayerChange(layer, CPropertyMap(code, value));
}

bool CXLayer::VisibleAtDesign() { return Checked().VisibleAtDesign != 0; }
bool CXLayer::VisibleAtPrint() { return Checked().VisibleAtPrint != 0; }
void CXLayer::SetVisibleAtPrint(bool visible) { Change(kPropVisibleAtPrint, visible ? 1 : 0); }
bool CXLayer::TransparentAtDesign() { return Checked().TransparentAtDesign != 0; }
bool CXLayer::TransparentAtPrint() { return Checked().TransparentAtPrint != 0; }
void CXLayer::SetTransparentAtPrint(bool transparent) { Change(kPropTransparentAtPrint, transparent ? 1 : 0); }

std::int32_t CXLayer::GridSpacingX() {
    const FvLayer& layer = Checked();
    // Stored spacing is in form units; the host's unit is read on each call, so the result follows
    // a change of unit.
    return FormUnitsToHost(layer.GridSpacingX, form_->Host()->HostUnit());
}

std::int32_t CXLayer::GridSpacingY() {
    const FvLayer& layer = Checked();
    return FormUnitsToHost(layer.GridSpacingY, form_->Host()->HostUnit());
}

// The internal mode number is mapped to the public enumeration before it is returned.
std::int32_t CXLayer::LayerMode() { return LayerModeFromInternal(Checked().LayerMode); }

// The stored colour is returned as is, without translating it back.
std::int32_t CXLayer::BackColor() { return static_cast<std::int32_t>(Checked().BackColor); }

// The colour is translated before anything is checked or changed, so a
// colour that does not translate changes nothing.
void CXLayer::SetBackColor(std::int32_t color) {
    // Checked runs first, so a detached or closed layer raises before the colour is translated;
    // Change then checks again before applying.
    Checked();
    const std::uint32_t rgb = platform::automation::translate_color(static_cast<std::uint32_t>(color));
    Change(kPropBackColor, static_cast<std::int32_t>(rgb));
}

std::string CXLayer::Name() { return Checked().Name; }

// The collection comes back only after the checks; it is null if SetObjects was never called.
platform::automation::Ref<CXObjects> CXLayer::FvObjects() {
    Checked();
    return objects_;
}

std::int32_t CXLayer::PrintDpiX() { return Checked().PrintDpiX; }
std::int32_t CXLayer::PrintDpiY() { return Checked().PrintDpiY; }

void CXLayer::MoveTop() {
    Checked();
    // The wrapper itself is passed so the form can find which layer to move.
    form_->MoveLayer(*this, kLayerToTop);
}

void CXLayer::MoveBottom() {
    Checked();
    form_->MoveLayer(*this, kLayerToBottom);
}

// Both offsets are converted and checked before either is applied; Flags
// is not used.
void CXLayer::ShiftPosition(double x, double y, const platform::automation::Variant&) {
    FvLayer& layer = Checked();
    const int unit = form_->Host()->HostUnit();
    const std::int32_t offset_x = HostToFormUnits(x, unit, true);
    const std::int32_t offset_y = HostToFormUnits(y, unit, true);
    // X is applied before Y, each as its own change with its own code.
    form_->ApplyLayerChange(layer, CPropertyMap(kPropOffsetX, offset_x));
    form_->ApplyLayerChange(layer, CPropertyMap(kPropOffsetY, offset_y));
}

}  // namespace fv
