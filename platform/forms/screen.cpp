/*
 * Each Screen adds itself to a static registry when built and leaves it on unload or destruction;
 * find_screen searches that registry by object name. Both show paths first run Form_Load once
 * through load. They then show the screen in the MDI frame, as a top-level window, or through
 * run_modal. In unload, Form_QueryUnload and then Form_Unload may cancel; on success the screen
 * hides, emits Unloaded and is deleted later. The close box goes through unload too.
 */
#include "platform/forms/screen.h"

#include <QCloseEvent>
#include <QEvent>
#include <algorithm>

#include "platform/forms/application.h"
#include "platform/forms/mdi_frame.h"
#include "platform/forms/modal.h"

namespace platform::forms {
namespace {

std::vector<Screen*>& registry() {
    static std::vector<Screen*> screens;
    return screens;
}

}  // namespace

Screen::Screen(std::string_view name, QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
    init_runtime();
    name_control(this, name);
    registry().push_back(this);
}

Screen::~Screen() { leave_registry(); }

void Screen::leave_registry() {
    auto& screens = registry();
    // Removing twice does nothing, so unload followed by the destructor is harmless.
    screens.erase(std::remove(screens.begin(), screens.end(), this), screens.end());
}

// A copy is returned, so callers may unload screens while they iterate over it.
std::vector<Screen*> Screen::loaded_screens() { return registry(); }

Screen* Screen::find_screen(std::string_view name) {
    const QString wanted = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    for (Screen* s : registry()) {
        // With duplicate names, the screen registered first is found.
        if (s->objectName() == wanted) return s;
    }
    return nullptr;
}

std::string Screen::name() const { return objectName().toStdString(); }

void Screen::load() {
    // The flag is set before Form_Load, so a show called from inside Form_Load does not load
    // again.
    if (load_done_) return;
    load_done_ = true;
    Form_Load();
}

void Screen::show_modeless() {
    load();
    if (unloaded_) return;  // Form_Load may unload the screen
    // Only screens marked mdi_child_ go to the frame, and only when one exists; otherwise they
    // show top-level.
    if (MdiFrame* frame = mdi_child_ ? MdiFrame::current() : nullptr) {
        frame->show_child(this);
        return;
    }
    show();
}

void Screen::show_modal() {
    load();
    if (unloaded_) return;
    run_modal(this);
}

bool Screen::unload(UnloadMode mode) {
    if (unloaded_) return true;
    // A nested unload from inside the unload handlers is refused.
    if (unloading_) return false;
    unloading_ = true;
    int cancel = 0;
    Form_QueryUnload(cancel, mode);
    if (cancel == 0) Form_Unload(cancel);
    unloading_ = false;
    if (cancel != 0) return false;
    unloaded_ = true;
    // The screen leaves the registry at once, although its deletion is deferred.
    leave_registry();
    hide();
    emit Unloaded();
    // Deletion is deferred because unload may be called from the screen's own handlers or events.
    deleteLater();
    return true;
}

void Screen::activate() {
    if (!isVisible()) return;
    if (MdiFrame::subwindow_of(this)) {
        if (MdiFrame* frame = MdiFrame::current()) frame->activate_child(this);
        return;
    }
    raise();
    activateWindow();
}

void Screen::set_window_twips(int left, int top, int width, int height) {
    if (MdiFrame::subwindow_of(this)) {
        MdiFrame::place_child(this, {left, top, width, height});
        return;
    }
    set_geometry_twips(this, left, top, width, height);
}

TwipsRect Screen::window_twips() const {
    if (MdiFrame::subwindow_of(this)) return MdiFrame::child_rect(this);
    return geometry_twips(this);
}

void Screen::set_tab_order(std::initializer_list<QWidget*> controls) {
    QWidget* previous = nullptr;
    for (QWidget* w : controls) {
        // Null entries are skipped and the chain continues across them: {a, nullptr, b} links a to
        // b.
        if (previous && w) QWidget::setTabOrder(previous, w);
        if (w) previous = w;
    }
}

bool Screen::event(QEvent* e) {
    // A screen inside an MDI frame is activated by the frame when it becomes
    // the active child; the window system's activation of the frame window
    // reaches every widget in it and says nothing about this screen.
    const bool in_frame = MdiFrame::subwindow_of(this) != nullptr;
    const QEvent::Type activate = in_frame ? MdiFrame::child_activate_event() : QEvent::WindowActivate;
    const QEvent::Type deactivate = in_frame ? MdiFrame::child_deactivate_event() : QEvent::WindowDeactivate;
    if (e->type() == activate)
        Form_Activate();
    else if (e->type() == deactivate)
        Form_Deactivate();
    return QWidget::event(e);
}

// An already unloaded screen closes at once; otherwise closing is ignored if a handler cancels the
// unload.
void Screen::closeEvent(QCloseEvent* e) {
    // The close box unloads the screen, unless a handler refuses.
    if (unloaded_ || unload(UnloadMode::ControlMenu))
        e->accept();
    else
        e->ignore();
}

}  // namespace platform::forms
