// The settings screen offscreen on a program folder of its own: opened from
// the menu with every stored value shown (printer lists compared with
// lpstat), every field edited as a user would and confirmed (M_SYSTEM read
// back with the sqlite3 tool), the shop number refused, the news and notes
// fetched from a real FTP server on loopback (pyftpdlib) or not at all when
// the server is down, the Enter chain, the option colours, the tabs and the
// buttons of other screens, whose modal screens' clicks wait for another
// clerk's lock each in full.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>

#include <fstream>

#include "app/core/program/header.h"
#include "app/core/program/settings.h"
#include "app/core/program/startup.h"
#include "app/core/records/print_records.h"
#include "app/core/records/screen_state.h"
#include "app/core/records/system_records.h"
#include "app/core/screens/main_frame.h"
#include "app/core/tests/program_fixture.h"
#include "app/masters/tests/screen_helpers.h"
#include "app/online/inquiry_mail.h"
#include "app/online/program_mail.h"
#include "app/online/support_transfer.h"
#include "app/online/update_server.h"
#include "app/settings/f_system.h"
#include "app/settings/maintenance_actions.h"
#include "app/settings/settings_actions.h"
#include "app/settings/settings_menu.h"
#include "platform/db/busy_wait.h"
#include "platform/forms/box_control.h"
#include "platform/forms/colors.h"
#include "platform/forms/line_text_box.h"
#include "platform/forms/multi_line_text_box.h"
#include "platform/printing/printers.h"
#include "platform/registry/registry.h"
#include "platform/text/cp932.h"
#include "testsupport/background_process.h"
#include "testsupport/database_lock.h"
#include "testsupport/shop/other_terminal.h"
#include "testsupport/testsupport.h"

using namespace orvane;
using namespace masters_test::screen;
namespace fs = std::filesystem;

namespace {

// A loopback port nothing listens on: the update server is down.
long closed_port() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), size);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
    ::close(s);
    return ntohs(a.sin_port);
}

// The default destination lpstat names.
std::string lpstat_default() {
    const std::string out = testsupport::run({"lpstat", "-d"}).out;
    const std::string marker = "system default destination: ";
    const std::size_t at = out.find(marker);
    if (at == std::string::npos) return {};
    std::string name = out.substr(at + marker.size());
    name.erase(name.find_last_not_of("\r\n ") + 1);
    return name;
}

std::vector<std::string> items(QWidget* list) {
    auto* combo = qobject_cast<QComboBox*>(list);
    std::vector<std::string> out;
    for (int i = 0; combo && i < combo->count(); ++i) out.push_back(combo->itemText(i).toStdString());
    return out;
}

std::string current(QWidget* list) { return qobject_cast<QComboBox*>(list)->currentText().toStdString(); }

class FSystem : public program_fixture::ProgramFolder {
protected:
    void SetUp() override {
        ProgramFolder::SetUp();
        UpdateServer down;
        down.host = "127.0.0.1";
        down.port = closed_port();
        set_update_server(down);
        ASSERT_TRUE(DB_Connect());
        System_Table_Create();
        data(
            "UPDATE M_SYSTEM SET Kno = 3, Tax = 8, Taxkbn = 2, INITKZKBN = 1, Urkbn = 1, Kshoho = 0, Skhoho = 1, "
            "NOHINSHO = 2, SEIKYUSHO = 0, JTESU = 300, JFTDurl = 'https://relay.example/login.html', "
            "MECD = '54321', JTosi = '札幌', JName = '花店', JUid = 'shop', JPass = 'pw', Logo1 = '花の店', "
            "Logo2 = '', Logo3 = '札幌市中央区', Logo4 = '', Logo5 = '口座 123', Logo6 = '', Logo7 = 'L7', "
            "PRINTER1 = 'Orvane_A5', PRINTER2 = '', PRINTER3 = 'Gone', PRINTER4 = 'Orvane_PDF', AUTOCHECK = 1, "
            "GTDATE = '2009-12-01';");
        System_Load();
        std::ofstream(format() / fs::u8path("F1Nohinsho.fvf")) << "form";
    }

    void TearDown() override {
        set_update_server(UpdateServer{});
        for (const char* b : {"N1", "DbBtn", "S1", "S2", "S3", "S4", "S5", "S7", "S8", "S9", "BOPEN"})
            Set_Settings_Action(b, {});
        ProgramFolder::TearDown();
    }

    fs::path data_mdb() const { return pf / "DataBase" / "DATA.mdb"; }
    fs::path format() const { return pf / "Folivra" / "Format"; }
    fs::path temp() const { return pf / "Temp"; }

    std::string data(const std::string& script) {
        std::string out = sql(data_mdb(), script);
        while (!out.empty() && out.back() == '\n') out.pop_back();
        return out;
    }

