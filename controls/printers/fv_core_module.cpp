/*
 * Implements the module's four exported server entry points. DllRegisterServer and
 * DllUnregisterServer forward to RegisterFvCore and UnregisterFvCore, which write or remove the
 * category mark, the ProgID and class keys, and the ProgID-to-library mappings. DllGetClassObject
 * hands out a new PrintersFactory only for the two ProgIDs. DllCanUnloadNow reads the live-object
 * count that the dispatch objects keep. Both registration functions turn any exception into one
 * failure result, and keys already written stay in place.
 */
#include "controls/printers/fv_core_module.h"

#include <cstring>

#include "controls/printers/fv_printers_dispatch.h"
#include "platform/automation/component_registration.h"
#include "platform/automation/server_entry.h"
#include "platform/registry/registry.h"

namespace fvcore {
namespace pa = platform::automation;
namespace reg = platform::registry;

namespace {

const std::string kRoot = "HKEY_CLASSES_ROOT\\";

class PrintersFactory : public pa::ClassFactory {
public:
    // Each call builds a new collection object; nothing is cached between calls.
    pa::Ref<pa::Object> create_instance() override { return pa::make_ref<FvPrintersObject>(); }
};

// The class's key path, rebuilt on every call from kRoot and kClassId.
std::string ClassKey() { return kRoot + "CLSID\\" + kClassId; }

}  // namespace

pa::HRESULT RegisterFvCore() {
    try {
        // The path of the loaded library that contains this function. It is used both as the
        // InprocServer32 value and as the target of the two ProgID mappings.
        const auto library = pa::library_of(reinterpret_cast<const void*>(&RegisterFvCore));
        // The category and the class's mark of it.
        pa::RegisterCategory(kCategoryId, "Automation Objects");
        pa::RegisterImplementedCategory(kClassId, kCategoryId);
        // The class keys and the versioned ProgID.
        reg::set_string(kRoot + kProgId, "", kModuleDescription);
        reg::set_string(kRoot + kProgId + "\\CLSID", "", kClassId);
        reg::set_string(ClassKey(), "", kModuleDescription);
        reg::set_string(ClassKey() + "\\ProgID", "", kProgId);
        reg::set_string(ClassKey() + "\\InprocServer32", "", library.string());
        reg::set_string(ClassKey() + "\\InprocServer32", "ThreadingModel", "Apartment");
        reg::set_string(ClassKey() + "\\TypeLib", "", kTypeLibId);
        reg::set_string(ClassKey() + "\\Version", "", "2.0");
        pa::RegisterVersionIndependentProgID(kClassId, kProgId, kModuleDescription, kVersionIndependentProgId);
        // Where creation by ProgID finds the library.
        pa::register_class(kProgId, library);
        pa::register_class(kVersionIndependentProgId, library);
        return pa::S_OK;
    } catch (...) {
        return static_cast<pa::HRESULT>(0x80040201);  // SELFREG_E_CLASS
    }
}

pa::HRESULT UnregisterFvCore() {
    try {
        pa::UnregisterImplementedCategory(kClassId, kCategoryId);
        pa::unregister_class(kProgId);
        pa::unregister_class(kVersionIndependentProgId);
        reg::delete_key(ClassKey());
        return pa::S_OK;
    } catch (...) {
        return static_cast<pa::HRESULT>(0x80040201);
    }
}

}  // namespace fvcore

ORV_SERVER_EXPORT platform::automation::HRESULT DllGetClassObject(const char* prog_id,
                                                                  platform::automation::ClassFactory** out) {
    namespace pa = platform::automation;
    // A null out-pointer is refused before anything is written. Otherwise *out is cleared first,
    // so the caller sees null on every failure path after this.
    if (out == nullptr) return pa::E_POINTER;
    *out = nullptr;
    if (prog_id == nullptr ||
        (std::strcmp(prog_id, fvcore::kProgId) != 0 && std::strcmp(prog_id, fvcore::kVersionIndependentProgId) != 0))
        return pa::CLASS_E_CLASSNOTAVAILABLE;
    // add_ref takes the reference handed to the caller through *out.
    auto* factory = new fvcore::PrintersFactory;
    factory->add_ref();
    *out = factory;
    return pa::S_OK;
}

ORV_SERVER_EXPORT platform::automation::HRESULT DllCanUnloadNow() {
    // Unloading is allowed only while no printer object and no collection object is alive.
    return fvcore::LiveObjects() == 0 ? platform::automation::S_OK : platform::automation::S_FALSE;
}

ORV_SERVER_EXPORT platform::automation::HRESULT DllRegisterServer() { return fvcore::RegisterFvCore(); }

ORV_SERVER_EXPORT platform::automation::HRESULT DllUnregisterServer() { return fvcore::UnregisterFvCore(); }
