#pragma once
// Hands a finished print-out (a PDF file) to the system's spooler (CUPS).
// The grid renders its pages into a file first, so a print that is stopped
// half-way never reaches the printer.

#include <string>

namespace platform::forms {

// The spooler's default printer; "" when there is none.
std::string default_printer_name();

struct PrintJob {
    int id = 0;         // the spooler's job id; 0 when the job was refused
    std::string error;  // the spooler's reason when refused
};

// Submits the PDF file as one job named `title` on `printer`, with the
// printer's default options. The file may be removed once this returns.
PrintJob submit_pdf(const std::string& file, const std::string& printer, const std::string& title);

}  // namespace platform::forms
