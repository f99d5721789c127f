// What the metafiles of one page may cost together. A picture refused on a
// page is the placeholder in its other boxes without being played again,
// on a page image, on a PDF page and where failures pass to the caller; a
// page whose pictures together reach the page's bound refuses the rest as
// it refuses a picture; and a page decided at the resolution it prints at
// is shown on a screen as it prints.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <set>
#include <sstream>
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

// A picture object's box in form units (its start, and a width and height
// that are negative for a box given right to left or bottom to top) and
// its back colour.
struct ObjectBox {
    std::int32_t x, y, width, height;
    std::uint32_t back = 0xFFFFFF;
};

// An A4 form of one layer holding the files in the boxes, one to a box
// (the last of them in the rest).
std::unique_ptr<fv::FvFedObject> PageOf(const std::vector<std::string>& files, const std::vector<ObjectBox>& boxes) {
    auto form = std::make_unique<fv::FvFedObject>();
    auto info = std::make_unique<fv::FvFormInfo>();
    info->PaperWidth = 210 * kMm;
    info->PaperLength = 297 * kMm;
    form->SetFormInfo(std::move(info));
    fv::FvLayer& layer = *form->AppendLayer(std::make_unique<fv::FvLayer>());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const ObjectBox& b = boxes[i];
        auto picture = std::make_unique<fv::FvImage>();
        picture->FileName = files.at(std::min(i, files.size() - 1));
        picture->StartX = b.x;
        picture->StartY = b.y;
        picture->Width = b.width;
        picture->Height = b.height;
        picture->BackColor = b.back;
        layer.AppendObject(std::move(picture));
    }
    return form;
}

std::unique_ptr<fv::FvFedObject> PageOf(const std::vector<std::string>& files, const std::vector<BoxMm>& boxes) {
    std::vector<ObjectBox> objects;
    for (const BoxMm& b : boxes) objects.push_back({b.x * kMm, b.y * kMm, b.width * kMm, b.height * kMm});
    return PageOf(files, objects);
}

// An A4 form of one layer holding the file in every box.
std::unique_ptr<fv::FvFedObject> PageOf(const std::string& file, const std::vector<BoxMm>& boxes) {
    return PageOf(std::vector<std::string>{file}, boxes);
}
std::unique_ptr<fv::FvFedObject> PageOf(const std::string& file, const std::vector<ObjectBox>& boxes) {
    return PageOf(std::vector<std::string>{file}, boxes);
}

