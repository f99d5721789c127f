/*
 * Creates automation objects by ProgID from shared libraries recorded in the registry.
 * register_class stores a library path under the ProgID's InprocServer32 key. create_object reads
 * that path back through registered_library and loads the library through load_library's
 * process-wide cache. It then calls the library's DllGetClassObject for a ClassFactory and returns
 * the Dispatch of the instance the factory makes. library_of lets a server find its own path to
 * register.
 */
#include "platform/automation/class_factory.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

#include "platform/automation/automation_error.h"
#include "platform/automation/server_entry.h"
#include "platform/registry/registry.h"

namespace platform::automation {

namespace {

std::string class_key(std::string_view prog_id) {
    return "HKEY_CLASSES_ROOT\\" + std::string(prog_id) + "\\InprocServer32";
}

// Libraries stay loaded for the life of the process: objects they made may
// be held anywhere.
void* load_library(const std::filesystem::path& path) {
    // The lookup and the insert run under one lock, so concurrent callers share one cache entry
    // per path.
    static std::mutex mutex;
    static std::map<std::filesystem::path, void*> loaded;
    std::lock_guard lock(mutex);
    if (auto it = loaded.find(path); it != loaded.end()) return it->second;
    // RTLD_NOW resolves every symbol at load, so an unresolved symbol fails here, not at a later
    // call.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* message = dlerror();
        // dlerror() can return null, and the path is the description then.
        throw AutomationError(CO_E_DLLNOTFOUND, message ? message : path.string());
    }
    loaded.emplace(path, handle);
    return handle;
}

}  // namespace

void register_class(std::string_view prog_id, const std::filesystem::path& library) {
    registry::set_string(class_key(prog_id), "Path", library.string());
}

// Deletes the whole ProgID key, InprocServer32 and anything else under it included.
void unregister_class(std::string_view prog_id) { registry::delete_key("HKEY_CLASSES_ROOT\\" + std::string(prog_id)); }

std::filesystem::path registered_library(std::string_view prog_id) {
    auto path = registry::get_string(class_key(prog_id), "Path");
    // A stored but empty path counts as not registered.
    if (!path || path->empty()) {
        throw AutomationError(REGDB_E_CLASSNOTREG, "class not registered: " + std::string(prog_id));
    }
    return *path;
}

Ref<Dispatch> create_object(std::string_view prog_id) {
    void* handle = load_library(registered_library(prog_id));
    auto get_class_object = reinterpret_cast<GetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
    if (get_class_object == nullptr) throw AutomationError(CO_E_ERRORINDLL, "no class factory entry point");
    ClassFactory* raw = nullptr;
    const std::string id(prog_id);
    const HRESULT hr = get_class_object(id.c_str(), &raw);
    // A success code with no factory is still reported as a failure, using
    // CLASS_E_CLASSNOTAVAILABLE.
    if (failed(hr) || raw == nullptr) {
        throw AutomationError(failed(hr) ? hr : CLASS_E_CLASSNOTAVAILABLE, "class not available: " + id);
    }
    Ref<ClassFactory> factory(raw);
    raw->release();  // the entry point's reference now belongs to `factory`
    Ref<Object> object = factory->create_instance();
    // A null instance and an instance without a dispatch interface both end in E_NOINTERFACE.
    Dispatch* dispatch = object ? object->dispatch() : nullptr;
    if (dispatch == nullptr) throw AutomationError(E_NOINTERFACE, "no dispatch interface: " + id);
    return Ref<Dispatch>(dispatch);
}

std::filesystem::path library_of(const void* address) {
    Dl_info info{};
    // The result is an empty path when the address lies in no loaded object or the loader gives no
    // file name.
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
    // The file name is made absolute so a relative name the library was loaded by still locates
    // it.
    return std::filesystem::absolute(info.dli_fname);
}

}  // namespace platform::automation
