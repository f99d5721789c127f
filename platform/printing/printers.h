#pragma once
// The printers of the local CUPS server as the engine asks about them: the
// list of queues, the default queue, and one queue's settings and
// capabilities (driver, port, comment, location, device-mode record, paper
// list, user-size bounds, bins, resolutions, printable-area offsets).
//
// Every question goes to the server when asked, or once in a print request
// (print_request.h): a queue removed while the program runs is simply not
// found by the next request, and a server that is not running gives no
// printers and no default (the callers then use their placeholder printer).
// Nothing here raises.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/printing/dev_mode.h"

namespace platform::printing {

class Destination;

struct PrinterEntry {
    std::string name;
    // CUPS has no hidden queues; an extra instance of a queue (a saved set
    // of options, "queue/instance") counts as hidden so that each queue is
    // listed once.
    bool hidden = false;
};

struct Paper {
    int code = 0;       // paper code (paper_table.h), a form code, or a driver paper's own code
    std::string name;   // as lists show it
    int width = 0;      // 0.1 mm
    int length = 0;     // 0.1 mm
    std::string media;  // the CUPS media name a job asks for
    // The unprintable margins of the paper, 0.1 mm.
    int margin_left = 0, margin_top = 0, margin_right = 0, margin_bottom = 0;
};

struct Bin {
    int number = 0;
    std::string name;
};

// Bounds of a user size in 0.1 mm; -1 where the printer sets none.
struct SizeBounds {
    int min_width = -1, min_length = -1, max_width = -1, max_length = -1;
};

struct PrinterInfo {
    std::string name;     // the queue's name
    std::string driver;   // make and model
    std::string port;     // the device URI
    std::string comment;  // description
    std::string location;
    std::string config_name;  // the backend that drives the device (URI scheme)
    DevMode dev_mode;         // the queue's defaults
    std::vector<Paper> papers;
    std::vector<Bin> bins;
    bool user_sizes = false;  // custom sizes accepted (within `bounds`)
    SizeBounds bounds;
    std::vector<int> resolutions;  // vertical dots per inch offered
    // The server's answer these settings were read from; a job started with
    // them reuses it instead of asking again.
    std::shared_ptr<const Destination> destination;
};

// Every queue in the server's order; nullopt when the server cannot be
// reached.
std::optional<std::vector<PrinterEntry>> EnumeratePrinters();
// The default queue ($LPDEST / $PRINTER, the user's and the server's
// default); empty when there is none or no server.
std::string DefaultPrinterName();
// Whether the server knows the queue (case-insensitive, as printer names
// compare); the queue's own spelling.
std::optional<std::string> FindPrinter(const std::string& name);
// The queue's settings; nullopt when it does not exist (any more) or the
// server cannot be reached.
std::optional<PrinterInfo> GetPrinterInfo(const std::string& name);

// The paper of `code` among `info`'s papers; nullptr when it has none.
const Paper* FindPaperByCode(const PrinterInfo& info, int code);
// Whether a user size of width × length (0.1 mm) lies within the bounds.
bool AcceptsUserSize(const PrinterInfo& info, int width, int length);

}  // namespace platform::printing