    F_System* open() {
        F_System_Show();
        auto* screen = dynamic_cast<F_System*>(pf::Screen::find_screen("F_System"));
        EXPECT_NE(screen, nullptr);
        EXPECT_TRUE(sim::wait_active(screen));
        settle();
        return screen;
    }

    // The update server on loopback (pyftpdlib) serving `root`.
    void serve(const fs::path& root) {
        peer.emplace(testsupport::python_command(fs::path(ORVANE_SOURCE_DIR) / "platform/net/tests/ftp_peer.py",
                                                 {root.parent_path().string(), root.string()}),
                     root.parent_path() / "peer.log");
        const fs::path port_file = root.parent_path() / "port";
        ASSERT_TRUE(testsupport::wait_for([&] { return fs::exists(port_file) || peer->ended(); }));
        ASSERT_TRUE(fs::exists(port_file)) << testsupport::read_file(root.parent_path() / "peer.log");
        UpdateServer up;
        up.host = "127.0.0.1";
        up.port = std::stol(testsupport::read_file(port_file));
        up.update_user = "update";
        up.password = "secret";
        set_update_server(up);
    }

    static std::string text(QWidget* control) {
        if (auto* box = qobject_cast<pf::BoxControl*>(control)) return box->Text();
        if (auto* line = qobject_cast<QLineEdit*>(control)) return line->text().toStdString();
        if (auto* multi = qobject_cast<pf::MultiLineTextBox*>(control)) return multi->text().toStdString();
        if (auto* label = qobject_cast<QLabel*>(control)) return label->text().toStdString();
        ADD_FAILURE() << "no text control";
        return {};
    }

    // The chosen option of a group (-1 when none), and whether only that
    // one's caption is red.
    static int chosen(F_System* s, const char* group, int count) {
        int found = -1;
        for (int i = 0; i < count; ++i) {
            auto* option = s->control_as<QRadioButton>(group, i);
            if (option->isChecked()) found = i;
            const QColor caption = option->palette().color(QPalette::WindowText);
            EXPECT_EQ(caption == QColor(255, 0, 0), option->isChecked()) << group << "(" << i << ")";
        }
        return found;
    }

    static std::string visible_page(F_System* s) {
        std::string shown;
        for (const char* page : {"Page_Data", "Page_Version", "Page_News"})
            if (s->control(page)->isVisible()) shown += page;
        return shown;
    }

    std::optional<testsupport::BackgroundProcess> peer;
    testsupport::TempDir server_dir{"settings-ftp"};
};

TEST_F(FSystem, MenuEntryElevenShowsEveryStoredSettingQuietlyWithTheServerDown) {
    // Leftovers of an earlier opening are not shown again.
    std::ofstream(temp() / "News.txt") << "old news";
    std::ofstream(temp() / "1_0_0.txt") << "old notes";
    pf::DialogScript script;
    Settings_Menu_Install();
    ASSERT_EQ(Main(), std::nullopt);
    ASSERT_TRUE(sim::wait_active(Main_Frame::Loaded()));
    sim::mouse_click(Header::Loaded()->Menu_Button(11));
    settle();
    auto* s = dynamic_cast<F_System*>(pf::Screen::find_screen("F_System"));
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->is_mdi_child());
    EXPECT_TRUE(s->isEnabled());
    EXPECT_EQ(Menu_Index, 11);
    EXPECT_TRUE(sim::wait_until([] { return Main_Frame::Loaded()->windowTitle() == " 運用環境"; }));
    EXPECT_TRUE(script.shown().empty()) << "the server being down is not reported";

    const std::pair<const char*, const char*> shown[] = {
        {"In_Kno", "3"},
        {"In_Tax", "8"},
        {"In_JTesu", "300"},
        {"In_MECD", "54321"},
        {"In_JFTDurl", "https://relay.example/login.html"},
        {"In_JTosi", "札幌"},
        {"In_JName", "花店"},
        {"In_JUid", "shop"},
        {"In_JPass", "pw"},
        {"GTDATE", "2009年12月分"},
        {"lblVer", "1.0.0"},
        {"verinf", ""},
        {"i_News", ""},
    };
    for (const auto& [name, value] : shown) EXPECT_EQ(text(s->control(name)), value) << name;
    EXPECT_EQ(s->control_as<QLineEdit>("In_JPass")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(text(s->control("DBpath")), (pf / "DataBase" / "DATA.mdb").string());
    const char* logo[] = {"花の店", "", "札幌市中央区", "", "口座 123", "", "L7"};
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(text(s->control("In_Logo", i)), logo[i - 1]) << i;

    EXPECT_EQ(chosen(s, "In_Taxkbn", 3), 2);
    EXPECT_EQ(chosen(s, "In_Kzkbn", 3), 1);
    EXPECT_EQ(chosen(s, "In_Urkbn", 2), 1);
    EXPECT_EQ(chosen(s, "In_Kshoho", 2), 0);
    EXPECT_EQ(chosen(s, "In_Skhoho", 2), 1);
    EXPECT_EQ(chosen(s, "In_AutoCheck", 2), 1);

    // Forms by the form files present; the F1 slip has no layout button.
    EXPECT_EQ(items(s->control("In_Nohin")), (std::vector<std::string>{"白紙(3段)", "定型伝票(3段)", "F1伝票"}));
    EXPECT_EQ(current(s->control("In_Nohin")), "F1伝票");
    EXPECT_FALSE(s->control("N1")->isVisible());
    EXPECT_EQ(items(s->control("In_Seikyu")), (std::vector<std::string>{"白紙", "白紙(2段)"}));
    EXPECT_EQ(current(s->control("In_Seikyu")), "白紙(2段)");

    // Every list holds the printers lpstat names; a blank name selects the
    // default destination, an unknown one nothing.
    // Other tests add and remove short-lived queues meanwhile.
    const std::vector<std::string> printers = testsupport::lpstat_queues();
    ASSERT_FALSE(printers.empty());
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(testsupport::without_short_lived_queues(items(s->control("Print_Driver", i))), printers) << i;
    EXPECT_EQ(current(s->control("Print_Driver", 1)), "Orvane_A5");
    EXPECT_EQ(current(s->control("Print_Driver", 2)), lpstat_default());
    EXPECT_EQ(qobject_cast<QComboBox*>(s->control("Print_Driver", 3))->currentIndex(), -1);
    EXPECT_FALSE(s->control("Print_Driver", 3)->isVisible());
    EXPECT_EQ(current(s->control("Print_Driver", 4)), "Orvane_PDF");

    EXPECT_EQ(s->control_as<QTabBar>("TabStrip1")->currentIndex(), 0);
    EXPECT_EQ(visible_page(s), "Page_Data");
    EXPECT_FALSE(fs::exists(temp() / "News.txt"));
    EXPECT_FALSE(fs::exists(temp() / "1_0_0.txt"));
}