struct Drawn {
    int plays = 0;
    int placeholders = 0;
    int failures_passed_on = 0;
    double left = 0;  // what the page had left for its pictures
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
    drawn.left = renderer.GetImageRenderer().PagePictures().AllowanceFor(std::numeric_limits<double>::infinity());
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

// The page drawn into an A4 PDF file at `dpi`.
Drawn WritePdfPage(const std::string& pdf, fv::FvFedObject& form, int dpi) {
    gdi::PdfSurface surface(pdf, dpi);
    surface.SetPageLayout(gdi::PageLayout{});
    gdi::DeviceContext dc(surface);
    EXPECT_TRUE(dc.StartPage());
    const Drawn drawn = DrawPage(dc, form);
    EXPECT_TRUE(dc.EndDoc());
    return drawn;
}

QRect DeviceRect(const BoxMm& b, int dpi) {
    const double px = dpi / 25.4;
    return QRect(static_cast<int>(std::ceil(b.x * px)) + 1, static_cast<int>(std::ceil(b.y * px)) + 1,
                 static_cast<int>(b.width * px) - 2, static_cast<int>(b.height * px) - 2);
}

int CountOf(const QImage& image, const QRect& r, QRgb colour) {
    int count = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) count += image.pixel(x, y) == colour;
    return count;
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
// same pictures as the PDF page, and so does a PDF page that plays its
// pictures in place.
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
    // A PDF written into a device it cannot rewrite plays each picture in
    // place, rehearsed first: the page pays for the playing once.
    QFile written(QString::fromStdString((dir_ / "in-place.pdf").string()));
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    gdi::PdfSurface in_place(&written, dpi);
    in_place.SetPageLayout(gdi::PageLayout{});
    gdi::DeviceContext in_place_dc(in_place);
    ASSERT_TRUE(in_place_dc.StartPage());
    EXPECT_EQ(DrawPage(in_place_dc, *form).placeholders, boxes - fit) << "a PDF page of pictures played in place";
    platform::log::close();
    std::ifstream lines(log);
    int told = 0;
    for (std::string line; std::getline(lines, line);)
        told +=
            line.find("\" not readable: metafile: the page's pictures ask for more painting than a page may take") !=
            std::string::npos;
    EXPECT_EQ(told, 3 * (boxes - fit));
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

// Reads a PDF's first page: how many forms its document holds, then for
// each XObject the page places, the box it fills in millimetres from the
// page's top-left corner (the content's transformations followed), whole
// or to as many decimals as a second argument says.
constexpr const char* kPlacings = R"(import sys, fitz, re
document = fitz.open(sys.argv[1])
page = document[0]
print('forms', sum(1 for x in range(1, document.xref_length()) if document.xref_get_key(x, 'Subtype')[1] == '/Form'))
def times(m, n):
    return [m[0] * n[0] + m[1] * n[2], m[0] * n[1] + m[1] * n[3], m[2] * n[0] + m[3] * n[2],
            m[2] * n[1] + m[3] * n[3], m[4] * n[0] + m[5] * n[2] + n[4], m[4] * n[1] + m[5] * n[3] + n[5]]
digits = int(sys.argv[2]) if len(sys.argv) > 2 else None
ctm, saved, operands = [1, 0, 0, 1, 0, 0], [], []
height = page.rect.height
for token in re.findall(r'/?[^\s/\[\]]+', page.read_contents().decode('latin-1')):
    if token == 'q': saved.append(ctm)
    elif token == 'Q': ctm = saved.pop()
    elif token == 'cm': ctm = times([float(v) for v in operands[-6:]], ctm)
    elif token == 'Do':
        xs = [ctm[4], ctm[4] + ctm[0] + ctm[2]]
        ys = [height - ctm[5], height - (ctm[5] + ctm[1] + ctm[3])]
        print(*[round(v * 25.4 / 72, digits) for v in (min(xs), min(ys), max(xs), max(ys))])
    operands = operands + [token] if re.fullmatch(r'[-+.\d]+', token) else []
)";

// Twenty label boxes of 40 × 30 mm, five to a row.
std::vector<BoxMm> LabelBoxes(int count = 20) {
    std::vector<BoxMm> boxes;
    for (int i = 0; i < count; ++i) boxes.push_back({3 + i % 5 * 41, 10 + i / 5 * 45, 40, 30});
    return boxes;
}

// What a picture is charged in a box of `mm` at `dpi`: the dearer of a PDF
// page's and an image's reckoning, what a page pays for it.
double ChargeOf(const std::string& file, const BoxMm& mm, int dpi) {
    const fv::CDeviceScale scale(dpi, dpi, 100);
    const gdi::Rect box{0, 0, scale.ToDeviceX(mm.width * kMm), scale.ToDeviceY(mm.height * kMm)};
    const std::vector<std::uint8_t> bytes = pic::ReadWholeFile(file);
    const pic::Metafile metafile = pic::ReadEmf(bytes);
    const double allowance = gdi::kPictureAllowance;
    PdfPage pdf(dpi);
    gdi::ImageSurface image(box.right, box.bottom, dpi, dpi);
    gdi::DeviceContext dc(image);
    return std::max(gdi::RehearseMetafile(*pdf.dc, metafile, box, 1, allowance),
                    gdi::RehearseMetafile(dc, metafile, box, 1, allowance));
}

