// The support transfer against the support desk on loopback: the notice
// mail seen by the SMTP server, both databases over FTP with TLS (compared
// with cmp on the server's folder), a download that replaces both files and
// leaves compacted copies, returned files with rules of the support desk's
// own followed by the real start-up and three slips saved, and failures
// that leave the live files as they were and stop before anything goes out
// where they must: a full disk told as such, a download killed during its
// get cleaned up at the next start.
#include <QLabel>
#include <QPushButton>

#include <set>

#include "app/core/program/app_path.h"
#include "app/core/program/program_services.h"
#include "app/core/program/program_version.h"
#include "app/core/program/startup.h"
#include "app/core/records/slip_records.h"
#include "app/core/schema/schema_tables.h"
#include "app/core/screens/screen_routines.h"
#include "app/core/tests/question_answers.h"
#include "app/core/tests/small_disk.h"
#include "app/online/online_services.h"
#include "app/online/received_databases.h"
#include "app/online/support_transfer.h"
#include "app/online/tests/other_terminal.h"
#include "app/online/tests/sample_files.h"
#include "app/online/tests/support_fixture.h"
#include "app/slip_entry/slip_insert.h"
#include "platform/db/database.h"
#include "platform/lock/held_file.h"
#include "platform/log/log.h"
#include "testsupport/killed_at_step.h"

namespace {

using namespace support_test;
using namespace orvane;
using online_test::Other_Terminal;

const std::string Upload_Question =
    "【このサポートは原則有料です。ご注意下さい。】開発元会社に御店のデータを送信してサポートします。"
    "この操作は事前に開発元の確認が必要です。また、御店のデータが一時的に開発元に引き渡される事をご了承の上行って"
    "下さい。";
const std::string Download_Question =
    "開発元会社に送信した御店のデータに入れ替えます。この操作は事前に開発元の確認が必要です。"
    "また、送信してから現時点までのデータが消失します。以上を踏まえた上で行って下さい。";
const std::string Final_Question = "本当に宜しいですか？";

class SupportTransfer : public SupportTest {
protected:
    void SetUp() override {
        SupportTest::SetUp();
        // Something of the shop's in each file, to tell the files apart.
        sql(Data_Mdb_Path, "UPDATE M_SYSTEM SET JName = '本日のデータ';");
        sql(OldData_Mdb_Path, "INSERT INTO T_URIAGE (DNO, HINMEI) VALUES (1, '去年の伝票');");
        System_Load();
    }