TEST_F(FSystem, EveryEditedFieldIsSavedByTheConfirmAndShownAtTheNextOpening) {
    F_System* s = open();
    const std::pair<const char*, const char*> typed[] = {
        {"In_Kno", "12"},     {"In_Tax", "10"},     {"In_MECD", "12345"},     {"In_JTesu", "1050"},
        {"In_JFTDurl", "  "}, {"In_JTosi", "東京"}, {"In_JName", " 花の店 "}, {"In_JUid", "uid "},
    };
    for (const auto& [name, value] : typed) {
        focus(s->control(name));
        press(Qt::Key_Delete);
        type(value);
    }
    // The password box is a plain box: reached by Tab, its text is selected.
    s->control("In_JPass")->setFocus(Qt::TabFocusReason);
    type("secret");
    const char* logo[] = {"  花のお店  ", "", "東京都港区", "", "普通 1234567", "", "line 7"};
    for (int i = 1; i <= 7; ++i) {
        focus(s->control("In_Logo", i));
        press(Qt::Key_Delete);
        if (*logo[i - 1]) type(logo[i - 1]);
    }
    const std::pair<const char*, int> clicks[] = {{"In_Taxkbn", 0}, {"In_Kzkbn", 2},  {"In_Urkbn", 0},
                                                  {"In_Kshoho", 1}, {"In_Skhoho", 0}, {"In_AutoCheck", 0}};
    for (const auto& [group, index] : clicks) sim::mouse_click(s->control(group, index));
    settle();
    EXPECT_EQ(chosen(s, "In_Taxkbn", 3), 0) << "the clicked option's caption turns red";

    // The lists through the keyboard: up to the first entry or down to the last.
    focus(s->control("In_Nohin"));
    press(Qt::Key_Home);
    EXPECT_EQ(current(s->control("In_Nohin")), "白紙(3段)");
    EXPECT_TRUE(s->control("N1")->isVisible()) << "a form with a layout shows the layout button";
    focus(s->control("In_Seikyu"));
    press(Qt::Key_Home);
    focus(s->control("Print_Driver", 1));
    press(Qt::Key_End);
    focus(s->control("Print_Driver", 2));
    press(Qt::Key_Home);
    focus(s->control("Print_Driver", 4));
    press(Qt::Key_Home);
    // The screen's own list: a short-lived queue of another test may be its last.
    const std::vector<std::string> printers = items(s->control("Print_Driver", 1));

    pf::DialogScript script;
    std::string message;
    answer(script, 0, &message);
    sim::mouse_click(s->control("B1"));
    settle();
    EXPECT_EQ(message, "内容を変更しました。");

    EXPECT_EQ(data("SELECT Kno, Tax, Taxkbn, INITKZKBN, Urkbn, Kshoho, Skhoho, Kzhoho, UrMeisai, NOHINSHO, SEIKYUSHO, "
                   "JTESU, AUTOCHECK FROM M_SYSTEM;"),
              "12|10|0|2|0|1|0|0|0|-1|-1|1050|0");
    EXPECT_EQ(data("SELECT JFTDurl LIKE 'https://%/login.html', quote(MECD), JTosi, quote(JName), quote(JUid), JPass "
                   "FROM M_SYSTEM;"),
              "1|'12345'|東京|'花の店'|'uid'|secret");
    EXPECT_EQ(data("SELECT quote(Logo1), quote(Logo2), Logo3, Logo5, Logo7 FROM M_SYSTEM;"),
              "'  花のお店'|''|東京都港区|普通 1234567|line 7");
    // The unused third list had no selection: it stores the default printer.
    EXPECT_EQ(data("SELECT PRINTER1, PRINTER2, PRINTER3, PRINTER4 FROM M_SYSTEM;"),
              printers.back() + "|" + printers.front() + "|" + lpstat_default() + "|" + printers.front());
    EXPECT_EQ(System_Rec.Kno, 12);
    EXPECT_DOUBLE_EQ(System_Rec.Tax, 0.10);
    EXPECT_EQ(Printer_Names[3], lpstat_default());

    // The screen is not refilled; the next opening shows what was stored.
    EXPECT_EQ(text(s->control("In_JFTDurl")), "  ");
    ASSERT_TRUE(s->unload());
    settle();
    s = open();
    EXPECT_EQ(text(s->control("In_JName")), "花の店");
    EXPECT_NE(text(s->control("In_JFTDurl")).find("/login.html"), std::string::npos);
    EXPECT_EQ(current(s->control("In_Nohin")), "白紙(3段)");
    EXPECT_EQ(current(s->control("Print_Driver", 3)), lpstat_default());
    EXPECT_EQ(chosen(s, "In_AutoCheck", 2), 0);
}

