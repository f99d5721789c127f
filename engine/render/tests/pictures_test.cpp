// Pictures, picture fields and OLE objects drawn through the page
// protocol on images, read back pixel by pixel and compared with Pillow
// decoding and turning the same files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/model/objects/fv_image.h"
#include "engine/model/objects/fv_image_field.h"
#include "engine/model/objects/fv_ole.h"
#include "engine/render/image_renderer.h"
#include "engine/render/tests/render_test_page.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/image_surface.h"
#include "platform/picture/picture_file.h"
#include "testsupport/testsupport.h"

namespace {

using rendertest::Page;

struct Reference {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    QRgb at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return qRgb(rgb[i], rgb[i + 1], rgb[i + 2]);
    }
};

Reference ReadReference(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> b = platform::picture::ReadWholeFile(path.string());
    Reference r;
    r.width = b[0] | b[1] << 8 | b[2] << 16 | b[3] << 24;
    r.height = b[4] | b[5] << 8 | b[6] << 16 | b[7] << 24;
    r.rgb.assign(b.begin() + 8, b.end());
    return r;
}

int Difference(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

class Pictures : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        rendertest::EnsureGuiApplication();
        dir_ = new testsupport::TempDir("render-pictures");
        const testsupport::ProcessResult r = testsupport::run(
            {"/usr/bin/python3", ORVANE_SOURCE_DIR "/platform/picture/tests/make_pictures.py", dir_->path().string()});
        ASSERT_EQ(r.exit_code, 0) << r.out;
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static std::string File(const std::string& name) { return (*dir_ / name).string(); }
    static std::string WriteFile(const std::string& name, const std::string& bytes) {
        std::ofstream(File(name), std::ios::binary) << bytes;
        return File(name);
    }
    static testsupport::TempDir* dir_;
};
testsupport::TempDir* Pictures::dir_ = nullptr;

// A picture object of `w` × `h` pixels (before turning) at (10, 10) px.
template <class T>
T& AddPicture(Page& page, const std::string& path, int direction, double w, double h) {
    auto object = std::make_unique<T>();
    object->FileName = path;
    object->Direction = direction;
    object->StartX = page.px(10);
    object->StartY = page.px(10);
    object->Width = page.px(w);
    object->Height = page.px(h);
    return page.Add(std::move(object));
}

// The device box of an object as the renderer places it on this page.
QRect DeviceBox(Page& page, const fv::FvObject& object) {
    fv::Rect r = object.GetRect(false);
    r.Normalize();
    const double k = 300.0 / 1440000.0;
    return QRect(QPoint(int(r.left * k), int(r.top * k)), QPoint(int(r.right * k) - 1, int(r.bottom * k) - 1));
    (void)page;
}

// A page whose white can only come from a picture drawn on it (a picture
// that fails under a memory cap may leave it as it was).
void BlackPage(Page& page, int width, int height) {
    page.dc().FillRect(platform::gdi::Rect{0, 0, width, height}, platform::gdi::LogBrush::Solid(0));
}

TEST_F(Pictures, EveryFormatInEveryDirectionMatchesPillow) {
    struct Case {
        const char* name;
        int tolerance;
    };
    const Case cases[] = {
        {"bmp1.bmp", 0},  {"bmp4.bmp", 0},       {"bmp8.bmp", 0},         {"bmp16.bmp", 4},   {"bmp24.bmp", 0},
        {"bmp32.bmp", 0}, {"bmp1_core.bmp", 0},  {"bmp8_topdown.bmp", 0}, {"colour.jpg", 3},  {"grey.jpg", 3},
        {"alpha.png", 0}, {"background.png", 1}, {"gamma.png", 1},        {"palette.png", 0}, {"rgb.tif", 0},
        {"grey.tif", 0},  {"rle8.bmp", 0},       {"rle4.bmp", 0},
    };
    for (const Case& c : cases) {
        for (int direction = 1; direction <= 4; ++direction) {
            SCOPED_TRACE(std::string(c.name) + " direction " + std::to_string(direction));
            Page page(120, 120, 300);
            page.layer().PrintDpiX = page.layer().PrintDpiY = 300;
            auto& picture = AddPicture<fv::FvImage>(page, File(c.name), direction, 37, 23);
            picture.StartX = picture.StartY = page.px(50);  // every direction's box on the page
            page.Render();
            const QRect box = DeviceBox(page, picture);
            const Reference ref = ReadReference(
                File(std::string(c.name) + (direction == 1 ? "" : ".dir" + std::to_string(direction)) + ".rgb"));
            ASSERT_EQ(box.width(), ref.width);
            ASSERT_EQ(box.height(), ref.height);
            int worst = 0;
            for (int y = 0; y < ref.height; ++y)
                for (int x = 0; x < ref.width; ++x)
                    worst = std::max(worst, Difference(page.at(box.left() + x, box.top() + y), ref.at(x, y)));
            EXPECT_LE(worst, c.tolerance);
            // Nothing outside the box.
            EXPECT_EQ(page.at(box.left() - 1, box.top()), rendertest::kWhite);
            EXPECT_EQ(page.at(box.right() + 1, box.bottom()), rendertest::kWhite);
        }
    }
}

