/*
 * Builds the label-position window and prints one address label from it. The constructor lays
 * twelve Label_Shape rectangles on a white sheet frame, each covered by a Click_Area that calls
 * Ichi_Click with its index. label_position_ (1 to 12) is the only selection state, and
 * paint_shapes recolours every shape from it. Form_Load places the window beside the main frame
 * and resets the choice to the first label. Okbtn_Click reads the customer fields of the open
 * B_Tokuisaki_Ment screen, stops on text Label_Unreadable rejects, then has Report_Print call
 * Label_Fill for the chosen position.
 */
#include "app/core/reports/f_label.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "app/core/messages/dialogs.h"
#include "app/core/records/print_records.h"
#include "app/core/reports/label_sheet.h"
#include "app/core/reports/printer_presets.h"
#include "app/core/reports/report_print.h"
#include "app/core/reports/whole_print_lines.h"
#include "app/core/screens/main_frame.h"
#include "app/core/values/value_routines.h"
#include "platform/forms/box_control.h"
#include "platform/forms/colors.h"
#include "platform/forms/fonts.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/twips.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

// The window's size in twips; the constructor fixes it so it cannot be resized.
constexpr int Width_Twips = 2775, Height_Twips = 4620;
constexpr pf::OleColor Back_Color = 0x00E0E0E0;
constexpr pf::OleColor Button_Color = 0x00C0C0C0;

// One label of the sheet: a filled rounded rectangle with a border of two
// pixels.
class Label_Shape : public QWidget {
public:
    explicit Label_Shape(QWidget* parent) : QWidget(parent) {}
    void Set_FillColor(pf::OleColor color) {
        fill_ = color;
        update();
    }
    pf::OleColor FillColor() const { return fill_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 2));
        painter.setBrush(pf::to_qcolor(fill_));
        // The one-pixel inset keeps the two-pixel pen inside the widget so the border is not
        // clipped at the edges.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        // The corner radius is a sixth of the shorter side, which for these wide labels is the
        // height.
        const qreal radius = std::min(box.width(), box.height()) / 6;
        painter.drawRoundedRect(box, radius, radius);
    }

private:
    // Every shape starts uncoloured until paint_shapes marks the chosen one.
    pf::OleColor fill_ = F_Label::Free_Color;
};

// A transparent area over a label that takes the clicks.
class Click_Area : public QLabel {
public:
    Click_Area(QWidget* parent, std::function<void()> clicked) : QLabel(parent), clicked_(std::move(clicked)) {
        // Transparent so the shape beneath shows through while this area still takes the mouse.
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Fires only when the left button is released inside the area, so a press dragged off the
        // label does nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) clicked_();
    }

private:
    std::function<void()> clicked_;
};

// A field of the open detail screen, by name; "" when it is not there.
std::string detail_text(const char* name) {
    // The screen is looked up by name on each call; with no detail screen open, or no such field
    // on it, the text is empty.
    const pf::Screen* detail = pf::Screen::find_screen("B_Tokuisaki_Ment");
    const auto* field = detail ? detail->control_as<pf::BoxControl>(name) : nullptr;
    return field ? field->Text() : std::string();
}

}  // namespace

// Parented to the loaded main frame and shown as a frameless dialog.
F_Label::F_Label() : Screen("F_Label", Main_Frame::Loaded(), Qt::Dialog | Qt::FramelessWindowHint) {
    pf::resize_twips(this, Width_Twips, Height_Twips);
    setFixedSize(size());
    setAutoFillBackground(true);
    pf::set_background(this, Back_Color);

    auto* caption = new QLabel(QStringLiteral("印刷位置を指定して下さい。"), this);
    pf::name_control(caption, "Label1", 0);
    caption->setFont(pf::screen_font(QStringLiteral("ＭＳ 明朝"), 9));
    caption->move(pf::twips_to_pixels(240), pf::twips_to_pixels(150));
    caption->adjustSize();

    auto* sheet = new QFrame(this);
    pf::name_control(sheet, "Frame1");
    sheet->setFrameShape(QFrame::NoFrame);
    sheet->setAutoFillBackground(true);
    pf::set_background(sheet, 0x00FFFFFF);
    pf::set_geometry_twips(sheet, 60, 390, 2655, 3615);
    for (int i = 0; i < Label_Sheet_Labels; ++i) {
        // Even indexes go in the left column and odd ones in the right, rows 570 twips apart:
        // index 5 sits at left 1350, top 150 + 570 * 2 = 1290.
        const int left = i % 2 == 0 ? 150 : 1350, top = 150 + 570 * (i / 2);
        auto* shape = new Label_Shape(sheet);
        pf::name_control(shape, "Shape1", i);
        pf::set_geometry_twips(shape, left, top, 1155, 525);
        shapes_[static_cast<std::size_t>(i)] = shape;
        // Created after its shape, so it lies on top; each lambda captures i by value and reports
        // its own index.
        auto* area = new Click_Area(sheet, [this, i] { Ichi_Click(i); });
        pf::name_control(area, "Ichi", i);
        pf::set_geometry_twips(area, left + 45, top + 45, 1065, 435);
    }

    Okbtn = new pf::PictureButton(QStringLiteral("印刷"), this);
    pf::name_control(Okbtn, "Okbtn");
    pf::set_geometry_twips(Okbtn, 60, 4080, 1245, 465);
    CancelBtn = new pf::PictureButton(QStringLiteral("閉じる"), this);
    pf::name_control(CancelBtn, "CancelBtn");
    pf::set_geometry_twips(CancelBtn, 1470, 4080, 1245, 465);
    for (pf::PictureButton* b : {Okbtn, CancelBtn}) {
        QPalette palette = b->palette();
        palette.setColor(QPalette::Button, pf::to_qcolor(Button_Color));
        b->setPalette(palette);
    }
    connect(Okbtn, &QPushButton::clicked, this, &F_Label::Okbtn_Click);
    // Closing unloads the window without printing.
    connect(CancelBtn, &QPushButton::clicked, this, [this] { unload(); });
}

