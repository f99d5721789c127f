#pragma once
// FvObjectBase: the root of every class of the report model (form root, form
// information, fonts, layers, drawing objects). It adds to a serialisable
// object a 32-bit class tag and the choice, per archive, between the tagged
// format (every part a length-prefixed chunk that names its class, so a
// reader skips what it does not know) and the legacy format of object
// records without chunks.

#include <cstdint>
#include <iosfwd>

#include "engine/model/serial/archive_types.h"
#include "engine/model/serial/tagged_chunk.h"

namespace fv {

class FvObjectBase : public CObject {
public:
    static const CRuntimeClass classFvObjectBase;

    FvObjectBase() = default;
    ~FvObjectBase() override = default;

    // The archive's entry points lead to the engine's own operations.
    const CRuntimeClass& runtime_class() const final { return GetRuntimeClass(); }
    void serialize(CArchive& ar) final { Serialize(ar); }

    virtual const CRuntimeClass& GetRuntimeClass() const;
    // Writes or reads the class's own record; nothing here.
    virtual void Serialize(CArchive& ar);
    virtual void AssertValid() const {}
    virtual void Dump(std::ostream&) const {}
    // The record wrapped in a chunk under the class's tag; nothing here.
    virtual void SerializeTagged(CArchive& ar);
    virtual std::uint32_t GetClassTag() const { return 0; }
    // Storing: true. Loading: the archive's object schema is 20 or more
    // (outside any object record the schema counts as newer than all).
    virtual bool IsTaggedFormat(const CArchive& ar) const;

    // Loading: reads a chunk length and moves past that many bytes (a length
    // beyond the end of the stream raises CAppException). Storing: nothing.
    static void SkipChunk(CArchive& ar);
    // Reads a DWORD and answers whether it is `expected`.
    static bool ReadAndCheckTag(CArchive& ar, std::uint32_t expected);

private:
    // Reserved words of the in-memory layout; never stored.
    [[maybe_unused]] std::uint32_t reserved1_ = 0;
    [[maybe_unused]] std::uint32_t reserved2_ = 0;
};

// SerializeTagged of a class: its own record (Class::Serialize) in a chunk
// under its own tag (Class::GetClassTag), both called without virtual
// dispatch so that a derived class's base part is stored as the base.
template <class Class>
void SerializeTaggedAs(Class& self, CArchive& ar) {
    CTaggedChunk chunk(self.Class::GetClassTag());
    chunk.Begin(ar);
    self.Class::Serialize(ar);
    chunk.End(ar);
}

// The part of an object that belongs to its base class `Base`, at the start
// of the derived class's record: inline in the legacy format; otherwise a
// nested chunk, which a reader skips (keeping the base's defaults) when its
// tag is not Base's.
template <class Base>
void SerializeBasePart(Base& self, CArchive& ar) {
    if (!self.IsTaggedFormat(ar)) {
        self.Base::Serialize(ar);
    } else if (ar.is_storing()) {
        self.Base::SerializeTagged(ar);
    } else if (FvObjectBase::ReadAndCheckTag(ar, self.Base::GetClassTag())) {
        self.Base::SerializeTagged(ar);
    } else {
        FvObjectBase::SkipChunk(ar);
    }
}

}  // namespace fv
