#include "platform/printing/print_request.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

namespace platform::printing {

namespace {

using DestinationRef = std::shared_ptr<const Destination>;

// What the open request has asked so far (nullopt: not asked yet).
struct Answers {
    std::optional<std::string> default_name;
    std::optional<std::optional<std::vector<PrinterEntry>>> printers;
    // By name in lower case, as CUPS compares queue names; nullptr: no such queue.
    std::map<std::string, std::optional<DestinationRef>> destinations;
};

std::mutex mutex;
int open_requests = 0;
int request_number = 0;            // of the outermost request, so that no answer lands in a later one
std::unique_ptr<Answers> answers;  // while a request is open

// The answer kept in `slot` of the open request, else the one `ask` gets
// now (kept when a request is open). The server is asked without the lock.
template <typename T, typename Slot>
T Kept(Slot slot, const std::function<T()>& ask) {
    std::unique_lock lock(mutex);
    if (answers && slot(*answers)) return *slot(*answers);
    const int asked_in = answers ? request_number : 0;
    lock.unlock();
    T answer = ask();
    lock.lock();
    if (answers && asked_in == request_number) slot(*answers) = answer;
    return answer;
}

}  // namespace

PrintRequest::PrintRequest() {
    const std::lock_guard lock(mutex);
    if (open_requests++ == 0) {
        answers = std::make_unique<Answers>();
        ++request_number;
    }
}

PrintRequest::~PrintRequest() {
    const std::lock_guard lock(mutex);
    if (--open_requests == 0) answers.reset();
}

std::string KeptDefaultPrinterName(const std::function<std::string()>& ask) {
    return Kept([](Answers& a) -> std::optional<std::string>& { return a.default_name; }, ask);
}

std::optional<std::vector<PrinterEntry>> KeptPrinters(
    const std::function<std::optional<std::vector<PrinterEntry>>()>& ask) {
    return Kept([](Answers& a) -> std::optional<std::optional<std::vector<PrinterEntry>>>& { return a.printers; }, ask);
}

DestinationRef KeptDestination(const std::string& name, const std::function<DestinationRef()>& ask) {
    std::string key = name;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    return Kept([&](Answers& a) -> std::optional<DestinationRef>& { return a.destinations[key]; }, ask);
}

}  // namespace platform::printing
