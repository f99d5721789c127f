/*
 * Finds, opens and binds one optional module, and counts references so that only the last Unload
 * closes it. Load goes through OpenModuleFile, which tries the folder that EngineModuleFolder
 * reports before the loader's own search. BindBuiltIn fills the same entry table with no file.
 * State, count, handle and entries change together under the mutex, so each getter sees them
 * consistent.
 */
#include "engine/barcode/barcode_modules_loader.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <filesystem>

namespace fv {

std::string EngineModuleFolder() {
    Dl_info info{};
    link_map* map = nullptr;
    // RTLD_DL_LINKMAP asks for the link-map entry of the object that holds this function; a result
    // of 0 means no object was found, and the folder is then "".
    if (::dladdr1(reinterpret_cast<void*>(&EngineModuleFolder), &info, reinterpret_cast<void**>(&map),
                  RTLD_DL_LINKMAP) == 0)
        return {};
    std::string file;
    if (map != nullptr && map->l_name != nullptr && map->l_name[0] != '\0') {
        file = map->l_name;
    } else {
        // The program itself has no name in the link map.
        std::error_code error;
        file = std::filesystem::read_symlink("/proc/self/exe", error).string();
    }
    // The result keeps everything up to and including the last slash, so "/a/b/libx.so" gives
    // "/a/b/"; a name with no slash gives "".
    const std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

CBarcodeModuleBinding::CBarcodeModuleBinding(const char* file_name, const char* const* entry_names,
                                             std::size_t entry_count)
    : file_name_(file_name),
      entry_names_(entry_names),
      entry_count_(entry_count < kMaxEntries ? entry_count : kMaxEntries) {}

void* CBarcodeModuleBinding::OpenModuleFile() const {
    const std::string beside = EngineModuleFolder() + file_name_;
    // Only an absolute path is tried beside the engine. If the folder is "", the name goes
    // straight to the plain search, and a failed dlopen here also falls through to it.
    if (beside.front() == '/' && ::access(beside.c_str(), F_OK) == 0) {
        if (void* handle = ::dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL)) return handle;
    }
    return ::dlopen(file_name_, RTLD_NOW | RTLD_LOCAL);
}

CBarcodeModuleBinding::State CBarcodeModuleBinding::Load() {
    std::lock_guard lock(mutex_);
    // Returning the earlier state lets a caller tell the first load (kNotLoaded) from an added
    // reference (kLoaded).
    const State before = state_;
    if (state_ == kLoaded) {
        ++ref_count_;
        return before;
    }
    if (state_ == kLoadFailed) return before;

    void* handle = OpenModuleFile();
    if (handle == nullptr) {
        state_ = kLoadFailed;
        return before;
    }
    // Entries are gathered locally and copied only once all of them resolve, so a failed lookup
    // leaves entries_ unchanged.
    std::array<void*, kMaxEntries> entries{};
    for (std::size_t i = 0; i < entry_count_; ++i) {
        entries[i] = ::dlsym(handle, entry_names_[i]);
        if (entries[i] == nullptr) {
            // An incomplete module counts as missing; the file stays mapped.
            state_ = kLoadFailed;
            return before;
        }
    }
    handle_ = handle;
    entries_ = entries;
    ref_count_ = 1;
    state_ = kLoaded;
    return before;
}

void CBarcodeModuleBinding::BindBuiltIn(const void* const* entries) {
    std::lock_guard lock(mutex_);
    if (state_ == kLoaded) {
        ++ref_count_;
        return;
    }
    // This reads entry_count_ pointers, so the caller's table must hold at least that many.
    for (std::size_t i = 0; i < entry_count_; ++i) entries_[i] = const_cast<void*>(entries[i]);
    // A null handle marks a built-in binding, and Unload then skips dlclose.
    handle_ = nullptr;
    ref_count_ = 1;
    state_ = kLoaded;
}

void CBarcodeModuleBinding::Unload() {
    std::lock_guard lock(mutex_);
    if (state_ != kLoaded) return;
    // Only the drop to zero releases anything.
    if (--ref_count_ > 0) return;
    if (handle_ != nullptr) ::dlclose(handle_);
    handle_ = nullptr;
    entries_ = {};
    ref_count_ = 0;
    state_ = kNotLoaded;
}

bool CBarcodeModuleBinding::IsLoaded() const {
    std::lock_guard lock(mutex_);
    return state_ == kLoaded;
}

int CBarcodeModuleBinding::GetRefCount() const {
    std::lock_guard lock(mutex_);
    return ref_count_;
}

void* CBarcodeModuleBinding::GetHandle() const {
    std::lock_guard lock(mutex_);
    return handle_;
}

void* CBarcodeModuleBinding::GetEntry(std::size_t index) const {
    std::lock_guard lock(mutex_);
    // An index beyond the clamped count gives null as well.
    return state_ == kLoaded && index < entry_count_ ? entries_[index] : nullptr;
}

}  // namespace fv
