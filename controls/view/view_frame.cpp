/*
 * Builds the viewer window inside the control: command actions, three tool bars, three status
 * panes, the central page view and a periodic timer. Commands are QActions keyed by id, and
 * triggering one calls the view's OnCommand. On each tick the timer refreshes command state
 * through the view, polls the control's download, and delivers download results and ready-state
 * changes stored through SetDownloadResult and SetReadyStatePending. The frame registers with its
 * CFvViewDoc when built and unregisters when destroyed. Tool-bar visibility follows the control's
 * ShowToolBars bits: 1 main, 2 page, 4 scale.
 */
#include "controls/view/view_frame.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QStatusBar>
#include <QTimerEvent>

#include "controls/view/document_downloader.h"
#include "controls/view/fv_view_ctrl.h"
#include "controls/view/page_tool_bar.h"
#include "controls/view/scale_tool_bar.h"
#include "controls/view/tool_bar_ex.h"
#include "controls/view/view_doc.h"
#include "controls/view/view_ids.h"
#include "controls/view/view_strings.h"
#include "controls/view/view_view.h"

namespace fv {
namespace {

// Each id here gets one action in CreateCommands, whether or not a button shows it.
constexpr int kCommands[] = {kCmdPrint,        kCmdPrinterSetup, kCmdFind,         kCmdFindNext,
                             kCmdFindPrevious, kCmdFirstPage,    kCmdPreviousPage, kCmdNextPage,
                             kCmdLastPage,     kCmdFitHeight,    kCmdFitWidth,     kCmdFitWindow};

// The keys of the find commands, within the viewer window.
struct CommandKey {
    int id;
    QKeySequence key;
};
const CommandKey kCommandKeys[] = {{kCmdFind, QKeySequence(Qt::CTRL | Qt::Key_F)},
                                   {kCmdFindNext, QKeySequence(Qt::Key_F3)},
                                   {kCmdFindPrevious, QKeySequence(Qt::SHIFT | Qt::Key_F3)}};

// The status-bar panes: the first stretches (200 pixels at least).
constexpr int kPaneWidths[] = {200, 160, 100};

}  // namespace

CFvViewFrame::CFvViewFrame(CFvViewCtrl* control, CFvViewDoc* document, QWidget* parent)
    : QMainWindow(parent), control_(control), document_(document) {
    // A main window makes itself a top-level window: this one is a child
    // of the control's window.
    setWindowFlags(Qt::Widget);
    setObjectName(QStringLiteral("FvViewFrame"));
    setWindowTitle(QStringLiteral("FvViewFrame"));
    // The commands must exist before the main bar is filled, since AddButton uses the action from
    // Command(id).
    CreateCommands();

    main_bar_ = new CToolBarEx(kMainBarId, QString::fromStdString(LoadViewString(kStrMainBarCaption)), this);
    for (int id : {kCmdPrint, kCmdPrinterSetup, kCmdFind}) main_bar_->AddButton(Command(id));
    page_bar_ = new CPageToolBar(this, this);
    scale_bar_ = new CScaleToolBar(this, this);
    // The order of the addToolBar calls sets the bars' left-to-right order in the top area.
    for (QToolBar* bar :
         {static_cast<QToolBar*>(main_bar_), static_cast<QToolBar*>(page_bar_), static_cast<QToolBar*>(scale_bar_)})
        addToolBar(Qt::TopToolBarArea, bar);

    QStatusBar* status = statusBar();
    status->setObjectName(QString::number(0xE801));
    for (int pane = 0; pane < 3; ++pane) {
        panes_[pane] = new QLabel(status);
        panes_[pane]->setObjectName(QStringLiteral("pane%1").arg(pane));
        if (pane == 0) {
            panes_[pane]->setMinimumWidth(kPaneWidths[pane]);
            status->addWidget(panes_[pane], 1);
        } else {
            panes_[pane]->setFixedWidth(kPaneWidths[pane]);
            status->addPermanentWidget(panes_[pane]);
        }
    }

    // Outside user mode the whole frame is disabled, and the zoom box stays disabled because
    // UpdateCommands re-enables it only in user mode.
    if (!control_->UserMode()) {
        scale_bar_->ZoomBox()->setEnabled(false);
        setEnabled(false);
    }
    view_ = new CFvViewView(document_, this);
    setCentralWidget(view_);
    // The frame registers after the view exists, so the document's notifications find a view to
    // reach.
    document_->SetFrame(this);
    // Forcing docks and shows the bars on the first apply, whatever applied_tool_bars_ holds
    // initially.
    ApplyToolBarVisibility(true);
    ApplyStatusBarVisibility();
    // The id is kept so timerEvent can pick out this timer and the destructor can stop it.
    timer_id_ = startTimer(kFrameTimerMs);
}

CFvViewFrame::~CFvViewFrame() {
    destroying_ = true;
    if (timer_id_ != 0) killTimer(timer_id_);
    // The frame unregisters only if it is still the registered frame, so it never undoes a newer
    // frame's registration.
    if (document_ && document_->Frame() == this) document_->SetFrame(nullptr);
}

void CFvViewFrame::CreateCommands() {
    for (int id : kCommands) {
        auto* action = new QAction(this);
        action->setObjectName(QString::number(id));
        // A command string holds the prompt and, after a line break, the tip.
        const QString text = QString::fromStdString(LoadViewString(static_cast<std::uint32_t>(id)));
        // For a string "A\nB", the status tip is "A" and the tool tip is "B". Without a line
        // break, the whole string is the status tip and the tool tip is left alone.
        const qsizetype line = text.indexOf(QLatin1Char('\n'));
        action->setStatusTip(line < 0 ? text : text.left(line));
        if (line >= 0) action->setToolTip(text.mid(line + 1));
        // Commands stay disabled until the first UpdateCommands on a timer tick.
        action->setEnabled(false);
        connect(action, &QAction::triggered, this, [this, id] {
            // view_ is created after the commands, so a trigger checks that it exists.
            if (view_) view_->OnCommand(id);
        });
        commands_.emplace(id, action);
    }
    for (const CommandKey& key : kCommandKeys) {
        QAction* action = Command(key.id);
        action->setShortcut(key.key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // Adding the actions to the frame makes their shortcuts work even for commands with no
        // button, such as Find Next and Find Previous.
        addAction(action);
    }
}

QAction* CFvViewFrame::Command(int id) const {
    const auto found = commands_.find(id);
    return found == commands_.end() ? nullptr : found->second;
}

void CFvViewFrame::SendNotify(int code, int sender_id, int value) {
    if (view_) view_->OnNotify(code, sender_id, value);
}

void CFvViewFrame::DockVisibleBars() {
    const int bars = control_->GetShowToolBars();
    const struct {
        QToolBar* bar;
        int bit;
    } order[] = {{main_bar_, 1}, {page_bar_, 2}, {scale_bar_, 4}};
    // addToolBar puts a bar it already holds at the end of the row, so the
    // visible ones line up left to right in their order.
    for (const auto& [bar, bit] : order)
        if ((bars & bit) && !bar->isFloating()) addToolBar(Qt::TopToolBarArea, bar);
}

void CFvViewFrame::ApplyToolBarVisibility(bool force) {
    const int bars = control_->GetShowToolBars();
    // Unless forced, nothing happens while the bits match the last applied value.
    if (!force && bars == applied_tool_bars_) return;
    // In user mode, re-docking happens only when forced, so a bar the user moved stays put.
    if (force || !control_->UserMode()) DockVisibleBars();
    main_bar_->setVisible(bars & 1);
    page_bar_->setVisible(bars & 2);
    scale_bar_->setVisible(bars & 4);
    applied_tool_bars_ = bars;
}

void CFvViewFrame::ApplyStatusBarVisibility() { statusBar()->setVisible(control_->GetShowStatusBar()); }

void CFvViewFrame::ResizeToExtent(int cx, int cy) {
    // The value scales by dpi / 2540 and rounds to nearest. At 96 dpi, cx = 5000 gives (480000 +
    // 1270) / 2540 = 189.
    const int width = (logicalDpiX() * cx + 1270) / 2540;
    const int height = (logicalDpiY() * cy + 1270) / 2540;
    setGeometry(x(), y(), width, height);
    update();
}

void CFvViewFrame::SetPaneText(int pane, const QString& text) {
    // An index outside 0 to 2 is ignored, and PaneText returns an empty string for it.
    if (pane >= 0 && pane < 3) panes_[pane]->setText(text);
}

QString CFvViewFrame::PaneText(int pane) const { return pane >= 0 && pane < 3 ? panes_[pane]->text() : QString(); }

void CFvViewFrame::SetDownloadResult(int worker_status, int open_result) {
    // The status and result are written before the pending flag, so the timer reads both once it
    // sees the flag.
    download_status_ = worker_status;
    download_open_result_ = open_result;
    download_pending_ = true;
}

void CFvViewFrame::SetReadyStatePending(int state) {
    ready_state_ = state;
    ready_pending_ = true;
}

void CFvViewFrame::UpdateCommands() {
    if (view_ == nullptr) return;
    for (const auto& [id, action] : commands_) view_->UpdateCommand(id, *action);
    // Only in user mode does the zoom box follow whether a document is open.
    if (control_->UserMode()) scale_bar_->ZoomBox()->setEnabled(control_->Document().IsOpen());
    page_bar_->UpdatePageBox();
}

void CFvViewFrame::OnFrameTimer() {
    UpdateCommands();
    control_->PollDownload();
    // While the host has frozen events its DownLoaded waits.
    if (CDownloadGate::Instance().IsOpen() && download_pending_.exchange(false))
        control_->OnDownloadFinished(download_status_, download_open_result_);
    if (ready_pending_) {
        ready_pending_ = false;
        // ChangeReadyState is called only when the stored state differs from the control's current
        // one.
        if (ready_state_ != control_->ReadyState()) control_->ChangeReadyState(ready_state_);
    }
}

void CFvViewFrame::timerEvent(QTimerEvent* event) {
    // Timers other than the frame's own go to the base class.
    if (event->timerId() == timer_id_)
        OnFrameTimer();
    else
        QMainWindow::timerEvent(event);
}

}  // namespace fv