TEST_F(FSystem, AShopNumberOutOfRangeIsRefusedAndNothingIsWritten) {
    F_System* s = open();
    const std::string before = data("SELECT * FROM M_SYSTEM;");
    focus(s->control("In_Kno"));
    type("40000");
    focus(s->control("In_Tax"));
    type("10");
    pf::DialogScript script;
    std::string message;
    balloon(script, &message);
    sim::mouse_click(s->control("B1"));
    settle();
    EXPECT_EQ(message, "店舗番号は0～32767の範囲で入力して下さい");
    EXPECT_EQ(data("SELECT * FROM M_SYSTEM;"), before);
    EXPECT_EQ(focused(s), "In_Kno");
    EXPECT_EQ(System_Rec.Kno, 3);
}

TEST_F(FSystem, StoredValuesTheScreenCannotOfferAreKeptByAConfirm) {
    // An option index out of range and forms whose files are gone.
    data("UPDATE M_SYSTEM SET Taxkbn = 5, NOHINSHO = 1, SEIKYUSHO = 1;");
    System_Load();
    F_System* s = open();
    EXPECT_EQ(chosen(s, "In_Taxkbn", 3), -1);
    EXPECT_EQ(qobject_cast<QComboBox*>(s->control("In_Nohin"))->currentIndex(), -1);
    EXPECT_EQ(qobject_cast<QComboBox*>(s->control("In_Seikyu"))->currentIndex(), -1);
    pf::DialogScript script;
    answer(script, 0);
    sim::mouse_click(s->control("B1"));
    settle();
    EXPECT_EQ(data("SELECT Taxkbn, NOHINSHO, SEIKYUSHO FROM M_SYSTEM;"), "5|1|1");
}

TEST_F(FSystem, NewsOnTheServerSelectsTheNewsTabAndTheNotesGoToTheVersionPage) {
    struct Case {
        bool news;
        int tab;
        const char* page;
    };
    const fs::path root = server_dir / "root";
    fs::create_directories(root / "News");
    std::ofstream(root / "News" / "1_0_0.txt", std::ios::binary) << platform::text::to_cp932("修正,\"改善 A,B\"\r\n");
    for (const Case& c : {Case{true, 2, "Page_News"}, Case{false, 0, "Page_Data"}}) {
        SCOPED_TRACE(c.news ? "news" : "no news");
        if (c.news)
            std::ofstream(root / "News" / "News.txt", std::ios::binary)
                << platform::text::to_cp932("\"臨時休業のお知らせ\"\r\n12月31日\r\n");
        else
            fs::remove(root / "News" / "News.txt");
        fs::remove(server_dir / "port");
        serve(root);
        pf::DialogScript script;
        F_System* s = open();
        EXPECT_EQ(s->control_as<QTabBar>("TabStrip1")->currentIndex(), c.tab);
        EXPECT_EQ(visible_page(s), c.page);
        EXPECT_EQ(text(s->control("verinf")), "修正\r\n改善 A,B");
        EXPECT_EQ(text(s->control("i_News")), c.news ? "臨時休業のお知らせ\r\n12月31日" : "");
        EXPECT_TRUE(script.shown().empty());
        s->unload();
        settle();
        peer.reset();
    }
}

