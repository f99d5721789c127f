#include "platform/forms/message_fit.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QScreen>
#include <QStringList>
#include <QTextLayout>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "platform/forms/working_window.h"

namespace platform::forms {
namespace {

const QString kItemSeparator = QStringLiteral("、");
const QString kCut = QStringLiteral("…");

// One line of the message and the lines it is laid out in.
struct Paragraph {
    QString label;         // a list's label with its colon and blank; empty for other text
    QStringList items;     // a list's items; empty for other text
    qsizetype kept = 0;    // the items shown
    qsizetype fewest = 0;  // the lines of a list showing its first item alone
    QStringList lines;

    bool list() const { return !items.isEmpty(); }
    bool blank() const { return !list() && lines.size() == 1 && lines.front().isEmpty(); }
    // A list that can give lines up: one showing more than its first item,
    // in more lines than that one takes.
    bool shrinkable() const { return list() && kept > 1 && lines.size() > fewest; }
};

class Layout {
public:
    Layout(const QFont& font, int width) : metrics_(font), font_(font), width_(width) {}

    // How many lines a label of this font shows in `height` pixels (one at
    // least): measured as a label measures its text, whose lines stand a
    // little further apart than the font's rounded line spacing says.
    qsizetype lines_in(int height) const {
        const QRect room(0, 0, 100000, 100000);
        const int one = metrics_.boundingRect(room, Qt::AlignLeft, QStringLiteral("X")).height();
        const int step = metrics_.boundingRect(room, Qt::AlignLeft, QStringLiteral("X\nX")).height() - one;
        return height <= one ? 1 : 1 + (height - one) / std::max(1, step);
    }

    // Text broken where the line-breaking rules allow, anywhere in a word
    // too long for a line.
    QStringList wrapped(const QString& text) const {
        if (fits(text)) return {text};
        QTextLayout layout(text, font_);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        QStringList lines;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width_);
            QString piece = text.mid(line.textStart(), line.textLength());
            while (piece.endsWith(QLatin1Char(' '))) piece.chop(1);
            lines << piece;
        }
        layout.endLayout();
        return lines;
    }

    // A list's first `kept` items after its label, as many to a line as
    // fit, with what stands for the others on the last line.
    QStringList listed(const Paragraph& p, qsizetype kept) const {
        QStringList lines;
        QString line = p.label;
        for (qsizetype i = 0; i < kept; ++i) {
            QString item = p.items[i];
            if (i + 1 < kept)
                item += kItemSeparator;
            else if (kept < p.items.size())
                item += QStringLiteral(" ほか %1 件").arg(p.items.size() - kept);
            if (line.isEmpty() || line == p.label || fits(line + item)) {
                line += item;
                continue;
            }
            lines << wrapped(line);
            line = item;
        }
        lines << wrapped(line);
        return lines;
    }

private:
    bool fits(const QString& text) const { return metrics_.horizontalAdvance(text) <= width_; }

    QFontMetrics metrics_;
    QFont font_;
    int width_;
};

Paragraph paragraph_of(const QString& line) {
    Paragraph p;
    qsizetype colon = line.indexOf(QStringLiteral(": "));
    qsizetype after = colon + 2;
    if (colon < 0) {
        colon = line.indexOf(QStringLiteral("："));
        after = colon + 1;
    }
    if (colon > 0) {
        const QStringList items = line.mid(after).split(kItemSeparator);
        if (items.size() > 1 &&
            std::none_of(items.begin(), items.end(), [](const QString& i) { return i.isEmpty(); })) {
            p.label = line.left(after);
            p.items = items;
            p.kept = items.size();
            return p;
        }
    }
    p.lines << line;
    return p;
}

qsizetype line_count(const std::vector<Paragraph>& paragraphs) {
    qsizetype n = 0;
    for (const Paragraph& p : paragraphs) n += p.lines.size();
    return n;
}

// The lines the paragraphs would take with every list down to its first
// item.
qsizetype fewest_line_count(const std::vector<Paragraph>& paragraphs) {
    qsizetype n = 0;
    for (const Paragraph& p : paragraphs) n += p.shrinkable() ? p.fewest : p.lines.size();
    return n;
}

std::vector<Paragraph*> shrinkable_lists(std::vector<Paragraph>& paragraphs) {
    std::vector<Paragraph*> lists;
    for (Paragraph& p : paragraphs)
        if (p.shrinkable()) lists.push_back(&p);
    return lists;
}

