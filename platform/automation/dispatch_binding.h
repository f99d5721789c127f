/*
 * Builds DispatchTable members from member function pointers of a Dispatch class T. Signature
 * pulls the parameter types out of each pointer. make_call and make_put wrap the function in a
 * std::function that casts the Dispatch back to T, converts each Variant argument with
 * from_variant and converts the result with to_variant. required_count sets min_args to the
 * parameters before the trailing Variant ones.
 */
#pragma once
// TableBuilder<T>: declares the members of an automation class T (derived
// from Dispatch) from its member functions. Arguments and results convert
// between Variant and the parameter types:
//
//   Variant, std::int32_t, std::int16_t, std::uint8_t, double, float, bool,
//   std::string, Currency, Ref<Dispatch> (and Ref<U> of a Dispatch class U
//   as a result), void as a result.
//
// Trailing parameters of type Variant are optional: a host may leave them
// out and they arrive as Variant::missing().
//
//   static const DispatchTable& table() {
//       static const DispatchTable t = TableBuilder<CXLayer>()
//           .property(1, "VisibleAtDesign", &CXLayer::GetVisibleAtDesign)
//           .property(2, "VisibleAtPrint", &CXLayer::GetVisibleAtPrint, &CXLayer::SetVisibleAtPrint)
//           .method(13, "MoveTop", &CXLayer::MoveTop)
//           .build();
//       return t;
//   }

#include <cstddef>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/automation/dispatch.h"
#include "platform/automation/dispatch_table.h"
#include "platform/automation/variant.h"

namespace platform::automation {

namespace binding {

// Recognises any Ref<U> result, so to_variant can narrow it to Ref<Dispatch>.
template <typename T>
struct IsRef : std::false_type {};
template <typename U>
struct IsRef<Ref<U>> : std::true_type {};

// Parameters taken by reference receive a converted copy that lives for
// the call.
template <typename P>
std::remove_cvref_t<P> from_variant(const Variant& v) {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<D, Variant>) {
        return v;
    } else if constexpr (std::is_same_v<D, std::int32_t>) {
        return v.to_i4();
    } else if constexpr (std::is_same_v<D, std::int16_t>) {
        return v.to_i2();
    } else if constexpr (std::is_same_v<D, std::uint8_t>) {
        return v.to_ui1();
    } else if constexpr (std::is_same_v<D, double>) {
        return v.to_r8();
    } else if constexpr (std::is_same_v<D, float>) {
        return v.to_r4();
    } else if constexpr (std::is_same_v<D, bool>) {
        return v.to_bool();
    } else if constexpr (std::is_same_v<D, std::string>) {
        return v.to_string();
    } else if constexpr (std::is_same_v<D, Currency>) {
        return v.to_currency();
    } else if constexpr (std::is_same_v<D, Ref<Dispatch>>) {
        return v.to_dispatch();
    } else {
        // The condition depends on D, so it fails only when an unsupported type is actually used.
        static_assert(sizeof(D) == 0, "no conversion from Variant to this parameter type");
    }
}

template <typename R>
Variant to_variant(R&& value) {
    using D = std::remove_cvref_t<R>;
    if constexpr (IsRef<D>::value) {
        // Ref<U> converts to Ref<Dispatch> by a static_cast of the pointer, so U must derive from
        // Dispatch; the new Ref takes its own reference.
        return Variant(Ref<Dispatch>(value));
    } else {
        return Variant(std::forward<R>(value));
    }
}

template <typename P>
constexpr bool is_optional = std::is_same_v<std::remove_cvref_t<P>, Variant>;

// Arguments that may be left out: the trailing Variant parameters.
template <typename... A>
constexpr std::size_t required_count() {
    // The trailing false keeps the array non-empty for a function with no parameters.
    constexpr bool optional[] = {is_optional<A>..., false};
    std::size_t required = sizeof...(A);
    while (required > 0 && optional[required - 1]) --required;
    return required;
}

template <typename P>
std::remove_cvref_t<P> arg_at(std::span<const Variant> args, std::size_t i) {
    if (i < args.size()) return from_variant<P>(args[i]);
    // Dispatch::invoke has already required min_args arguments, so only the trailing Variant
    // parameters reach this path.
    return from_variant<P>(Variant::missing());
}

template <typename T, typename F, typename... A, std::size_t... I>
Variant apply(T& self, F fn, std::span<const Variant> args, std::index_sequence<I...>) {
    using R = std::invoke_result_t<F, T&, A...>;
    // A void function reports an empty Variant to the host.
    if constexpr (std::is_void_v<R>) {
        std::invoke(fn, self, arg_at<A>(args, I)...);
        return Variant();
    } else {
        return to_variant(std::invoke(fn, self, arg_at<A>(args, I)...));
    }
}

template <typename T, typename F, typename... A, std::size_t... I>
void apply_put(T& self, F fn, [[maybe_unused]] std::span<const Variant> index, const Variant& value,
               std::index_sequence<I...>) {
    using Value = std::tuple_element_t<sizeof...(A) - 1, std::tuple<A...>>;
    std::invoke(fn, self, arg_at<std::tuple_element_t<I, std::tuple<A...>>>(index, I)..., from_variant<Value>(value));
}

// Yields the parameter types of a const or non-const member function pointer as a tuple; the
// return and class types are not kept.
template <typename M>
struct Signature;
template <typename T, typename R, typename... A>
struct Signature<R (T::*)(A...)> {
    using Args = std::tuple<A...>;
};
template <typename T, typename R, typename... A>
struct Signature<R (T::*)(A...) const> {
    using Args = std::tuple<A...>;
};

// The null tuple pointer only carries A for deduction and is never read.
template <typename T, typename F, typename... A>
Member::Call make_call(F fn, std::tuple<A...>*) {
    return [fn](Dispatch& self, std::span<const Variant> args) {
        // The downcast relies on the table being used only by objects of class T.
        return apply<T, F, A...>(static_cast<T&>(self), fn, args, std::index_sequence_for<A...>{});
    };
}

template <typename T, typename F, typename... A>
Member::Put make_put(F fn, std::tuple<A...>*) {
    static_assert(sizeof...(A) >= 1, "a setter takes the value as its last parameter");
    return [fn](Dispatch& self, std::span<const Variant> index, const Variant& value) {
        // The index sequence has one entry fewer than the parameters, leaving the last parameter
        // for the value.
        apply_put<T, F, A...>(static_cast<T&>(self), fn, index, value, std::make_index_sequence<sizeof...(A) - 1>{});
    };
}

template <typename... A>
constexpr std::size_t required_of(std::tuple<A...>*) {
    return required_count<A...>();
}

}  // namespace binding