TEST_F(FSystem, EnterAndShiftEnterFollowTheChainOfTheListsAndTheLogo) {
    F_System* s = open();
    struct Step {
        const char* from;
        int index;
        Qt::KeyboardModifiers modifiers;
        const char* to;
        Qt::Key key = Qt::Key_Return;
    };
    const Step steps[] = {
        {"In_Kno", -1, Qt::NoModifier, "In_Tax"},
        {"In_Tax", -1, Qt::NoModifier, "In_Taxkbn(2)"},  // a group is reached at its chosen option
        {"In_Taxkbn", 2, Qt::NoModifier, "In_Kzkbn(1)", Qt::Key_Tab},
        {"In_Skhoho", 1, Qt::NoModifier, "In_MECD", Qt::Key_Tab},
        {"In_MECD", -1, Qt::ShiftModifier, "In_MECD"},
        {"In_JTesu", -1, Qt::ShiftModifier, "In_MECD"},
        {"In_JUid", -1, Qt::NoModifier, "In_JPass"},
        {"In_JPass", -1, Qt::NoModifier, "In_Nohin"},
        {"In_JPass", -1, Qt::ShiftModifier, "In_JUid"},
        {"In_JPass", -1, Qt::ControlModifier, "In_JPass"},
        {"In_Nohin", -1, Qt::NoModifier, "Print_Driver(1)"},
        {"In_Nohin", -1, Qt::ShiftModifier, "In_JPass"},
        {"In_Nohin", -1, Qt::ControlModifier, "In_Nohin"},
        {"Print_Driver", 1, Qt::NoModifier, "In_Seikyu"},
        {"Print_Driver", 1, Qt::ControlModifier, "In_Nohin"},  // any modifier counts as Shift
        {"In_Seikyu", -1, Qt::NoModifier, "Print_Driver(2)"},
        {"In_Seikyu", -1, Qt::ShiftModifier, "Print_Driver(1)"},
        {"Print_Driver", 2, Qt::NoModifier, "Print_Driver(4)"},
        {"Print_Driver", 2, Qt::AltModifier, "In_Seikyu"},
        {"Print_Driver", 4, Qt::NoModifier, "In_Logo(1)"},
        {"Print_Driver", 4, Qt::ShiftModifier, "Print_Driver(2)"},
        {"In_Logo", 6, Qt::NoModifier, "In_Logo(7)"},
        {"In_Logo", 7, Qt::NoModifier, "In_MECD"},
        {"In_Logo", 7, Qt::ShiftModifier, "In_Logo(6)"},
        {"In_MECD", -1, Qt::ShiftModifier, "In_MECD"},
        {"In_MECD", -1, Qt::NoModifier, "In_JTesu"},
    };
    for (const Step& step : steps) {
        QWidget* from = step.index < 0 ? s->control(step.from) : s->control(step.from, step.index);
        focus(from);
        press(step.key, step.modifiers);
        settle();
        QWidget* now = QApplication::focusWidget();
        while (now && (now->objectName().isEmpty() || now->objectName() == "Input_Area")) now = now->parentWidget();
        EXPECT_EQ(now ? now->objectName().toStdString() : "", step.to)
            << from->objectName().toStdString() << " " << step.modifiers.toInt();
    }
    // The lists and the password box are light red while they have the focus.
    focus(s->control("In_Seikyu"));
    EXPECT_EQ(s->control("In_Seikyu")->palette().color(QPalette::Button), QColor(255, 192, 192));
    EXPECT_EQ(s->control("In_JPass")->palette().color(QPalette::Base), QColor(255, 255, 255));
    focus(s->control("In_JPass"));
    EXPECT_EQ(s->control("In_JPass")->palette().color(QPalette::Base), QColor(255, 192, 192));
    EXPECT_EQ(s->control("In_Seikyu")->palette().color(QPalette::Button), QColor(255, 255, 255));
}

TEST_F(FSystem, TabsShowTheirPageAndTheButtonsOfOtherScreensRunWhatWasInstalled) {
    F_System* s = open();
    auto* tabs = s->control_as<QTabBar>("TabStrip1");
    const char* pages[] = {"Page_Data", "Page_Version", "Page_News"};
    for (int tab : {1, 2, 0}) {
        sim::mouse_click(tabs, Qt::LeftButton, tabs->tabRect(tab).center());
        settle();
        EXPECT_EQ(visible_page(s), pages[tab]);
    }

    // Without an action a button says that its screen is not there yet.
    pf::DialogScript script;
    std::string message;
    answer(script, 0, &message);
    sim::mouse_click(s->control("S3"));
    settle();
    EXPECT_EQ(message, "「ﾏｽﾀﾒﾝﾃ」の画面は、まだ用意されていません。");

    // With one, the action runs with its button; the layout, database and
    // purge buttons first take the focus to the shop code.
    struct Run {
        std::string button, focus;
    };
    std::vector<Run> runs;
    for (const char* name : {"S2", "S1", "BOPEN"})
        Set_Settings_Action(name, [&runs, s](QWidget& button) {
            runs.push_back({button.objectName().toStdString(), focused(s)});
        });
    for (const char* name : {"S2", "S1", "BOPEN"}) {
        focus(s->control("In_JUid"));
        sim::mouse_click(s->control(name));
        settle();
    }
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].button, "S2");
    EXPECT_EQ(runs[0].focus, "In_MECD");
    EXPECT_EQ(runs[1].button, "S1");
    EXPECT_EQ(runs[1].focus, "In_JUid");
    EXPECT_EQ(runs[2].button, "BOPEN");
    EXPECT_EQ(script.shown().size(), 1u) << "only the button without an action spoke";
}

