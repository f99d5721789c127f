// What the metafiles of one page may cost together. A picture refused on a
// page is the placeholder in its other boxes without being played again,
// on a page image, on a PDF page and where failures pass to the caller; a
// page whose pictures together reach the page's bound refuses the rest as
// it refuses a picture; and a page decided at the resolution it prints at
// is shown on a screen as it prints.

#include <gtest/gtest.h>

#include <QBuffer>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_form_info.h"
#include "engine/model/form/fv_layer.h"
#include "engine/model/objects/fv_image.h"
#include "engine/render/form_renderer.h"
#include "engine/render/image_renderer.h"
#include "engine/render/page_pictures.h"
#include "engine/render/page_protocol.h"
#include "engine/render/picture_verdicts.h"
#include "engine/render/tests/crafted_metafiles.h"
#include "engine/render/tests/render_test_page.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/image_surface.h"
#include "platform/gdi/metafile_player.h"
#include "platform/gdi/pdf_surface.h"
#include "platform/log/log.h"
#include "platform/picture/metafile.h"
#include "platform/picture/picture_file.h"
#include "testsupport/testsupport.h"

namespace {

namespace gdi = platform::gdi;
namespace pic = platform::picture;

constexpr std::int32_t kMm = 56693;
constexpr QRgb kPlaceholderGrey = qRgb(0xD4, 0xD0, 0xC8);

struct BoxMm {
    int x, y, width, height;
};

// Twenty boxes of 80 × 50 mm in two columns, each overlapping the next.
std::vector<BoxMm> TwentyBoxes() {
    std::vector<BoxMm> boxes;
    for (int i = 0; i < 20; ++i) boxes.push_back({10 + i % 2 * 100, 10 + i / 2 * 26, 80, 50});
    return boxes;
}

// An A4 form of one layer holding the files in the boxes, one to a box
// (the last of them in the rest).
std::unique_ptr<fv::FvFedObject> PageOf(const std::vector<std::string>& files, const std::vector<BoxMm>& boxes) {
    auto form = std::make_unique<fv::FvFedObject>();
    auto info = std::make_unique<fv::FvFormInfo>();
    info->PaperWidth = 210 * kMm;
    info->PaperLength = 297 * kMm;
    form->SetFormInfo(std::move(info));
    fv::FvLayer& layer = *form->AppendLayer(std::make_unique<fv::FvLayer>());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const BoxMm& b = boxes[i];
        auto picture = std::make_unique<fv::FvImage>();
        picture->FileName = files.at(std::min(i, files.size() - 1));
        picture->StartX = b.x * kMm;
        picture->StartY = b.y * kMm;
        picture->Width = b.width * kMm;
        picture->Height = b.height * kMm;
        layer.AppendObject(std::move(picture));
    }
    return form;
}

// An A4 form of one layer holding the file in every box.
std::unique_ptr<fv::FvFedObject> PageOf(const std::string& file, const std::vector<BoxMm>& boxes) {
    return PageOf(std::vector<std::string>{file}, boxes);
}

struct Drawn {
    int plays = 0;
    int placeholders = 0;
    int failures_passed_on = 0;
};

// The page drawn by one renderer, as every printing path draws a page;
// with `pass_errors` failures go to the caller, as the drawing control's
// own pages have them.
Drawn DrawPage(gdi::DeviceContext& dc, fv::FvFedObject& form, bool pass_errors = false,
               fv::CPictureVerdicts* decide = nullptr, fv::CPictureVerdicts* follow = nullptr) {
    fv::CFormRenderer renderer(0, false, pass_errors);
    renderer.Begin(dc, fv::kDisplayValues, &form, 100, 0);
    renderer.SetPageOrigin(fv::Point{});
    if (decide != nullptr) renderer.GetImageRenderer().DecidePictures(decide);
    if (follow != nullptr) renderer.GetImageRenderer().FollowPictures(follow);
    Drawn drawn;
    for (const auto& object : form.Layers.at(0)->Objects) {
        try {
            renderer.DrawObject(*object);
        } catch (const std::exception&) {
            ++drawn.failures_passed_on;
        }
    }
    drawn.plays = renderer.GetImageRenderer().GetMetafilesPlayed();
    drawn.placeholders = renderer.GetImageRenderer().GetPlaceholdersDrawn();
    return drawn;
}

// An A4 PDF page at `dpi`, written into memory.
struct PdfPage {
    explicit PdfPage(int dpi) : surface(&buffer, dpi) {
        buffer.open(QIODevice::WriteOnly);
        surface.SetPageLayout(gdi::PageLayout{});
        dc = std::make_unique<gdi::DeviceContext>(surface);
        dc->StartPage();
    }
    QBuffer buffer;
    gdi::PdfSurface surface;
    std::unique_ptr<gdi::DeviceContext> dc;
};

QRect DeviceRect(const BoxMm& b, int dpi) {
    const double px = dpi / 25.4;
    return QRect(static_cast<int>(std::ceil(b.x * px)) + 1, static_cast<int>(std::ceil(b.y * px)) + 1,
                 static_cast<int>(b.width * px) - 2, static_cast<int>(b.height * px) - 2);
}

