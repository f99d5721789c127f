/*
 * Paints a flat tool bar, its buttons and its separators, and lets an owner hook join the painting
 * in stages. CToolBarEx::paintEvent asks the hook at the bar's pre-paint stage and stores the
 * answer in bar_answer_. Each CToolBarExButton reads that stored answer through BarAnswer() to
 * decide whether to ask the hook for its own item, so the bar's last answer governs every button.
 * Buttons choose hot, checked and disabled looks from palette colours and fetch their image from
 * ToolBarImage by the number in their object name. FlatBarStyle draws the gripper, and separators
 * resize when the bar's orientation changes.
 */
#include "controls/view/tool_bar_ex.h"

#include <QAction>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

#include "controls/view/tool_bar_images.h"

namespace fv {
namespace {

// Each button has this fixed size. The 16 × 16 image is centred inside it: (23 - 16) / 2 = 3
// across and (22 - 16) / 2 = 3 down.
constexpr QSize kButtonSize(23, 22);
constexpr QSize kImageSize(16, 16);

// Every colour in the bar's drawing comes from one of these four, which are read from the widget's
// palette at paint time.
struct BarColors {
    QColor face, highlight, shadow, light;
};

BarColors ColorsOf(const QWidget& widget) {
    const QPalette& p = widget.palette();
    return {p.color(QPalette::Button), p.color(QPalette::Light), p.color(QPalette::Dark), p.color(QPalette::Midlight)};
}

// Highlight top-left, shadow bottom-right (raised); the other way round
// for sunken.
void Draw3dRect(QPainter& painter, const QRect& r, const QColor& top_left, const QColor& bottom_right) {
    // The top-left lines stop one pixel short, so the two corner pixels at top-right and
    // bottom-left take the bottom-right colour.
    painter.setPen(top_left);
    painter.drawLine(r.left(), r.top(), r.right() - 1, r.top());
    painter.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
    painter.setPen(bottom_right);
    painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
    painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
}

// The gripper and the separators of the flat bar.
class FlatBarStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        // The colours come from the widget's palette, so without a widget the base style draws the
        // handle.
        if (element == PE_IndicatorToolBarHandle && widget) {
            DrawGripper(*painter, option->rect, option->state & State_Horizontal, ColorsOf(*widget));
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    // Two adjacent raised strips, 3 pixels wide each.
    static void DrawGripper(QPainter& painter, const QRect& area, bool horizontal, const BarColors& c) {
        // The strips are inset 4 pixels at the top and bottom of the handle area.
        const QRect r = area.adjusted(0, 4, 0, -4);
        for (int i = 0; i < 2; ++i) {
            // In a horizontal bar the strips start at x = left + 1 and left + 4. In a vertical bar
            // they start at y = area.top() + 1 and + 4 and span the full width.
            const QRect strip = horizontal ? QRect(r.left() + 1 + 3 * i, r.top(), 3, r.height())
                                           : QRect(r.left(), area.top() + 1 + 3 * i, r.width(), 3);
            Draw3dRect(painter, strip, c.highlight, c.shadow);
        }
    }
};

}  // namespace

// The 8 × 22 size suits a horizontal bar. AddSeparator swaps it to 22 × 8 when the bar turns
// vertical.
CToolBarExSeparator::CToolBarExSeparator(QToolBar* bar) : QWidget(bar), bar_(bar) { setFixedSize(8, 22); }

// An etched line 2 pixels wide across the separator's middle: a vertical
// one in a horizontal bar, a horizontal one in a vertical bar.
void CToolBarExSeparator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const BarColors c = ColorsOf(*this);
    const QRect r = rect();
    if (bar_->orientation() == Qt::Horizontal) {
        // For the 8-pixel width, x = 0 + 4 - 1 = 3, so the shadow line is at x 3 and the highlight
        // at x 4.
        const int x = r.left() + r.width() / 2 - 1;
        painter.setPen(c.shadow);
        painter.drawLine(x, r.top() + 1, x, r.bottom() - 1);
        painter.setPen(c.highlight);
        painter.drawLine(x + 1, r.top() + 1, x + 1, r.bottom() - 1);
    } else {
        // For the 8-pixel height, y = 3, so the shadow line is at row 3 and the highlight at row
        // 4.
        const int y = r.top() + r.height() / 2 - 1;
        painter.setPen(c.shadow);
        painter.drawLine(r.left() + 1, y, r.right() - 1, y);
        painter.setPen(c.highlight);
        painter.drawLine(r.left() + 1, y + 1, r.right() - 1, y + 1);
    }
}