// The code masters open modally from the settings button's click, and
// their buttons are clicks of their own. A code registered under another
// clerk's long lock is refused after one wait, told once; that clerk's
// program then saves at once (once, or three times back to back): the next
// code registered waits for those saves and is stored.
TEST_F(FSystem, AfterALongLockTheCodeMastersWaitForTheOtherClerksSaves) {
    Maintenance_Actions_Install();
    F_System* s = open();
    for (const int saves : {1, 3}) {
        SCOPED_TRACE(saves);
        testsupport::HeldDatabaseLock other_clerk(data_mdb());
        const auto enter = [](QWidget& screen, int code) {
            ASSERT_TRUE(sim::wait_active(&screen));
            sim::mouse_click(pf::find_control(&screen, "Option1", 0));
            auto* field = pf::find_control_as<pf::BoxControl>(&screen, "In_Cd1");
            field->Set_Text("");
            focus(field);
            type(std::to_string(code));
            focus(pf::find_control(&screen, "In_Name1"));
            pf::find_control_as<pf::BoxControl>(&screen, "In_Name1")->Set_Text("名前");
            sim::mouse_click(pf::find_control(&screen, "B1"));
        };
        pf::DialogScript script;
        script.set_timeout_ms(sim::kPatienceMs);
        std::string told;
        std::uint64_t waits[3] = {platform::db::busy_waits_given_up(), 0, 0};
        script.act([&](QWidget& screen) {
            enter(screen, saves * 10 + 1);
            waits[1] = platform::db::busy_waits_given_up();
            // The next click, once the other clerk's first save holds the file.
            QTimer::singleShot(0, &screen, [&] {
                other_clerk.release_into_saves("INSERT INTO M_HINSHU (HINSHU, HINSHUNM) VALUES (" +
                                                   std::to_string(saves * 100) + " + ?, '他の端末')",
                                               saves);
                enter(screen, saves * 10 + 2);
                waits[2] = platform::db::busy_waits_given_up();
                sim::mouse_click(pf::find_control(&screen, "EXIT"));
            });
        });
        balloon(script, &told);
        sim::mouse_click(s->control("S3"));
        ASSERT_TRUE(sim::wait_until([] { return pf::Screen::find_screen("F_Ment") == nullptr; }));
        other_clerk.release();

        EXPECT_EQ(waits[1] - waits[0], 1u);
        EXPECT_EQ(waits[2] - waits[1], 0u) << "the other clerk's saves were waited for";
        std::erase(told, '\r');
        std::erase(told, '\n');
        EXPECT_NE(told.find("他の端末がデータを使用中です。"), std::string::npos) << told;
        EXPECT_EQ(script.shown().size(), 2u) << "the screen and one message";
        EXPECT_EQ(script.unanswered(), 0u);
        EXPECT_EQ(data("SELECT group_concat(HINSHU) FROM M_HINSHU WHERE HINSHUNM = '名前' AND HINSHU / 10 = " +
                       std::to_string(saves) + ";"),
                  std::to_string(saves * 10 + 2));
        EXPECT_EQ(data("SELECT count(*) FROM M_HINSHU WHERE HINSHUNM = '他の端末' AND HINSHU / 100 = " +
                       std::to_string(saves) + ";"),
                  std::to_string(saves));
    }
}