    void press(const char* button) { pf::click_control(*screen, button); }
};

TEST(SupportErrorMessage, EachDirectionHasItsTexts) {
    struct Case {
        long number;
        const char* upload;
        const char* download;
    };
    const Case cases[] = {
        {11001, "[11001]サーバに接続できません\r\nd", "[11001]サーバに接続できません\r\nd"},
        {11004, "[11004]サーバに接続できません\r\nd", "[11004]サーバに接続できません\r\nd"},
        {11101, "[11101]サーバに接続する権限がありません\r\nd", "[11101]ダウンロードファイルがありません\r\nd"},
        {10053, "[10053]アップロードに失敗しました\r\nd", "[10053]ダウンロードに失敗しました\r\nd"},
        {10057, "[10057]アップロードに失敗しました\r\nd", "[10057]ダウンロードに失敗しました\r\nd"},
        {10060, "[10060]アップロードに失敗しました\r\nd", "[10060]ダウンロードに失敗しました\r\nd"},
        {10065, "[10065]アップロードに失敗しました\r\nd", "[10065]ダウンロードに失敗しました\r\nd"},
        {10061, "[10061]d", "[10061]d"},
        {12035, "[12035]d", "[12035]d"},
        {12550, "[12550]d", "[12550]ダウンロードファイルがありません\r\nd"},
        {11, "[11]d", "[11]d"},
        {0, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Support_Error_Message(Support_Direction::Upload, c.number, "d"), c.upload);
        EXPECT_EQ(Support_Error_Message(Support_Direction::Download, c.number, "d"), c.download);
    }
}

TEST_F(SupportTransfer, OpenUncoversTheSupportButtons) {
    cover->show();
    Support_Open(*screen);
    EXPECT_FALSE(cover->isVisible());
    EXPECT_TRUE(screen->isVisible());
}

// Every text of both boxes lies whole inside the white sheet and above the
// buttons; pictures of the boxes go to the build's test-output folder.
TEST_F(SupportTransfer, TheBoxesShowEveryTextInFull) {
    const fs::path shots = fs::path(ORVANE_BIN_DIR).parent_path() / "test-output";
    fs::create_directories(shots);
    set_update_server(update_server());  // a shop whose update server is set up
    for (const char* name : {"Upload_Box", "Download_Box"}) {
        SCOPED_TRACE(name);
        on_box = [&](QWidget& box) {
            settle();
            const QWidget* sheet = pf::find_control(&box, "Shape1");
            const int buttons_top = pf::find_control(&box, "SU1")->geometry().top();
            for (const QLabel* label : sheet->findChildren<QLabel*>()) {
                SCOPED_TRACE(label->objectName().toStdString());
                EXPECT_FALSE(label->text().isEmpty());
                EXPECT_LE(label->geometry().bottom(), buttons_top);
                EXPECT_GE(label->height(), label->heightForWidth(label->width()));
            }
            EXPECT_TRUE(
                box.grab().toImage().save(QString::fromStdString((shots / (std::string(name) + ".png")).string())));
            pf::click_control(box, "SU2");
        };
        pf::DialogScript script;
        user(script, 2);
        std::string(name) == "Upload_Box" ? upload() : download();
        EXPECT_EQ(seen.size(), 2u);
        seen.clear();
    }
}

TEST_F(SupportTransfer, UploadSendsTheNoticeThenBothFilesOverTls) {
    start_mail_server();
    start_support_server();
    const auto before = live_bytes();
    pf::DialogScript script;
    user(script);
    upload();

    EXPECT_EQ(seen_titles(), (std::vector<std::string>{"重要！！！", "Upload_Box", "最終確認", "確認"}));
    EXPECT_EQ(seen[0].text, Upload_Question);
    EXPECT_EQ(seen[2].text, Final_Question);
    EXPECT_EQ(seen[3].text, "開発元会社にデータを送信しました。サポート終了の連絡をお待ち下さい。");

    const QJsonObject notice = mail(1);
    EXPECT_EQ(text(notice, "subject"), "オルバサポート (data12345.mdb) 送信");
    EXPECT_EQ(text(notice, "body"),
              "【サポートデータ送信】\r\n貴店会員コード=12345\r\nバージョン= " + App_Version_Text() +
                  "\r\nインストール日=2010/01/15\r\n\r\n＊＊このまま送信して下さい＊＊");
    EXPECT_EQ(text(notice, "to_address"), "support@orvane.jp");

    EXPECT_TRUE(same_file(Data_Mdb_Path, support_root / "Upload" / "data12345.mdb"));
    EXPECT_TRUE(same_file(OldData_Mdb_Path, support_root / "Upload" / "olddata12345.mdb"));
    EXPECT_EQ(live_bytes(), before);
    const std::string commands = ftp_commands();
    EXPECT_EQ(commands.substr(0, commands.find("USER")), "connect\nAUTH\n") << commands;
    EXPECT_LT(commands.find("STOR"), commands.rfind("STOR"));
    EXPECT_EQ(registry_value("Support"), "2010-01-15 10:00:00");
}

TEST_F(SupportTransfer, DownloadReplacesBothFilesAndKeepsCompactedCopies) {
    start_mail_server();
    prepare_download();
    start_support_server();
    fs::create_directories(Temp_Folder);
    testsupport::write_file(fs::path(Temp_Folder) / "DATA.mdb", "a copy of an earlier download");
    const auto before = live_bytes();
    pf::DialogScript script;
    user(script);
    download();

    EXPECT_EQ(seen_titles(), (std::vector<std::string>{"重要！！！", "Download_Box", "最終確認", "確認"}));
    EXPECT_EQ(seen[0].text, Download_Question);
    EXPECT_EQ(seen[3].text, "開発元からデータを受信しました。");
    EXPECT_EQ(text(mail(1), "subject"), "オルバサポート (data12345.mdb) 受信");
    EXPECT_EQ(text(mail(1), "body").substr(0, std::string("【サポートデータ受信】\r\n").size()),
              "【サポートデータ受信】\r\n");

    Close_Databases();
    EXPECT_EQ(sql(Data_Mdb_Path, "PRAGMA integrity_check; SELECT JName FROM M_SYSTEM;"), "ok\nサポート済\n");
    EXPECT_EQ(sql(OldData_Mdb_Path, "PRAGMA integrity_check; SELECT HINMEI FROM T_URIAGE;"), "ok\n修正済\n");
    EXPECT_EQ(System_Rec.JName, "サポート済") << "the received settings are in force";
    EXPECT_TRUE(database_folder().empty()) << ::testing::PrintToString(database_folder());

    // The copies in Temp hold what the shop had, compacted and whole.
    const fs::path data_copy = fs::path(Temp_Folder) / "DATA.mdb";
    const fs::path old_copy = fs::path(Temp_Folder) / "OldDATA.mdb";
    EXPECT_EQ(sql(data_copy, "PRAGMA integrity_check; SELECT JName FROM M_SYSTEM;"), "ok\n本日のデータ\n");
    EXPECT_EQ(sql(old_copy, "PRAGMA integrity_check; SELECT HINMEI FROM T_URIAGE;"), "ok\n去年の伝票\n");
    EXPECT_LE(fs::file_size(data_copy), before.first.size());
    const std::string commands = ftp_commands();
    EXPECT_LT(commands.find("RETR"), commands.rfind("RETR"));
}

TEST_F(SupportTransfer, AFailedDownloadLeavesTheLiveFilesAsTheyWere) {
    struct Case {
        const char* what;
        std::vector<std::string> server;
        std::string password;
        std::string shown;  // how the error box begins
    };
    const Case cases[] = {
        {"the line drops half-way through the second file",
         {"--break", "olddata12345.mdb=4096"},
         "secret",
         "[10053]ダウンロードに失敗しました"},
        {"the second file on the server is damaged",
         {},
         "secret",
         "[12075]OldDATA.mdb はデータベースとして壊れています。"},
        {"the login is refused", {}, "wrong", "[11101]ダウンロードファイルがありません"},
        {"the second file is not on the server",
         {},
         "secret",
         "[12550]ダウンロードファイルがありません接続先がファイルを受け付けませんでした。"},
        {"the archive returned is the shop's DATA.mdb",
         {},
         "secret",
         "[12075]OldDATA.mdb は過去データのファイルではありません。過去データにない表があります（"},
        {"the first file lacks a column of its schema",
         {},
         "secret",
         "[12075]DATA.mdb の表 M_TOKUISAKI に必要な列がありません（TSNAME）。"},
        {"the archive is of a later moment than DATA.mdb",
         {},
         "secret",
         "[12075]受信した DATA.mdb と OldDATA.mdb の両方に同じ入金があります（得意先コード 1 の 2010/01/05 の入金 "
         "3,000円（入金番号 4））。どちらにも、OldDATA.mdb の伝票・入金が属する請求書がありません（請求書番号 "
         "10010001）。別々の時点のファイルのため、受信したデータには入れ替えませんでした。"},
    };
    start_mail_server();
    prepare_download();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = live_bytes();
        const fs::path old = support_root / "Download" / "olddata12345.mdb";
        if (std::string(c.what).ends_with("damaged")) fs::resize_file(old, 4096);
        if (std::string(c.what).ends_with("not on the server")) fs::remove(old);
        if (std::string(c.what).ends_with("the shop's DATA.mdb")) fs::copy_file(Data_Mdb_Path, old);
        if (std::string(c.what).ends_with("of its schema")) {
            fs::remove(support_root / "Download" / "data12345.mdb");
            fs::remove(old);
            prepare_download();
            sql(support_root / "Download" / "data12345.mdb", "ALTER TABLE M_TOKUISAKI DROP COLUMN TSNAME;");
        }
        if (std::string(c.what).ends_with("later moment than DATA.mdb")) {
            // A payment still open in DATA.mdb, archived by an invoice
            // made after it.
            fs::remove(support_root / "Download" / "data12345.mdb");
            fs::remove(old);
            prepare_download();
            sql(support_root / "Download" / "data12345.mdb",
                "INSERT INTO T_NYUKIN (NNO, TSCD, NYDATE, NYHOHO, KIN) VALUES (4, 1, '2010-01-05', 1, 3000);");
            sql(old,
                "INSERT INTO T_NYUKIN (NNO, TSCD, NYDATE, NYHOHO, KIN, SNO) VALUES (1, 1, '2010-01-05', 1, 3000, 10010001);");
        }
        start_support_server(c.server);
        UpdateServer server = update_server();
        server.password = c.password;
        set_update_server(server);
        seen.clear();
        pf::DialogScript script;
        user(script);
        download();

        ASSERT_EQ(seen_titles(), (std::vector<std::string>{"重要！！！", "Download_Box", "最終確認", "error"}));
        EXPECT_EQ(seen[3].text.rfind(c.shown, 0), 0u) << seen[3].text;
        EXPECT_EQ(live_bytes(), before);
        EXPECT_TRUE(database_folder().empty()) << ::testing::PrintToString(database_folder());
        EXPECT_EQ(System_Rec.JName, "本日のデータ");
        // The copies this try kept in Temp go with it: the live files are
        // as they were, and the next try needs their room again.
        EXPECT_FALSE(fs::exists(fs::path(Temp_Folder) / "DATA.mdb"));
        EXPECT_FALSE(fs::exists(fs::path(Temp_Folder) / "OldDATA.mdb"));
        fs::remove(ftp_dir / "commands.log");
    }
}

