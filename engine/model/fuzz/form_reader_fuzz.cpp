// Fuzz target: whole forms on arbitrary bytes. The first byte chooses the
// archive's buffer size and what reads the rest: a form root as the first
// object record of a form file, a layer chunk, or a layer object record.
// Whatever reads is then cloned, written in the current and the legacy
// format, and asked for its geometry, so that values from a damaged file
// pass through every operation. A damaged stream may raise CAppException
// or the archive's exception, and an embedded picture FileException (there
// is no temporary-file list here); anything else is a fault.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/app_exception.h"
#include "engine/model/files/model_classes.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/objects/fv_line.h"
#include "platform/archive/file.h"
#include "platform/archive/memory_file.h"

namespace fv {
namespace {

using platform::archive::MemoryFile;

void Store(FvFedObject& form, std::int32_t save_mode) {
    form.SaveMode = save_mode;
    MemoryFile file;
    CArchive ar(file, CArchive::Mode::store);
    ar.write_object(&form);
    ar.close();
}

void ExerciseObject(const FvObject& object) {
    for (bool pen : {false, true}) {
        const Rect r = object.GetRect(pen);
        object.GetUpdateRect(pen);
        for (const Rect& probe : {Rect{r.left, r.top, r.left, r.top}, Rect{r.right, r.bottom, r.right, r.bottom},
                                  Rect{r.left / 2 + r.right / 2, r.top / 2 + r.bottom / 2, r.left / 2 + r.right / 2,
                                       r.top / 2 + r.bottom / 2},
                                  r})
            object.HitTest(probe);
    }
    if (const auto* line = dynamic_cast<const FvLine*>(&object)) {
        ArrowHead head;
        line->CalcArrowHead(1, head);
        line->CalcArrowHead(2, head);
    }
    object.GetAnchorPoint(2, 1, object.StartX, object.StartY);
}

void ExerciseLayer(const FvLayer& layer) {
    for (const auto& object : layer.Objects) {
        ExerciseObject(*object);
        auto copy = object->CloneForLayer(nullptr);
    }
}

void ExerciseForm(FvFedObject& form) {
    for (const auto& layer : form.Layers) ExerciseLayer(*layer);
    auto copy = form.Clone();
    Store(*copy, kSaveModeCurrent);
    Store(*copy, kSaveModeLegacy);
    Store(form, kSaveModeLegacySignatureOnce);
}

void Read(CArchive& ar, std::uint8_t mode) {
    switch (mode % 3) {
    case 0: {
        auto loaded = ar.read_object(FV_RUNTIME_CLASS(FvFedObject));
        if (loaded.is_new()) ExerciseForm(*static_cast<FvFedObject*>(loaded.object));
        break;
    }
    case 1: {
        FvLayer layer;
        if (!FvObjectBase::ReadAndCheckTag(ar, kTagFvLayer)) break;
        layer.SerializeTagged(ar);
        ExerciseLayer(layer);
        break;
    }
    case 2: {
        auto loaded = ar.read_object(FV_RUNTIME_CLASS(FvLayer));
        if (loaded.is_new()) ExerciseLayer(*static_cast<FvLayer*>(loaded.object));
        break;
    }
    }
}

}  // namespace
}  // namespace fv

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = [] {
        fv::RegisterModelClasses();
        return true;
    }();
    (void)registered;
    if (size == 0) return 0;
    platform::archive::MemoryFile file(std::vector<std::uint8_t>(data + 1, data + size));
    fv::CArchive ar(file, fv::CArchive::Mode::load, 16 + data[0] / 3 % 64);
    try {
        fv::Read(ar, data[0]);
    } catch (const fv::CAppException&) {
    } catch (const fv::CArchiveException&) {
    } catch (const platform::archive::FileException&) {
        // An embedded picture with no work file to go to (no temporary-file list here).
    }
    return 0;
}
