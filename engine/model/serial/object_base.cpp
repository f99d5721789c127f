/*
 * Gives the root class its run-time class and empty serialise hooks, decides per archive between
 * the tagged and legacy formats, and reads tags and chunk lengths for SerializeBasePart.
 */
#include "engine/model/serial/object_base.h"

namespace fv {

const CRuntimeClass FvObjectBase::classFvObjectBase{"FvObjectBase", 20 | platform::archive::versionable_schema, nullptr,
                                                    nullptr};

const CRuntimeClass& FvObjectBase::GetRuntimeClass() const { return classFvObjectBase; }

void FvObjectBase::Serialize(CArchive&) {}

void FvObjectBase::SerializeTagged(CArchive&) {}

// Stores are always tagged; loads follow the schema, so records below 20 are legacy.
bool FvObjectBase::IsTaggedFormat(const CArchive& ar) const { return ar.is_storing() || ar.object_schema() >= 20; }

void FvObjectBase::SkipChunk(CArchive& ar) {
    if (!ar.is_loading()) return;
    const std::uint32_t length = ar.read_u32();
    SkipChunkBody(ar, length);
}

bool FvObjectBase::ReadAndCheckTag(CArchive& ar, std::uint32_t expected) { return ar.read_u32() == expected; }

}  // namespace fv
