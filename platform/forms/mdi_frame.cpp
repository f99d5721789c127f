#include "platform/forms/mdi_frame.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace platform::forms {
namespace {

QPointer<MdiFrame>& current_frame() {
    static QPointer<MdiFrame> frame;
    return frame;
}

QRect pixels(const TwipsRect& r) {
    return {twips_to_pixels(r.left), twips_to_pixels(r.top), twips_to_pixels(r.width), twips_to_pixels(r.height)};
}

// Activation of a child as the screens know it: raised by the frame when
// the active child changes, never by the window system.
void send_activation(Screen* screen, QEvent::Type type) {
    QEvent event(type);
    QCoreApplication::sendEvent(screen, &event);
}

QEvent::Type registered_event_type() { return static_cast<QEvent::Type>(QEvent::registerEventType()); }

// The frame that is itself taking its children away (its own unload), or
// handing the activation of a child that goes to the next one: meanwhile
// the area's own changes of the active sub-window are not the screens'.
const MdiFrame*& busy_frame() {
    static const MdiFrame* frame = nullptr;
    return frame;
}

// The child that was active before `leaving`: the most recent in the
// area's activation history that is still shown.
Screen* successor_of(QMdiArea* area, const QMdiSubWindow* leaving) {
    const QList<QMdiSubWindow*> history = area->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto sub = history.crbegin(); sub != history.crend(); ++sub) {
        auto* screen = qobject_cast<Screen*>((*sub)->widget());
        if (*sub != leaving && screen && !screen->is_unloaded() && screen->isVisible()) return screen;
    }
    return nullptr;
}

}  // namespace

MdiFrame::MdiFrame(std::string_view name) : Screen(name), area_(new QMdiArea(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area_);
    area_->setObjectName(QStringLiteral("MDIClient"));
    connect(area_, &QMdiArea::subWindowActivated, this, &MdiFrame::on_subwindow_activated);
    current_frame() = this;
}

MdiFrame::~MdiFrame() {
    if (current_frame() == this) current_frame() = nullptr;
}

QEvent::Type MdiFrame::child_activate_event() {
    static const QEvent::Type type = registered_event_type();
    return type;
}

QEvent::Type MdiFrame::child_deactivate_event() {
    static const QEvent::Type type = registered_event_type();
    return type;
}

MdiFrame* MdiFrame::current() {
    MdiFrame* frame = current_frame();
    return frame && !frame->is_unloaded() ? frame : nullptr;
}

void MdiFrame::set_client_background(OleColor color) { area_->setBackground(to_qcolor(color)); }

void MdiFrame::remove_close_command() {
    close_removed_ = true;
    const bool shown = isVisible();
    const bool active = isActiveWindow();
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint);
    // Changing the flags hides a shown window.
    if (shown) show();
    if (active) activateWindow();
}

std::vector<Screen*> MdiFrame::children() const {
    std::vector<Screen*> screens;
    for (QMdiSubWindow* sub : area_->subWindowList(QMdiArea::CreationOrder)) {
        if (auto* screen = qobject_cast<Screen*>(sub->widget())) screens.push_back(screen);
    }
    return screens;
}

Screen* MdiFrame::active_child() const {
    QMdiSubWindow* sub = area_->activeSubWindow();
    return sub ? qobject_cast<Screen*>(sub->widget()) : nullptr;
}

QMdiSubWindow* MdiFrame::subwindow_of(const QWidget* child) {
    return child ? qobject_cast<QMdiSubWindow*>(child->parentWidget()) : nullptr;
}

