/*
 * Makes sure each report-engine library in a folder is registered to that very file.
 * Engine_Libraries_Register walks the fixed list and skips a missing file. It asks registered_here
 * whether the ProgID already resolves to the file, and only when it does not has register_library
 * load the library and call its own DllRegisterServer. Every failure is logged and the next
 * library is tried.
 */
#include "app/core/program/engine_registration.h"

#include <dlfcn.h>

#include <exception>
#include <filesystem>

#include "platform/automation/class_factory.h"
#include "platform/automation/server_entry.h"
#include "platform/log/log.h"

namespace orvane {

namespace {

namespace fs = std::filesystem;
namespace pa = platform::automation;

void log_line(const std::string& text) { platform::log::write("engine_registration", text); }

bool registered_here(const Engine_Library& library, const fs::path& file) {
    try {
        std::error_code ec;
        // A registered path that no longer exists makes equivalent set ec and return false, so a
        // moved or copied folder gets registered anew.
        return fs::equivalent(pa::registered_library(library.prog_id), file, ec);
    } catch (const std::exception&) {
        return false;  // not registered at all
    }
}

void register_library(const fs::path& file) {
    // The library stays loaded: the objects made from it later use the same
    // loaded copy.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* message = dlerror();
        log_line(file.string() + " cannot be loaded: " + (message ? message : "unknown reason"));
        return;
    }
    const auto entry = reinterpret_cast<pa::RegisterServerFn>(dlsym(handle, "DllRegisterServer"));
    if (entry == nullptr) {
        log_line(file.string() + " has no register entry point");
        return;
    }
    const pa::HRESULT hr = entry();
    if (pa::failed(hr)) log_line(file.string() + " did not register (result " + std::to_string(hr) + ")");
}

}  // namespace

const std::vector<Engine_Library>& Engine_Libraries() {
    // Built once, on the first call; the order of the entries is the order of registration.
    static const std::vector<Engine_Library> libraries = {
        {"libFvCore.so", "FolivraCore.FvPrinters.1"},
        {"libFvDraw.so", "Folivra.FvDraw.1"},
        {"libFvView.so", "FolivraView.FvView.1"},
    };
    return libraries;
}

void Engine_Libraries_Register(const std::string& folder) {
    for (const Engine_Library& library : Engine_Libraries()) {
        const fs::path file = fs::path(folder) / library.file;
        std::error_code ec;
        // An error while checking counts as missing.
        if (!fs::exists(file, ec)) {
            log_line(file.string() + " is missing: its objects cannot be made");
            continue;
        }
        if (!registered_here(library, file)) register_library(file);
    }
}

}  // namespace orvane
