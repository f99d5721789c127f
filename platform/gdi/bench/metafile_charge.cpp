// What playing metafiles costs with and without the allowance of painting,
// and what the allowance charges for it: each file named on the command
// line is played into square boxes of 30, 45, 190 and 277 mm (the largest
// an A3 page holds) at 300 and 600 dpi, on an image and on a PDF page, once
// without an allowance and once as a picture is played, within the
// allowance of its box (metafile_player.h). One line a drawing: the
// processor seconds of each, the units charged as a share of what the
// picture may cost in that box (or "refused"). With --refused-only a file
// is only played as a picture is: files that would take minutes without
// the allowance.
//
//   metafile_charge [--refused-only] FILE.emf|FILE.wmf ...

#include <QBuffer>
#include <QGuiApplication>
#include <cstdio>
#include <ctime>
#include <exception>
#include <optional>
#include <string>

#include "platform/gdi/device_context.h"
#include "platform/gdi/image_surface.h"
#include "platform/gdi/metafile_player.h"
#include "platform/gdi/pdf_surface.h"
#include "platform/picture/metafile.h"
#include "platform/picture/picture_file.h"

namespace {

using namespace platform::gdi;
namespace pic = platform::picture;

double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Drawing {
    double seconds = 0, charged = 0;
    bool refused = false;
};

// The metafile played into a box `side` pixels square as a picture is, or
// without an allowance.
Drawing Play(const pic::Metafile& metafile, int side, int dpi, bool pdf, bool held) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    PdfSurface document(&buffer, dpi);
    document.SetPageLayout(PageLayout{side * 25.4 / dpi + 1, side * 25.4 / dpi + 1});
    ImageSurface image(pdf ? 1 : side, pdf ? 1 : side, dpi, dpi);
    DeviceContext dc(pdf ? static_cast<Surface&>(document) : image);
    dc.StartPage();
    Drawing d;
    const double start = ProcessSeconds();
    try {
        const Rect box{0, 0, side, side};
        d.charged = held ? PlayMetafile(dc, metafile, box, 1) : PlayMetafile(dc, metafile, box, 1, std::nullopt);
    } catch (const std::exception&) {
        d.refused = true;
    }
    dc.EndDoc();
    d.seconds = ProcessSeconds() - start;
    return d;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const bool without = argc < 2 || std::string(argv[1]) != "--refused-only";
    std::printf("%-24s %4s %4s %-5s %9s %9s %8s\n", "file", "mm", "dpi", "on", "cpu free", "cpu held", "charged");
    for (int i = without ? 1 : 2; i < argc; ++i) {
        const std::string path = argv[i];
        const std::vector<std::uint8_t> bytes = pic::ReadWholeFile(path);
        const bool wmf = path.ends_with(".wmf") || path.ends_with(".WMF");
        const pic::Metafile metafile = wmf ? pic::ReadWmf(bytes) : pic::ReadEmf(bytes);
        const std::string name = path.substr(path.find_last_of('/') + 1);
        for (const int mm : {30, 45, 190, 277}) {
            for (const int dpi : {300, 600}) {
                for (const bool pdf : {false, true}) {
                    const int side = static_cast<int>(mm * dpi / 25.4);
                    const double free = without ? Play(metafile, side, dpi, pdf, false).seconds : 0;
                    const Drawing held = Play(metafile, side, dpi, pdf, true);
                    char unheld[32] = "-", charged[32] = "refused";
                    if (without) std::snprintf(unheld, sizeof unheld, "%.3f", free);
                    if (!held.refused)
                        std::snprintf(charged, sizeof charged, "%.1f%%",
                                      100 * held.charged / PictureAllowance(double(side) * side));
                    std::printf("%-24s %4d %4d %-5s %9s %9.3f %8s\n", name.c_str(), mm, dpi, pdf ? "pdf" : "image",
                                unheld, held.seconds, charged);
                }
            }
        }
    }
}
