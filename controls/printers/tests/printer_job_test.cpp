// A print job started through the collection, each page's settings applied
// as a stored document's pages apply theirs; the PDF the queue wrote is
// read back with pdfinfo.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "controls/printers/cx_printers.h"
#include "platform/gdi/device_caps.h"
#include "platform/printing/forms.h"
#include "testsupport/testsupport.h"

namespace fvcore {
namespace {

// Only its address is used, as the host-control argument of InitPrinters.
int host_control;

struct PageSize {
    double width, height;
};

// Runs pdfinfo over the first `pages` pages and parses each page's size and rotation lines. Pages
// turned by 90 or 270 degrees have width and height swapped, so each result is the page as viewed.
std::vector<PageSize> PdfPageSizes(const std::filesystem::path& pdf, int pages) {
    const auto r = testsupport::run({"pdfinfo", "-f", "1", "-l", std::to_string(pages), pdf.string()});
    std::vector<PageSize> sizes;
    std::vector<int> rotations;
    const std::regex size_line(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts)");
    const std::regex rot_line(R"(Page\s+\d+ rot:\s+(\d+))");
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, size_line)) sizes.push_back({std::stod(m[1]), std::stod(m[2])});
        if (std::regex_search(line, m, rot_line)) rotations.push_back(std::stoi(m[1]));
    }
    // Sizes and rotations are paired by position. If fewer rotation lines were read, the later
    // sizes stay unswapped.
    for (size_t i = 0; i < sizes.size() && i < rotations.size(); ++i)
        if (rotations[i] % 180 == 90) std::swap(sizes[i].width, sizes[i].height);
    return sizes;
}

// Converts tenths of a millimetre to points. 254 tenths make an inch of 72 points, so 2100 gives
// about 595.3.
double Points(int tenths) { return tenths / 254.0 * 72.0; }

TEST(PrinterJob, MixedPagesThroughTheCollection) {
    testsupport::ScopedRegistry registry;
    testsupport::TempDir dir;
    CXPrinters printers;
    printers.InitPrinters(nullptr, &host_control);
    CXPrinter& printer = printers.Item(std::string("Orvane_PDF"));
    printer.SetPaperSize(9);

    platform::printing::PrintJob job;
    // Read before the job starts, and handed to take_printed_pdf together with the job id.
    const auto submitted = std::filesystem::file_time_type::clock::now();
    const long id = printers.StartPrinterDocument("Orvane_PDF", "fvcore mixed", job);
    ASSERT_GT(id, 0);
    // This failed start on an unknown printer comes after the good one. The job started above is
    // the one used below.
    EXPECT_EQ(printers.StartPrinterDocument("No Such Printer", "x", job), -11);

    struct Page {
        std::uint32_t paper, orientation;
        std::int16_t width, length;
        double expected_width, expected_height;
    };
    // The second page is A5 turned to landscape, so its expected width is the paper length 2099
    // and its height the width 1485. The third page uses code 256 with its own size.
    const Page pages[] = {
        {9, 1, 2100, 2970, Points(2100), Points(2970)},
        {11, 2, 1485, 2099, Points(2099), Points(1485)},
        {256, 1, 1000, 1500, Points(1000), Points(1500)},
    };
    for (const Page& page : pages) {
        fv::CPageSettings settings;
        settings.PaperSize = page.paper;
        settings.Orientation = page.orientation;
        settings.PaperWidth = page.width;
        settings.PaperLength = page.length;
        // Settings are applied before each StartPage, so every page can take its own paper and
        // orientation.
        EXPECT_EQ(printers.ApplyPageSettings("Orvane_PDF", job, &settings), 0);
        ASSERT_TRUE(job.DC().StartPage());
        // Draws a rectangle inset 50 device units from each printable edge, so each page has
        // content.
        job.DC().Rectangle(50, 50, job.DC().GetDeviceCaps(platform::gdi::HORZRES) - 50,
                           job.DC().GetDeviceCaps(platform::gdi::VERTRES) - 50);
        ASSERT_TRUE(job.DC().EndPage());
    }
    ASSERT_TRUE(job.End());
    const auto pdf = testsupport::take_printed_pdf(static_cast<int>(id), dir.path(), submitted);
    ASSERT_TRUE(pdf);
    const auto sizes = PdfPageSizes(*pdf, 3);
    ASSERT_EQ(sizes.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // A tolerance of 1.5 points is about half a millimetre either way.
        EXPECT_NEAR(sizes[i].width, pages[i].expected_width, 1.5) << "page " << i + 1;
        EXPECT_NEAR(sizes[i].height, pages[i].expected_height, 1.5) << "page " << i + 1;
    }
    // Every listed form is deleted, including any added for the user-size page.
    for (const auto& f : platform::printing::Forms()) platform::printing::DeleteForm(f.name);
}

}  // namespace
}  // namespace fvcore