void F_Label::Form_Load() {
    // Offset 2800 x 5800 twips from the main frame's top left; with no main frame loaded the
    // window keeps its place.
    if (const Main_Frame* frame = Main_Frame::Loaded())
        move(frame->geometry().topLeft() + QPoint(pf::twips_to_pixels(2800), pf::twips_to_pixels(5800)));
    // Each load starts again at the first label, whatever was chosen before.
    label_position_ = 1;
    paint_shapes();
}

void F_Label::keyPressEvent(QKeyEvent* event) {
    // Escape goes through the close button's click, so the same unload runs.
    if (event->key() == Qt::Key_Escape) {
        CancelBtn->click();
        return;
    }
    Screen::keyPressEvent(event);
}

void F_Label::paint_shapes() {
    // Only the shape at label_position_ - 1 gets Chosen_Color; every other one is reset to
    // Free_Color.
    for (int i = 0; i < Label_Sheet_Labels; ++i)
        static_cast<Label_Shape*>(shapes_[static_cast<std::size_t>(i)])
            ->Set_FillColor(i + 1 == label_position_ ? Chosen_Color : Free_Color);
}

std::uint32_t F_Label::Shape_Color(int index) const {
    // at() throws for an index outside 0 to 11 instead of reading past the array.
    return static_cast<const Label_Shape*>(shapes_.at(static_cast<std::size_t>(index)))->FillColor();
}

void F_Label::Ichi_Click(int index) {
    // An index outside 0 to 11 is ignored and the choice stays as it was.
    if (index < 0 || index >= Label_Sheet_Labels) return;
    // Stored one-based: index 0 becomes position 1.
    label_position_ = static_cast<std::int16_t>(index + 1);
    paint_shapes();
}

void F_Label::Okbtn_Click() {
    Label_Texts label;
    // The code is printed exactly as the detail field holds it.
    label.cd = detail_text("In_TSCD");
    const std::string zip = detail_text("In_TSZIP");
    // The postal code as typed, blanks included, behind the mark; no lone mark.
    label.yubin = Is_Blank(Value(zip)) ? std::string() : "〒" + zip;
    label.jyusho = Value_Text(Null_Conv(Value(detail_text("In_TSADDR")), std::string()));
    label.simei = Value_Text(Null_Conv(Value(detail_text("In_TSNAME")), std::string()));
    // An address or name the label cannot show readably is told before
    // anything is printed.
    if (const std::string what = Label_Unreadable(label); !what.empty()) {
        // what names the part, 住所 or 氏名; the message is shown next to the print button and the
        // window stays open with nothing printed.
        std::string message = Too_Long_To_Read_Text(what, "ラベル", what);
        Err_Dialog_Show(message, Okbtn, Place_Above_Left_Aligned);
        return;
    }
    // Copied into a plain int for the fill callback, which uses the position chosen when the
    // button was pressed.
    const int position = label_position_;
    // The A4 preset, the document file and title, the label-sheet form and PRINTER4's name; the
    // callback fills only the chosen label of the opened form.
    Report_Print({Printer_Set_A4, "labelsheet.cid", "ラベルシート", Label_Sheet_Form, Printer_Names[4]}, Okbtn,
                 [&](Report_Pages& pages) { Label_Fill(pages.Form(), position, label); });
}

// Each call builds a new window and shows it modally.
void F_Label_Show() { (new F_Label)->show_modal(); }

}  // namespace orvane
