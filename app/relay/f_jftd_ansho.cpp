/*
 * Builds the matrix-card dialog, draws a new marked cell at every load and turns a confirmed
 * answer into the three Ansho_ globals. The constructor lays out the cells, headings, numeric
 * field and picture button in twips. Form_Load clears Ansho_Ok and marks a cell, and B1_Click
 * checks the field through Ansho_Number_Of before it fills the globals from cell_ and closes the
 * dialog. The arithmetic sits in free functions, apart from any widget.
 */
#include "app/relay/f_jftd_ansho.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <random>

#include "app/core/screens/in_numeric.h"
#include "app/core/screens/main_frame.h"
#include "app/core/values/value_routines.h"
#include "app/masters/center_on_owner.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_names.h"
#include "platform/forms/fonts.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/twips.h"

namespace orvane {

namespace pf = platform::forms;

std::int16_t Ansho_Ok = 0;
std::int16_t Ansho_Position = 0;
std::int16_t Ansho_Number = 0;

namespace {

constexpr int Width_Twips = 3975;
constexpr int Height_Twips = 3390;
constexpr pf::OleColor Background = pf::rgb(224, 224, 224);
constexpr pf::OleColor Marked = pf::rgb(255, 0, 0);
const char* const Column_Headings[] = {"Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ"};
const char* const Row_Headings[] = {"あ", "い", "う", "え", "お"};

// Twips on a 600 by 480 pitch; cells of 525 by 405 leave gaps between them. Column 2 starts at 630
// + 1200 = 1830.
int cell_left(int column) { return 630 + 600 * column; }
int cell_top(int row) { return 300 + 480 * row; }

QLabel* heading(QWidget* parent, const char* text, int left, int top, int width, int height) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setAlignment(Qt::AlignCenter);
    pf::set_geometry_twips(label, left, top, width, height);
    return label;
}

// The button's face: a red "Go!" and "実行".
QPixmap go_picture(QSize size, const QFont& font) {
    // Twice the button's pixels at a device pixel ratio of 2, so the picture keeps the button's
    // logical size.
    QPixmap picture(size * 2);
    picture.setDevicePixelRatio(2);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont bold = font;
    bold.setBold(true);
    p.setFont(bold);
    const QRect left(0, 0, size.width() / 2, size.height());
    // The right half takes the remainder, so an odd width of 89 splits into 44 and 45.
    const QRect right(size.width() / 2, 0, size.width() - size.width() / 2, size.height());
    p.setPen(QColor(255, 0, 0));
    p.drawText(left, Qt::AlignCenter, QStringLiteral("Go!"));
    p.setPen(QColor(0, 0, 0));
    p.drawText(right, Qt::AlignCenter, QStringLiteral("実行"));
    return picture;
}

}  // namespace

int Ansho_Cell_Draw(double r) {
    // For r = 0.52, 12.48 rounds to cell 12, and r = 0.0625 gives 1.5, which rounds to the even
    // cell 2. The clamp keeps any r inside 0 to 24.
    const double scaled = r * 24;
    const double nearest = std::nearbyint(scaled);  // the default rounding: halves to even
    return std::clamp(static_cast<int>(nearest), 0, F_JFTD_Ansho::Cells - 1);
}

// Cell 13 is row 13 / 5 = 2 and column 13 % 5 = 3, giving (2 + 1) x 10 + 3 + 1 = 34.
std::int16_t Ansho_Position_Of(int cell) { return static_cast<std::int16_t>((cell / 5 + 1) * 10 + cell % 5 + 1); }

std::optional<std::int16_t> Ansho_Number_Of(std::string_view text) {
    if (Is_Blank(Value(std::string(text)))) return std::nullopt;
    const std::optional<double> number = Numeric_Text_Value(text);
    // The floor test refuses fractions such as 12.5, and the range check keeps the cast inside
    // int16_t.
    if (!number || *number != std::floor(*number) || *number < 0 || *number > 99) return std::nullopt;
    return static_cast<std::int16_t>(*number);
}

// A null owner falls back to the loaded main frame.
F_JFTD_Ansho::F_JFTD_Ansho(QWidget* owner)
    : Screen("F_JFTD_Ansho", owner ? owner : Main_Frame::Loaded(),
             Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(QStringLiteral(" roziderara 乱数表"));
    pf::resize_twips(this, Width_Twips, Height_Twips);
    setFixedSize(size());
    setAutoFillBackground(true);
    pf::set_background(this, Background);
    setFont(pf::screen_font(QStringLiteral("ＭＳ Ｐゴシック"), 11.25));

    const QFont cell_font = pf::screen_font(QStringLiteral("ＭＳ Ｐゴシック"), 9);
    for (int i = 0; i < Cells; ++i) {
        auto* cell = new QLabel(this);
        pf::name_control(cell, "Matrix", i);
        cell->setFrameShape(QFrame::Box);
        cell->setAutoFillBackground(true);
        pf::set_background(cell, pf::kSystemWindow);
        cell->setFont(cell_font);
        pf::set_geometry_twips(cell, cell_left(i % 5), cell_top(i / 5), 525, 405);
        Matrix[static_cast<std::size_t>(i)] = cell;
    }
    for (int c = 0; c < 5; ++c) heading(this, Column_Headings[c], cell_left(c), 30, 525, 255);
    for (int r = 0; r < 5; ++r) heading(this, Row_Headings[r], 360, cell_top(r), 255, 405);

    auto* caption = new QLabel(QStringLiteral("暗証番号"), this);
    pf::name_control(caption, "Label1");
    pf::set_geometry_twips(caption, 600, 2790, 960, 285);

    iAnsho = new In_Numeric(this);
    pf::name_control(iAnsho, "iAnsho");
    iAnsho->Set_MaxLength(2);
    iAnsho->Set_Text("");
    pf::set_geometry_twips(iAnsho, 1590, 2760, 465, 315);

    B1 = new pf::PictureButton(QStringLiteral("Go! 実行"), this);
    pf::name_control(B1, "B1");
    pf::set_geometry_twips(B1, 2250, 2730, 1335, 465);
    B1->setAutoDefault(true);  // Enter on the button confirms, as a click does
    // The geometry is set before go_picture reads B1->size(), so the button face is drawn at the
    // button's final size.
    B1->set_picture(go_picture(B1->size(), font()));
    connect(B1, &QPushButton::clicked, this, [this] { B1_Click(); });
    Screen::set_tab_order({iAnsho, B1});
}

void F_JFTD_Ansho::Form_Load() {
    // Cleared at each load, so a dialog closed without a confirmed answer leaves 0 even after an
    // earlier answer.
    Ansho_Ok = 0;
    std::random_device seed;
    std::mt19937_64 draw(seed());
    cell_ = Ansho_Cell_Draw(std::uniform_real_distribution<double>(0.0, 1.0)(draw));
    pf::set_background(Matrix[static_cast<std::size_t>(cell_)], Marked);
    Center_On_Owner(this);
    iAnsho->setFocus();
}

void F_JFTD_Ansho::B1_Click() {
    iAnsho->setFocus();
    const std::optional<std::int16_t> number = Ansho_Number_Of(iAnsho->Text());
    // A blank or refused answer returns here with the globals unchanged and the dialog still open.
    if (!number) return;
    Ansho_Ok = -1;
    Ansho_Position = Ansho_Position_Of(cell_);
    Ansho_Number = *number;
    unload();
}

void F_JFTD_Ansho_Show() { (new F_JFTD_Ansho)->show_modal(); }

}  // namespace orvane
