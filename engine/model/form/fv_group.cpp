/*
 * Implements a group's record: the common object fields, a version, its value and block, then the
 * member list. When loading, a group owns in kept_members_ the members it met first, until a
 * layer's list claims them through ReleaseLoadedMember. ForgetMember and SetLayerOfKeptMembers
 * also walk down through the groups it keeps.
 */
#include "engine/model/form/fv_group.h"

#include <algorithm>

#include "engine/model/serial/record_fields.h"

namespace fv {
namespace {

constexpr std::uint32_t kGroupRecordVersion = 20;

}  // namespace

FV_IMPLEMENT_SERIAL(FvGroup, FvObject, 20)

FvGroup::FvGroup() = default;

FvGroup::~FvGroup() = default;

void FvGroup::Serialize(CArchive& ar) {
    FvObject::Serialize(ar);
    SerializeRecordVersion(ar, kGroupRecordVersion, kGroupRecordVersion);
    SerializeFields(ar, GroupValue, GroupBlock);
    if (ar.is_storing()) {
        // The writer takes const CObject pointers, so the member pointers are first copied into a
        // vector of that type.
        const std::vector<const CObject*> members(Members.begin(), Members.end());
        ar.write_object_list(members);
    } else {
        ReadMembers(ar);
    }
}

void FvGroup::ReadMembers(CArchive& ar) {
    const std::uint32_t count = ar.read_count(2);  // every record takes its tag at least
    for (std::uint32_t i = 0; i < count; ++i) {
        platform::archive::LoadedObject loaded = ar.read_object(FV_RUNTIME_CLASS(FvObject));
        if (loaded.object == nullptr) continue;  // a null record names no member
        auto* member = static_cast<FvObject*>(loaded.object);
        // Only a record read for the first time carries ownership. A reference to an object read
        // earlier is listed as a member but not owned here, so no object is owned twice.
        if (loaded.is_new()) kept_members_.emplace_back(static_cast<FvObject*>(loaded.owned.release()));
        Members.push_back(member);
    }
}

void FvGroup::SerializeTagged(CArchive& ar) { SerializeTaggedAs<FvGroup>(*this, ar); }

void FvGroup::AssignDefaultName(FvFedObject& form) { MakeUniqueName(form, "Group"); }

std::unique_ptr<FvObject> FvGroup::ReleaseLoadedMember(const FvObject* member) {
    // The direct list is searched first, then the groups it keeps. The first match is moved out,
    // so ownership passes to the caller once.
    for (auto it = kept_members_.begin(); it != kept_members_.end(); ++it) {
        if (it->get() == member) {
            std::unique_ptr<FvObject> released = std::move(*it);
            kept_members_.erase(it);
            return released;
        }
    }
    for (auto& kept : kept_members_)
        if (kept->GetObjectType() == kObjectTypeGroup)
            if (auto released = static_cast<FvGroup&>(*kept).ReleaseLoadedMember(member)) return released;
    return nullptr;
}

void FvGroup::ForgetMember(const FvObject* member) {
    // std::erase removes every occurrence of the pointer, including one that is listed twice.
    std::erase(Members, member);
    for (auto& kept : kept_members_)
        if (kept->GetObjectType() == kObjectTypeGroup) static_cast<FvGroup&>(*kept).ForgetMember(member);
}

void FvGroup::SetLayerOfKeptMembers(FvLayer* layer) {
    for (auto& kept : kept_members_) {
        // Nested kept groups recurse, so members kept at any depth get the layer.
        kept->Layer = layer;
        if (kept->GetObjectType() == kObjectTypeGroup) static_cast<FvGroup&>(*kept).SetLayerOfKeptMembers(layer);
    }
}

}  // namespace fv
