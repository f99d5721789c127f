// The frame and its menu bar after a start in a program folder of its own:
// the bar's layout, switching between the entries' screens, the sales-slip
// entry screen kept while hidden, the exit confirmation answered "いいえ",
// and a frame that cannot be closed from its title bar.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QWindow>

#include "app/core/data/database_paths.h"
#include "app/core/program/header.h"
#include "app/core/program/shutdown.h"
#include "app/core/program/startup.h"
#include "app/core/records/screen_state.h"
#include "app/core/screens/main_frame.h"
#include "platform/forms/colors.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/simulate.h"
#include "platform/db/busy_wait.h"
#include "testsupport/database_lock.h"
#include "program_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace pf = platform::forms;
using namespace orvane;

// A stand-in for a screen of a later part: an MDI child with one field.
pf::Screen* show_screen(const char* name, int top_twips = 490) {
    // Frameless and without a parent; marking it an MDI child before `show_modeless` places it in
    // the frame's client area, so `MdiFrame::subwindow_of` finds it there. The default top of 490
    // twips is the bar's height in the first test, so the screen starts just below the bar; a top
    // of 0 lets it cover the bar.
    auto* s = new pf::Screen(name, nullptr, Qt::FramelessWindowHint);
    s->set_mdi_child(true);
    auto* field = new QLineEdit(s);
    // Tests look the field up by this name through `control_as`, so changing it breaks the
    // typed-text check.
    pf::name_control(field, "In_TEXT");
    // The rectangle is left 0, top `top_twips`, width 9000, height 4000, in twips.
    s->set_window_twips(0, top_twips, 9000, 4000);
    s->show_modeless();
    return s;
}

class Frame : public program_fixture::ProgramFolder {
protected:
    // `ProgramFolder::SetUp` runs first so the program starts in a folder of its own.
    void SetUp() override {
        ProgramFolder::SetUp();
        // Entry 0's opener must be set before `Main()`, which opens entry 0 at start.
        // `slip_openings` is therefore already 1 when a test begins, and later tests check that it
        // stays 1.
        Set_Menu_Opener(0, [this] {
            ++slip_openings;
            show_screen("B_Slip_Main");
        });
        // The start counts as done only when `Main()` returns no value; any value stops the
        // fixture here.
        ASSERT_EQ(Main(), std::nullopt);
        frame = Main_Frame::Loaded();
        header = Header::Loaded();
        ASSERT_TRUE(frame && header);
        // The frame must be active and its pending events handled before a test clicks anything.
        ASSERT_TRUE(pf::simulate::wait_active(frame));
        settle();
    }

    void click(int index) {
        // Each click is followed by `settle()`, so the whole switch, including openers and
        // unloads, has finished before the test checks anything.
        pf::simulate::mouse_click(header->Menu_Button(index));
        settle();
    }
    // The button's palette colour is read here. Tests compare it with the design colour
    // (255,224,192), the idle colour (224,224,224) and the active colour (255,236,223).
    QColor color_of(int index) const { return header->Menu_Button(index)->palette().color(QPalette::Button); }
    bool underlined(int index) const { return header->Menu_Button(index)->font().underline(); }
    static pf::Screen* loaded(const char* name) { return pf::Screen::find_screen(name); }

    Main_Frame* frame = nullptr;
    Header* header = nullptr;
    int slip_openings = 0;
};

