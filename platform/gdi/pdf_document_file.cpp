#include "platform/gdi/pdf_document_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/gdi/pdf_work_files.h"

namespace platform::gdi {
namespace {

// The writer writes a document in many small pieces: they go to the disk
// in blocks of this size.
constexpr std::size_t kBlock = std::size_t{1} << 16;

// 0 when all of `bytes` went to `fd`, else the system's error; `done`
// counts what went.
int WriteAll(int fd, const char* bytes, std::size_t size, std::size_t& done) {
    while (done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n == 0) {
            return EIO;
        } else if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

// The first `size` bytes of `from` copied into `to`: 0, or the system's error.
int CopyStart(int from, int to, qint64 size) {
    std::vector<char> block(std::size_t{1} << 20);
    for (qint64 at = 0; at < size;) {
        const ssize_t got = ::pread(from, block.data(), std::min<qint64>(size - at, qint64(block.size())), at);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return got < 0 ? errno : EIO;
        std::size_t done = 0;
        if (const int error = WriteAll(to, block.data(), static_cast<std::size_t>(got), done)) return error;
        at += got;
    }
    return 0;
}

}  // namespace

PdfDocumentFile::PdfDocumentFile(std::string path) : path_(std::move(path)) {}

PdfDocumentFile::PdfDocumentFile(PdfWorkFiles& files, std::string name) : files_(&files), name_(std::move(name)) {}

PdfDocumentFile::~PdfDocumentFile() {
    if (fd_ >= 0) ::close(fd_);
}

// A work file is the owner's alone, and read back when it moves on; a
// document named by its caller is made as any other file of the user.
int PdfDocumentFile::Create() {
    if (files_ == nullptr) return ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return ::open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
}

bool PdfDocumentFile::open(OpenMode mode) {
    if (fd_ >= 0) return false;
    if (files_ != nullptr) {
        const std::string folder = files_->Folder();
        if (folder.empty()) return false;
        path_ = folder + "/" + name_;
    }
    fd_ = Create();
    if (fd_ < 0 && files_ != nullptr) {
        const int error = errno;
        if (files_->MoveOn(error, "the document cannot be made: " + path_ + ": " + std::strerror(error))) {
            path_ = files_->Folder() + "/" + name_;
            fd_ = Create();
        } else {
            errno = error;
        }
    }
    if (fd_ < 0) {
        error_ = errno;
        setErrorString(QString::fromLocal8Bit(std::strerror(error_)));
        return false;
    }
    written_ = 0;
    kept_.clear();
    return QIODevice::open(mode | QIODevice::Unbuffered);
}

qint64 PdfDocumentFile::writeData(const char* data, qint64 size) {
    if (error_ != 0) return -1;
    kept_.append(data, static_cast<std::size_t>(size));
    if (kept_.size() >= kBlock && !WriteOut()) return -1;
    return size;
}

bool PdfDocumentFile::WriteOut() {
    std::size_t done = 0;
    while (error_ == 0 && done < kept_.size()) {
        std::size_t went = 0;
        const int error = WriteAll(fd_, kept_.data() + done, kept_.size() - done, went);
        done += went;
        written_ += static_cast<qint64>(went);
        if (error != 0 && !MoveOn(error)) error_ = error;
    }
    kept_.erase(0, done);
    return error_ == 0;
}

bool PdfDocumentFile::MoveOn(int error) {
    if (files_ == nullptr) return false;
    const std::string here = std::filesystem::path(path_).parent_path().string();
    // The work files may have gone on before the document, when the disk
    // filled with one of them.
    const std::string folder = files_->Folder();
    const bool gone_on = (error == ENOSPC || error == EDQUOT) && !folder.empty() && folder != here;
    if (!gone_on && !files_->MoveOn(error, "the document cannot be written to " + path_ + ": " + std::strerror(error)))
        return false;
    const std::string left = path_;
    path_ = files_->Folder() + "/" + name_;
    const int moved = Create();
    const int copied = moved < 0 ? errno : CopyStart(fd_, moved, written_);
    if (copied != 0) {
        if (moved >= 0) {
            ::close(moved);
            ::unlink(path_.c_str());
        }
        files_->MoveOn(copied, "the document cannot be copied to " + path_ + ": " + std::strerror(copied));
        path_ = left;
        return false;
    }
    ::close(fd_);
    ::unlink(left.c_str());
    fd_ = moved;
    return true;
}

void PdfDocumentFile::close() {
    if (fd_ >= 0) {
        WriteOut();
        // A file system that writes late (NFS) may say only now that it could not.
        if (::close(fd_) != 0 && error_ == 0) error_ = errno;
        fd_ = -1;
    }
    QIODevice::close();
}

}  // namespace platform::gdi
