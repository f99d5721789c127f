/*
 * Builds the "Control" and "Display" property pages and the tabbed dialog that shows them. Each
 * page creates its widgets with numeric object names and marks itself modified only on user
 * actions. Load fills a page from the control's dispatch properties, and Apply writes them back.
 * The "Display" page routes its computed values (tool bar mask, colours, scale) through hidden
 * line edits before putting them. CColorSwatch holds a 0x00BBGGRR colour and opens the colour
 * dialog on request.
 */
#include "controls/view/property_pages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "controls/view/scale_tool_bar.h"
#include "controls/view/view_strings.h"

namespace fv {
namespace {

namespace pa = platform::automation;

// Builds the QString from ViewText's bytes and their length, so the text does not need to end in a
// null.
QString Text(std::string_view japanese, std::string_view english) {
    return QString::fromUtf8(ViewText(japanese, english).data(),
                             static_cast<qsizetype>(ViewText(japanese, english).size()));
}

// Colours are 0x00BBGGRR with red in the low byte. For example, 0x0000FF is pure red and 0xFF0000
// is pure blue.
QColor ToQColor(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
// This is the inverse of ToQColor, and the alpha channel is dropped.
std::uint32_t FromQColor(const QColor& c) {
    return static_cast<std::uint32_t>(c.red()) | static_cast<std::uint32_t>(c.green()) << 8 |
           static_cast<std::uint32_t>(c.blue()) << 16;
}

template <class W>
W* Named(W* widget, int id) {
    widget->setObjectName(QString::number(id));
    return widget;
}

// A heading with an etched line after it.
QWidget* Heading(const QString& text, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(text, row));
    auto* line = new QFrame(row);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line, 1);
    return row;
}

}  // namespace

// ---- CColorSwatch

CColorSwatch::CColorSwatch(QWidget* parent) : QLabel(parent) { setMinimumSize(24, 16); }

void CColorSwatch::SetColor(std::uint32_t color) {
    color_ = color;
    // The swatch's area and two pixels around it.
    if (parentWidget())
        parentWidget()->update(geometry().adjusted(-2, -2, 2, 2));
    else
        update();
}

bool CColorSwatch::ChooseColor() {
    const QColor chosen = QColorDialog::getColor(ToQColor(color_), this);
    // Cancel in the colour dialog returns an invalid colour, which leaves the swatch unchanged and
    // emits no signal. A chosen colour is stored first, so ColorChosen handlers see the new
    // Color().
    if (!chosen.isValid()) return false;
    SetColor(FromQColor(chosen));
    emit ColorChosen();
    return true;
}

void CColorSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(color_));
}

// This takes the same path as the Color button, which is connected to ChooseColor.
void CColorSwatch::mouseDoubleClickEvent(QMouseEvent*) { ChooseColor(); }

// ---- "Control"

