#pragma once
// What the PDF queue printed, read back with independent tools: pdfinfo for
// the pages and their sizes, pdftotext for the text of each page, PyMuPDF
// for the drawn shapes and pictures (rectangles in points from the top-left
// corner of the page); and the PDF the program handed to the spooler, as
// sent.
#include <cups/cups.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/testsupport.h"

namespace fv::testing {

struct PdfBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct PrintedPdf {
    std::vector<PdfBox> sizes;                  // width, height of each page as x1, y1
    std::vector<std::string> texts;             // per page
    std::vector<std::vector<PdfBox>> drawings;  // per page: the bounds of each drawn path
    std::vector<std::vector<PdfBox>> images;    // per page: where pictures were placed

    // Whether page `page` (0-based) has a drawing or picture within `tolerance`
    // points of `box`.
    static bool Has(const std::vector<PdfBox>& boxes, const PdfBox& box, double tolerance = 2.0) {
        for (const PdfBox& b : boxes)
            if (std::abs(b.x0 - box.x0) <= tolerance && std::abs(b.y0 - box.y0) <= tolerance &&
                std::abs(b.x1 - box.x1) <= tolerance && std::abs(b.y1 - box.y1) <= tolerance)
                return true;
        return false;
    }
};

// Millimetres on the paper in PDF points.
inline double Pt(double mm) { return mm / 25.4 * 72.0; }
inline PdfBox PtBox(double x0_mm, double y0_mm, double x1_mm, double y1_mm) {
    return PdfBox{Pt(x0_mm), Pt(y0_mm), Pt(x1_mm), Pt(y1_mm)};
}

// The title the spooler gave job `job_id` of this user; empty when it knows
// no such job.
inline std::string JobTitle(int job_id) {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 1, CUPS_WHICHJOBS_ALL);
    std::string title;
    for (int i = 0; i < count; ++i)
        if (jobs[i].id == job_id && jobs[i].title != nullptr) title = jobs[i].title;
    cupsFreeJobs(count, jobs);
    return title;
}

// The PDF the program handed to the spooler for job `job_id`, byte for byte
// as sent (the spooler keeps a job's document after printing), saved as
// `into`: unlike the queue's own PDF, rendered again from it, it keeps
// every glyph the program drew. False when the spooler does not give it.
inline bool SaveHandedPdf(int job_id, const std::filesystem::path& into) {
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_DOCUMENT);
    const std::string uri = "ipp://localhost/jobs/" + std::to_string(job_id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "document-number", 1);
    const int fd = ::open(into.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        ippDelete(request);
        return false;
    }
    ipp_t* response = cupsDoIORequest(CUPS_HTTP_DEFAULT, request, "/", -1, fd);
    ::close(fd);
    const bool answered = response != nullptr && ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE;
    ippDelete(response);
    std::error_code error;
    return answered && std::filesystem::file_size(into, error) > 0 && !error;
}

// The text pdftotext finds within `box` (points from the top-left corner)
// of page `page` (1-based), without the white space around it.
inline std::string PrintedTextIn(const std::filesystem::path& pdf, int page, const PdfBox& box) {
    const auto at = [](double points) { return std::to_string(static_cast<int>(std::lround(points))); };
    const auto text = testsupport::run({"pdftotext", "-f", std::to_string(page), "-l", std::to_string(page), "-x",
                                        at(box.x0), "-y", at(box.y0), "-W", at(box.x1 - box.x0), "-H",
                                        at(box.y1 - box.y0), "-layout", pdf.string(), "-"});
    const auto first = text.out.find_first_not_of(" \t\r\n\f");
    if (first == std::string::npos) return {};
    return text.out.substr(first, text.out.find_last_not_of(" \t\r\n\f") + 1 - first);
}

inline PrintedPdf ReadPrintedPdf(const std::filesystem::path& pdf) {
    PrintedPdf result;
    const auto info = testsupport::run({"pdfinfo", "-f", "1", "-l", "100000", pdf.string()});
    const std::regex size_line(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts)");
    std::istringstream lines(info.out);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, size_line)) result.sizes.push_back({0, 0, std::stod(m[1]), std::stod(m[2])});
    }
    for (std::size_t page = 1; page <= result.sizes.size(); ++page) {
        const auto text = testsupport::run(
            {"pdftotext", "-f", std::to_string(page), "-l", std::to_string(page), "-layout", pdf.string(), "-"});
        result.texts.push_back(text.out);
    }
    const char* script = R"(
import sys, fitz
for number, page in enumerate(fitz.open(sys.argv[1])):
    for d in page.get_drawings():
        r = d["rect"]
        print("draw", number, r.x0, r.y0, r.x1, r.y1)
    for i in page.get_image_info():
        b = i["bbox"]
        print("image", number, b[0], b[1], b[2], b[3])
)";
    result.drawings.resize(result.sizes.size());
    result.images.resize(result.sizes.size());
    std::istringstream shapes(testsupport::run_python(script, {pdf.string()}).out);
    std::string kind;
    std::size_t page = 0;
    PdfBox box;
    while (shapes >> kind >> page >> box.x0 >> box.y0 >> box.x1 >> box.y1) {
        if (page >= result.sizes.size()) continue;
        (kind == "draw" ? result.drawings : result.images)[page].push_back(box);
    }
    return result;
}

}  // namespace fv::testing
