/*
 * Provides the zoom combo box and the scale bar that holds it beside the fit commands. CScaleEdit
 * accepts at most three typed digits. CScaleComboBox lists fixed percentages and reads typed text
 * into a value clamped to 10..800. It reports the zoom to the frame when it loses focus and after
 * its drop-down list closes. SelectScale keeps at most one non-fixed entry, at the top of the
 * list.
 */
#include "controls/view/scale_tool_bar.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFontDatabase>
#include <QKeyEvent>
#include <algorithm>

#include "controls/view/view_frame.h"
#include "controls/view/view_ids.h"
#include "controls/view/view_strings.h"

namespace fv {
namespace {

constexpr int kMinScale = 10;
constexpr int kMaxScale = 800;
constexpr int kFixedScales[] = {25, 50, 75, 100, 150, 200, 400};
// The zoom box takes three typed characters.
constexpr int kTypedLimit = 3;

QString ScaleText(int percent) { return QString::number(percent) + QStringLiteral("%"); }

}  // namespace

CScaleEdit::CScaleEdit(QWidget* parent) : QLineEdit(parent) {}

void CScaleEdit::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    // Keys with no text or with a control character, such as arrows and Backspace, always pass.
    // Only printable characters are filtered.
    const bool control_key = text.isEmpty() || text.at(0).category() == QChar::Other_Control;
    if (!control_key) {
        const QChar c = text.at(0);
        if (!c.isDigit()) return;
        // Counts the characters left after the selection is replaced, so typing over a selected
        // "800" is allowed.
        if (this->text().size() - selectedText().size() >= kTypedLimit) return;
    }
    QLineEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) parentWidget()->setFocus();
}

CScaleComboBox::CScaleComboBox(CFvViewFrame* frame, QWidget* parent) : QComboBox(parent), frame_(frame) {
    setObjectName(QString::number(kCmdZoomBox));
    setEditable(true);
    setLineEdit(new CScaleEdit(this));
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    // Room for "800%" beside the drop-down arrow.
    setFixedWidth(64);
    setMaxVisibleItems(7);
}

void CScaleComboBox::FillList() {
    clear();
    for (int scale : kFixedScales) addItem(ScaleText(scale));
}

void CScaleComboBox::SelectScale(int percent) {
    const QString text = ScaleText(percent);
    // A prefix search that starts at the second entry and wraps round.
    int found = -1;
    for (int i = 0; i < count() && found < 0; ++i) {
        // Because the text ends in %, a prefix match acts as an exact match: "10%" does not match
        // "100%". Index 0 is searched last.
        const int index = (i + 1) % count();
        if (itemText(index).startsWith(text, Qt::CaseInsensitive)) found = index;
    }
    if (found < 0) {
        // A custom entry at index 0 is replaced, never the fixed 25% entry, so the list holds at
        // most one custom scale.
        if (currentIndex() >= 0 && count() > 0 && itemText(0) != ScaleText(kFixedScales[0])) removeItem(0);
        insertItem(0, text);
        found = 0;
    }
    setCurrentIndex(found);
    setEditText(itemText(found));
}

int CScaleComboBox::ReadScale(bool normalise) {
    const QString text = currentText();
    int value = kMinScale;
    bool show = normalise;
    // Empty text, or text that starts with %, falls back to 10 and is always redisplayed.
    if (text.isEmpty() || text.startsWith(QLatin1Char('%'))) {
        show = true;
    } else {
        // indexOf returns -1 when there is no %, and left(-1) gives the whole text, so "150" reads
        // as 150.
        const QString number = text.left(text.indexOf(QLatin1Char('%')));
        long read = 0;
        for (QChar c : number) {
            if (!c.isDigit()) break;
            // The cap prevents overflow before the clamp. For example, "900%" clamps to 800, and
            // show is then set.
            read = std::min(read * 10 + c.digitValue(), 100000L);
        }
        value = static_cast<int>(std::clamp(read, long{kMinScale}, long{kMaxScale}));
        if (value != read) show = true;
    }
    if (show) SelectScale(value);
    return value;
}

void CScaleComboBox::SendZoomChosen() {
    // frame_ is null for the property page's box, and a frame that is being destroyed is not
    // notified.
    if (frame_ == nullptr || frame_->IsDestroying()) return;
    frame_->SendNotify(kNotifyZoomChosen, kScaleBarId, ReadScale(false));
}

void CScaleComboBox::keyPressEvent(QKeyEvent* event) {
    const bool alt_or_ctrl = event->modifiers() & (Qt::AltModifier | Qt::ControlModifier);
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Escape, like Enter, sends kNotifyReturn and is not passed on, so QComboBox's own
        // handling of these keys never runs.
        if (frame_) frame_->SendNotify(kNotifyReturn, kScaleBarId);
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Up and Down without Alt or Ctrl open the list instead of stepping through the entries.
        if (!alt_or_ctrl && !view()->isVisible()) {
            showPopup();
            return;
        }
        break;
    default: break;
    }
    QComboBox::keyPressEvent(event);
}

void CScaleComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    // Opening the list takes the focus to the list without leaving the box.
    if (view()->isVisible()) return;
    ReadScale(true);
    SendZoomChosen();
}

void CScaleComboBox::hidePopup() {
    QComboBox::hidePopup();
    // The list closes before the entry picked in it becomes the box's
    // current one: read the box once that choice has been applied.
    QMetaObject::invokeMethod(this, &CScaleComboBox::SendZoomChosen, Qt::QueuedConnection);
}

CScaleToolBar::CScaleToolBar(CFvViewFrame* frame, QWidget* parent)
    : CToolBarEx(kScaleBarId, QString::fromStdString(LoadViewString(kStrScaleBarCaption)), parent) {
    zoom_box_ = new CScaleComboBox(frame, this);
    zoom_box_->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    addWidget(zoom_box_);
    AddSeparator();
    for (int id : {kCmdFitHeight, kCmdFitWidth, kCmdFitWindow}) {
        QAction* action = frame->Command(id);
        action->setCheckable(true);
        AddButton(action);
    }
    zoom_box_->FillList();
    zoom_box_->SelectScale(100);
}

}  // namespace fv
