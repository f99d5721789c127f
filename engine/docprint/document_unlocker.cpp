/*
 * Opens the document file. If it is a password container, checks the password, reads the print
 * permission from its flags and deciphers it into a new work copy from the temp-file list, then
 * points the caller's path at that copy. CheckPassword chooses between the one given password and
 * the prompt. DeleteWorkCopy is where the copy is removed: before each new copy, after a failed
 * deciphering, and in the destructor. A file that cannot be opened, a missing work copy and a
 * failed deciphering are logged and answered as Result codes.
 */
#include "engine/docprint/document_unlocker.h"

#include <memory>

#include "engine/docprint/password_prompt.h"
#include "engine/document/crypto/encrypted_file.h"
#include "engine/model/core/temp_file_list.h"
#include "platform/archive/disk_file.h"
#include "platform/log/log.h"

namespace fv {
namespace {

using platform::archive::DiskFile;
using platform::archive::FileException;

// Up to three tries at the prompt, or the one password given.
int CheckPassword(CEncryptedFile& container, const std::string& password, CPasswordPrompt* prompt) {
    // Without a prompt, the given password gets exactly one try.
    if (prompt == nullptr)
        return container.CheckPassword(password) ? CDocumentUnlocker::kReady : CDocumentUnlocker::kWrongPassword;
    for (int attempt = 0; attempt < CDocumentUnlocker::kPromptTries; ++attempt) {
        std::string typed;
        // Cancelling stops at once, even after wrong tries. `typed` is new each round, so no
        // earlier text carries over.
        if (!prompt->AskPassword(typed)) return CDocumentUnlocker::kCancelled;
        if (container.CheckPassword(typed)) return CDocumentUnlocker::kReady;
    }
    // Reached after kPromptTries wrong passwords.
    return CDocumentUnlocker::kWrongPassword;
}

}  // namespace

CDocumentUnlocker::CDocumentUnlocker(CTempFileList& temp_files) : temp_files_(temp_files) {}

CDocumentUnlocker::~CDocumentUnlocker() { DeleteWorkCopy(); }

int CDocumentUnlocker::Unlock(const std::string& password, std::string& path, int& print_permitted) {
    return DoUnlock(password, nullptr, path, print_permitted);
}

int CDocumentUnlocker::DoUnlock(const std::string& password, CPasswordPrompt* prompt, std::string& path,
                                int& print_permitted) {
    // Set to 1 first, so every early return reports printing as permitted, including failures and
    // a document outside a container.
    print_permitted = 1;
    std::unique_ptr<DiskFile> file;
    try {
        file = std::make_unique<DiskFile>(path, DiskFile::Mode::read);
    } catch (const FileException& e) {
        platform::log::write("docprint", std::string("document not opened: ") + e.what());
        return kCannotOpen;
    }
    CEncryptedFile container(*file, CEncryptedFile::Mode::reading);
    // Not a container: ready as it is, with the path unchanged and no work copy made.
    if (!container.IsContainer()) return kReady;

    // Any result other than ready is passed out as it is: a wrong password or a cancelled prompt.
    if (const int checked = CheckPassword(container, password, prompt); checked != kReady) return checked;
    print_permitted = (container.GetFlags() & CEncryptedFile::kPrintNotPermitted) != 0 ? 0 : 1;

    // The last unlocking's copy is deleted before a new one is made, so at most one copy is held.
    DeleteWorkCopy();
    std::string work_path;
    if (!temp_files_.CreateTempFile(work_path)) {
        platform::log::write("docprint", "no work copy for " + path);
        return kNoWorkCopy;
    }
    // Recorded before writing, so DeleteWorkCopy below, or the destructor, can remove a partly
    // written copy.
    has_work_copy_ = true;
    work_copy_path_ = work_path;
    // Starts as a file error, so an exception while creating or writing the target is answered as
    // kNoWorkCopy.
    int read = CEncryptedFile::kFileError;
    try {
        // The target is closed at the end of the try block, before the result is checked and
        // before the copy may be deleted.
        DiskFile target(work_path, DiskFile::Mode::create);
        read = container.Read(target);
    } catch (const FileException& e) {
        platform::log::write("docprint", "the work copy " + work_path + " cannot be written: " + e.what());
    }
    if (read != CEncryptedFile::kDone) {
        platform::log::write("docprint", "the document " + path + " was not deciphered (" + std::to_string(read) + ")");
        DeleteWorkCopy();
        // A file error means the copy could not be written. Any other result short of done means
        // the container's contents could not be deciphered.
        return read == CEncryptedFile::kFileError ? kNoWorkCopy : kCannotOpen;
    }
    // The caller's path changes only after the whole document has been deciphered.
    path = work_path;
    return kReady;
}

void CDocumentUnlocker::DeleteWorkCopy() {
    // Calling it again, or with no copy, does nothing.
    if (!has_work_copy_) return;
    temp_files_.RemoveTempFile(work_copy_path_);
    has_work_copy_ = false;
    work_copy_path_.clear();
}

}  // namespace fv
