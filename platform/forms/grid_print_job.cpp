#include "platform/forms/grid_print_job.h"

#include <cups/cups.h>

namespace platform::forms {

std::string default_printer_name() {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!dest) return {};
    std::string name = dest->name ? dest->name : "";
    cupsFreeDests(1, dest);
    return name;
}

PrintJob submit_pdf(const std::string& file, const std::string& printer, const std::string& title) {
    PrintJob job;
    // The destination's own defaults (and the user's lpoptions) apply, as
    // for a job printed with lp.
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.c_str(), nullptr);
    if (!dest) {
        job.error = "no printer " + printer;
        return job;
    }
    job.id = cupsPrintFile(dest->name, file.c_str(), title.c_str(), dest->num_options, dest->options);
    if (job.id == 0) job.error = cupsLastErrorString();
    cupsFreeDests(1, dest);
    return job;
}

}  // namespace platform::forms
