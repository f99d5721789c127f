/*
 * Finds, loads and drives the output plug-ins described in output_plugin.h. Select first looks in
 * modules_, a cache keyed by option id; on a miss it scans the registry's Plug-In key for a DWORD
 * value equal to the id, opens the library named under Plug-In\Path with dlopen and binds all
 * eleven entry points. The selected Module then carries one job at a time: StartJob makes the
 * output file name and keeps the plug-in's handle in job_, and PageOut and the option calls pass
 * that handle through. EndJob and AbortJob hand the job back and unselect, but the library stays
 * cached until UnloadAll, which the destructor calls after abandoning any running job.
 */
#include "controls/draw/plugin_host.h"

#include <dlfcn.h>

#include "engine/model/core/file_paths.h"
#include "engine/model/core/work_file_name.h"
#include "platform/automation/automation_error.h"
#include "platform/log/log.h"
#include "platform/registry/registry.h"
#include "platform/text/cp932.h"

namespace fv {

namespace pa = platform::automation;

namespace {

// A plug-in's name in the registry takes at most 19 bytes; a longer value
// belongs to no plug-in of the engine.
constexpr std::size_t kMaxPluginName = 19;

void Log(const std::string& text) { platform::log::write("FvDraw", "output plug-in: " + text); }

// A plug-in may return null for a string, so null becomes an empty std::string instead of being
// used to construct one.
std::string TextOf(const char* text) { return text ? std::string(text) : std::string(); }

}  // namespace

// Owns one opened library. Its entry-point pointers point into that library and are only usable
// while handle stays open, which lasts as long as the Module.
struct COutputPluginHost::Module {
    void* handle = nullptr;
    std::int32_t option_id = 0;
    FvPluginGetFlags* GetFlags = nullptr;
    FvPluginGetExt* GetExt = nullptr;
    FvPluginGetDefaultPrefix* GetDefaultPrefix = nullptr;
    FvPluginGetOptionId* GetOptionId = nullptr;
    FvPluginStartJob* StartJob = nullptr;
    FvPluginPageOut* PageOut = nullptr;
    FvPluginEndJob* EndJob = nullptr;
    FvPluginAbortJob* AbortJob = nullptr;
    FvPluginSetOptionValue* SetOptionValue = nullptr;
    FvPluginGetOptionValue* GetOptionValue = nullptr;
    FvPluginGetLastErrorText* GetLastErrorText = nullptr;