// A label sheet of one dear picture: twenty plays would take more than
// the page may spend, yet the picture is played once and drawn in every
// box, on a page image (each box the same pixels) and on a PDF page (one
// form of the document placed in every box), and the page pays for it
// once. A hatch in it is no reason to play it again: the boxes lie at
// other places of the hatch's 8 pixels, which no eye finds, and draw the
// first box's painting, its hatch where that box had it.
TEST_F(PagePictures, ADearPictureOnALabelSheetIsPaintedOnceAndDrawnInEveryBox) {
    constexpr int dpi = 150;
    const std::vector<BoxMm> boxes = LabelBoxes();
    const fv::CDeviceScale scale(dpi, dpi, 100);
    std::set<std::pair<int, int>> phases;
    for (const BoxMm& b : boxes) phases.insert({scale.ToDeviceX(b.x * kMm) % 8, scale.ToDeviceY(b.y * kMm) % 8});
    ASSERT_GT(phases.size(), 4u) << "boxes at many places of the hatch";
    for (const bool hatched : {false, true}) {
        SCOPED_TRACE(hatched ? "hatched" : "plain");
        const std::string file =
            Write(hatched ? "hatched.emf" : "painted.emf", rendertest::PaintedOver(16000, hatched));
        const double page_pixels = double(scale.ToDeviceX(210 * kMm)) * scale.ToDeviceY(297 * kMm);
        const double bound = fv::CPagePictures::kPageAllowanceTimes * gdi::PictureAllowance(page_pixels);
        const double each = ChargeOf(file, boxes[0], dpi);
        ASSERT_GT(20 * each, bound) << "twenty plays would take more than the page may spend";
        ASSERT_LT(each, gdi::kPictureAllowance) << "one play fits its box";
        auto form = PageOf(file, boxes);

        gdi::ImageSurface image(scale.ToDeviceX(210 * kMm), scale.ToDeviceY(297 * kMm), dpi, dpi);
        {
            gdi::DeviceContext dc(image);
            const Drawn drawn = DrawPage(dc, *form);
            EXPECT_EQ(drawn.plays, 1) << "page image";
            EXPECT_EQ(drawn.placeholders, 0) << "page image";
            dc.EndDoc();
        }
        const QRect first = DeviceRect(boxes[0], dpi);
        const pic::PictureSize natural = fv::CImageRenderer().GetImageSize(file);
        ASSERT_GT(natural.Width, 0);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const QRect r = DeviceRect(boxes[i], dpi);
            EXPECT_EQ(image.Image().copy(r), image.Image().copy(first)) << "box " << i;
            EXPECT_EQ(image.Image().pixel(r.center()), qRgb(255, 0, 0)) << "box " << i;
            if (hatched) {
                const QRect hatch(r.topLeft(), r.size() / 3);
                EXPECT_GT(CountOf(image.Image(), hatch, qRgb(0, 0, 0)), hatch.width() * hatch.height() / 8) << i;
            }
            // Each object records the picture's own size, as a playing does.
            const auto& drawn = dynamic_cast<const fv::FvImage&>(*form->Layers.at(0)->Objects.at(i));
            EXPECT_EQ(drawn.BitmapWidth, static_cast<std::uint32_t>(natural.Width)) << "box " << i;
            EXPECT_EQ(drawn.BitmapHeight, static_cast<std::uint32_t>(natural.Height)) << "box " << i;
        }

        const std::string pdf = (dir_ / "labels.pdf").string();
        const Drawn on_pdf = WritePdfPage(pdf, *form, dpi);
        EXPECT_EQ(on_pdf.plays, 1) << "PDF page";
        EXPECT_EQ(on_pdf.placeholders, 0) << "PDF page";
        // The document's forms, and where the page places each: the unit
        // square under the placing's transformation, in millimetres from the
        // page's top-left corner.
        const testsupport::ProcessResult read = testsupport::run_python(kPlacings, {pdf});
        ASSERT_EQ(read.exit_code, 0) << read.out;
        std::string expected = "forms 1\n";
        for (const BoxMm& b : boxes)
            expected += std::to_string(b.x) + " " + std::to_string(b.y) + " " + std::to_string(b.x + b.width) + " " +
                        std::to_string(b.y + b.height) + "\n";
        EXPECT_EQ(read.out, expected);
    }
}

