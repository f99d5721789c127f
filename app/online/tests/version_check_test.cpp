// The start-up version check against the update server on loopback: the
// message about a newer program shown once, the running version recorded,
// the user file uploaded (read back with iconv); a server that cannot be
// reached shows one error box and the start-up goes on to the menu bar;
// the failure texts by error number; the picture's double-click.
#include <QProcess>
#include <QTest>
#include <cstdio>

#include "app/core/program/app_path.h"
#include "app/core/program/header.h"
#include "app/core/program/program_services.h"
#include "app/core/program/program_version.h"
#include "app/core/program/startup.h"
#include "app/core/records/system_records.h"
#include "app/online/i_update_chk.h"
#include "app/online/online_services.h"
#include "app/online/tests/online_fixture.h"
#include "platform/forms/simulate.h"
#include "platform/log/log.h"

namespace {

using namespace online_test;
using namespace orvane;

constexpr DateTime Served{2009, 12, 1, 9, 30, 0};
constexpr DateTime Installed{2009, 6, 1, 8, 0, 0};
const std::string Newer_Message = "最新版のオルバがあります。「運用環境」画面の「LIVEUPDATE」で更新して下さい。";

class VersionCheck : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        fs::create_directories(server_root / "User");
        testsupport::write_file(pf / "Orvane", "installed program");
        set_written(pf / "Orvane", Installed);
        System_Rec.MECD = "01234";
    }
    void TearDown() override {
        System_Rec = System_Record{};
        OnlineTest::TearDown();
    }

    void serve(const std::string& name) {
        testsupport::write_file(server_root / name, "program");
        set_written(server_root / name, Served);
    }

    // The window runs by itself; the dialogs it opens are answered.
    void run_check() {
        pf::DialogScript script;
        script.act([](QWidget&) {});
        answer_all(script, yes_to_all);
        i_UpdateChk_Show();
        settle();
    }
};

TEST_F(VersionCheck, ANewerProgramIsToldOnceAndTheUserFileIsUploaded) {
    // Two spellings of the program's name, both newer: one message. A name
    // that only begins with it is no program.
    serve("Orvane.exe");
    serve("ORVANE.EXE");
    serve("orvane.exe.old");
    start_server();
    run_check();

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "確認");
    EXPECT_EQ(seen[0].text, Newer_Message);
    EXPECT_EQ(GetAppPath("Ver"), App_Version_Text());

    const fs::path uploaded = server_root / "User" / "01234.txt";
    ASSERT_TRUE(fs::exists(uploaded));
    const auto decoded = testsupport::run({"iconv", "-f", "CP932", "-t", "UTF-8", uploaded.string()});
    ASSERT_EQ(decoded.exit_code, 0);
    std::string lines = decoded.out;
    std::erase(lines, '\r');
    EXPECT_EQ(lines, "\"貴店会員コード=01234\"\n\"バージョン = " + App_Version_Text() + "\"\n");
    EXPECT_EQ(testsupport::read_file(pf / "Temp" / "User.txt"), User_Txt_Bytes("01234", App_Version_Text()))
        << "CR LF in the file sent";
}

TEST_F(VersionCheck, AProgramNoNewerThanTheInstalledOneIsNotMentioned) {
    testsupport::write_file(server_root / "Orvane.exe", "same");
    set_written(server_root / "Orvane.exe", Installed);
    System_Rec.MECD.clear();
    start_server();
    run_check();
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(fs::exists(server_root / "User" / ".txt")) << "a shop without member code";
}

TEST_F(VersionCheck, AServerThatCannotBeReachedShowsOneBoxAndTheStartGoesOn) {
    server_down();
    Online_Install();
    pf::DialogScript script;
    script.act([](QWidget&) {});
    answer_all(script, yes_to_all);
    ASSERT_EQ(Main(), std::nullopt);
    settle();

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text.rfind("[11001]サーバに接続できません。", 0), 0u) << seen[0].text;
    EXPECT_NE(seen[0].text.find("「自動バージョンチェック」を「しない」に設定して下さい。"), std::string::npos);
    EXPECT_EQ(GetAppPath("Ver"), "") << "nothing recorded";
    EXPECT_FALSE(fs::exists(pf / "Temp" / "User.txt"));
    ASSERT_NE(Header::Loaded(), nullptr);
    EXPECT_TRUE(Header::Loaded()->isVisible()) << "the menu bar";
}

