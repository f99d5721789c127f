#include "platform/gdi/pdf_forms.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform::gdi {

PdfForms::PdfForms(std::string work_folder) : marks_(kStandInWidth), work_folder_(std::move(work_folder)) {}

PdfForms::~PdfForms() = default;

const QImage& PdfForms::StandIn(const std::shared_ptr<const PaintedPicture>& painted) {
    if (const auto found = given_.find(painted.get()); found != given_.end()) {
        if (!found->second.painted.expired()) return forms_[found->second.index].stand_in;
        given_.erase(found);
    }
    const std::size_t index = forms_.size();
    const double points_per_dot = 72.0 / std::max(painted->dpi, 1);
    forms_.push_back(
        Entry{marks_.ImageOf(static_cast<std::uint32_t>(index)),
              FormPage{Spool(*painted, index), painted->width * points_per_dot, painted->height * points_per_dot}});
    given_.emplace(painted.get(), Given{painted, index});
    return forms_[index].stand_in;
}

std::string PdfForms::Spool(const PaintedPicture& painted, std::size_t index) {
    if (!failure_.empty()) return {};
    if (!folder_) {
        const QString base = work_folder_.empty() ? QDir::tempPath() : QString::fromStdString(work_folder_);
        folder_ = std::make_unique<QTemporaryDir>(QDir(base).filePath(QStringLiteral("orvane-paintings-XXXXXX")));
        if (!folder_->isValid()) {
            failure_ = "no folder for the pictures painted in " + base.toStdString() + ": " +
                       folder_->errorString().toStdString();
            folder_.reset();
            return {};
        }
    }
    QFile file(folder_->filePath(QString::number(index) + QStringLiteral(".pdf")));
    if (file.open(QIODevice::WriteOnly)) {
        // A write the disk cuts short is no error to the file: the system says why.
        const bool whole = file.write(painted.pdf) == painted.pdf.size() && file.flush();
        const std::string why = whole ? std::string() : std::strerror(errno);
        file.close();
        if (whole && file.error() == QFileDevice::NoError) return file.fileName().toStdString();
        failure_ = "a picture painted cannot be written to " + file.fileName().toStdString() + ": " +
                   (why.empty() ? file.errorString().toStdString() : why);
        return {};
    }
    failure_ = "a picture painted cannot be written to " + file.fileName().toStdString() + ": " +
               file.errorString().toStdString();
    return {};
}

const FormPage* PdfForms::FormOf(std::string_view pixels) const {
    const std::optional<std::uint32_t> index = marks_.IndexOf(pixels);
    return index && *index < forms_.size() ? &forms_[*index].form : nullptr;
}

void PdfForms::Release() {
    given_.clear();
    forms_.clear();
    folder_.reset();
}

}  // namespace platform::gdi
