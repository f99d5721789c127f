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
};

inline int pdf_pages(const std::filesystem::path& pdf) {
    const std::string info = testsupport::run({"pdfinfo", pdf.string()}).out;
    const auto at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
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
            print("%.2f" % min(c[4] for c in run), "".join(c[3] for c in run))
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
    return printed;
}

// Each figure stands whole on a line of its own, at 5 points or more (as
// pdftotext and PyMuPDF read it), and no line is a piece of a figure split
// over lines: one of `pieces`.
inline void expect_figures_whole(const Printed& printed, const std::vector<std::string>& figures,
                                 const std::vector<std::string>& pieces) {
    for (const std::string& figure : figures) {
        SCOPED_TRACE(figure);
        EXPECT_NE(printed.layout_text.find(" " + figure), std::string::npos) << printed.layout_text;
        bool seen = false;
        for (const Line& line : printed.lines) {
            if (line.text != figure) continue;
            seen = true;
            EXPECT_GE(line.size, 4.95);
        }
        EXPECT_TRUE(seen) << "no line of its own";
    }
    for (const Line& line : printed.lines)
        for (const std::string& piece : pieces) EXPECT_NE(line.text, piece) << "a piece of a split figure";
}

}  // namespace printed_list
