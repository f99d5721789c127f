#pragma once
// CDocumentUnlocker: a document in the password container made ready to be
// printed or shown. The password is checked (the one given, or up to three
// typed at a prompt), the document is deciphered into a work copy, and the
// caller's path is turned to that copy; the container also says whether
// the document may be printed. A document outside a container is ready as
// it is.
//
// The work copy is a file of the temporary-file list, deleted by the next
// unlocking and when the unlocker goes. A copy that cannot be deciphered
// whole is deleted at once: no part of a document is left behind.

#include <string>

namespace fv {

class CPasswordPrompt;
class CTempFileList;

class CDocumentUnlocker {
public:
    enum Result : int {
        kReady = 0,          // the path names the document or its work copy
        kCannotOpen = 1,     // the file cannot be read (or its container is damaged)
        kWrongPassword = 2,  // three tries at the prompt, one without
        kNoWorkCopy = 3,     // the work copy cannot be made or written
        kCancelled = 4,      // the user cancelled the prompt
    };
    static constexpr int kPromptTries = 3;

    // The list makes and deletes the work copy (not owned; it outlives the
    // unlocker).
    explicit CDocumentUnlocker(CTempFileList& temp_files);
    // Deletes the work copy.
    ~CDocumentUnlocker();
    CDocumentUnlocker(const CDocumentUnlocker&) = delete;
    CDocumentUnlocker& operator=(const CDocumentUnlocker&) = delete;

    // With the given password, without asking (the drawing control's way).
    int Unlock(const std::string& password, std::string& path, int& print_permitted);
    // With a prompt the user is asked (and `password` is not used);
    // without one the given password is checked. `path` in: the document;
    // out: the work copy when the document was in a container.
    // `print_permitted` is 1 unless the container forbids printing.
    int DoUnlock(const std::string& password, CPasswordPrompt* prompt, std::string& path, int& print_permitted);

    bool HasWorkCopy() const { return has_work_copy_; }
    const std::string& GetWorkCopyPath() const { return work_copy_path_; }

private:
    void DeleteWorkCopy();

    bool has_work_copy_ = false;
    std::string work_copy_path_;
    CTempFileList& temp_files_;
};

}  // namespace fv
