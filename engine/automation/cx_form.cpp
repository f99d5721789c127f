/*
 * Implements the automation object of an opened form. It keeps the form document, its root, and a
 * clone of that root as first read. After Attach, property reads come from the root's form
 * information, with lengths converted to the host's unit. Property sets, order moves and field
 * clears go through the page record, so each page carries the changes. Close drops the model and
 * marks the form closed, after which every checked member raises the closed-form error.
 */
#include "engine/automation/cx_form.h"

#include <cstdio>

#include "engine/automation/cx_layer.h"
#include "engine/automation/cx_layers.h"
#include "engine/automation/cx_object.h"
#include "engine/automation/cx_objects.h"
#include "engine/automation/enum_mappings.h"
#include "engine/automation/form_changes.h"
#include "engine/automation/host_units.h"
#include "engine/automation/object_error.h"
#include "engine/model/core/temp_file_list.h"
#include "engine/model/files/form_file.h"
#include "engine/model/form/fv_fed_object.h"
#include "platform/automation/currency_date.h"

namespace fv {

using platform::automation::Ref;
using platform::automation::Variant;

namespace {

// These are the to-the-top codes; MoveLayer and MoveObject treat any other code as a move to the
// bottom.
constexpr std::uint16_t kLayerToTop = 1003;
constexpr std::uint16_t kObjectToTop = 1005;

// A time of the form information ("YYYY/MM/DD hh:mm:ss") as an automation
// date; 0 when the text is no such time.
double FormTimeToDate(const std::string& text) {
    platform::automation::DateParts parts;
    char tail = 0;
    // Exactly six fields must convert: a text with anything after the seconds fills `tail` too,
    // returns 7 and is refused.
    if (std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d%c", &parts.year, &parts.month, &parts.day, &parts.hour,
                    &parts.minute, &parts.second, &tail) != 6)
        return 0;
    // Only the time parts are range-checked here; the month and day are left to date_from_parts,
    // whose empty result becomes 0.
    if (parts.hour < 0 || parts.hour > 23 || parts.minute < 0 || parts.minute > 59 || parts.second < 0 ||
        parts.second > 59)
        return 0;
    return platform::automation::date_from_parts(parts).value_or(0);
}

}  // namespace

CXForm::CXForm(std::unique_ptr<CFvDrawDoc> document, std::string work_copy, std::string path)
    : document_(std::move(document)), work_copy_(std::move(work_copy)), path_(std::move(path)) {
    // A null document leaves root_ null, so no clone is taken and Attach fills no layers.
    root_ = document_ ? document_->GetRoot() : nullptr;
    if (root_) initial_root_ = root_->Clone();
}

CXForm::~CXForm() {
    // Collections and wrappers the host still holds lose the form.
    if (layers_) layers_->Detach();
    if (objects_) objects_->Detach();
    layers_.reset();
    objects_.reset();
    active_layer_.reset();
    document_.reset();
    // The work copy is removed only for a form destroyed without Close, and only when the host
    // still offers its temp-file list.
    if (!work_copy_.empty() && !closed_ && host_ && host_->TempFiles()) host_->TempFiles()->RemoveTempFile(work_copy_);
    initial_root_.reset();
    if (page_) page_->Clear(true);
}

void CXForm::Attach(CFormHost& host) {
    host_ = &host;
    // The page record is made here, and every change path dereferences it. open_ is set only at
    // the end of Attach, so CheckOpen keeps the public members from reaching page_ earlier.
    page_ = std::make_unique<CDocumentPage>(host.TempFiles());
    layers_ = platform::automation::make_ref<CXLayers>();
    objects_ = platform::automation::make_ref<CXObjects>();
    if (root_) layers_->Attach(*this, *root_, *objects_);
    // The active layer starts as the wrapper of the last layer in the root's list, found by
    // DrawSeq; it stays null when no wrapper matches.
    if (root_ && !root_->Layers.empty()) active_layer_ = Ref<CXLayer>(FindLayerWrapper(root_->Layers.back()->DrawSeq));
    open_ = true;
}

int CXForm::CheckOpen(bool raise) const {
    if (open_) return 0;
    if (raise) RaiseObjectError(kErrFormClosed, kMsgFormClosed);
    return 1;
}

// The host's unit is read on every call, so a later unit change shows in later reads.
std::int32_t CXForm::ToHost(std::int32_t form_units) const { return FormUnitsToHost(form_units, host_->HostUnit()); }

