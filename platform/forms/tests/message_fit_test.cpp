// A message laid out to fit the screen (a 1024 x 768 screen, as the shop's,
// with a second screen of 1280 x 1024 to its right: this program runs with
// the offscreen platform's screens of those sizes), and the system message
// box that shows it.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <algorithm>
#include <cstdlib>

#include "platform/forms/application.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/fonts.h"
#include "platform/forms/message_box.h"
#include "platform/forms/message_fit.h"
#include "platform/forms/simulate.h"
#include "testsupport/fitted_message.h"
#include "testsupport/screen_shot.h"

namespace pf = platform::forms;
namespace sim = platform::forms::simulate;

namespace {

class MessageFitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { pf::ensure_application(); }
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1024, 768))
            << "run with QT_QPA_PLATFORM=offscreen:configfile=testsupport/screens/two-screens.json";
    }
};

// Slips named as the relay messages name them.
QStringList slips(int n) {
    QStringList items;
    for (int i = 0; i < n; ++i) items << QStringLiteral("%1（JFTD伝票番号 J-%1）").arg(3001 + i);
    return items;
}

// The height a label of `metrics` takes for `lines` lines.
int height_of(const QFontMetrics& metrics, int lines) {
    return metrics
        .boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft, QStringList(lines, QStringLiteral("X")).join('\n'))
        .height();
}

QString list_line(const QStringList& items) { return QStringLiteral("伝票番号: ") + items.join(QStringLiteral("、")); }

const QString kQuestion = QStringLiteral("送信済ですが宜しいですか？");

// The items a laid-out list shows, in order, and the count it ends with
// ("ほか N 件"), 0 when it shows them all.
std::pair<QStringList, int> items_shown(QString lines) {
    int more = 0;
    const qsizetype cut = lines.indexOf(QStringLiteral(" ほか "));
    if (cut >= 0) {
        more = lines.mid(cut + 4).section(QLatin1Char(' '), 0, 0).toInt();
        EXPECT_TRUE(lines.endsWith(QStringLiteral(" 件"))) << lines.toStdString();
        lines.truncate(cut);
    }
    lines.remove(QStringLiteral("伝票番号: "));
    return {lines.split(QRegularExpression(QStringLiteral("、\n?"))), more};
}

}  // namespace

// A list wider than the room breaks between its items, as many to a line as
// fit, never inside one; one taller than the room keeps its first items and
// counts the rest, and the other lines stay (the question last of all). A
// text that fits is left as it is.
TEST_F(MessageFitTest, AListBreaksBetweenItemsAndCountsWhatTheRoomCannotHold) {
    const QFont font = pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 11.25);
    const QFontMetrics metrics(font);
    const int width = 900;
    struct Case {
        int slips;
        int room_lines;
        bool all_shown;
    };
    for (const Case& c : {Case{1, 10, true}, Case{8, 10, true}, Case{30, 10, true}, Case{30, 6, false},
                          Case{200, 20, false}, Case{5000, 40, false}}) {
        SCOPED_TRACE(c.slips);
        const QStringList items = slips(c.slips);
        const QString text = QStringLiteral("次の伝票はJFTDに送信済です。\n") + list_line(items) + "\n" + kQuestion;
        const pf::FittedText fitted = pf::fit_text(text, font, {width, height_of(metrics, c.room_lines)});
        const QStringList lines = fitted.text.split(QLatin1Char('\n'));
        EXPECT_LE(lines.size(), c.room_lines);
        for (const QString& line : lines) EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();
        EXPECT_EQ(lines.front(), QStringLiteral("次の伝票はJFTDに送信済です。"));
        EXPECT_EQ(lines.back(), kQuestion);
        const auto [shown, more] = items_shown(lines.mid(1, lines.size() - 2).join(QLatin1Char('\n')));
        EXPECT_EQ(shown, items.mid(0, shown.size())) << "whole items, in order";
        EXPECT_EQ(shown.size() + more, items.size());
        EXPECT_EQ(fitted.shortened, !c.all_shown);
        EXPECT_EQ(more == 0, c.all_shown);
        if (c.slips == 1) {
            EXPECT_EQ(fitted.text, text) << "a text that fits is left as it is";
        }
        if (c.slips == 8) {
            EXPECT_GE(lines.size(), 4) << "8 slips take more than one line";
        }
    }
}

