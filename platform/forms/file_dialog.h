#pragma once
// The open-file dialog and the choose-folder dialog.

#include <optional>
#include <string>

namespace platform::forms {

struct OpenFileOptions {
    std::string title;
    std::string folder;             // starting folder; empty: the current folder
    std::string filter;             // "description|pattern|description|pattern", patterns
                                    // separated by ";"; empty: every file
    std::string file_name;          // name offered at the start
    std::string default_extension;  // added to a typed name that has none
};

// The chosen file's path, or nothing when the user cancelled. File-name
// patterns match regardless of case ("*.MDB" finds "data.mdb").
std::optional<std::string> open_file_dialog(const OpenFileOptions& options);

// The chosen folder's path (an existing folder, where a drive would be
// chosen on other systems), or nothing when the user cancelled. Starts in
// `folder` (empty: the current folder).
std::optional<std::string> choose_folder_dialog(const std::string& title, const std::string& folder);

// A pattern that matches regardless of case ("*.MDB" -> "*.[mM][dD][bB]").
std::string case_blind_pattern(const std::string& pattern);

}  // namespace platform::forms
