#pragma once
// CXForms: the forms a drawing control has open (IFolivraDraw.FvForms), in
// the order they were opened: Count, Item (by form name or position) and
// _NewEnum. OpenForm adds a form, Close takes it off; destroying the
// collection closes every form still open.

#include <cstdint>
#include <vector>

#include "platform/automation/dispatch.h"

namespace fv {

class CFormHost;
class CXForm;

class CXForms : public platform::automation::Dispatch {
public:
    template <class T>
    using Ref = platform::automation::Ref<T>;

    explicit CXForms(CFormHost* control);
    ~CXForms() override;

    const platform::automation::DispatchTable& dispatch_table() const override;

    void Add(Ref<CXForm> form);
    // False when the form is not in the list.
    bool Remove(const CXForm& form);
    const std::vector<Ref<CXForm>>& Forms() const { return forms_; }

    // IFvForms
    std::int32_t Count();
    Ref<platform::automation::Dispatch> Item(const platform::automation::Variant& index);
    platform::automation::Variant NewEnum();

private:
    CFormHost* control_;
    std::vector<Ref<CXForm>> forms_;
};

}  // namespace fv