// Two long lists share the room: neither takes it all, each keeps about as
// many lines as the other and counts what it leaves out.
TEST_F(MessageFitTest, LongListsShareTheRoomFairly) {
    const QFont font = pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 11.25);
    const QFontMetrics metrics(font);
    QStringList numbers;
    for (int i = 0; i < 300; ++i) numbers << QString::number(10010001 + i);
    const QString text = QStringLiteral("結果が返されなかった伝票: ") + numbers.join(QStringLiteral("、")) +
                         QStringLiteral("\n送信していない伝票番号の結果: ") + numbers.join(QStringLiteral("、")) +
                         QStringLiteral("\nこの結果は書き込んでいません。");
    const pf::FittedText fitted = pf::fit_text(text, font, {400, height_of(metrics, 21)});
    const QStringList lines = fitted.text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 21);
    EXPECT_EQ(lines.back(), QStringLiteral("この結果は書き込んでいません。"));
    const auto second = std::find_if(lines.begin(), lines.end(), [](const QString& line) {
        return line.startsWith(QStringLiteral("送信していない"));
    });
    ASSERT_NE(second, lines.end()) << "the second list is shown";
    EXPECT_EQ(second - lines.begin(), 10) << "each list takes ten of the twenty lines";
    ASSERT_NE(second, lines.begin());
    EXPECT_TRUE(second[-1].endsWith(QStringLiteral(" 件")));
    EXPECT_TRUE(lines[lines.size() - 2].endsWith(QStringLiteral(" 件")));
}

// Text that is not a list: a line too wide breaks where it may (a long name
// anywhere), nothing of it lost; lines past the room are cut in the middle,
// the last line kept.
TEST_F(MessageFitTest, OtherTextBreaksWhereItMayAndIsCutInTheMiddleWhenTooTall) {
    const QFont font = pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 9);
    const QFontMetrics metrics(font);
    const int width = 300;
    const QString path = QStringLiteral("/home/shop/Orvane/DataBase/Backup/20100115/ずっと長い名前のフォルダ/DATA.mdb");
    const QString sentence = QStringLiteral("ﾊﾞｯｸｱｯﾌﾟ先は [") + path + QStringLiteral("] ﾌｫﾙﾀﾞ内です。");
    const pf::FittedText wrapped = pf::fit_text(sentence, font, {width, height_of(metrics, 20)});
    EXPECT_FALSE(wrapped.shortened);
    EXPECT_GT(wrapped.text.count(QLatin1Char('\n')), 0);
    for (const QString& line : wrapped.text.split(QLatin1Char('\n')))
        EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();
    EXPECT_EQ(QString(wrapped.text).remove(QLatin1Char('\n')), sentence);

    QStringList many;
    for (int i = 1; i <= 30; ++i) many << QStringLiteral("%1行目").arg(i);
    const pf::FittedText cut = pf::fit_text(many.join(QLatin1Char('\n')), font, {width, height_of(metrics, 10)});
    EXPECT_TRUE(cut.shortened);
    const QStringList lines = cut.text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines.mid(0, 8), many.mid(0, 8));
    EXPECT_EQ(lines[8], QStringLiteral("…"));
    EXPECT_EQ(lines[9], QStringLiteral("30行目"));

    // A last sentence of several lines stays whole.
    many.back() =
        QStringLiteral("最後の文は一行に収まらないほど長いので二行に分けて表示されますが、その全体が残ります。");
    const QStringList ending =
        pf::fit_text(many.join(QLatin1Char('\n')), font, {width, height_of(metrics, 10)}).text.split(QLatin1Char('\n'));
    ASSERT_EQ(ending.size(), 10);
    const qsizetype cut_at = ending.indexOf(QStringLiteral("…"));
    ASSERT_GE(cut_at, 0);
    EXPECT_EQ(ending.mid(0, cut_at), many.mid(0, cut_at));
    EXPECT_GT(ending.size() - cut_at - 1, 1) << "the last sentence takes two lines";
    EXPECT_EQ(ending.mid(cut_at + 1).join(QString()).toStdString(), many.back().toStdString());
}

// A message of several lists, each with the instruction that goes with it,
// in paragraphs set apart by blank lines, as the relay's result messages
// are: eleven lines where each list shows one item, three of them blank.
QString lists_with_instructions() {
    QStringList numbers;
    for (int i = 0; i < 2000; ++i) numbers << QString::number(10010001 + i);
    const QString separator = QStringLiteral("、");
    return QStringLiteral("データを送信しましたが、結果が一致しません。\n\n結果が返されなかった伝票: ") +
           numbers.join(separator) +
           QStringLiteral("\nこれらの伝票は未送信のまま残ります。\n\n送信していない伝票番号の結果: ") +
           numbers.join(separator) + QStringLiteral("\nこの結果は書き込んでいません。\n\n送信中に削除された伝票: ") +
           slips(2000).join(separator) +
           QStringLiteral("\n不要であればWebで取り消してください。\n応答はJFTDフォルダに保存しました。");
}

