#pragma once
// The four entry points a library of automation objects exports, with C
// linkage so that create_object() finds them by name:
//
//   DllGetClassObject(prog_id, out)  the class factory for a ProgID, with a
//                                    reference added; CLASS_E_CLASSNOTAVAILABLE
//                                    for a ProgID it does not serve
//   DllCanUnloadNow()                S_OK when no object of it lives, else S_FALSE
//   DllRegisterServer()              writes its ProgIDs (register_class)
//   DllUnregisterServer()            removes them

#include "platform/automation/class_factory.h"
#include "platform/automation/hresult.h"

namespace platform::automation {

using GetClassObjectFn = HRESULT (*)(const char* prog_id, ClassFactory** out);
using CanUnloadNowFn = HRESULT (*)();
using RegisterServerFn = HRESULT (*)();

}  // namespace platform::automation

#define ORV_SERVER_EXPORT extern "C" __attribute__((visibility("default")))