// Pages of one document drawing the picture at one size play it once: the
// later pages place the same form, each page paying for it what its
// playing was charged (the last page, its boxes a little narrower, too:
// a PDF places the form scaled over them, as sharp as played).
TEST_F(PagePictures, PagesOfADocumentDrawingOnePictureAtOneSizePlayItOnce) {
    constexpr int dpi = 150;
    const std::string file = Write("painted.emf", rendertest::PaintedOver(40));
    auto form = PageOf(file, LabelBoxes(3));
    std::vector<BoxMm> narrower = LabelBoxes(3);
    for (BoxMm& b : narrower) b.width -= 1;
    auto last = PageOf(file, narrower);
    const std::string pdf = (dir_ / "pages.pdf").string();
    {
        gdi::PdfSurface surface(pdf, dpi);
        surface.SetPageLayout(gdi::PageLayout{});
        gdi::DeviceContext dc(surface);
        int plays = 0;
        std::vector<double> left;
        for (int page = 0; page < 3; ++page) {
            ASSERT_TRUE(dc.StartPage());
            const Drawn drawn = DrawPage(dc, page < 2 ? *form : *last);
            plays += drawn.plays;
            left.push_back(drawn.left);
            EXPECT_EQ(drawn.placeholders, 0);
            dc.EndPage();
        }
        EXPECT_EQ(plays, 1);
        const double bound = fv::CPagePictures::kPageAllowanceTimes * gdi::PictureAllowance(1240.0 * 1754);
        EXPECT_LT(left[0], bound) << "the first page paid for its playing";
        EXPECT_EQ(left[1], left[0]) << "the second page paid as much";
        EXPECT_EQ(left[2], left[0]) << "the third page paid as much";
        ASSERT_TRUE(dc.EndDoc());
    }
    const testsupport::ProcessResult read = testsupport::run_python(
        "import sys, fitz\n"
        "fitz.TOOLS.set_aa_level(0)\n"
        "document = fitz.open(sys.argv[1])\n"
        "forms = [x for x in range(1, document.xref_length()) if document.xref_get_key(x, 'Subtype')[1] == '/Form']\n"
        "print(len(document), len(forms), [len(p.get_xobjects()) for p in document])\n",
        {pdf});
    ASSERT_EQ(read.exit_code, 0) << read.out;
    EXPECT_EQ(read.out, "3 1 [1, 1, 1]\n") << "pages, forms, the forms each page places";
}

// Boxes placed in whole device pixels at kPixelDpi, where a pixel is 9,600
// form units.
constexpr int kPixelDpi = 150;
constexpr std::int32_t kUnitsAPixel = 1440000 / kPixelDpi;
constexpr std::uint32_t kRedBack = 0x0000FF, kBlueBack = 0xFF0000, kGreenBack = 0x00FF00;

ObjectBox PixelBox(int x, int y, int width, int height, std::uint32_t back = 0xFFFFFF) {
    return {x * kUnitsAPixel, y * kUnitsAPixel, width * kUnitsAPixel, height * kUnitsAPixel, back};
}
QRect PixelsOf(const ObjectBox& b) {
    return QRect(b.x / kUnitsAPixel, b.y / kUnitsAPixel, b.width / kUnitsAPixel, b.height / kUnitsAPixel);
}