// However small the room, the lists give way before anything else: each
// keeps its label, its first items and the count of the rest, and every
// other line stays whole; where even that is too tall the blank lines
// between the paragraphs go, and the lists take the lines they free: the
// room is used whole. Past that the text is cut in its middle, its first
// and last lines kept.
TEST_F(MessageFitTest, InASmallRoomListsGiveWayFirstThenBlankLinesAndInstructionsStayWhole) {
    const QFont font = pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 11.25);
    const QFontMetrics metrics(font);
    const int width = 600;
    const QString message = lists_with_instructions();
    const QStringList written = message.split(QLatin1Char('\n'));
    struct Case {
        int room_lines;
        bool all_said;  // every line there, each list at least by its first item
        int blank_lines;
    };
    for (const Case& c :
         {Case{30, true, 3}, Case{11, true, 3}, Case{10, true, 0}, Case{8, true, 0}, Case{7, false, 0}}) {
        SCOPED_TRACE(c.room_lines);
        const pf::FittedText fitted = pf::fit_text(message, font, {width, height_of(metrics, c.room_lines)});
        EXPECT_TRUE(fitted.shortened);
        const QStringList lines = fitted.text.split(QLatin1Char('\n'));
        EXPECT_EQ(lines.size(), c.room_lines);
        for (const QString& line : lines) EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();
        EXPECT_EQ(lines.count(QString()), c.blank_lines);
        EXPECT_EQ(lines.front(), written.front());
        EXPECT_EQ(lines.back(), written.back());
        if (c.all_said) {
            EXPECT_TRUE(testsupport::says_every_line(message, fitted.text));
        } else {
            EXPECT_TRUE(lines.contains(QStringLiteral("…")));
        }
    }
}

// Lists whose first item alone takes several lines (a destination's long
// name and address): where the room holds each list's label and first item
// with every other line, but not the blank lines too, the blank lines go
// and every line is said; no list is cut to fewer lines than its first
// item takes. The lines a list's first item takes are those of its label,
// that item and "ほか N 件" laid out alone, as any text that is no list.
TEST_F(MessageFitTest, ListsWhoseFirstItemTakesSeveralLinesKeepItWhole) {
    const QFont font = pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 11.25);
    const QFontMetrics metrics(font);
    const int width = 300;
    QStringList destinations;
    for (int i = 0; i < 40; ++i)
        destinations << QStringLiteral(
                            "東京都千代田区丸の内一丁目一番一号丸の内ビルディング三十五階フラワーショップ様%1")
                            .arg(i + 1);
    const QString separator = QStringLiteral("、");
    const QString message = QStringLiteral("送信結果が一致しません。\n\n届け先: ") + destinations.join(separator) +
                            QStringLiteral("\nこれらの伝票は未送信です。\n\n注文主: ") + destinations.join(separator) +
                            QStringLiteral("\nWebで確認してください。");
    const auto lines_alone = [&](const QString& text) {
        return pf::fit_text(text, font, {width, height_of(metrics, 1000)}).text.split(QLatin1Char('\n')).size();
    };
    const qsizetype first_item =
        lines_alone(QStringLiteral("届け先: ") + destinations[0] + QStringLiteral(" ほか 39 件"));
    ASSERT_GE(first_item, 3) << "the first item takes several lines";
    const qsizetype needed = 3 + 2 * first_item;  // three sentences and both lists' first items, no blank line
    for (qsizetype room_lines = needed; room_lines <= needed + 4; ++room_lines) {
        SCOPED_TRACE(room_lines);
        const pf::FittedText fitted = pf::fit_text(message, font, {width, height_of(metrics, int(room_lines))});
        const QStringList lines = fitted.text.split(QLatin1Char('\n'));
        EXPECT_LE(lines.size(), room_lines);
        for (const QString& line : lines) EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();
        EXPECT_FALSE(lines.contains(QStringLiteral("…")));
        EXPECT_TRUE(testsupport::says_every_line(message, fitted.text));
        if (room_lines == needed) {
            EXPECT_EQ(lines.count(QString()), 0) << "the blank lines make way";
        }
    }
}

