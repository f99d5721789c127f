// Print jobs through the local CUPS queue "Orvane_PDF": the PDF the queue
// writes is read back with pdfinfo once CUPS reports the job finished.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>

#include "platform/gdi/brush.h"
#include "platform/gdi/font.h"
#include "platform/gdi/tests/gdi_test_support.h"
#include "platform/printing/paper_table.h"
#include "platform/printing/print_job.h"
#include "platform/text/cp932.h"
#include "testsupport/process_namespace.h"
#include "testsupport/testsupport.h"

namespace platform::printing {
namespace {

constexpr const char* kQueue = "Orvane_PDF";

struct PageSize {
    double width, height;  // points, as the page is seen (rotation applied)
};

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
    for (size_t i = 0; i < sizes.size() && i < rotations.size(); ++i)
        if (rotations[i] % 180 == 90) std::swap(sizes[i].width, sizes[i].height);
    return sizes;
}

DevMode PaperMode(int code, std::int16_t orientation, std::int16_t width = 0, std::int16_t length = 0) {
    DevMode dm;
    dm.fields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
    dm.paper_size = static_cast<std::int16_t>(code);
    dm.orientation = orientation;
    dm.paper_width = width;
    dm.paper_length = length;
    return dm;
}

void DrawFrame(gdi::DeviceContext& dc) {
    const int w = dc.GetDeviceCaps(gdi::HORZRES), h = dc.GetDeviceCaps(gdi::VERTRES);
    dc.Rectangle(100, 100, w - 100, h - 100);
}

double Points(int tenths_mm) { return tenths_mm / 254.0 * 72.0; }

TEST(PrintJob, EachPageKeepsItsPaperAndOrientation) {
    testsupport::TempDir dir;
    PrintJob job;
    const auto submitted = std::filesystem::file_time_type::clock::now();
    const int id = job.Start(kQueue, "orvane mixed pages", PaperMode(9, kOrientPortrait));
    ASSERT_GT(id, 0);
    EXPECT_EQ(job.JobId(), id);
    struct Page {
        DevMode dm;
        PageSize expected;
    };
    // The queue's own A4 and A5 (its A5 is 421 × 595 points).
    const auto printer = GetPrinterInfo(kQueue);
    ASSERT_TRUE(printer);
    const Paper* a4 = FindPaperByCode(*printer, 9);
    const Paper* a5 = FindPaperByCode(*printer, 11);
    ASSERT_TRUE(a4 && a5);
    const Page pages[] = {
        {PaperMode(9, kOrientPortrait), {Points(a4->width), Points(a4->length)}},
        {PaperMode(11, kOrientLandscape), {Points(a5->length), Points(a5->width)}},
        {PaperMode(kPaperUser, kOrientPortrait, 1000, 1500), {Points(1000), Points(1500)}},
    };
    for (const Page& page : pages) {
        ASSERT_TRUE(job.ResetDC(page.dm));
        ASSERT_TRUE(job.DC().StartPage());
        // The device context measures the page it prints on.
        EXPECT_NEAR(job.DC().GetDeviceCaps(gdi::PHYSICALWIDTH), page.expected.width / 72.0 * PrintJob::kDpi, 12);
        DrawFrame(job.DC());
        ASSERT_TRUE(job.DC().EndPage());
    }
    ASSERT_TRUE(job.End());

    const auto pdf = testsupport::take_printed_pdf(id, dir.path(), submitted);
    ASSERT_TRUE(pdf) << "no PDF for job " << id;
    const auto sizes = PdfPageSizes(*pdf, 3);
    ASSERT_EQ(sizes.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // Page sizes are whole points.
        EXPECT_NEAR(sizes[i].width, pages[i].expected.width, 1.0) << "page " << i + 1;
        EXPECT_NEAR(sizes[i].height, pages[i].expected.height, 1.0) << "page " << i + 1;
    }
}

// The dark pixels of the pages of a PDF rendered in grey at 100 dpi.
long DarkPixels(const std::filesystem::path& pdf) {
    const std::string pgm = testsupport::run({"pdftoppm", "-gray", "-r", "100", pdf.string()}).out;
    std::istringstream in(pgm);
    long dark = 0;
    for (std::string magic; in >> magic && magic == "P5";) {
        int width = 0, height = 0, most = 0;
        in >> width >> height >> most;
        in.get();
        std::string pixels(static_cast<std::size_t>(width) * height, '\0');
        in.read(pixels.data(), static_cast<std::streamsize>(pixels.size()));
        dark += std::count_if(pixels.begin(), pixels.end(), [](char p) { return static_cast<unsigned char>(p) < 128; });
    }
    return dark;
}

// Text in kanji, kana and ASCII, bold and regular, each in a job of its
// own. The queue turns the PDF into PostScript and makes a PDF of that
// again: the bold text reads back as drawn, none of it written as
// pictures of glyphs (a Type 3 font, which has no characters), and it
// prints bolder than the regular text.
TEST(PrintJob, BoldTextPrintsAsTextAndBold) {
    gditest::EnsureGuiApplication();
    testsupport::TempDir dir;
    const std::vector<std::string> lines = {"[お届け先] 〒812-0011 福岡市博多区博多駅前1-1-1",
                                            "ご依頼主 TEL092-123-4567 お誕生日おめでとう",
                                            "ひらがな カタカナ 漢字 ABC abc 123 No.4321"};
    std::map<int, std::filesystem::path> printed;
    for (const int weight : {gdi::FW_BOLD, gdi::FW_NORMAL}) {
        SCOPED_TRACE(weight);
        PrintJob job;
        const auto submitted = std::filesystem::file_time_type::clock::now();
        const int id = job.Start(kQueue, "orvane bold text", PaperMode(9, kOrientPortrait));
        ASSERT_GT(id, 0);
        ASSERT_TRUE(job.DC().StartPage());
        gdi::LogFont font;
        font.face_name = "ＭＳ ゴシック";
        font.height = -100;
        font.char_set = 128;
        font.weight = weight;
        job.DC().SelectFont(font);
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(job.DC().TextOut(300, 300 + static_cast<int>(i) * 200, text::to_cp932(lines[i])));
        ASSERT_TRUE(job.DC().EndPage());
        ASSERT_TRUE(job.End());
        const auto pdf = testsupport::take_printed_pdf(id, dir.path(), submitted);
        ASSERT_TRUE(pdf) << "no PDF for job " << id;
        printed[weight] = *pdf;
    }
    const auto bold = printed[gdi::FW_BOLD];
    std::string text = testsupport::run({"pdftotext", "-layout", bold.string(), "-"}).out;
    std::erase_if(text, [](char c) { return c == ' ' || c == '\t'; });
    for (std::string line : lines) {
        std::erase(line, ' ');
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    }
    const std::string fonts = testsupport::run({"pdffonts", bold.string()}).out;
    EXPECT_EQ(fonts.find("Type 3"), std::string::npos) << fonts;
    EXPECT_GT(DarkPixels(bold), DarkPixels(printed[gdi::FW_NORMAL]) * 5 / 4);
}

TEST(PrintJob, AbortLeavesNoJobBehind) {
    PrintJob job;
    const int id = job.Start(kQueue, "orvane aborted", PaperMode(9, kOrientPortrait));
    ASSERT_GT(id, 0);
    ASSERT_TRUE(job.DC().StartPage());
    DrawFrame(job.DC());
    job.Abort();
    EXPECT_EQ(job.JobId(), 0);
    EXPECT_TRUE(testsupport::wait_for([&] { return testsupport::print_job_finished(id); }));
    // Cancelled, not printed: the queue wrote no file for it.
    const std::string suffix = "-job_" + std::to_string(id) + ".pdf";
    for (const auto& entry : std::filesystem::directory_iterator(testsupport::pdf_queue_folder()))
        EXPECT_FALSE(entry.path().filename().string().ends_with(suffix)) << entry.path();
    EXPECT_FALSE(job.End());
}

TEST(PrintJob, ADroppedJobIsCancelled) {
    int id = 0;
    {
        PrintJob job;
        id = job.Start(kQueue, "orvane dropped", PaperMode(11, kOrientPortrait));
        ASSERT_GT(id, 0);
    }
    EXPECT_TRUE(testsupport::wait_for([&] { return testsupport::print_job_finished(id); }));
}

TEST(PrintJob, RefusedStartsMakeNoJob) {
    PrintJob job;
    EXPECT_EQ(job.Start("No Such Printer", "x", PaperMode(9, kOrientPortrait)), 0);
    // No size for a user paper, and a code nobody knows.
    EXPECT_EQ(job.Start(kQueue, "x", PaperMode(kPaperUser, kOrientPortrait, 0, 1000)), 0);
    EXPECT_EQ(job.Start(kQueue, "x", PaperMode(9999, kOrientPortrait)), 0);
    EXPECT_EQ(job.JobId(), 0);
    EXPECT_FALSE(job.ResetDC(PaperMode(9, kOrientPortrait)));
    EXPECT_FALSE(job.End());
}

TEST(PrintJob, ABadPaperBetweenPagesKeepsTheEarlierOne) {
    PrintJob job;
    ASSERT_GT(job.Start(kQueue, "orvane bad reset", PaperMode(11, kOrientPortrait)), 0);
    EXPECT_FALSE(job.ResetDC(PaperMode(kPaperUser, kOrientPortrait, -5, 100)));
    EXPECT_EQ(job.CurrentDevMode().paper_size, 11);
    job.Abort();
}

// Paper grain the writer cannot make smaller: about 3 MB of PDF for a
// square of 1000 pixels.
void DrawGrain(gdi::DeviceContext& dc, int pixels, std::uint32_t seed) {
    std::vector<std::uint32_t> grain(static_cast<std::size_t>(pixels) * pixels);
    for (std::uint32_t& pixel : grain) pixel = 0xFF000000u | (seed = seed * 1664525u + 1013904223u) >> 8;
    dc.StretchPixels(gdi::Rect{100, 100, 100 + pixels, 100 + pixels}, grain.data(), pixels, pixels, false);
}

// The images of a printed PDF as pdfimages lists them: "<width>x<height>"
// each.
std::vector<std::string> PrintedImages(const std::filesystem::path& pdf) {
    std::istringstream lines(testsupport::run({"pdfimages", "-list", pdf.string()}).out);
    std::vector<std::string> images;
    const std::regex image(R"(^\s*\d+\s+\d+\s+image\s+(\d+)\s+(\d+)\s)");
    for (std::string line; std::getline(lines, line);)
        if (std::smatch m; std::regex_search(line, m, image)) images.push_back(m.str(1) + "x" + m.str(2));
    return images;
}

// The images the queue printed for a job (at the queue's own resolution),
// once the spooler has finished it; none when it printed nothing (the job
// cancelled).
std::vector<std::string> ImagesPrinted(int id, const std::filesystem::path& into,
                                       std::filesystem::file_time_type submitted) {
    const std::optional<std::filesystem::path> pdf = testsupport::take_printed_pdf(id, into, submitted);
    return pdf ? PrintedImages(*pdf) : std::vector<std::string>{};
}

// A page of grain printed in a forked process that sees the work folder
// and its temporary folder as `see` makes them: "<job id> <End's answer>
// <full disk> <what both folders hold>", or nullopt and `skipped` when the
// system cannot show them so.
std::optional<std::string> PrintedWhereSeen(const std::filesystem::path& dir, const std::filesystem::path& work,
                                            const std::filesystem::path& temp, const std::function<bool()>& see,
                                            bool& skipped) {
    int status = 0;
    const std::optional<std::string> found = testsupport::forked_findings(
        dir / "found",
        [&]() -> std::string {
            if (!see()) ::_exit(testsupport::No_Namespace);
            ::setenv("TMPDIR", temp.c_str(), 1);
            // The server connection the test process opened is not this one's.
            cupsSetServer(nullptr);
            PrintJob job(work.string());
            const int id = job.Start(kQueue, "orvane work folder seen", PaperMode(9, kOrientPortrait));
            if (id <= 0 || !job.DC().StartPage()) return "no job";
            DrawGrain(job.DC(), 1000, 7);
            const bool ended = job.End();
            return std::to_string(id) + (ended ? " printed" : " failed") + " full:" + job.FullDisk() + " " +
                   ::testing::PrintToString(testsupport::listing(work)) +
                   ::testing::PrintToString(testsupport::listing(temp));
        },
        &status);
    skipped = status == testsupport::No_Namespace;
    return found;
}

// A job writes its PDF into a folder of its own in the work folder it is
// given, gone once the job has ended or been aborted. A job whose PDF a
// full disk cuts short, where its files have nowhere else to go (the work
// folder is the temporary folder's disk), ends as failed, says which disk
// was full, is cancelled rather than printed half, and leaves nothing
// behind.
TEST(PrintJob, AJobsFilesGoWithItAndAFullDiskEndsItAsFailed) {
    gditest::EnsureGuiApplication();
    testsupport::TempDir dir;
    const auto work = dir.path() / "work";
    std::filesystem::create_directories(work);
    for (const bool ended : {true, false}) {
        PrintJob job(work.string());
        ASSERT_GT(job.Start(kQueue, "orvane work folder", PaperMode(9, kOrientPortrait)), 0);
        ASSERT_TRUE(job.DC().StartPage());
        DrawFrame(job.DC());
        EXPECT_EQ(testsupport::listing(work).size(), 1u) << "the job's folder";
        if (ended) {
            EXPECT_TRUE(job.End());
        } else {
            job.Abort();
        }
        EXPECT_EQ(testsupport::listing(work), std::vector<std::string>{}) << (ended ? "ended" : "aborted");
        EXPECT_EQ(job.FullDisk(), "");
    }
    const auto submitted = std::filesystem::file_time_type::clock::now();
    bool skipped = false;
    const std::optional<std::string> found = PrintedWhereSeen(
        dir.path(), work, work, [&] { return testsupport::see_small_disk(work, std::size_t{1} << 20); }, skipped);
    if (skipped) GTEST_SKIP() << "no mount namespace here";
    ASSERT_TRUE(found);
    const int id = std::atoi(found->c_str());
    EXPECT_EQ(*found, std::to_string(id) + " failed full:" + work.string() + " {}{}");
    EXPECT_EQ(ImagesPrinted(id, dir.path(), submitted), std::vector<std::string>{}) << "cancelled";
}

// A work folder that cannot take the job, read-only or with too little
// room, gives way to the system's temporary folder, read-only from the
// start and full in the middle of the page alike: the job prints whole,
// and leaves nothing in either folder.
TEST(PrintJob, AWorkFolderThatCannotTakeTheJobGivesWayToTheTemporaryFolder) {
    gditest::EnsureGuiApplication();
    const std::pair<const char*, std::function<bool(const std::filesystem::path&)>> folders[] = {
        {"read-only", [](const std::filesystem::path& work) { return testsupport::see_read_only(work); }},
        {"full", [](const std::filesystem::path& work) { return testsupport::see_small_disk(work, 1 << 20); }},
    };
    for (const auto& [kind, see] : folders) {
        SCOPED_TRACE(kind);
        testsupport::TempDir dir;
        const auto work = dir.path() / "work", temp = dir.path() / "temp";
        std::filesystem::create_directories(work);
        std::filesystem::create_directories(temp);
        const auto submitted = std::filesystem::file_time_type::clock::now();
        bool skipped = false;
        const std::optional<std::string> found = PrintedWhereSeen(
            dir.path(), work, temp, [&, &see = see] { return see(work); }, skipped);
        if (skipped) GTEST_SKIP() << "no mount namespace here";
        ASSERT_TRUE(found);
        const int id = std::atoi(found->c_str());
        EXPECT_EQ(*found, std::to_string(id) + " printed full: {}{}");
        EXPECT_EQ(ImagesPrinted(id, dir.path(), submitted).size(), 1u) << "the page of grain";
    }
}

// A field of /proc/self/status in bytes.
long long StatusBytes(const std::string& field) {
    std::istringstream status(testsupport::read_file("/proc/self/status"));
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0) return std::stoll(line.substr(field.size() + 1)) * 1024;
    return 0;
}

