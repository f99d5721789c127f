#pragma once
// Small model classes for the chunk tests, shaped like the real ones: an
// object base (tag 0xF3F10500), a graphic that stores the base as a nested
// chunk (0xF3F10501), and a layer that holds graphics in a tagged list.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/model/serial/class_tags.h"
#include "engine/model/serial/object_base.h"
#include "engine/model/serial/serial_class.h"
#include "engine/model/serial/tagged_elements.h"

namespace fv::testing {

class TestObject : public FvObjectBase {
    FV_DECLARE_SERIAL(TestObject)
public:
    void Serialize(CArchive& ar) override {
        if (ar.is_storing())
            ar.write_i32(x);
        else
            x = ar.read_i32();
    }
    void SerializeTagged(CArchive& ar) override { SerializeTaggedAs<TestObject>(*this, ar); }
    std::uint32_t GetClassTag() const override { return kTagFvObject; }
    bool IsTaggedFormat(const CArchive& ar) const override {
        return ar.is_storing() ? !legacy : FvObjectBase::IsTaggedFormat(ar);
    }

    std::int32_t x = -1;  // -1: never read
    bool legacy = false;  // storing in the legacy format
};

class TestGraphic : public TestObject {
    FV_DECLARE_SERIAL(TestGraphic)
public:
    void Serialize(CArchive& ar) override {
        SerializeBasePart<TestObject>(*this, ar);
        if (ar.is_storing()) {
            ar.write_i32(y);
        } else {
            y = ar.read_i32();
        }
    }
    void SerializeTagged(CArchive& ar) override { SerializeTaggedAs<TestGraphic>(*this, ar); }
    std::uint32_t GetClassTag() const override { return kTagFvGraphic; }

    std::int32_t y = -1;
};

class TestLayer : public FvObjectBase {
    FV_DECLARE_SERIAL(TestLayer)
public:
    void Serialize(CArchive& ar) override {
        if (ar.is_storing()) {
            ar.write_u32(value);
            std::vector<FvObjectBase*> list;
            for (auto& o : objects) list.push_back(o.get());
            WriteTaggedElements<FvObjectBase>(ar, list);
            return;
        }
        value = ar.read_u32();
        ReadTaggedElements(
            ar,
            [](std::uint32_t tag) -> std::unique_ptr<FvObjectBase> {
                if (tag == kTagFvGraphic) return std::make_unique<TestGraphic>();
                return nullptr;  // groups and unknown kinds are skipped
            },
            [&](std::unique_ptr<FvObjectBase> o) { objects.push_back(std::move(o)); });
    }
    void SerializeTagged(CArchive& ar) override { SerializeTaggedAs<TestLayer>(*this, ar); }
    std::uint32_t GetClassTag() const override { return kTagFvLayer; }

    std::uint32_t value = 0;
    std::vector<std::unique_ptr<FvObjectBase>> objects;
};

void RegisterChunkTestClasses();

}  // namespace fv::testing
