/*
 * Keeps a document's work files in a folder of its own, which Folder() makes when Write first
 * needs one: MakeFirst tries the base of the given work folder, then the system's temporary
 * folder. Write names each file by a rising counter and creates it exclusively. On an error it
 * calls MoveOn, which on a full disk adds a folder in the temporary folder and lets Write try
 * again. Any other outcome sets failure_, and from then on Folder and Write return "". A
 * process-wide set records which bases were swept, so Make clears ended programs' folders once per
 * base, while RemoveEndedWorkFolders sweeps on every call.
 */
#include "platform/gdi/pdf_work_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <system_error>

#include "platform/lock/held_folder.h"
#include "platform/log/log.h"

namespace platform::gdi {
namespace {

constexpr const char* kArea = "pdf";
const std::string kPrefix = "orvane-pdf-";

// A used-up disk quota counts as a full disk too, so it also moves the files on.
bool FullDiskError(int error) { return error == ENOSPC || error == EDQUOT; }

// 0 when `bytes` are all in the new file `path`, else the system's error.
int WriteNewFile(const std::string& path, std::string_view bytes) {
    // O_EXCL makes an existing file of that name an error (EEXIST) instead of overwriting it; 0600
    // lets only the owner read or write it.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    int error = 0;
    // Partial writes go on from where they stopped and EINTR retries, while a write of zero bytes
    // becomes EIO so the loop cannot spin forever.
    for (std::size_t done = 0; error == 0 && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            error = errno;
        } else if (n == 0) {
            error = EIO;
        }
    }
    // A file system that writes late (NFS) may say only now that it could not.
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

bool SameFolder(const QString& a, const QString& b) {
    // A path that does not exist has an empty canonical path, so two missing folders are never
    // taken as the same.
    const QString first = QFileInfo(a).canonicalFilePath(), second = QFileInfo(b).canonicalFilePath();
    return !first.isEmpty() && first == second;
}

// The folders looked at in this process: a document made later looks
// again only when it prints (every print job's start looks).
std::mutex looked_at_guard;
std::set<std::string> looked_at;

bool FirstLook(const std::string& base) {
    const std::lock_guard<std::mutex> lock(looked_at_guard);
    // The insert's second member is true only the first time a base is seen in this process.
    return looked_at.insert(base).second;
}

void RemoveEndedIn(const std::string& base) {
    // Marks the base as swept, so a later Make in this process does not sweep it again.
    FirstLook(base);
    for (const lock::Left_Folder& left : lock::remove_unheld_folders(base, {kPrefix})) {
        const std::string folder = left.folder.string();
        switch (left.outcome) {
        case lock::Folder_Removal::Removed:
            log::write(kArea, "removed " + folder + ", the work folder of a program that has ended");
            break;
        case lock::Folder_Removal::Held: log::write(kArea, "kept " + folder + ": a running program holds it"); break;
        case lock::Folder_Removal::Unmarked:
            log::write(kArea, "kept " + folder + ": an older version's, which did not hold its work folders");
            break;
        case lock::Folder_Removal::Failed:
            log::write(kArea, "cannot remove " + folder + ": " + left.error.message());
            break;
        }
    }
}

}  // namespace

std::string WorkFolderBase(const std::string& work_folder) {
    const QString given = QString::fromStdString(work_folder);
    return (!given.isEmpty() && QFileInfo(given).isDir() ? given : QDir::tempPath()).toStdString();
}

void RemoveEndedWorkFolders(const std::string& work_folder) {
    const std::string base = WorkFolderBase(work_folder), temporary = QDir::tempPath().toStdString();
    RemoveEndedIn(base);
    if (!SameFolder(QString::fromStdString(base), QString::fromStdString(temporary))) RemoveEndedIn(temporary);
}

PdfWorkFiles::PdfWorkFiles(std::string work_folder)
    : work_folder_(std::move(work_folder)), temporary_(QDir::tempPath().toStdString()) {}

PdfWorkFiles::~PdfWorkFiles() = default;

bool PdfWorkFiles::Make(const std::string& base, std::string& why) {
    if (FirstLook(base)) RemoveEndedIn(base);
    try {
        folders_.push_back(std::make_unique<lock::HeldFolder>(base, kPrefix));
        return true;
    } catch (const std::system_error& e) {
        why = std::string("no folder for the document's work files: ") + e.what();
        // Records the base only when the folder could not be made because its disk was full.
        if (FullDiskError(e.code().value())) full_disk_ = base;
        return false;
    }
}

bool PdfWorkFiles::InTemporaryFolder() const {
    return !folders_.empty() && SameFolder(QString::fromStdString(folders_.back()->path().parent_path().string()),
                                           QString::fromStdString(temporary_));
}

std::string PdfWorkFiles::Folder() {
    // Once a failure is remembered, no further folder is made.
    if (!failure_.empty() || (folders_.empty() && !MakeFirst())) return {};
    return folders_.back()->path().string();
}

// A work folder that takes no folder (read-only, full) is passed over for
// the system's temporary folder.
bool PdfWorkFiles::MakeFirst() {
    const std::string base = WorkFolderBase(work_folder_);
    std::string why;
    if (Make(base, why)) return true;
    if (!SameFolder(QString::fromStdString(base), QString::fromStdString(temporary_))) {
        log::write(kArea, why + "; the system's temporary folder takes them");
        // Drops the first base's full disk, so FullDisk names the temporary folder's disk only if
        // that fails too.
        full_disk_.clear();
        if (Make(temporary_, why)) return true;
    }
    failure_ = why;
    return false;
}

bool PdfWorkFiles::MoveOn(int error, const std::string& why) {
    if (!failure_.empty()) return false;
    // Earlier folders stay in folders_, so their files remain held while new files go to the
    // newest folder.
    if (FullDiskError(error) && !InTemporaryFolder()) {
        std::string not_moved;
        if (Make(temporary_, not_moved)) {
            log::write(kArea, why + "; the disk is full, the document's work files go on in " +
                                  folders_.back()->path().string());
            return true;
        }
        log::write(kArea, not_moved);
    }
    // The disk that was full last: the temporary folder's, when the files
    // could not go on there either.
    if (FullDiskError(error) && full_disk_.empty()) full_disk_ = folders_.back()->path().parent_path().string();
    failure_ = why;
    return false;
}

std::string PdfWorkFiles::Write(std::string_view bytes, const std::string& what) {
    for (;;) {
        const std::string folder = Folder();
        if (folder.empty()) return {};
        // The counter runs across folders and failed attempts, so names never repeat: after a
        // failed "…/3", the next try is "…/4".
        const std::string path = folder + "/" + std::to_string(++written_);
        const int error = WriteNewFile(path, bytes);
        if (error == 0) return path;
        // Otherwise the partial file would keep taking space on the disk that failed.
        std::remove(path.c_str());  // what the disk took of it
        if (!MoveOn(error, what + " cannot be written to " + path + ": " + std::strerror(error))) return {};
    }
}

void PdfWorkFiles::Release() { folders_.clear(); }

}  // namespace platform::gdi