// The Temp folder on a disk of its own without the room for the download's
// copies of the shop's files: the shop is told that the disk lacks room
// and how much, naming that folder (the copies' own names are the live
// files', which would point at the shop's files), before anything is
// written there or received; the live files are as they were.
TEST_F(SupportTransfer, DownloadCopiesThatDoNotFitInTheTempFolderAreToldByThatFolder) {
    start_mail_server();
    prepare_download();
    start_support_server();
    fs::create_directories(Temp_Folder);
    const auto before = live_bytes();
    // This process's connections would hold the files against the child's transfer.
    Close_Databases();
    const program_fixture::Small_Disk_Run run =
        program_fixture::On_Small_Disk(Temp_Folder, 64 << 10, root.path(), [&]() -> std::string {
            pf::DialogScript script;
            user(script);
            download();
            if (seen_titles() != std::vector<std::string>{"重要！！！", "Download_Box", "最終確認", "error"})
                return "shown: " + ::testing::PrintToString(seen_titles());
            const std::string& text = seen[3].text;
            std::string faults;
            for (const std::string part : {"ディスクの空き容量が足りません。（Temp）", "あと ", " MB 必要です。"})
                if (text.find(part) == std::string::npos) faults += "the message lacks " + part + ": " + text + "\n";
            if (text.find("（DATA.mdb）") != std::string::npos) faults += "DATA.mdb is named: " + text + "\n";
            if (!fs::is_empty(Temp_Folder)) faults += "written into Temp\n";
            if (ftp_commands().find("RETR") != std::string::npos) faults += "received\n";
            return faults;
        });
    if (!run.namespace_allowed) GTEST_SKIP() << "no mount namespace of its own here";
    EXPECT_EQ(run.faults, "");
    EXPECT_EQ(live_bytes(), before);
    EXPECT_TRUE(database_folder().empty()) << ::testing::PrintToString(database_folder());
}

// A download killed during its get of either file (the power cut, the
// program ended by the system) leaves beside the live file the file the
// FTP client was writing: the next start removes it and logs it, as it
// does the other leftovers, unless a download running meanwhile holds it.
// The live files are as they were.
TEST_F(SupportTransfer, WhatADownloadKilledDuringItsGetWroteGoesAtTheNextStart) {
    start_mail_server();
    prepare_download();
    start_support_server();
    const auto before = live_bytes();
    ASSERT_TRUE(platform::log::open(root.path() / "recovery.log"));
    Online_Install();
    std::vector<fs::path> parts;
    for (const fs::path& live : {fs::path(Data_Mdb_Path), fs::path(OldData_Mdb_Path)}) {
        SCOPED_TRACE(live.filename().string());
        const fs::path part = Fetched_Name(live).string() + ".part";
        parts.push_back(part);
        const auto written = [&] {
            std::error_code ec;
            const std::uintmax_t bytes = fs::file_size(part, ec);
            return !ec && bytes > 0;
        };
        // This process's connections would hold the files against the child's transfer.
        Close_Databases();
        pf::DialogScript script;  // the child's dialogs, answered there
        user(script);
        const testsupport::StepOutcome run = testsupport::run_traced(
            [&] { download(); },
            [&](int) { return written() ? testsupport::AtStop::Kill : testsupport::AtStop::Go_On; });
        if (run == testsupport::StepOutcome::Unavailable) GTEST_SKIP() << "tracing a child is not allowed here";
        ASSERT_EQ(run, testsupport::StepOutcome::Killed);
        ASSERT_TRUE(written()) << "killed while it wrote " << part;
        {
            const platform::lock::FileHold downloading(part);  // a download running meanwhile
            Interrupted_Work_Recover();
            EXPECT_TRUE(fs::exists(part)) << "the running download's";
        }
        Interrupted_Work_Recover();
        EXPECT_TRUE(database_folder().empty()) << ::testing::PrintToString(database_folder());
        EXPECT_EQ(live_bytes(), before);
    }
    platform::log::close();
    const std::string log = testsupport::read_file(root.path() / "recovery.log");
    for (const fs::path& part : parts) {
        EXPECT_NE(log.find("kept " + part.string() + ": a running program holds it"), std::string::npos) << log;
        EXPECT_NE(log.find("removed " + part.string()), std::string::npos) << log;
    }
}

