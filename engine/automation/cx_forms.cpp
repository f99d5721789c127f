/*
 * Keeps the automation forms a drawing control has open, in the order Add received them, and
 * answers Count, Item and _NewEnum for them. Item finds a form by name among the open forms only.
 * Item finds a form by zero-based position among every listed form. On a miss, Item returns null
 * or raises, depending on the control's flags. The destructor closes each listed form that is
 * still open. It then takes the form off the list itself if Close left it at the front.
 */
#include "engine/automation/cx_forms.h"

#include <algorithm>

#include "engine/automation/cx_enum_variant.h"
#include "engine/automation/cx_form.h"
#include "engine/automation/fol_enums.h"
#include "engine/automation/object_error.h"
#include "engine/automation/variant_conversions.h"
#include "platform/automation/dispatch_binding.h"
#include "platform/log/log.h"

namespace fv {

using platform::automation::Dispatch;
using platform::automation::Ref;
using platform::automation::Variant;

CXForms::CXForms(CFormHost* control) : control_(control) {}

// Each Close takes its form off the list through the control; a form the
// control does not give back is taken off here, so the loop always ends.
CXForms::~CXForms() {
    while (!forms_.empty()) {
        // The form is held in a local Ref so the test below can still tell whether Close took it
        // off the list.
        Ref<CXForm> form = forms_.front();
        if (form->IsOpen()) {
            try {
                form->Close();
            } catch (const std::exception& error) {
                // A failing Close is only logged and the form is still taken off, so one form that
                // cannot close does not stop the others.
                platform::log::write("automation", std::string("closing a form failed: ") + error.what());
            }
        }
        // Erases only when the same form is still at the front; if Close already removed it,
        // nothing more is erased.
        if (!forms_.empty() && forms_.front() == form) forms_.erase(forms_.begin());
    }
}

// Built once and shared by every collection; Item has DISPID_VALUE so it is the default member,
// and _NewEnum has DISPID_NEWENUM so hosts can enumerate.
const platform::automation::DispatchTable& CXForms::dispatch_table() const {
    using C = CXForms;
    static const platform::automation::DispatchTable table =
        platform::automation::TableBuilder<C>()
            .property(1, "Count", &C::Count)
            .property(platform::automation::DISPID_VALUE, "Item", &C::Item)
            .property(platform::automation::DISPID_NEWENUM, "_NewEnum", &C::NewEnum)
            .build();
    return table;
}

// No duplicate check: a form added twice is listed twice.
void CXForms::Add(Ref<CXForm> form) { forms_.push_back(std::move(form)); }

bool CXForms::Remove(const CXForm& form) {
    // Forms are matched by address, and only the first match is removed.
    auto it = std::find_if(forms_.begin(), forms_.end(), [&](const Ref<CXForm>& f) { return f.get() == &form; });
    if (it == forms_.end()) return false;
    forms_.erase(it);
    return true;
}

std::int32_t CXForms::Count() { return static_cast<std::int32_t>(forms_.size()); }

Ref<Dispatch> CXForms::Item(const Variant& index) {
    CXForm* found = nullptr;
    if (VariantIsItemName(index)) {
        const std::string name = VariantToString(index);
        for (const auto& form : forms_) {
            // Closed forms are skipped in a name lookup, and the first open form with that name
            // answers.
            if (form->IsOpen() && form->Name() == name) {
                found = form.get();
                break;
            }
        }
    } else {
        const std::int32_t position = VariantToLong(index);
        // Positions start at 0 and count every listed form, open or not: with three forms, 0 to 2
        // find a form and 3 or -1 miss.
        if (position >= 0 && position < static_cast<std::int32_t>(forms_.size())) {
            found = forms_[static_cast<std::size_t>(position)].get();
        }
    }
    if (found) return Ref<Dispatch>(found);
    // A null control, or one without folFlagsNoThrowItem, makes a miss raise index-range.
    if (control_ && (control_->HostFlags() & folFlagsNoThrowItem)) return nullptr;
    RaiseObjectError(kErrIndexRange, kMsgIndexRange);
}

Variant CXForms::NewEnum() {
    std::vector<Variant> members;
    members.reserve(forms_.size());
    // Every listed form goes in, in list order, closed ones included.
    for (const auto& form : forms_) members.emplace_back(Ref<Dispatch>(form.get()));
    return Variant::unknown(CEnumVariant::create(std::move(members)));
}

}  // namespace fv
