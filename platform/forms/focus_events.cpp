#include "platform/forms/focus_events.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHash>
#include <QWidget>

namespace platform::forms {
namespace {

constexpr const char* kWatcherName = "orv_focus_events";

// The widget that really receives the focus for `control`.
QWidget* focus_target(QWidget* control) {
    QWidget* w = control;
    while (w->focusProxy()) w = w->focusProxy();
    return w;
}

// Focus is tracked per screen: a top-level window, or an MDI child inside one.
const QWidget* focus_scope(const QWidget* w) {
    while (w && !w->isWindow() && w->windowType() != Qt::SubWindow) w = w->parentWidget();
    return w;
}

// The control that holds the focus of each screen, in the original sense.
QHash<const QWidget*, QPointer<QWidget>>& holders() {
    static QHash<const QWidget*, QPointer<QWidget>> map;
    return map;
}

FocusEvents* watcher_of(QWidget* target) {
    return target->findChild<FocusEvents*>(QString::fromLatin1(kWatcherName), Qt::FindDirectChildrenOnly);
}

// A control without watcher that takes the focus still takes it from the
// screen's holder (a button, or any widget focused while the screen was
// inactive).
void follow_unwatched_focus(QWidget*, QWidget* now) {
    if (!now || watcher_of(now)) return;
    auto it = holders().find(focus_scope(now));
    if (it == holders().end() || !it.value()) return;
    QPointer<QWidget> previous = it.value();
    it.value() = nullptr;
    if (auto* w = watcher_of(previous)) emit w->LostFocus();
}

void track_unwatched_focus_once() {
    static bool connected = false;
    if (connected || !qApp) return;
    connected = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, &follow_unwatched_focus);
}

}  // namespace

FocusEvents* FocusEvents::of(QWidget* control) {
    QWidget* target = focus_target(control);
    if (auto* existing = watcher_of(target)) return existing;
    return new FocusEvents(target);
}

QWidget* FocusEvents::current(const QWidget* scope) { return holders().value(focus_scope(scope)).data(); }

FocusEvents::FocusEvents(QWidget* target) : QObject(target), target_(target) {
    setObjectName(QString::fromLatin1(kWatcherName));
    target->installEventFilter(this);
    track_unwatched_focus_once();
}

bool FocusEvents::eventFilter(QObject* watched, QEvent* event) {
    if (watched == target_) {
        if (event->type() == QEvent::FocusIn)
            focus_in();
        else if (event->type() == QEvent::FocusOut)
            focus_out(static_cast<QFocusEvent*>(event)->reason());
    }
    return false;
}

void FocusEvents::focus_in() {
    const QWidget* scope = focus_scope(target_);
    QPointer<QWidget>& holder = holders()[scope];
    if (holder == target_) return;  // the screen was only reactivated
    QPointer<QWidget> previous = holder;
    holder = target_;
    // The focus moved while the screen was inactive: the old control never saw
    // its LostFocus.
    if (previous) {
        if (auto* w = watcher_of(previous)) emit w->LostFocus();
    }
    emit GotFocus();
}

void FocusEvents::focus_out(int reason) {
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
    const QWidget* scope = focus_scope(target_);
    auto it = holders().find(scope);
    if (it == holders().end() || it.value() != target_) return;
    it.value() = nullptr;
    emit LostFocus();
}

void on_got_focus(QWidget* control, std::function<void()> handler) {
    QObject::connect(FocusEvents::of(control), &FocusEvents::GotFocus, control, std::move(handler));
}

void on_lost_focus(QWidget* control, std::function<void()> handler) {
    QObject::connect(FocusEvents::of(control), &FocusEvents::LostFocus, control, std::move(handler));
}

}  // namespace platform::forms
