#pragma once
// CTempFileList: names, keeps and finally deletes the work files of a drawing
// control (copies of opened form files, extracted pictures, document work
// data).

#include <list>
#include <string>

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
    const std::string* default_directory_;
    std::list<std::string> files_;
};

}  // namespace fv
