/*
 * Implements serial support for the three chunk test classes. RegisterChunkTestClasses adds their
 * runtime classes to the global archive class registry.
 */
#include "chunk_test_classes.h"

namespace fv::testing {

FV_IMPLEMENT_SERIAL(TestObject, FvObjectBase, 20)
FV_IMPLEMENT_SERIAL(TestGraphic, TestObject, 20)
FV_IMPLEMENT_SERIAL(TestLayer, FvObjectBase, 20)

void RegisterChunkTestClasses() {
    auto& registry = platform::archive::ClassRegistry::global();
    for (const CRuntimeClass* cls :
         {FV_RUNTIME_CLASS(TestObject), FV_RUNTIME_CLASS(TestGraphic), FV_RUNTIME_CLASS(TestLayer)})
        registry.add(*cls);
}

}  // namespace fv::testing
