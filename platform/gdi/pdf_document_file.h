#pragma once
// PdfDocumentFile: the file a PDF document is written into as the writer
// makes it. It remembers the first write that failed: the writer does not
// look, and a file forgets a failure at its next write.
//
// A document kept among its work files (a print job's PDF, pdf_work_files.h)
// moves on with them when the disk of their folder fills up: what was
// written is copied into the folder the work files go on in, and the file
// goes on there.

#include <QIODevice>
#include <string>

namespace platform::gdi {

class PdfWorkFiles;

class PdfDocumentFile final : public QIODevice {
public:
    // The file `path`.
    explicit PdfDocumentFile(std::string path);
    // The file `name` in the folder of the work files `files` (not owned).
    PdfDocumentFile(PdfWorkFiles& files, std::string name);
    ~PdfDocumentFile() override;

    // Makes the file anew, for writing; false when it cannot be made.
    bool open(OpenMode mode) override;
    // Writes what is kept back and closes the file.
    void close() override;

    // Where the file is now.
    const std::string& Path() const { return path_; }
    // The system's error of the first write that could not be made, 0 while
    // every byte reached the file.
    int Error() const { return error_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    // The bytes kept back written out; false when they could not be.
    bool WriteOut();
    // After `error` in the present file: true when the file goes on in the
    // work files' next folder, what was written copied there.
    bool MoveOn(int error);
    int Create();

    std::string path_;
    PdfWorkFiles* files_ = nullptr;
    std::string name_;
    int fd_ = -1;
    std::string kept_;    // bytes not yet written out
    qint64 written_ = 0;  // bytes in the file
    int error_ = 0;
};

}  // namespace platform::gdi
