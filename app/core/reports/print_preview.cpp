#include "app/core/reports/print_preview.h"

#include <QFrame>
#include <QLabel>
#include <exception>

#include "app/core/data/database_paths.h"
#include "app/core/data/database_snapshot.h"
#include "app/core/messages/dialogs.h"
#include "app/core/program/program_folder.h"
#include "app/core/reports/report_draw.h"
#include "app/core/reports/report_error_text.h"
#include "app/core/screens/main_frame.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/class_factory.h"
#include "platform/automation/control.h"
#include "platform/automation/dispatch_binding.h"
#include "platform/forms/colors.h"
#include "platform/forms/fonts.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/twips.h"
#include "platform/gdi/pdf_work_files.h"
#include "platform/log/log.h"

namespace orvane {

namespace pf = platform::forms;
namespace pa = platform::automation;

namespace {

constexpr int Width_Twips = 15270, Height_Twips = 10560;
constexpr pf::OleColor Back_Color = 0x00E0E0E0;
constexpr pf::OleColor Button_Color = 0x00C0C0C0;
constexpr std::int32_t Print_No_Option = 0;  // folPrintOutNoOption: no dialogs

QString qtext(const std::string& s) { return QString::fromStdString(s); }

void log_line(const std::string& text) { platform::log::write("Print_View", text); }

// The viewer's stored settings on this window: the document's own page
// settings, zoom 100 % by value, no form frame or hardware offset, forms
// added as needed, the status bar, the page and scale bars.
void set_viewer_properties(pa::Dispatch& viewer) {
    const std::pair<const char*, std::int32_t> settings[] = {
        {"PrintMode", 0},          {"ViewScaleMode", 3}, {"ViewScale", 100},   {"ShowFormFrame", 0},
        {"ShowHardwareOffset", 0}, {"AutoAddForm", 1},   {"ShowStatusBar", 1}, {"ShowToolBars", 6},
    };
    for (const auto& [name, value] : settings) {
        try {
            viewer.put(name, pa::Variant(value));
        } catch (const std::exception& e) {
            log_line(std::string("the viewer refused ") + name + ": " + e.what());
        }
    }
}

// The Status of the viewer's Printing event when the disk its job is
// written on is full.
constexpr std::int32_t Printing_Disk_Full = -4;

}  // namespace

// Whether a print told by its Printing events that the disk of its work
// folder filled up.
class Print_View::Printing_Watch : public pa::Dispatch {
public:
    bool disk_full = false;

