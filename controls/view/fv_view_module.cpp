/*
 * Starts the viewer module once, hands out the control's class factory, and writes or removes the
 * module's registry entries. StartViewModule builds the engine tables and marks the carried PDF417
 * and QR encoders as loaded. A namespace-scope object unloads those encoders at static
 * destruction, but only if that start finished. Registration writes the type library first, then
 * the control class with its categories and ProgIDs, then the two property pages, and each stage
 * maps any exception to its own HRESULT. DllGetClassObject accepts either of the control's
 * ProgIDs, and DllCanUnloadNow refuses while view objects are alive.
 */
#include "controls/view/fv_view_module.h"

#include <cstring>
#include <mutex>

#include "controls/view/fv_view_ctrl.h"
#include "controls/view/view_strings.h"
#include "engine/model/files/model_classes.h"
#include "engine/model/properties/property_types.h"
#include "engine/model/symbols/barcode_modules_pdf.h"
#include "engine/model/symbols/barcode_modules_qr.h"
#include "platform/automation/component_registration.h"
#include "platform/automation/server_entry.h"
#include "platform/registry/registry.h"
#include "platform/system/file_version_info.h"

FV_MODULE_VERSION_INFO("FileVersion=8.0.0.0")
FV_MODULE_VERSION_INFO("ProductName=Folivra")

namespace fv {
namespace pa = platform::automation;
namespace reg = platform::registry;

namespace {

// Every key written or deleted in this file is built from this prefix.
const std::string kRoot = "HKEY_CLASSES_ROOT\\";

// The component categories the control implements, with their names.
const struct {
    const char* id;
    const char* description;
} kCategories[] = {
    {"{40FC6ED4-2438-11CF-A3DB-080036F12502}", "Controls"},
    {"{40FC6ED5-2438-11CF-A3DB-080036F12502}", "Automation Objects"},
    {"{7DD95801-9882-11CF-9FA9-00AA006C42C4}", "Controls that are safely scriptable"},
    {"{7DD95802-9882-11CF-9FA9-00AA006C42C4}", "Controls safely initializable from persistent data"},
};

// For example, a class id "{X}" gives HKEY_CLASSES_ROOT\CLSID\{X}; the id is appended as given, so
// its braces must already be part of it.
std::string ClassKey(const char* class_id) { return kRoot + "CLSID\\" + class_id; }

class ViewFactory : public pa::ClassFactory {
public:
    // Each call makes a fresh control object, and the factory itself keeps no state.
    pa::Ref<pa::Object> create_instance() override { return pa::make_ref<CFvViewCtrl>(); }
};

// Module end: the encoders bound at the start are let go.
struct ViewModuleEnd {
    // Set only at the end of StartViewModule's once-block, so a start that threw leaves the
    // encoders untouched at unload.
    bool started = false;
    // Runs when module_end is destroyed along with the library's other globals.
    ~ViewModuleEnd() {
        if (!started) return;
        CFvBarQRModule::Unload();
        CFvBarPdfModule::Unload();
    }
};
ViewModuleEnd module_end;

// The address of a function inside this library locates the library file, which is the path the
// registry entries point at.
std::filesystem::path ThisLibrary() { return pa::library_of(reinterpret_cast<const void*>(&RegisterFvView)); }

// Writes the link in both directions, ProgID to class id and class id to ProgID, plus the
// in-process server path with apartment threading.
void RegisterClassKeys(const char* class_id, const char* prog_id, const std::string& type_name,
                       const std::string& library) {
    reg::set_string(kRoot + prog_id, "", type_name);
    reg::set_string(kRoot + prog_id + "\\CLSID", "", class_id);
    reg::set_string(ClassKey(class_id), "", type_name);
    reg::set_string(ClassKey(class_id) + "\\ProgID", "", prog_id);
    reg::set_string(ClassKey(class_id) + "\\InprocServer32", "", library);
    reg::set_string(ClassKey(class_id) + "\\InprocServer32", "ThreadingModel", "Apartment");
}

void RegisterTypeLibrary(const std::string& library) {
    // Only the version "2.0" is written here, with the library path under its "0\linux" subkey.
    const std::string key = kRoot + "TypeLib\\" + kViewTypeLibId + "\\2.0";
    reg::set_string(key, "", "Folivra FvView Control module");
    reg::set_string(key + "\\0\\linux", "", library);
}

void RegisterControl(const std::string& library) {
    // The type name comes from the view's string table and is reused for the class key and both
    // ProgIDs.
    const std::string type_name = LoadViewString(kStrTypeName);
    // Each category is first made known, then recorded as implemented by the control class.
    for (const auto& category : kCategories) {
        pa::RegisterCategory(category.id, category.description);
        pa::RegisterImplementedCategory(kViewClassId, category.id);
    }
    RegisterClassKeys(kViewClassId, kViewProgId, type_name, library);
    const std::string key = ClassKey(kViewClassId);
    // An empty "Control" key is enough: its presence marks the class as a control.
    reg::create_key(key + "\\Control");
    reg::set_string(key + "\\ToolboxBitmap32", "", library + ", 1");
    reg::set_string(key + "\\MiscStatus", "", "0");
    // The flags are written as decimal text, because std::to_string formats the unsigned value in
    // base 10.
    reg::set_string(key + "\\MiscStatus\\1", "", std::to_string(kViewMiscStatus));
    reg::set_string(key + "\\TypeLib", "", kViewTypeLibId);
    reg::set_string(key + "\\Version", "", "2.0");
    pa::RegisterVersionIndependentProgID(kViewClassId, kViewProgId, type_name, kViewVersionIndependentProgId);
    // Where creation by ProgID finds the library.
    pa::register_class(kViewProgId, library);
    // Both ProgIDs lead to this library, matching the two names DllGetClassObject accepts.
    pa::register_class(kViewVersionIndependentProgId, library);
}

}  // namespace

void StartViewModule() {
    // If the lambda throws, call_once does not mark the flag, so a later call runs the whole start
    // again.
    static std::once_flag started;
    std::call_once(started, [] {
        InitPropertyTypeTable();
        RegisterModelClasses();
        // The viewer draws 2-D symbols with the encoders it carries itself.
        CFvBarPdfModule::MarkLoaded();
        CFvBarQRModule::MarkLoaded();
        // Set last, so ViewModuleEnd unloads the encoders only after both have been marked.
        module_end.started = true;
    });
}

// Reads the version of this library's own file, not that of the host executable.
std::string ViewModuleVersion() { return CFileVersionInfo::GetFileValue(ThisLibrary().string(), "FileVersion"); }

pa::HRESULT RegisterFvView() {
    // Declared outside the first try so that the path found there is reused by the second stage.
    std::string library;
    // A failure while finding the library or writing the type library stops registration before
    // any class key is written.
    try {
        library = ThisLibrary().string();
        RegisterTypeLibrary(library);
    } catch (...) {
        return static_cast<pa::HRESULT>(0x80040200);  // SELFREG_E_TYPELIB
    }
    try {
        // A throw here can leave some class keys already written; the result is the class error
        // however far registration got.
        RegisterControl(library);
        RegisterClassKeys(kViewPropPageClassId, kViewPropPageProgId, LoadViewString(kStrPropPageTypeName), library);
        RegisterClassKeys(kViewDispPropPageClassId, kViewDispPropPageProgId, LoadViewString(kStrDispPropPageTypeName),
                          library);
        return pa::S_OK;
    } catch (...) {
        return static_cast<pa::HRESULT>(0x80040201);  // SELFREG_E_CLASS
    }
}

// Stops at the first throw and reports the class error, and any keys after that point stay in
// place.
pa::HRESULT UnregisterFvView() {
    try {
        // The categories stay: other classes may implement them.
        for (const auto& category : kCategories) pa::UnregisterImplementedCategory(kViewClassId, category.id);
        pa::unregister_class(kViewProgId);
        pa::unregister_class(kViewVersionIndependentProgId);
        for (const char* id : {kViewClassId, kViewPropPageClassId, kViewDispPropPageClassId})
            reg::delete_key(ClassKey(id));
        for (const char* prog_id : {kViewPropPageProgId, kViewDispPropPageProgId}) reg::delete_key(kRoot + prog_id);
        // Deletes the key for the whole type library id, not only the "2.0" key written at
        // registration.
        reg::delete_key(kRoot + "TypeLib\\" + kViewTypeLibId);
        return pa::S_OK;
    } catch (...) {
        return static_cast<pa::HRESULT>(0x80040201);
    }
}

}  // namespace fv