// The page image of the form at kPixelDpi.
QImage PageImage(fv::FvFedObject& form, Drawn* drawn = nullptr) {
    gdi::ImageSurface image(1240, 1754, kPixelDpi, kPixelDpi);
    gdi::DeviceContext dc(image);
    const Drawn page = DrawPage(dc, form);
    if (drawn != nullptr) *drawn = page;
    dc.EndDoc();
    return image.Image().convertToFormat(QImage::Format_RGB32);
}

// The PDF page of the form at kPixelDpi as PyMuPDF renders it at that
// resolution: drawn from paintings placed in their boxes or, where
// `in_place`, into a device the document cannot be rewritten on, each
// picture played in its box.
QImage PdfPageImage(fv::FvFedObject& form, const std::filesystem::path& dir, bool in_place, Drawn* drawn = nullptr) {
    const std::string pdf = (dir / (in_place ? "in-place.pdf" : "painted.pdf")).string();
    const std::string png = (dir / "page.png").string();
    {
        QFile file(QString::fromStdString(pdf));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        std::unique_ptr<gdi::PdfSurface> surface = in_place ? std::make_unique<gdi::PdfSurface>(&file, kPixelDpi)
                                                            : std::make_unique<gdi::PdfSurface>(pdf, kPixelDpi);
        surface->SetPageLayout(gdi::PageLayout{});
        gdi::DeviceContext dc(*surface);
        EXPECT_TRUE(dc.StartPage());
        const Drawn page = DrawPage(dc, form);
        if (drawn != nullptr) *drawn = page;
        EXPECT_TRUE(dc.EndDoc());
    }
    const testsupport::ProcessResult shown = testsupport::run_python(
        "import sys, fitz\n"
        "fitz.TOOLS.set_aa_level(0)\n"
        "document = fitz.open(sys.argv[1])\n"
        "document[0].get_pixmap(dpi=int(sys.argv[2])).save(sys.argv[3])\n",
        {pdf, std::to_string(kPixelDpi), png});
    EXPECT_EQ(shown.exit_code, 0) << shown.out;
    return QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
}

// A page drawn on an image and on a PDF page.
struct Shown {
    QImage image, pdf;
};

// The page of the file in the boxes, the page image playing the picture
// `plays` times, the PDF page `pdf_plays` times (as often unless given).
Shown ShownPlaying(const std::string& file, const std::vector<ObjectBox>& boxes, const std::filesystem::path& dir,
                   int plays, int pdf_plays = -1) {
    auto form = PageOf(file, boxes);
    Drawn on_image, on_pdf;
    Shown shown{PageImage(*form, &on_image), PdfPageImage(*form, dir, false, &on_pdf)};
    EXPECT_EQ(on_image.plays, plays) << "page image";
    EXPECT_EQ(on_pdf.plays, pdf_plays < 0 ? plays : pdf_plays) << "PDF page";
    return shown;
}

// The box drawn alone, the PDF page's picture played in place.
Shown Alone(const std::string& file, const ObjectBox& box, const std::filesystem::path& dir) {
    auto alone = PageOf(file, std::vector<ObjectBox>{box});
    return {PageImage(*alone), PdfPageImage(*alone, dir, true)};
}

// The pixels of `r` (with a pixel around it) that differ by more than
// `most` in a colour.
int Differing(const QImage& a, const QImage& b, const QRect& r, int most = 2) {
    int differing = 0;
    const QRect around = r.adjusted(-1, -1, 1, 1);
    for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            differing += std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                   std::abs(qBlue(p) - qBlue(q))}) > most;
        }
    return differing;
}

// The same where a PDF viewer's rounding may set an edge a pixel apart
// (a hairline on a pixel's border, an edge's anti-aliasing): a pixel
// differs when nothing within a pixel of it in the other image has its
// colour, either way.
int DifferingBeyondAPixel(const QImage& a, const QImage& b, const QRect& r) {
    const auto near = [](QRgb p, QRgb q) {
        return std::max(
                   {std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))}) <= 32;
    };
    const auto found_near = [&](const QImage& in, int x, int y, QRgb colour) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (near(in.pixel(x + dx, y + dy), colour)) return true;
        return false;
    };
    int differing = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            differing += !found_near(b, x, y, a.pixel(x, y)) || !found_near(a, x, y, b.pixel(x, y));
    return differing;
}

