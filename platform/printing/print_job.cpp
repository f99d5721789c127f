/*
 * Turns a printer's settings record into a page layout and runs a print job through CUPS. Start
 * creates the CUPS job with copies, sides and colour options and opens a PDF work document with a
 * drawing context on it. ResetDC changes the layout between pages, and End finishes the PDF and
 * streams it into the job, cancelling the job if that fails. Abort and the destructor cancel a job
 * still open, and Drop releases the surface while keeping its full-disk message. InfoContext opens
 * the same layout on a PDF surface writing to a memory buffer, with no job at all.
 */
#include "platform/printing/print_job.h"

#include <cups/cups.h>

#include <QFile>
#include <utility>
#include <vector>

#include "platform/log/log.h"
#include "platform/printing/destination.h"
#include "platform/printing/forms.h"
#include "platform/printing/paper_table.h"

namespace platform::printing {
namespace {

// A ready PDF: CUPS passes it to the device as it is.
constexpr const char* kReadyPdf = "application/vnd.cups-pdf";
// The bytes of the job's PDF sent at a time.
constexpr qint64 kSendBlock = qint64{1} << 20;

// Frees the option array cupsAddOption built, using the count it had once every option was added.
struct OptionsDeleter {
    int count;
    void operator()(cups_option_t* options) const { cupsFreeOptions(count, options); }
};

// A paper code of kPaperUser, or a record whose mask lacks DM_PAPERSIZE, means the record's own
// paper_width and paper_length apply.
bool IsUserSize(const DevMode& dm) { return dm.paper_size == kPaperUser || !(dm.fields & DM_PAPERSIZE); }

}  // namespace

// The size is sought in order: the record's user size, the printer's own paper of that code (the
// only source of margins), the fixed paper table, then the current forms. The result is nullopt
// when none gives a positive width and length.
std::optional<gdi::PageLayout> LayoutFor(const PrinterInfo& printer, const DevMode& dm) {
    int width = 0, length = 0;
    const Paper* paper = nullptr;
    if (IsUserSize(dm)) {
        width = dm.paper_width;
        length = dm.paper_length;
    } else if ((paper = FindPaperByCode(printer, dm.paper_size))) {
        width = paper->width;
        length = paper->length;
    } else if (const PaperType* type = PaperByCode(dm.paper_size)) {
        width = type->width;
        length = type->length;
    } else {
        // A form added after the job read the printer's papers.
        for (const Form& form : Forms())
            if (form.code == dm.paper_size) {
                width = form.width;
                length = form.length;
            }
    }
    if (width <= 0 || length <= 0) return std::nullopt;
    gdi::PageLayout layout;
    // Tenths of a millimetre become millimetres, so A4's 2100 × 2970 becomes 210 × 297 mm.
    layout.paper_width_mm = width / 10.0;
    layout.paper_height_mm = length / 10.0;
    if (paper) {
        layout.margin_left_mm = paper->margin_left / 10.0;
        layout.margin_top_mm = paper->margin_top / 10.0;
        layout.margin_right_mm = paper->margin_right / 10.0;
        layout.margin_bottom_mm = paper->margin_bottom / 10.0;
    }
    if (dm.orientation == kOrientLandscape) {
        // The sheet turned a quarter to the left: its top margin is now on
        // the left side of the page.
        std::swap(layout.paper_width_mm, layout.paper_height_mm);
        // Aggregate initialisation follows PageLayout's field order, so this list must stay in the
        // same order as the fields it fills.
        layout = {layout.paper_width_mm,  layout.paper_height_mm,  layout.margin_top_mm,
                  layout.margin_right_mm, layout.margin_bottom_mm, layout.margin_left_mm};
    }
    return layout;
}

bool InfoContext::Open(const std::string& printer, const DevMode& dev_mode) {
    const auto info = GetPrinterInfo(printer);
    // A printer that cannot be found leaves the context closed, with no earlier surface kept.
    if (!info) {
        dc_.reset();
        surface_.reset();
        return false;
    }
    return Open(*info, dev_mode);
}

bool InfoContext::Open(const PrinterInfo& printer, const DevMode& dev_mode) {
    // The context goes before the surface it was made on, and a failed layout leaves both empty.
    dc_.reset();
    surface_.reset();
    const auto layout = LayoutFor(printer, dev_mode);
    if (!layout) return false;
    buffer_ = std::make_unique<QBuffer>(&sink_);
    surface_ = std::make_unique<gdi::PdfSurface>(buffer_.get(), PrintJob::kDpi, true);
    surface_->SetPageLayout(*layout);
    dc_ = std::make_unique<gdi::DeviceContext>(*surface_);
    return true;
}

PrintJob::PrintJob(std::string work_folder) : work_folder_(std::move(work_folder)) {}

// A job still open when the object is destroyed is cancelled on the server instead of being left
// without its document.
PrintJob::~PrintJob() {
    if (job_id_ > 0) Abort();
}

int PrintJob::Start(const std::string& printer, const std::string& document_name, const DevMode& dev_mode) {
    // Each object runs one job at a time: while a job is open, a second Start returns 0 and leaves
    // that job alone.
    if (job_id_ > 0) return 0;
    const auto info = GetPrinterInfo(printer);
    return info ? Start(*info, document_name, dev_mode) : 0;
}

int PrintJob::Start(const PrinterInfo& printer, const std::string& document_name, const DevMode& dev_mode) {
    if (job_id_ > 0) return 0;
    printer_ = printer;
    // A printer record without a destination asks the server once here, and the answer is kept in
    // printer_ for Send to use again.
    if (!printer_->destination) printer_->destination = Destination::Query(printer_->name);
    if (!printer_->destination) return 0;
    const auto layout = LayoutFor(*printer_, dev_mode);
    if (!layout) return 0;
    const Destination& destination = *printer_->destination;
    // What jobs of programs that have ended left goes before this one
    // takes room.
    gdi::RemoveEndedWorkFolders(work_folder_);
    // The work document is made before the CUPS job, so a missing folder refuses the print without
    // creating a job on the server. The full-disk message is kept even in that case.
    std::unique_ptr<gdi::PdfSurface> surface = gdi::PdfSurface::WorkDocument(kDpi, true, work_folder_);
    full_disk_ = surface->FullDisk();
    if (surface->Path().empty()) {
        platform::log::write("printing", "no work folder for a job of " + printer_->name);
        return 0;
    }

    cups_option_t* raw = nullptr;
    int count = 0;
    // Copies are set only above one, and sides only for duplex 2 or 3 (2 as two-sided portrait, 3
    // as landscape). Colour is set whenever the mask has it; anything the mask lacks is not sent.
    if ((dev_mode.fields & DM_COPIES) && dev_mode.copies > 1)
        count = cupsAddOption(CUPS_COPIES, std::to_string(dev_mode.copies).c_str(), count, &raw);
    if ((dev_mode.fields & DM_DUPLEX) && dev_mode.duplex >= 2)
        count = cupsAddOption(CUPS_SIDES,
                              dev_mode.duplex == 2 ? CUPS_SIDES_TWO_SIDED_PORTRAIT : CUPS_SIDES_TWO_SIDED_LANDSCAPE,
                              count, &raw);
    if (dev_mode.fields & DM_COLOR)
        count = cupsAddOption(CUPS_PRINT_COLOR_MODE,
                              dev_mode.color == 2 ? CUPS_PRINT_COLOR_MODE_COLOR : CUPS_PRINT_COLOR_MODE_MONOCHROME,
                              count, &raw);
    std::unique_ptr<cups_option_t, OptionsDeleter> options(raw, OptionsDeleter{count});
    int id = 0;
    const ipp_status_t status = cupsCreateDestJob(CUPS_HTTP_DEFAULT, destination.dest(), destination.info(), &id,
                                                  document_name.c_str(), count, raw);
    // IPP statuses up to IPP_STATUS_OK_EVENTS_COMPLETE are successes; anything above, or no job
    // id, is a refusal, and the local surface is destroyed on return.
    if (status > IPP_STATUS_OK_EVENTS_COMPLETE || id <= 0) {
        platform::log::write("printing", "job for " + printer_->name + " refused: " + cupsLastErrorString());
        return 0;
    }

    // Only here does the object take the job; every earlier return leaves job_id_ at 0 and nothing
    // open.
    job_id_ = id;
    dev_mode_ = dev_mode;
    surface_ = std::move(surface);
    surface_->SetTitle(document_name);
    surface_->SetPageLayout(*layout);
    dc_ = std::make_unique<gdi::DeviceContext>(*surface_);
    return job_id_;
}

bool PrintJob::ResetDC(const DevMode& dev_mode) {
    if (!surface_) return false;
    // A record whose paper cannot be found leaves both the layout and dev_mode_ as they were.
    const auto layout = LayoutFor(*printer_, dev_mode);
    if (!layout) return false;
    surface_->SetPageLayout(*layout);
    dev_mode_ = dev_mode;
    return true;
}

bool PrintJob::End() {
    if (job_id_ <= 0) return false;
    // The drawing context ends the PDF and is released before the file is read and sent; on any
    // failure the job is cancelled on the server.
    const bool written = dc_->EndDoc();
    dc_.reset();
    const bool sent = written && Send(QString::fromStdString(surface_->Path()));
    if (!sent) {
        platform::log::write("printing", "job " + std::to_string(job_id_) + " not delivered: " +
                                             (written ? cupsLastErrorString() : "its PDF could not be written"));
        Cancel(printer_->name, job_id_);
    }
    // job_id_ is cleared before Drop, so the destructor will not cancel a job that has already
    // been sent or cancelled.
    job_id_ = 0;
    Drop();
    return sent;
}

// The destination the job was created on: asking the server again here
// would be a second question for the same answer.
bool PrintJob::Send(const QString& pdf) {
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly)) return false;
    cups_dest_t* dest = printer_->destination->dest();
    cups_dinfo_t* info = printer_->destination->info();
    // The PDF goes as one document marked last (the final 1), so the job is complete once it is
    // finished. Any reply other than HTTP continue means the server would not take the data.
    if (cupsStartDestDocument(CUPS_HTTP_DEFAULT, dest, info, job_id_, "pages", kReadyPdf, 0, nullptr, 1) !=
        HTTP_STATUS_CONTINUE)
        return false;
    std::vector<char> block(kSendBlock);
    bool sent = true;
    // Reads 1 MiB at a time until read returns 0 at end of file. A negative read or a refused
    // write stops the loop, yet the document is still finished below so the request ends.
    for (qint64 got; sent && (got = file.read(block.data(), kSendBlock)) != 0;)
        sent = got > 0 &&
               cupsWriteRequestData(CUPS_HTTP_DEFAULT, block.data(), static_cast<size_t>(got)) == HTTP_STATUS_CONTINUE;
    return cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest, info) <= IPP_STATUS_OK_EVENTS_COMPLETE && sent;
}

void PrintJob::Abort() {
    if (job_id_ > 0 && !Cancel(printer_->name, job_id_))
        platform::log::write("printing", "job " + std::to_string(job_id_) + " not cancelled: " + cupsLastErrorString());
    job_id_ = 0;
    Drop();
}

void PrintJob::Drop() {
    dc_.reset();
    // The surface's full-disk message is copied before the surface is destroyed, so FullDisk still
    // answers after the job ends.
    if (surface_) full_disk_ = surface_->FullDisk();
    surface_.reset();
}

const std::string& PrintJob::FullDisk() const { return surface_ ? surface_->FullDisk() : full_disk_; }

bool PrintJob::Cancel(const std::string& printer, int job_id) {
    // Cancels without purging the job (last argument 0) and reports true for a successful IPP
    // status.
    return cupsCancelJob2(CUPS_HTTP_DEFAULT, printer.c_str(), job_id, 0) <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

}  // namespace platform::printing
