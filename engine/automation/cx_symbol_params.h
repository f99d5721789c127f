#pragma once
// What the PDF417 and QR parameter objects share: each holds only its
// drawing-object wrapper and reads and writes the symbol through it, by
// property code, so that every change goes the form's change path. Also
// the data conversions and the children of a group (a macro PDF417 or a
// divided QR names its child symbols; each child names its parent).

#include <cstdint>
#include <string>

#include "engine/model/core/byte_buffer.h"
#include "engine/model/serial/string_list.h"
#include "platform/automation/dispatch.h"

namespace fv {

class CXObject;
class FvObject;

class CXSymbolParams : public platform::automation::Dispatch {
public:
    explicit CXSymbolParams(CXObject* owner) : owner_(owner) {}
    CXObject* Owner() const { return owner_; }

    // The messages and codes that tell the two kinds of groups apart.
    struct GroupRules {
        std::uint16_t child_list;
        std::uint16_t parent_name;
        std::uint32_t cannot_add;     // message of error 1008
        std::uint32_t cannot_remove;  // message of error 1010
    };

protected:
    // The wrapper's checks (attached, form open), then the symbol.
    FvObject& Symbol() const;
    std::int32_t ReadLong(std::uint16_t code) const;
    std::string ReadString(std::uint16_t code) const;
    void WriteLong(std::uint16_t code, std::int32_t value);
    void WriteString(std::uint16_t code, const std::string& value);
    void Write(std::uint16_t code, const class CPropertyMap& changes);
    // Refused with 422 (message 20003) unless `allowed`.
    static void RequireMember(bool allowed);

    // The data as the kind of VARIANT last written (text or bytes); empty
    // before any.
    platform::automation::Variant DataVariant(const CByteBuffer& data) const;
    // The bytes of a written VARIANT (a string in code page 932, a byte
    // array as it is), remembered as the kind to read back; 380 with message
    // 21006 for anything else.
    CByteBuffer DataBytes(const platform::automation::Variant& value);
    // The length of the file the bytes name: 380 with 21026 for no name,
    // 21008 for a file that cannot be opened.
    static std::uint32_t DataFileLength(const CByteBuffer& name);

    // The drawing object of that name in the form, or null.
    FvObject* FindSymbol(const std::string& name) const;
    // Children of this group symbol; `is_group_kind` says whether an object
    // can be a child (the right class, not itself a group head).
    void AddChild(const std::string& name, const GroupRules& rules, bool (*is_child_kind)(const FvObject&),
                  std::size_t max_children);
    void RemoveChild(const std::string& name, const GroupRules& rules);
    void RemoveAllChild(const GroupRules& rules);
    CStringList ChildList(const GroupRules& rules) const;

private:
    CXObject* owner_;
    std::uint16_t data_kind_ = 0;
};

}  // namespace fv
