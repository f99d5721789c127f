#include "testsupport/cups/own_print_jobs.h"

#include <cups/cups.h>
#include <dlfcn.h>

#include <algorithm>
#include <mutex>

namespace {

std::mutex guard;
std::vector<int> made;  // every job of the process, in order

// libcups's own function of that name, the next in the search order.
template <typename F>
F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// libcups may make a file's job through its own cupsCreateDestJob: each
// job is noted once.
void note(int id) {
    if (id <= 0) return;
    const std::lock_guard lock(guard);
    if (std::find(made.begin(), made.end(), id) == made.end()) made.push_back(id);
}

}  // namespace

extern "C" {

ipp_status_t cupsCreateDestJob(http_t* http, cups_dest_t* dest, cups_dinfo_t* info, int* job_id, const char* title,
                               int num_options, cups_option_t* options) {
    static const auto next =
        real<ipp_status_t (*)(http_t*, cups_dest_t*, cups_dinfo_t*, int*, const char*, int, cups_option_t*)>(
            "cupsCreateDestJob");
    const ipp_status_t status = next(http, dest, info, job_id, title, num_options, options);
    if (job_id != nullptr) note(*job_id);
    return status;
}

int cupsPrintFile(const char* name, const char* filename, const char* title, int num_options, cups_option_t* options) {
    static const auto next = real<int (*)(const char*, const char*, const char*, int, cups_option_t*)>("cupsPrintFile");
    const int id = next(name, filename, title, num_options, options);
    note(id);
    return id;
}

}  // extern "C"

namespace testsupport {

OwnPrintJobs::OwnPrintJobs() {
    const std::lock_guard lock(guard);
    first_ = made.size();
}

std::vector<int> OwnPrintJobs::ids() const {
    const std::lock_guard lock(guard);
    return {made.begin() + static_cast<std::ptrdiff_t>(first_), made.end()};
}

int OwnPrintJobs::only() const {
    const std::vector<int> since = ids();
    return since.size() == 1 ? since.front() : 0;
}

int OwnPrintJobs::last() const {
    const std::vector<int> since = ids();
    return since.empty() ? 0 : since.back();
}

}  // namespace testsupport
