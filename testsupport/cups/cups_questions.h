#pragma once
// Counts the questions a program asks the CUPS server about its printers,
// on their way to the real libcups: the calls of the destinations API that
// go to the server, and the IPP requests that ask about printers (those
// libcups makes inside these calls included). Printing itself (jobs,
// documents) is not counted.
//
// The counting functions take the place of libcups's for the whole
// process: the calls of a library loaded later reach them too when the
// program exports its symbols (CMake's ENABLE_EXPORTS, as the program
// `Orvane` does).

namespace testsupport {

struct CupsQuestions {
    int named_dest = 0;    // cupsGetNamedDest: one queue, or the default one
    int dest_list = 0;     // cupsGetDests, cupsGetDests2: every queue
    int dest_info = 0;     // cupsCopyDestInfo: a queue's capabilities
    int default_name = 0;  // cupsGetDefault, cupsGetDefault2
    // IPP requests asking about printers: Get-Printer-Attributes,
    // CUPS-Get-Default, CUPS-Get-Printers, CUPS-Get-Classes.
    int ipp_requests = 0;

    int calls() const { return named_dest + dest_list + dest_info + default_name; }
};

// The questions asked since the last reset (or the start).
CupsQuestions cups_questions();
void reset_cups_questions();

}  // namespace testsupport
