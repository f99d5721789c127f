#include "platform/gdi/pdf_work_files.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

namespace platform::gdi {

std::string PdfWorkFiles::Write(std::string_view bytes, const std::string& what) {
    if (!failure_.empty()) return {};
    if (!folder_) {
        const QString base = work_folder_.empty() ? QDir::tempPath() : QString::fromStdString(work_folder_);
        folder_ = std::make_unique<QTemporaryDir>(QDir(base).filePath(QStringLiteral("orvane-pdf-XXXXXX")));
        if (!folder_->isValid()) {
            failure_ = "no folder for the document's work files in " + base.toStdString() + ": " +
                       folder_->errorString().toStdString();
            folder_.reset();
            return {};
        }
    }
    QFile file(folder_->filePath(QString::number(++written_)));
    std::string why;
    if (file.open(QIODevice::WriteOnly)) {
        const auto size = static_cast<qint64>(bytes.size());
        // A write the disk cuts short is no error to the file: the system says why.
        if (file.write(bytes.data(), size) != size || !file.flush()) why = std::strerror(errno);
        file.close();
        if (why.empty() && file.error() == QFileDevice::NoError) return file.fileName().toStdString();
    }
    if (why.empty()) why = file.errorString().toStdString();
    failure_ = what + " cannot be written to " + file.fileName().toStdString() + ": " + why;
    return {};
}

}  // namespace platform::gdi
