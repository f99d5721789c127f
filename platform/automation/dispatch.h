#pragma once
// Dispatch: the late-bound interface of an automation object. A host finds a
// member's dispatch id by name and invokes it as a method, a property get or
// a property put; the object's DispatchTable says what it offers.
//
// Arguments are given in call order (the first argument first); for a put
// the value comes last, after the index arguments of a parameterised
// property. Failures raise AutomationError; invoke_hr() is the same call for
// callers that take result codes.

#include <initializer_list>
#include <span>
#include <string_view>

#include "platform/automation/automation_error.h"
#include "platform/automation/dispatch_table.h"
#include "platform/automation/object.h"
#include "platform/automation/variant.h"

namespace platform::automation {

class Dispatch : public Object {
public:
    Dispatch* dispatch() override { return this; }
    virtual const DispatchTable& dispatch_table() const = 0;

    // DISP_E_UNKNOWNNAME for a name the object does not have.
    DispId id_of_name(std::string_view name) const;

    // DISP_E_MEMBERNOTFOUND for an unknown id or an access the member lacks;
    // the read-only error of the table for a put on a member without one;
    // DISP_E_PARAMNOTOPTIONAL / DISP_E_BADPARAMCOUNT for too few or too many
    // arguments; whatever the member raises.
    Variant invoke(DispId id, unsigned flags, std::span<const Variant> args = {});
    HRESULT invoke_hr(DispId id, unsigned flags, std::span<const Variant> args, Variant* result,
                      ExceptionInfo* info) noexcept;

    // A host's calls by name. get() with arguments on a property that takes
    // none passes them to the default member of the object it returns, as a
    // host writes Objects("Total") for Objects.Item("Total").
    Variant get(std::string_view name, std::span<const Variant> args = {});
    Variant get(std::string_view name, std::initializer_list<Variant> args) {
        return get(name, std::span<const Variant>(args.begin(), args.size()));
    }
    void put(std::string_view name, const Variant& value);
    void put(std::string_view name, std::initializer_list<Variant> index, const Variant& value);
    Variant call(std::string_view name, std::span<const Variant> args = {});
    Variant call(std::string_view name, std::initializer_list<Variant> args) {
        return call(name, std::span<const Variant>(args.begin(), args.size()));
    }
};

}  // namespace platform::automation
