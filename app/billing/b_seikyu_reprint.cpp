/*
 * Shows the last invoice document in an automation report viewer so that it can be printed again
 * from a chosen page. The constructor lays out a page field with back and forward arrows, the
 * print and exit buttons, and the printer caption. Form_Load then creates the viewer, points it at
 * the document, and reads the page count that bounds all paging. Paging goes through show_page,
 * which keeps the field and the viewer on the same page without marking the field as edited.
 * B_Seikyu_Reprint_Show catches a load failure, unloads the screen and tells the user; Form_Unload
 * releases the viewer.
 */
#include "app/billing/b_seikyu_reprint.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>
#include <exception>
#include <filesystem>

#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/core/program/program_folder.h"
#include "app/core/reports/file_lookup.h"
#include "app/core/reports/print_preview.h"
#include "app/core/reports/report_draw.h"
#include "app/core/reports/report_error_text.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/screens/main_frame.h"
#include "app/core/values/value_routines.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/class_factory.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_names.h"
#include "platform/forms/focus_events.h"
#include "platform/forms/fonts.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/twips.h"
#include "platform/log/log.h"

namespace orvane {
namespace pf = platform::forms;
namespace pa = platform::automation;

namespace {

constexpr pf::OleColor Back_Color = 0x00E0E0E0;
constexpr pf::OleColor Button_Color = 0x00C0C0C0;
constexpr pf::OleColor White = 0x00FFFFFF;
constexpr std::int32_t Print_No_Option = 0;  // folPrintOutNoOption: no dialogs
constexpr std::int32_t Print_Document_Setting = 0;
constexpr std::int32_t View_Scale_Value = 3;
constexpr std::int32_t Show_Scale_Bar = 4;

QString qtext(const std::string& s) { return QString::fromStdString(s); }

void log_line(const std::string& text) { platform::log::write("B_Seikyu_Reprint", text); }

// The label is sized to its text before it is placed, so only its top-left position is given.
QLabel* white_label(QWidget* parent, const char* name, const char* text, int left, int top) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    pf::name_control(label, name);
    pf::set_foreground(label, White);
    label->adjustSize();
    pf::move_twips(label, left, top);
    return label;
}

// Changes only the palette's Button role, so the text colour and other roles are kept.
void paint_button(QWidget* b, pf::OleColor color) {
    QPalette palette = b->palette();
    palette.setColor(QPalette::Button, pf::to_qcolor(color));
    b->setPalette(palette);
}

}  // namespace

