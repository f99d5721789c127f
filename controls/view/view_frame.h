#pragma once
// CFvViewFrame: the frame of the viewer window, inside the control's
// window. It holds the main, page and scale tool bars, the status bar and
// the page view; it has no command handlers of its own: the bars' commands
// and the notifications between bars and view go to the view. Its 300 ms
// timer runs the command updates (a control inside a host gets no idle
// time otherwise) and hands the results that other threads left in its
// slots to the control on the window's thread.

#include <QMainWindow>
#include <atomic>
#include <map>

class QAction;
class QLabel;

namespace fv {

class CFvViewCtrl;
class CFvViewDoc;
class CFvViewView;
class CToolBarEx;
class CPageToolBar;
class CScaleToolBar;

class CFvViewFrame : public QMainWindow {
    Q_OBJECT
public:
    CFvViewFrame(CFvViewCtrl* control, CFvViewDoc* document, QWidget* parent);
    ~CFvViewFrame() override;

    CFvViewCtrl* Control() const { return control_; }
    CFvViewView* View() const { return view_; }
    CToolBarEx* MainBar() const { return main_bar_; }
    CPageToolBar* PageBar() const { return page_bar_; }
    CScaleToolBar* ScaleBar() const { return scale_bar_; }
    QAction* Command(int id) const;

    // A notification from a bar (its id as sender) to the page view.
    void SendNotify(int code, int sender_id, int value = 0);

    // The bars by the bits of ShowToolBars; re-docked when forced or while
    // the host designs its form; nothing when the value was applied before.
    void ApplyToolBarVisibility(bool force);
    void ApplyStatusBarVisibility();
    // The frame's size from the control's extent (hundredths of a mm).
    void ResizeToExtent(int cx, int cy);
    void SetPaneText(int pane, const QString& text);
    QString PaneText(int pane) const;

    // Slots other code fills for the timer to deliver.
    void SetDownloadResult(int worker_status, int open_result);
    void SetReadyStatePending(int state);
    bool IsDestroying() const { return destroying_; }

    // One timer tick: command updates, then the pending results.
    void OnFrameTimer();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void CreateCommands();
    void UpdateCommands();
    // Re-docks the visible bars left to right at the top.
    void DockVisibleBars();

    CFvViewCtrl* control_;
    CFvViewDoc* document_;
    CFvViewView* view_ = nullptr;
    CToolBarEx* main_bar_ = nullptr;
    CPageToolBar* page_bar_ = nullptr;
    CScaleToolBar* scale_bar_ = nullptr;
    QLabel* panes_[3] = {};
    std::map<int, QAction*> commands_;
    int applied_tool_bars_ = -1;
    std::atomic<bool> download_pending_{false};
    std::atomic<int> download_status_{0};
    std::atomic<int> download_open_result_{0};
    bool ready_pending_ = false;
    int ready_state_ = 4;
    bool destroying_ = false;
    int timer_id_ = 0;
};

}  // namespace fv
