#pragma once
// The standard one-line text box of the screens. Over QLineEdit it adds the
// events of the original runtime (KeyDown, KeyPress, KeyUp with changeable
// arguments, Change also when code sets the text, Click), a maximum length in
// characters that limits typing and pasting but not text set by code, and
// one way in for pasted text (keyboard, context menu, middle click, drop)
// through a filter the owner chooses. Typed, pasted and dropped text loses
// the characters the program cannot print, and the clerk is told
// (box_characters.h).

#include <QLineEdit>
#include <QPointer>
#include <functional>

#include "platform/forms/text_box_keys.h"

class QMenu;

namespace platform::forms {

class LineTextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit LineTextBox(QWidget* parent = nullptr);

    // Characters that typing and pasting may bring the text to; 0 unlimited.
    int max_length() const { return max_length_; }
    void set_max_length(int characters);

    // Pasted and dropped text passes this filter first (an empty result
    // refuses the paste). The default keeps the text as it is.
    void set_paste_filter(std::function<QString(const QString&)> filter);

    // A menu shown on right click instead of the edit menu (nullptr: the edit
    // menu, whose paste goes through the filter).
    void set_context_menu(QMenu* menu);

    // Inserts pasted text at the caret as a paste from the clipboard would.
    void paste_text(const QString& text);

signals:
    void KeyDown(int& KeyCode, int& Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int& Shift);
    void Change();
    void Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    KeyHooks hooks();
    int room() const;  // characters that may still be inserted over the selection
    QString fit(const QString& text) const;
    QString taken(const QString& text);  // without what the box refuses, which is told
    void type_text(const QString& text);

    int max_length_ = 0;
    std::function<QString(const QString&)> paste_filter_;
    QPointer<QMenu> context_menu_;
};

}  // namespace platform::forms