CFvViewPropPage::CFvViewPropPage(QWidget* parent) : CPropertyPage(parent) {
    setObjectName(QStringLiteral("200"));
    setWindowTitle(QString::fromStdString(LoadViewString(kStrControlPageCaption)));
    auto* layout = new QGridLayout(this);
    // The item index is the PrintMode value itself, because Load and Apply use currentIndex
    // directly. The items must therefore stay in the order 0..4.
    print_mode_ = Named(new QComboBox(this), 212);
    for (const auto& [ja, en] : std::initializer_list<std::pair<const char*, const char*>>{
             {"0 - ドキュメント既定値", "0 - Document default value"},
             {"1 - プリンタ既定値（等倍）", "1 - Printer default value"},
             {"2 - プリンタ既定値（自動拡大縮小）", "2 - Printer default value (auto scaling)"},
             {"3 - プリンタ既定値（自動調整）", "3 - Printer default value (auto adjustment)"},
             {"4 - ドキュメント既定値（全反映）", "4 - Document default value (all reflecting)"}})
        print_mode_->addItem(Text(ja, en));
    layout->addWidget(new QLabel(Text("印刷モード", "&Printing Mode"), this), 0, 0);
    layout->addWidget(print_mode_, 0, 1, 1, 2);
    auto_add_form_ = Named(new QCheckBox(Text("自動用紙登録を行う", "&Enable auto paper registration"), this), 213);
    layout->addWidget(auto_add_form_, 1, 0, 1, 3);
    // As with print mode, the item index is the Unit value, 0..6.
    unit_ = Named(new QComboBox(this), 211);
    for (const char* item :
         {"0 - folUnitMm (1mm単位)", "1 - folUnitMm100 (1/100mm単位)", "2 - folUnitPoint10 (1/10ﾎﾟｲﾝﾄ単位)",
          "3 - folUnitInch100 (1/100ｲﾝﾁ単位)", "4 - folUnitTwip (Twip単位)", "5 - folUnitCpi10 (1/10CPI単位)",
          "6 - folUnitLpi10 (1/10LPI単位)"})
        unit_->addItem(QString::fromUtf8(item));
    layout->addWidget(new QLabel(Text("単位指定", "&Unit"), this), 2, 0);
    layout->addWidget(unit_, 2, 1, 1, 2);
    layout->addWidget(Heading(Text("ディレクトリ", "Directory"), this), 3, 0, 1, 3);
    document_path_ = Named(new QLineEdit(this), 207);
    work_path_ = Named(new QLineEdit(this), 209);
    // Both directory rows share the same layout code. Each Browse button gets its own edit and
    // string id for the dialog title.
    const struct {
        QString label;
        QLineEdit* edit;
        int button_id;
        std::uint32_t title;
    } directories[] = {
        {Text("ﾄﾞｷｭﾒﾝﾄﾌｧｲﾙ格納ﾃﾞｨﾚｸﾄﾘ", "Document File directory"), document_path_, 208, kStrBrowseDocumentPath},
        {Text("作業ﾃﾞｨﾚｸﾄﾘ", "Working directory"), work_path_, 210, kStrBrowseWorkPath}};
    int row = 4;
    for (const auto& d : directories) {
        layout->addWidget(new QLabel(d.label, this), row, 0);
        layout->addWidget(d.edit, row, 1);
        auto* browse = Named(new QPushButton(Text("参照", "Browse..."), this), d.button_id);
        layout->addWidget(browse, row, 2);
        // The edit and title are captured by value because directories is a local array that is
        // gone by the time the button is clicked.
        connect(browse, &QPushButton::clicked, this, [this, edit = d.edit, title = d.title] { Browse(edit, title); });
        ++row;
    }
    // Only user actions (activated, clicked, textEdited) mark the page modified, so the setters
    // Load calls do not.
    for (QComboBox* combo : {print_mode_, unit_})
        connect(combo, &QComboBox::activated, this, [this] { SetModified(); });
    connect(auto_add_form_, &QCheckBox::clicked, this, [this] { SetModified(); });
    for (QLineEdit* edit : {document_path_, work_path_})
        connect(edit, &QLineEdit::textEdited, this, [this] { SetModified(); });
}

void CFvViewPropPage::Browse(QLineEdit* edit, std::uint32_t title_id) {
    const QString folder = QFileDialog::getExistingDirectory(this, QString::fromStdString(LoadViewString(title_id)));
    // An empty result means the dialog was cancelled, so the edit keeps its text and the page
    // stays unmodified.
    if (folder.isEmpty()) return;
    edit->setText(folder);
    SetModified();
}

void CFvViewPropPage::Load(pa::Dispatch& control) {
    print_mode_->setCurrentIndex(control.get("PrintMode").to_i4());
    auto_add_form_->setChecked(control.get("AutoAddForm").to_bool());
    unit_->setCurrentIndex(control.get("Unit").to_i4());
    document_path_->setText(QString::fromStdString(control.get("DocumentPath").to_string()));
    work_path_->setText(QString::fromStdString(control.get("WorkPath").to_string()));
    SetModified(false);
}

void CFvViewPropPage::Apply(pa::Dispatch& control) {
    control.put("AutoAddForm", pa::Variant(auto_add_form_->isChecked()));
    control.put("PrintMode", pa::Variant(static_cast<std::int32_t>(print_mode_->currentIndex())));
    control.put("Unit", pa::Variant(static_cast<std::int32_t>(unit_->currentIndex())));
    control.put("DocumentPath", pa::Variant(document_path_->text().toStdString()));
    control.put("WorkPath", pa::Variant(work_path_->text().toStdString()));
    SetModified(false);
}

// ---- "Display"