TEST_F(Frame, TheMenuBarIsLaidOutAsDesigned) {
    // The header's subwindow sits at (0,0) in the client area. Button geometry in the header is
    // therefore also in client-area coordinates, which the covering test relies on.
    EXPECT_EQ(pf::MdiFrame::subwindow_of(header)->geometry(),
              QRect(0, 0, pf::twips_to_pixels(15175), pf::twips_to_pixels(490)))
        << "at the top left of the client area, without border";
    EXPECT_EQ(header->palette().color(QPalette::Window), pf::to_qcolor(Header::Bar_Color));
    EXPECT_EQ(frame->width(), pf::twips_to_pixels(Main_Frame::Width_Twips));
    EXPECT_EQ(frame->client_area()->background().color(), QColor(224, 224, 224));

    // Entry 1 has no caption and is the only disabled button.
    const char* captions[] = {"売上入力", "",         "売上一覧", "JFTD取引", "請求処理", "入金処理",
                              "月末処理", "回収管理", "得意先",   "届け先",   "販促帳票", "運用環境"};
    for (int i = 0; i < Menu_Count; ++i) {
        QPushButton* b = header->Menu_Button(i);
        EXPECT_EQ(b, pf::find_control(header, "Command1", i));
        EXPECT_EQ(b->text(), QString::fromUtf8(captions[i])) << i;
        // Buttons step by 1155 twips and are 1125 wide, leaving a 30-twip gap. For example, i = 11
        // gives a left of 30 + 12705 = 12735 and a right edge of 13860, which is before Exit at
        // 14070.
        EXPECT_EQ(pf::geometry_twips(b), (pf::TwipsRect{30 + 1155 * i, 30, 1125, 435})) << i;
        EXPECT_TRUE(b->font().bold());
        EXPECT_DOUBLE_EQ(b->font().pointSizeF(), 9.75);
        EXPECT_EQ(b->isEnabled(), i != 1) << i;
        if (i > 0) {
            EXPECT_EQ(color_of(i), QColor(224, 224, 224)) << i;
            EXPECT_FALSE(underlined(i)) << i;
        }
    }
    // At start the first button shows the design colour. Only after a switch does it take the
    // active colour that other entries get.
    EXPECT_EQ(color_of(0), QColor(255, 224, 192)) << "the design colour of the first active button";
    EXPECT_TRUE(underlined(0));

    QWidget* exit = pf::find_control(header, "Exit");
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(pf::geometry_twips(exit), (pf::TwipsRect{14070, 30, 1095, 435}));
    auto* dum = pf::find_control_as<QLineEdit>(header, "Dum");
    ASSERT_NE(dum, nullptr);
    EXPECT_TRUE(dum->isReadOnly());
    // `Dum` lies at or below 490 twips, outside the bar's height, so it takes no visible room.
    EXPECT_GE(pf::geometry_twips(dum).top, 490) << "below the visible bar";
}

TEST_F(Frame, LeavingTheSlipEntryHidesItAndComingBackFindsWhatWasTyped) {
    pf::Screen* slip = loaded("B_Slip_Main");
    ASSERT_NE(slip, nullptr);
    auto* field = slip->control_as<QLineEdit>("In_TEXT");
    field->setText(QStringLiteral("山田花子様 バラ12本"));

    // No opener is set for entry 8 here, so the customer list is the program's own screen for that
    // entry.
    click(8);
    EXPECT_EQ(Menu_Index, 8);
    EXPECT_EQ(loaded("B_Slip_Main"), slip) << "hidden, not unloaded";
    EXPECT_FALSE(slip->isVisible());
    pf::Screen* customers = loaded("B_Tokuisaki_List");
    ASSERT_NE(customers, nullptr);
    EXPECT_TRUE(customers->isVisible());
    EXPECT_EQ(color_of(8), QColor(255, 236, 223));
    EXPECT_TRUE(underlined(8));
    EXPECT_EQ(color_of(0), QColor(224, 224, 224));
    EXPECT_FALSE(underlined(0));

    click(0);
    EXPECT_EQ(Menu_Index, 0);
    EXPECT_EQ(loaded("B_Slip_Main"), slip) << "the same screen again";
    EXPECT_EQ(slip_openings, 1) << "not shown anew";
    EXPECT_TRUE(slip->isVisible());
    EXPECT_EQ(frame->active_child(), slip);
    EXPECT_EQ(field->text(), QStringLiteral("山田花子様 バラ12本"));
    // Leaving an entry other than the sales slip unloads its screen instead of hiding it.
    EXPECT_EQ(loaded("B_Tokuisaki_List"), nullptr) << "the customer list is unloaded";
    EXPECT_EQ(color_of(0), QColor(255, 236, 223)) << "from the first switch on, the active colour";
}

TEST_F(Frame, ClickingTheActiveButtonChangesNothing) {
    int list_openings = 0;
    Set_Menu_Opener(2, [&] {
        ++list_openings;
        show_screen("B_Slip_List");
    });
    // Entry 0 is already active, so its opener must not run a second time.
    click(0);
    EXPECT_EQ(slip_openings, 1);
    EXPECT_EQ(color_of(0), QColor(255, 224, 192)) << "not even the colour changes";

    click(2);
    pf::Screen* list = loaded("B_Slip_List");
    // A second click on the now-active entry 2 must neither call the opener nor reload the screen.
    click(2);
    EXPECT_EQ(list_openings, 1);
    EXPECT_EQ(loaded("B_Slip_List"), list) << "not reloaded";
}

TEST_F(Frame, TheUnusedButtonCannotBeClicked) {
    // The button is disabled, so the click reaches nothing and `Menu_Index` stays 0.
    click(1);
    EXPECT_EQ(Menu_Index, 0);
    EXPECT_TRUE(loaded("B_Slip_Main")->isVisible());
}

