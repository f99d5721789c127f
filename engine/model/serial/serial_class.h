#pragma once
// Declaring a model class's run-time class: its name in class records, its
// schema (always versionable), its base and its maker.
//
//   class FvLayer : public FvObjectBase {
//       FV_DECLARE_SERIAL(FvLayer)      // leaves the access private
//   public:
//   ...
//   FV_IMPLEMENT_SERIAL(FvLayer, FvObjectBase, 20)      // in the .cpp
//
// RegisterModelClasses (model_classes.h) lists every such class so that
// archives can make it by name.

#include <memory>

#include "engine/model/serial/archive_types.h"

#define FV_RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define FV_DECLARE_SERIAL(class_name)                            \
public:                                                          \
    static const ::fv::CRuntimeClass class##class_name;          \
    static std::unique_ptr<::fv::CObject> CreateObject();        \
    const ::fv::CRuntimeClass& GetRuntimeClass() const override; \
                                                                 \
private:

#define FV_IMPLEMENT_SERIAL(class_name, base_name, schema_number)                                            \
    const ::fv::CRuntimeClass class_name::class##class_name {                                                \
#class_name, (schema_number) | ::platform::archive::versionable_schema, FV_RUNTIME_CLASS(base_name), \
            &class_name::CreateObject                                                                        \
    };                                                                                                       \
    std::unique_ptr<::fv::CObject> class_name::CreateObject() { return std::make_unique<class_name>(); }     \
    const ::fv::CRuntimeClass& class_name::GetRuntimeClass() const { return class##class_name; }