// A button whose action loads the settings again (the support download
// swaps in received databases) leaves the fields showing the loaded row, so
// a later confirm cannot write the old values over it; an action that loads
// nothing leaves the user's unconfirmed typing alone.
// Two terminals on one shop. The other terminal (a forked process) saves
// its settings after this one started: opening the screen shows them, not
// this terminal's start-up copy, so that a confirm does not write the old
// values back. When it saves again while the screen is open, the confirm
// writes nothing over that save and says so; the screen opened afresh
// shows it, and its confirm is saved.
TEST_F(FSystem, TheConfirmWritesOnlyOverTheSettingsTheScreenShowed) {
    testsupport::TempDir other{"other-terminal"};
    const auto other_saves = [&](const char* tax, const char* name) {
        ASSERT_EQ(0, testsupport::other_terminal_run(other.path(), [&] {
                      Settings_Entry e = Settings_Entry_From_System();
                      e.Tax = tax;
                      e.JName = name;
                      Settings_Save(e, "Orvane_PDF");
                  }));
    };
    other_saves("10", "あちらの店");
    F_System* s = open();
    EXPECT_EQ(text(s->control("In_Tax")), "10");
    EXPECT_EQ(text(s->control("In_JName")), "あちらの店");

    other_saves("12", "あちらの店２");
    focus(s->control("In_JTosi"));
    press(Qt::Key_Delete);
    type("東京");
    {
        pf::DialogScript script;
        std::string message;
        balloon(script, &message);
        sim::mouse_click(s->control("B1"));
        settle();
        std::erase(message, '\n');
        EXPECT_EQ(message,
                  "設定は、画面に表示した後に他の端末で変更されました。保存していません。"
                  "画面を開き直して確かめてから保存してください。");
    }
    EXPECT_EQ(data("SELECT Tax, JName, JTosi FROM M_SYSTEM;"), "12|あちらの店２|札幌");
    EXPECT_EQ(text(s->control("In_JTosi")), "東京") << "the edits stay on the screen";

    ASSERT_TRUE(s->unload());
    settle();
    s = open();
    EXPECT_EQ(text(s->control("In_Tax")), "12");
    focus(s->control("In_JTosi"));
    press(Qt::Key_Delete);
    type("東京");
    pf::DialogScript script;
    std::string message;
    answer(script, 0, &message);
    sim::mouse_click(s->control("B1"));
    settle();
    EXPECT_EQ(message, "内容を変更しました。");
    EXPECT_EQ(data("SELECT Tax, JName, JTosi FROM M_SYSTEM;"), "12|あちらの店２|東京");
}

TEST_F(FSystem, FieldsFollowSettingsAnActionLoadedAgain) {
    F_System* s = open();
    focus(s->control("In_JName"));
    press(Qt::Key_Delete);
    type("打ちかけ");
    Set_Settings_Action("S4", [](QWidget&) {});
    sim::mouse_click(s->control("S4"));
    settle();
    EXPECT_EQ(text(s->control("In_JName")), "打ちかけ");

    Set_Settings_Action("S9", [this](QWidget&) {
        data("UPDATE M_SYSTEM SET JName = '受け取った店', Tax = 10;");
        System_Load();
    });
    sim::mouse_click(s->control("S9"));
    settle();
    EXPECT_EQ(text(s->control("In_JName")), "受け取った店");
    EXPECT_EQ(text(s->control("In_Tax")), "10");

    pf::DialogScript script;
    std::string message;
    answer(script, 0, &message);
    sim::mouse_click(s->control("B1"));
    settle();
    EXPECT_EQ(message, "内容を変更しました。");
    EXPECT_EQ(data("SELECT JName, Tax FROM M_SYSTEM;"), "受け取った店|10");
}

}  // namespace

