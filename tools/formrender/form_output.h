#pragma once
// A form file's page rendered to a PNG image or to a PDF file: the
// developers' and users' way to look at a form, and the tests' way to hand
// a rendered page to independent readers.

#include <string>

#include "engine/base/geometry.h"

class QImage;

namespace fv {
class FvFedObject;
}

namespace formrender {

// The paper of a form in form units: its width and length, turned for a
// landscape form whose stored paper is upright; A4 when it has none.
fv::Size FormPaperSize(const fv::FvFedObject& form);

struct OutputOptions {
    int dpi = 300;
    int scale_percent = 100;
    // Where pictures named without a full path are looked for.
    std::string picture_directories;
};

// Each answers an empty text on success, else what failed. A page whose
// paper has a side longer than any printer's paper (44 inches), or whose
// image would be larger than a picture may be, is refused.
std::string RenderToImage(fv::FvFedObject& form, const OutputOptions& options, QImage& image);
std::string RenderToPng(fv::FvFedObject& form, const std::string& path, const OutputOptions& options);
std::string RenderToPdf(fv::FvFedObject& form, const std::string& path, const OutputOptions& options);

}  // namespace formrender
