#pragma once
// The standard multi-line text box of the screens. Its text keeps line breaks
// as CR LF, as the database columns and the printed forms expect, whatever
// the editor holds internally; the maximum length counts a line break as two
// characters. Events, paste filter, context menu and the characters it
// refuses as in LineTextBox.
// Tab moves the focus (it never types a tab character).

#include <QPlainTextEdit>
#include <QPointer>
#include <functional>

#include "platform/forms/text_box_keys.h"

class QMenu;

namespace platform::forms {

class MultiLineTextBox : public QPlainTextEdit {
    Q_OBJECT
    Q_PROPERTY(QString Text READ text WRITE setText)
public:
    explicit MultiLineTextBox(QWidget* parent = nullptr);

    // The text with CR LF line breaks.
    QString text() const;
    // Any of CR LF, CR or LF is taken as a line break. Fires Change when the
    // text differs.
    void setText(const QString& text);

    int max_length() const { return max_length_; }
    void set_max_length(int characters);

    void set_paste_filter(std::function<QString(const QString&)> filter);
    void set_context_menu(QMenu* menu);
    void paste_text(const QString& text);

    // Selection in characters of the CR LF text.
    int selection_start() const;
    int selection_length() const;
    void select_all_text();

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
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    KeyHooks hooks();
    int room() const;
    QString fit(const QString& text) const;
    QString taken(const QString& text);
    void type_text(const QString& text);
    void on_document_changed();

    int max_length_ = 0;
    QString last_text_;
    std::function<QString(const QString&)> paste_filter_;
    QPointer<QMenu> context_menu_;
};

// Line breaks of any kind as the editor's "\n".
QString to_editor_breaks(const QString& text);
// Characters of a text counted as its CR LF form (a line break counts two,
// a character beyond the basic plane one).
int crlf_length(const QString& text);

}  // namespace platform::forms
