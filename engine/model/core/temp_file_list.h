#pragma once
// CTempFileList: names, keeps and finally deletes the work files of a drawing
// control (copies of opened form files, extracted pictures, document work
// data).
//
// A list names its files "~FE<list><n>.TMP", <list> twelve digits of its
// own and <n> a number and "-" before it, and holds a mark of its own,
// "~FE<list>.held" (platform/lock/held_file.h), in each folder it makes
// files in, from before the first until it goes. A program killed leaves
// files whose mark nobody holds: the first list of a process to make a file
// in a folder (the next start of a control) removes those
// (RemoveEndedTempFiles), never the files of a running program. Where no
// mark can be made a file is named as before, "~FE" and six letters, and
// left alone by every other program.

#include <filesystem>
#include <list>
#include <map>
#include <set>
#include <string>

#include "platform/lock/held_file.h"

namespace fv {

class CTempFileList {
public:
    // `default_directory` (the control's work directory, owned by the
    // control; may be null) is read each time a file is made.
    explicit CTempFileList(const std::string* default_directory = nullptr);
    virtual ~CTempFileList();
    CTempFileList(const CTempFileList&) = delete;
    CTempFileList& operator=(const CTempFileList&) = delete;

    // Creates a new empty file "~FE….TMP" in `directory`, else the default
    // directory, else (also when that is no folder) the system's temporary
    // folder, and lists it. False, with `path` empty and nothing listed, when
    // no file could be made.
    bool CreateTempFile(std::string& path, const std::string* directory = nullptr);
    // Deletes a listed file and takes it off the list: the entry equal to
    // `path`, else the first that differs only in letter case.
    void RemoveTempFile(const std::string& path);
    // Deletes every listed file (failures ignored) and empties the list.
    void DeleteAll();

    const std::list<std::string>& GetFiles() const { return files_; }

private:
    // A new empty file in `folder`, named under the list's mark there: ""
    // when the mark cannot be made.
    std::string CreateMarked(const std::filesystem::path& folder);

    const std::string* default_directory_;
    std::list<std::string> files_;
    std::string id_;
    int made_ = 0;
    std::map<std::filesystem::path, platform::lock::HeldFile> marks_;  // by folder
    std::set<std::filesystem::path> unmarked_;                         // folders that take no mark
};

// Removes the files of lists whose programs have ended from `folder`; each
// removal written to the log.
void RemoveEndedTempFiles(const std::filesystem::path& folder);

}  // namespace fv
