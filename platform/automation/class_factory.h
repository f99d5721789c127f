#pragma once
// Creation of automation objects by ProgID. A library that serves objects
// exports four C entry points (server_entry.h); its register entry point
// writes the ProgID and the library's path into the registry under
// HKEY_CLASSES_ROOT\<ProgID>\InprocServer32. create_object() reads that
// path, loads the library with dlopen (once per process; it stays loaded),
// asks its class factory for the ProgID and returns the new object.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/automation/dispatch.h"
#include "platform/automation/object.h"

namespace platform::automation {

class ClassFactory : public Object {
public:
    // A new object, with no reference yet taken.
    virtual Ref<Object> create_instance() = 0;
};

// REGDB_E_CLASSNOTREG when the ProgID is not registered; CO_E_DLLNOTFOUND
// when the library cannot be loaded (with the loader's message);
// CO_E_ERRORINDLL when it lacks the entry points; CLASS_E_CLASSNOTAVAILABLE
// when its factory does not serve the ProgID; E_NOINTERFACE when the object
// has no dispatch interface.
Ref<Dispatch> create_object(std::string_view prog_id);

// The registry entries a server's register entry point writes and removes.
void register_class(std::string_view prog_id, const std::filesystem::path& library);
void unregister_class(std::string_view prog_id);
std::filesystem::path registered_library(std::string_view prog_id);

// The path of the loaded library that holds `address` (a server finds its
// own path with the address of one of its functions).
std::filesystem::path library_of(const void* address);

}  // namespace platform::automation
