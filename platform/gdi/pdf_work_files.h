#pragma once
// PdfWorkFiles: the files a PDF document keeps what it places until it is
// written again (pdf_stand_ins.h), instead of memory: the bytes of its JPEG
// files (pdf_jpegs.h) and the pages of its paintings (pdf_forms.h). A
// document of any number of pictures then holds none of them in memory.
//
// The files lie in a folder of the document's own, made in the work folder
// given (the system's temporary folder when none) when the first is
// written, and removed with them by Release or when this goes. The first
// file that cannot be written whole (a full disk) is remembered: the
// document cannot be completed then.

#include <QTemporaryDir>
#include <memory>
#include <string>
#include <string_view>

namespace platform::gdi {

class PdfWorkFiles {
public:
    explicit PdfWorkFiles(std::string work_folder = {}) : work_folder_(std::move(work_folder)) {}

    // A new file holding `bytes`, `what` naming them for the log: its path,
    // or "" when it could not be written (and every call after that).
    std::string Write(std::string_view bytes, const std::string& what);
    // Why a file could not be written, "" when every one was.
    const std::string& Failure() const { return failure_; }
    // Removes the files and their folder.
    void Release() { folder_.reset(); }

private:
    std::string work_folder_;
    std::unique_ptr<QTemporaryDir> folder_;
    int written_ = 0;
    std::string failure_;
};

}  // namespace platform::gdi