TEST_F(Pictures, StretchedPicturesTakeTheNearestPixel) {
    // 37 × 23 drawn three times as large: every 3 × 3 block is one pixel.
    Page page(160, 120, 300);
    page.layer().PrintDpiX = page.layer().PrintDpiY = 300;
    auto& picture = AddPicture<fv::FvImage>(page, File("bmp24.bmp"), 1, 111, 69);
    page.Render();
    const QRect box = DeviceBox(page, picture);
    const Reference ref = ReadReference(File("bmp24.bmp.rgb"));
    int wrong = 0;
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x) wrong += page.at(box.left() + x, box.top() + y) != ref.at(x / 3, y / 3);
    EXPECT_EQ(wrong, 0);
}

// Drawn smaller than it is, the picture looks as Pillow reduces it (the
// pixel nearest each centre), upright and turned; the same object drawn
// larger afterwards is decoded again for the larger box.
TEST_F(Pictures, PicturesDrawnSmallerTakeTheNearestPixelAndLargerDecodeAgain) {
    for (const char* name : {"colour.jpg", "rgb.png", "rgb.tif", "bmp24.bmp"}) {
        SCOPED_TRACE(name);
        const Reference small = ReadReference(File(std::string(name) + ".small.rgb"));
        const Reference whole = ReadReference(File(std::string(name) + ".rgb"));
        const int tolerance = std::string(name).ends_with(".jpg") ? 3 : 0;
        fv::FvImage picture;
        picture.FileName = File(name);
        fv::CImageRenderer drawer;
        drawer.SetPassErrors(true);
        for (const int direction : {1, 2}) {
            picture.Direction = direction;
            const bool turned = direction == 2;
            platform::gdi::ImageSurface surface(small.width, small.width, 300, 300);
            platform::gdi::DeviceContext dc(surface);
            drawer.DrawImage(
                picture, dc,
                turned ? fv::Rect{0, 0, small.height, small.width} : fv::Rect{0, 0, small.width, small.height});
            dc.EndDoc();
            EXPECT_EQ(picture.BitmapWidth, 37u) << "the picture's own size";
            int worst = 0;
            for (int y = 0; y < small.height; ++y) {
                for (int x = 0; x < small.width; ++x) {
                    // A quarter turn clockwise puts (x, y) at (height - 1 - y, x).
                    const QPoint at = turned ? QPoint(small.height - 1 - y, x) : QPoint(x, y);
                    worst = std::max(worst, Difference(surface.Image().pixel(at), small.at(x, y)));
                }
            }
            EXPECT_LE(worst, tolerance) << "direction " << direction;
        }
        picture.Direction = 1;
        platform::gdi::ImageSurface surface(whole.width, whole.height, 300, 300);
        platform::gdi::DeviceContext dc(surface);
        drawer.DrawImage(picture, dc, fv::Rect{0, 0, whole.width, whole.height});
        dc.EndDoc();
        int worst = 0;
        for (int y = 0; y < whole.height; ++y)
            for (int x = 0; x < whole.width; ++x)
                worst = std::max(worst, Difference(surface.Image().pixel(x, y), whole.at(x, y)));
        EXPECT_LE(worst, tolerance) << "drawn at its own size after a smaller drawing";
    }
}