// The size is set in twips and then fixed, so the user cannot resize the dialog.
B_Seikyu_Reprint::B_Seikyu_Reprint()
    : Screen("B_Seikyu_Reprint", nullptr,
             Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QString::fromUtf8(Caption));
    pf::resize_twips(this, 15270, 10560);
    setFixedSize(size());
    setAutoFillBackground(true);
    pf::set_background(this, Back_Color);
    setFont(pf::screen_font(QStringLiteral("ＭＳ 明朝"), 11.25));

    auto* band = new QLabel(this);
    pf::name_control(band, "Label2", 1);
    band->setAutoFillBackground(true);
    pf::set_background(band, 0x00800000);
    pf::set_geometry_twips(band, 0, 0, 15405, 735);
    white_label(this, "Label4", "再印刷開始ﾍﾟｰｼﾞ", 90, 180);
    B_BEF = new QPushButton(QStringLiteral("＜"), this);
    pf::name_control(B_BEF, "B_BEF");
    pf::set_geometry_twips(B_BEF, 2010, 150, 345, 315);
    In_Page_ = new In_Numeric(this);
    pf::name_control(In_Page_, "In_Page");
    In_Page_->Set_MaxLength(3);
    In_Page_->Set_Text("1");
    pf::set_geometry_twips(In_Page_, 2400, 150, 615, 315);
    B_AFT = new QPushButton(QStringLiteral("＞"), this);
    pf::name_control(B_AFT, "B_AFT");
    pf::set_geometry_twips(B_AFT, 3090, 150, 345, 315);
    for (QPushButton* b : {B_BEF, B_AFT}) {
        b->setFont(pf::screen_font(QStringLiteral("ＭＳ Ｐゴシック"), 9.75));
        paint_button(b, Button_Color);
    }
    white_label(this, "Label1", "ﾍﾟｰｼﾞ", 3510, 180);
    L_MaxPage = white_label(this, "L_MaxPage", "", 4230, 180);
    EXIT = new pf::PictureButton(QStringLiteral("戻る"), this);
    pf::name_control(EXIT, "EXIT");
    pf::set_geometry_twips(EXIT, 13860, 60, 1245, 600);
    paint_button(EXIT, Button_Color);
    B2 = new pf::PictureButton(QStringLiteral("印刷"), this);
    pf::name_control(B2, "B2");
    pf::set_geometry_twips(B2, 2280, 810, 1065, 405);
    paint_button(B2, Back_Color);
    auto* frame = new QFrame(this);
    pf::name_control(frame, "Frame1");
    frame->setFrameShape(QFrame::NoFrame);
    pf::set_geometry_twips(frame, 6390, 810, 8715, 375);
    Print_Cap = new QLabel(frame);
    pf::name_control(Print_Cap, "Print_Cap");
    Print_Cap->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pf::set_geometry_twips(Print_Cap, 0, 30, 8685, 315);

    // Editing sets the flag and gaining focus clears it, so a lost focus re-pages only when the
    // field was edited during that focus.
    connect(In_Page_, &In_Numeric::Change, this, [this] { page_changed_ = true; });
    pf::on_got_focus(In_Page_, [this] { page_changed_ = false; });
    pf::on_lost_focus(In_Page_, [this] { In_Page_LostFocus(); });
    connect(B_BEF, &QPushButton::clicked, this, &B_Seikyu_Reprint::B_BEF_Click);
    connect(B_AFT, &QPushButton::clicked, this, &B_Seikyu_Reprint::B_AFT_Click);
    connect(B2, &QPushButton::clicked, this, &B_Seikyu_Reprint::B2_Click);
    connect(EXIT, &QPushButton::clicked, this, [this] { unload(); });
}

B_Seikyu_Reprint::~B_Seikyu_Reprint() = default;

// A viewer that makes no window throws; the error passes through Form_Load to
// B_Seikyu_Reprint_Show. Each setting is tried on its own, and a refused setting is only logged.
void B_Seikyu_Reprint::make_viewer() {
    viewer_ = pa::create_object(Report_View_Prog_Id);
    QWidget* window = viewer_->create_window(*this, "FvView");
    if (window == nullptr) throw pa::AutomationError(pa::E_FAIL, "the viewer made no window");
    pf::set_geometry_twips(window, 30, 750, 15225, 9765);
    window->show();
    const std::pair<const char*, std::int32_t> settings[] = {
        {"ShowToolBars", Show_Scale_Bar},
        {"ShowStatusBar", 1},
        {"ViewScaleMode", View_Scale_Value},
        {"ViewScale", 100},
        {"ShowFormFrame", 0},
        {"AutoAddForm", 1},
        {"PrintMode", Print_Document_Setting},
        {"Flags", 0},
    };
    for (const auto& [name, value] : settings) {
        try {
            viewer_->put(name, pa::Variant(value));
        } catch (const std::exception& e) {
            log_line(std::string("the viewer refused ") + name + ": " + e.what());
        }
    }
}

void B_Seikyu_Reprint::Form_Load() {
    setEnabled(false);
    // Places the dialog at the main frame's top-left corner when a main frame is loaded.
    if (const Main_Frame* frame = Main_Frame::Loaded()) move(frame->geometry().topLeft());
    make_viewer();
    // The commit and the reissue write the name in one spelling; an older
    // installation may hold it in another.
    const std::optional<std::string> file = Find_File_Any_Case(Report_Data_Folder, Seikyu_Document);
    // Uses the name found on disk, in whatever letter case it has, and falls back to
    // Seikyu_Document when no file is found.
    viewer_->put("DocumentPath", pa::Variant(Report_Data_Folder));
    viewer_->put("DocumentFileName",
                 pa::Variant(file ? std::filesystem::path(*file).filename().string() : std::string(Seikyu_Document)));
    viewer_->call("Refresh");
    Print_Cap->setText(qtext("印刷先ﾌﾟﾘﾝﾀは " + Printer_Names[2] + "です。"));
    // The page count bounds the arrows, the clamp in In_Page_LostFocus and the print loop.
    max_page_ = viewer_->get("Document").to_dispatch()->get("AllPages").to_i4();
    L_MaxPage->setText(qtext("(総" + std::to_string(max_page_) + "ﾍﾟｰｼﾞ)"));
    L_MaxPage->adjustSize();
    // Cleared so that a first lost focus with no edit does not re-page.
    page_changed_ = false;
    setEnabled(true);
}

