#pragma once
// A list screen's print command run as the user runs it (the question
// answered "はい"), and the print-out taken from the local PDF queue: the
// page count the question announced and the pages pdfinfo counts in the
// queue's PDF; the text pdftotext reads in the page layout and each line
// PyMuPDF reads (with the smallest font size on it) in the PDF the program
// handed to the spooler, which keeps every glyph (the queue's own PDF,
// rendered again, loses the text of many).

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "controls/draw/tests/printed_pdf.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_print_job.h"
#include "platform/forms/simulate.h"
#include "testsupport/testsupport.h"

namespace printed_list {

// What the PDF's numbers may be off by in a size read back, in points.
inline constexpr double kSizeError = 1e-4;

struct Line {
    std::string text;  // the glyphs of the run
    double size = 0;   // the smallest font size among them, in points
};

struct Printed {
    std::string question;
    int asked_pages = -1;    // the count in the question
    int printed_pages = -1;  // the pages of the PDF the queue wrote
    std::string layout_text;
    std::vector<Line> lines;
    bool landscape = false;  // the first page handed to the spooler is wider than high
};

inline int pdf_pages(const std::filesystem::path& pdf) {
    const std::string info = testsupport::run({"pdfinfo", pdf.string()}).out;
    const auto at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// Whether the first page of the PDF is wider than it is high (pdfinfo's
// "Page size: W x H pts").
inline bool pdf_landscape(const std::filesystem::path& pdf) {
    const std::string info = testsupport::run({"pdfinfo", pdf.string()}).out;
    const auto at = info.find("Page size:");
    if (at == std::string::npos) return false;
    double width = 0, height = 0;
    std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &width, &height);
    return width > height;
}

// The runs of glyphs set side by side on one baseline, without a gap of
// half their size between them: the text of one cell's line each.
inline std::vector<Line> pdf_lines(const std::filesystem::path& pdf) {
    const char* script = R"(
import sys, fitz
for page in fitz.open(sys.argv[1]):
    chars = []
    for block in page.get_text("rawdict")["blocks"]:
        for line in block.get("lines", []):
            for span in line["spans"]:
                for c in span["chars"]:
                    chars.append((round(c["origin"][1], 1), c["bbox"][0], c["bbox"][2], c["c"], span["size"]))
    chars.sort()
    run, last = [], None
    def flush():
        if run:
            print("%.6f" % min(c[4] for c in run), "".join(c[3] for c in run))
    for c in chars:
        if c[3].isspace() or (last and (c[0] != last[0] or c[1] - last[2] > c[4] / 2)):
            flush()
            run = []
        if not c[3].isspace():
            run.append(c)
        last = c
    flush()
)";
    std::vector<Line> lines;
    std::istringstream out(testsupport::run_python(script, {pdf.string()}).out);
    for (std::string row; std::getline(out, row);) {
        Line line;
        std::istringstream fields(row);
        fields >> line.size;
        std::getline(fields >> std::ws, line.text);
        lines.push_back(line);
    }
    return lines;
}

// Clicks `button` (the screen's print command) and reads back what `grid`
// printed into `into`. The caller skips when there is no default printer.
inline Printed print_list(platform::forms::Grid& grid, QWidget* button, const std::filesystem::path& into) {
    namespace fs = std::filesystem;
    testsupport::run(
        {"lpadmin", "-p", platform::forms::default_printer_name(), "-o", "pdftops-renderer-default=pdftocairo"});
    Printed printed;
    platform::forms::DialogScript script;
    script.act([&printed](QWidget& dialog) {
        if (auto* label = dialog.findChild<QLabel*>(QStringLiteral("lblMessageCaption")))
            printed.question = label->text().toStdString();
        platform::forms::click_control(dialog, "cmdButtons(0)");
    });
    const auto submitted = fs::file_time_type::clock::now();
    platform::forms::simulate::mouse_click(button);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    const std::string marker = "合計　";
    if (const auto at = printed.question.find(marker); at != std::string::npos)
        printed.asked_pages = std::atoi(printed.question.c_str() + at + marker.size());
    const int job = grid.Print_Job_Id();
    EXPECT_GT(job, 0) << "nothing was printed";
    if (job <= 0) return printed;
    const std::optional<fs::path> pdf = testsupport::take_printed_pdf(job, into, submitted);
    EXPECT_TRUE(pdf) << "the queue wrote no PDF for job " << job;
    if (!pdf) return printed;
    printed.printed_pages = pdf_pages(*pdf);
    const fs::path handed = into / ("handed-" + std::to_string(job) + ".pdf");
    EXPECT_TRUE(fv::testing::SaveHandedPdf(job, handed)) << "job " << job;
    printed.layout_text = testsupport::run({"pdftotext", "-layout", handed.string(), "-"}).out;
    printed.lines = pdf_lines(handed);
    printed.landscape = pdf_landscape(handed);
    return printed;
}

