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
// each XObject the page places, the box it fills in whole millimetres from
// the page's top-left corner (the content's transformations followed).
constexpr const char* kPlacings = R"(import sys, fitz, re
document = fitz.open(sys.argv[1])
page = document[0]
print('forms', sum(1 for x in range(1, document.xref_length()) if document.xref_get_key(x, 'Subtype')[1] == '/Form'))
def times(m, n):
    return [m[0] * n[0] + m[1] * n[2], m[0] * n[1] + m[1] * n[3], m[2] * n[0] + m[3] * n[2],
            m[2] * n[1] + m[3] * n[3], m[4] * n[0] + m[5] * n[2] + n[4], m[4] * n[1] + m[5] * n[3] + n[5]]
ctm, saved, operands = [1, 0, 0, 1, 0, 0], [], []
height = page.rect.height
for token in re.findall(r'/?[^\s/\[\]]+', page.read_contents().decode('latin-1')):
    if token == 'q': saved.append(ctm)
    elif token == 'Q': ctm = saved.pop()
    elif token == 'cm': ctm = times([float(v) for v in operands[-6:]], ctm)
    elif token == 'Do':
        xs = [ctm[4], ctm[4] + ctm[0] + ctm[2]]
        ys = [height - ctm[5], height - (ctm[5] + ctm[1] + ctm[3])]
        print(*[round(v * 25.4 / 72) for v in (min(xs), min(ys), max(xs), max(ys))])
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
// once.
TEST_F(PagePictures, ADearPictureOnALabelSheetIsPaintedOnceAndDrawnInEveryBox) {
    constexpr int dpi = 150;
    const std::string file = Write("painted.emf", rendertest::PaintedOver(16000));
    const std::vector<BoxMm> boxes = LabelBoxes();
    const fv::CDeviceScale scale(dpi, dpi, 100);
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
        // Each object records the picture's own size, as a playing does.
        const auto& drawn = dynamic_cast<const fv::FvImage&>(*form->Layers.at(0)->Objects.at(i));
        EXPECT_EQ(drawn.BitmapWidth, static_cast<std::uint32_t>(natural.Width)) << "box " << i;
        EXPECT_EQ(drawn.BitmapHeight, static_cast<std::uint32_t>(natural.Height)) << "box " << i;
    }

    const std::string pdf = (dir_ / "labels.pdf").string();
    {
        gdi::PdfSurface surface(pdf, dpi);
        surface.SetPageLayout(gdi::PageLayout{});
        gdi::DeviceContext dc(surface);
        ASSERT_TRUE(dc.StartPage());
        const Drawn drawn = DrawPage(dc, *form);
        EXPECT_EQ(drawn.plays, 1) << "PDF page";
        EXPECT_EQ(drawn.placeholders, 0) << "PDF page";
        ASSERT_TRUE(dc.EndDoc());
    }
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

// Pages of one document drawing the picture at one size play it once: the
// later pages place the same form, each page paying for it.
TEST_F(PagePictures, PagesOfADocumentDrawingOnePictureAtOneSizePlayItOnce) {
    constexpr int dpi = 150;
    const std::string file = Write("painted.emf", rendertest::PaintedOver(40));
    auto form = PageOf(file, LabelBoxes(3));
    const std::string pdf = (dir_ / "pages.pdf").string();
    {
        gdi::PdfSurface surface(pdf, dpi);
        surface.SetPageLayout(gdi::PageLayout{});
        gdi::DeviceContext dc(surface);
        int plays = 0;
        for (int page = 0; page < 3; ++page) {
            ASSERT_TRUE(dc.StartPage());
            const Drawn drawn = DrawPage(dc, *form);
            plays += drawn.plays;
            EXPECT_EQ(drawn.placeholders, 0);
            dc.EndPage();
        }
        EXPECT_EQ(plays, 1);
        ASSERT_TRUE(dc.EndDoc());
    }
    const testsupport::ProcessResult read = testsupport::run_python(
        "import sys, fitz\n"
        "document = fitz.open(sys.argv[1])\n"
        "forms = [x for x in range(1, document.xref_length()) if document.xref_get_key(x, 'Subtype')[1] == '/Form']\n"
        "print(len(document), len(forms), [len(p.get_xobjects()) for p in document])\n",
        {pdf});
    ASSERT_EQ(read.exit_code, 0) << read.out;
    EXPECT_EQ(read.out, "3 1 [1, 1, 1]\n") << "pages, forms, the forms each page places";
}

}  // namespace
