// What playing metafiles costs with and without the allowance of painting,
// and what the allowance charges for it: each file named on the command
// line is played into square boxes of 30, 45, 190 and 277 mm at 300 and
// 600 dpi, or into the boxes given (--box WxH in millimetres, each
// played at 600 dpi unless given as WxH@DPI: 420x594 an A2 sheet, the C
// size sheet's 432x559, the E size sheet's 864x1118), on an image and on a PDF page
// (--pdf-only: on a PDF page only), once without an allowance and once as
// a picture is played, within the allowance of its box
// (metafile_player.h). One line a drawing: the processor seconds of each,
// the units charged as a share of what the picture may cost in that box
// (or "refused"). With --refused-only a file is only played as a picture
// is: files that would take minutes without the allowance.
//
//   metafile_charge [--refused-only] [--pdf-only] [--box WxH ...] FILE.emf|FILE.wmf ...

#include <QBuffer>
#include <QGuiApplication>
#include <cstdio>
#include <ctime>
#include <exception>
#include <optional>
#include <string>
#include <vector>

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

// A box of `width` × `height` millimetres at a resolution.
struct Box {
    double width = 0, height = 0;
    int dpi = 600;
};

// The metafile played into the box as a picture is, or without an
// allowance.
Drawing Play(const pic::Metafile& metafile, const Box& box, bool pdf, bool held) {
    const int width = static_cast<int>(box.width * box.dpi / 25.4), height = static_cast<int>(box.height * box.dpi / 25.4);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    PdfSurface document(&buffer, box.dpi);
    document.SetPageLayout(PageLayout{box.width + 1, box.height + 1});
    ImageSurface image(pdf ? 1 : width, pdf ? 1 : height, box.dpi, box.dpi);
    DeviceContext dc(pdf ? static_cast<Surface&>(document) : image);
    dc.StartPage();
    Drawing d;
    const double start = ProcessSeconds();
    try {
        const Rect rect{0, 0, width, height};
        d.charged = held ? PlayMetafile(dc, metafile, rect, 1) : PlayMetafile(dc, metafile, rect, 1, std::nullopt);
    } catch (const std::exception&) {
        d.refused = true;
    }
    dc.EndDoc();
    d.seconds = ProcessSeconds() - start;
    d.charged /= PictureAllowance(double(width) * height);
    return d;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    bool without = true, pdf_only = false;
    std::vector<Box> boxes;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--refused-only") {
            without = false;
        } else if (a == "--pdf-only") {
            pdf_only = true;
        } else if (a == "--box" && i + 1 < argc) {
            Box box;
            if (std::sscanf(argv[++i], "%lfx%lf@%d", &box.width, &box.height, &box.dpi) < 2) return 2;
            boxes.push_back(box);
        } else {
            paths.push_back(a);
        }
    }
    if (boxes.empty())
        for (const double mm : {30, 45, 190, 277})
            for (const int dpi : {300, 600}) boxes.push_back({mm, mm, dpi});
    std::printf("%-28s %11s %4s %-5s %9s %9s %8s\n", "file", "mm", "dpi", "on", "cpu free", "cpu held", "charged");
    for (const std::string& path : paths) {
        const std::vector<std::uint8_t> bytes = pic::ReadWholeFile(path);
        const bool wmf = path.ends_with(".wmf") || path.ends_with(".WMF");
        const pic::Metafile metafile = wmf ? pic::ReadWmf(bytes) : pic::ReadEmf(bytes);
        const std::string name = path.substr(path.find_last_of('/') + 1);
        for (const Box& box : boxes) {
            for (const bool pdf : {false, true}) {
                if (pdf_only && !pdf) continue;
                const double free = without ? Play(metafile, box, pdf, false).seconds : 0;
                const Drawing held = Play(metafile, box, pdf, true);
                char unheld[32] = "-", charged[32] = "refused", mm[32];
                if (without) std::snprintf(unheld, sizeof unheld, "%.3f", free);
                if (!held.refused) std::snprintf(charged, sizeof charged, "%.1f%%", 100 * held.charged);
                std::snprintf(mm, sizeof mm, "%.0fx%.0f", box.width, box.height);
                std::printf("%-28s %11s %4d %-5s %9s %9.3f %8s\n", name.c_str(), mm, box.dpi, pdf ? "pdf" : "image",
                            unheld, held.seconds, charged);
                std::fflush(stdout);
            }
        }
    }
}
