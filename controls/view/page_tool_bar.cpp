/*
 * Builds the page bar and keeps its page box in step with the viewer control. CPageEdit turns
 * Enter into a number and hands it to CPageToolBar::SetPage, which clamps it, shows "page/pages"
 * and moves the control. UpdatePageBox calls SetPage when the control's page drifts from the
 * remembered one, and it empties the box when no document is open. On focus loss, an unapplied
 * edit reverts to the bar's shown text.
 */
#include "controls/view/page_tool_bar.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <algorithm>

#include "controls/view/fv_view_ctrl.h"
#include "controls/view/view_frame.h"
#include "controls/view/view_ids.h"
#include "controls/view/view_strings.h"
#include "controls/view/x_document.h"
#include "platform/log/log.h"

namespace fv {

CPageEdit::CPageEdit(CPageToolBar* bar, QWidget* parent) : QLineEdit(parent), bar_(bar) {
    setObjectName(QString::number(kCmdPageBox));
    setAlignment(Qt::AlignCenter);
    setFixedSize(75, 20);
}

// Enter applies the number the text starts with ("3/10" gives 3); a text
// that starts with no number applies the page shown before.
void CPageEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString typed = text().trimmed();
    long page = 0;
    int digits = 0;
    for (QChar c : typed) {
        if (!c.isDigit()) break;
        // The cap stops a long run of digits from overflowing and still fits an int. For example,
        // twenty 9s give 1000000000, which SetPage then clamps to the page count.
        page = std::min(page * 10 + c.digitValue(), 1000000000L);
        ++digits;
    }
    bar_->SetPage(digits > 0 ? static_cast<int>(page) : bar_->RememberedPage());
    // The flag is cleared here as well, because SetPage returns without touching the box when the
    // frame has no view.
    setModified(false);
}

// A text typed and not applied is taken back.
void CPageEdit::focusOutEvent(QFocusEvent* event) {
    if (isModified()) {
        setText(bar_->ShownText());
        setModified(false);
    }
    QLineEdit::focusOutEvent(event);
}

CPageToolBar::CPageToolBar(CFvViewFrame* frame, QWidget* parent)
    : CToolBarEx(kPageBarId, QString::fromStdString(LoadViewString(kStrPageBarCaption)), parent), frame_(frame) {
    AddButton(frame->Command(kCmdFirstPage));
    AddButton(frame->Command(kCmdPreviousPage));
    AddSeparator();
    page_box_ = new CPageEdit(this, this);
    page_box_->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    addWidget(page_box_);
    AddSeparator();
    AddButton(frame->Command(kCmdNextPage));
    AddButton(frame->Command(kCmdLastPage));
}

void CPageToolBar::SetPage(int page) {
    if (frame_->View() == nullptr) return;
    try {
        CFvViewCtrl& control = *frame_->Control();
        CXDocument& document = control.Document();
        const int pages = document.IsOpen() ? document.PageCount() : 0;
        if (pages <= 0) {
            shown_.clear();
            page_box_->setText(shown_);
            return;
        }
        // before is kept so the control moves only when the page changes. For example, with 10
        // pages a request for 15 clamps to 10 and shows "10/10".
        const int before = page_;
        page_ = std::clamp(page, 1, pages);
        shown_ = QStringLiteral("%1/%2").arg(page_).arg(pages);
        page_box_->setText(shown_);
        // The GoToPage is skipped when the control already shows the page, as it does when
        // UpdatePageBox passes the control's own page back in.
        if (page_ != before && page_ != control.GetPage()) control.GoToPage(page_);
    } catch (const std::exception& e) {
        platform::log::write("FvView", std::string("page box: ") + e.what());
    }
}

void CPageToolBar::UpdatePageBox() {
    CFvViewCtrl& control = *frame_->Control();
    CXDocument& document = control.Document();
    const bool open = document.IsOpen() && document.PageCount() > 0;
    // An empty shown_ forces a refresh after a document opens, even when its current page equals
    // the remembered page_.
    if (open && (control.GetPage() != page_ || shown_.isEmpty())) SetPage(control.GetPage());
    if (!open && !page_box_->text().isEmpty()) {
        shown_.clear();
        page_box_->clear();
    }
    page_box_->setEnabled(open && document.PageCount() > 1);
}

}  // namespace fv