// A picture takes of its box what it draws with and does not set: a text
// in the opaque mode its box's back colour, and so do a hatch's gaps.
// Every box of a page shows what that box alone shows (on the page image,
// its box's painting; on a PDF page, the picture played in place), whether
// it was played or drawn from another box's painting: a painting serves
// the boxes that give the picture the same, and no other. A page of
// Japanese text alone takes the back colour by its text.
TEST_F(PagePictures, EachBoxShowsThePictureAsThatBoxAloneShowsIt) {
    constexpr std::uint32_t kWhiteBack = 0xFFFFFF, kYellowBack = 0x00FFFF;
    const struct {
        const char* name;
        std::string emf;
        std::vector<ObjectBox> boxes;
        std::vector<QRgb> colours;
        int plays;
    } pages[] = {
        {"hatched.emf",
         rendertest::TakingItsPagesColours(),
         {
             PixelBox(60, 60, 240, 180, kRedBack), PixelBox(360, 60, 240, 180, kBlueBack),
             PixelBox(660, 60, 240, 180, kGreenBack),
             PixelBox(60, 300, 240, 180, kRedBack),  // the first box's colour: its painting
         },
         {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 255, 0), qRgb(255, 0, 0)},
         3},
        {"text.emf",
         rendertest::OpaqueJapaneseText(),
         {
             PixelBox(60, 60, 240, 180, kWhiteBack), PixelBox(360, 60, 240, 180, kYellowBack),
             PixelBox(660, 60, 240, 180, kBlueBack),
             PixelBox(360, 300, 240, 180, kYellowBack),  // the second box's colour: its painting
         },
         {qRgb(255, 255, 255), qRgb(255, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)},
         3},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        const std::string file = Write(page.name, page.emf);
        const Shown shown = ShownPlaying(file, page.boxes, dir_.path(), page.plays);
        for (std::size_t i = 0; i < page.boxes.size(); ++i) {
            SCOPED_TRACE(i);
            const Shown alone = Alone(file, page.boxes[i], dir_.path());
            const QRect r = PixelsOf(page.boxes[i]);
            EXPECT_EQ(Differing(shown.image, alone.image, r), 0) << "page image";
            // A text's cell under a glyph may end a pixel apart where the
            // PDF's reader rounds its edge; a box of another colour differs
            // by whole cells.
            EXPECT_LE(DifferingBeyondAPixel(shown.pdf, alone.pdf, r), r.width() / 16) << "PDF page";
            EXPECT_GT(CountOf(shown.image, r, page.colours[i]), r.width() * r.height() / 8) << "its own colour";
            EXPECT_GT(CountOf(shown.image, r, qRgb(0, 0, 0)), r.width() * r.height() / 100) << "its black";
        }
    }
}