TEST(KeepInside, AWindowIsMovedNoFurtherThanItMustToLieOnTheRoom) {
    const QRect room(0, 0, 1024, 768);
    struct Case {
        QRect window;
        QPoint expected;
    };
    const Case cases[] = {
        {{100, 100, 300, 200}, {100, 100}}, {{900, 100, 300, 200}, {724, 100}}, {{-50, -121, 300, 121}, {0, 0}},
        {{100, 700, 300, 200}, {100, 568}}, {{-10, 10, 2000, 100}, {0, 10}},    {{0, 0, 1024, 768}, {0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(pf::keep_inside(c.window, room), c.expected) << c.window.x();
}

// The system message box with a list of slips, laid out to fit, and
// whatever its length wholly on the screen with its button.
TEST_F(MessageFitTest, TheMessageBoxLiesOnTheScreenWithItsButtonWhateverItsList) {
    const QRect screen(0, 0, 1024, 768);
    for (const int n : {8, 30, 1000}) {
        SCOPED_TRACE(n);
        const QString text =
            QStringLiteral("データを送信しましたが、送信中に変更された伝票があります。\n") + list_line(slips(n)) +
            QStringLiteral("\nJFTDのWebで、このJFTD伝票番号の注文を修正後の内容に直すか、取り消してください。");
        pf::DialogScript script;
        script.act([&](QWidget& w) {
            auto& box = static_cast<QMessageBox&>(w);
            testsupport::save_screen_shot(box, "message_box_" + std::to_string(n) + "_slips");
            EXPECT_TRUE(testsupport::lies_whole_on(box, screen));
            QAbstractButton* ok = box.buttons().value(0);
            ASSERT_NE(ok, nullptr);
            EXPECT_EQ(box.text().contains(QStringLiteral(" ほか ")), n == 1000);
            EXPECT_TRUE(QString(box.text()).remove(QLatin1Char('\n')).endsWith(QStringLiteral("取り消してください。")))
                << "the last sentence whole";
            ok->click();
        });
        pf::message_box(text.toStdString(), pf::MsgButtons::Ok, "送信中に変更された伝票", pf::MsgIcon::Exclamation);
        EXPECT_EQ(script.unanswered(), 0u);
    }
}

// The box opens on the screen of the window the shop works in, the second
// of two as well as the first: centred on it, wholly on it with its button,
// its text fitted to that screen's room (on the taller second screen, more
// lines than the first holds).
TEST_F(MessageFitTest, TheMessageBoxOpensOnTheScreenOfTheWindowItBelongsTo) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2)
        << "run with QT_QPA_PLATFORM=offscreen:configfile=testsupport/screens/two-screens.json";
    for (QScreen* screen : screens) {
        for (const int n : {1, 1000}) {
            SCOPED_TRACE(screen->name().toStdString() + " " + std::to_string(n));
            const QRect room = screen->availableGeometry();
            QWidget window;
            window.setWindowTitle(QStringLiteral("売上伝票入力"));
            window.setGeometry(room.adjusted(100, 100, -100, -100));
            window.show();
            ASSERT_TRUE(sim::wait_active(&window));
            ASSERT_EQ(window.screen(), screen);
            pf::DialogScript script;
            script.act([&](QWidget& w) {
                auto& box = static_cast<QMessageBox&>(w);
                if (n == 1000) testsupport::save_screen_shot(box, "message_box_on_" + screen->name().toStdString());
                EXPECT_EQ(box.screen(), screen);
                EXPECT_TRUE(testsupport::lies_whole_on(box, room));
                // Centred on the screen; one as tall as the screen allows
                // stands a little higher, room kept for a title bar.
                const QPoint off_centre = box.frameGeometry().center() - room.center();
                EXPECT_LE(std::abs(off_centre.x()), 1);
                if (n == 1) {
                    EXPECT_LE(std::abs(off_centre.y()), 1);
                }
                EXPECT_EQ(box.text().contains(QStringLiteral(" ほか ")), n == 1000);
                if (n == 1000 && screen != screens[0]) {
                    EXPECT_GT(box.frameGeometry().height(), screens[0]->availableGeometry().height());
                }
                ASSERT_FALSE(box.buttons().isEmpty());
                box.buttons().front()->click();
            });
            pf::message_box(
                (list_line(slips(n)) + QStringLiteral("\nこれらの伝票は送信しませんでした。")).toStdString(),
                pf::MsgButtons::Ok, "送信結果の確認", pf::MsgIcon::Exclamation);
            EXPECT_EQ(script.unanswered(), 0u);
        }
    }
}