// A download killed at a chosen step, with an earlier download's copies in
// Temp. Killed while it takes its own copies there, the earlier ones are
// whole and stay. Killed between the renames of its copies over them, or
// later during the get of either file or the copy of either into the
// program's schema, nothing needs its copies: the next start removes them
// and the note, and logs it, and the earlier copy its DATA.mdb did not
// replace goes too (a file of another moment alone is no backup pair); the
// live files are as they were. Killed during its swap, its copies stay, as
// after any download: the next start completes the swap and they are what
// the shop had before it. While the files are held on another terminal,
// the start can finish no swap, and a swap left cut short still needs
// them: they stay, note and all, until a start finishes it.
TEST_F(SupportTransfer, TheCopiesInTempOfADownloadKilledBeforeItsSwapGoAtTheNextStart) {
    start_mail_server();
    prepare_download();
    start_support_server();
    ASSERT_TRUE(platform::log::open(root.path() / "recovery.log"));
    Online_Install();
    const std::vector<fs::path> live{Data_Mdb_Path, OldData_Mdb_Path};
    const auto before = live_bytes();
    const fs::path temp(Temp_Folder);
    // The copies an earlier download left, marked.
    fs::create_directories(temp);
    std::vector<std::string> earlier;
    for (const fs::path& file : live) {
        fs::copy_file(file, temp / file.filename(), fs::copy_options::overwrite_existing);
        sql(temp / file.filename(), "CREATE TABLE earlier_copy (x);");
        earlier.push_back(testsupport::read_file(temp / file.filename()));
    }
    const auto has_bytes = [](const fs::path& file) {
        std::error_code ec;
        const std::uintmax_t bytes = fs::file_size(file, ec);
        return !ec && bytes > 0;
    };
    const auto inode_of = [](const fs::path& file) {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    enum class After { Earlier_Kept, Gone, Swapped };
    struct Point {
        const char* what;
        std::function<bool()> reached;  // killed at the first stop it holds
        After after;
    };
    ino_t earlier_data = 0, earlier_old = 0;
    const Point points[] = {
        {"while it takes its copies in Temp",
         [&] {
             for (const auto& entry : fs::directory_iterator(temp))
                 if (entry.path().filename().string().starts_with("DATA.mdb.copying") && has_bytes(entry.path()))
                     return true;
             return false;
         },
         After::Earlier_Kept},
        {"between the renames of its copies in Temp",
         [&] { return inode_of(temp / "DATA.mdb") != earlier_data && inode_of(temp / "OldDATA.mdb") == earlier_old; },
         After::Gone},
        {"during the get of DATA.mdb", [&] { return has_bytes(Fetched_Name(live[0]).string() + ".part"); }, After::Gone},
        {"during the get of OldDATA.mdb", [&] { return has_bytes(Fetched_Name(live[1]).string() + ".part"); },
         After::Gone},
        {"during the copy of DATA.mdb", [&] { return has_bytes(Received_Name(live[0])); }, After::Gone},
        {"during the copy of OldDATA.mdb", [&] { return has_bytes(Received_Name(live[1])); }, After::Gone},
        {"during the swap", [&] { return has_bytes(Swap_Marker_Name(live[0])); }, After::Swapped},
    };
    for (const Point& point : points) {
        SCOPED_TRACE(point.what);
        testsupport::write_file(live[0], before.first);
        testsupport::write_file(live[1], before.second);
        for (std::size_t i = 0; i < live.size(); ++i) testsupport::write_file(temp / live[i].filename(), earlier[i]);
        earlier_data = inode_of(temp / "DATA.mdb");
        earlier_old = inode_of(temp / "OldDATA.mdb");
        // This process's connections would hold the files against the child's transfer.
        Close_Databases();
        testsupport::StepOutcome run;
        {
            pf::DialogScript script;  // the child's dialogs, answered there
            user(script);
            run = testsupport::run_traced(
                [&] { download(); },
                [&](int) { return point.reached() ? testsupport::AtStop::Kill : testsupport::AtStop::Go_On; });
        }
        if (run == testsupport::StepOutcome::Unavailable) GTEST_SKIP() << "tracing a child is not allowed here";
        ASSERT_EQ(run, testsupport::StepOutcome::Killed);
        ASSERT_TRUE(fs::exists(temp / "DATA.mdb-download"));
        pf::DialogScript boxes;  // what the start tells of the swap
        boxes.answer(pf::MsgResult::Ok).answer(pf::MsgResult::Ok);
        if (point.after == After::Swapped) {
            Other_Terminal elsewhere(
                live, [] {}, [] {});
            ASSERT_TRUE(elsewhere.ready());
            Interrupted_Work_Recover();
            EXPECT_TRUE(fs::exists(Swap_Marker_Name(live[0])));
            EXPECT_TRUE(fs::exists(temp / "DATA.mdb") && fs::exists(temp / "OldDATA.mdb"))
                << "a swap cut short may need them";
            EXPECT_TRUE(fs::exists(temp / "DATA.mdb-download"));
        }
        Interrupted_Work_Recover();
        Close_Databases();
        EXPECT_TRUE(database_folder().empty()) << ::testing::PrintToString(database_folder());
        EXPECT_FALSE(fs::exists(temp / "DATA.mdb-download"));
        switch (point.after) {
        case After::Swapped:
            EXPECT_EQ(sql(Data_Mdb_Path, "SELECT JName FROM M_SYSTEM;"), "サポート済\n");
            EXPECT_EQ(sql(temp / "DATA.mdb", "PRAGMA integrity_check; SELECT JName FROM M_SYSTEM;"),
                      "ok\n本日のデータ\n");
            EXPECT_EQ(sql(temp / "OldDATA.mdb", "SELECT HINMEI FROM T_URIAGE;"), "去年の伝票\n");
            break;
        case After::Earlier_Kept:
            EXPECT_EQ(live_bytes(), before);
            for (std::size_t i = 0; i < live.size(); ++i)
                EXPECT_TRUE(testsupport::read_file(temp / live[i].filename()) == earlier[i])
                    << live[i].filename() << " of the earlier download";
            break;
        case After::Gone:
            EXPECT_EQ(live_bytes(), before);
            EXPECT_FALSE(fs::exists(temp / "DATA.mdb"));
            EXPECT_FALSE(fs::exists(temp / "OldDATA.mdb"));
            break;
        }
    }
    platform::log::close();
    const std::string log = testsupport::read_file(root.path() / "recovery.log");
    EXPECT_NE(log.find("removed " + (temp / "DATA.mdb").string()), std::string::npos) << log;
    EXPECT_NE(log.find((temp / "OldDATA.mdb").string() + " is no longer one of a pair"), std::string::npos) << log;
    EXPECT_NE(log.find("the swap of the received files is not finished"), std::string::npos) << log;
}

// A download killed during its get, its copies in Temp. Another terminal
// swaps other files in meanwhile: the killed download's received files
// never took the live files' place and its copies are no backup of what
// the shop now has; the next start removes them and tells nothing. A note
// that cannot be read tells nothing of whose copies are there: the start
// keeps them and tells the shop where they are and that they may go, once.
TEST_F(SupportTransfer, TheCopiesOfAKilledDownloadGoWhenOthersTookThePlaceOfTheLiveFilesOrAreTold) {
    start_mail_server();
    prepare_download();
    start_support_server();
    Online_Install();
    const std::vector<fs::path> live{Data_Mdb_Path, OldData_Mdb_Path};
    const auto before = live_bytes();
    const fs::path temp(Temp_Folder);
    const auto killed_during_the_get = [&] {
        testsupport::write_file(live[0], before.first);
        testsupport::write_file(live[1], before.second);
        Close_Databases();
        const fs::path part = Fetched_Name(live[0]).string() + ".part";
        pf::DialogScript script;  // the child's dialogs, answered there
        user(script);
        return testsupport::run_traced([&] { download(); },
                                       [&](int) {
                                           std::error_code ec;
                                           return fs::file_size(part, ec) > 0 && !ec ? testsupport::AtStop::Kill
                                                                                     : testsupport::AtStop::Go_On;
                                       });
    };
    {
        SCOPED_TRACE("another terminal swapped other files in");
        const testsupport::StepOutcome run = killed_during_the_get();
        if (run == testsupport::StepOutcome::Unavailable) GTEST_SKIP() << "tracing a child is not allowed here";
        ASSERT_EQ(run, testsupport::StepOutcome::Killed);
        for (const fs::path& file : live) {
            const fs::path other = file.string() + "-other";
            fs::copy_file(file, other);
            fs::rename(other, file);
        }
        pf::DialogScript nothing_told;
        Interrupted_Work_Recover();
        EXPECT_TRUE(nothing_told.shown().empty());
        EXPECT_FALSE(fs::exists(temp / "DATA.mdb"));
        EXPECT_FALSE(fs::exists(temp / "OldDATA.mdb"));
        EXPECT_FALSE(fs::exists(temp / "DATA.mdb-download"));
    }
    {
        SCOPED_TRACE("a note that cannot be read");
        ASSERT_EQ(killed_during_the_get(), testsupport::StepOutcome::Killed);
        testsupport::write_file(temp / "DATA.mdb-download", "live\tDATA.mdb\t");
        pf::DialogScript start;
        start.answer(pf::MsgResult::Ok);
        Interrupted_Work_Recover();
        ASSERT_EQ(start.shown().size(), 1u);
        std::string told = start.shown().front().text;
        std::erase(told, '\r');
        std::erase(told, '\n');
        EXPECT_EQ(told, "前回、開発元からのデータ受信が途中で止まっていました。" + Temp_Folder +
                            " にある DATA.mdb と OldDATA.mdb が受信前に退避したデータかどうか分からないため、"
                            "そのままにしています。今のデータに問題がなければ、削除して下さい。");
        EXPECT_TRUE(fs::exists(temp / "DATA.mdb") && fs::exists(temp / "OldDATA.mdb"));
        EXPECT_FALSE(fs::exists(temp / "DATA.mdb-download"));
        EXPECT_EQ(live_bytes(), before);
        pf::DialogScript nothing_told;
        Interrupted_Work_Recover();
        EXPECT_TRUE(nothing_told.shown().empty()) << "told once";
    }
}

// A slip as the entry screen saves it: an own-shop sale of one line with
// the goods name `goods`, masters left as they are.
std::int64_t save_slip(const std::string& goods) {
    Slip_Fields f;
    for (auto [name, text] : {std::pair{"In_DENKBN", "0"},
                              {"In_TDNAME", "山田花子"},
                              {"In_CNNAME", "鈴木一郎"},
                              {"In_KSHOHO", "0"},
                              {"In_HINMEI", goods.c_str()},
                              {"In_TOTAL", "3,150"}})
        f.set(name, text);
    f.set("In_HTDATE", 0, "10");
    f.set("In_HTDATE", 1, "1");
    f.set("In_HTDATE", 2, "20");
    Meisai_Array lines(1);
    lines[0].SHNAME = "バラ";
    lines[0].SU = 1;
    lines[0].TANKA = 3000;
    lines[0].KIN = 3000;
    lines[0].KZKBN = "0";
    Slip_Save_Rec.Todoke_Mode = 2;
    Slip_Save_Rec.Tokuisaki_Mode = 2;
    return Slip_Insert(f, lines);
}

// The support desk returns DATA.mdb with rules of its own in it, each a
// file that once passed the check and was renamed in as it came. Now a
// file is taken only as the program's own: the program then starts on it
// and numbers three slips of the month with three new numbers after the
// month's last (41). A file whose values the program's columns cannot
// keep, or one without the shop's settings row, is refused before anything
// is swapped, saying what is wrong in Japanese under the live file's name.
TEST_F(SupportTransfer, AReturnedDataFileIsTakenOnlyAsTheProgramsOwn) {
    using online_test::replace_once;
    using online_test::rewritten;
    namespace tables = schema::tables;
    // The table's declaration with each of `changes` (from, to) made, its rows kept.
    const auto edit = [](const schema::Table& table, std::vector<std::pair<std::string, std::string>> changes,
                         const std::string& kept = "*") {
        return rewritten(
            table,
            [=](std::string& t) {
                for (const auto& [from, to] : changes) replace_once(t, from, to);
            },
            kept);
    };
    sql(Data_Mdb_Path,
        "INSERT INTO S_DNO (YYMM, NO) VALUES (1001, 41); UPDATE M_SYSTEM SET Kno = 1;"
        "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, TSZIP) VALUES (1, '北海太郎', '060-0000');");
    const auto shop = live_bytes();
    const fs::path older = root.path() / "older.mdb";
    sql(older, online_test::older_installation_script(schema::DatabaseFile::Data) +
                   "INSERT INTO M_SYSTEM (Kno, MECD, JName, INSTALL_DATE, GTDATE) "
                   "VALUES (1, '12345', '花の店', '2005-04-01', '2009-12-01');"
                   "INSERT INTO M_KZKBN VALUES (0, '内税'), (1, '非課税'), (2, '外税');"
                   "INSERT INTO S_DNO VALUES (1001, 41);");
    struct Case {
        const char* what;
        std::string script;   // run on the shop's DATA.mdb to make the returned file
        const char* refused;  // how the error box begins; null: taken
        int first = 42;       // the month's counter of the first slip saved afterwards
    };
    const Case cases[] = {
        {"an older installation's file", "older", nullptr},
        // The sender's own file lost the month's row to its rule: the program
        // can only start the month again, but it must number on from there.
        {"a counter column that drops every new month's row",
         edit(tables::S_DNO,
              {{"\"NO\" INTEGER NOT NULL DEFAULT 0",
                "\"NO\" INTEGER NOT NULL DEFAULT 0, \"X\" TEXT NOT NULL ON CONFLICT IGNORE DEFAULT NULL"}},
              "YYMM, NO"),
         nullptr, 1},
        {"counters declared as text",
         edit(tables::S_DNO, {{"\"YYMM\" INTEGER PRIMARY KEY", "\"YYMM\" TEXT PRIMARY KEY"},
                              {"\"NO\" INTEGER NOT NULL DEFAULT 0", "\"NO\" TEXT"}}) +
             "UPDATE S_DNO SET YYMM = '1001', NO = '41';",
         nullptr},
        {"tax classes that refuse class 2",
         "DELETE FROM M_KZKBN WHERE KZKBN = 2;" +
             edit(tables::M_KZKBN, {{"\"KZKBNNM\" TEXT", "\"KZKBNNM\" TEXT CHECK (KZKBN <> 2)"}}),
         nullptr},
        {"slips that must have a negative total",
         edit(tables::T_URIAGE, {{"\"KAIJI\" TEXT", "\"KAIJI\" TEXT, CHECK (TOTAL < 0)"}}), nullptr},
        {"a generated column that fails at every insert",
         edit(tables::T_URIAGE,
              {{"\"KAIJI\" TEXT",
                "\"KAIJI\" TEXT, \"G\" INTEGER AS (abs(DNO - DNO - 9223372036854775807 - 1)) STORED"}}),
         nullptr},
        {"goods names that must be unique", edit(tables::T_URIAGE, {{"\"HINMEI\" TEXT", "\"HINMEI\" TEXT UNIQUE"}}),
         nullptr},
        {"a column the program leaves empty declared NOT NULL",
         edit(tables::T_URIAGE, {{"\"TDKANA\" TEXT", "\"TDKANA\" TEXT NOT NULL"}}), nullptr},
        {"an index on an expression that fails at every insert",
         "CREATE INDEX failing ON T_URIAGE (abs(DNO - DNO - 9223372036854775807 - 1));", nullptr},
        {"a trigger that refuses slips",
         "CREATE TRIGGER no_slips BEFORE INSERT ON T_URIAGE BEGIN SELECT RAISE(ABORT, 'no'); END;", nullptr},
        {"a unique index on the goods name", "CREATE UNIQUE INDEX one_goods ON T_URIAGE (HINMEI);", nullptr},
        {"postal codes kept as numbers",
         edit(tables::M_TOKUISAKI, {{"\"TSZIP\" TEXT", "\"TSZIP\" INTEGER"}}) +
             "UPDATE M_TOKUISAKI SET TSZIP = '0600000';",
         "[12075]DATA.mdb の表 M_TOKUISAKI の列 TSZIP に、1 行目で列に合わない値があります。"},
        {"no settings row", "DELETE FROM M_SYSTEM;", "[12075]DATA.mdb の表 M_SYSTEM に設定の行がありません。"},
        {"a settings row the program cannot load", "UPDATE M_SYSTEM SET INSTALL_DATE = NULL;",
         "[12075]DATA.mdb の表 M_SYSTEM の設定の行で、列 INSTALL_DATE に値がありません。"},
    };
    start_mail_server();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Close_Databases();
        testsupport::write_file(Data_Mdb_Path, shop.first);
        testsupport::write_file(OldData_Mdb_Path, shop.second);
        const fs::path data = support_root / "Download" / "data12345.mdb";
        fs::remove(data);
        fs::remove(support_root / "Download" / "olddata12345.mdb");
        fs::copy_file(OldData_Mdb_Path, support_root / "Download" / "olddata12345.mdb");
        if (c.script == "older") {
            fs::copy_file(older, data);
        } else {
            fs::copy_file(Data_Mdb_Path, data);
            sql(data, c.script);
        }
        System_Load();
        start_support_server();
        seen.clear();
        {
            pf::DialogScript script;
            user(script);
            download();
        }
        ASSERT_EQ(seen_titles().size(), 4u) << ::testing::PrintToString(seen_titles());
        if (c.refused) {
            EXPECT_EQ(seen[3].title, "error");
            EXPECT_EQ(seen[3].text.rfind(c.refused, 0), 0u) << seen[3].text;
            EXPECT_TRUE(live_bytes() == shop) << "refused before the swap";
            EXPECT_TRUE(database_folder().empty()) << ::testing::PrintToString(database_folder());
            continue;
        }
        EXPECT_EQ(seen[3].text, "開発元からデータを受信しました。");
        EXPECT_TRUE(database_folder().empty()) << ::testing::PrintToString(database_folder());

        // The next start of the program, then three slips of the month.
        Close_Databases();
        std::optional<int> ended;
        {
            pf::DialogScript start;
            ended = Main();
            for (const pf::ShownDialog& shown : start.shown()) ADD_FAILURE() << shown.title << ": " << shown.text;
        }
        EXPECT_EQ(ended, std::nullopt) << "the program did not start";
        std::set<std::int64_t> numbers;
        for (const char* goods : {"花束", "花束", "花束"}) {
            if (ended) break;
            try {
                numbers.insert(save_slip(goods));
            } catch (const std::exception& e) {
                ADD_FAILURE() << "the slip is not saved: " << e.what();
            }
        }
        const std::int64_t month = 110010000 + c.first;
        EXPECT_EQ(numbers, (std::set<std::int64_t>{month, month + 1, month + 2}));
        for (auto* screen_left : pf::Screen::loaded_screens())
            if (screen_left != screen) screen_left->unload();
        settle();
    }
}

