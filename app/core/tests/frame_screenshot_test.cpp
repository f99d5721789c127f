// A screenshot of the frame with its menu bar, read back by an OCR program
// (tesseract, Japanese): every caption of the bar must be legible, that is
// drawn in a face that has its glyphs, at its size, unclipped.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QImage>
#include <QPainter>
#include <QPushButton>

#include "app/core/program/header.h"
#include "app/core/program/startup.h"
#include "app/core/screens/main_frame.h"
#include "platform/forms/simulate.h"
#include "program_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace pf = platform::forms;
using namespace orvane;

// Rendered at three times the pixel density: the text is drawn from the
// font's outlines at that size, as on a high-resolution screen, which the
// OCR program reads far more reliably than 13-pixel glyphs.
constexpr qreal Scale = 3;

QImage render(QWidget* widget, QRect area, int margin = 0) {
    QImage image(((area.size() + QSize(2 * margin, 2 * margin)) * Scale), QImage::Format_RGB32);
    image.setDevicePixelRatio(Scale);
    image.fill(Qt::white);
    QPainter painter(&image);
    widget->render(&painter, QPoint(margin, margin), QRegion(area));
    return image;
}

std::string ocr(const fs::path& png) {
    // One thread: tesseract's worker threads spin on a loaded machine and
    // made one line's reading take minutes.
    setenv("OMP_THREAD_LIMIT", "1", 1);
    const auto r = testsupport::run({"tesseract", png.string(), "-", "-l", "jpn", "--psm", "7"});
    EXPECT_EQ(r.exit_code, 0);
    std::string text;
    for (char c : r.out) {
        if (c != ' ' && c != '\n' && c != '\f') text += c;
    }
    return text;
}

using Screenshot = program_fixture::ProgramFolder;

TEST_F(Screenshot, EveryCaptionOfTheMenuBarReadsBack) {
    ASSERT_EQ(Main(), std::nullopt);
    Main_Frame* frame = Main_Frame::Loaded();
    Header* header = Header::Loaded();
    ASSERT_TRUE(frame && header);
    ASSERT_TRUE(pf::simulate::wait_active(frame));
    settle();

    // The whole frame, kept for a person to look at.
    const fs::path shots = fs::path(ORVANE_BIN_DIR).parent_path() / "test-output";
    fs::create_directories(shots);
    ASSERT_TRUE(render(frame, frame->rect()).save(QString::fromStdString((shots / "frame_menu_bar.png").string())));

    std::vector<std::pair<QWidget*, std::string>> captions;
    for (int i = 0; i < Menu_Count; ++i) {
        if (i != Menu_Unused)
            captions.emplace_back(header->Menu_Button(i), header->Menu_Button(i)->text().toStdString());
    }
    captions.emplace_back(pf::find_control(header, "Exit"), "終了");

    int read = 0;
    std::string misread;
    for (std::size_t i = 0; i < captions.size(); ++i) {
        const auto& [button, caption] = captions[i];
        const fs::path png = root.path() / ("button-" + std::to_string(i) + ".png");
        // The face of the button, inside its bevel, on a white margin.
        const QRect area = button->geometry().adjusted(4, 4, -4, -4);
        ASSERT_TRUE(render(header, area, 12).save(QString::fromStdString(png.string())));
        const std::string seen = ocr(png);
        if (seen == caption)
            ++read;
        else
            misread += caption + " read as \"" + seen + "\"; ";
    }
    EXPECT_EQ(read, static_cast<int>(captions.size())) << misread;
}

}  // namespace
