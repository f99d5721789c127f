/*
 * Shows a window application-modal and waits for it in a local event loop. The loop ends when
 * HideWatcher sees the window hide or when the window's destroyed signal fires. If a DialogScript
 * is active, follow_script queues the script's step on zero-delay timers before the window is
 * shown, so the step runs inside the modal loop. ActivationKeeper hands activation back when
 * run_modal returns.
 */
#include "platform/forms/modal.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/forms/dialog_script.h"

namespace platform::forms {
namespace {

// Ends the modal loop when its window is hidden.
class HideWatcher : public QObject {
public:
    // The QPointer lets the destructor skip removing the filter when the window has already been
    // destroyed.
    HideWatcher(QWidget* window, QEventLoop* loop) : window_(window), loop_(loop) { window->installEventFilter(this); }
    ~HideWatcher() override {
        if (window_) window_->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Returning false lets the hide event still reach the window.
        if (watched == window_ && event->type() == QEvent::Hide) loop_->quit();
        return false;
    }

private:
    QPointer<QWidget> window_;
    QEventLoop* loop_;
};

void follow_script(QWidget* window) {
    DialogScript* script = DialogScript::active();
    if (!script) return;
    const DialogScript::Step step = script->take(DialogKind::Window, window->windowTitle().toStdString(),
                                                 window->objectName().toStdString(), focused_control(*window));
    QPointer<QWidget> guard(window);
    // A step with no action just hides the window on the next pass of the event loop, which ends
    // the modal loop.
    if (!step.action) {
        QTimer::singleShot(0, window, [guard] {
            if (guard) guard->hide();
        });
        return;
    }
    // The timer's context is the window, so deleting the window drops the call; the guard covers a
    // window destroyed before it runs.
    QTimer::singleShot(0, window, [guard, action = step.action] {
        if (guard) action(*guard);
    });
    DialogScript::arm_watchdog(*window);
}

}  // namespace

ActivationKeeper::ActivationKeeper() : previous_(QApplication::activeWindow()) {}

ActivationKeeper::~ActivationKeeper() {
    // Activation is handed back only to a previous window that still shows and is not already
    // active.
    if (previous_ && previous_->isVisible() && QApplication::activeWindow() != previous_) {
        previous_->activateWindow();
    }
}

void run_modal(QWidget* window) {
    ActivationKeeper keeper;
    QPointer<QWidget> guard(window);
    QEventLoop loop;
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    HideWatcher watcher(window, &loop);
    window->setWindowModality(Qt::ApplicationModal);
    follow_script(window);
    window->show();
    // If showing left the window hidden or destroyed, nothing would quit the loop, so it is not
    // entered.
    if (guard && guard->isVisible()) loop.exec(QEventLoop::DialogExec);
    // Modality is reset so a later plain show of the same window is not modal.
    if (guard) guard->setWindowModality(Qt::NonModal);
}

}  // namespace platform::forms
