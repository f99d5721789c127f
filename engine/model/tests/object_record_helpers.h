#pragma once
// Single object records in memory for the picture and barcode tests: a
// tagged record stored and read back, a legacy record as a legacy form's
// layer makes it, and chunks built by hand.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/model/files/model_classes.h"
#include "engine/model/form/fv_fed_object.h"
#include "form_test_support.h"
#include "platform/archive/memory_file.h"

namespace fv::testing {

template <class T>
std::string StoreTagged(T& object) {
    platform::archive::MemoryFile file;
    CArchive ar(file, CArchive::Mode::store);
    object.SerializeTagged(ar);
    ar.close();
    return std::string(file.view());
}

// Reads a record that StoreTagged made (the tag first) into `object`.
template <class T>
void LoadTagged(T& object, const std::string& bytes) {
    platform::archive::MemoryFile file(bytes);
    CArchive ar(file, CArchive::Mode::load);
    ASSERT_TRUE(FvObjectBase::ReadAndCheckTag(ar, object.GetClassTag()));
    object.SerializeTagged(ar);
    EXPECT_EQ(ar.remaining(), 0u);
}

// The object as an object record of an archive, and the first object record
// of bytes read back (owned by the caller).
inline std::string StoreRecord(const CObject& object) {
    platform::archive::MemoryFile file;
    CArchive ar(file, CArchive::Mode::store);
    ar.write_object(&object);
    ar.close();
    return std::string(file.view());
}

template <class T>
std::unique_ptr<T> LoadRecord(const std::string& bytes) {
    RegisterModelClasses();
    platform::archive::MemoryFile file(bytes);
    CArchive ar(file, CArchive::Mode::load);
    auto loaded = ar.read_object(&T().GetRuntimeClass());
    EXPECT_EQ(ar.remaining(), 0u);
    return std::unique_ptr<T>(static_cast<T*>(loaded.owned.release()));
}

// [tag][length][body].
inline std::string Chunk(std::uint32_t tag, const std::string& body) {
    return Bytes().U32(tag).U32(static_cast<std::uint32_t>(body.size())).Append(body).str();
}

// A layer of a form, in the legacy save mode when asked, so that objects
// store themselves as that form would.
struct FormLayer {
    FvFedObject form;
    FvLayer* layer;
    explicit FormLayer(bool legacy) {
        RegisterModelClasses();
        if (legacy) form.SaveMode = kSaveModeLegacy;
        layer = form.AppendLayer(std::make_unique<FvLayer>());
    }
    template <class T>
    T& Add() {
        return static_cast<T&>(*layer->AppendObject(std::make_unique<T>()));
    }
};

}  // namespace fv::testing