// The support desk returns the shop's files as its older installation held
// them, once its clerk had changed customer 4's opening balance from the
// 3,000 September's close took over (4's first month row) to 5,000. The
// copy into the program's format keeps today's opening balances, but the
// pair is judged by what its month rows took over: it is taken, and the
// changed opening balance comes with it.
TEST_F(SupportTransfer, AnOlderInstallationsPairWithAnEditedOpeningBalanceIsTaken) {
    const fs::path data = support_root / "Download" / "data12345.mdb";
    const fs::path old = support_root / "Download" / "olddata12345.mdb";
    sql(data, online_test::older_installation_script(schema::DatabaseFile::Data) +
                  "INSERT INTO M_SYSTEM (Kno, MECD, JName, INSTALL_DATE, GTDATE) "
                  "VALUES (1, '12345', '花の店', '2009-04-01', '2009-09-01');"
                  "INSERT INTO M_KZKBN VALUES (0, '内税'), (1, '非課税'), (2, '外税');"
                  "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, SKHOHO, KZHOHO, SIME, InitZan, ZAN) VALUES "
                  "(3, '山田花店', 1, 0, 0, 99, 2000, 2000), (4, '鈴木商事', 1, 0, 0, 99, 5000, 5000);"
                  "INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, NYUKIN, URIAGE, TAX, TOZAN, MISEIKYU) VALUES "
                  "(3, '2009-09-01', 2000, 0, 0, 0, 2000, 0), (4, '2009-09-01', 3000, 0, 0, 0, 3000, 0);");
    sql(old, online_test::older_installation_script(schema::DatabaseFile::OldData) +
                 "INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, NYUKIN, URIAGE, TAX, TOZAN, MISEIKYU) VALUES "
                 "(3, '2009-08-01', 2000, 0, 0, 0, 2000, 0);");
    start_mail_server();
    start_support_server();
    pf::DialogScript script;
    user(script);
    download();

    ASSERT_EQ(seen_titles().size(), 4u) << ::testing::PrintToString(seen_titles());
    EXPECT_EQ(seen[3].text, "開発元からデータを受信しました。");
    Close_Databases();
    EXPECT_EQ(sql(Data_Mdb_Path, "SELECT TSCD, InitZan FROM M_TOKUISAKI ORDER BY TSCD;"), "3|2000\n4|5000\n");
    EXPECT_TRUE(database_folder().empty()) << ::testing::PrintToString(database_folder());
}