CToolBarEx::CToolBarEx(int id, const QString& caption, QWidget* parent) : QToolBar(caption, parent) {
    // The numeric id becomes the object name, the same way buttons carry their command id.
    setObjectName(QString::number(id));
    // The style is parented to the bar so it is deleted with the bar, since setStyle does not take
    // ownership of it.
    auto* style = new FlatBarStyle;
    style->setParent(this);
    setStyle(style);
    setIconSize(kImageSize);
    setAllowedAreas(Qt::AllToolBarAreas);
    setFloatable(true);
    setMovable(true);
}

QToolButton* CToolBarEx::AddButton(QAction* action) {
    // The button is a child of the bar, and addWidget places it in the bar's layout in order.
    auto* button = new CToolBarExButton(this, action);
    addWidget(button);
    return button;
}

void CToolBarEx::AddSeparator() {
    auto* separator = new CToolBarExSeparator(this);
    addWidget(separator);
    // The separator is the connection's context, so the lambda is disconnected when the separator
    // is destroyed.
    connect(this, &QToolBar::orientationChanged, separator, [separator](Qt::Orientation o) {
        separator->setFixedSize(o == Qt::Horizontal ? QSize(8, 22) : QSize(22, 8));
    });
}

// The owner may draw before and after the base painting. Only one QPainter may be active on the
// widget at a time, so the pre-paint painter is ended before QToolBar::paintEvent opens its own,
// and a fresh painter is opened for post-paint.
void CToolBarEx::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    CustomDrawInfo info;
    info.stage = kCdPrePaint;
    info.painter = &painter;
    info.rect = rect();
    // Buttons read this value later through BarAnswer(). It is 0 until the first paint, so until
    // then no button asks the hook.
    bar_answer_ = CustomDraw(info);
    painter.end();
    QToolBar::paintEvent(event);
    if (bar_answer_ & kCdNotifyPostPaint) {
        QPainter post(this);
        info.stage = kCdPostPaint;
        info.painter = &post;
        CustomDraw(info);
    }
}

// setDefaultAction ties the button's enabled and checked state to the action. The action's object
// name, a command id in the viewer frame, becomes the id paintEvent reads.
CToolBarExButton::CToolBarExButton(CToolBarEx* bar, QAction* action) : QToolButton(bar), bar_(bar) {
    setDefaultAction(action);
    setObjectName(action->objectName());
    setFixedSize(kButtonSize);
    setIconSize(kImageSize);
    setAutoRaise(true);
    // With NoFocus, clicking a button leaves keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

// A button in an inactive window is never hot, so it shows no raised border there.
bool CToolBarExButton::IsHot() const { return isEnabled() && underMouse() && window()->isActiveWindow(); }

void CToolBarExButton::enterEvent(QEnterEvent* event) {
    // The repaint shows the hot border as soon as the mouse enters.
    QToolButton::enterEvent(event);
    update();
}

void CToolBarExButton::leaveEvent(QEvent* event) {
    // The repaint removes the hot border as soon as the mouse leaves.
    QToolButton::leaveEvent(event);
    update();
}

// A press with Shift held neither presses the button nor drags the bar.
void CToolBarExButton::mousePressEvent(QMouseEvent* event) {
    // Accepting the press stops it from reaching the bar, and returning skips the button's own
    // press handling.
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier)) {
        event->accept();
        return;
    }
    QToolButton::mousePressEvent(event);
}

void CToolBarExButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const BarColors c = ColorsOf(*this);
    const QRect r = rect();
    const bool enabled = isEnabled();
    const bool hot = IsHot();
    // A button held down counts as checked, so it looks sunken while pressed.
    const bool checked = isChecked() || isDown();
    // toInt gives 0 when the name is not a number.
    const int id = objectName().toInt();

    // The state bits combine; for example, a disabled and checked button gets 4 | 8 = 12.
    CustomDrawInfo info{kCdItemPrePaint, &painter, r, id,
                        (enabled ? 0u : unsigned{kCdsDisabled}) | (checked ? unsigned{kCdsChecked} : 0u)};
    // The hook is asked per item only if the bar's last pre-paint answer included
    // kCdNotifyItemDraw (0x20). Otherwise the default drawing runs with no post-paint.
    const bool ask_owner = bar_->BarAnswer() & kCdNotifyItemDraw;
    const unsigned answer = ask_owner ? bar_->CustomDraw(info) : kCdDoDefault;
    // The owner painted the item itself, so neither the default drawing nor the post-paint stage
    // runs.
    if (answer & kCdSkipDefault) return;

    // Midlight shows under the dither of a checked button that is not hot; every other state uses
    // the face colour.
    painter.fillRect(r, checked && !hot ? c.light : c.face);
    // Unchecked buttons are raised when hot and get a face-coloured border when enabled. Disabled,
    // unhot ones get no border. Checked buttons are sunken, and while not hot they add a face ring
    // and a dithered highlight fill inside.
    if (!checked) {
        if (hot)
            Draw3dRect(painter, r, c.highlight, c.shadow);
        else if (enabled)
            Draw3dRect(painter, r, c.face, c.face);
    } else {
        Draw3dRect(painter, r, c.shadow, c.highlight);
        if (!hot) {
            const QRect inner = r.adjusted(1, 1, -1, -1);
            Draw3dRect(painter, inner, c.face, c.face);
            painter.fillRect(inner.adjusted(1, 1, -1, -1), QBrush(c.highlight, Qt::Dense4Pattern));
        }
    }
    const QPixmap image = ToolBarImage(id);
    // A checked image shifts one pixel right and down, for example from (3, 3) to (4, 4), so the
    // button looks pressed in.
    const QPoint at((r.width() - kImageSize.width()) / 2 + (checked ? 1 : 0),
                    (r.height() - kImageSize.height()) / 2 + (checked ? 1 : 0));
    // The face refill inside DrawDisabledImage stays within the border: 1 pixel in when unchecked,
    // 2 pixels in when checked, since the rect is shrunk here first.
    if (enabled)
        painter.drawPixmap(at, image);
    else
        DrawDisabledImage(painter, checked ? r.adjusted(1, 1, -1, -1) : r, image, at);

    // Post-paint runs only if the item answer asked for it.
    if (answer & kCdNotifyPostPaint) {
        info.stage = kCdItemPostPaint;
        bar_->CustomDraw(info);
    }
}

// The embossed look: the image's shape in the highlight colour one pixel
// right and down, then in the shadow colour in place, on the face.
void CToolBarExButton::DrawDisabledImage(QPainter& painter, const QRect& rect, const QPixmap& image, const QPoint& at) {
    const BarColors c = ColorsOf(*this);
    // The refill covers the normal image painting so only the embossed shape shows.
    painter.fillRect(rect.adjusted(1, 1, -1, -1), c.face);
    // The lambda draws the image into a transparent pixmap, then fills with SourceIn. This keeps
    // the image's alpha but replaces every colour, giving a one-colour silhouette.
    const auto shape = [&](const QColor& color) {
        QPixmap tinted(image.size());
        tinted.fill(Qt::transparent);
        QPainter p(&tinted);
        p.drawPixmap(0, 0, image);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(tinted.rect(), color);
        return tinted;
    };
    // The highlight copy goes first and the shadow copy lands on top, so the highlight shows only
    // along the right and bottom edges.
    painter.drawPixmap(at + QPoint(1, 1), shape(c.highlight));
    painter.drawPixmap(at, shape(c.shadow));
}

}  // namespace fv
