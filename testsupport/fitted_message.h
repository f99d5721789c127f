#pragma once
// Whether a message laid out to fit a screen still says all it must: each
// line of the message as written, in order, a list ("伝票番号: 3001、3002")
// by its label, its first items and "ほか N 件" counting exactly the items
// it leaves out, any other line whole. The lines may be broken anywhere (a
// break in place of a blank, too) and the blank lines between paragraphs
// left out; nothing else may be missing or added. And whether a message
// box shows it wholly on a screen. Header only: the tests that use it link
// Qt's Widgets already.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QString>
#include <QStringList>

namespace testsupport {

namespace fitted_message_detail {

// A list's label (with its colon and blank) and items, or nothing for a
// line that is not a list.
inline std::pair<QString, QStringList> list_of(const QString& line) {
    QString colon = QStringLiteral(": ");
    qsizetype at = line.indexOf(colon);
    if (at < 0) {
        colon = QStringLiteral("：");
        at = line.indexOf(colon);
    }
    if (at <= 0) return {};
    const QStringList items = line.mid(at + colon.size()).split(QStringLiteral("、"));
    if (items.size() < 2 || items.contains(QString())) return {};
    return {line.left(at + colon.size()), items};
}

}  // namespace fitted_message_detail

inline ::testing::AssertionResult says_every_line(const QString& message, const QString& shown) {
    using fitted_message_detail::list_of;
    const QChar line_break = QLatin1Char('\n'), blank = QLatin1Char(' ');
    qsizetype at = 0;
    // Whether `text` is shown next, where it may be broken over lines (a
    // break standing for a blank too), and passes it.
    const auto takes = [&](const QString& text) {
        qsizetype i = 0, j = at;
        while (i < text.size()) {
            if (j < shown.size() && shown[j] == line_break) {
                ++j;
                if (text[i] == blank && (j == shown.size() || shown[j] != blank)) ++i;
                continue;
            }
            if (j == shown.size() || shown[j] != text[i]) return false;
            ++i;
            ++j;
        }
        at = j;
        return true;
    };
    const auto missing = [&](const QString& what) {
        return ::testing::AssertionFailure()
               << "missing " << what.toStdString() << "\nwhere it shows: " << shown.mid(at, 80).toStdString();
    };
    for (const QString& line : message.split(QLatin1Char('\n'))) {
        if (line.isEmpty()) continue;
        const auto [label, items] = list_of(line);
        if (items.isEmpty()) {
            if (!takes(line)) return missing(line);
            continue;
        }
        if (!takes(label) || !takes(items[0])) return missing(label + items[0]);
        qsizetype kept = 1;
        while (kept < items.size() && takes(QStringLiteral("、"))) {
            if (!takes(items[kept])) return missing(items[kept] + " of " + label);
            ++kept;
        }
        if (kept < items.size() && !takes(QStringLiteral(" ほか %1 件").arg(items.size() - kept)))
            return missing(
                QStringLiteral(" ほか %1 件 after %2 items of %3").arg(items.size() - kept).arg(kept).arg(label));
    }
    while (at < shown.size() && shown[at] == line_break) ++at;
    if (at != shown.size())
        return ::testing::AssertionFailure() << "more than the message: " << shown.mid(at).toStdString();
    return ::testing::AssertionSuccess();
}

// Whether `box` lies wholly in `room` with its buttons and its label, and
// the label shows each line of its text on one line (no line wider than the
// label, which would break it again).
inline ::testing::AssertionResult lies_whole_on(const QMessageBox& box, const QRect& room) {
    const QRect frame = box.frameGeometry();
    if (!room.contains(frame))
        return ::testing::AssertionFailure()
               << "the box at " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    for (const QAbstractButton* button : box.buttons())
        if (!room.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())))
            return ::testing::AssertionFailure() << "the button " << button->text().toStdString();
    const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label) return ::testing::AssertionFailure() << "no label";
    if (!box.rect().contains(QRect(label->mapTo(&box, QPoint(0, 0)), label->size())))
        return ::testing::AssertionFailure()
               << "the label (" << label->width() << " wide) runs past the box (" << box.width() << " wide)";
    const QFontMetrics metrics(label->font());
    for (const QString& line : box.text().split(QLatin1Char('\n')))
        if (metrics.horizontalAdvance(line) > label->width())
            return ::testing::AssertionFailure()
                   << "wider than the label (" << label->width() << "): " << line.toStdString();
    return ::testing::AssertionSuccess();
}

}  // namespace testsupport
