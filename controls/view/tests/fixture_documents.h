#pragma once
// Output documents for the viewer's tests and benchmark, written by a real
// drawing control from the forms in tests/forms, driven by name as a host
// drives it: "ViewPage.FVF" (A4 upright), "ViewWide.FVF" (A5 turned) and
// "ViewFind.FVF" (texts, a field, a list and a text field to search).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fv::testing {

// One page: its form, the printer's paper for it (code and orientation; 0
// keeps the printer's), its page-number text and its offsets in mm.
struct PageSpec {
    std::string form = "ViewPage.FVF";
    std::int32_t paper_size = 0;
    std::int32_t orientation = 0;
    // A paper size of its own (mm; with paper_size 256 a user size, with a
    // paper code a size that differs from the paper's); 0 keeps the code's.
    std::int32_t paper_width_mm = 0;
    std::int32_t paper_length_mm = 0;
    std::string number{};
    std::int32_t offset_x_mm = 0;
    std::int32_t offset_y_mm = 0;
    // Further texts of the page (a list cell by its column and row) and
    // the objects the page hides.
    struct Text {
        std::string object;
        std::string text;
        std::int32_t column = -1, row = -1;
    };
    std::vector<Text> texts{};
    std::vector<std::string> hidden{};
    // Pictures drawn on the page only (DrawFvImage): their files and boxes
    // in mm.
    struct Picture {
        std::string file;
        std::int32_t x = 0, y = 0, width = 0, height = 0;
    };
    std::vector<Picture> pictures{};
};

struct DocumentSpec {
    std::string title = "見本";
    std::vector<PageSpec> pages;
    std::string password;  // locked when not empty
    bool no_print = false;
    // The drawing control's unit of lengths, and so of the pictures' boxes
    // and the offsets: 0 millimetres, 1 hundredths of a millimetre.
    std::int32_t unit = 0;
};

// Writes the document into `dir` (FvCore must be registered); answers its
// full path. std::runtime_error when the drawing control refuses a step.
std::string WriteDocument(const std::filesystem::path& dir, const std::string& file, const DocumentSpec& spec);
// n upright A4 pages numbered "1".."n".
DocumentSpec Pages(int count);
// Two pages, the first with a picture whose file ends inside its header
// (written into `dir`): its placeholder is drawn in its box.
std::string WritePlaceholderDocument(const std::filesystem::path& dir);
// `count` boxes of 80 × 50 mm showing `file`: one at 25 mm from the page's
// corner, or in two columns from 10 mm, each box overlapping the next.
std::vector<PageSpec::Picture> PictureBoxes(const std::string& file, int count);
// The same boxes, each naming a copy of the file of its own (written
// beside it): as many pictures as boxes, none drawn again from another.
std::vector<PageSpec::Picture> PictureBoxesOfCopies(const std::string& file, int count);

}  // namespace fv::testing