// Files of a few kilobytes declaring 16384 x 16384 white pixels drawn into
// a box of 60 px with room for 256 MB: white, not the placeholder of a
// gigabyte that could not be had. Exits 0 for a white box.
[[noreturn]] void DrawUnderMemoryCap(const std::string& path) {
    testsupport::limit_memory_to_current_plus(std::size_t{256} << 20);
    Page page(80, 80, 300);
    auto& picture = AddPicture<fv::FvImage>(page, path, 1, 60, 40);
    BlackPage(page, 80, 80);
    page.Render();
    const QRect box = DeviceBox(page, picture);
    std::_Exit(page.countIn(box, rendertest::kWhite) == box.width() * box.height() ? 0 : 1);
}

TEST_F(Pictures, TinyFilesOfHugePicturesDrawInTheMemoryOfTheirBox) {
    for (const char* name : {"white-huge.png", "white-fax.tif", "shared-strips.tif"}) {
        SCOPED_TRACE(name);
        EXPECT_EXIT(DrawUnderMemoryCap(File(name)), testing::ExitedWithCode(0), "");
    }
}

// A run-length bitmap draws as the device draws it: its runs in their
// colours, the pixels its runs skip leaving the page as it was; so does an
// EMF whose only record stretches that bitmap over its frame.
TEST_F(Pictures, RunLengthBitmapsDrawTheirRunsAlsoInsideAMetafile) {
    for (const char* name : {"rle8-red-blue.bmp", "rle8-red-blue.emf"}) {
        SCOPED_TRACE(name);
        Page page(80, 40, 300);
        AddPicture<fv::FvImage>(page, File(name), 1, 32, 8);  // 16 x 4 pixels drawn twice as large
        fv::PageRenderOptions options;
        options.rethrow_errors = true;
        page.Render(options);
        EXPECT_EQ(page.countIn(QRect(10, 10, 16, 8), qRgb(255, 0, 0)), 16 * 8);
        EXPECT_EQ(page.countIn(QRect(26, 10, 16, 8), qRgb(0, 0, 255)), 16 * 8);
        EXPECT_EQ(page.countIn(QRect(0, 0, 80, 40), rendertest::kWhite), 80 * 40 - 32 * 8);
    }
    Page page(40, 40, 300);
    AddPicture<fv::FvImage>(page, File("rle8-skips.bmp"), 1, 8, 6);
    page.Render();
    const std::vector<std::uint8_t> ref = platform::picture::ReadWholeFile(File("rle8-skips.bmp.rgba"));
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            const std::uint8_t* p = ref.data() + 8 + 4 * (y * 8 + x);
            EXPECT_EQ(page.at(10 + x, 10 + y), p[3] == 0 ? rendertest::kWhite : qRgb(p[0], p[1], p[2]))
                << x << ", " << y;
        }
    }
}

// `objects` objects draw the file into a box of `box` x `box` pixels with
// room for `cap_mb` MB: objects naming one file share one bitmap, and a
// turned picture is turned as it is decoded, not copied to be turned.
// Exits 0 when every box is white and the objects share their bitmap.
[[noreturn]] void DrawManyUnderMemoryCap(const std::string& path, int objects, int direction, int box, int cap_mb) {
    Page page(box + 20, box + 20, 300);
    std::vector<fv::FvImage*> pictures;
    for (int i = 0; i < objects; ++i) {
        fv::FvImage& picture = AddPicture<fv::FvImage>(page, path, direction, box, box);
        // The turned box from (10, 10) too.
        fv::Rect r = picture.GetRect(false);
        r.Normalize();
        picture.StartX += page.px(10) - r.left;
        picture.StartY += page.px(10) - r.top;
        pictures.push_back(&picture);
    }
    BlackPage(page, box + 20, box + 20);
    testsupport::limit_memory_to_current_plus(std::size_t(cap_mb) << 20);
    page.Render();
    bool shared = true;
    for (const fv::FvImage* p : pictures) shared = shared && p->Decoded.Bitmap == pictures.front()->Decoded.Bitmap;
    const bool white = page.countIn(QRect(10, 10, box, box), rendertest::kWhite) == box * box;
    std::_Exit(white && shared ? 0 : 1);
}