// The lines each list may keep so that all of them share `room` lines
// fairly: the longest give lines up first, none below the lines of its
// first item; the lines left over go to the first lists.
std::vector<qsizetype> fair_shares(const std::vector<Paragraph*>& lists, qsizetype room) {
    const auto share_at = [](const Paragraph* p, qsizetype cap) { return std::clamp(cap, p->fewest, p->lines.size()); };
    const auto kept_at = [&](qsizetype cap) {
        qsizetype n = 0;
        for (const Paragraph* p : lists) n += share_at(p, cap);
        return n;
    };
    qsizetype low = 1, high = 1;
    for (const Paragraph* p : lists) high = std::max(high, p->lines.size());
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (kept_at(mid) <= room)
            low = mid;
        else
            high = mid - 1;
    }
    qsizetype spare = std::max<qsizetype>(0, room - kept_at(low));
    std::vector<qsizetype> shares;
    for (const Paragraph* p : lists) {
        qsizetype share = share_at(p, low);
        if (share < p->lines.size() && spare > 0) {
            ++share;
            --spare;
        }
        shares.push_back(share);
    }
    return shares;
}

// Keeps as many of the list's first items as fit in `lines` lines (one at
// least).
void shorten(Paragraph& p, qsizetype lines, const Layout& layout) {
    qsizetype low = 1, high = p.kept - 1;
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (layout.listed(p, mid).size() <= lines)
            low = mid;
        else
            high = mid - 1;
    }
    p.kept = low;
    p.lines = layout.listed(p, low);
}

// The lists share the lines the other paragraphs leave (see fair_shares),
// each shortened to its share; whether any was.
bool lists_give_way(std::vector<Paragraph>& paragraphs, qsizetype most, const Layout& layout) {
    const std::vector<Paragraph*> lists = shrinkable_lists(paragraphs);
    qsizetype listed = 0;
    for (const Paragraph* p : lists) listed += p->lines.size();
    const std::vector<qsizetype> shares = fair_shares(lists, most - (line_count(paragraphs) - listed));
    bool shortened = false;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        if (shares[i] >= lists[i]->lines.size()) continue;
        shorten(*lists[i], shares[i], layout);
        shortened = true;
    }
    return shortened;
}

// The lines of the last paragraph that says something, with any blank
// lines after it.
qsizetype last_paragraph_line_count(const std::vector<Paragraph>& paragraphs) {
    qsizetype n = 0;
    for (auto p = paragraphs.rbegin(); p != paragraphs.rend(); ++p) {
        n += p->lines.size();
        if (!p->blank()) break;
    }
    return n;
}

// The first lines and the last paragraph's (`tail` of them), with "…" for
// those between; where the last paragraph alone is too long, its end.
QStringList cut_in_the_middle(const QStringList& lines, qsizetype tail, qsizetype most) {
    if (most <= tail) return lines.mid(lines.size() - most);
    QStringList kept = lines.mid(0, most - tail - 1);
    kept << kCut << lines.mid(lines.size() - tail);
    return kept;
}

}  // namespace

QScreen* message_screen(const QWidget* near) {
    if (near) return near->screen();
    if (const QWidget* active = QApplication::activeWindow()) return active->screen();
    if (const QWindow* working = working_window()) return working->screen();
    if (const QWidget* modal = QApplication::activeModalWidget()) return modal->screen();
    if (QScreen* pointed = QGuiApplication::screenAt(QCursor::pos())) return pointed;
    return QGuiApplication::primaryScreen();
}

QRect screen_room(const QWidget* near) {
    const QScreen* screen = message_screen(near);
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

FittedText fit_text(const QString& text, const QFont& font, QSize room) {
    const Layout layout(font, std::max(1, room.width()));
    std::vector<Paragraph> paragraphs;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        Paragraph& p = paragraphs.emplace_back(paragraph_of(line));
        p.lines = p.list() ? layout.listed(p, p.kept) : layout.wrapped(line);
        if (p.list()) p.fewest = layout.listed(p, 1).size();
    }
    const qsizetype most = layout.lines_in(room.height());
    FittedText fitted;
    if (line_count(paragraphs) > most) {
        // The blank lines between paragraphs say nothing: they go where the
        // lists down to their first items would still be too many, so that
        // no list and no other line is lost.
        if (fewest_line_count(paragraphs) > most)
            std::erase_if(paragraphs, [](const Paragraph& p) { return p.blank(); });
        fitted.shortened = lists_give_way(paragraphs, most, layout);
    }
    QStringList lines;
    for (const Paragraph& p : paragraphs) lines << p.lines;
    if (lines.size() > most) {
        lines = cut_in_the_middle(lines, last_paragraph_line_count(paragraphs), most);
        fitted.shortened = true;
    }
    fitted.text = lines.join(QLatin1Char('\n'));
    return fitted;
}

QPoint keep_inside(const QRect& window, const QRect& room) {
    const int left = std::max(room.left(), std::min(window.left(), room.right() + 1 - window.width()));
    const int top = std::max(room.top(), std::min(window.top(), room.bottom() + 1 - window.height()));
    return {left, top};
}

}  // namespace platform::forms