class PagePictures : public ::testing::Test {
protected:
    void SetUp() override { rendertest::EnsureGuiApplication(); }
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    testsupport::TempDir dir_{"render-page-pictures"};
};

// The comb is dear in any box: refused in the first of the twenty, and the
// placeholder in the other nineteen without a second playing, whether the
// page is an image, a PDF page, or a page whose failures pass on.
TEST_F(PagePictures, APictureRefusedOnAPageIsNotPlayedAgainInItsOtherBoxes) {
    auto form = PageOf(Write("comb.emf", rendertest::Comb(5000)), TwentyBoxes());
    {
        constexpr int dpi = 150;
        gdi::ImageSurface image(1240, 1754, dpi, dpi);
        gdi::DeviceContext dc(image);
        const Drawn drawn = DrawPage(dc, *form);
        EXPECT_EQ(drawn.plays, 1) << "page image";
        EXPECT_EQ(drawn.placeholders, 20) << "page image";
        dc.EndDoc();
        // The last box lies over the others' lower parts: each shows the
        // placeholder where nothing lies over it.
        const std::vector<BoxMm> boxes = TwentyBoxes();
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const QRect r = DeviceRect(boxes[i], dpi);
            int grey = 0;
            for (int y = r.top(); y < r.top() + r.height() / 3; ++y)
                for (int x = r.left(); x <= r.right(); ++x) grey += image.Image().pixel(x, y) == kPlaceholderGrey;
            EXPECT_GT(grey, 0) << "box " << i;
        }
    }
    {
        PdfPage page(600);
        const Drawn drawn = DrawPage(*page.dc, *form);
        EXPECT_EQ(drawn.plays, 1) << "PDF page";
        EXPECT_EQ(drawn.placeholders, 20) << "PDF page";
    }
    {
        PdfPage page(600);
        const Drawn drawn = DrawPage(*page.dc, *form, true);
        EXPECT_EQ(drawn.plays, 1) << "failures passed on";
        EXPECT_EQ(drawn.failures_passed_on, 20);
    }
}

// A refusal holds for the same file in the same turn, in a box at least as
// large across and down that is given no more; a page's bound is shared by
// its pictures, what a refused one was charged until it was refused spent
// with it.
TEST_F(PagePictures, ARefusalHoldsForBoxesNoSmallerGivenNoMore) {
    fv::CPagePictures page;
    const pic::PictureSize box{800, 500};
    page.NoteRefused("a", box, 2e10, 2e10);
    const struct {
        const char* picture;
        pic::PictureSize box;
        double allowance;
        bool refused;
    } cases[] = {
        {"a", {800, 500}, 2e10, true},    // the same box
        {"a", {1600, 900}, 2e10, true},   // larger, given the same
        {"a", {800, 500}, 1e10, true},    // given less
        {"a", {1600, 900}, 3e10, false},  // larger and given more
        {"a", {799, 500}, 2e10, false},   // narrower
        {"a", {1600, 499}, 2e10, false},  // lower
        {"b", {800, 500}, 2e10, false},   // another file
    };
    for (const auto& c : cases)
        EXPECT_EQ(page.RefusedBefore(c.picture, c.box, c.allowance), c.refused)
            << c.picture << " " << c.box.Width << " x " << c.box.Height << " given " << c.allowance;

    const double bound = fv::CPagePictures::kPageAllowanceTimes * gdi::PictureAllowance(1e8);
    fv::CPagePictures bounded;
    bounded.SetPagePixels(1e8);
    EXPECT_EQ(bounded.AllowanceFor(2e10), 2e10);
    bounded.NoteDrawn("b", bound - 1.5e10);
    EXPECT_EQ(bounded.AllowanceFor(2e10), 1.5e10);
    bounded.NoteRefused("c", box, 1.5e10, 1e10);
    EXPECT_EQ(bounded.AllowanceFor(2e10), 0.5e10) << "what the refused picture was charged is spent";
    bounded.NoteRefused("d", box, 0.5e10, 0.5e10);
    EXPECT_LE(bounded.AllowanceFor(2e10), 0);
}

