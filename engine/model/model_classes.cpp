#include "engine/model/model_classes.h"

#include <mutex>

#include "engine/model/change_data.h"

namespace fv {

void RegisterModelClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        auto& registry = platform::archive::ClassRegistry::global();
        for (const CRuntimeClass* cls : {&CChangeData::classCChangeData}) registry.add(*cls);
    });
}

}  // namespace fv
