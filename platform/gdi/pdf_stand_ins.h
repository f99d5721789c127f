#pragma once
// Small images of a PDF document made what they stand for, through qpdf:
// a JPEG file's bytes (pdf_jpegs.h), or a picture painted on a page of its
// own (pdf_forms.h). Kept apart from the rest of the library and built as
// C++17: qpdf's headers do not build as C++20 under every compiler the
// project is built with (the fuzzing build's clang among them).

#include <functional>
#include <string>
#include <string_view>

namespace platform::gdi {

// A JPEG file's bytes and what the PDF image made of them says of them.
struct DctImage {
    std::string_view bytes;
    int width = 0;
    int height = 0;
    bool grey = false;
};

// A picture painted on the one page of a document of its own: the
// `width` × `height` points at the page's top-left corner hold it.
struct FormPage {
    std::string_view pdf;
    double width = 0;
    double height = 0;
};

// The stand-ins of a document, told by their pixel bytes: images of
// `jpeg_width` × 1 pixels for which `jpeg_for` names a JPEG, images of
// `form_width` × 1 pixels for which `form_for` names a painted page.
struct StandIns {
    int jpeg_width = 0;
    std::function<const DctImage*(std::string_view pixels)> jpeg_for;
    int form_width = 0;
    std::function<const FormPage*(std::string_view pixels)> form_for;
};

// The document with each stand-in made what it stands for: a JPEG image
// (DCTDecode), or a form of the painted page's drawing filling the unit
// square the stand-in filled, so that each box the stand-in was drawn in
// shows the picture from one object of the document, its texts still text.
// Every other stream goes on as it was written. Throws std::exception when
// a document cannot be read or written.
std::string PdfWithStandIns(std::string_view pdf, const StandIns& stand_ins);

}  // namespace platform::gdi
