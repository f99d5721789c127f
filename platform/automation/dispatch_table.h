#pragma once
// DispatchTable: the members of one class of automation objects, declared
// once as data: dispatch id, name (and further names for the same id),
// property get, property put, method, and how many arguments each takes.
// Names are found without regard to ASCII case, as automation hosts bind.
//
// A class builds its table with TableBuilder<T> (dispatch_binding.h) from
// its member functions; the table is made once and shared by every object.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/automation/hresult.h"
#include "platform/automation/variant.h"

namespace platform::automation {

using DispId = std::int32_t;
constexpr DispId DISPID_VALUE = 0;
constexpr DispId DISPID_UNKNOWN = -1;
constexpr DispId DISPID_NEWENUM = -4;

enum InvokeFlags : unsigned {
    DISPATCH_METHOD = 1,
    DISPATCH_PROPERTYGET = 2,
    DISPATCH_PROPERTYPUT = 4,
    DISPATCH_PROPERTYPUTREF = 8,
};

class Dispatch;

struct Member {
    using Call = std::function<Variant(Dispatch&, std::span<const Variant>)>;
    using Put = std::function<void(Dispatch&, std::span<const Variant> index, const Variant& value)>;

    DispId id = DISPID_UNKNOWN;
    std::string name;
    Call get;                  // property get; empty for a method or a put-only property
    Put put;                   // property put; empty for a read-only member
    Call method;               // empty for a property
    std::size_t min_args = 0;  // of the get or the method; the put takes the same index arguments
    std::size_t max_args = 0;
};

class DispatchTable {
public:
    // A later member with the same id replaces the earlier one.
    void add(Member member);
    // One more name for an existing id.
    void alias(std::string_view name, DispId id);
    // How a put on a read-only member is refused (default: the control error
    // 383 of a read-only property).
    void set_read_only_error(HRESULT code, std::string description);

    const Member* find(DispId id) const;
    std::optional<DispId> find_name(std::string_view name) const;
    const std::vector<Member>& members() const { return members_; }
    HRESULT read_only_code() const { return read_only_code_; }
    const std::string& read_only_text() const { return read_only_text_; }

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const;
    };
    struct NameEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };

    std::vector<Member> members_;
    std::unordered_map<DispId, std::size_t> by_id_;
    std::unordered_map<std::string, DispId, NameHash, NameEqual> by_name_;
    HRESULT read_only_code_ = CTL_E_SETNOTSUPPORTED;
    std::string read_only_text_ = "Property is read-only";
};

}  // namespace platform::automation