CFvViewDispPropPage::CFvViewDispPropPage(QWidget* parent) : CPropertyPage(parent) {
    setObjectName(QStringLiteral("203"));
    setWindowTitle(QString::fromStdString(LoadViewString(kStrDisplayPageCaption)));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Heading(Text("コントロールバー", "ControlBar"), this));
    auto* bars = new QHBoxLayout;
    main_bar_ = Named(new QCheckBox(Text("メインバー", "&MainBar"), this), 201);
    page_bar_ = Named(new QCheckBox(Text("ページバー", "&PageBar"), this), 202);
    scale_bar_ = Named(new QCheckBox(Text("スケールバー", "&ScaleBar"), this), 203);
    status_bar_ = Named(new QCheckBox(Text("ステータスバー", "S&tatusBar"), this), 204);
    for (QCheckBox* box : {main_bar_, page_bar_, scale_bar_, status_bar_}) bars->addWidget(box);
    layout->addLayout(bars);

    // Builds one group (a Show check box, a swatch and a Color button) and writes the created
    // widgets back through the reference parameters. The two calls below set
    // show_frame_/frame_color_ and show_offset_/offset_color_ this way.
    const auto colour_group = [&](const QString& title, QCheckBox*& show, int show_id, CColorSwatch*& swatch,
                                  int swatch_id, int button_id) {
        auto* group = new QGroupBox(title, this);
        auto* row = new QHBoxLayout(group);
        show = Named(new QCheckBox(Text("表示する", "Show"), group), show_id);
        swatch = Named(new CColorSwatch(group), swatch_id);
        auto* button = Named(new QPushButton(Text("表示色", "Color"), group), button_id);
        row->addWidget(show);
        row->addWidget(swatch);
        row->addWidget(button);
        // The bool that ChooseColor returns is dropped by the connection. A chosen colour reaches
        // SetModified only through ColorChosen.
        connect(button, &QPushButton::clicked, swatch, &CColorSwatch::ChooseColor);
        connect(swatch, &CColorSwatch::ColorChosen, this, [this] { SetModified(); });
        connect(show, &QCheckBox::clicked, this, [this] { SetModified(); });
        layout->addWidget(group);
    };
    colour_group(Text("用紙枠", "Frame"), show_frame_, 205, frame_color_, 206, 215);
    colour_group(Text("印刷不可領域", "Unprintable region"), show_offset_, 207, offset_color_, 208, 216);

    auto* scale_group = new QGroupBox(Text("縮尺", "Scale"), this);
    auto* scale_layout = new QGridLayout(scale_group);
    scale_mode_ = new QButtonGroup(this);
    const std::pair<const char*, const char*> modes[] = {{"幅に合わせて表示", "Justify to width"},
                                                         {"高さに合わせて表示", "Justify to Height"},
                                                         {"全体に合わせて表示", "Justify to size"},
                                                         {"縮尺率を指定", "Set Manually"}};
    // The button-group id is the ViewScaleMode value 0..3. Mode 3, "Set Manually", is the only one
    // that enables the zoom box.
    for (int mode = 0; mode < 4; ++mode) {
        auto* radio = Named(new QRadioButton(Text(modes[mode].first, modes[mode].second), scale_group), 220 + mode);
        scale_mode_->addButton(radio, mode);
        scale_layout->addWidget(radio, mode, 0);
    }
    // With a null frame, SendZoomChosen returns at once, so this box only holds a value for Apply
    // and notifies no frame.
    zoom_box_ = new CScaleComboBox(nullptr, scale_group);
    zoom_box_->setObjectName(QStringLiteral("213"));
    scale_layout->addWidget(zoom_box_, 3, 1);
    layout->addWidget(scale_group);
    connect(scale_mode_, &QButtonGroup::idClicked, this, [this] {
        EnableZoomBox();
        SetModified();
    });
    connect(zoom_box_, &QComboBox::editTextChanged, this, [this] { SetModified(); });

    tool_bars_edit_ = Named(new QLineEdit(this), 214);
    frame_color_edit_ = Named(new QLineEdit(this), 217);
    offset_color_edit_ = Named(new QLineEdit(this), 218);
    scale_edit_ = Named(new QLineEdit(this), 219);
    // The hidden edits stage computed values as text. Load fills them from the control; Apply
    // fills them from the widgets and then reads them back for its puts.
    for (QLineEdit* carrier : {tool_bars_edit_, frame_color_edit_, offset_color_edit_, scale_edit_}) carrier->hide();
    for (QCheckBox* box : {main_bar_, page_bar_, scale_bar_, status_bar_})
        connect(box, &QCheckBox::clicked, this, [this] { SetModified(); });
    // Fills the fixed scales. Load's SelectScale then finds the control's scale in the list or
    // inserts it.
    zoom_box_->FillList();
}

void CFvViewDispPropPage::EnableZoomBox() { zoom_box_->setEnabled(scale_mode_->checkedId() == 3); }

