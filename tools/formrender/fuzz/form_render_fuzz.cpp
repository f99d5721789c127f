// Fuzz target: whole form files, compound or flat, opened as the drawing
// control opens them and drawn by orvane-render's page path into an image
// at 30 dpi (an A4 page is 248 × 350 pixels): every object kind through the
// renderer with the values a damaged file holds, and the page's paper
// through the size check. A form that does not open, or a page refused,
// is no fault; a crash, undefined behaviour, a leak, an allocation the file
// asks for without the bytes, or a drawing that does not end is.
//
// Seeds: forms of texts, line art and 2-D codes; a text stored at 20
// million points asked to shrink to fit; texts, fields and lines whose
// positions, sizes, margins, pitches and angles are the 32-bit extremes;
// a paper of kilometres; a customer barcode with negative detail sizes;
// a picture whose TIFF declares 4096 × 24825 pixels in 126 bytes; embedded
// pictures that once cost seconds or were not read (a run-length bitmap,
// alone and in an EMF, JPEGs of thousands of empty scans or of 2^28 pixels
// in a hundred bytes, an interlaced white page turned, a PNG with a
// megabyte of compressed data past its image, sixteen boxes of one fax
// page; scripts/dev/make-picture-fuzz-seeds writes them); texts whose
// lines reach past 2^31 form units, bottom-aligned, centred and spread,
// and 200 lines at a line pitch of 0.

#include <QGuiApplication>
#include <QImage>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/app_exception.h"
#include "engine/model/core/temp_file_list.h"
#include "engine/model/files/form_file.h"
#include "engine/model/files/model_classes.h"
#include "engine/model/symbols/barcode_modules_pdf.h"
#include "engine/model/symbols/barcode_modules_qr.h"
#include "platform/archive/file.h"
#include "platform/clock/clock.h"
#include "tools/formrender/form_output.h"

// libgsf loses a directory entry when it refuses a damaged compound file;
// that leak is the library's, not the engine's. Its allocations are GLib's,
// whose frames end the fast unwinder's stacks. Fontconfig keeps its
// configuration for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libgsf-1.so\nleak:libglib-2.0.so\nleak:libfontconfig.so\n";
}

namespace {

struct Setup {
    Setup() {
        platform::clock::set_now(platform::clock::DateTime{2025, 1, 1, 0, 0, 0});
        fv::RegisterModelClasses();
        fv::CFvBarPdfModule::MarkLoaded();
        fv::CFvBarQRModule::MarkLoaded();
        char pattern[] = "/tmp/form-render-fuzz-XXXXXX";
        if (mkdtemp(pattern) != nullptr) directory = pattern;
    }
    // Before the application is made: it picks its platform then.
    bool headless = setenv("QT_QPA_PLATFORM", "offscreen", 1) == 0;
    int argc = 1;
    char name[16] = "form_render";
    char* argv[2] = {name, nullptr};
    QGuiApplication app{argc, argv};
    std::string directory;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Never destroyed: at exit the painting library's per-thread font data
    // may be gone before the application, whose destructor needs it.
    static Setup& setup = *new Setup;
    if (setup.directory.empty()) return 0;
    fv::CTempFileList temp_files(&setup.directory);
    fv::CFvDrawDoc document;
    document.SetTempFileList(&temp_files);
    try {
        if (!document.OnOpenMemory(std::string(reinterpret_cast<const char*>(data), size), "fuzz") ||
            document.GetRoot() == nullptr)
            return 0;
        formrender::OutputOptions options;
        options.dpi = 30;
        options.picture_directories = setup.directory;  // nothing there: no picture is read from elsewhere
        QImage image;
        (void)formrender::RenderToImage(*document.GetRoot(), options, image);
    } catch (const fv::CAppException&) {
    } catch (const fv::CArchiveException&) {
    } catch (const platform::archive::FileException&) {
        // An embedded picture that cannot be written out.
    }
    return 0;
}