    ~Module() {
        // A Module given up by LoadPluginLibrary, for example after a failed Bind, is destroyed on
        // return, and this closes its library.
        if (handle) dlclose(handle);
    }
    // Every entry point found: a library lacking one is never called.
    bool Bind() {
        // The && chain stops at the first missing export, so only that one name is logged.
        return Find(GetFlags, "GetFlags") && Find(GetExt, "GetExt") && Find(GetDefaultPrefix, "GetDefaultPrefix") &&
               Find(GetOptionId, "GetOptionId") && Find(StartJob, "StartJob") && Find(PageOut, "PageOut") &&
               Find(EndJob, "EndJob") && Find(AbortJob, "AbortJob") && Find(SetOptionValue, "SetOptionValue") &&
               Find(GetOptionValue, "GetOptionValue") && Find(GetLastErrorText, "GetLastErrorText");
    }
    template <class F>
    bool Find(F*& entry, const char* name) {
        // The names are looked up unmangled, which matches the C linkage the plug-ins export.
        entry = reinterpret_cast<F*>(dlsym(handle, name));
        if (!entry) Log(std::string("the library lacks ") + name);
        return entry != nullptr;
    }
};

COutputPluginHost::COutputPluginHost() = default;

COutputPluginHost::~COutputPluginHost() {
    // The abort runs before UnloadAll so that the plug-in's AbortJob is called while its library
    // is still loaded.
    if (selected_ && job_) {
        Log("a job still running is abandoned");
        selected_->AbortJob(job_);
    }
    UnloadAll();
}

std::unique_ptr<COutputPluginHost::Module> COutputPluginHost::LoadOutputPlugin(std::int32_t option_id) {
    namespace registry = platform::registry;
    try {
        if (!registry::key_exists(kPluginKey)) return nullptr;
        // The first name whose DWORD equals the id wins. Its load result is returned straight
        // away, so if that library fails, no later name is tried.
        for (const std::string& name : registry::value_names(kPluginKey)) {
            // The length is counted in CP932 bytes, not UTF-8 bytes: ten full-width characters
            // count 20, which is over 19, so the name is passed over.
            if (platform::text::cp932_width(name) > kMaxPluginName) {
                Log("the value " + name + " is too long a name and is passed over");
                continue;
            }
            const auto id = registry::get_dword(kPluginKey, name);
            // The cast lets DWORDs above 0x7FFFFFFF match negative option ids.
            if (id && static_cast<std::int32_t>(*id) == option_id) {
                auto module = LoadPluginLibrary(name);
                if (module) module->option_id = option_id;
                return module;
            }
        }
    } catch (const std::exception& e) {
        // A registry failure ends the scan and falls through to the "no plug-in" log line below.
        Log(std::string("the registry cannot be read: ") + e.what());
    }
    Log("no plug-in has the option id " + std::to_string(option_id));
    return nullptr;
}

std::unique_ptr<COutputPluginHost::Module> COutputPluginHost::LoadPluginLibrary(const std::string& name) {
    const auto path = platform::registry::get_string(kPluginPathKey, name);
    if (!path || path->empty()) {
        Log("no library path for " + name);
        return nullptr;
    }
    auto module = std::make_unique<Module>();
    // RTLD_NOW resolves the library's own dependencies at load time, so a broken library fails
    // here and not in a later call. RTLD_LOCAL keeps each plug-in's identically named exports from
    // clashing.
    module->handle = dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module->handle) {
        // dlerror is read at once, since a later dl call would replace its text.
        const char* why = dlerror();
        Log("cannot load " + *path + ": " + TextOf(why));
        return nullptr;
    }
    if (!module->Bind()) {
        Log(*path + " is refused");
        return nullptr;
    }
    return module;
}

bool COutputPluginHost::Select(std::int32_t option_id) {
    auto cached = modules_.find(option_id);
    // Failed loads are not cached, so the next Select of the same id reads the registry again.
    if (cached == modules_.end()) {
        auto module = LoadOutputPlugin(option_id);
        if (module) cached = modules_.emplace(option_id, std::move(module)).first;
    }
    // selected_ points at a Module owned by modules_ and stays valid until the map is cleared.
    selected_ = cached != modules_.end() ? cached->second.get() : nullptr;
    if (selected_) {
        // The flags are read on every Select, including for a cached module.
        flags_ = selected_->GetFlags();
        // Both bits must be set: flags of 1 or 2 are accepted, while 3 is refused. Unselect drops
        // the selection but keeps the module cached.
        if ((flags_ & kPluginRefusedFlags) == kPluginRefusedFlags) {
            Log("the plug-in of option id " + std::to_string(option_id) + " refuses itself");
            Unselect();
        }
    }
    return selected_ != nullptr;
}

std::int32_t COutputPluginHost::MakeOutputFileName(std::string& result, const std::string& file_name,
                                                   const std::string& document_path) {
    // A given name is joined onto document_path by AppendPath, but only after PrepareDirectory
    // accepts that directory.
    if (!file_name.empty()) {
        std::string directory;
        if (PrepareDirectory(directory, document_path, false) != kPathOk) return kNoOutputFile;
        AppendPath(result, document_path, file_name);
        return kPathOk;
    }
    // With no name given, a new work file name is built from the plug-in's own prefix and
    // extension. selected_ is non-null here because StartJob checks it first.
    const std::string prefix = TextOf(selected_->GetDefaultPrefix());
    const std::string extension = TextOf(selected_->GetExt());
    if (MakeWorkFileName(result, document_path, prefix, extension, 0, false) != kPathOk) return kNoOutputFile;
    return kPathOk;
}

std::string COutputPluginHost::ErrorTextOf(std::intptr_t job) const {
    // The plug-in is asked only when there is a real handle, since 0 means no job.
    return job != 0 ? TextOf(selected_->GetLastErrorText(job)) : std::string();
}

