#pragma once
// Small images of a PDF document made what they stand for, through qpdf:
// a JPEG file's bytes (pdf_jpegs.h), or a picture painted on a page of its
// own (pdf_forms.h). Kept apart from the rest of the library and built as
// C++17: qpdf's headers do not build as C++20 under every compiler the
// project is built with (the fuzzing build's clang among them).

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace platform::gdi {

// A JPEG file's bytes, in the file `file`, and what the PDF image made of
// them says of them.
struct DctImage {
    std::string file;
    int width = 0;
    int height = 0;
    bool grey = false;
};

// A picture painted on the one page of a document of its own, in the file
// `file`: the `width` × `height` points at the page's top-left corner
// hold it.
struct FormPage {
    std::string file;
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
    // Told a JPEG's or a painted page's file once the document written
    // again holds all of it: it is not read again, and may go. May be empty.
    std::function<void(const std::string& file)> let_go;
};

// The document to be written again: the file `file`, or the bytes `bytes`
// when no file is named.
struct PdfSource {
    std::string file;
    std::string_view bytes;
};

// Takes the bytes of the document written again, in order, as they are
// made; throws std::exception when it cannot keep them.
using PdfSink = std::function<void(const char* data, std::size_t size)>;

// The document written again into `out` with each stand-in made what it
// stands for: a JPEG image (DCTDecode), or a form of the painted page's
// drawing filling the unit square the stand-in filled, so that each box
// the stand-in was drawn in shows the picture from one object of the
// document, its texts still text. Every other stream goes on as it was
// written.
//
// Streams are read from the documents' and the JPEGs' files as they are
// written, one at a time: the rewriting holds the largest stream (a page's
// drawing, an image, a painting's drawing) and the objects that are no
// streams, never a whole document. Any number of painted documents may be
// read: their files are open only while they are read, and each is let go
// once the last of its streams is written, so the document written again
// never lies beside all of them. Throws
// std::exception when a document cannot be read whole (one a writer left
// unfinished included) or `out` refuses the bytes.
void WritePdfWithStandIns(const PdfSource& pdf, const StandIns& stand_ins, const PdfSink& out);

}  // namespace platform::gdi