ORV_SERVER_EXPORT platform::automation::HRESULT DllGetClassObject(const char* prog_id,
                                                                  platform::automation::ClassFactory** out) {
    namespace pa = platform::automation;
    // The out-parameter is cleared before the ProgID is checked, so on failure the caller never
    // sees a stale pointer.
    if (out == nullptr) return pa::E_POINTER;
    *out = nullptr;
    if (prog_id == nullptr ||
        (std::strcmp(prog_id, fv::kViewProgId) != 0 && std::strcmp(prog_id, fv::kViewVersionIndependentProgId) != 0))
        return pa::CLASS_E_CLASSNOTAVAILABLE;
    // add_ref gives the caller the reference it must later release.
    auto* factory = new fv::ViewFactory;
    factory->add_ref();
    *out = factory;
    return pa::S_OK;
}

ORV_SERVER_EXPORT platform::automation::HRESULT DllCanUnloadNow() {
    // S_FALSE keeps the library loaded while LiveViewObjects counts any view object as still
    // alive.
    return fv::LiveViewObjects() == 0 ? platform::automation::S_OK : platform::automation::S_FALSE;
}

ORV_SERVER_EXPORT platform::automation::HRESULT DllRegisterServer() { return fv::RegisterFvView(); }

ORV_SERVER_EXPORT platform::automation::HRESULT DllUnregisterServer() { return fv::UnregisterFvView(); }
