/*
 * Writes test documents by driving a real drawing control through its automation interface, as a
 * host would. WriteDocument starts a document and opens each distinct form once, reusing it for
 * every page that names it. For each page it clears the form's fields, then sets texts,
 * visibility, pictures, offsets and paper, and prints the page. Afterwards it closes the forms and
 * ends the document. Expect turns any nonzero answer into std::runtime_error. The other helpers
 * build specs and picture layouts to pass to WriteDocument.
 */
#include "controls/view/tests/fixture_documents.h"

#include <map>
#include <stdexcept>

#include "controls/draw/fv_draw_ctrl.h"
#include "platform/printing/printers.h"
#include "testsupport/testsupport.h"

namespace fv::testing {
namespace {

namespace pa = platform::automation;

// Only 0 counts as success. For example, a PrintOut answering 5 throws "PrintOut answered 5".
void Expect(std::int32_t result, const char* step) {
    if (result != 0) throw std::runtime_error(std::string(step) + " answered " + std::to_string(result));
}

}  // namespace

DocumentSpec Pages(int count) {
    DocumentSpec spec;
    // Page numbers are the texts "1" to "count". A count of 0 or less gives a spec with no pages.
    for (int page = 1; page <= count; ++page) spec.pages.push_back(PageSpec{.number = std::to_string(page)});
    return spec;
}

std::string WriteDocument(const std::filesystem::path& dir, const std::string& file, const DocumentSpec& spec) {
    auto draw = pa::make_ref<CFvDrawCtrl>();
    draw->put("FormPath", pa::Variant(std::string(FVVIEW_FORMS_DIR)));
    draw->put("DocumentPath", pa::Variant(dir.string()));
    draw->put("Unit", pa::Variant(spec.unit));
    if (!spec.password.empty()) {
        draw->put("Password", pa::Variant(spec.password));
        // Flags is written only with a password: 64 alone, or 64 | 128 = 192 with no_print.
        // Without a password, no_print has no effect.
        draw->put("Flags", pa::Variant(std::int32_t{64 | (spec.no_print ? 128 : 0)}));
    }
    Expect(draw->call("StartDocument", {pa::Variant(file), pa::Variant(spec.title)}).to_i4(), "StartDocument");
    std::map<std::string, pa::Ref<pa::Dispatch>> forms;
    std::map<std::string, std::vector<std::string>> hidden_by_form;
    // The drawing control's printer is the system's default printer.
    pa::Ref<pa::Dispatch> printer;
    const std::string printer_name = platform::printing::DefaultPrinterName();
    // With no default printer, printer stays null and the per-page paper settings below are
    // skipped.
    if (!printer_name.empty())
        printer = draw->get("FvPrinters").to_dispatch()->get("Item", {pa::Variant(printer_name)}).to_dispatch();
    for (const PageSpec& page : spec.pages) {
        // operator[] inserts an empty reference for a new form name, so each form is opened on its
        // first page only. Later pages of the same form reuse it, and that is why fields are
        // cleared below.
        auto& form = forms[page.form];
        if (!form) form = draw->call("OpenForm", {pa::Variant(page.form)}).to_dispatch();
        form->call("ClearAllFields");
        const auto object = [&](const std::string& name) {
            return form->get("FvObjects").to_dispatch()->get("Item", {pa::Variant(name)}).to_dispatch();
        };
        // An empty number leaves the page-number object as ClearAllFields left it.
        if (!page.number.empty()) object("頁")->put("Text", pa::Variant(page.number));
        for (const PageSpec::Text& t : page.texts) {
            // A column below 0 (the default -1) sets the object's own text. Otherwise the text
            // goes to the list cell at column and row.
            if (t.column < 0)
                object(t.object)->put("Text", pa::Variant(t.text));
            else
                object(t.object)
                    ->get("FvListCell", {pa::Variant(t.column), pa::Variant(t.row)})
                    .to_dispatch()
                    ->put("Text", pa::Variant(t.text));
        }
        // An object hidden on an earlier page of the form shows again.
        auto& hidden = hidden_by_form[page.form];
        // Objects the previous page of this form hid are shown again first, then this page's are
        // hidden. The list is kept for the form's next page.
        for (const std::string& name : hidden) object(name)->put("Visible", pa::Variant(true));
        for (const std::string& name : page.hidden) object(name)->put("Visible", pa::Variant(false));
        hidden = page.hidden;
        for (const PageSpec::Picture& p : page.pictures)
            form->call("DrawFvImage", {pa::Variant(p.x), pa::Variant(p.y), pa::Variant(p.width), pa::Variant(p.height),
                                       pa::Variant(p.file)});
        // Offsets are written on every page, so a page left at 0 does not inherit an earlier
        // page's offset.
        form->put("OffsetX", pa::Variant(page.offset_x_mm));
        form->put("OffsetY", pa::Variant(page.offset_y_mm));
        // Paper is set only for pages with a nonzero paper_size. Otherwise nothing is written to
        // the printer for this page.
        if (printer && page.paper_size != 0) {
            printer->put("PaperSize", pa::Variant(page.paper_size));
            printer->put("Orientation", pa::Variant(page.orientation));
            // Width and length are written only when positive, so 0 keeps what the paper code
            // gives.
            if (page.paper_width_mm > 0) printer->put("PaperWidth", pa::Variant(page.paper_width_mm));
            if (page.paper_length_mm > 0) printer->put("PaperLength", pa::Variant(page.paper_length_mm));
        }
        Expect(form->call("PrintOut").to_i4(), "PrintOut");
    }
    // Forms are closed only after every page is printed, in the map's name order, and before
    // EndDocument.
    for (auto& [name, form] : forms) form->call("Close");
    Expect(draw->call("EndDocument").to_i4(), "EndDocument");
    // The path is built from the arguments, not read back from the control.
    return (dir / file).string();
}

std::string WritePlaceholderDocument(const std::filesystem::path& dir) {
    const std::filesystem::path broken = dir / "broken.bmp";
    // The file is 62 bytes: "BM" followed by 60 zero bytes.
    testsupport::write_file(broken, std::string("BM") + std::string(60, '\0'));
    DocumentSpec pictured;
    pictured.pages = {PageSpec{.number = "1", .pictures = {{broken.string(), 100, 20, 60, 40}}},
                      PageSpec{.number = "2"}};
    return WriteDocument(dir, "pictured.cid", pictured);
}

std::vector<PageSpec::Picture> PictureBoxes(const std::string& file, int count) {
    // A single picture gets one box at x 25, y 25.
    if (count == 1) return {{file, 25, 25, 80, 50}};
    std::vector<PageSpec::Picture> boxes;
    // The boxes run in two columns 100 apart and rows 26 apart. For count 4 they are at (10,10),
    // (110,10), (10,36) and (110,36). Each box is 50 high, so each row overlaps the next.
    for (int i = 0; i < count; ++i) boxes.push_back({file, 10 + i % 2 * 100, 10 + i / 2 * 26, 80, 50});
    return boxes;
}

std::vector<PageSpec::Picture> PictureBoxesOfCopies(const std::string& file, int count) {
    std::vector<PageSpec::Picture> boxes = PictureBoxes(file, count);
    const std::filesystem::path original(file);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        std::filesystem::path copy = original;
        // For "pic.png" and two boxes the copies are "pic-0.png" and "pic-1.png" in the same
        // directory. Overwriting lets the helper run again on the same directory.
        copy.replace_filename(original.stem().string() + "-" + std::to_string(i) + original.extension().string());
        std::filesystem::copy_file(original, copy, std::filesystem::copy_options::overwrite_existing);
        boxes[i].file = copy.string();
    }
    return boxes;
}

}  // namespace fv::testing