template <typename T>
class TableBuilder {
public:
    template <typename G>
    TableBuilder& property(DispId id, std::string name, G getter) {
        return add(id, std::move(name), getter, nullptr, false);
    }
    template <typename G, typename S>
    TableBuilder& property(DispId id, std::string name, G getter, S setter) {
        return add(id, std::move(name), getter, setter, false);
    }
    // A property that can only be set.
    template <typename S>
    TableBuilder& put_only(DispId id, std::string name, S setter) {
        Member member;
        member.id = id;
        member.name = std::move(name);
        using Args = typename binding::Signature<S>::Args;
        member.put = binding::make_put<T>(setter, static_cast<Args*>(nullptr));
        // Every index parameter of a put-only property is required, since min_args equals
        // max_args.
        member.max_args = std::tuple_size_v<Args> - 1;
        member.min_args = member.max_args;
        table_.add(std::move(member));
        return *this;
    }
    template <typename F>
    TableBuilder& method(DispId id, std::string name, F fn) {
        return add(id, std::move(name), fn, nullptr, true);
    }
    // A member written directly against the argument list.
    TableBuilder& raw(Member member) {
        table_.add(std::move(member));
        return *this;
    }
    // Maps one more name to id; a name already in use is repointed.
    TableBuilder& alias(std::string_view name, DispId id) {
        table_.alias(name, id);
        return *this;
    }
    TableBuilder& read_only_error(HRESULT code, std::string description) {
        table_.set_read_only_error(code, std::move(description));
        return *this;
    }
    // Moves the table out of the builder rather than copying it.
    DispatchTable build() { return std::move(table_); }

private:
    template <typename G, typename S>
    TableBuilder& add(DispId id, std::string name, G getter, S setter, bool is_method) {
        using Args = typename binding::Signature<G>::Args;
        Member member;
        member.id = id;
        member.name = std::move(name);
        // A getter and a method are bound the same way; is_method only chooses which slot of
        // Member holds the call.
        auto call = binding::make_call<T>(getter, static_cast<Args*>(nullptr));
        (is_method ? member.method : member.get) = std::move(call);
        // Every getter parameter is an index, so a getter taking (std::int32_t) gives max_args 1.
        member.max_args = std::tuple_size_v<Args>;
        member.min_args = binding::required_of(static_cast<Args*>(nullptr));
        // property() without a setter passes nullptr, whose type std::nullptr_t skips the put.
        if constexpr (!std::is_null_pointer_v<S>) {
            using PutArgs = typename binding::Signature<S>::Args;
            // A getter taking (std::int32_t) needs a setter taking (std::int32_t, value).
            static_assert(std::tuple_size_v<PutArgs> == std::tuple_size_v<Args> + 1,
                          "a setter takes the getter's index parameters and the value");
            member.put = binding::make_put<T>(setter, static_cast<PutArgs*>(nullptr));
        }
        table_.add(std::move(member));
        return *this;
    }

    DispatchTable table_;
};

}  // namespace platform::automation