Ref<CXLayers> CXForm::FvLayers() {
    CheckOpen(true);
    return layers_;
}

Variant CXForm::CreateTime() {
    CheckOpen(true);
    // A stored time text that does not parse reads as date 0, not as an error.
    return Variant::date(FormTimeToDate(root_->FormInfo->CreateTime));
}

Variant CXForm::UpdateTime() {
    CheckOpen(true);
    return Variant::date(FormTimeToDate(root_->FormInfo->UpdateTime));
}

std::int32_t CXForm::UpdateRevision() {
    CheckOpen(true);
    return root_->FormInfo->UpdateRevision;
}

std::string CXForm::EditorVersion() {
    CheckOpen(true);
    return root_->FormInfo->EditorVersion;
}

std::int32_t CXForm::Orientation() {
    CheckOpen(true);
    return root_->FormInfo->Orientation;
}

std::string CXForm::Name() {
    CheckOpen(true);
    return root_->FormInfo->Name;
}

Ref<CXObjects> CXForm::FvObjects() {
    CheckOpen(true);
    return objects_;
}

Ref<CXLayer> CXForm::ActiveLayer() {
    CheckOpen(true);
    return active_layer_;
}

void CXForm::SetActiveLayer(const Variant& value) {
    CheckOpen(true);
    // Only a dispatch value holding a CXLayer of this same form is accepted. A layer of another
    // form, any other object or a non-object value raises the invalid-value error.
    auto* layer = dynamic_cast<CXLayer*>(value.type() == platform::automation::VT_DISPATCH ? value.object() : nullptr);
    if (layer == nullptr || layer->Form() != this || host_ == nullptr)
        RaiseObjectError(kErrInvalidValue, kMsgBadObject);
    active_layer_ = Ref<CXLayer>(layer);
}

std::int32_t CXForm::PaperSize() {
    CheckOpen(true);
    return PaperSizeOfPaperId(root_->FormInfo->PaperSize);
}

std::int32_t CXForm::PaperLength() {
    CheckOpen(true);
    return ToHost(root_->FormInfo->PaperLength);
}

std::int32_t CXForm::PaperWidth() {
    CheckOpen(true);
    return ToHost(root_->FormInfo->PaperWidth);
}

std::int32_t CXForm::MarginTop() {
    CheckOpen(true);
    return ToHost(root_->FormInfo->MarginTop);
}

std::int32_t CXForm::MarginLeft() {
    CheckOpen(true);
    return ToHost(root_->FormInfo->MarginLeft);
}

std::int32_t CXForm::MarginRight() {
    CheckOpen(true);
    return ToHost(root_->FormInfo->MarginRight);
}

std::int32_t CXForm::MarginBottom() {
    CheckOpen(true);
    return ToHost(root_->FormInfo->MarginBottom);
}

std::int32_t CXForm::OffsetX() {
    CheckOpen(true);
    return ToHost(root_->FormInfo->OffsetX);
}

void CXForm::SetOffsetX(double value) {
    CheckOpen(true);
    // The host value is turned into form units and applied like any other form-information change,
    // so the page record keeps it.
    ApplyFormInfoChange(CPropertyMap(kPropCodeFormOffsetX, HostToFormUnits(value, host_->HostUnit(), true)));
}

std::int32_t CXForm::OffsetY() {
    CheckOpen(true);
    return ToHost(root_->FormInfo->OffsetY);
}

void CXForm::SetOffsetY(double value) {
    CheckOpen(true);
    ApplyFormInfoChange(CPropertyMap(kPropCodeFormOffsetY, HostToFormUnits(value, host_->HostUnit(), true)));
}

std::string CXForm::Author() {
    CheckOpen(true);
    return root_->FormInfo->Author;
}

std::string CXForm::Contents() {
    CheckOpen(true);
    return root_->FormInfo->Contents;
}

std::string CXForm::KinsokuString() {
    CheckOpen(true);
    return root_->FormInfo->KinsokuString;
}

void CXForm::SetKinsokuString(const std::string& text) {
    CheckOpen(true);
    ApplyFormInfoChange(CPropertyMap(kPropCodeKinsokuString, text));
}

std::int32_t CXForm::PrintOut() {
    CheckOpen(true);
    return host_->PrintOutForm(*this);
}

