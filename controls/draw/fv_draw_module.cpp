/*
 * Provides the drawing control's in-process server entry points. A class factory creates a new
 * CFvDrawCtrl for either of the control's two ProgIDs. Registration writes the type library first
 * and the class entries second, and an exception in either step maps to its own HRESULT;
 * unregistration deletes the same keys but keeps the categories. DllCanUnloadNow checks the
 * control's live count, so the module stays loaded while any control exists. The module's file
 * version is read back from the library file at its own path.
 */
#include "controls/draw/fv_draw_module.h"

#include <cstring>

#include "controls/draw/fv_draw_ctrl.h"
#include "platform/automation/component_registration.h"
#include "platform/automation/server_entry.h"
#include "platform/registry/registry.h"
#include "platform/system/file_version_info.h"

// The FileVersion entry given here is the key that FvDrawFileVersion asks for.
FV_MODULE_VERSION_INFO("FileVersion=8.0.0.0")
FV_MODULE_VERSION_INFO("ProductName=Folivra")

namespace fv {
namespace pa = platform::automation;
namespace reg = platform::registry;

namespace {

// Every key written or deleted below starts with this prefix.
const std::string kRoot = "HKEY_CLASSES_ROOT\\";
constexpr const char* kControlTypeName = "Folivra FvDraw Control";
constexpr const char* kPropPageTypeName = "Folivra FvDraw Property Page";
constexpr pa::HRESULT kTypeLibFailed = pa::hresult(0x80040200);  // SELFREG_E_TYPELIB
constexpr pa::HRESULT kClassFailed = pa::hresult(0x80040201);    // SELFREG_E_CLASS

class FvDrawFactory : public pa::ClassFactory {
public:
    // Each call makes a new control, and that control's constructor raises the live count that
    // DllCanUnloadNow checks.
    pa::Ref<pa::Object> create_instance() override { return pa::make_ref<CFvDrawCtrl>(); }
};

std::string ClassKey(const char* class_id) { return kRoot + "CLSID\\" + class_id; }
// The type library is registered under 2.0, the same value written as the class's Version.
std::string TypeLibKey() { return kRoot + "TypeLib\\" + kFvDrawTypeLibId + "\\2.0"; }

// Finds the library that contains RegisterFvDraw, that is this module, from the address of one of
// its functions. Every path registered below comes from here.
std::filesystem::path ModulePath() { return pa::library_of(reinterpret_cast<const void*>(&RegisterFvDraw)); }

void RegisterTypeLib(const std::filesystem::path& library) {
    reg::set_string(TypeLibKey(), "", kControlTypeName);
    // The subkey for locale 0 and the platform name holds the library's path.
    reg::set_string(TypeLibKey() + "\\0\\linux", "", library.string());
}

void RegisterControl(const std::filesystem::path& library) {
    const std::string key = ClassKey(kFvDrawClassId);
    pa::RegisterCategory(kControlsCategoryId, "Controls");
    pa::RegisterCategory(kAutomationObjectsCategoryId, "Automation Objects");
    // Both categories are registered by name just above, before the class is marked as
    // implementing them.
    for (const char* category : {kControlsCategoryId, kAutomationObjectsCategoryId})
        pa::RegisterImplementedCategory(kFvDrawClassId, category);
    reg::set_string(kRoot + kFvDrawProgId, "", kControlTypeName);
    reg::set_string(kRoot + kFvDrawProgId + "\\CLSID", "", kFvDrawClassId);
    reg::set_string(key, "", kControlTypeName);
    reg::set_string(key + "\\ProgID", "", kFvDrawProgId);
    reg::set_string(key + "\\InprocServer32", "", library.string());
    reg::set_string(key + "\\InprocServer32", "ThreadingModel", "Apartment");
    // The toolbox bitmap value is the library path followed by resource index 1.
    reg::set_string(key + "\\ToolboxBitmap32", "", library.string() + ", 1");
    reg::set_string(key + "\\MiscStatus", "", "0");
    // std::to_string writes base 10, so 0x20491 is stored as "132241".
    reg::set_string(key + "\\MiscStatus\\1", "", std::to_string(kFvDrawMiscStatus));
    reg::set_string(key + "\\TypeLib", "", kFvDrawTypeLibId);
    reg::set_string(key + "\\Version", "", "2.0");
    // The Control key is created with no value.
    reg::create_key(key + "\\Control");
    pa::RegisterVersionIndependentProgID(kFvDrawClassId, kFvDrawProgId, kControlTypeName,
                                         kFvDrawVersionIndependentProgId);
    // Where creation by ProgID finds the library.
    pa::register_class(kFvDrawProgId, library);
    pa::register_class(kFvDrawVersionIndependentProgId, library);
}

// The property page is shown by the control itself; it is registered as a
// class of its own, as designers list it, but made by no factory.
void RegisterPropertyPage(const std::filesystem::path& library) {
    const std::string key = ClassKey(kFvDrawPropPageClassId);
    reg::set_string(kRoot + kFvDrawPropPageProgId, "", kPropPageTypeName);
    reg::set_string(kRoot + kFvDrawPropPageProgId + "\\CLSID", "", kFvDrawPropPageClassId);
    reg::set_string(key, "", kPropPageTypeName);
    reg::set_string(key + "\\ProgID", "", kFvDrawPropPageProgId);
    reg::set_string(key + "\\InprocServer32", "", library.string());
    reg::set_string(key + "\\InprocServer32", "ThreadingModel", "Apartment");
}

}  // namespace

pa::HRESULT RegisterFvDraw() {
    const std::filesystem::path library = ModulePath();
    // A type library failure returns before any class key is written.
    try {
        RegisterTypeLib(library);
    } catch (...) {
        return kTypeLibFailed;
    }
    // A failure part-way through leaves the keys already written in place and returns
    // kClassFailed.
    try {
        RegisterControl(library);
        RegisterPropertyPage(library);
        return pa::S_OK;
    } catch (...) {
        return kClassFailed;
    }
}

pa::HRESULT UnregisterFvDraw() {
    try {
        // The whole type library key is deleted, not just its 2.0 subkey.
        reg::delete_key(kRoot + "TypeLib\\" + kFvDrawTypeLibId);
    } catch (...) {
        return kTypeLibFailed;
    }
    try {
        // The categories stay: other classes may implement them.
        for (const char* category : {kControlsCategoryId, kAutomationObjectsCategoryId})
            pa::UnregisterImplementedCategory(kFvDrawClassId, category);
        pa::unregister_class(kFvDrawProgId);
        pa::unregister_class(kFvDrawVersionIndependentProgId);
        reg::delete_key(ClassKey(kFvDrawClassId));
        reg::delete_key(kRoot + kFvDrawPropPageProgId);
        reg::delete_key(ClassKey(kFvDrawPropPageClassId));
        return pa::S_OK;
    } catch (...) {
        return kClassFailed;
    }
}

std::string FvDrawFileVersion() { return CFileVersionInfo::GetFileValue(ModulePath().string(), "FileVersion"); }

}  // namespace fv