// A new installation names no update server: the start asks nobody, shows
// no window and no box, writes one line to the log and reaches the menu bar.
TEST_F(VersionCheck, WithoutAnUpdateServerTheStartAsksNobody) {
    Online_Install();
    pf::DialogScript script;
    ASSERT_EQ(Main(), std::nullopt);
    settle();
    EXPECT_TRUE(script.shown().empty());
    EXPECT_EQ(pf::Screen::find_screen("i_UpdateChk"), nullptr);
    ASSERT_NE(Header::Loaded(), nullptr);
    EXPECT_TRUE(Header::Loaded()->isVisible()) << "the menu bar";
    platform::log::close();
    const std::string log = testsupport::read_file(pf / Log_File_Name);
    std::size_t lines = 0;
    for (std::size_t at = log.find("version check"); at != std::string::npos; at = log.find("version check", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << log;
    EXPECT_NE(log.find("no update server is set up"), std::string::npos) << log;
    EXPECT_EQ(GetAppPath("Ver"), "") << "nothing recorded";
}

TEST_F(VersionCheck, TheCheckIsShownOnlyWhileTheAutomaticCheckIsOn) {
    server_down();
    Online_Install();
    System_Rec.Autocheck = 1;
    pf::DialogScript script;
    Update_Check_Show();
    EXPECT_TRUE(script.shown().empty());
}

TEST(UpdateCheckError, EachNumberHasItsTextAndPlace) {
    const std::string off =
        "通信環境に問題があるようなので「運用環境」画面の「自動バージョンチェック」を「しない」に設定して下さい。";
    struct Case {
        long number;
        std::string message;
        std::int32_t placement;
    } cases[] = {
        {11004,
         "[11004]サーバに接続できません。\r\nd\r\n\r\n通信環境に問題があるようなので「運用環境」画面の\r\n"
         "「自動バージョンチェック」を「しない」に設定して下さい。",
         42},
        {11101, "[11101]サーバに接続する権限がありません。\r\nd\r\n\r\n" + off, 42},
        {10060, "[10060]ダウンロードに失敗しました。\r\nd\r\n\r\n" + off, 42},
        {10053, "[10053]ダウンロードに失敗しました。\r\nd\r\n\r\n" + off, 42},
        {53, "[53]d\r\n\r\n" + off, 35},
        {0, "", 0},
    };
    for (const Case& c : cases) {
        const Update_Check_Error e = Update_Check_Error_Message(c.number, "d");
        EXPECT_EQ(e.message, c.message) << c.number;
        EXPECT_EQ(e.placement, c.placement) << c.number;
    }
}

// The double-click ends the process at once; run in a child process.
TEST(UpdateCheckPicture, ADoubleClickEndsTheProgramAtOnce) {
    if (std::getenv("ORVANE_UPDATECHK_CHILD")) {
        pf::ensure_application();
        auto* window = new i_UpdateChk;
        QWidget* picture = window->control("Image1");
        ASSERT_NE(picture, nullptr);
        QTest::mouseDClick(picture, Qt::LeftButton);
        std::printf("STILL-RUNNING\n");
        std::fflush(stdout);
        return;
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORVANE_UPDATECHK_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.start(QStringLiteral("/proc/self/exe"),
                {QStringLiteral("--gtest_filter=UpdateCheckPicture.ADoubleClickEndsTheProgramAtOnce")});
    ASSERT_TRUE(child.waitForFinished(pf::simulate::kPatienceMs));
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_EQ(child.readAllStandardOutput().toStdString().find("STILL-RUNNING"), std::string::npos);
}

}  // namespace
