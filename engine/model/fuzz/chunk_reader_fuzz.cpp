// Fuzz target: the tagged-chunk reader and the change records on arbitrary
// bytes. The first byte chooses what reads the rest: a layer chunk with
// nested object chunks, a layer as an object record (legacy or tagged by its
// stored schema), a list of change records, a string list, or change
// records one after the other. A damaged stream may raise CAppException or
// the archive's exception; anything else is a fault.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/app_exception.h"
#include "engine/model/files/model_classes.h"
#include "engine/model/properties/change_data_list.h"
#include "engine/model/serial/class_tags.h"
#include "engine/model/serial/object_base.h"
#include "engine/model/serial/serial_class.h"
#include "engine/model/serial/string_list.h"
#include "engine/model/serial/tagged_elements.h"
#include "platform/archive/memory_file.h"

namespace fv {
namespace {

// Shaped like the model: an object base, a graphic that nests it and holds a
// string list and change records, and a layer that lists objects by tag.
class FuzzObject : public FvObjectBase {
    FV_DECLARE_SERIAL(FuzzObject)
public:
    void Serialize(CArchive& ar) override {
        ar.read_i32();
        name_ = ar.read_string();
    }
    void SerializeTagged(CArchive& ar) override { SerializeTaggedAs<FuzzObject>(*this, ar); }
    std::uint32_t GetClassTag() const override { return kTagFvObject; }

private:
    std::string name_;
};

class FuzzGraphic : public FuzzObject {
    FV_DECLARE_SERIAL(FuzzGraphic)
public:
    void Serialize(CArchive& ar) override {
        SerializeBasePart<FuzzObject>(*this, ar);
        const std::uint32_t version = ar.object_schema() >= 10 ? ar.read_u32() : 10;
        SerializeStringList(children_, ar);
        if (version > 20) changes_.Serialize(ar);
    }
    void SerializeTagged(CArchive& ar) override { SerializeTaggedAs<FuzzGraphic>(*this, ar); }
    std::uint32_t GetClassTag() const override { return kTagFvGraphic; }

private:
    CStringList children_;
    CChangeDataList changes_;
};

class FuzzLayer : public FvObjectBase {
    FV_DECLARE_SERIAL(FuzzLayer)
public:
    void Serialize(CArchive& ar) override {
        ar.read_u32();
        if (IsTaggedFormat(ar)) {
            ReadTaggedElements(
                ar,
                [](std::uint32_t tag) -> std::unique_ptr<FvObjectBase> {
                    if (tag == kTagFvGraphic) return std::make_unique<FuzzGraphic>();
                    if (tag == kTagFvObject) return std::make_unique<FuzzObject>();
                    return nullptr;
                },
                [&](std::unique_ptr<FvObjectBase> o) { objects_.push_back(std::move(o)); });
        } else {
            for (auto& o : ar.read_object_list())
                if (o.owned) owned_.push_back(std::move(o.owned));
        }
        ar.read_string();
    }
    void SerializeTagged(CArchive& ar) override { SerializeTaggedAs<FuzzLayer>(*this, ar); }
    std::uint32_t GetClassTag() const override { return kTagFvLayer; }

private:
    std::vector<std::unique_ptr<FvObjectBase>> objects_;
    std::vector<std::unique_ptr<CObject>> owned_;
};

FV_IMPLEMENT_SERIAL(FuzzObject, FvObjectBase, 20)
FV_IMPLEMENT_SERIAL(FuzzGraphic, FuzzObject, 20)
FV_IMPLEMENT_SERIAL(FuzzLayer, FvObjectBase, 20)

void RegisterFuzzClasses() {
    auto& registry = platform::archive::ClassRegistry::global();
    for (const CRuntimeClass* cls :
         {FV_RUNTIME_CLASS(FuzzObject), FV_RUNTIME_CLASS(FuzzGraphic), FV_RUNTIME_CLASS(FuzzLayer)})
        registry.add(*cls);
}

void Read(CArchive& ar, std::uint8_t mode) {
    switch (mode % 5) {
    case 0: {
        FuzzLayer layer;
        if (FvObjectBase::ReadAndCheckTag(ar, kTagFvLayer)) layer.SerializeTagged(ar);
        break;
    }
    case 1: {
        auto root = ar.read_object(FV_RUNTIME_CLASS(FuzzLayer));
        break;
    }
    case 2: {
        CChangeDataList list;
        list.Serialize(ar);
        break;
    }
    case 3: {
        CStringList list;
        SerializeStringList(list, ar);
        break;
    }
    case 4:
        for (int i = 0; i < 64 && ar.remaining() > 0; ++i) {
            CChangeData record;
            record.Serialize(ar);
        }
        break;
    }
}

}  // namespace
}  // namespace fv

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = [] {
        fv::RegisterModelClasses();
        fv::RegisterFuzzClasses();
        return true;
    }();
    (void)registered;
    if (size == 0) return 0;
    platform::archive::MemoryFile file(std::vector<std::uint8_t>(data + 1, data + size));
    fv::CArchive ar(file, fv::CArchive::Mode::load, 16 + data[0] % 64);
    try {
        fv::Read(ar, data[0]);
    } catch (const fv::CAppException&) {
    } catch (const fv::CArchiveException&) {}
    return 0;
}