// Pictures drawn one by one within their boxes take from the page's bound,
// each what the dearer of a page image and a PDF page reckons, until it is
// reached: the picture given less than it costs is refused, those after it
// get what little is left, and each is the placeholder, written to the log
// as refused for its page, not for its own box. A page image draws the
// same pictures as the PDF page.
TEST_F(PagePictures, APagesPicturesStopAtThePagesBoundAndTheRestAreRefused) {
    testsupport::TempDir logs("render-page-pictures-log");
    const std::filesystem::path log = logs / "log.txt";
    ASSERT_TRUE(platform::log::open(log));
    constexpr int dpi = 300, boxes = 16;
    // Sixteen pictures of their own: none is drawn again from another.
    std::vector<std::string> files;
    for (int i = 0; i < boxes; ++i)
        files.push_back(Write("painted-" + std::to_string(i) + ".emf", rendertest::PaintedOver(4000)));
    std::vector<BoxMm> layout;
    for (int i = 0; i < boxes; ++i) layout.push_back({10 + i % 2 * 100, 10 + i / 2 * 20, 80, 50});
    auto form = PageOf(files, layout);

    // What one box of it is charged on a PDF page and on an image.
    const fv::CDeviceScale scale(dpi, dpi, 100);
    const fv::Rect device = scale.ToDeviceRect(fv::Rect{0, 0, 80 * kMm, 50 * kMm});
    const gdi::Rect box{0, 0, device.right, device.bottom};
    const std::vector<std::uint8_t> bytes = pic::ReadWholeFile(files.front());
    const pic::Metafile metafile = pic::ReadEmf(bytes);
    double on_pdf = 0, on_image = 0;
    {
        PdfPage alone(dpi);
        on_pdf = gdi::PlayMetafile(*alone.dc, metafile, box, 1);
        gdi::ImageSurface image(box.right, box.bottom, dpi, dpi);
        gdi::DeviceContext dc(image);
        on_image = gdi::PlayMetafile(dc, metafile, box, 1);
    }
    const double page_pixels = double(scale.ToDeviceX(210 * kMm)) * scale.ToDeviceY(297 * kMm);
    const double bound = fv::CPagePictures::kPageAllowanceTimes * gdi::PictureAllowance(page_pixels);
    const double each = std::max(on_pdf, on_image);
    int fit = 0;
    while ((fit + 1) * each <= bound) ++fit;
    ASSERT_LT(fit, boxes - 1) << "more boxes than the page allows: " << each << " a box of " << bound;

    PdfPage page(dpi);
    const Drawn drawn = DrawPage(*page.dc, *form);
    EXPECT_GE(drawn.plays, fit + 1) << each << " a box of " << bound;
    EXPECT_EQ(drawn.placeholders, boxes - fit) << each << " a box of " << bound;
    gdi::ImageSurface image(scale.ToDeviceX(210 * kMm), scale.ToDeviceY(297 * kMm), dpi, dpi);
    gdi::DeviceContext dc(image);
    EXPECT_EQ(DrawPage(dc, *form).placeholders, boxes - fit) << "the page image";
    platform::log::close();
    std::ifstream lines(log);
    int told = 0;
    for (std::string line; std::getline(lines, line);)
        told +=
            line.find("\" not readable: metafile: the page's pictures ask for more painting than a page may take") !=
            std::string::npos;
    EXPECT_EQ(told, 2 * (boxes - fit));
}

// A picture drawn on a screen's few pixels but refused at the print's
// resolution: decided on the print's page, the screen shows the
// placeholder the print will print, without playing it; a picture the
// print draws is drawn on the screen too.
TEST_F(PagePictures, AScreenFollowsWhatThePrintDecided) {
    const std::string dear = Write("painted.emf", rendertest::PaintedOver(8000));
    const std::string cheap = Write("cheap.emf", rendertest::PaintedOver(10));
    const std::vector<BoxMm> box{{10, 10, 80, 50}};
    const QRect on_screen = DeviceRect(box[0], 96);
    {
        auto form = PageOf(dear, box);
        gdi::ImageSurface image(794, 1123, 96, 96);
        gdi::DeviceContext dc(image);
        DrawPage(dc, *form);
        dc.EndDoc();
        int red = 0;
        for (int y = on_screen.top(); y <= on_screen.bottom(); ++y)
            for (int x = on_screen.left(); x <= on_screen.right(); ++x)
                red += image.Image().pixel(x, y) == qRgb(255, 0, 0);
        ASSERT_GT(red, on_screen.width() * on_screen.height() / 2) << "undecided, a screen draws it";
    }

    for (const auto& [file, printed] : {std::pair{dear, false}, std::pair{cheap, true}}) {
        auto form = PageOf(file, box);
        fv::CPictureVerdicts verdicts;
        PdfPage print(600);
        const Drawn decided = DrawPage(*print.dc, *form, false, &verdicts);
        EXPECT_EQ(decided.plays, 1) << file;
        const fv::FvObject* object = form->Layers.at(0)->Objects.at(0).get();
        ASSERT_NE(verdicts.Find(object), nullptr) << file;
        EXPECT_EQ(verdicts.Find(object)->drawn, printed) << file;

        // The screen's page is drawn again with the same objects.
        gdi::ImageSurface image(794, 1123, 96, 96);
        gdi::DeviceContext dc(image);
        const Drawn shown = DrawPage(dc, *form, false, nullptr, &verdicts);
        dc.EndDoc();
        int red = 0, grey = 0;
        for (int y = on_screen.top(); y <= on_screen.bottom(); ++y)
            for (int x = on_screen.left(); x <= on_screen.right(); ++x) {
                red += image.Image().pixel(x, y) == qRgb(255, 0, 0);
                grey += image.Image().pixel(x, y) == kPlaceholderGrey;
            }
        EXPECT_EQ(shown.plays, printed ? 1 : 0) << file;
        EXPECT_EQ(shown.placeholders, printed ? 0 : 1) << file;
        EXPECT_EQ(red > 0, printed) << file;
        EXPECT_EQ(grey > 0, !printed) << file;
    }
}

}  // namespace
