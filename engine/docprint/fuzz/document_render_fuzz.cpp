// Fuzz target: an output document drawn as the viewer draws it. The first
// byte chooses the header kind the document is opened as; the rest is the
// file. A document that opens has its first pages (at most four) drawn by
// the document printer into an image at 24 dpi (an A4 page is 198 × 280
// pixels), with the document's fonts, glyph map and NullBlank mode, and
// every value its pages apply.
//
// A damaged document may raise CAppException, the archive's exception or a
// file exception; a crash, undefined behaviour, a leak, an allocation the
// file asks for without the bytes, or a drawing that does not end is a
// fault.
//
// Seeds: the documents of the document reader's corpus, and one-page
// documents of the forms whose values made the renderer fail (a text
// stored at 20 million points asked to shrink to fit, the 32-bit extremes
// of positions, sizes, margins, pitches and angles, a customer barcode
// with negative detail sizes), and XML documents made to cost far more than
// their size (an entity of 100,000 characters used 40 times in one text
// field; an attribute default of 512 KiB named by 20,000 empty tags; a
// picture of each kind that once cost seconds or was not read, written by
// scripts/dev/make-picture-fuzz-seeds).

#include <QGuiApplication>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/app_exception.h"
#include "engine/docprint/document_printer.h"
#include "engine/model/core/temp_file_list.h"
#include "engine/model/files/model_classes.h"
#include "engine/model/symbols/barcode_modules_pdf.h"
#include "engine/model/symbols/barcode_modules_qr.h"
#include "platform/archive/disk_file.h"
#include "platform/clock/clock.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/image_surface.h"

// Fontconfig keeps its configuration for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace fv {
namespace {

constexpr int kDpi = 24;
constexpr int kPagesDrawn = 4;

struct Setup {
    Setup() {
        setenv("TZ", "JST-9", 1);
        platform::clock::set_now(platform::clock::DateTime{2025, 4, 5, 6, 7, 8});
        RegisterModelClasses();
        CFvBarPdfModule::MarkLoaded();
        CFvBarQRModule::MarkLoaded();
        char pattern[] = "/tmp/document-render-fuzz-XXXXXX";
        if (mkdtemp(pattern) != nullptr) directory = pattern;
    }
    ~Setup() {
        std::error_code ignored;
        if (!directory.empty()) std::filesystem::remove_all(directory, ignored);
    }
    std::string directory;
};

// Never destroyed: at exit the painting library's per-thread font data may
// be gone before the application, whose destructor needs it.
struct Application {
    // Before the application is made: it picks its platform then.
    bool headless = setenv("QT_QPA_PLATFORM", "offscreen", 1) == 0;
    int argc = 1;
    char name[16] = "document_render";
    char* argv[2] = {name, nullptr};
    QGuiApplication app{argc, argv};
};

void Run(const std::uint8_t* data, std::size_t size, const std::string& directory) {
    const std::string path = directory + "/input.cid";
    {
        platform::archive::DiskFile file(path, platform::archive::DiskFile::Mode::create);
        file.write(data + 1, size - 1);
    }
    CTempFileList temp_files(&directory);
    CDocumentPrinter printer;
    printer.SetHeaderKind(data[0] % 2);
    printer.SetTempFileList(&temp_files);
    try {
        printer.Open(path);
        for (int n = 1; n <= std::min(printer.GetPageCount(), kPagesDrawn); ++n) {
            platform::gdi::ImageSurface surface(198, 280, kDpi, kDpi);
            platform::gdi::DeviceContext dc(surface);
            printer.DrawPage(dc, n, Point{}, 100);
            dc.EndDoc();
        }
    } catch (const CAppException&) {
    } catch (const CArchiveException&) {
    } catch (const platform::archive::FileException&) {}
}

}  // namespace
}  // namespace fv

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    [[maybe_unused]] static fv::Application& application = *new fv::Application;
    static fv::Setup setup;
    if (size < 1 || setup.directory.empty()) return 0;
    fv::Run(data, size, setup.directory);
    return 0;
}