TEST_F(Pictures, ObjectsNamingOneFileShareItsBitmapAndTurnedOnesAreNotCopied) {
    // Sixteen bitmaps of 16 MB would not fit in 128 MB; a turned bitmap of
    // 61 MB and a copy to turn it would not fit in 88 MB.
    EXPECT_EXIT(DrawManyUnderMemoryCap(File("white-fax.tif"), 16, 1, 2000, 128), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(DrawManyUnderMemoryCap(File("white-huge.png"), 1, 2, 3900, 88), testing::ExitedWithCode(0), "");
}

// Boxes of one file alternately wide and tall: the file is decoded once
// more for the second shape, at a size serving both, and every later box is
// reduced from that bitmap (each decoded the file again before: a thousand
// objects took 12.7 s). Every box is drawn whole.
TEST_F(Pictures, BoxesOfManyShapesNamingOneFileDecodeItOnceMore) {
    Page page(260, 260, 300);
    std::vector<fv::FvImage*> pictures;
    for (int i = 0; i < 20; ++i) {
        const bool wide = i % 2 == 0;
        fv::FvImage& picture = AddPicture<fv::FvImage>(page, File("white-fax.tif"), 1, wide ? 240 : 24, wide ? 24 : 240);
        pictures.push_back(&picture);
    }
    BlackPage(page, 260, 260);
    page.Render();
    std::set<const platform::picture::Dib*> decoded;
    for (const fv::FvImage* p : pictures) decoded.insert(p->Decoded.Bitmap.get());
    EXPECT_EQ(decoded.size(), 2u);
    EXPECT_EQ(pictures.back()->Decoded.Bitmap, pictures[1]->Decoded.Bitmap);
    EXPECT_EQ(page.countIn(DeviceBox(page, *pictures[0]), rendertest::kWhite),
              DeviceBox(page, *pictures[0]).width() * DeviceBox(page, *pictures[0]).height());
    EXPECT_EQ(page.countIn(DeviceBox(page, *pictures[1]), rendertest::kWhite),
              DeviceBox(page, *pictures[1]).width() * DeviceBox(page, *pictures[1]).height());
}

TEST_F(Pictures, UnreadableFilesDrawThePlaceholderEmptyAndUnknownOnesNothing) {
    const std::string broken = WriteFile("broken.bmp", "BM" + std::string(100, '\x7f'));
    const std::string empty = WriteFile("empty.png", "");
    const std::string tiny = WriteFile("tiny.bmp", "BM1234");
    const std::string unknown = WriteFile("unknown.dat", std::string(200, 'x'));
    std::string jpeg = platform::picture::ReadWholeFile(File("colour.jpg")).size() > 0 ? File("colour.jpg") : "";
    std::vector<std::uint8_t> jpeg_bytes = platform::picture::ReadWholeFile(jpeg);
    jpeg_bytes.resize(jpeg_bytes.size() * 2 / 3);
    const std::string cut_jpeg = WriteFile("cut.jpg", std::string(jpeg_bytes.begin(), jpeg_bytes.end()));
    struct Case {
        std::string path;
        bool placeholder;
    };
    const Case cases[] = {{broken, true},  {File("missing.bmp"), true}, {cut_jpeg, true}, {empty, false}, {tiny, false},
                          {unknown, false}};
    const QRgb frame = qRgb(0x40, 0x40, 0x40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Page page(80, 80, 300);
        auto& picture = AddPicture<fv::FvImage>(page, c.path, 1, 32, 32);
        page.Render();
        const QRect box = DeviceBox(page, picture);
        EXPECT_EQ(page.at(box.left(), box.top()) == frame, c.placeholder);
        if (!c.placeholder) {
            EXPECT_EQ(page.countIn(box, rendertest::kWhite), box.width() * box.height());
        }
    }
}

TEST_F(Pictures, PassedOnErrorsReachTheCaller) {
    Page page(80, 80, 300);
    AddPicture<fv::FvImage>(page, File("missing.bmp"), 1, 32, 32);
    fv::PageRenderOptions options;
    options.rethrow_errors = true;
    EXPECT_THROW(page.Render(options), std::exception);
}

TEST_F(Pictures, RelativeNamesAreFoundInThePictureDirectories) {
    Page page(80, 80, 300);
    auto& picture = AddPicture<fv::FvImage>(page, "bmp24.bmp", 1, 37, 23);
    fv::PageRenderOptions options;
    options.picture_directories = "/nonexistent;" + dir_->path().string();
    page.Render(options);
    const Reference ref = ReadReference(File("bmp24.bmp.rgb"));
    const QRect box = DeviceBox(page, picture);
    EXPECT_EQ(page.at(box.left() + 5, box.top() + 7), ref.at(5, 7));
}

TEST_F(Pictures, FieldFittedToThePicturesAspectAndGivenItsBoxBack) {
    // A 40 × 20 picture in a square field of 60 px: drawn 60 × 30 in the top half.
    Page page(100, 100, 300);
    auto& field = AddPicture<fv::FvImageField>(page, File("wide.bmp"), 1, 60, 60);
    // Pillow's 40 × 20 bitmap: left half red, right half blue.
    const testsupport::ProcessResult made =
        testsupport::run({"/usr/bin/python3", "-c",
                          "import sys\nfrom PIL import Image\nim=Image.new('RGB',(40,20),(255,0,0))\n"
                          "im.paste((0,0,255),(20,0,40,20))\nim.save(sys.argv[1])\n",
                          File("wide.bmp")});
    ASSERT_EQ(made.exit_code, 0);
    field.KeepRatio = 1;
    const fv::Rect before = field.GetRect(false);
    page.Render();
    EXPECT_EQ(field.GetRect(false), before) << "the object's rectangle is given back";
    EXPECT_EQ(page.at(15, 15), qRgb(255, 0, 0));
    EXPECT_EQ(page.at(65, 35), qRgb(0, 0, 255));
    EXPECT_EQ(page.at(40, 45), rendertest::kWhite) << "the lower half stays empty";
}

TEST_F(Pictures, FieldAtNaturalSizeIsAnchoredAtItsDirectionsCorner) {
    // 37 × 23 pixels at 150 dpi on a 300 dpi page: 74 × 46 device pixels,
    // from the corner of the direction, in a box of 100 × 100.
    struct Case {
        int direction;
        bool right, bottom;  // the corner of the box the picture keeps
        QSize size;
    };
    const Case cases[] = {
        {1, false, false, {74, 46}}, {2, true, false, {46, 74}}, {3, true, true, {74, 46}}, {4, false, true, {46, 74}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        Page page(260, 260, 300);
        auto& field = AddPicture<fv::FvImageField>(page, File("bmp24.bmp"), c.direction, 100, 100);
        field.StartX = field.StartY = page.px(120);
        field.ImageAdjust = 0;
        field.ImageDpi = 150;
        const fv::Rect before = field.GetRect(false);
        const QRect box = DeviceBox(page, field);
        page.Render();
        EXPECT_EQ(field.GetRect(false), before);
        const QPoint corner(c.right ? box.right() + 1 - c.size.width() : box.left(),
                            c.bottom ? box.bottom() + 1 - c.size.height() : box.top());
        const QRect drawn(corner, c.size);
        EXPECT_EQ(page.countIn(drawn, rendertest::kWhite), 0);
        EXPECT_EQ(page.countIn(drawn.adjusted(-1, -1, 1, 1), rendertest::kWhite),
                  2 * (c.size.width() + c.size.height()) + 4);
    }
}

TEST_F(Pictures, FramedPictureGetsItsFrame) {
    Page page(80, 80, 300);
    auto& picture = AddPicture<fv::FvImage>(page, File("bmp24.bmp"), 1, 37, 23);
    picture.Frame = 1;
    picture.LineColor = 0x0000FF;  // red
    picture.LineWidth = page.px(1);
    page.Render();
    EXPECT_EQ(page.at(10, 20), qRgb(255, 0, 0));
    EXPECT_EQ(page.at(30, 10), qRgb(255, 0, 0));
}

TEST_F(Pictures, OleObjectsAreDrawnFromTheirStoredPicture) {
    Page page(80, 80, 300);
    auto ole = std::make_unique<fv::FvOle>();
    ole->StartX = page.px(10);
    ole->StartY = page.px(10);
    ole->Width = page.px(37);
    ole->Height = page.px(23);
    ole->SnapshotFile = File("bmp24.bmp");
    page.Add(std::move(ole));
    page.Render();
    const Reference ref = ReadReference(File("bmp24.bmp.rgb"));
    EXPECT_EQ(page.at(10 + 20, 10 + 11), ref.at(20, 11));

    Page without(80, 80, 300);
    auto bare = std::make_unique<fv::FvOle>();
    bare->Width = without.px(20);
    bare->Height = without.px(20);
    without.Add(std::move(bare));
    fv::PageRenderOptions options;
    options.rethrow_errors = true;
    EXPECT_THROW(without.Render(options), std::exception) << "no stored picture to draw";
}

}  // namespace