// The job's PDF goes to the server whole, a block at a time: every page
// of a document many blocks long is printed, and handing it over takes
// far less memory than the document.
TEST(PrintJob, SendsItsPdfWholeABlockAtATime) {
    gditest::EnsureGuiApplication();
    testsupport::TempDir dir;
    const auto work = dir.path() / "work";
    std::filesystem::create_directories(work);
    constexpr int kPages = 4;
    const auto submitted = std::filesystem::file_time_type::clock::now();
    PrintJob job(work.string());
    const int id = job.Start(kQueue, "orvane sent in blocks", PaperMode(9, kOrientPortrait));
    ASSERT_GT(id, 0);
    for (int page = 0; page < kPages; ++page) {
        ASSERT_TRUE(job.DC().StartPage());
        DrawGrain(job.DC(), 1200, 11 + page);
        ASSERT_TRUE(job.DC().EndPage());
    }
    long long pdf = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(work))
        if (entry.path().extension() == ".pdf") pdf += static_cast<long long>(entry.file_size());
    ASSERT_GT(pdf, 12LL << 20) << "a document of many blocks";
    const long long held = StatusBytes("VmRSS");
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
    ASSERT_TRUE(job.End());
    const long long taken = StatusBytes("VmHWM") - held;
    EXPECT_LT(taken, pdf / 2) << "handing over a PDF of " << pdf << " bytes";
    EXPECT_EQ(ImagesPrinted(id, dir.path(), submitted).size(), std::size_t{kPages}) << "each page's grain";
}

TEST(LayoutFor, TurnsLandscapeAndFallsBackToTheTable) {
    PrinterInfo printer;  // knows no papers
    const auto a4 = LayoutFor(printer, PaperMode(9, kOrientLandscape));
    ASSERT_TRUE(a4);
    EXPECT_DOUBLE_EQ(a4->paper_width_mm, 297);
    EXPECT_DOUBLE_EQ(a4->paper_height_mm, 210);
    EXPECT_FALSE(LayoutFor(printer, PaperMode(kPaperUser, kOrientPortrait, 100, 0)));
}

}  // namespace
}  // namespace platform::printing
