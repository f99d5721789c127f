#pragma once
// COutputPluginHost: the drawing control's side of its output plug-ins
// (output_plugin.h). It finds a plug-in's library by option id in the
// registry, loads it (libraries stay loaded, by option id, until
// UnloadAll), selects it for a job, and passes the job, its pages and its
// settings through. The last failure's text of the plug-in is kept.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "controls/draw/output_plugin.h"

namespace fv {

class COutputPluginHost {
public:
    // The host's own results.
    static constexpr std::int32_t kNoModule = -1001;
    static constexpr std::int32_t kJobRunning = -1003;
    static constexpr std::int32_t kNoJob = -1004;
    static constexpr std::int32_t kNoOutputFile = -1008;
    // As the control answers them: no job, no plug-in.
    static constexpr std::int32_t kNotOpenOption = -39;
    static constexpr std::int32_t kNotRegistered = -41;
    // The automation error of a plug-in that refuses an option value.
    static constexpr std::uint32_t kOptionValueError = 0x800A03F4;

    static constexpr const char* kPluginKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Kesmer\\Folivra\\8.0\\Plug-In";
    static constexpr const char* kPluginPathKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Kesmer\\Folivra\\8.0\\Plug-In\\Path";

    COutputPluginHost();
    // A job still running is abandoned before the libraries go.
    ~COutputPluginHost();
    COutputPluginHost(const COutputPluginHost&) = delete;
    COutputPluginHost& operator=(const COutputPluginHost&) = delete;

    // Selects the plug-in of the option id (loading it the first time);
    // false when none is registered and loadable, or it refuses itself
    // through its flags.
    bool Select(std::int32_t option_id);
    // Starts a job of the selected plug-in on the output file `file_name`
    // (in `document_path` unless a full path; empty: a new name from the
    // plug-in's prefix and extension), whose full name `output_file_name`
    // receives once it is made. kNoModule, kJobRunning, kNoOutputFile or
    // the plug-in's result.
    std::int32_t StartJob(const std::string& file_name, const std::string& document_path, const std::string& work_path,
                          std::int32_t flags, std::string& output_file_name);
    // kNoJob or the plug-in's result.
    std::int32_t PageOut(PluginPageInfo& page, bool new_page);
    // kNotOpenOption, kNotRegistered or the plug-in's result; the plug-in is
    // unselected (its library stays loaded).
    std::int32_t EndJob();
    std::int32_t AbortJob();
    // kNoJob, kNoModule or 0; a plug-in's refusal raises kOptionValueError
    // with its text.
    std::int32_t SetOptionValue(std::int32_t index, const platform::automation::Variant& value);
    std::int32_t GetOptionValue(std::int32_t index, platform::automation::Variant& value);
    // The selected plug-in's option id; -1 without one.
    std::int32_t GetOptionId() const;
    void Unselect();
    void UnloadAll();

    bool HasModule() const { return selected_ != nullptr; }
    bool HasJob() const { return job_ != 0; }
    const std::string& LastErrorText() const { return last_error_text_; }

private:
    struct Module;

    // The registered library of the option id, loaded with every entry
    // point; null (and logged why) when there is none.
    std::unique_ptr<Module> LoadOutputPlugin(std::int32_t option_id);
    std::unique_ptr<Module> LoadPluginLibrary(const std::string& name);
    // kPathOk, or kNoOutputFile when no name could be made.
    std::int32_t MakeOutputFileName(std::string& result, const std::string& file_name,
                                    const std::string& document_path);
    std::string ErrorTextOf(std::intptr_t job) const;
    std::int32_t FinishJob(bool abort);

    std::map<std::int32_t, std::unique_ptr<Module>> modules_;
    Module* selected_ = nullptr;
    std::intptr_t job_ = 0;
    std::int32_t flags_ = 0;
    std::string last_error_text_;
};

}  // namespace fv
