#pragma once
// The page tool bar: first and previous page, the page box (CPageEdit,
// "page/pages"), next and last page. Enter in the page box goes to the
// page typed, held to the document's pages.

#include <QLineEdit>

#include "controls/view/tool_bar_ex.h"

namespace fv {

class CFvViewFrame;
class CPageToolBar;

class CPageEdit : public QLineEdit {
    Q_OBJECT
public:
    CPageEdit(CPageToolBar* bar, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    CPageToolBar* bar_;
};

class CPageToolBar : public CToolBarEx {
    Q_OBJECT
public:
    CPageToolBar(CFvViewFrame* frame, QWidget* parent);

    // Shows the page of an open document (held to 1 .. its pages) and makes
    // it the current page when it differs from the page shown before; an
    // empty box without an open document.
    void SetPage(int page);
    int RememberedPage() const { return page_; }
    // The idle update: follows the current page, enabled for a document
    // of more than one page.
    void UpdatePageBox();
    CPageEdit* PageBox() const { return page_box_; }
    // The text the box shows for the remembered page.
    QString ShownText() const { return shown_; }

private:
    CFvViewFrame* frame_;
    CPageEdit* page_box_;
    int page_ = 1;
    QString shown_;
};

}  // namespace fv
