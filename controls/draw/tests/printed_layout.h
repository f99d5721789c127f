#pragma once
// Faults of the text on a printed page that pdftotext cannot see, read
// with PyMuPDF from the characters' boxes and the page's drawings:
// characters drawn over each other (two lines of a field on top of each
// other, a value running into its neighbour), characters crossed by a
// horizontal rule (a line of text straddling a row's line), and, where
// the page draws its cells as rectangles, characters sticking out of the
// cell they stand in (a value cut at the cell's edge); and the size of the
// smallest text of a page.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/testsupport.h"

namespace fv::testing {

// One fault a line, "" for none; `page` counts from 0.
inline std::string TextLayoutFaults(const std::filesystem::path& pdf, int page) {
    const char* script = R"(
import sys, fitz
document = fitz.open(sys.argv[1])
page = document[int(sys.argv[2])]
chars = []
for block in page.get_text("rawdict")["blocks"]:
    for line in block.get("lines", []):
        for span in line["spans"]:
            for c in span["chars"]:
                if c["c"].strip():
                    chars.append((c["c"], fitz.Rect(c["bbox"])))
rules, cells = [], []
for d in page.get_drawings():
    # One path may hold many rectangles and lines: each counts alone.
    for item in d["items"]:
        if item[0] == "re":
            r = fitz.Rect(item[1])
        elif item[0] == "qu":
            r = fitz.Quad(item[1]).rect
        elif item[0] == "l":
            r = fitz.Rect(item[1], item[2]).normalize()
        else:
            continue
        # Glyphs drawn as outlines (bold titles) bring short strokes and small
        # squares of their own: rules and cells are longer than any glyph.
        if r.height < 1.0 and r.width > 30:
            rules.append(r)
        elif r.height >= 8 and r.width >= 20 and item[0] != "l":
            cells.append(r)
faults = []
for ch, r in chars:
    y_in = lambda y: r.y0 + 0.25 * r.height < y < r.y1 - 0.25 * r.height
    for rule in rules:
        if y_in((rule.y0 + rule.y1) / 2) and rule.x0 < r.x1 - 0.3 * r.width and rule.x1 > r.x0 + 0.3 * r.width:
            faults.append("%s at %.1f,%.1f crosses the rule at %.1f" % (ch, r.x0, r.y0, (rule.y0 + rule.y1) / 2))
            break
    centre = fitz.Point((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2)
    around = [c for c in cells if c.contains(centre)]
    if around:
        cell = min(around, key=lambda c: c.width * c.height)
        if r.x0 < cell.x0 - 0.3 or r.x1 > cell.x1 + 0.3:
            faults.append("%s at %.1f,%.1f leaves its cell %.1f-%.1f" % (ch, r.x0, r.y0, cell.x0, cell.x1))
rows = {}
for i, (ch, r) in enumerate(chars):
    rows.setdefault(int(r.y0 // 10), []).append(i)
for i, (ch, r) in enumerate(chars):
    for key in (int(r.y0 // 10) - 1, int(r.y0 // 10), int(r.y0 // 10) + 1):
        for j in rows.get(key, []):
            if j <= i:
                continue
            o = r & chars[j][1]
            if o.is_empty:
                continue
            smaller = min(r.width * r.height, chars[j][1].width * chars[j][1].height)
            if o.width * o.height > 0.25 * smaller:
                faults.append("%s at %.1f,%.1f over %s" % (ch, r.x0, r.y0, chars[j][0]))
if faults:
    print("\n".join(faults[:20]))
)";
    const auto r = testsupport::run_python(script, {pdf.string(), std::to_string(page)});
    // A check that could not run is a fault too, never a pass.
    return r.exit_code == 0 ? r.out : "the check failed (exit " + std::to_string(r.exit_code) + ")";
}

// The size in points of the smallest text on page `page` (from 0), read
// with PyMuPDF from the spans' sizes as drawn; 0 when the page has no text
// or the check could not run.
inline double SmallestTextSize(const std::filesystem::path& pdf, int page) {
    const char* script = R"(
import sys, fitz
document = fitz.open(sys.argv[1])
page = document[int(sys.argv[2])]
sizes = [span["size"] for block in page.get_text("dict")["blocks"] for line in block.get("lines", [])
         for span in line["spans"] if span["text"].strip()]
print(min(sizes) if sizes else 0)
)";
    const auto r = testsupport::run_python(script, {pdf.string(), std::to_string(page)});
    return r.exit_code == 0 ? std::atof(r.out.c_str()) : 0.0;
}

// The words of `typed` that a line breaks only where a word is longer than
// the line (runs of Latin letters, digits and signs between blanks, each
// ending at a hyphen, after which a line may break too) and that no line of
// `lines` (the lines a field or the fields of a text show, read back
// without blanks) shows whole, each in 「」, and each line that begins with
// a half-width sound mark, which belongs to the katakana before it; "" when
// there is none. Japanese text may break anywhere and is not looked at.
inline std::string WordsCut(const std::string& typed, const std::vector<std::string>& lines) {
    std::istringstream tokens(typed);
    std::vector<std::string> words;
    for (std::string token; tokens >> token;)
        for (std::size_t at = 0; at < token.size();) {
            const std::size_t end = std::min(token.find('-', at), token.size() - 1) + 1;
            words.push_back(token.substr(at, end - at));
            at = end;
        }
    std::string cut;
    for (const std::string& word : words) {
        if (std::any_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            continue;
        if (std::none_of(lines.begin(), lines.end(),
                         [&](const std::string& line) { return line.find(word) != std::string::npos; }))
            cut += "「" + word + "」";
    }
    for (const std::string& line : lines)
        if (line.starts_with("ﾞ") || line.starts_with("ﾟ")) cut += "a line begins with a sound mark: " + line;
    return cut;
}

// Page `page` (from 0) drawn at `dpi` into `png`, for a person to look at.
inline bool SavePagePicture(const std::filesystem::path& pdf, int page, const std::filesystem::path& png,
                            int dpi = 100) {
    std::filesystem::create_directories(png.parent_path());
    const std::string n = std::to_string(page + 1);
    const auto stem = png.parent_path() / png.stem();
    const auto r = testsupport::run(
        {"pdftoppm", "-r", std::to_string(dpi), "-f", n, "-l", n, "-png", "-singlefile", pdf.string(), stem.string()});
    return r.exit_code == 0 && std::filesystem::exists(png);
}

}  // namespace fv::testing