// The support desk returns files of an older installation whose
// customer 4 took its opening balance over in the month of its first row,
// with business of 4's dated before that row. Two moments: DATA.mdb after
// the November close, OldDATA.mdb of before the September one, whose
// August rows show the months since closed; 4's slip of September, a
// closed month in which it has no row, says that rows are missing: refused,
// the live files as they were. One moment: the only close, September's,
// with 4's slip and 3's payment dated before it, which tell nothing: taken.
TEST_F(SupportTransfer, AnOlderInstallationsPairIsJudgedByTheBusinessOfTheMonthsItShowsClosed) {
    const std::string customers =
        "INSERT INTO M_KZKBN VALUES (0, '内税'), (1, '非課税'), (2, '外税');"
        "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, SKHOHO, KZHOHO, SIME, InitZan, ZAN) VALUES "
        "(3, '山田花店', 1, 0, 0, 99, 4000, 3000), (4, '鈴木商事', 1, 0, 0, 99, 6000, 9000), "
        "(9, '佐藤会館', 1, 0, 0, 99, 8000, 8000);";
    const auto slip_of_4 = [](const std::string& on) {
        return "INSERT INTO T_URIAGE (DNO, CNCD, CNNAME, KSHOHO, HTDATE, HINMEI, SHOKEI, TAX, TOTAL, SNO) VALUES "
               "(12001, 4, '鈴木商事', 1, '" +
               on +
               "', '花束', 3000, 0, 3000, 0);"
               "INSERT INTO T_URIAGES (DNO, EDA, SHNAME, SU, TANKA, KIN, KZKBN) VALUES (12001, 1, '花束', 1, 3000, 3000, 0);";
    };
    struct Case {
        const char* what;
        std::string data, old;
        const char* title;
        std::string shown;
    };
    const Case cases[] = {
        {"two moments",
         "UPDATE M_SYSTEM SET GTDATE = '2009-11-01';" + slip_of_4("2009-09-10") +
             "INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, NYUKIN, URIAGE, TAX, TOZAN, MISEIKYU) VALUES "
             "(4, '2009-11-01', 9000, 0, 0, 0, 9000, 0), (9, '2009-11-01', 8000, 0, 0, 0, 8000, 0);",
         "INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, NYUKIN, URIAGE, TAX, TOZAN, MISEIKYU) VALUES "
         "(9, '2009-08-01', 8000, 0, 0, 0, 8000, 0);",
         "error",
         "[12075]受信した DATA.mdb と OldDATA.mdb のどちらにも、DATA.mdb の月の売掛残高が繰り越した前月の残高が"
         "ありません（得意先コード 4 の 2009年11月分）。別々の時点のファイルのため、"},
        {"one moment, closed once",
         "UPDATE M_SYSTEM SET GTDATE = '2009-09-01';" + slip_of_4("2009-08-20") +
             "INSERT INTO T_NYUKIN (NNO, TSCD, NYDATE, NYHOHO, KIN, NEBIKI, SNO) VALUES (1, 3, '2009-08-25', 1, 1000, "
             "0, 0);"
             "INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, NYUKIN, URIAGE, TAX, TOZAN, MISEIKYU) VALUES "
             "(3, '2009-09-01', 4000, 0, 0, 0, 4000, 0), (4, '2009-09-01', 6000, 0, 0, 0, 6000, 0), "
             "(9, '2009-09-01', 8000, 0, 0, 0, 8000, 0);",
         "", "確認", "開発元からデータを受信しました。"},
    };
    start_mail_server();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path data = support_root / "Download" / "data12345.mdb";
        const fs::path old = support_root / "Download" / "olddata12345.mdb";
        fs::remove(data);
        fs::remove(old);
        sql(data,
            online_test::older_installation_script(schema::DatabaseFile::Data) +
                "INSERT INTO M_SYSTEM (Kno, MECD, JName, INSTALL_DATE) VALUES (1, '12345', '花の店', '2009-04-01');" +
                customers + c.data);
        sql(old, online_test::older_installation_script(schema::DatabaseFile::OldData) + c.old);
        start_support_server();
        const auto before = live_bytes();
        seen.clear();
        pf::DialogScript script;
        user(script);
        download();

        EXPECT_EQ(seen_titles(), (std::vector<std::string>{"重要！！！", "Download_Box", "最終確認", c.title}));
        if (seen.size() == 4) EXPECT_EQ(seen[3].text.rfind(c.shown, 0), 0u) << seen[3].text;
        Close_Databases();
        EXPECT_TRUE(database_folder().empty()) << ::testing::PrintToString(database_folder());
        if (std::string(c.title) == "error")
            EXPECT_TRUE(live_bytes() == before) << "the live files changed";
        else
            EXPECT_EQ(sql(Data_Mdb_Path, "SELECT TSCD, ZENZAN FROM T_URIKAKE ORDER BY TSCD;"),
                      "3|4000\n4|6000\n9|8000\n");
        fs::remove(ftp_dir / "commands.log");
    }
}