TEST_F(Frame, LeavingTheRelayEntryUnloadsAllItsScreens) {
    Set_Menu_Opener(3, [] { show_screen("J_List"); });
    click(3);
    // These screens are opened after entry 3 is active, so they count as that entry's screens and
    // are unloaded with it.
    show_screen("J_Slip_Main");     // opened from J_List
    show_screen("J_Hachu_Upload");  // and from there
    settle();
    click(9);
    for (const char* name : {"J_List", "J_Slip_Main", "J_Hachu_Upload"}) EXPECT_EQ(loaded(name), nullptr) << name;
    EXPECT_NE(loaded("B_Todoke_List"), nullptr);
}

TEST_F(Frame, TheBarIsDisabledUnderTheHourglassWhileASwitchRuns) {
    bool enabled_during = true;
    bool hourglass_during = false;
    // The opener runs in the middle of the switch, so it records the bar's state and the hourglass
    // at that moment.
    Set_Menu_Opener(5, [&] {
        enabled_during = header->isEnabled();
        hourglass_during = pf::hourglass_on();
        show_screen("B_Nyukin");
    });
    click(5);
    EXPECT_FALSE(enabled_during);
    EXPECT_TRUE(hourglass_during);
    EXPECT_TRUE(header->isEnabled());
    EXPECT_FALSE(pf::hourglass_on());
}

TEST_F(Frame, AnEntryWhoseScreenIsNotThereYetSaysSo) {
    // No opener is set for entry 2, so the program shows a placeholder screen named `B_Slip_List`
    // with a `Message` label.
    click(2);
    pf::Screen* pending = loaded("B_Slip_List");
    ASSERT_NE(pending, nullptr);
    auto* message = pending->control_as<QLabel>("Message");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), QStringLiteral("「売上一覧」の画面は、まだ用意されていません。"));
    click(4);
    EXPECT_EQ(loaded("B_Slip_List"), nullptr);
    EXPECT_NE(loaded("B_Seikyu"), nullptr) << "entry 4 shows the invoice run";
}

TEST_F(Frame, ADetailScreenCoversTheMenuBar) {
    // A top of 0 places the detail screen over the bar. The white filled background makes it
    // distinguishable from the bar's grey in the grab below.
    pf::Screen* detail = show_screen("B_Tokuisaki_Ment", 0);
    pf::set_background(detail, pf::rgb(255, 255, 255));
    detail->setAutoFillBackground(true);
    settle();
    const QList<QMdiSubWindow*> stacking = frame->client_area()->subWindowList(QMdiArea::StackingOrder);
    EXPECT_EQ(stacking.last(), pf::MdiFrame::subwindow_of(detail)) << "on top";

    // What the user sees where the bar's first button is: the detail screen.
    const QImage seen = frame->client_area()->grab().toImage();
    const QPoint button = header->Menu_Button(0)->geometry().center();
    EXPECT_EQ(seen.pixelColor(button), QColor(255, 255, 255));
}

