// What playing metafiles costs against what the allowance of painting
// charges for it: each file named on the command line is played into
// square boxes of 30, 45 and 190 mm at 300 and 600 dpi, on an image and on
// a PDF page, as a picture is (the processor time, and whether the player
// refuses it), and under an allowance it cannot spend (the charge). One
// line a drawing: the processor seconds, the units charged and the charge
// as a share of what a picture may cost. With --refused-only the charge is
// not measured: files that cost minutes when they are not stopped.
//
//   metafile_charge [--refused-only] FILE.emf|FILE.wmf ...

#include <QBuffer>
#include <QGuiApplication>
#include <cstdio>
#include <ctime>
#include <exception>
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

// The metafile played into a box `side` pixels square; with `ample`, under
// an allowance of painting that it cannot spend, to read what it charged.
Drawing Play(const pic::Metafile& metafile, int side, int dpi, bool pdf, bool ample) {
    constexpr double kAmple = 1e15;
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
        if (ample) {
            d.charged = PlayMetafile(dc, metafile, Rect{0, 0, side, side}, 1, kAmple);
        } else {
            PlayMetafile(dc, metafile, Rect{0, 0, side, side}, 1);
        }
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
    std::printf("%-24s %5s %4s %-5s %8s %12s %7s %s\n", "file", "mm", "dpi", "on", "cpu s", "charged", "share", "drawn");
    const bool charge = argc < 2 || std::string(argv[1]) != "--refused-only";
    for (int i = charge ? 1 : 2; i < argc; ++i) {
        const std::string path = argv[i];
        const std::vector<std::uint8_t> bytes = pic::ReadWholeFile(path);
        const bool wmf = path.ends_with(".wmf") || path.ends_with(".WMF");
        const pic::Metafile metafile = wmf ? pic::ReadWmf(bytes) : pic::ReadEmf(bytes);
        const std::string name = path.substr(path.find_last_of('/') + 1);
        for (const int mm : {30, 45, 190}) {
            for (const int dpi : {300, 600}) {
                for (const bool pdf : {false, true}) {
                    const int side = static_cast<int>(mm * dpi / 25.4);
                    const Drawing real = Play(metafile, side, dpi, pdf, false);
                    const double charged = charge ? Play(metafile, side, dpi, pdf, true).charged : 0;
                    std::printf("%-24s %5d %4d %-5s %8.3f %12.4g %6.1f%% %s\n", name.c_str(), mm, dpi,
                                pdf ? "pdf" : "image", real.seconds, charged, 100 * charged / kPictureAllowance,
                                real.refused ? "refused" : "drawn");
                }
            }
        }
    }
}