namespace {

// Pictures of the screen at its real size for a person to look at, in the
// build's test-output folder: with the news, and on the version page.
TEST_F(FSystem, Screenshots) {
    const fs::path root = server_dir / "root";
    fs::create_directories(root / "News");
    std::ofstream(root / "News" / "1_0_0.txt", std::ios::binary)
        << platform::text::to_cp932("初版\r\n\"住所辞書の更新に対応しました\"\r\n");
    std::ofstream(root / "News" / "News.txt", std::ios::binary)
        << platform::text::to_cp932("\"年末年始のサポート休業のお知らせ\"\r\n12月29日～1月4日\r\n");
    serve(root);
    F_System* s = open();
    const fs::path shots = fs::path(ORVANE_BIN_DIR).parent_path() / "test-output";
    fs::create_directories(shots);
    auto save = [&](const std::string& name) {
        settle();
        const QImage image = s->grab().toImage();
        EXPECT_NEAR(pf::pixels_to_twips(image.width()), 15175, 15);
        EXPECT_NEAR(pf::pixels_to_twips(image.height()), 9975, 15);
        EXPECT_TRUE(image.save(QString::fromStdString((shots / (name + ".png")).string())));
    };
    focus(s->control("In_Nohin"));
    save("F_System");
    s->control_as<QTabBar>("TabStrip1")->setCurrentIndex(1);
    save("F_System_versions");
    s->control_as<QTabBar>("TabStrip1")->setCurrentIndex(0);
    save("F_System_data");
}

// Every button of the screen says what it does when the pointer rests on it.
TEST_F(FSystem, EveryButtonCarriesItsTip) {
    const std::pair<const char*, const char*> tips[] = {
        {"B1", "変更した内容を反映します"},         {"N1", "納品書レイアウトの設定を行います"},
        {"DbBtn", "接続先ﾃﾞｰﾀﾍﾞｰｽを変更します"},    {"S1", "ﾃﾞｰﾀのﾊﾞｯｸｱｯﾌﾟとﾃﾞｰﾀﾍﾞｰｽの最適化を行います"},
        {"S2", "過去の不要なﾃﾞｰﾀを整理します"},     {"S3", "各ﾏｽﾀの追加や削除を行います"},
        {"S4", "開発元会社に電子ﾒｰﾙを送信します"},  {"S5", "ｲﾝﾀｰﾈｯﾄに接続して住所辞書ﾃﾞｰﾀ等を更新します"},
        {"S7", "JFTD会員名簿を更新します"},         {"S8", "開発元に御店のﾃﾞｰﾀを送信し直接ｻﾎﾟｰﾄを受けます"},
        {"S9", "開発元から御店のﾃﾞｰﾀを回収します"},
    };
    F_System* s = open();
    for (const auto& [name, tip] : tips) {
        QWidget* button = s->control(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->toolTip().toStdString(), tip) << name;
    }
}

// The support transfers lie under a cover until OPEN takes it off, for
// that showing of the screen only: a click where S8 stands hits the cover.
TEST_F(FSystem, TheSupportTransfersStayCoveredUntilOpen) {
    Set_Settings_Action("BOPEN", [](QWidget& button) { Support_Open(*button.window()); });
    auto under_click = [](F_System* s, const char* name) {
        QWidget* control = s->control(name);
        return s->childAt(control->mapTo(s, control->rect().center()));
    };
    F_System* s = open();
    for (const char* name : {"S8", "S9"}) EXPECT_NE(under_click(s, name), s->control(name)) << name;
    sim::mouse_click(s->control("BOPEN"));
    settle();
    for (const char* name : {"S8", "S9"}) EXPECT_EQ(under_click(s, name), s->control(name)) << name;

    s->unload();
    settle();
    s = open();
    EXPECT_NE(under_click(s, "S8"), s->control("S8")) << "covered again at the next opening";
}

// While the inquiry mail's compose window is open, the screen's notice says
// why the screen does not react; it goes with the window. A picture of the
// screen with the notice goes to the build's test-output folder.
TEST_F(FSystem, TheInquiryNoticeShowsWhileTheMailIsWritten) {
    platform::registry::set_string(Mail_Key, "Server", "127.0.0.1");
    platform::registry::set_string(Mail_Key, "From", "shop@example.jp");
    F_System* s = open();
    QWidget* notice = s->control("MSG_Box");
    bool shown = false;
    std::string title, detail;
    pf::DialogScript script;
    script.act([&](QWidget& window) {
        shown = notice->isVisible();
        title = pf::find_control_as<QLabel>(notice, "MSG_Title")->text().toStdString();
        detail = pf::find_control_as<QLabel>(notice, "MSG_Detail")->text().toStdString();
        const fs::path shots = fs::path(ORVANE_BIN_DIR).parent_path() / "test-output";
        fs::create_directories(shots);
        EXPECT_TRUE(s->grab().toImage().save(QString::fromStdString((shots / "F_System_mail.png").string())));
        EXPECT_TRUE(window.grab().toImage().save(QString::fromStdString((shots / "Mail_Compose.png").string())));
        pf::click_control(window, "Cancel_Button");
    });
    Inquiry_Mail(*s);
    EXPECT_TRUE(shown);
    EXPECT_EQ(title, "メール作成中");
    EXPECT_EQ(detail, "メール作成中は画面操作できません。メールを閉じて下さい。");
    EXPECT_EQ(pf::geometry_twips(notice).left, 8760);
    EXPECT_EQ(pf::geometry_twips(notice).top, 6990);
    EXPECT_FALSE(notice->isVisible());
    EXPECT_EQ(script.shown().size(), 1u) << "a cancel shows nothing more";
}

}  // namespace

// A stored address longer than its box (the relay site's URL) opens showing
// its beginning, as every text set by the program does where the user is
// not typing: "https://", not the text scrolled to its end.
TEST_F(FSystem, ALongTextOpensShowingItsBeginning) {
    const std::string url = "https://relay.example/members/login.html?shop=54321&return=/orders/list";
    data("UPDATE M_SYSTEM SET JFTDurl = '" + url + "';");
    System_Load();
    F_System* s = open();
    auto* box = s->control_as<pf::BoxControl>("In_JFTDurl");
    ASSERT_NE(box, nullptr);
    auto* line = qobject_cast<QLineEdit*>(box->Input_Area());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text().toStdString(), url);
    ASSERT_GT(line->fontMetrics().horizontalAdvance(line->text()), line->width()) << "a text wider than its box";
    EXPECT_FALSE(line->hasFocus());
    line->grab();  // laid out and drawn as on the screen
    EXPECT_EQ(line->cursorPosition(), 0);
    EXPECT_LT(line->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), 8) << "the first character at the left";
}
