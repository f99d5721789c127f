/*
 * Runs a host's late-bound calls against an object's DispatchTable. Names resolve to ids, and
 * invoke() picks the member's put, method or get from the flags and checks the argument count
 * before calling it. invoke_hr() turns the exceptions of that path into result codes. get(), put()
 * and call() resolve the name and then go through invoke().
 */
#include "platform/automation/dispatch.h"

#include <new>
#include <string>

namespace platform::automation {

namespace {

// For a put only the index arguments are counted; with a minimum of 1 and a maximum of 2, zero
// arguments is not optional and three is a bad count.
void check_count(const Member& member, std::size_t count) {
    if (count < member.min_args)
        throw AutomationError(DISP_E_PARAMNOTOPTIONAL, "argument not optional: " + member.name);
    if (count > member.max_args)
        throw AutomationError(DISP_E_BADPARAMCOUNT, "wrong number of arguments: " + member.name);
}

}  // namespace

DispId Dispatch::id_of_name(std::string_view name) const {
    if (auto id = dispatch_table().find_name(name)) return *id;
    throw AutomationError(DISP_E_UNKNOWNNAME, "unknown name: " + std::string(name));
}

Variant Dispatch::invoke(DispId id, unsigned flags, std::span<const Variant> args) {
    const DispatchTable& table = dispatch_table();
    const Member* member = table.find(id);
    if (member == nullptr) throw AutomationError(DISP_E_MEMBERNOTFOUND, "member not found");
    // Keep this object alive while its member runs, even if the call drops
    // the host's last reference to it. An object nobody counts references
    // to (one on the stack) is left alone: taking and dropping a first
    // reference would delete it.
    Ref<Dispatch> self = ref_count() > 0 ? Ref<Dispatch>(this) : Ref<Dispatch>();
    // A put is tested first, so it wins whatever other flags are set.
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        if (!member->put) {
            // A member that can be read but not written gets the table's read-only error; a member
            // with neither is not found.
            if (member->get) throw AutomationError(table.read_only_code(), table.read_only_text());
            throw AutomationError(DISP_E_MEMBERNOTFOUND, "member not found: " + member->name);
        }
        if (args.empty()) throw AutomationError(DISP_E_PARAMNOTOPTIONAL, "no value: " + member->name);
        // The last argument is the value and the rest index it: (2, true) puts true at index 2.
        const auto index = args.first(args.size() - 1);
        check_count(*member, index.size());
        member->put(*this, index, args.back());
        return Variant();
    }
    // A method wins over a get when the flags allow both, as get() and call() pass both.
    if ((flags & DISPATCH_METHOD) && member->method) {
        check_count(*member, args.size());
        return member->method(*this, args);
    }
    if ((flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD)) && member->get) {
        check_count(*member, args.size());
        return member->get(*this, args);
    }
    throw AutomationError(DISP_E_MEMBERNOTFOUND, "member not found: " + member->name);
}

HRESULT Dispatch::invoke_hr(DispId id, unsigned flags, std::span<const Variant> args, Variant* result,
                            ExceptionInfo* info) noexcept {
    try {
        Variant value = invoke(id, flags, args);
        if (result) *result = std::move(value);
        return S_OK;
    } catch (const AutomationError& error) {
        if (info) *info = ExceptionInfo{error.code(), error.description(), error.help_context(), error.source()};
        return error.code();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const std::exception& error) {
        if (info) *info = ExceptionInfo{E_FAIL, error.what(), 0, {}};
        return E_FAIL;
    }
}

Variant Dispatch::get(std::string_view name, std::span<const Variant> args) {
    const DispId id = id_of_name(name);
    const Member* member = dispatch_table().find(id);
    // Arguments given to a property that takes none are passed to the DISPID_VALUE member of the
    // object that property returns.
    if (member && member->get && member->max_args == 0 && !args.empty()) {
        Variant object = invoke(id, DISPATCH_PROPERTYGET);
        Ref<Dispatch> target = object.type() == VT_DISPATCH ? object.to_dispatch() : nullptr;
        // A non-object or null value cannot take the arguments, so they are reported as too many.
        if (object.type() != VT_DISPATCH || !target) {
            throw AutomationError(DISP_E_BADPARAMCOUNT, "wrong number of arguments: " + std::string(name));
        }
        return target->invoke(DISPID_VALUE, DISPATCH_PROPERTYGET | DISPATCH_METHOD, args);
    }
    return invoke(id, DISPATCH_PROPERTYGET | DISPATCH_METHOD, args);
}

void Dispatch::put(std::string_view name, const Variant& value) {
    invoke(id_of_name(name), DISPATCH_PROPERTYPUT, std::span<const Variant>(&value, 1));
}

void Dispatch::put(std::string_view name, std::initializer_list<Variant> index, const Variant& value) {
    // Index arguments go first and the value last, the order invoke() reads for a put.
    std::vector<Variant> args(index);
    args.push_back(value);
    invoke(id_of_name(name), DISPATCH_PROPERTYPUT, args);
}

Variant Dispatch::call(std::string_view name, std::span<const Variant> args) {
    return invoke(id_of_name(name), DISPATCH_METHOD | DISPATCH_PROPERTYGET, args);
}

}  // namespace platform::automation