std::int32_t COutputPluginHost::StartJob(const std::string& file_name, const std::string& document_path,
                                         const std::string& work_path, std::int32_t flags,
                                         std::string& output_file_name) {
    if (!selected_) return kNoModule;
    if (job_) return kJobRunning;
    std::string output;
    if (MakeOutputFileName(output, file_name, document_path) != kPathOk) return kNoOutputFile;
    // The name is handed back before the plug-in is called, so the caller has it even when the job
    // fails to start.
    output_file_name = output;
    std::intptr_t job = 0;
    const std::int32_t result = selected_->StartJob(output.c_str(), work_path.c_str(), flags, &job);
    if (result != 0) {
        // A job that did not start is no job, whatever handle came back.
        last_error_text_ = ErrorTextOf(job);
        Log("the job on " + output + " did not start (" + std::to_string(result) + "): " + last_error_text_);
        return result;
    }
    // job_ is set only on success. HasJob therefore stays false after a failed start.
    job_ = job;
    return result;
}

std::int32_t COutputPluginHost::PageOut(PluginPageInfo& page, bool new_page) {
    if (!job_) return kNoJob;
    // A refused page is reported, but the job stays open for the caller to end or abort.
    const std::int32_t result = selected_->PageOut(job_, new_page ? 1 : 0, &page);
    if (result != 0) {
        last_error_text_ = ErrorTextOf(job_);
        Log("a page was refused (" + std::to_string(result) + "): " + last_error_text_);
    }
    return result;
}

std::int32_t COutputPluginHost::FinishJob(bool abort) {
    // The job is checked before the module, so with neither present the answer is kNotOpenOption.
    if (!job_) return kNotOpenOption;
    if (!selected_) return kNotRegistered;
    const std::int32_t result = abort ? selected_->AbortJob(job_) : selected_->EndJob(job_);
    if (result != 0) Log(std::string(abort ? "aborting" : "ending") + " the job gave " + std::to_string(result));
    // Whatever the plug-in answered, the host's job ends here: the error text is cleared and the
    // plug-in is unselected.
    last_error_text_.clear();
    Unselect();
    return result;
}

std::int32_t COutputPluginHost::EndJob() { return FinishJob(false); }
std::int32_t COutputPluginHost::AbortJob() { return FinishJob(true); }

std::int32_t COutputPluginHost::SetOptionValue(std::int32_t index, const pa::Variant& value) {
    if (!job_) return kNoJob;
    if (!selected_) return kNoModule;
    // A refusal is raised as an automation error carrying the plug-in's text instead of being
    // returned. The job itself goes on.
    if (selected_->SetOptionValue(job_, index, &value) != 0) {
        last_error_text_ = ErrorTextOf(job_);
        throw pa::AutomationError(kOptionValueError, last_error_text_);
    }
    return 0;
}

std::int32_t COutputPluginHost::GetOptionValue(std::int32_t index, pa::Variant& value) {
    // Emptied first, because the plug-in expects an empty value, and so that every early return
    // also leaves the value empty.
    value = pa::Variant();
    if (!job_) return kNoJob;
    if (!selected_) return kNoModule;
    if (selected_->GetOptionValue(job_, index, &value) != 0) {
        last_error_text_ = ErrorTextOf(job_);
        // Anything the failing plug-in wrote into the value is dropped.
        value = pa::Variant();
        throw pa::AutomationError(kOptionValueError, last_error_text_);
    }
    return 0;
}

// The id is asked of the plug-in on each call rather than read from Module::option_id.
std::int32_t COutputPluginHost::GetOptionId() const { return selected_ ? selected_->GetOptionId() : -1; }

void COutputPluginHost::Unselect() {
    selected_ = nullptr;
    job_ = 0;
    flags_ = 0;
}

void COutputPluginHost::UnloadAll() {
    // Unselect runs first so that selected_ cannot outlive the Module that clearing the map
    // destroys, closing every library.
    Unselect();
    modules_.clear();
}

}  // namespace fv