ORV_SERVER_EXPORT platform::automation::HRESULT DllGetClassObject(const char* prog_id,
                                                                  platform::automation::ClassFactory** out) {
    namespace pa = platform::automation;
    // A null output pointer is rejected first. Otherwise *out is cleared at once, so every later
    // failure leaves it null.
    if (out == nullptr) return pa::E_POINTER;
    *out = nullptr;
    // Only the two ProgIDs of the control are served. A null or any other ID gets
    // CLASS_E_CLASSNOTAVAILABLE.
    if (prog_id == nullptr || (std::strcmp(prog_id, fv::kFvDrawProgId) != 0 &&
                               std::strcmp(prog_id, fv::kFvDrawVersionIndependentProgId) != 0))
        return pa::CLASS_E_CLASSNOTAVAILABLE;
    auto* factory = new fv::FvDrawFactory;
    // The caller receives the one reference taken here and releases the factory through it.
    factory->add_ref();
    *out = factory;
    return pa::S_OK;
}

ORV_SERVER_EXPORT platform::automation::HRESULT DllCanUnloadNow() {
    // S_FALSE keeps the module loaded while any control is still alive.
    return fv::CFvDrawCtrl::LiveControls() == 0 ? platform::automation::S_OK : platform::automation::S_FALSE;
}

ORV_SERVER_EXPORT platform::automation::HRESULT DllRegisterServer() { return fv::RegisterFvDraw(); }

ORV_SERVER_EXPORT platform::automation::HRESULT DllUnregisterServer() { return fv::UnregisterFvDraw(); }
