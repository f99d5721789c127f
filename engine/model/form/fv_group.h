#pragma once
// FvGroup: a drawing object that holds a list of other objects. The list
// does not own the objects it names: they belong to their layer. Groups
// live only in the legacy format; in a tagged layer their chunk makes no
// object and is skipped, and a group makes no clone.
//
// Record: the common object record (inline, without a chunk of its own),
// a version (20 when storing; read and ignored from object schema 10 on),
// a 32-bit value, 16 bytes, and the members as an object list.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/model/form/fv_object.h"

namespace fv {

class FvGroup : public FvObject {
    FV_DECLARE_SERIAL(FvGroup)
public:
    FvGroup();
    ~FvGroup() override;

    void Serialize(CArchive& ar) override;
    void SerializeTagged(CArchive& ar) override;
    std::uint32_t GetClassTag() const override { return kTagFvGroup; }
    int GetObjectType() const override { return kObjectTypeGroup; }
    void AssignDefaultName(FvFedObject& form) override;

    void AddMember(FvObject* member) { Members.push_back(member); }

    // A group read from a file made the members it met first; it keeps
    // them until the layer that lists them too takes them (searching the
    // groups it keeps as well). Null when this group does not keep it.
    std::unique_ptr<FvObject> ReleaseLoadedMember(const FvObject* member);
    // Takes a deleted object off the member lists of this group and of the
    // groups it keeps.
    void ForgetMember(const FvObject* member);
    // The members this group keeps belong to the group's layer.
    void SetLayerOfKeptMembers(FvLayer* layer);

    std::int32_t GroupValue = 0;
    std::array<std::uint8_t, 16> GroupBlock{};
    std::vector<FvObject*> Members;  // not owned

private:
    void ReadMembers(CArchive& ar);

    std::vector<std::unique_ptr<FvObject>> kept_members_;
};

}  // namespace fv
