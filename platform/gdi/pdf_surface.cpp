#include "platform/gdi/pdf_surface.h"

#include <QBuffer>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QSaveFile>
#include <QString>
#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/log/log.h"

namespace platform::gdi {
namespace {

int Dots(double mm, int dpi) { return static_cast<int>(std::lround(std::max(mm, 0.0) / 25.4 * dpi)); }

}  // namespace

PdfSurface::PdfSurface(const std::string& path, int dpi, bool printing)
    : path_(path),
      writer_(std::make_unique<QPdfWriter>(QString::fromStdString(path))),
      dpi_(std::max(dpi, 1)),
      printing_(printing) {
    Init();
}

PdfSurface::PdfSurface(QIODevice* device, int dpi, bool printing)
    : buffer_(qobject_cast<QBuffer*>(device)),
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
    return first || writer_->newPage();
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
    if (jpegs_.Empty() && forms_.Empty()) return true;
    QByteArray document;
    try {
        const QByteArray written = Written();
        const std::string replaced = PdfWithStandIns(
            {written.constData(), static_cast<std::size_t>(written.size())},
            StandIns{PdfJpegs::kStandInWidth, [this](std::string_view pixels) { return jpegs_.DctOf(pixels); },
                     PdfForms::kStandInWidth, [this](std::string_view pixels) { return forms_.FormOf(pixels); }});
        document = QByteArray(replaced.data(), static_cast<qsizetype>(replaced.size()));
    } catch (const std::exception& e) {
        platform::log::write("pdf",
                             std::string("the document's photographs and pictures could not be written: ") + e.what());
        return false;
    }
    if (WriteBack(document)) return true;
    platform::log::write("pdf", "the document could not be written again: " + path_);
    return false;
}

QByteArray PdfSurface::Written() const {
    if (buffer_ != nullptr) return buffer_->data();
    QFile file(QString::fromStdString(path_));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool PdfSurface::WriteBack(const QByteArray& document) {
    if (buffer_ != nullptr) {
        buffer_->buffer() = document;
        if (buffer_->isOpen()) buffer_->seek(document.size());
        return true;
    }
    QSaveFile file(QString::fromStdString(path_));
    return file.open(QIODevice::WriteOnly) && file.write(document) == document.size() && file.commit();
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
