#pragma once
// PdfWorkFiles: the files a PDF document keeps what it places until it is
// written again (pdf_stand_ins.h), instead of memory: the bytes of its JPEG
// files (pdf_jpegs.h) and the pages of its paintings (pdf_forms.h); and a
// print job's document itself (pdf_document_file.h). A document of any
// number of pictures then holds none of them in memory.
//
// The files lie in a folder of the document's own, "orvane-pdf-<digits>",
// made in the work folder given when the first is written: the system's
// temporary folder when none is given, or when the one given is no folder
// or takes no folder (read-only). The folder is held while the document
// lives (platform/lock/held_folder.h) and removed with its files by Release
// or when this goes; the first document made in a work folder, and every
// print job, removes the folders there whose programs have ended
// (RemoveEndedWorkFolders), however they ended.
//
// When the disk of the folder fills up, the files that follow go into a
// folder of the document's own in the system's temporary folder (MoveOn),
// unless the folder is there already. The first file that cannot be
// written whole there either is remembered: the document cannot be
// completed then, and FullDisk names the folder whose disk was full.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::lock {
class HeldFolder;
}

namespace platform::gdi {

class PdfWorkFiles {
public:
    explicit PdfWorkFiles(std::string work_folder = {});
    ~PdfWorkFiles();
    PdfWorkFiles(const PdfWorkFiles&) = delete;
    PdfWorkFiles& operator=(const PdfWorkFiles&) = delete;

    // A new file holding `bytes`, `what` naming them for the log: its path,
    // or "" when it could not be written (and every call after that).
    std::string Write(std::string_view bytes, const std::string& what);
    // The folder the document's next file goes into, made when first asked;
    // "" when none can be made (Failure says why).
    std::string Folder();
    // Writing into Folder() failed with the system's error `error`, `why`
    // saying what for the log: true when the files that follow go into
    // another folder (the disk was full, and a folder of the document's own
    // is made in the system's temporary folder); otherwise the failure is
    // remembered and false.
    bool MoveOn(int error, const std::string& why);
    // Why a file could not be written, "" when every one was.
    const std::string& Failure() const { return failure_; }
    // The folder whose disk was full when a file could not be written, ""
    // when no disk was.
    const std::string& FullDisk() const { return full_disk_; }
    // Removes the files and their folders.
    void Release();

private:
    // A folder of the document's own made in `base`; false (with `why`)
    // when none can be.
    bool Make(const std::string& base, std::string& why);
    // The first folder: in the work folder given, else in the system's
    // temporary folder; false (and the failure remembered) when neither
    // takes one.
    bool MakeFirst();
    bool InTemporaryFolder() const;

    std::string work_folder_;
    std::vector<std::unique_ptr<lock::HeldFolder>> folders_;  // the last takes new files
    std::string temporary_;                                   // the system's temporary folder
    int written_ = 0;
    std::string failure_;
    std::string full_disk_;
};

// The work folders of documents in `work_folder` (the system's temporary
// folder when empty or no folder), and in the system's temporary folder,
// where their files go on when a disk fills up, whose programs have ended:
// removed with their files. One a running program holds, on this computer
// or another, stays. Each removal, and each folder kept, is written to the
// log.
void RemoveEndedWorkFolders(const std::string& work_folder);

// The folder a document's work files go into for the work folder given:
// the system's temporary folder when it is empty or no folder.
std::string WorkFolderBase(const std::string& work_folder);

}  // namespace platform::gdi