QMdiSubWindow* MdiFrame::adopt(Screen* child) {
    if (QMdiSubWindow* sub = subwindow_of(child)) return sub;
    // The place and size the screen was given before it had a sub-window
    // become the sub-window's (the designed size is the outer size).
    const bool placed = child->testAttribute(Qt::WA_Moved);
    const bool sized = child->testAttribute(Qt::WA_Resized);
    const QRect designed(child->pos(), sized ? child->size() : child->sizeHint());
    const Qt::WindowFlags hints = child->windowFlags() & ~Qt::WindowType_Mask;

    QMdiSubWindow* sub = area_->addSubWindow(child, hints);
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->setObjectName(child->objectName() + QStringLiteral("_MDIChild"));
    child->installEventFilter(this);
    // The sub-window goes with its screen: with it when the screen is
    // unloaded, after it when the screen is deleted otherwise.
    connect(child, &Screen::Unloaded, sub, &QObject::deleteLater);
    connect(child, &QObject::destroyed, sub, &QObject::deleteLater);
    sub->resize(designed.size());
    if (placed) sub->move(designed.topLeft());
    return sub;
}

void MdiFrame::show_child(Screen* child) {
    QMdiSubWindow* sub = adopt(child);
    child->show();
    sub->show();
    area_->setActiveSubWindow(sub);
}

void MdiFrame::activate_child(Screen* child) {
    QMdiSubWindow* sub = subwindow_of(child);
    if (!sub || !sub->isVisible()) return;
    sub->raise();
    area_->setActiveSubWindow(sub);
}

void MdiFrame::place_child(Screen* child, const TwipsRect& rect) {
    if (QMdiSubWindow* sub = subwindow_of(child)) sub->setGeometry(pixels(rect));
}

TwipsRect MdiFrame::child_rect(const Screen* child) {
    QMdiSubWindow* sub = subwindow_of(child);
    return sub ? geometry_twips(sub) : TwipsRect{};
}

void MdiFrame::on_subwindow_activated(QMdiSubWindow* sub) {
    if (busy_frame() == this) return;
    Screen* next = sub ? qobject_cast<Screen*>(sub->widget()) : nullptr;
    if (!next) {
        // The client area lost its last active child (hidden or unloaded);
        // a switch to another program does not deactivate it.
        if (active_ && !active_->isVisible()) active_ = nullptr;
        return;
    }
    if (next == active_) return;
    QPointer<Screen> previous = active_;
    active_ = next;
    if (previous) send_activation(previous, child_deactivate_event());
    if (next == active_) send_activation(next, child_activate_event());
}

bool MdiFrame::eventFilter(QObject* watched, QEvent* event) {
    // Hiding or showing a child screen hides or shows its sub-window.
    auto* child = qobject_cast<Screen*>(watched);
    if (child && (event->type() == QEvent::HideToParent || event->type() == QEvent::ShowToParent)) {
        QMdiSubWindow* sub = subwindow_of(child);
        if (sub && event->type() == QEvent::HideToParent && child == active_ && busy_frame() != this)
            hand_over_activation(sub);
        else if (sub)
            sub->setVisible(event->type() == QEvent::ShowToParent);
    }
    return Screen::eventFilter(watched, event);
}

// The active child goes (hidden or unloaded): as in every MDI frame, the
// child that was active before it becomes the active one, with its
// Form_Activate (its caption), not the one the area would pick by the
// focus chain (the menu bar, the first child made).
void MdiFrame::hand_over_activation(QMdiSubWindow* leaving) {
    Screen* successor = successor_of(area_, leaving);
    busy_frame() = this;
    leaving->setVisible(false);
    busy_frame() = nullptr;
    active_ = nullptr;
    if (!successor) return;
    QMdiSubWindow* sub = subwindow_of(successor);
    if (area_->activeSubWindow() == sub)
        on_subwindow_activated(sub);  // already the area's: no signal comes
    else
        area_->setActiveSubWindow(sub);
}

void MdiFrame::Form_Unload(int& cancel) {
    busy_frame() = this;
    for (Screen* child : children()) {
        if (!child->unload(UnloadMode::Code)) {
            cancel = 1;
            break;
        }
    }
    busy_frame() = nullptr;
}

void MdiFrame::closeEvent(QCloseEvent* event) {
    if (close_removed_) {
        event->ignore();
        return;
    }
    Screen::closeEvent(event);
}

}  // namespace platform::forms
