#pragma once
// PDF pages as the output surface of a device context: the form renderer's
// PDF output and the printer path (a print job renders its pages here and
// the printing layer hands the file to the spooler). Each page has its own
// paper size; device pixels are dots at the surface's resolution.
//
// JPEG pictures go into the document as their own bytes (pdf_jpegs.h),
// and pictures painted once on pages of their own are placed in their
// boxes (pdf_forms.h), when the document is a file or a QBuffer, which the
// surface rewrites once painting has ended (Finish); into any other device
// JPEGs go as pixels, and pictures are played in each box. A file is
// written again from its work files stream by stream, so what that takes
// in memory is what the largest page or picture holds, not the document;
// a document that cannot be written whole (a full disk) is not left
// behind, and Finish says so.
//
// A printing surface stands for a printer: the device's origin is the
// corner of the printable area (the paper's edge lies at minus the physical
// offsets), drawing is clipped to the printable area, and its device
// contexts answer IsPrinting. The PDF page is always the whole paper.

#include <QPdfWriter>
#include <memory>
#include <string>

#include "platform/gdi/pdf_document_file.h"
#include "platform/gdi/pdf_forms.h"
#include "platform/gdi/pdf_jpegs.h"
#include "platform/gdi/pdf_work_files.h"
#include "platform/gdi/surface.h"

class QBuffer;
class QIODevice;

namespace platform::gdi {

struct PageLayout {
    double paper_width_mm = 210;
    double paper_height_mm = 297;
    // The unprintable margins of a printer; none on a plain PDF page.
    double margin_left_mm = 0;
    double margin_top_mm = 0;
    double margin_right_mm = 0;
    double margin_bottom_mm = 0;
    bool operator==(const PageLayout&) const = default;
};

class PdfSurface final : public Surface {
public:
    // Into a file (created when painting starts) or into an open device.
    // The work files of the JPEGs and the pictures painted once that the
    // document places go into a folder of their own made in `work_folder`
    // (the system's temporary folder when empty), removed once the
    // document is written.
    PdfSurface(const std::string& path, int dpi, bool printing = false, const std::string& work_folder = {});
    PdfSurface(QIODevice* device, int dpi, bool printing = false, const std::string& work_folder = {});
    ~PdfSurface() override;
    // A document kept among its own work files, made at once (a print
    // job's PDF), which moves on with them where their disk fills up
    // (pdf_work_files.h). Path tells where the document is once written
    // (it goes with the surface); it is "" when no folder can take the
    // files (the log says why, FullDisk names a full disk), and then the
    // surface takes no page.
    static std::unique_ptr<PdfSurface> WorkDocument(int dpi, bool printing, const std::string& work_folder);

    // The file the document is written into: where a work document is.
    const std::string& Path() const { return path_; }
    // The folder whose disk was full when the work files could not be
    // written, "" when no disk was.
    const std::string& FullDisk() const { return work_files_.FullDisk(); }

    // The document's title and creator in the PDF's information.
    void SetTitle(const std::string& title);
    // The layout of the next page: set before StartPage of that page.
    void SetPageLayout(const PageLayout& layout);
    const PageLayout& GetPageLayout() const { return layout_; }
    int Dpi() const { return dpi_; }

    QPaintDevice* PaintDevice() override { return writer_.get(); }
    DeviceMetrics Metrics() const override;
    bool IsPrinting() const override { return printing_; }
    bool IsRaster() const override { return false; }
    bool IsPaged() const override { return true; }
    bool PreparePage(bool first) override;
    bool HoldsJpegs() const override { return !path_.empty() || buffer_ != nullptr; }
    const QImage* ImageOfJpeg(const std::shared_ptr<const picture::JpegOriginal>& jpeg) override;
    bool HoldsPaintedPages() const override { return HoldsJpegs(); }
    const QImage* ImageOfPainted(const std::shared_ptr<const PaintedPicture>& painted) override;
    bool Finish() override;

private:
    struct WorkDocumentTag {};
    PdfSurface(WorkDocumentTag, int dpi, bool printing, const std::string& work_folder);
    void Init();
    void ApplyLayout();
    // The stand-ins of the document made what they stand for: the file
    // written again in its place, or the buffer's bytes. Throws
    // std::exception when that fails.
    void RewriteFile(const StandIns& stand_ins);
    void RewriteWorkDocument(const StandIns& stand_ins);
    void RewriteBuffer(const StandIns& stand_ins);
    // Whether the writer's bytes all reached the file.
    bool FileWhole();
    // A file that cannot be completed is not left behind.
    bool Discard(const std::string& why);
    // The pictures placed let go, and their work files removed (a work
    // document's when the surface goes).
    void Release();

    PdfWorkFiles work_files_;                // before what writes into them
    std::string path_;                       // the file written, or ""
    std::unique_ptr<PdfDocumentFile> file_;  // the file the writer writes, or null
    bool work_document_ = false;             // the file is among the work files
    QBuffer* buffer_ = nullptr;              // the buffer written, or null
    PdfJpegs jpegs_{work_files_};
    PdfForms forms_{work_files_};
    std::unique_ptr<QPdfWriter> writer_;
    int dpi_;
    bool printing_;
    PageLayout layout_;
};

}  // namespace platform::gdi
