#pragma once
// GotFocus and LostFocus of controls, raised as the original runtime raises
// them: only when the focus moves from one control to another within a
// screen, LostFocus of the old control before GotFocus of the new one.
// A window losing and regaining activation (a dialog opening over the screen,
// a drop-down or context menu) raises nothing, so a handler may open a dialog
// without being called again when it closes.

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace platform::forms {

class FocusEvents : public QObject {
    Q_OBJECT
public:
    // The events of `control` (of the widget that takes its focus when the
    // control forwards it to an inner box). Created at first use; lives as long
    // as that widget.
    static FocusEvents* of(QWidget* control);

    // The control of `scope`'s screen that last got the focus and has not lost it.
    static QWidget* current(const QWidget* scope);

signals:
    void GotFocus();
    void LostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FocusEvents(QWidget* target);
    void focus_in();
    void focus_out(int reason);

    QWidget* target_;
};

// Conveniences for screens.
void on_got_focus(QWidget* control, std::function<void()> handler);
void on_lost_focus(QWidget* control, std::function<void()> handler);

}  // namespace platform::forms
