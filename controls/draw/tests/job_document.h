#pragma once
// The document a program handed to the spooler for a job, asked back from
// the spooler itself: the PDF as the program drew it, before the queue's
// filters render it again (they may lose glyphs). The spooler keeps a job's
// document for a while after the job has printed.
#include <cups/cups.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "testsupport/testsupport.h"

namespace fv::testing {

// Waits until job `job_id` has finished, then writes its first document
// into `into`/job-<id>.pdf; nullopt when the spooler has none.
inline std::optional<std::filesystem::path> TakeJobDocument(int job_id, const std::filesystem::path& into) {
    if (job_id <= 0 || !testsupport::wait_for([&] { return testsupport::print_job_finished(job_id); }))
        return std::nullopt;
    const std::filesystem::path file = into / ("job-" + std::to_string(job_id) + ".pdf");
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return std::nullopt;
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_DOCUMENT);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/jobs/%d", job_id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "document-number", 1);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ipp_t* response = cupsDoIORequest(CUPS_HTTP_DEFAULT, request, "/", -1, fd);
    const bool ok = response != nullptr && ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE;
    ippDelete(response);
    ::close(fd);
    if (!ok || std::filesystem::file_size(file) == 0) return std::nullopt;
    return file;
}

}  // namespace fv::testing