// A box of another size plays the picture at its own size: one twice as
// large, and on a page image one of nearly the first's size too, which the
// first's painting would serve stretched (lines a pixel wide as two grey
// ones): lines and texts are cheap to play. Every box of the page image
// shows what it alone shows. A PDF page plays no box of nearly a painted
// one's size: it places that form scaled, its lines and texts as sharp as
// played, within the stretch (a twentieth) of where they are played.
TEST_F(PagePictures, ABoxOfAnotherSizePlaysThePictureAtItsOwnSizeOnAnImage) {
    // Of a near box's pixels, how many may differ beyond a pixel on the
    // PDF page: a line none, a text as a twentieth wider moves it.
    const struct {
        const char* name;
        std::string emf;
        int near_pdf_part;  // 0: none
    } pictures[] = {{"lettered.emf", rendertest::TakingItsPagesColours(false), 20},
                    {"grid.emf", rendertest::Grid(49), 0}};
    const std::vector<ObjectBox> boxes{
        PixelBox(60, 60, 240, 180, kBlueBack), PixelBox(360, 60, 480, 360, kBlueBack),  // twice as large
        PixelBox(60, 500, 251, 172, kBlueBack),                                         // nearly the first's size
        PixelBox(360, 500, 236, 180, kBlueBack),                                        // narrower by four pixels
    };
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.name);
        const std::string file = Write(picture.name, picture.emf);
        const Shown page = ShownPlaying(file, boxes, dir_.path(), 4, 2);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            SCOPED_TRACE(i);
            const Shown alone = Alone(file, boxes[i], dir_.path());
            const QRect r = PixelsOf(boxes[i]);
            EXPECT_EQ(Differing(page.image, alone.image, r), 0) << "page image";
            const int most = i < 2 || picture.near_pdf_part == 0 ? 0 : r.width() * r.height() / picture.near_pdf_part;
            EXPECT_LE(DifferingBeyondAPixel(page.pdf, alone.pdf, r), most) << "PDF page";
        }
    }
}

// The boxes of a label sheet drawn one by one in the designer, each a
// tenth of a millimetre narrower than the last, hold a picture too dear to
// be played in every one of them, and dear to play again: the first box's
// playing is the page's, and the others are drawn from the painting of the
// box nearest in size, stretched over them, so that every box shows the
// picture at the cost of one and no other picture of the page is refused
// for them. A page image and a PDF page (a form placed over each box)
// play the same boxes.
TEST_F(PagePictures, ADearPictureOnLabelBoxesDrawnOneByOneIsDrawnInEveryBox) {
    const std::string file = Write("painted.emf", rendertest::PaintedOver(32000));
    // Dearer than what one of the boxes costs: more than replays paid from
    // the page's own bound would leave it.
    const std::string other = Write("other.emf", rendertest::PaintedOver(40000));
    std::vector<ObjectBox> boxes;
    for (int i = 0; i < 20; ++i)
        boxes.push_back({(3 + i % 5 * 41) * kMm, (10 + i / 5 * 45) * kMm, (400 - i) * kMm / 10, 30 * kMm});
    boxes.push_back({3 * kMm, 200 * kMm, 40 * kMm, 30 * kMm});  // another picture, after them
    const double page_pixels = 1240.0 * 1754;
    const double bound = fv::CPagePictures::kPageAllowanceTimes * gdi::PictureAllowance(page_pixels);
    const double each = ChargeOf(file, BoxMm{0, 0, 38, 30}, kPixelDpi);
    ASSERT_GT(10 * each, bound) << "ten plays would be too many";
    ASSERT_LT(ChargeOf(file, BoxMm{0, 0, 40, 30}, kPixelDpi) + ChargeOf(other, BoxMm{0, 0, 40, 30}, kPixelDpi), bound)
        << "the other picture fits beside the first box's";
    std::vector<std::string> files(20, file);
    files.push_back(other);
    auto form = PageOf(files, boxes);
    const fv::CDeviceScale scale(kPixelDpi, kPixelDpi, 100);
    std::set<int> widths;
    for (int i = 0; i < 20; ++i) widths.insert(scale.ToDeviceX(boxes[i].width));
    ASSERT_GT(widths.size(), 10u) << "boxes of more sizes than the page can play";
    Drawn drawn;
    const QImage image = PageImage(*form, &drawn);
    EXPECT_EQ(drawn.plays, 2) << "page image: the first box and the other picture";
    EXPECT_EQ(drawn.placeholders, 0) << "page image";
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const ObjectBox& b = boxes[i];
        // Its red over the box within its frame, and nothing beyond it.
        const QRect r(scale.ToDeviceX(b.x), scale.ToDeviceY(b.y), scale.ToDeviceX(b.width), scale.ToDeviceY(b.height));
        const QRect inside = r.adjusted(1, 1, -1, -1);
        EXPECT_EQ(CountOf(image, inside, qRgb(255, 0, 0)), inside.width() * inside.height()) << "box " << i;
        EXPECT_EQ(CountOf(image, QRect(r.right() + 1, r.top(), 3, r.height()), qRgb(255, 255, 255)), 3 * r.height())
            << "box " << i;
    }

    const std::string pdf = (dir_ / "labels.pdf").string();
    const Drawn on_pdf = WritePdfPage(pdf, *form, kPixelDpi);
    EXPECT_EQ(on_pdf.plays, drawn.plays) << "PDF page";
    EXPECT_EQ(on_pdf.placeholders, 0) << "PDF page";
    const testsupport::ProcessResult read = testsupport::run_python(kPlacings, {pdf, "1"});
    ASSERT_EQ(read.exit_code, 0) << read.out;
    std::istringstream placings(read.out);
    std::string word;
    int forms = 0;
    placings >> word >> forms;
    EXPECT_EQ(forms, drawn.plays);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        double left = 0, top = 0, right = 0, bottom = 0;
        ASSERT_TRUE(placings >> left >> top >> right >> bottom) << "box " << i;
        const double mm = 1.0 / kMm;
        // Whole device pixels of 0.17 mm, read to a tenth of a millimetre.
        EXPECT_NEAR(left, boxes[i].x * mm, 0.3) << "box " << i;
        EXPECT_NEAR(top, boxes[i].y * mm, 0.3) << "box " << i;
        EXPECT_NEAR(right - left, boxes[i].width * mm, 0.3) << "box " << i;
        EXPECT_NEAR(bottom - top, boxes[i].height * mm, 0.3) << "box " << i;
    }
}

