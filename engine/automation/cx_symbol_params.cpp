/*
 * Holds the behaviour the symbol parameter classes share. Every read and write first goes through
 * Symbol, which refuses a detached wrapper and runs the owner's membership check, then reaches the
 * owner's property store. Data values are converted between host Variants and CP932 byte buffers,
 * with data_kind_ remembering the form last converted. Group membership lives in two places, the
 * head's child-name list and each child's parent-name property, and the group routines update
 * both; FindSymbol resolves names across every layer.
 */
#include "engine/automation/cx_symbol_params.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/automation/cx_form.h"
#include "engine/automation/cx_object.h"
#include "engine/automation/object_error.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_object.h"
#include "engine/model/properties/property_map.h"
#include "platform/automation/safe_array.h"
#include "platform/text/cp932.h"

namespace fv {

using platform::automation::Variant;
using platform::automation::VT_ARRAY;
using platform::automation::VT_BSTR;
using platform::automation::VT_UI1;

// A null owner means the wrapper is detached. CheckMember(-1) then runs the owner's own check
// before the object is handed out.
FvObject& CXSymbolParams::Symbol() const {
    if (owner_ == nullptr) RaiseObjectError(kErrDetached, kMsgDetached);
    owner_->CheckMember(-1);
    return *owner_->Object();
}

// Symbol is called only for its checks, so every read fails the same way on a detached wrapper.
std::int32_t CXSymbolParams::ReadLong(std::uint16_t code) const {
    Symbol();
    return owner_->ReadLong(code);
}

std::string CXSymbolParams::ReadString(std::uint16_t code) const {
    Symbol();
    return owner_->ReadString(code);
}

void CXSymbolParams::WriteLong(std::uint16_t code, std::int32_t value) { Write(code, CPropertyMap(code, value)); }

void CXSymbolParams::WriteString(std::uint16_t code, const std::string& value) {
    Write(code, CPropertyMap(code, value));
}

// Every write ends here, including WriteLong and WriteString, as a property map keyed by code.
void CXSymbolParams::Write(std::uint16_t code, const CPropertyMap& changes) {
    Symbol();
    owner_->WriteProperty(code, changes);
}

// A refusal is reported as the no-property error.
void CXSymbolParams::RequireMember(bool allowed) {
    if (!allowed) RaiseObjectError(kErrNoProperty, kMsgNoProperty);
}

// data_kind_ is set only by DataBytes, so the form returned follows the last value DataBytes
// converted. Any other kind gives an empty Variant.
Variant CXSymbolParams::DataVariant(const CByteBuffer& data) const {
    if (data_kind_ == VT_BSTR) return Variant(platform::text::from_cp932(data.View()));
    if (data_kind_ == (VT_ARRAY | VT_UI1))
        return Variant::bytes({reinterpret_cast<const std::uint8_t*>(data.View().data()), data.View().size()});
    return Variant();
}

// A string is converted to CP932, and a failed conversion raises the data error. A one-dimensional
// byte array is copied as it is. Any other Variant, including a multi-dimensional array, is
// refused, and data_kind_ changes only on success.
CByteBuffer CXSymbolParams::DataBytes(const Variant& value) {
    if (value.type() == VT_BSTR) {
        try {
            const std::string bytes = platform::text::to_cp932(value.raw_string());
            data_kind_ = VT_BSTR;
            return CByteBuffer(bytes);
        } catch (const std::exception&) {
            RaiseObjectError(kErrInvalidValue, kMsgData);
        }
    }
    if (value.type() == (VT_ARRAY | VT_UI1) && value.array() && value.array()->dimensions() == 1) {
        const auto& bytes = value.array()->bytes();
        data_kind_ = VT_ARRAY | VT_UI1;
        return CByteBuffer(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    }
    RaiseObjectError(kErrInvalidValue, kMsgData);
}

// The name ends at the first NUL, so "a.txt" followed by padding zeros opens a.txt. The name is
// decoded from CP932 to a path. The file must open and must not be a directory, and sizes above
// 0xFFFFFFFF are refused so the result fits in 32 bits.
std::uint32_t CXSymbolParams::DataFileLength(const CByteBuffer& name_bytes) {
    std::string name(name_bytes.View());
    name = name.substr(0, name.find('\0'));
    if (name.empty()) RaiseObjectError(kErrInvalidValue, kMsgNoFileName);
    const std::string path = platform::text::from_cp932(name);
    std::ifstream file(path, std::ios::binary);
    std::error_code error;
    if (!file || std::filesystem::is_directory(path, error)) RaiseObjectError(kErrInvalidValue, kMsgDataFile);
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > 0xFFFFFFFFu) RaiseObjectError(kErrInvalidValue, kMsgDataFile);
    return static_cast<std::uint32_t>(size);
}

// This is a linear search over every layer of the form root. The first object with the name wins,
// and nullptr means there is no such symbol.
FvObject* CXSymbolParams::FindSymbol(const std::string& name) const {
    const FvFedObject* root = owner_->Form()->Root();
    for (const auto& layer : root->Layers)
        for (const auto& object : layer->Objects)
            if (object->Name == name) return object.get();
    return nullptr;
}

// Any property type other than a string list yields an empty list.
CStringList CXSymbolParams::ChildList(const GroupRules& rules) const {
    Symbol();
    int type = 0;
    const void* value = owner_->ReadProperty(rules.child_list, type);
    return type == kPropStringList ? *static_cast<const CStringList*>(value) : CStringList();
}

// The checks run in order: a name already listed, the size cap, a missing or differently typed
// symbol, a symbol already in another group, then the head itself or a symbol the predicate
// rejects. The head's list is written before the child's parent name, and an exception from either
// write is reported as cannot-add.
void CXSymbolParams::AddChild(const std::string& name, const GroupRules& rules, bool (*is_child_kind)(const FvObject&),
                              std::size_t max_children) {
    FvObject& parent = Symbol();
    CStringList children = ChildList(rules);
    if (std::find(children.begin(), children.end(), name) != children.end())
        RaiseObjectError(kErrNameAdded, kMsgNameAdded);
    if (children.size() >= max_children) RaiseObjectError(kErrCannotAdd, kMsgQRTooMany);
    FvObject* child = FindSymbol(name);
    if (child == nullptr || child->GetObjectType() != parent.GetObjectType())
        RaiseObjectError(kErrCannotAdd, rules.cannot_add);
    const void* value = nullptr;
    int type = 0;
    if (child->GetPropertyPtr(rules.parent_name, value, type) && type == kPropString &&
        !static_cast<const std::string*>(value)->empty())
        RaiseObjectError(kErrOtherGroup, kMsgOtherGroup);
    if (child == &parent || !is_child_kind(*child)) RaiseObjectError(kErrCannotAdd, rules.cannot_add);
    children.push_back(name);
    try {
        owner_->WriteProperty(rules.child_list, CPropertyMap(rules.child_list, children));
        owner_->Form()->ApplyObjectChange(rules.parent_name, *child, CPropertyMap(rules.parent_name, parent.Name));
    } catch (const std::exception&) {
        RaiseObjectError(kErrCannotAdd, rules.cannot_add);
    }
}

// The name must be both listed and present on the form. The child's parent name is cleared before
// the shortened list is written, and exceptions from either step become cannot-remove.
void CXSymbolParams::RemoveChild(const std::string& name, const GroupRules& rules) {
    Symbol();
    CStringList children = ChildList(rules);
    const auto it = std::find(children.begin(), children.end(), name);
    FvObject* child = FindSymbol(name);
    if (it == children.end() || child == nullptr) RaiseObjectError(kErrNameNotAdded, kMsgNameNotAdded);
    children.erase(it);
    try {
        owner_->Form()->ApplyObjectChange(rules.parent_name, *child, CPropertyMap(rules.parent_name, std::string()));
        owner_->WriteProperty(rules.child_list, CPropertyMap(rules.child_list, children));
    } catch (const std::exception&) {
        RaiseObjectError(kErrCannotRemove, rules.cannot_remove);
    }
}

// Listed names that are no longer on the form are skipped, and the list is emptied afterwards in
// either case. Exceptions are not translated here.
void CXSymbolParams::RemoveAllChild(const GroupRules& rules) {
    Symbol();
    for (const std::string& name : ChildList(rules))
        if (FvObject* child = FindSymbol(name))
            owner_->Form()->ApplyObjectChange(rules.parent_name, *child,
                                              CPropertyMap(rules.parent_name, std::string()));
    owner_->WriteProperty(rules.child_list, CPropertyMap(rules.child_list, CStringList()));
}

}  // namespace fv
