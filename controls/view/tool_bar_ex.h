#pragma once
// CToolBarEx: the viewer's tool bar, painted flat. A button shows a raised
// border only while the mouse is over it (hot tracking), a checked button
// is sunken (with a dithered face while the mouse is elsewhere), a disabled
// button shows its image embossed; separators are etched lines and the
// gripper two raised strips. Controls embedded in the bar keep their place
// beside the buttons. An owner may take part in the painting through the
// custom-draw hook.

#include <QToolBar>
#include <QToolButton>
#include <functional>

class QAction;

namespace fv {

// The stages and answers of the custom-draw hook.
enum CustomDrawStage : unsigned {
    kCdPrePaint = 1,
    kCdPostPaint = 2,
    kCdItemPrePaint = 0x10001,
    kCdItemPostPaint = 0x10002,
};
enum CustomDrawAnswer : unsigned {
    kCdDoDefault = 0,
    kCdSkipDefault = 4,
    kCdNotifyPostPaint = 0x10,
    kCdNotifyItemDraw = 0x20
};
enum CustomDrawState : unsigned { kCdsDisabled = 4, kCdsChecked = 8 };

struct CustomDrawInfo {
    unsigned stage = 0;
    QPainter* painter = nullptr;
    QRect rect;
    int item_id = 0;  // the button's command id
    unsigned item_state = 0;
};

class CToolBarEx : public QToolBar {
    Q_OBJECT
public:
    CToolBarEx(int id, const QString& caption, QWidget* parent);

    // A button for the command (its action), with the command's image.
    QToolButton* AddButton(QAction* action);
    void AddSeparator();
    // The owner's part in the painting; it answers with CustomDrawAnswer bits.
    using CustomDrawHook = std::function<unsigned(const CustomDrawInfo&)>;
    void SetCustomDrawHook(CustomDrawHook hook) { custom_draw_ = std::move(hook); }
    unsigned CustomDraw(CustomDrawInfo info) const { return custom_draw_ ? custom_draw_(info) : kCdDoDefault; }
    // What the owner asked for after the bar's pre-paint.
    unsigned BarAnswer() const { return bar_answer_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CustomDrawHook custom_draw_;
    unsigned bar_answer_ = 0;
};

// A separator of a CToolBarEx: an etched line.
class CToolBarExSeparator : public QWidget {
    Q_OBJECT
public:
    explicit CToolBarExSeparator(QToolBar* bar);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QToolBar* bar_;
};

// One button of a CToolBarEx, painted flat.
class CToolBarExButton : public QToolButton {
    Q_OBJECT
public:
    CToolBarExButton(CToolBarEx* bar, QAction* action);

    bool IsHot() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void DrawDisabledImage(QPainter& painter, const QRect& rect, const QPixmap& image, const QPoint& at);

    CToolBarEx* bar_;
};

}  // namespace fv
