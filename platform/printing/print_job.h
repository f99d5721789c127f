#pragma once
// A print job: its pages are drawn on a printing device context over PDF
// pages, each page with the paper size and orientation that the device
// mode gave it when the page started (ResetDC between pages), and the whole
// PDF goes to CUPS as one job when it ends. CUPS hands out the job's id when
// the job starts, so a job that is aborted (or dropped unfinished) is
// cancelled on the server and nothing is left queued.
//
// The PDF is submitted as ready for the printer, so that the server prints
// each page on the paper it was drawn for instead of fitting every page to
// the queue's default paper.
//
// The PDF and the pictures it places are written into a folder of the
// job's own (gdi::PdfSurface's work document) and sent from there a block
// at a time, so a job takes the memory of its largest page, not of all its
// pages. The folder is made in the work folder given, or in the system's
// temporary folder where that takes none or its disk fills up
// (gdi::PdfWorkFiles); it goes when the job ends, is aborted or is dropped,
// and a killed job's goes at the next job's start. A job whose PDF cannot
// be written whole (the disk full there too) is cancelled and ends as
// failed, and FullDisk says where.

#include <QBuffer>
#include <QByteArray>
#include <memory>
#include <optional>
#include <string>

#include "platform/gdi/device_context.h"
#include "platform/gdi/pdf_surface.h"
#include "platform/printing/dev_mode.h"
#include "platform/printing/printers.h"

namespace platform::printing {

// The page a device mode asks for on a printer: its paper (a user size, a
// paper of the printer, a paper of the table), turned for landscape, with
// the paper's unprintable margins. Nullopt when the paper has no size.
std::optional<gdi::PageLayout> LayoutFor(const PrinterInfo& printer, const DevMode& dev_mode);

// A printer's information context: a device context that measures the
// printer's page (resolution, paper, printable area) for its current
// settings and prints nothing.
class InfoContext {
public:
    // False when the printer is unknown or the paper has no size.
    bool Open(const std::string& printer, const DevMode& dev_mode);
    // The same for a printer already read (no question to the server).
    bool Open(const PrinterInfo& printer, const DevMode& dev_mode);
    bool IsOpen() const { return dc_ != nullptr; }
    gdi::DeviceContext& DC() { return *dc_; }

private:
    QByteArray sink_;
    std::unique_ptr<QBuffer> buffer_;
    std::unique_ptr<gdi::PdfSurface> surface_;
    std::unique_ptr<gdi::DeviceContext> dc_;
};

class PrintJob {
public:
    // The resolution of the printer's device context.
    static constexpr int kDpi = 600;

    // The job's folder is made in `work_folder`, the system's temporary
    // folder when that is empty, no folder, or takes no folder.
    explicit PrintJob(std::string work_folder = {});
    // Cancels the job when it neither ended nor was aborted.
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // Removes the folders of jobs whose programs have ended from the work
    // folder, makes the device context for the first page's settings and
    // creates the job on the server: the job's id, or 0 when the printer is
    // unknown, the paper has no size, the job's folder cannot be made, or
    // the server refuses the job.
    int Start(const std::string& printer, const std::string& document_name, const DevMode& dev_mode);
    // The same on a queue whose settings the caller already read: the job
    // goes to the server those settings came from without asking again.
    int Start(const PrinterInfo& printer, const std::string& document_name, const DevMode& dev_mode);
    // The settings of the pages that start from now on; false when the
    // paper has no size (the pages keep the earlier settings).
    bool ResetDC(const DevMode& dev_mode);
    // Only between Start and End.
    gdi::DeviceContext& DC() { return *dc_; }
    const DevMode& CurrentDevMode() const { return dev_mode_; }
    int JobId() const { return job_id_; }

    // Finishes the PDF and hands it to the server; false (and the job
    // cancelled) when that fails.
    bool End();
    // Cancels the job and drops its pages.
    void Abort();
    // The folder whose disk was full when the job's PDF could not be
    // written (a page that could not start or end, an End that failed), ""
    // when no disk was; kept after the job until the next starts.
    const std::string& FullDisk() const;

    // Cancels a job of any printer by its id; false when the server refuses.
    static bool Cancel(const std::string& printer, int job_id);

private:
    // The finished PDF handed to the server: false when it was not.
    bool Send(const QString& pdf);
    void Drop();

    std::string work_folder_;
    std::optional<PrinterInfo> printer_;
    DevMode dev_mode_;
    std::unique_ptr<gdi::PdfSurface> surface_;
    std::unique_ptr<gdi::DeviceContext> dc_;
    int job_id_ = 0;
    std::string full_disk_;
};

}  // namespace platform::printing
