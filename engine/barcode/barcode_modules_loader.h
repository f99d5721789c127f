#pragma once
// The process-wide binding of one optional barcode module: its file is
// looked for beside the library that holds the engine (or the program, when
// the engine is linked into it) and then through the ordinary library
// search; every entry point must be found. A failed load is final for the
// process, even if the file appears or is replaced later.

#include <array>
#include <cstddef>
#include <mutex>
#include <span>
#include <string>

namespace fv {

class CBarcodeModuleBinding {
public:
    enum State : int { kNotLoaded = 0, kLoaded = 1, kLoadFailed = 2 };

    // `file_name` (say "libFvBarQR.so") and the entry-point names, in the
    // order they are looked up; both must outlive the binding.
    CBarcodeModuleBinding(const char* file_name, const char* const* entry_names, std::size_t entry_count);
    CBarcodeModuleBinding(const CBarcodeModuleBinding&) = delete;
    CBarcodeModuleBinding& operator=(const CBarcodeModuleBinding&) = delete;

    // Not loaded: loads and binds (state 1, refCount 1) or fails for good
    // (state 2; a file that loaded stays mapped). Loaded: refCount + 1.
    // Failed: nothing. Answers the state before the call.
    State Load();
    // Binds entry points the program carries itself in place of the module
    // file, in the order of the names: loaded, refCount + 1, no file. Any
    // state but loaded becomes loaded; a later Load adds references, and
    // when Unload brings the count to 0 the binding is not loaded again
    // (the next Load looks for the file).
    void BindBuiltIn(const void* const* entries);
    // Loaded only: refCount - 1; at 0 the module is freed and the state
    // goes back to not loaded.
    void Unload();
    bool IsLoaded() const;
    int GetRefCount() const;
    // The dlopen handle of the bound module (null unless a file is loaded).
    void* GetHandle() const;
    // The bound entry point at that index of the names (null unless loaded).
    void* GetEntry(std::size_t index) const;

    static constexpr std::size_t kMaxEntries = 16;

private:
    void* OpenModuleFile() const;

    const char* file_name_;
    const char* const* entry_names_;
    std::size_t entry_count_;
    // The controls call from their own thread; the lock only keeps two
    // engines in one process from loading at once.
    mutable std::mutex mutex_;
    State state_ = kNotLoaded;
    int ref_count_ = 0;
    void* handle_ = nullptr;
    std::array<void*, kMaxEntries> entries_{};
};

// The folder of the shared object (or program) that holds this code, with
// a trailing "/"; "" when it cannot be told.
std::string EngineModuleFolder();

}  // namespace fv