// A screen follows the print box by box: every box the print draws from
// a painting stretched it draws too, from its own painting, and it plays
// the picture no more often than the print.
TEST_F(PagePictures, AScreenDrawsEveryBoxThePrintDrawsOfADearPictureOnBoxesDrawnOneByOne) {
    const std::string file = Write("painted.emf", rendertest::PaintedOver(32000));
    std::vector<ObjectBox> boxes;
    for (int i = 0; i < 20; ++i)
        boxes.push_back({(3 + i % 5 * 41) * kMm, (10 + i / 5 * 45) * kMm, (400 - i) * kMm / 10, 30 * kMm});
    auto form = PageOf(file, boxes);
    fv::CPictureVerdicts verdicts;
    PdfPage print(kPixelDpi);
    const Drawn decided = DrawPage(*print.dc, *form, false, &verdicts);
    EXPECT_EQ(decided.placeholders, 0);
    EXPECT_EQ(decided.plays, 1);
    for (const auto& object : form->Layers.at(0)->Objects) {
        const fv::CPictureVerdicts::Verdict* verdict = verdicts.Find(object.get());
        ASSERT_NE(verdict, nullptr);
        EXPECT_TRUE(verdict->drawn);
    }

    // The screen's page is drawn again with the same objects.
    gdi::ImageSurface image(1240, 1754, kPixelDpi, kPixelDpi);
    gdi::DeviceContext dc(image);
    const Drawn shown = DrawPage(dc, *form, false, nullptr, &verdicts);
    dc.EndDoc();
    EXPECT_EQ(shown.plays, decided.plays);
    EXPECT_EQ(shown.placeholders, 0);
    const fv::CDeviceScale scale(kPixelDpi, kPixelDpi, 100);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const ObjectBox& b = boxes[i];
        const QRect inside =
            QRect(scale.ToDeviceX(b.x), scale.ToDeviceY(b.y), scale.ToDeviceX(b.width), scale.ToDeviceY(b.height))
                .adjusted(1, 1, -1, -1);
        EXPECT_EQ(CountOf(image.Image(), inside, qRgb(255, 0, 0)), inside.width() * inside.height()) << "box " << i;
    }
}

}  // namespace