    bool Printing(bool /*cancel*/, std::int32_t status, std::int32_t /*page*/) {
        if (status == Printing_Disk_Full) disk_full = true;
        return false;
    }
    const pa::DispatchTable& dispatch_table() const override {
        static const pa::DispatchTable table =
            pa::TableBuilder<Printing_Watch>().method(1, "Printing", &Printing_Watch::Printing).build();
        return table;
    }
};

Print_View::Print_View()
    : Screen("Print_View", nullptr,
             Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    pf::resize_twips(this, Width_Twips, Height_Twips);
    setFixedSize(size());
    setAutoFillBackground(true);
    pf::set_background(this, Back_Color);
    setCursor(Qt::ArrowCursor);

    // The buttons and the printer's name lie over the viewer's top strip,
    // right of the page and scale bars' last icon (5490 twips in).
    B1 = new pf::PictureButton(QStringLiteral("印刷"), this);
    pf::name_control(B1, "B1");
    pf::set_geometry_twips(B1, 5580, 90, 1335, 405);
    auto* frame = new QFrame(this);
    pf::name_control(frame, "Frame1");
    frame->setFrameShape(QFrame::NoFrame);
    frame->setAutoFillBackground(true);
    pf::set_background(frame, Back_Color);
    pf::set_geometry_twips(frame, 6960, 105, 6855, 375);
    Print_Cap = new QLabel(frame);
    pf::name_control(Print_Cap, "Print_Cap");
    Print_Cap->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Print_Cap->setFont(pf::screen_font(QStringLiteral("ＭＳ Ｐ明朝"), 11.25));
    // Right-aligned against the frame's right edge, inside it.
    pf::set_geometry_twips(Print_Cap, 330, 60, 6495, 345);
    B2 = new pf::PictureButton(QStringLiteral("閉じる"), this);
    pf::name_control(B2, "B2");
    pf::set_geometry_twips(B2, 13950, 90, 1275, 405);
    for (pf::PictureButton* b : {B1, B2}) {
        QPalette palette = b->palette();
        palette.setColor(QPalette::Button, pf::to_qcolor(Button_Color));
        b->setPalette(palette);
    }
    connect(B1, &QPushButton::clicked, this, &Print_View::B1_Click);
    connect(B2, &QPushButton::clicked, this, &Print_View::B2_Click);
}

Print_View::~Print_View() = default;

void Print_View::make_viewer() {
    viewer_ = pa::create_object(Report_View_Prog_Id);
    QWidget* window = viewer_->create_window(*this, "FvView");
    if (window == nullptr) throw pa::AutomationError(pa::E_FAIL, "the viewer made no window");
    pf::set_geometry_twips(window, 30, 30, 15225, 10515);
    window->show();
    // The buttons lie over the viewer's top strip.
    window->lower();
    set_viewer_properties(*viewer_);
    watch_ = pa::Ref<Printing_Watch>(new Printing_Watch);
    if (pa::Control* control = viewer_->control()) control->Advise(watch_);
}

void Print_View::Form_Load() {
    if (const Main_Frame* frame = Main_Frame::Loaded()) move(frame->geometry().topLeft());
    setWindowTitle(qtext(" 印刷ﾌﾟﾚﾋﾞｭｰ -- " + Preview_Rec.Title + " --"));
    make_viewer();
    viewer_->put("DocumentPath", pa::Variant(Report_Data_Folder));
    viewer_->put("DocumentFileName", pa::Variant(Preview_Rec.Doc_File));
    Print_Cap->setText(qtext("印刷先ﾌﾟﾘﾝﾀは " + Preview_Rec.Printer + "です。"));
}

void Print_View::Form_Unload(int& /*cancel*/) {
    // The viewer lets the document go with the window.
    viewer_.reset();
}

std::int32_t Print_View::print_document() {
    const pa::Variant printer(Preview_Rec.Printer), title(Preview_Rec.Title), flags(Print_No_Option);
    return viewer_->call("PrintOut", {printer, title, flags}).to_i4();
}

void Print_View::B1_Click() {
    std::int32_t result = 0;
    if (watch_) watch_->disk_full = false;
    try {
        result = print_document();
    } catch (const std::exception& e) {
        log_line("the print failed");
        std::string text = Report_Failure_Text(e, "Print_View");
        Err_Dialog_Show(text, B1, Place_Below_Left_Aligned);
        return;
    }
    if (result == 0) {
        Preview_Rec.Result = -1;
        unload();
        return;
    }
    Draw_Call_Quietly("AbortPrinter");
    Draw_Call_Quietly("AbortDocument");
    std::string text = Report_Error_Text(result);
    if (watch_ && watch_->disk_full) {
        log_line("the print failed for a full disk (" + text + ")");
        // The viewer is given no work folder: its jobs are written in the
        // system's temporary folder.
        text = Disk_Full_Text("作業フォルダのディスク", platform::gdi::WorkFolderBase({}));
    }
    Err_Dialog_Show(text, B1, Place_Below_Left_Aligned);
}

void Print_View::B2_Click() {
    Preview_Rec.Result = 0;
    unload();
}

void Print_Preview(const std::string& document_file, std::int16_t flag, const std::string& title,
                   const std::string& printer) {
    Preview_Rec.Doc_File = document_file;
    Preview_Rec.Flag = flag;
    Preview_Rec.Title = title;
    Preview_Rec.Printer = printer;
    auto* view = new Print_View;
    try {
        view->load();
    } catch (...) {
        view->unload();
        throw;
    }
    view->show_modal();
}

}  // namespace orvane
