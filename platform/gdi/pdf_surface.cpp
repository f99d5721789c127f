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
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>

#include "platform/log/log.h"

namespace platform::gdi {
namespace {

// Negative millimetres count as zero and the result is rounded: 210 mm at 300 dpi is 210 / 25.4 ×
// 300 ≈ 2480.3, so 2480 dots.
int Dots(double mm, int dpi) { return static_cast<int>(std::lround(std::max(mm, 0.0) / 25.4 * dpi)); }

}  // namespace

PdfSurface::PdfSurface(const std::string& path, int dpi, bool printing, const std::string& work_folder)
    : work_files_(work_folder),
      path_(path),
      file_(std::make_unique<PdfDocumentFile>(path)),
      writer_(std::make_unique<QPdfWriter>(file_.get())),
      dpi_(std::max(dpi, 1)),
      printing_(printing) {
    Init();
}

// buffer_ is non-null only when the device is a QBuffer. For any other device path_ and buffer_
// are both empty, so HoldsJpegs is false and pictures go in as pixels.
PdfSurface::PdfSurface(QIODevice* device, int dpi, bool printing, const std::string& work_folder)
    : work_files_(work_folder),
      buffer_(qobject_cast<QBuffer*>(device)),
      writer_(std::make_unique<QPdfWriter>(device)),
      dpi_(std::max(dpi, 1)),
      printing_(printing) {
    Init();
}

PdfSurface::PdfSurface(WorkDocumentTag, int dpi, bool printing, const std::string& work_folder)
    : work_files_(work_folder),
      file_(std::make_unique<PdfDocumentFile>(work_files_, "document.pdf")),
      work_document_(true),
      writer_(std::make_unique<QPdfWriter>(file_.get())),
      dpi_(std::max(dpi, 1)),
      printing_(printing) {
    Init();
}

std::unique_ptr<PdfSurface> PdfSurface::WorkDocument(int dpi, bool printing, const std::string& work_folder) {
    std::unique_ptr<PdfSurface> surface(new PdfSurface(WorkDocumentTag{}, dpi, printing, work_folder));
    // Opened at once rather than at the first page, so Path names the document before painting
    // starts. On failure path_ stays empty.
    if (surface->file_->open(QIODevice::WriteOnly))
        surface->path_ = surface->file_->Path();
    else
        platform::log::write("pdf", "no work document: " + surface->work_files_.Failure());
    return surface;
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
    // Sizes under 1 mm are raised to 1 mm. ExactMatch keeps the given size instead of a near
    // standard one, and the margins are zero because the page is the whole paper.
    const QSizeF size(std::max(layout_.paper_width_mm, 1.0), std::max(layout_.paper_height_mm, 1.0));
    writer_->setPageLayout(QPageLayout(QPageSize(size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                                       QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

bool PdfSurface::PreparePage(bool first) {
    // Applied before newPage, so a layout set through SetPageLayout takes effect on the page now
    // starting.
    ApplyLayout();
    if (!first) return writer_->newPage();
    // Opened here, the file stays open when the writer ends, so that what
    // it could not write is still known then.
    if (file_ && !file_->isOpen() && !file_->open(QIODevice::WriteOnly)) {
        platform::log::write("pdf",
                             "the document cannot be made: " + path_ + ": " + file_->errorString().toStdString());
        return false;
    }
    return true;
}

const QImage* PdfSurface::ImageOfJpeg(const std::shared_ptr<const picture::JpegOriginal>& jpeg) {
    // Null tells the caller to paint the pixels instead: no JPEG was given, or the document cannot
    // be rewritten.
    return HoldsJpegs() && jpeg != nullptr ? &jpegs_.StandIn(jpeg) : nullptr;
}

const QImage* PdfSurface::ImageOfPainted(const std::shared_ptr<const PaintedPicture>& painted) {
    // One placed before is placed again however full the document is.
    return HoldsJpegs() && painted != nullptr && !painted->IsRaster() ? &forms_.StandIn(painted) : nullptr;
}

// The writer has ended the document: its stand-ins become their JPEGs and
// painted pictures.
bool PdfSurface::Finish() {
    if (file_ && !FileWhole())
        return Discard(!work_files_.Failure().empty()
                           ? work_files_.Failure()
                           : std::string("the document could not be written whole: ") + std::strerror(file_->Error()));
    if (!work_files_.Failure().empty()) return Discard(work_files_.Failure());
    if (jpegs_.Empty() && forms_.Empty()) return true;
    const StandIns stand_ins{PdfJpegs::kStandInWidth, [this](std::string_view pixels) { return jpegs_.DctOf(pixels); },
                             PdfForms::kStandInWidth, [this](std::string_view pixels) { return forms_.FormOf(pixels); },
                             // A picture's work file goes once the document holds it: the
                             // disk never holds the pictures beside their copy in full.
                             [](const std::string& file) { std::remove(file.c_str()); }};
    try {
        // Tested before file_, because a work document also has file_ set but is rewritten into
        // another work file.
        if (work_document_) {
            RewriteWorkDocument(stand_ins);
        } else if (file_) {
            RewriteFile(stand_ins);
        } else {
            RewriteBuffer(stand_ins);
        }
    } catch (const std::exception& e) {
        // Any exception from a rewrite or its sink becomes a logged Discard, and Finish returns
        // false.
        return Discard(std::string("the document's photographs and pictures could not be written: ") + e.what());
    }
    Release();
    return true;
}

void PdfSurface::Release() {
    jpegs_.Release();
    forms_.Release();
    // A work document lies among the work files: they go with the surface.
    if (!work_document_) work_files_.Release();
}

bool PdfSurface::FileWhole() {
    // The error number is read only after close, which flushes the writer's last bytes. path_ then
    // takes the file's own Path.
    file_->close();
    path_ = file_->Path();
    return file_->Error() == 0;
}

bool PdfSurface::Discard(const std::string& why) {
    platform::log::write("pdf", why + (path_.empty() ? std::string() : ": " + path_));
    Release();
    if (file_) QFile::remove(QString::fromStdString(file_->Path()));
    return false;
}

// Written beside the file and put in its place once whole: the file as the
// writer left it is read until then.
void PdfSurface::RewriteFile(const StandIns& stand_ins) {
    // QSaveFile writes beside path_ and replaces it only at commit, so the writer's file stays
    // readable as the source throughout the rewrite.
    QSaveFile out(QString::fromStdString(path_));
    if (!out.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write beside it: " + out.errorString().toStdString());
    WritePdfWithStandIns(PdfSource{path_, {}}, stand_ins, [&out](const char* data, std::size_t size) {
        // A write the disk cuts short is no error to the file: the system says why.
        if (out.write(data, static_cast<qint64>(size)) != static_cast<qint64>(size))
            throw std::runtime_error(std::strerror(errno));
    });
    if (!out.commit()) throw std::runtime_error(out.errorString().toStdString());
}

// Written into a work file of its own, which moves on with the others
// where their disk fills up, and then is the document.
void PdfSurface::RewriteWorkDocument(const StandIns& stand_ins) {
    // The rewritten document goes into a work file of its own. Only after it closes without error
    // is the old document removed and path_ pointed at the new one.
    PdfDocumentFile out(work_files_, "written.pdf");
    if (!out.open(QIODevice::WriteOnly)) throw std::runtime_error(work_files_.Failure());
    WritePdfWithStandIns(PdfSource{path_, {}}, stand_ins, [&out](const char* data, std::size_t size) {
        if (out.write(data, static_cast<qint64>(size)) != static_cast<qint64>(size))
            throw std::runtime_error(std::strerror(out.Error()));
    });
    out.close();
    if (out.Error() != 0) throw std::runtime_error(std::strerror(out.Error()));
    QFile::remove(QString::fromStdString(path_));
    path_ = out.Path();
}

void PdfSurface::RewriteBuffer(const StandIns& stand_ins) {
    QByteArray document;
    // The source view points into the buffer's own bytes, so the result is built in a separate
    // array and put in place only once the rewrite has ended.
    const QByteArray& written = buffer_->data();
    WritePdfWithStandIns(
        PdfSource{{}, {written.constData(), static_cast<std::size_t>(written.size())}}, stand_ins,
        [&document](const char* data, std::size_t size) { document.append(data, static_cast<qsizetype>(size)); });
    buffer_->buffer() = document;
    // An open buffer is moved to the new end, so later writes follow the rewritten document.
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
    // A4 at 300 dpi with 5 mm side margins: 2480 − 59 − 59 = 2362 dots. The result is never below
    // zero.
    m.horz_res = std::max(m.physical_width - m.physical_offset_x - right, 0);
    m.vert_res = std::max(m.physical_height - m.physical_offset_y - bottom, 0);
    m.technology = printing_ ? DT_RASPRINTER : DT_RASDISPLAY;
    return m;
}

}  // namespace platform::gdi