// The papers of the two test queues: A4 (the default queue), on which the
// lists print upright, and A5, across which they print turned.
struct Paper {
    const char* queue;
    bool landscape;
};
inline constexpr Paper Papers[] = {{"Orvane_PDF", false}, {"Orvane_A5", true}};

// The same on the queue `queue` as the default printer (its own paper).
inline Printed print_list_on(const std::string& queue, platform::forms::Grid& grid, QWidget* button,
                             const std::filesystem::path& into) {
    const testsupport::ScopedEnv printer("LPDEST", queue);
    return print_list(grid, button, into);
}

// Every value stands at a size that is read: no line under 5 points, and a
// line holding anything but a figure's digits and marks at 6 points or more
// (as the PDF holds the sizes: a hundredth of a point under is under).
// So does each piece of the `notes` (texts of text columns that look like
// figures, such as phone numbers), which stand whole on lines of their own.
inline void expect_readable(const Printed& printed, const std::vector<std::string>& notes = {}) {
    EXPECT_FALSE(printed.lines.empty()) << "nothing read back";
    auto figure_like = [](const std::string& text) {
        return text.find_first_not_of("0123456789,.-+()/:%") == std::string::npos;
    };
    auto in_note = [&](const std::string& text) {
        for (const std::string& note : notes)
            if (text.size() >= 5 && note.find(text) != std::string::npos) return true;
        return false;
    };
    for (const Line& line : printed.lines) {
        const double smallest = figure_like(line.text) && !in_note(line.text) ? 5 - kSizeError : 6 - kSizeError;
        EXPECT_GE(line.size, smallest) << line.text;
    }
    for (const std::string& note : notes) {
        std::istringstream words(note);
        for (std::string word; words >> word;) {
            bool whole = false;
            for (const Line& line : printed.lines) whole = whole || line.text == word;
            EXPECT_TRUE(whole) << word << " is not whole on a line of its own";
        }
    }
}

// Each figure stands whole on a line of its own, at 5 points or more (as
// pdftotext and PyMuPDF read it), and no line is a piece of a figure split
// over lines: one of `pieces`.
inline void expect_figures_whole(const Printed& printed, const std::vector<std::string>& figures,
                                 const std::vector<std::string>& pieces) {
    for (const std::string& figure : figures) {
        SCOPED_TRACE(figure);
        EXPECT_TRUE(printed.layout_text.find(" " + figure) != std::string::npos ||
                    printed.layout_text.find("\n" + figure) != std::string::npos)
            << printed.layout_text;
        bool seen = false;
        for (const Line& line : printed.lines) {
            if (line.text != figure) continue;
            seen = true;
            EXPECT_GE(line.size, 5 - kSizeError);
        }
        EXPECT_TRUE(seen) << "no line of its own";
    }
    for (const Line& line : printed.lines)
        for (const std::string& piece : pieces) EXPECT_NE(line.text, piece) << "a piece of a split figure";
}

// The list printed as the user prints it on the queue of `paper`, every
// value of it read: as many pages as asked, turned as the paper needs,
// readable (with its `notes`), each of `figures` whole and none of `pieces`.
inline void expect_read_on(const Paper& paper, platform::forms::Grid& grid, QWidget* button,
                           const std::vector<std::string>& figures, const std::vector<std::string>& pieces,
                           const std::vector<std::string>& notes = {}) {
    const testsupport::TempDir into("printed");
    const Printed printed = print_list_on(paper.queue, grid, button, into.path());
    EXPECT_EQ(printed.printed_pages, printed.asked_pages) << printed.question;
    EXPECT_EQ(printed.landscape, paper.landscape);
    expect_readable(printed, notes);
    expect_figures_whole(printed, figures, pieces);
}

}  // namespace printed_list
