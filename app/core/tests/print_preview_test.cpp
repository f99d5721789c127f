// The print preview on the real viewer control: the document written by the
// drawing control shown in the modal window, its caption and printer, the
// close button, a print that fails (the message below the print button,
// the window kept open), a print with a picture drawn as its placeholder
// (told the same way), the title-bar close, and a document that cannot be
// shown.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QToolBar>
#include <filesystem>

#include "app/core/reports/label_sheet.h"
#include "app/core/reports/print_preview.h"
#include "app/core/reports/printer_presets.h"
#include "app/core/reports/report_print.h"
#include "platform/automation/class_factory.h"
#include "platform/forms/dialog_script.h"
#include "platform/log/log.h"
#include "preview_step.h"
#include "report_fixture.h"
#include "testsupport/process_namespace.h"

namespace {

namespace fs = std::filesystem;
namespace pa = platform::automation;
namespace pf = platform::forms;
using namespace orvane;

using PreviewTest = report_test::ReportTest;

// The preview that opens next, worked by `work`.
void in_preview(pf::DialogScript& script, std::function<void(Print_View&)> work) {
    report_test::on_preview(script, std::move(work));
}

// Writes a two-page label document and opens it in the preview for `printer`.
bool print_two_pages(const std::string& printer, QWidget* button) {
    return Report_Print({Printer_Set_A4, "preview.cid", "見本の帳票", Label_Sheet_Form, printer}, button,
                        [](Report_Pages& pages) {
                            Label_Fill(pages.Form(), 1, {"1", "〒100-0001", "東京都", "一の客"});
                            pages.Next_Page();
                            Label_Fill(pages.Form(), 12, {"2", "", "大阪府", "二の客"});
                        });
}

TEST_F(PreviewTest, ThePreviewShowsTheWrittenDocumentAndClosingItPrintsNothing) {
    pf::DialogScript script;
    Preview_Rec.Result = 5;
    std::string caption, printer_caption;
    int pages = 0;
    std::string shown;
    in_preview(script, [&](Print_View& view) {
        caption = view.windowTitle().toStdString();
        printer_caption = view.findChild<QLabel*>(QStringLiteral("Print_Cap"))->text().toStdString();
        shown = view.FvView()->get("DocumentFileName").to_string();
        pages = view.FvView()->get("FvDocument").to_dispatch()->get("AllPages").to_i4();
        EXPECT_NE(view.findChild<QWidget*>(QStringLiteral("FvView")), nullptr);
        pf::click_control(view, "B2");
    });
    EXPECT_TRUE(print_two_pages("Orvane_PDF", &host_));
    EXPECT_EQ(script.unanswered(), 0u);
    EXPECT_EQ(caption, " 印刷ﾌﾟﾚﾋﾞｭｰ -- 見本の帳票 --");
    EXPECT_EQ(printer_caption, "印刷先ﾌﾟﾘﾝﾀは Orvane_PDFです。");
    EXPECT_EQ(shown, "preview.cid");
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(Preview_Rec.Result, 0);
    EXPECT_EQ(Preview_Rec.Doc_File, "preview.cid");
    EXPECT_EQ(Preview_Rec.Flag, -1);
    EXPECT_TRUE(fs::exists(data_folder() / "preview.cid")) << "the document stays";
    EXPECT_EQ(pf::Screen::find_screen("Print_View"), nullptr);
}

TEST_F(PreviewTest, AFailedPrintIsToldBelowTheButtonAndThePreviewStaysUntilClosed) {
    pf::DialogScript script;
    Preview_Rec.Result = 5;
    std::string told;
    bool still_open = false;
    in_preview(script, [&](Print_View& view) {
        pf::click_control(view, "B1");
        still_open = view.isVisible();
        EXPECT_EQ(Preview_Rec.Result, 5) << "a failed print changes no result";
        // The title bar's close box: the window goes, the result stays.
        view.close();
    });
    script.act([&](QWidget& balloon) {
        if (auto* label = balloon.findChild<QLabel*>(QStringLiteral("lblMessageCaption")))
            told = label->text().toStdString();
        pf::click_control(balloon, "cmdButtons");
    });
    EXPECT_TRUE(print_two_pages("存在しないプリンタ", &host_));
    EXPECT_EQ(script.unanswered(), 0u);
    EXPECT_TRUE(still_open);
    EXPECT_EQ(told, "指定されたプリンタが見つかりません");
    EXPECT_EQ(Preview_Rec.Result, 5);
}

// A picture the print could only draw as its placeholder (a file cut short
// here; one too dear to paint draws so too): the pages are printed, and
// the clerk is told below the print button that an object could not be
// drawn; the preview stays until closed.
TEST_F(PreviewTest, APictureDrawnAsThePlaceholderIsToldBelowThePrintButton) {
    const fs::path broken = data_folder() / "broken.bmp";
    testsupport::write_file(broken, std::string("BM") + std::string(60, '\0'));
    pf::DialogScript script;
    std::string told;
    bool still_open = false;
    in_preview(script, [&](Print_View& view) {
        pf::click_control(view, "B1");
        still_open = view.isVisible();
        pf::click_control(view, "B2");
    });
    script.act([&](QWidget& balloon) {
        if (auto* label = balloon.findChild<QLabel*>(QStringLiteral("lblMessageCaption")))
            told = label->text().toStdString();
        pf::click_control(balloon, "cmdButtons");
    });
    EXPECT_TRUE(Report_Print({Printer_Set_A4, "pictured.cid", "絵のある帳票", Label_Sheet_Form, "Orvane_PDF"}, &host_,
                             [&](Report_Pages& pages) {
                                 Label_Fill(pages.Form(), 1, {"1", "〒100-0001", "東京都", "一の客"});
                                 pages.Form()->call("DrawFvImage",
                                                    {pa::Variant(100), pa::Variant(100), pa::Variant(500),
                                                     pa::Variant(300), pa::Variant(broken.string())});
                             }));
    EXPECT_EQ(script.unanswered(), 0u);
    EXPECT_TRUE(still_open);
    EXPECT_EQ(told, "描画オブジェクトの描画に失敗しました");
}

// A print whose work folder's disk is full, with room for nothing or for a
// part of the job (the viewer's jobs are written in the system's temporary
// folder): the clerk reads below the print button that the disk of the
// work folder is full, and where, as the program's other disk messages
// say it; the preview stays.
TEST_F(PreviewTest, AFullDiskIsToldAsTheWorkFoldersDiskAndWhere) {
    const fs::path temp = root.path() / "temp", photo = data_folder() / "photo.jpg";
    fs::create_directories(temp);
    // A photograph of grain, which the job keeps whole: some 150 kB.
    QImage grain(400, 300, QImage::Format_RGB32);
    std::uint32_t seed = 5;
    for (int y = 0; y < grain.height(); ++y)
        for (int x = 0; x < grain.width(); ++x)
            grain.setPixel(x, y, 0xFF000000u | (seed = seed * 1664525u + 1013904223u) >> 8);
    ASSERT_TRUE(grain.save(QString::fromStdString(photo.string()), "JPG", 95));
    for (const std::size_t room : {std::size_t{4096}, std::size_t{64} << 10}) {
        SCOPED_TRACE(std::to_string(room) + " bytes of room");
        int status = 0;
        const std::optional<std::string> told = testsupport::forked_findings(
            root.path() / "told",
            [&]() -> std::string {
                if (!testsupport::see_small_disk(temp, room)) ::_exit(testsupport::No_Namespace);
                ::setenv("TMPDIR", temp.c_str(), 1);
                // The drawing control's copies of the form go elsewhere.
                fs::create_directories(root.path() / "draw-work");
                Report_Draw->put("WorkPath", pa::Variant((root.path() / "draw-work").string()));
                pf::DialogScript script;
                std::string text;
                in_preview(script, [&](Print_View& view) {
                    pf::click_control(view, "B1");
                    if (!view.isVisible()) text = "the preview closed; ";
                    pf::click_control(view, "B2");
                });
                script.act([&](QWidget& balloon) {
                    if (auto* label = balloon.findChild<QLabel*>(QStringLiteral("lblMessageCaption")))
                        text += label->text().toStdString();
                    pf::click_control(balloon, "cmdButtons");
                });
                const bool shown = Report_Print(
                    {Printer_Set_A4, "photo.cid", "写真の帳票", Label_Sheet_Form, "Orvane_PDF"}, &host_,
                    [&](Report_Pages& pages) {
                        Label_Fill(pages.Form(), 1, {"1", "〒100-0001", "東京都", "一の客"});
                        pages.Form()->call("DrawFvImage", {pa::Variant(100), pa::Variant(100), pa::Variant(800),
                                                           pa::Variant(600), pa::Variant(photo.string())});
                    });
                if (!shown) return "nothing to preview";
                std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
                return text;
            },
            &status);
        if (status == testsupport::No_Namespace) GTEST_SKIP() << "no mount namespace here";
        EXPECT_EQ(told, "作業フォルダのディスクの空き容量が足りません。（" + temp.string() + "）");
    }
}

// A viewer the installation cannot make (its library not registered): the
// written document stays, no preview opens, and the shop is told in its
// own words, never the automation layer's English, which goes to the log.
TEST_F(PreviewTest, AViewerThatCannotBeMadeIsToldInTheShopsWords) {
    pa::unregister_class(Report_View_Prog_Id);
    pf::DialogScript script;
    std::string told;
    script.act([&](QWidget& balloon) {
        if (auto* label = balloon.findChild<QLabel*>(QStringLiteral("lblMessageCaption")))
            told = label->text().toStdString();
        pf::click_control(balloon, "cmdButtons");
    });
    ASSERT_TRUE(platform::log::open(root.path() / "Orvane.log"));
    EXPECT_FALSE(print_two_pages("Orvane_PDF", &host_));
    platform::log::close();
    EXPECT_EQ(script.unanswered(), 0u);
    EXPECT_EQ(told, "印刷中にエラーが発生しました。");
    EXPECT_TRUE(fs::exists(data_folder() / "preview.cid")) << "the document stays";
    EXPECT_EQ(pf::Screen::find_screen("Print_View"), nullptr);
    const std::string log = testsupport::read_file(root.path() / "Orvane.log");
    EXPECT_NE(log.find("class not registered: FolivraView.FvView.1"), std::string::npos) << log;
}

TEST_F(PreviewTest, ADocumentTheViewerCannotOpenRaisesToTheCallerAndNoWindowStays) {
    pf::DialogScript script;
    EXPECT_THROW(Print_Preview("無い.cid", -1, "無い帳票", "Orvane_PDF"), pa::AutomationError);
    EXPECT_EQ(pf::Screen::find_screen("Print_View"), nullptr);
    EXPECT_TRUE(script.shown().empty()) << "the caller tells it";
}

// The window's buttons and the printer's name lie over the viewer's top
// strip without covering any of its bars' buttons and boxes; the window is
// kept as a picture to be looked at.
TEST_F(PreviewTest, TheButtonsLeaveTheViewersBarsFree) {
    pf::DialogScript script;
    int checked = 0;
    in_preview(script, [&](Print_View& view) {
        for (const QToolBar* bar : view.findChildren<QToolBar*>()) {
            if (!bar->isVisible()) continue;
            for (const QWidget* item : bar->findChildren<QWidget*>()) {
                if (!item->isVisible()) continue;
                const QRect place(item->mapTo(&view, QPoint(0, 0)), item->size());
                for (const char* name : {"B1", "Frame1", "B2"})
                    EXPECT_FALSE(view.findChild<QWidget*>(QString::fromLatin1(name))->geometry().intersects(place))
                        << name << " over a " << item->metaObject()->className() << " at " << place.x();
                ++checked;
            }
        }
        const fs::path shots = fs::path(ORVANE_BIN_DIR).parent_path() / "tests" / "screenshots";
        fs::create_directories(shots);
        EXPECT_TRUE(view.grab().save(QString::fromStdString((shots / "print_view.png").string())));
        pf::click_control(view, "B2");
    });
    EXPECT_TRUE(print_two_pages("Orvane_PDF", &host_));
    EXPECT_EQ(script.unanswered(), 0u);
    EXPECT_GE(checked, 10) << "the page and scale bars' buttons and boxes";
}

}  // namespace
