#pragma once
// The MDI frame: the program's main window, whose client area holds the
// screens marked as MDI children (Screen::set_mdi_child). A child lives in a
// sub-window of the client area: showing, hiding, placing and activating the
// screen act on that sub-window, and Form_Activate / Form_Deactivate follow
// the active child of the client area (not the activation of the whole
// program). Unloading the frame unloads every child first, hidden ones too.

#include <QEvent>
#include <QPointer>
#include <string_view>
#include <vector>

#include "platform/forms/colors.h"
#include "platform/forms/screen.h"

class QMdiArea;
class QMdiSubWindow;

namespace platform::forms {

class MdiFrame : public Screen {
    Q_OBJECT
public:
    explicit MdiFrame(std::string_view name);
    ~MdiFrame() override;

    // The loaded frame (the last one made), nullptr when there is none.
    static MdiFrame* current();

    QMdiArea* client_area() const { return area_; }
    void set_client_background(OleColor color);

    // Takes the close command away: the title bar's close button is removed
    // and every close request of the window system is refused. Code still
    // ends the frame with unload().
    void remove_close_command();
    bool close_command_removed() const { return close_removed_; }

    // The child screens in the client area (shown or hidden), oldest first.
    std::vector<Screen*> children() const;
    // The active child screen, nullptr when none is.
    Screen* active_child() const;

    // Used by Screen for its MDI children.
    void show_child(Screen* child);
    void activate_child(Screen* child);
    // The child's sub-window, nullptr when the screen is not in a client area.
    static QMdiSubWindow* subwindow_of(const QWidget* child);
    // Places the child's sub-window (left and top in the client area; the
    // width and height the screen's own).
    static void place_child(Screen* child, const TwipsRect& rect);
    static TwipsRect child_rect(const Screen* child);

    // The events through which the frame activates and deactivates a child
    // (the window system's activation events reach every widget of the
    // frame window and say nothing about the child).
    static QEvent::Type child_activate_event();
    static QEvent::Type child_deactivate_event();

protected:
    // Unloads the children; a subclass that overrides it calls it too.
    void Form_Unload(int& cancel) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMdiSubWindow* adopt(Screen* child);
    void on_subwindow_activated(QMdiSubWindow* sub);
    void hand_over_activation(QMdiSubWindow* leaving);

    QMdiArea* area_;
    QPointer<Screen> active_;
    bool close_removed_ = false;
};

}  // namespace platform::forms