void B_Seikyu_Reprint::Form_Unload(int& /*cancel*/) {
    // The viewer lets the document go with the screen.
    viewer_.reset();
}

void B_Seikyu_Reprint::show_page(std::int32_t page) {
    // Blocking the signals keeps Set_Text from firing Change, so paging done by code never sets
    // page_changed_.
    const QSignalBlocker quiet(In_Page_);
    In_Page_->Set_Text(std::to_string(page));
    viewer_->put("Page", pa::Variant(page));
}

void B_Seikyu_Reprint::In_Page_LostFocus() {
    if (!page_changed_ || is_unloaded() || !viewer_) return;
    page_changed_ = false;
    // A blank field means page 1. The value is clamped to between 1 and max(max_page_, 1): with 12
    // pages, 0 becomes 1 and 99 becomes 12; with 0 pages, it still goes to page 1.
    const std::int64_t n = Is_Blank(Value(In_Page_->Text())) ? 1 : To_Long(Value(In_Page_->Text()));
    show_page(static_cast<std::int32_t>(std::clamp<std::int64_t>(n, 1, std::max(max_page_, 1))));
}

void B_Seikyu_Reprint::B_BEF_Click() {
    const std::int64_t n = To_Long(Value(In_Page_->Text()));
    // Already at page 1 or below, nothing happens.
    if (n <= 1) return;
    show_page(static_cast<std::int32_t>(n - 1));
}

void B_Seikyu_Reprint::B_AFT_Click() {
    const std::int64_t n = To_Long(Value(In_Page_->Text()));
    // At or past the last page, e.g. 12 of 12, nothing happens.
    if (n >= max_page_) return;
    show_page(static_cast<std::int32_t>(n + 1));
}

void B_Seikyu_Reprint::B2_Click() {
    // A blank field or a start beyond the last page prints nothing; a start of 0 or less marks
    // every page.
    if (Is_Blank(Value(In_Page_->Text()))) return;
    const std::int64_t start = To_Long(Value(In_Page_->Text()));
    if (start > max_page_) return;
    std::int32_t result = 0;
    try {
        const Object_Ref document = viewer_->get("Document").to_dispatch();
        // Every page is marked individually: with start 3 of 5, pages 1 and 2 are cleared and
        // pages 3 to 5 are printed.
        for (std::int32_t p = 1; p <= max_page_; ++p)
            document->put("PrintPage", {pa::Variant(p)}, pa::Variant(p >= start));
        // The document's full path is passed to PrintOut as the spool name.
        const std::string spool = Path_Join(Report_Data_Folder, Seikyu_Document);
        result =
            viewer_->call("PrintOut", {pa::Variant(Printer_Names[2]), pa::Variant(spool), pa::Variant(Print_No_Option)})
                .to_i4();
    } catch (const std::exception& e) {
        log_line("the reprint failed");
        std::string text = Report_Failure_Text(e, "B_Seikyu_Reprint");
        Err_Dialog_Show(text, B2, Place_Below_Left_Aligned);
        return;
    }
    // A non-zero result from PrintOut is a printer error code, turned into text for the dialog.
    if (result != 0) {
        log_line("the reprint failed: " + std::to_string(result));
        std::string text = Report_Error_Text(result);
        Err_Dialog_Show(text, B2, Place_Below_Left_Aligned);
    }
}

// load() can throw from make_viewer or from any viewer call in Form_Load; in that case the screen
// is unloaded and never shown.
void B_Seikyu_Reprint_Show(QWidget* button) {
    auto* screen = new B_Seikyu_Reprint;
    try {
        screen->load();
    } catch (const std::exception& e) {
        log_line(std::string("the invoice document could not be opened: ") + e.what());
        screen->unload();
        std::string text = Seikyu_Document_Unreadable_Text;
        Err_Dialog_Show(text, button, Place_Above_Left_Aligned);
        return;
    }
    screen->show_modeless();
}

}  // namespace orvane