void CFvViewDispPropPage::Load(pa::Dispatch& control) {
    // ShowToolBars is a bit mask: 1 is the main bar, 2 the page bar and 4 the scale bar. For
    // example, 5 checks the main and scale bars.
    const std::int32_t bars = control.get("ShowToolBars").to_i4();
    tool_bars_edit_->setText(QString::number(bars));
    main_bar_->setChecked(bars & 1);
    page_bar_->setChecked(bars & 2);
    scale_bar_->setChecked(bars & 4);
    status_bar_->setChecked(control.get("ShowStatusBar").to_bool());
    show_frame_->setChecked(control.get("ShowFormFrame").to_bool());
    show_offset_->setChecked(control.get("ShowHardwareOffset").to_bool());
    // An id outside 0..3 has no button, so the mode checked before stays checked.
    if (QAbstractButton* mode = scale_mode_->button(control.get("ViewScaleMode").to_i4())) mode->setChecked(true);
    // Colours arrive as signed 32-bit values and are read as 0x00BBGGRR bit patterns.
    const auto frame_color = static_cast<std::uint32_t>(control.get("FormFrameColor").to_i4());
    const auto offset_color = static_cast<std::uint32_t>(control.get("HardwareOffsetColor").to_i4());
    frame_color_edit_->setText(QString::number(frame_color));
    offset_color_edit_->setText(QString::number(offset_color));
    frame_color_->SetColor(frame_color);
    offset_color_->SetColor(offset_color);
    const std::int32_t scale = control.get("ViewScale").to_i4();
    scale_edit_->setText(QString::number(scale));
    zoom_box_->SelectScale(scale);
    // This is called after the mode is set, because setChecked does not emit idClicked, which is
    // what normally updates the zoom box.
    EnableZoomBox();
    SetModified(false);
}

void CFvViewDispPropPage::Apply(pa::Dispatch& control) {
    const int bars =
        (main_bar_->isChecked() ? 1 : 0) | (page_bar_->isChecked() ? 2 : 0) | (scale_bar_->isChecked() ? 4 : 0);
    tool_bars_edit_->setText(QString::number(bars));
    frame_color_edit_->setText(QString::number(frame_color_->Color()));
    offset_color_edit_->setText(QString::number(offset_color_->Color()));
    // ReadScale(false) clamps the typed text to 10..800 and redisplays only a corrected value. For
    // example, "5%" gives 10 and the box shows "10%".
    scale_edit_->setText(QString::number(zoom_box_->ReadScale(false)));
    control.put("ShowToolBars", pa::Variant(static_cast<std::int32_t>(tool_bars_edit_->text().toInt())));
    control.put("ShowStatusBar", pa::Variant(status_bar_->isChecked()));
    control.put("ShowFormFrame", pa::Variant(show_frame_->isChecked()));
    control.put("ShowHardwareOffset", pa::Variant(show_offset_->isChecked()));
    // toUInt followed by a cast back to int32 keeps the full 32-bit colour pattern.
    control.put("FormFrameColor", pa::Variant(static_cast<std::int32_t>(frame_color_edit_->text().toUInt())));
    control.put("HardwareOffsetColor", pa::Variant(static_cast<std::int32_t>(offset_color_edit_->text().toUInt())));
    // checkedId is -1 when no mode button is checked.
    control.put("ViewScaleMode", pa::Variant(static_cast<std::int32_t>(scale_mode_->checkedId())));
    control.put("ViewScale", pa::Variant(static_cast<std::int32_t>(scale_edit_->text().toInt())));
    SetModified(false);
}

int ShowViewPropertyPages(pa::Dispatch& control, QWidget* owner) {
    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("FvViewPropertyPages"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* tabs = new QTabWidget(&dialog);
    // Both pages are children of tabs, which the stack dialog owns, so they are destroyed with it
    // when the function returns.
    CPropertyPage* pages[] = {new CFvViewPropPage(tabs), new CFvViewDispPropPage(tabs)};
    for (CPropertyPage* page : pages) {
        page->Load(control);
        tabs->addTab(page, page->windowTitle());
    }
    layout->addWidget(tabs);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, &dialog);
    // Every page is written whether it was modified or not. Cancel after an Apply keeps the values
    // already applied and still returns 2.
    const auto apply = [&] {
        for (CPropertyPage* page : pages) page->Apply(control);
    };
    QObject::connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, &dialog, apply);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        apply();
        dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Closing the dialog counts as Cancel, because it rejects.
    return dialog.exec() == QDialog::Accepted ? 1 : 2;
}

}  // namespace fv