// Another terminal's lock on DATA.mdb keeps the new entry from opening: the
// user is told once, after one wait for its reads and one for each write; what of the new entry opened is closed
// and the old entry is opened again, still marked, so both buttons work once
// the lock has gone. When the old entry cannot be opened again either, no
// entry is open and none marked: its button opens it again.
TEST_F(Frame, AnotherTerminalsLockDuringASwitchGoesBackToTheOldEntry) {
    // Entry 2 reads its data when it opens, entry 8 writes.
    Set_Menu_Opener(2, [] {
        // This read happens while the entry opens, so any lock held by another terminal fails the
        // opening.
        Data_Db().scalar("SELECT count(*) FROM M_SYSTEM");
        show_screen("B_Slip_List");
    });
    Set_Menu_Opener(8, [] {
        show_screen("B_Tokuisaki_List");
        // An immediate transaction takes the write lock at once, so this opener fails under either
        // held lock. The transaction object ends with the lambda.
        platform::db::Transaction tx = Data_Db().begin(platform::db::TxMode::Immediate);
    });
    click(2);
    ASSERT_EQ(Menu_Index, 2);

    // For each switch this checks the number of busy waits given up, that exactly one message box
    // was shown, and that the bar and hourglass are back to normal.
    auto switch_under_lock = [&](testsupport::HeldDatabaseLock::Kind kind, int index, std::uint64_t expected_waits) {
        testsupport::HeldDatabaseLock other_terminal(Data_Mdb_Path, kind);
        pf::DialogScript script;
        script.answer(pf::MsgResult::Ok);
        const std::uint64_t waits = platform::db::busy_waits_given_up();
        click(index);
        EXPECT_EQ(platform::db::busy_waits_given_up() - waits, expected_waits);
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].text.rfind("他の端末がデータを使用中です。", 0), 0u) << script.shown()[0].text;
        EXPECT_TRUE(header->isEnabled());
        EXPECT_FALSE(pf::hourglass_on());
    };

    // The write lock: entry 8 cannot open, entry 2 can again; one wait.
    switch_under_lock(testsupport::HeldDatabaseLock::Kind::Write, 8, 1);
    EXPECT_EQ(Menu_Index, 2);
    EXPECT_EQ(loaded("B_Tokuisaki_List"), nullptr);
    ASSERT_NE(loaded("B_Slip_List"), nullptr);
    EXPECT_TRUE(loaded("B_Slip_List")->isVisible());
    EXPECT_TRUE(underlined(2));
    EXPECT_FALSE(underlined(8));
    click(8);
    EXPECT_EQ(Menu_Index, 8);
    EXPECT_NE(loaded("B_Tokuisaki_List"), nullptr);

    // The exclusive lock: neither entry can open. Entry 2's read waits once;
    // going back, entry 8's write waits its own full time, as every write
    // does (the lock may go meanwhile), and its read fails at once.
    switch_under_lock(testsupport::HeldDatabaseLock::Kind::Exclusive, 2, 2);
    // `Menu_None` means neither the new entry nor the old one could be opened.
    EXPECT_EQ(Menu_Index, Menu_None);
    EXPECT_EQ(loaded("B_Slip_List"), nullptr);
    EXPECT_EQ(loaded("B_Tokuisaki_List"), nullptr);
    // With no entry open, no button stays marked, so any button, including the old one, opens its
    // entry again.
    for (int i = 0; i < Menu_Count; ++i) EXPECT_FALSE(underlined(i)) << i;
    click(8);
    EXPECT_EQ(Menu_Index, 8);
    EXPECT_TRUE(underlined(8));
    ASSERT_NE(loaded("B_Tokuisaki_List"), nullptr);
    EXPECT_TRUE(loaded("B_Tokuisaki_List")->isVisible());
}

TEST_F(Frame, TheFrameCannotBeClosedFromItsTitleBar) {
    EXPECT_FALSE(frame->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // A `false` return from `close()` means the close event was refused.
    EXPECT_FALSE(frame->close());
    // Closing through the native window handle takes a second path, and it must be refused as
    // well.
    frame->windowHandle()->close();
    settle();
    EXPECT_EQ(Main_Frame::Loaded(), frame);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(header->isVisible());
    // No end status means the program is still running.
    EXPECT_EQ(Program_End_Status(), std::nullopt);
}

TEST_F(Frame, ExitAnsweredNoReturnsToTheSameScreenWithNothingChanged) {
    pf::Screen* slip = loaded("B_Slip_Main");
    std::string caption;
    std::vector<QString> texts;
    pf::DialogScript script;
    // `Command2` is the button this test presses as the "いいえ" answer. The caption and labels are
    // captured before the click, while the dialog still exists.
    script.act([&](QWidget& dialog) {
        caption = dialog.windowTitle().toStdString();
        for (auto* label : dialog.findChildren<QLabel*>()) texts.push_back(label->text());
        pf::click_control(dialog, "Command2");
    });
    pf::simulate::mouse_click(pf::find_control(header, "Exit"));
    settle();

    ASSERT_EQ(script.shown().size(), 1u);
    // For this dialog the recorded text is the screen's name, not a message.
    EXPECT_EQ(script.shown()[0].text, "F_Exit");
    EXPECT_EQ(script.unanswered(), 0u);
    // The leading space in the caption is part of the expected text.
    EXPECT_EQ(caption, " 終了確認");
    EXPECT_NE(std::find(texts.begin(), texts.end(), QStringLiteral("本日もお疲れさまでした。")), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), QStringLiteral("オルバを終了します。")), texts.end());
    EXPECT_EQ(loaded("F_Exit"), nullptr);
    EXPECT_EQ(Program_End_Status(), std::nullopt);
    EXPECT_EQ(loaded("B_Slip_Main"), slip);
    EXPECT_TRUE(slip->isVisible());
    EXPECT_EQ(Menu_Index, 0);
    // The missing `Backup` folder shows that answering "いいえ" also skipped the backup.
    EXPECT_FALSE(fs::exists(pf / "DataBase" / "Backup")) << "no backup";
}

}  // namespace
