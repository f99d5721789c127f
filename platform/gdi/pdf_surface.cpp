#include "platform/gdi/pdf_surface.h"

#include <QBuffer>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QSaveFile>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <exception>
#include <stdexcept>

#include "platform/log/log.h"

namespace platform::gdi {
namespace {

int Dots(double mm, int dpi) { return static_cast<int>(std::lround(std::max(mm, 0.0) / 25.4 * dpi)); }

}  // namespace

// The file the writer writes, which remembers any write that failed: the
// writer does not look, and a file forgets a failure at its next write.
class PdfSurface::WrittenFile final : public QFile {
public:
    using QFile::QFile;
    bool Failed() const { return failed_; }

protected:
    qint64 writeData(const char* data, qint64 size) override {
        const qint64 written = QFile::writeData(data, size);
        failed_ = failed_ || written != size;
        return written;
    }

private:
    bool failed_ = false;
};

PdfSurface::PdfSurface(const std::string& path, int dpi, bool printing, const std::string& work_folder)
    : path_(path),
      file_(std::make_unique<WrittenFile>(QString::fromStdString(path))),
      work_files_(work_folder),
      writer_(std::make_unique<QPdfWriter>(file_.get())),
      dpi_(std::max(dpi, 1)),
      printing_(printing) {
    Init();
}

PdfSurface::PdfSurface(QIODevice* device, int dpi, bool printing, const std::string& work_folder)
    : buffer_(qobject_cast<QBuffer*>(device)),
      work_files_(work_folder),
      writer_(std::make_unique<QPdfWriter>(device)),
      dpi_(std::max(dpi, 1)),
      printing_(printing) {
    Init();
}

PdfSurface::~PdfSurface() = default;

void PdfSurface::Init() {
    writer_->setResolution(dpi_);
    writer_->setCreator(QStringLiteral("Orvane"));
    ApplyLayout();
}

void PdfSurface::SetTitle(const std::string& title) { writer_->setTitle(QString::fromStdString(title)); }

void PdfSurface::SetPageLayout(const PageLayout& layout) { layout_ = layout; }

void PdfSurface::ApplyLayout() {
    const QSizeF size(std::max(layout_.paper_width_mm, 1.0), std::max(layout_.paper_height_mm, 1.0));
    writer_->setPageLayout(QPageLayout(QPageSize(size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                                       QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

bool PdfSurface::PreparePage(bool first) {
    ApplyLayout();
    if (!first) return writer_->newPage();
    // Opened here, the file stays open when the writer ends, so that what
    // it could not write is still known then.
    if (file_ && !file_->isOpen() && !file_->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        platform::log::write("pdf",
                             "the document cannot be made: " + path_ + ": " + file_->errorString().toStdString());
        return false;
    }
    return true;
}

const QImage* PdfSurface::ImageOfJpeg(const std::shared_ptr<const picture::JpegOriginal>& jpeg) {
    return HoldsJpegs() && jpeg != nullptr ? &jpegs_.StandIn(jpeg) : nullptr;
}

const QImage* PdfSurface::ImageOfPainted(const std::shared_ptr<const PaintedPicture>& painted) {
    // One placed before is placed again however full the document is.
    return HoldsJpegs() && painted != nullptr && !painted->IsRaster() ? &forms_.StandIn(painted) : nullptr;
}

// The writer has ended the document: its stand-ins become their JPEGs and
// painted pictures.
bool PdfSurface::Finish() {
    if (file_ && !FileWhole()) return Discard("the document could not be written whole");
    if (!work_files_.Failure().empty()) return Discard(work_files_.Failure());
    if (jpegs_.Empty() && forms_.Empty()) return true;
    const StandIns stand_ins{PdfJpegs::kStandInWidth, [this](std::string_view pixels) { return jpegs_.DctOf(pixels); },
                             PdfForms::kStandInWidth,
                             [this](std::string_view pixels) { return forms_.FormOf(pixels); }};
    try {
        if (file_) {
            RewriteFile(stand_ins);
        } else {
            RewriteBuffer(stand_ins);
        }
    } catch (const std::exception& e) {
        return Discard(std::string("the document's photographs and pictures could not be written: ") + e.what());
    }
    Release();
    return true;
}

void PdfSurface::Release() {
    jpegs_.Release();
    forms_.Release();
    work_files_.Release();
}

bool PdfSurface::FileWhole() {
    const bool flushed = file_->flush();
    file_->close();
    return flushed && !file_->Failed() && file_->error() == QFileDevice::NoError;
}

bool PdfSurface::Discard(const std::string& why) {
    platform::log::write("pdf", why + (path_.empty() ? std::string() : ": " + path_));
    Release();
    if (file_) QFile::remove(file_->fileName());
    return false;
}

// Written beside the file and put in its place once whole: the file as the
// writer left it is read until then.
void PdfSurface::RewriteFile(const StandIns& stand_ins) {
    QSaveFile out(file_->fileName());
    if (!out.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write beside it: " + out.errorString().toStdString());
    WritePdfWithStandIns(PdfSource{path_, {}}, stand_ins, [&out](const char* data, std::size_t size) {
        // A write the disk cuts short is no error to the file: the system says why.
        if (out.write(data, static_cast<qint64>(size)) != static_cast<qint64>(size))
            throw std::runtime_error(std::strerror(errno));
    });
    if (!out.commit()) throw std::runtime_error(out.errorString().toStdString());
}

void PdfSurface::RewriteBuffer(const StandIns& stand_ins) {
    QByteArray document;
    const QByteArray& written = buffer_->data();
    WritePdfWithStandIns(
        PdfSource{{}, {written.constData(), static_cast<std::size_t>(written.size())}}, stand_ins,
        [&document](const char* data, std::size_t size) { document.append(data, static_cast<qsizetype>(size)); });
    buffer_->buffer() = document;
    if (buffer_->isOpen()) buffer_->seek(document.size());
}

DeviceMetrics PdfSurface::Metrics() const {
    DeviceMetrics m;
    m.logpixels_x = m.logpixels_y = dpi_;
    m.physical_width = Dots(layout_.paper_width_mm, dpi_);
    m.physical_height = Dots(layout_.paper_height_mm, dpi_);
    if (printing_) {
        m.physical_offset_x = Dots(layout_.margin_left_mm, dpi_);
        m.physical_offset_y = Dots(layout_.margin_top_mm, dpi_);
    }
    const int right = printing_ ? Dots(layout_.margin_right_mm, dpi_) : 0;
    const int bottom = printing_ ? Dots(layout_.margin_bottom_mm, dpi_) : 0;
    m.horz_res = std::max(m.physical_width - m.physical_offset_x - right, 0);
    m.vert_res = std::max(m.physical_height - m.physical_offset_y - bottom, 0);
    m.technology = printing_ ? DT_RASPRINTER : DT_RASDISPLAY;
    return m;
}

}  // namespace platform::gdi
