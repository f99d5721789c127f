#pragma once
// One print request's view of the CUPS server. While a PrintRequest lives,
// the server's answers about its queues (the default queue, the list of
// queues, each queue's destination with its capabilities) are asked once and
// kept: the steps of one print (binding each control's printer collection,
// loading the printer's settings, writing the document, the preview, the
// job) then cost one question of each kind instead of one per step. Outside
// a request every question goes to the server when asked, so a queue added
// or removed while the program runs is seen at the next request.
//
// Requests nest; the answers go with the outermost. They are kept for the
// whole process, whichever module asks (the engine libraries ask through
// this layer of the program that loaded them).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/printing/printers.h"

namespace platform::printing {

class PrintRequest {
public:
    PrintRequest();
    ~PrintRequest();
    PrintRequest(const PrintRequest&) = delete;
    PrintRequest& operator=(const PrintRequest&) = delete;
};

// The layer's questions, each answered by `ask` (the server) the first time
// in a request and every time outside one.
std::string KeptDefaultPrinterName(const std::function<std::string()>& ask);
std::optional<std::vector<PrinterEntry>> KeptPrinters(
    const std::function<std::optional<std::vector<PrinterEntry>>()>& ask);
std::shared_ptr<const Destination> KeptDestination(const std::string& name,
                                                   const std::function<std::shared_ptr<const Destination>()>& ask);

}  // namespace platform::printing