TEST_F(SupportTransfer, NothingGoesOutWhenTheNoticeOrTheMemberCodeIsMissing) {
    struct Case {
        const char* what;
        std::vector<std::string> mail_server;
        std::string member_code;
        std::string shown;
        bool mail_contacted;
    };
    const Case cases[] = {
        {"the mail server refuses the notice",
         {"--reject-rcpt"},
         "12345",
         "メッセージの送信に失敗しました。メールサーバ 127.0.0.1:<port> に送信できません（応答 550）。",
         true},
        {"no member code", {}, "  ", "店ｺｰﾄﾞが入力されていません。運用環境画面で設定して下さい。", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_mail_server(c.mail_server);
        start_support_server();
        System_Rec.MECD = c.member_code;
        const auto before = live_bytes();
        seen.clear();
        pf::DialogScript script;
        user(script);
        upload();

        ASSERT_EQ(seen_titles(), (std::vector<std::string>{"重要！！！", "Upload_Box", "最終確認", "error"}));
        std::string shown = c.shown;
        if (const std::size_t at = shown.find("<port>"); at != std::string::npos)
            shown.replace(at, 6, testsupport::read_file(mail_dir / "port"));
        EXPECT_EQ(seen[3].text, shown) << "the mail library's English words go to the log only";
        EXPECT_EQ(ftp_commands(), "") << "not even a connection";
        smtp.reset();
        EXPECT_EQ(mail_server_contacted(), c.mail_contacted);
        EXPECT_FALSE(fs::exists(mail_dir / "mail-1.eml"));
        EXPECT_EQ(live_bytes(), before);
        EXPECT_EQ(registry_value("Support"), std::nullopt);
        fs::remove_all(mail_dir);
        fs::remove(ftp_dir / "commands.log");
    }
}

TEST_F(SupportTransfer, ATransferWaitsForTheFilesAndRefusesThemInUse) {
    start_mail_server();
    start_support_server();
    {
        // Another user keeps OldDATA.mdb open.
        platform::db::Database other(OldData_Mdb_Path);
        pf::DialogScript script;
        user(script);
        upload();
        ASSERT_EQ(seen_titles(), (std::vector<std::string>{"重要！！！", "Upload_Box", "最終確認", "error"}));
        EXPECT_EQ(seen[3].text, "ﾃﾞｰﾀﾍﾞｰｽが使用中です。");
    }
    EXPECT_EQ(ftp_commands(), "");
    smtp.reset();
    EXPECT_FALSE(mail_server_contacted());

    // The sales-slip screen holding DATA.mdb is closed first, and then the
    // files are free.
    start_mail_server();
    start_support_server();
    auto* slips = new pf::Screen("B_Slip_Main");
    auto* held = new platform::db::Database(Data_Mdb_Path);
    QObject::connect(slips, &pf::Screen::Unloaded, [held] { delete held; });
    slips->load();
    seen.clear();
    pf::DialogScript script;
    user(script);
    upload();
    EXPECT_EQ(seen_titles(), (std::vector<std::string>{"重要！！！", "Upload_Box", "最終確認", "確認"}));
    EXPECT_FALSE(Form_Loaded("B_Slip_Main"));
    EXPECT_TRUE(same_file(Data_Mdb_Path, support_root / "Upload" / "data12345.mdb"));
}

// Both questions of each direction answered as a clerk answers them: closed,
// they send and replace nothing; the download's, whose はい puts the data
// sent to the maker in place of the shop's, open on いいえ, so that Enter and
// Space stop as well.
TEST_F(SupportTransfer, ClosingAQuestionTransfersNothingAndTheDownloadsOpenOnNo) {
    start_mail_server();
    start_support_server();
    const auto held = [this] {
        const auto [data, old] = live_bytes();
        return data + old + (mail_server_contacted() ? "mailed" : "") + (Form_Loaded("Upload_Box") ? "upload" : "") +
               (Form_Loaded("Download_Box") ? "download" : "");
    };
    // The warning answered はい, and the box agreed to, then closed.
    const auto to_the_final_question = [](pf::DialogScript& script) {
        script.act([](QWidget& warning) { pf::click_control(warning, "cmdButtons(0)"); });
        script.act([](QWidget& box) {
            pf::click_control(box, "SU1");
            pf::click_control(box, "SU2");
        });
    };
    using question_test::Question;
    question_test::expect_every_question_stops({
        Question{"S8 (upload)", "重要！！！", false, {}, [this] { upload(); }, held},
        Question{"S9 (download)", "重要！！！", true, {}, [this] { download(); }, held},
        Question{"Upload_Box SU1", "最終確認", false, to_the_final_question, [this] { upload(); }, held},
        Question{"Download_Box SU1", "最終確認", true, to_the_final_question, [this] { download(); }, held},
    });
    EXPECT_EQ(ftp_commands(), "");
}

TEST_F(SupportTransfer, DecliningSendsNothing) {
    start_mail_server();
    start_support_server();
    // "いいえ" at the warning: no box.
    reply = [](const std::string&) { return "いいえ"; };
    pf::DialogScript first;
    user(first);
    download();
    EXPECT_EQ(seen_titles(), std::vector<std::string>{"重要！！！"});

    // "いいえ" at the final question keeps the box; "承諾しない" closes it.
    seen.clear();
    reply = [](const std::string& text) { return text == Final_Question ? "いいえ" : "はい"; };
    bool open_after_no = false;
    on_box = [&](QWidget& box) {
        pf::click_control(box, "SU1");
        open_after_no = box.isVisible();
        pf::click_control(box, "SU2");
    };
    pf::DialogScript second;
    user(second);
    download();
    EXPECT_EQ(seen_titles(), (std::vector<std::string>{"重要！！！", "Download_Box", "最終確認"}));
    EXPECT_TRUE(open_after_no);
    EXPECT_FALSE(Form_Loaded("Download_Box"));
    EXPECT_EQ(ftp_commands(), "");
    smtp.reset();
    EXPECT_FALSE(mail_server_contacted());
}

}  // namespace
