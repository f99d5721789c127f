// An output plug-in of the tests. It records what it is given: each page
// it receives as one line (the page record's values, and the slip number
// and form name read through the form's automation object), each option
// value set, and the job's start; EndJob writes the lines to the output
// file (whole: beside it first, then renamed), AbortJob writes nothing.
//
// Built several times with other option ids and flags, and once without
// AbortJob (a plug-in the control must refuse).
//
// Refusals, to test how the control reports them: an output file whose
// name contains "refused", a page whose slip number is 0, an option
// index below 0, and reading an option never set.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "controls/draw/output_plugin.h"
#include "platform/automation/dispatch.h"

#ifndef PLUGIN_OPTION_ID
#define PLUGIN_OPTION_ID 7
#endif
#ifndef PLUGIN_FLAGS
#define PLUGIN_FLAGS 0
#endif

namespace {

namespace pa = platform::automation;

struct Job {
    std::string file;
    std::vector<std::string> lines;
    std::map<std::int32_t, std::string> options;
    std::string error;
};

Job& JobOf(std::intptr_t job) { return *reinterpret_cast<Job*>(job); }

// The text of the form's slip number field (named as in either form of
// the tests).
std::string SlipNumber(pa::Dispatch& form) {
    auto objects = form.get("FvObjects").to_dispatch();
    for (const char* name : {"伝票番号", "番号"}) {
        try {
            return objects->get("Item", {pa::Variant(name)}).to_dispatch()->get("Text").to_string();
        } catch (const std::exception&) {}
    }
    return "?";
}

}  // namespace

extern "C" {

std::int32_t GetFlags() { return PLUGIN_FLAGS; }
const char* GetExt() { return "rec"; }
const char* GetDefaultPrefix() { return "Plug"; }
std::int32_t GetOptionId() { return PLUGIN_OPTION_ID; }

std::int32_t StartJob(const char* file_name, const char* work_path, std::int32_t flags, std::intptr_t* job) {
    if (std::string(file_name).find("refused") != std::string::npos) {
        // A handle that only tells the error; the control starts no job on it.
        static Job refused;
        refused.error = std::string("出力先が拒否されました: ") + file_name;
        *job = reinterpret_cast<std::intptr_t>(&refused);
        return 3;
    }
    auto* started = new Job{file_name, {}, {}, {}};
    *job = reinterpret_cast<std::intptr_t>(started);
    started->lines.push_back("start flags=" + std::to_string(flags) + " work=" + work_path);
    return 0;
}

std::int32_t PageOut(std::intptr_t job, std::int32_t new_page, fv::PluginPageInfo* page) {
    Job& j = JobOf(job);
    const std::string number = SlipNumber(*page->form);
    if (number == "0") {
        j.error = "このページは出力できません";
        return 9;
    }
    char line[512];
    std::snprintf(line, sizeof line,
                  "page new=%d kind=%d orientation=%d length=%d width=%d scale=%d flags=%d ext=%d form=%s number=%s",
                  new_page, page->kind, page->orientation, page->paper_length, page->paper_width, page->print_scale,
                  page->flags, page->ext_chars != nullptr, page->form->get("Name").to_string().c_str(), number.c_str());
    j.lines.push_back(line);
    return 0;
}

std::int32_t EndJob(std::intptr_t job) {
    Job* j = &JobOf(job);
    {
        std::ofstream out(j->file + ".part", std::ios::binary);
        for (const auto& line : j->lines) out << line << '\n';
        out << "end\n";
    }
    std::filesystem::rename(j->file + ".part", j->file);
    delete j;
    return 0;
}

#ifndef PLUGIN_WITHOUT_ABORT
std::int32_t AbortJob(std::intptr_t job) {
    delete &JobOf(job);
    return 0;
}
#endif

std::int32_t SetOptionValue(std::intptr_t job, std::int32_t index, const pa::Variant* value) {
    Job& j = JobOf(job);
    if (index < 0) {
        j.error = "設定番号 " + std::to_string(index) + " はありません";
        return 5;
    }
    j.options[index] = value->to_string();
    j.lines.push_back("option " + std::to_string(index) + "=" + value->to_string());
    return 0;
}

std::int32_t GetOptionValue(std::intptr_t job, std::int32_t index, pa::Variant* value) {
    Job& j = JobOf(job);
    const auto found = j.options.find(index);
    if (found == j.options.end() || !value->is_empty()) {
        j.error = "設定 " + std::to_string(index) + " は未設定です";
        return 6;
    }
    *value = pa::Variant(found->second);
    return 0;
}

const char* GetLastErrorText(std::intptr_t job) { return JobOf(job).error.c_str(); }

}  // extern "C"