std::int32_t CXForm::OverlappedPrintOut(bool page_break) {
    CheckOpen(true);
    return host_->OverlappedPrintOutForm(*this, page_break);
}

void CXForm::ClearAllFields() {
    CheckOpen(true);
    std::vector<FvObject*> objects;
    // Only wrappers still bound to a model object are passed on to be cleared.
    for (const auto& wrapper : objects_->Wrappers())
        if (wrapper && wrapper->Object()) objects.push_back(wrapper->Object());
    fv::ClearAllFields(*page_, objects);
}

void CXForm::Close() {
    CheckOpen(true);
    const Ref<CXForm> keep(this);  // the control may hold the last reference
    document_.reset();
    root_ = nullptr;
    // Once its model is gone the form is closed, whether or not the control
    // still listed it: a member must never reach the deleted model.
    open_ = false;
    closed_ = true;
    // RemoveForm comes last, after open_ and closed_ are set, so anything it sets off meets a
    // closed form whose destructor leaves the work copy alone.
    host_->RemoveForm(*this);
}

void CXForm::ApplyObjectChange(std::uint16_t code, FvObject& object, const CPropertyMap& changes) {
    fv::ApplyObjectChange(*page_, code, object, changes);
}

void CXForm::ApplyLayerChange(FvLayer& layer, const CPropertyMap& changes) {
    fv::ApplyLayerChange(*page_, layer, changes);
}

void CXForm::ApplyFormInfoChange(const CPropertyMap& changes) { fv::ApplyFormInfoChange(*page_, *root_, changes); }

void CXForm::MoveObject(CXObject& object, std::uint16_t code) {
    FvObject* model = object.Object();
    if (model == nullptr) return;
    // order_sequence_ is shared by every object and layer move of this form.
    MoveObjectInLayer(*page_, *model, code == kObjectToTop, order_sequence_);
    // Both the object's own layer collection and the form-wide collection are refreshed, so they
    // follow the new order.
    if (CXLayer* layer = object.Layer(); layer && layer->Objects()) layer->Objects()->RefreshOrder();
    objects_->RefreshOrder();
}

void CXForm::MoveLayer(CXLayer& layer, std::uint16_t code) {
    if (layer.Layer() == nullptr) return;
    MoveLayerInForm(*page_, *root_, *layer.Layer(), code == kLayerToTop, order_sequence_);
    // A layer move changes the order of all the objects in the form, so the form-wide objects
    // collection is refreshed.
    objects_->RefreshOrder();
}

std::int32_t CXForm::FontIdOfName(const std::string& face) {
    // The first font of the form with this face name wins; a face the form lacks is asked of the
    // host.
    for (const auto& font : root_->Fonts)
        if (font && font->FontName == face) return font->FontNo;
    return host_->FontIdOfFace(face);
}

std::string CXForm::FontNameOfId(std::int32_t id) const {
    if (const FvFontDesc* font = root_->FindFont(id)) return font->FontName;
    return host_->FaceOfFontId(id);
}

CXLayer* CXForm::FindLayerWrapper(std::int32_t layer_id) const {
    if (!layers_) return nullptr;
    // A linear search over the layer wrappers by DrawSeq; it returns null before Attach or when
    // nothing matches.
    for (const auto& wrapper : layers_->Wrappers())
        if (wrapper && wrapper->Layer() && wrapper->Layer()->DrawSeq == layer_id) return wrapper.get();
    return nullptr;
}

void CXForm::AddPageObjectLists() {
    if (!layers_) return;
    for (const auto& wrapper : layers_->Wrappers()) {
        // Layers without page-only objects are skipped, so the page record gets only non-empty
        // lists, keyed by the layer's DrawSeq, as raw pointers whose owners stay in the wrappers.
        if (!wrapper || !wrapper->Layer() || wrapper->PageObjects().empty()) continue;
        std::vector<FvObject*> objects;
        for (const auto& object : wrapper->PageObjects()) objects.push_back(object.get());
        page_->SetObjectList(wrapper->Layer()->DrawSeq, std::move(objects));
    }
}

void CXForm::DeletePageObjects() {
    if (!layers_) return;
    // The page record borrows the objects: it lets go of them first.
    page_->ReleaseObjectLists();
    // Clearing each wrapper's list after the release deletes its page-only objects, so the next
    // page starts without them.
    for (const auto& wrapper : layers_->Wrappers())
        if (wrapper) wrapper->PageObjects().clear();
}

}  // namespace fv
